#include "widgets/StagedProgressDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>

StagedProgressDialog::StagedProgressDialog(const wxString& title, const wxString& message, int maximum,
                                           wxWindow* parent, int style)
    : wxGenericProgressDialog(title, message, maximum, parent, style), m_start(std::chrono::steady_clock::now())
{
    if (HasPDFlag(wxPD_ESTIMATED_TIME))
        m_estimated = TakeOverValue(GetEstimatedLabel());
    if (HasPDFlag(wxPD_REMAINING_TIME))
        m_remaining = TakeOverValue(GetRemainingLabel());
}

wxStaticText* StagedProgressDialog::TakeOverValue(const wxString& caption)
{
    // The toolkit makes each time as a caption followed by its value, both children of the
    // dialog and neighbours in its sizer; it keeps writing its own estimate into the value,
    // so the value is hidden and ours takes its place, with its layout.
    const wxWindowList& children = GetChildren();
    for (auto it = children.begin(); it != children.end(); ++it) {
        auto* label = wxDynamicCast(*it, wxStaticText);
        if (!label || label->GetLabel() != caption)
            continue;
        auto next = it;
        ++next;
        auto* value = next != children.end() ? wxDynamicCast(*next, wxStaticText) : nullptr;
        if (!value)
            return nullptr;
        auto* ours = new wxStaticText(this, wxID_ANY, value->GetLabel());
        if (!GetSizer() || !GetSizer()->Replace(value, ours, true)) {
            ours->Destroy();
            return nullptr;
        }
        value->Hide();
        Layout();
        return ours;
    }
    return nullptr;
}

bool StagedProgressDialog::Update(int value, const wxString& newmsg, bool* skip)
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
    return UpdateAt(elapsed.count(), value, newmsg, skip);
}

bool StagedProgressDialog::UpdateAt(double seconds, int value, const wxString& newmsg, bool* skip)
{
    // Before the toolkit's update, which draws the dialog.
    ShowEstimates(seconds, m_maximum > 0 ? static_cast<int>(std::lround(100.0 * value / m_maximum)) : 0);
    return wxGenericProgressDialog::Update(value, newmsg, skip);
}

void StagedProgressDialog::ShowEstimates(double seconds, int percent)
{
    const std::optional<double> left = m_estimate.Add(seconds, percent);
    const wxString unknown = _("unknown");
    bool changed = false;
    const auto show = [&changed](wxStaticText* label, const wxString& text) {
        if (label && label->GetLabel() != text) {
            label->SetLabel(text);
            changed = true;
        }
    };
    if (left) {
        show(m_estimated, GetFormattedTime(static_cast<unsigned long>(std::lround(seconds + *left))));
        show(m_remaining, GetFormattedTime(static_cast<unsigned long>(std::lround(*left))));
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
