#include "app/MyLogGui.h"

#include "widgets/LongMessageDialog.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>

bool MyLogGui::CopyToClipboard(const wxString& text)
{
    if (!wxTheClipboard->Open())
        return false;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    return true;
}

void MyLogGui::DoShowSingleLogMessage(const wxString& message, const wxString& title, int style)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // The toolkit's box grows with its text until its lower lines and buttons leave the
    // screen: a long report scrolls in a box of its own.
    if (LongMessageDialog::IsTooLong(message)) {
        LongMessageDialog dialog(parent, message, title, style & (wxICON_ERROR | wxICON_WARNING | wxICON_INFORMATION));
        if (dialog.ShowModal() == wxID_COPY)
            CopyToClipboard(message);
        return;
    }
    if (style & wxICON_ERROR) {
        // The dialog's OK button is Copy and its Cancel button OK, so that OK is the
        // default and Escape still means OK.
        wxMessageDialog dialog(parent, message, title, style | wxOK | wxCANCEL | wxCANCEL_DEFAULT);
        dialog.SetOKCancelLabels(wxID_COPY, wxID_OK);
        if (dialog.ShowModal() == wxID_OK)
            CopyToClipboard(message);
        return;
    }
    wxMessageDialog dialog(parent, message, title, style | wxOK);
    dialog.ShowModal();
}
