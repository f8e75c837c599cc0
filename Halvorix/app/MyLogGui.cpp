#include "app/MyLogGui.h"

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
