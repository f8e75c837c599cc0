// The grid box both grid pages show: three titled boxes, each one row of a latitude part
// and a longitude part with a stretching blank between them.
#include "mainframe/MainFrame.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The least width of the blank between the two parts of a row.
constexpr int PartGap = 50;

} // namespace

void MainFrame::AddGridBoxes(wxWindow* page, double& top, double& left, double& bottom, double& right,
                             double& latStep, double& lonStep)
{
    struct BoxRow {
        wxString title;
        double* lat;
        double* lon;
    };
    const BoxRow rows[] = {
        {_("Top Left Grid Location:"), &top, &left},
        {_("Bottom Right Grid Location:"), &bottom, &right},
        {_("Grid Resolution (step size):"), &latStep, &lonStep},
    };
    const wxFont normal = page->GetFont();
    for (const BoxRow& row : rows) {
        wxStaticBoxSizer* box = NewTitledBox(page, row.title, wxHORIZONTAL);
        wxStaticBox* parent = box->GetStaticBox();
        const auto addPart = [&](const wxString& label, double& value) {
            box->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
            box->Add(NewNumberField(parent, value), 0, wxALIGN_CENTER_VERTICAL | wxBOTTOM | wxTOP, 6);
            box->Add(new wxStaticText(parent, wxID_ANY, _("deg.")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
        };
        addPart(_("Latitude:"), *row.lat);
        box->Add(PartGap, 0, 1);
        addPart(_("Longitude:"), *row.lon);
        // GTK passes the box's bold font on to what it holds: only the title is bold.
        for (wxWindow* control : parent->GetChildren())
            control->SetFont(normal);
        page->GetSizer()->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    }
}
