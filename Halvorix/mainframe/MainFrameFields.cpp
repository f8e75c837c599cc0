// The controls every page builds alike: titled boxes and number fields.
#include "mainframe/MainFrame.h"

#include "widgets/NumberFieldValidator.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// The widest text a coordinate field takes at full precision: a field any narrower
// scrolls its text and hides the sign, so a southern latitude reads as a northern one.
const char* const WidestCoordinate = "-888.888888";

} // namespace

wxStaticBoxSizer* MainFrame::NewTitledBox(wxWindow* page, const wxString& title, int orient)
{
    auto* box = new wxStaticBoxSizer(orient, page, title);
    box->GetStaticBox()->SetFont(box->GetStaticBox()->GetFont().Bold());
    return box;
}

wxTextCtrl* MainFrame::NewNumberField(wxWindow* parent, double& value, int precision)
{
    const NumberFieldValidator validator(&value, precision);
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(NumericFieldWidth, -1), 0,
                                 validator);
    // The text's width inside the field's own frame and padding.
    const int wholeWidth = field->GetSizeFromTextSize(field->GetTextExtent(WidestCoordinate).GetWidth()).GetWidth();
    const wxSize size(std::max(NumericFieldWidth, wholeWidth), -1);
    field->SetInitialSize(size);
    field->SetMinSize(size);
    NumberFields[&value] = field;
    return field;
}
