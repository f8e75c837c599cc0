/*
 * Builds a resizable message box that splits the text at its first empty line into a wrapped head
 * and a scrolling, read-only detail box, with an icon picked from the style flags. IsTooLong lets
 * a caller choose this box beforehand by counting the text's wrapped lines. The dialog ends with
 * wxID_OK, or with wxID_COPY from the error box's Copy button, and the caller acts on that.
 */
#include "widgets/LongMessageDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Lines of the scrolling box shown at once.
constexpr int DetailLines = 15;

// Error outranks warning when both bits are set; any other flags give the information icon.
wxArtID ArtOf(long icon)
{
    if (icon & wxICON_ERROR)
        return wxART_ERROR;
    if (icon & wxICON_WARNING)
        return wxART_WARNING;
    return wxART_INFORMATION;
}

} // namespace

LongMessageDialog::LongMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption, long icon)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const size_t split = message.find("\n\n");
    wxString detail = message;
    if (split != wxString::npos) {
        Head = message.substr(0, split);
        // Skips both newlines, so the box starts at the second paragraph: "A\n\nB" gives the head
        // "A" and the box "B".
        detail = message.substr(split + 2);
    }
    const int width = GetCharWidth() * MessageBoxChars;

    auto* text = new wxBoxSizer(wxVERTICAL);
    if (!Head.empty()) {
        auto* head = new wxStaticText(this, wxID_ANY, Head);
        head->Wrap(width);
        text->Add(head, 0, wxBOTTOM, 10);
    }
    Detail = new wxTextCtrl(this, wxID_ANY, detail, wxDefaultPosition, wxSize(width, GetCharHeight() * DetailLines),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP);
    text->Add(Detail, 1, wxEXPAND);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(ArtOf(icon), wxART_MESSAGE_BOX)), 0,
              wxRIGHT, 10);
    body->Add(text, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    if (icon & wxICON_ERROR) {
        buttons->Add(new wxButton(this, wxID_COPY), 0, wxRIGHT, 5);
        Bind(wxEVT_BUTTON, &LongMessageDialog::OnCopy, this, wxID_COPY);
    }
    auto* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->Add(ok);
    SetEscapeId(wxID_OK);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    ok->SetFocus();
    CentreOnParent();
}

wxString LongMessageDialog::GetDetail() const
{
    return Detail->GetValue();
}

bool LongMessageDialog::IsTooLong(const wxString& message, int charsPerLine, int maxLines)
{
    int lines = 0;
    size_t start = 0;
    // The test is <= so that a text ending in a newline counts its empty last line, and an empty
    // text counts as one line.
    while (start <= message.length()) {
        size_t stop = message.find('\n', start);
        if (stop == wxString::npos)
            stop = message.length();
        const int length = static_cast<int>(stop - start);
        // A line takes its length divided by charsPerLine, rounded up, and an empty line takes
        // one: at 60 characters, a 121-character line takes 3.
        lines += length == 0 ? 1 : (length + charsPerLine - 1) / charsPerLine;
        if (lines > maxLines)
            return true;
        start = stop + 1;
    }
    return false;
}

void LongMessageDialog::OnCopy(wxCommandEvent&)
{
    EndModal(wxID_COPY);
}
