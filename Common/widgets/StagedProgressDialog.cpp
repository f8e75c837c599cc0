#include "widgets/StagedProgressDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace {

// The flags whose times the toolkit would estimate from the percentage.
constexpr int EstimateFlags = wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;

// The layout of a time row when the dialog has no elapsed time to take it from: the
// toolkit's, caption right-aligned against its value.
constexpr int CaptionFlags = wxALIGN_RIGHT | wxTOP | wxRIGHT;
constexpr int ValueFlags = wxALIGN_LEFT | wxTOP;
constexpr int RowMargin = 8;

size_t LineCount(const wxString& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

} // namespace

StagedProgressDialog::StagedProgressDialog(const wxString& title, const wxString& message, int maximum,
                                           wxWindow* parent, int style)
    : wxGenericProgressDialog(title, message, maximum, parent, style & ~EstimateFlags)
    , m_start(std::chrono::steady_clock::now())
{
    if (style & wxPD_ESTIMATED_TIME)
        m_estimated = AddTimeRow(GetEstimatedLabel());
    if (style & wxPD_REMAINING_TIME)
        m_remaining = AddTimeRow(GetRemainingLabel());
    if (m_estimated || m_remaining) {
        // Grown by the rows and placed again as the toolkit placed it, on screen.
        GetSizer()->SetSizeHints(this);
        Centre(wxBOTH);
    }
}

wxStaticText* StagedProgressDialog::AddTimeRow(const wxString& caption)
{
    // The toolkit lays its times out as caption and value in a two-column grid, which it
    // makes also without any time. Its own estimates are never made: it kept writing them
    // into labels that, hidden behind ours, a screen reader still read.
    wxFlexGridSizer* grid = nullptr;
    for (wxSizerItem* item : GetSizer()->GetChildren()) {
        if (item->IsSizer() && (grid = wxDynamicCast(item->GetSizer(), wxFlexGridSizer)) != nullptr)
            break;
    }
    if (!grid || grid->GetCols() != 2)
        return nullptr;
    int captionFlags = CaptionFlags;
    int valueFlags = ValueFlags;
    int border = FromDIP(RowMargin);
    // In line with the elapsed time, when the dialog shows it.
    if (grid->GetItemCount() >= 2) {
        captionFlags = grid->GetItem(size_t{0})->GetFlag();
        valueFlags = grid->GetItem(size_t{1})->GetFlag();
        border = grid->GetItem(size_t{0})->GetBorder();
    }
    auto* label = new wxStaticText(this, wxID_ANY, caption);
    auto* value = new wxStaticText(this, wxID_ANY, _("unknown"));
    grid->Add(label, 1, captionFlags, border);
    grid->Add(value, 1, valueFlags, border);
    return value;
}

bool StagedProgressDialog::Update(int value, const wxString& newmsg, bool* skip)
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
    return UpdateAt(elapsed.count(), value, newmsg, skip);
}

bool StagedProgressDialog::UpdateWithPercent(int value, double percent, const wxString& newmsg)
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
    return UpdateAt(elapsed.count(), value, percent, newmsg, nullptr);
}

bool StagedProgressDialog::UpdateAt(double seconds, int value, const wxString& newmsg, bool* skip)
{
    return UpdateAt(seconds, value, m_maximum > 0 ? 100.0 * value / m_maximum : 0.0, newmsg, skip);
}

bool StagedProgressDialog::UpdateAt(double seconds, int value, double percent, const wxString& newmsg, bool* skip)
{
    // Before the toolkit's update, which draws the dialog.
    ShowEstimates(seconds, percent);
    const size_t lines = LineCount(GetMessage());
    const bool going = wxGenericProgressDialog::Update(value, newmsg, skip);
    FitLongerMessage(lines);
    return going;
}

bool StagedProgressDialog::Pulse(const wxString& newmsg, bool* skip)
{
    const size_t lines = LineCount(GetMessage());
    const bool going = wxGenericProgressDialog::Pulse(newmsg, skip);
    FitLongerMessage(lines);
    return going;
}

void StagedProgressDialog::FitLongerMessage(size_t linesBefore)
{
    if (LineCount(GetMessage()) <= linesBefore)
        return;
    const wxSize needed = GetSizer()->ComputeFittingWindowSize(this);
    const wxSize size = GetSize();
    // Never narrower: the dialog keeps its place and width while the lines change.
    SetSize(wxSize(std::max(size.x, needed.x), std::max(size.y, needed.y)));
    Layout();
    Refresh();
}

void StagedProgressDialog::ShowEstimates(double seconds, double percent)
{
    const std::optional<double> left = m_estimate.Add(seconds, percent);
    // A stage with work left never reads as done: under half a second shows as one.
    const std::optional<long> wholeLeft =
        left ? std::optional<long>(*left > 0 ? std::max(1L, std::lround(*left)) : 0L) : std::nullopt;
    // A stall holds the time left: the total then moves on once the elapsed time reaches
    // it, rather than fall behind it.
    const bool totalBehind = wholeLeft && m_shownTotal && seconds >= *m_shownTotal;
    if (wholeLeft == m_shownLeft && !totalBehind)
        return;
    m_shownLeft = wholeLeft;
    m_shownTotal = left ? std::optional<long>(std::lround(seconds + *left)) : std::nullopt;
    const wxString unknown = _("unknown");
    bool changed = false;
    const auto show = [&changed](wxStaticText* label, const wxString& text) {
        if (label && label->GetLabel() != text) {
            label->SetLabel(text);
            changed = true;
        }
    };
    if (wholeLeft) {
        show(m_estimated, GetFormattedTime(static_cast<unsigned long>(*m_shownTotal)));
        show(m_remaining, GetFormattedTime(static_cast<unsigned long>(*wholeLeft)));
    } else {
        show(m_estimated, unknown);
        show(m_remaining, unknown);
    }
    // A longer text ("unknown" is shorter than ten hours) must not be cut at the old width.
    if (changed)
        Layout();
}

wxString StagedProgressDialog::GetEstimatedText() const
{
    return m_estimated ? m_estimated->GetLabel() : wxString();
}

wxString StagedProgressDialog::GetRemainingText() const
{
    return m_remaining ? m_remaining->GetLabel() : wxString();
}
