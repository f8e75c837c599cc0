#include "mainframe/SourceRow.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

// Binds a read-only field to its folder or file. GTK shows a long path from its start,
// cut off at the end where paths differ: the field is scrolled to the end after each
// transfer.
class PathValidator : public wxTextValidator {
public:
    explicit PathValidator(wxString* value) : wxTextValidator(wxFILTER_NONE, value) {}

    wxObject* Clone() const override { return new PathValidator(*this); }

    bool TransferToWindow() override
    {
        if (!wxTextValidator::TransferToWindow())
            return false;
        if (auto* field = wxDynamicCast(GetWindow(), wxTextCtrl))
            field->SetInsertionPointEnd();
        return true;
    }
};

} // namespace

SourceRow SourceRow::Add(wxStaticBoxSizer& box, const wxString& caption, wxString* value, wxWindowID browseId)
{
    wxStaticBox* parent = box.GetStaticBox();
    SourceRow row;
    row.Caption = new wxStaticText(parent, wxID_ANY, caption);
    row.Field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY | wxTE_RIGHT, PathValidator(value));
    row.Browse = new wxButton(parent, browseId, _("Browse..."));

    auto* captionAndField = new wxBoxSizer(wxVERTICAL);
    captionAndField->Add(row.Caption);
    captionAndField->Add(row.Field, 0, wxEXPAND);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(captionAndField, 1, wxLEFT, 15);
    line->Add(row.Browse, 0, wxALIGN_BOTTOM | wxLEFT | wxRIGHT, 5);
    // The space below keeps the field clear of the box's frame.
    box.Add(line, 0, wxEXPAND | wxBOTTOM, 5);
    return row;
}

void SourceRow::Enable(bool enable) const
{
    for (wxWindow* control :
         {static_cast<wxWindow*>(Caption), static_cast<wxWindow*>(Field), static_cast<wxWindow*>(Browse)})
        control->Enable(enable);
}
