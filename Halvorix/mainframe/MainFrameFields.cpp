// The controls every page builds alike: titled boxes and number fields.
#include "mainframe/MainFrame.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <limits>

wxStaticBoxSizer* MainFrame::NewTitledBox(wxWindow* page, const wxString& title, int orient)
{
    auto* box = new wxStaticBoxSizer(orient, page, title);
    box->GetStaticBox()->SetFont(box->GetStaticBox()->GetFont().Bold());
    return box;
}

wxTextCtrl* MainFrame::NewNumberField(wxWindow* parent, double& value, int precision)
{
    wxFloatingPointValidator<double> validator(precision, &value, wxNUM_VAL_NO_TRAILING_ZEROES);
    validator.SetRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    return new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(NumericFieldWidth, -1), 0,
                          validator);
}
