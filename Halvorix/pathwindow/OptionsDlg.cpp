/*
 * Builds and runs the path window's options dialog, whose public members hold every setting while
 * it is open. CreateControls builds four notebook pages; each colour or font button sits beside a
 * read-only sample box, kept in ColourSamples or FontSamples at the button id's offset from the
 * first id of its range. That is why the ids below must stay consecutive and in this order.
 * Validators move the subtitle and upper limit between fields and members: OnInitDialog fills the
 * fields and samples once the modal show starts, and FieldsToMembers copies the fields back before
 * each chooser, help request, background change or page change. The choosers edit the members
 * through ColourOf and FontOf, then repaint the samples.
 */
#include "pathwindow/OptionsDlg.h"

#include "base/Maths.h"
#include "base/PaletteColours.h"
#include "base/Platform.h"
#include "widgets/AppResources.h"
#include "widgets/DialogKeys.h"
#include "widgets/ValidatorTransfer.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/fontdlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>
#include <wx/valtext.h>

#include <utility>

// Allocated in this order, one after another, before the event table below copies them
// (both are statics of this one file).
const wxWindowID ID_COLOUR_TITLE = wxNewId();
const wxWindowID ID_COLOUR_AXIS = wxNewId();
const wxWindowID ID_COLOUR_TX = wxNewId();
const wxWindowID ID_COLOUR_RX = wxNewId();
const wxWindowID ID_COLOUR_BEAM = wxNewId();
const wxWindowID ID_COLOUR_DIFF = wxNewId();
const wxWindowID ID_COLOUR_TERRAIN = wxNewId();
const wxWindowID ID_COLOUR_BACK = wxNewId();
const wxWindowID ID_COLOUR_BACKTOP = wxNewId();
const wxWindowID ID_COLOUR_BACKBOTTOM = wxNewId();
// The two radio ids are bound as one range, and OnBackgroundType tells them apart by comparing
// with the first.
const wxWindowID ID_RADIO_BACKTYPE_0 = wxNewId();
const wxWindowID ID_RADIO_BACKTYPE_1 = wxNewId();
const wxWindowID ID_FONT_TITLE = wxNewId();
const wxWindowID ID_FONT_LABELS = wxNewId();
const wxWindowID ID_FONT_AXIS = wxNewId();
const wxWindowID ID_FONT_LEGEND = wxNewId();
const wxWindowID ID_OPTIONS_NOTEBOOK = wxNewId();

namespace {

// The notebook page whose samples show the plot's look.
constexpr int FontsPageIndex = 3;

// The text boxes of the limits: as wide as this text in the dialog's font.
constexpr char LimitFieldSample[] = "X8,888.8X";

// A group box filling the page, holding a two-column grid of buttons and their samples.
struct SampleGroup {
    // The group box; its static box is the parent of every button and sample in the group.
    wxStaticBoxSizer* Box;
    // Buttons go in column 0 and samples in column 1, the column that grows.
    wxFlexGridSizer* Grid;
};

// Needs the vertical sizer that NewPage gives each page. The box takes all spare height with a
// 10-pixel margin, and the grid fills the box, so samples widen as the dialog does.
SampleGroup AddSampleGroup(wxPanel* page, const wxString& title)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, title);
    page->GetSizer()->Add(box, 1, wxEXPAND | wxALL, 10);
    auto* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    box->Add(grid, 1, wxEXPAND);
    return {box, grid};
}

// Makes the group's title bold. The toolkit hands a box's font on to its children, so
// they are set back to the font they had.
void BoldTitleOnly(wxStaticBoxSizer* group)
{
    wxStaticBox* box = group->GetStaticBox();
    const wxFont normal = box->GetFont();
    box->SetFont(normal.Bold());
    // Only children that exist now are set back, so this runs after all of a group's controls are
    // made; a control added later would inherit the bold font.
    for (wxWindow* child : box->GetChildren())
        child->SetFont(normal);
}

// Drops the sizes measured so far of every control inside window, all levels down.
void ForgetBestSizes(wxWindow& window)
{
    // Depth first. The cached best size of each descendant is dropped, so the next fit measures it
    // again with its final font.
    for (wxWindow* child : window.GetChildren()) {
        child->InvalidateBestSize();
        ForgetBestSizes(*child);
    }
}

} // namespace

// The colour range covers all ten colour buttons on two pages. The update-UI range covers only the
// last three, the background's, which OnUpdateBackgroundButtons enables by background kind.
wxBEGIN_EVENT_TABLE(OptionsDlg, wxDialog)
    EVT_BUTTON(wxID_HELP,                                                           OptionsDlg::OnHelp)
    EVT_BUTTON(wxID_OK,                                                             OptionsDlg::OnOK)
    EVT_COMMAND_RANGE(ID_RADIO_BACKTYPE_0, ID_RADIO_BACKTYPE_1, wxEVT_RADIOBUTTON, OptionsDlg::OnBackgroundType)
    EVT_COMMAND_RANGE(ID_COLOUR_TITLE, ID_COLOUR_BACKBOTTOM, wxEVT_BUTTON,         OptionsDlg::OnColourButton)
    EVT_COMMAND_RANGE(ID_FONT_TITLE, ID_FONT_LEGEND, wxEVT_BUTTON,                 OptionsDlg::OnFontButton)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_OPTIONS_NOTEBOOK,                                  OptionsDlg::OnPageChanged)
    EVT_UPDATE_UI_RANGE(ID_COLOUR_BACK, ID_COLOUR_BACKBOTTOM,                       OptionsDlg::OnUpdateBackgroundButtons)
    EVT_CHAR_HOOK(                                                                  OptionsDlg::OnCharHook)
    EVT_INIT_DIALOG(                                                                OptionsDlg::OnInitDialog)
wxEND_EVENT_TABLE()

OptionsDlg::OptionsDlg(wxWindow* parent, wxWindowID, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      BackTop(PaletteColours[16]), BackBottom(PaletteColours[16])
{
    // Centre comes after the controls are built and fitted, so it centres the dialog's final size.
    CreateControls();
    SetIcon(AppResources::ProgramIcon());
    Centre(wxBOTH);
}

OptionsDlg::~OptionsDlg() = default;

void OptionsDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    Notebook = new wxNotebook(this, ID_OPTIONS_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                              wxNB_TOP | wxNB_NOPAGETHEME, "notebook");
    // The pages are made before the pages array below and in its order; the fonts page comes
    // fourth, matching FontsPageIndex 3.
    TitlePage = CreateTitlePage();
    ColoursPage = CreateColoursPage();
    BackgroundPage = CreateBackgroundPage();
    FontsPage = CreateFontsPage();
    // In page-index order: the help the dialog asks for is that of the page's index.
    const std::pair<wxPanel*, wxString> pages[] = {
        {TitlePage, _("Title && Scale")},
        {ColoursPage, _("Colours")},
        {BackgroundPage, _("Background")},
        {FontsPage, _("Fonts")},
    };
    const wxFont normal = Notebook->GetFont();
    // The notebook gets its bold font before any page is added, and each page is set back to the
    // normal font as it is added.
    Notebook->SetFont(normal.Bold());
    for (const auto& [page, label] : pages) {
        Notebook->AddPage(page, label, false);
        // Bold tabs only: GTK hands the notebook's font on to the pages' controls.
        page->SetFont(normal);
    }
    if (Platform::IsWindows8OrLater()) {
        // As the main window's pages: Windows 8 draws pages in the panel's colour.
        for (const auto& page : pages) {
            // A lightness of 140 makes the page's colour lighter (100 leaves it unchanged).
            page.first->SetBackgroundColour(page.first->GetBackgroundColour().ChangeLightness(140));
            page.first->SetWindowStyle(wxRAISED_BORDER);
        }
    }
    top->Add(Notebook, 1, wxEXPAND | wxALL, 5);

    ButtonSizer = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK);
    CancelButton = new wxButton(this, wxID_CANCEL);
    HelpButton = new wxButton(this, wxID_HELP);
    for (wxButton* button : {OkButton, CancelButton, HelpButton}) {
        button->SetFont(button->GetFont().Bold());
        ButtonSizer->AddButton(button);
    }
    // Makes Enter press OK.
    OkButton->SetDefault();
    // Places the three buttons in the platform's order.
    ButtonSizer->Realize();
    top->Add(ButtonSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // A label measures itself as its font is set, before GTK has applied that font, and
    // keeps the size: the bold heading of the first page kept its normal width and showed
    // cut whenever the dialog opened on another page (the page shown first is measured
    // again, the others are not). Measured afresh now that every font is in place.
    ForgetBestSizes(*this);
    // Sizes the dialog to fit its contents after the best sizes were dropped above.
    SetSizerAndFit(top);
}

wxPanel* OptionsDlg::NewPage()
{
    auto* page = new wxPanel(Notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                             "panel");
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    return page;
}

wxPanel* OptionsDlg::CreateTitlePage()
{
    wxPanel* page = NewPage();
    wxSizer* sizer = page->GetSizer();

    auto* heading = new wxStaticText(page, wxID_STATIC, _("Title for Display:"));
    heading->SetFont(heading->GetFont().Bold());
    sizer->Add(heading, 0, wxLEFT | wxRIGHT | wxTOP, 20);
    // The validator binds the field to Subtitle, so only the transfers move text between them.
    SubtitleField = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(270, 45), wxTE_MULTILINE,
                                   wxTextValidator(wxFILTER_NONE, &Subtitle));
    SubtitleField->SetMinSize(wxSize(270, 45));
    sizer->Add(SubtitleField, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);

    wxStaticBoxSizer* scale = new wxStaticBoxSizer(wxVERTICAL, page, _("Altitude Scale:"));
    wxStaticBox* box = scale->GetStaticBox();
    sizer->Add(scale, 0, wxEXPAND | wxALL, 20);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    scale->Add(row);
    // Both labels get this one width, so the two fields line up; the X on each side adds padding.
    const int labelWidth = GetTextExtent("XUpper Limit:X").GetWidth();
    auto addLabel = [&](const wxString& text) {
        auto* label = new wxStaticText(box, wxID_STATIC, text);
        label->SetMinSize(wxSize(labelWidth, -1));
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    };
    // The sample's width for the text itself, inside the field's own frame and padding.
    auto addField = [&](wxTextCtrl* field) {
        // GetSizeFromTextSize adds the control's frame and inner padding to the sample's text
        // width.
        field->SetMinSize(wxSize(field->GetSizeFromTextSize(GetTextExtent(LimitFieldSample).GetWidth()).GetWidth(), -1));
        row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
        return field;
    };
    addLabel(_("Lower Limit:"));
    // Only the upper limit can be set; the lower one stays empty.
    LowerLimitField = addField(
        new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY));
    addLabel(_("Upper Limit:"));
    // The limit is shown with up to 3 decimals and no trailing zeros. A value outside 0 to
    // MaxAltitudeLimit makes the transfer fail, so FieldsToMembers returns false and AltitudeLimit
    // keeps its old value.
    wxFloatingPointValidator<double> limit(3, &AltitudeLimit, wxNUM_VAL_NO_TRAILING_ZEROES);
    limit.SetRange(0, MaxAltitudeLimit);
    UpperLimitField = addField(new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, limit));

    auto* note = new wxStaticText(
        box, wxID_STATIC,
        _("Please note that only the upper limit of the altitude scale may be changed by user.\nUpper limit may be "
          "increased above the default setting to improve the look, but if set lower than the default upper limit "
          "then the default will be used. "));
    // Wraps the note at 250 pixels, so it does not widen the group.
    note->Wrap(250);
    scale->Add(note, 0, wxLEFT | wxTOP | wxBOTTOM, 10);
    BoldTitleOnly(scale);
    return page;
}

wxTextCtrl* OptionsDlg::AddSampleRow(wxWindow* parent, wxSizer* sizer, wxWindowID id, const wxString& label,
                                     const wxString& widthSample)
{
    auto* button = new wxButton(parent, id, label);
    // Each page passes one width sample for all of its rows, so a group's buttons share one width.
    button->SetMinSize(wxSize(GetTextExtent(widthSample).GetWidth(), -1));
    sizer->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The sample shows a colour as its background or a font as its text.
    auto* sample = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    sizer->Add(sample, 1, wxEXPAND | wxALL, 5);
    return sample;
}

wxPanel* OptionsDlg::CreateColoursPage()
{
    wxPanel* page = NewPage();
    const SampleGroup group = AddSampleGroup(page, _("Colour Selection:"));
    // Kept in id order. The offset from ID_COLOUR_TITLE gives indexes 0 to 6 (Terrain is 6), and
    // the background page fills 7 to 9.
    const std::pair<wxWindowID, wxString> rows[] = {
        {ID_COLOUR_TITLE, _("Text")},           {ID_COLOUR_AXIS, _("Axes")},
        {ID_COLOUR_TX, _("Tx Antenna")},        {ID_COLOUR_RX, _("Rx Antenna")},
        {ID_COLOUR_BEAM, _("Beam Line")},       {ID_COLOUR_DIFF, _("Diffraction Pt")},
        {ID_COLOUR_TERRAIN, _("Terrain")},
    };
    for (const auto& [id, label] : rows)
        ColourSamples[id - ID_COLOUR_TITLE] =
            AddSampleRow(group.Box->GetStaticBox(), group.Grid, id, label, "XXDiffraction PtXX");
    BoldTitleOnly(group.Box);
    return page;
}

wxPanel* OptionsDlg::CreateBackgroundPage()
{
    wxPanel* page = NewPage();
    const SampleGroup group = AddSampleGroup(page, _("Background Colours:"));
    wxStaticBox* box = group.Box->GetStaticBox();
    wxFlexGridSizer* grid = group.Grid;
    // The radio fills column 0 and a zero spacer fills column 1, so the grid stays two columns
    // wide and each button stays beside its sample.
    auto addRadio = [&](wxWindowID id, const wxString& label, long style) {
        auto* radio = new wxRadioButton(box, id, label, wxDefaultPosition, wxDefaultSize, style);
        grid->Add(radio, 0, wxALL, 5);
        grid->AddSpacer(0);
        return radio;
    };
    auto addRow = [&](wxWindowID id, const wxString& label) {
        // ID_COLOUR_BACK lands at index 7, BACKTOP at 8 and BACKBOTTOM at 9.
        ColourSamples[id - ID_COLOUR_TITLE] = AddSampleRow(box, grid, id, label, "XBottom ColourX");
    };
    // wxRB_GROUP starts a group; the gradient button, made with style 0, joins it.
    SingleColourButton = addRadio(ID_RADIO_BACKTYPE_0, _("Single Colour"), wxRB_GROUP);
    addRow(ID_COLOUR_BACK, _("Colour"));
    GradientButton = addRadio(ID_RADIO_BACKTYPE_1, _("Gradient"), 0);
    addRow(ID_COLOUR_BACKTOP, _("Top Colour"));
    addRow(ID_COLOUR_BACKBOTTOM, _("Bottom"));
    BoldTitleOnly(group.Box);
    return page;
}

wxPanel* OptionsDlg::CreateFontsPage()
{
    wxPanel* page = NewPage();
    const SampleGroup group = AddSampleGroup(page, _("Font Selection:"));
    const struct {
        wxWindowID id;
        wxString label;
        wxString sample;
    } rows[] = {
        {ID_FONT_TITLE, _("Main Title"), _("Main Title")},
        {ID_FONT_LABELS, _("Axis Labels"), _("Axis Labels")},
        {ID_FONT_AXIS, _("Axis Scales"), _("Scales")},
        {ID_FONT_LEGEND, _("Legend"), _("Legend text")},
    };
    for (const auto& row : rows) {
        wxTextCtrl* sample = AddSampleRow(group.Box->GetStaticBox(), group.Grid, row.id, row.label, "XXAxis ScalesXX");
        // ChangeValue sets the text without sending a text-changed event.
        sample->ChangeValue(row.sample);
        FontSamples[row.id - ID_FONT_TITLE] = sample;
    }
    BoldTitleOnly(group.Box);
    return page;
}

wxTextCtrl* OptionsDlg::GetSample(wxWindowID buttonId) const
{
    if (ID_COLOUR_TITLE <= buttonId && buttonId <= ID_COLOUR_BACKBOTTOM)
        return ColourSamples[buttonId - ID_COLOUR_TITLE];
    if (ID_FONT_TITLE <= buttonId && buttonId <= ID_FONT_LEGEND)
        return FontSamples[buttonId - ID_FONT_TITLE];
    return nullptr;
}

wxColour& OptionsDlg::ColourOf(wxWindowID id)
{
    // In id order from ID_COLOUR_TITLE.
    wxColour* const settings[ColourButtonCount] = {&ColourTitle, &ColourAxis,    &ColourTx,   &ColourRx,
                                                   &ColourBeam,  &ColourDiff,    &ColourTerrain,
                                                   &ColourBack,  &BackTop,       &BackBottom};
    // Does no range check: id must be a colour button's id. For example, ID_COLOUR_BACKTOP gives
    // index 8, BackTop.
    return *settings[id - ID_COLOUR_TITLE];
}

wxFont& OptionsDlg::FontOf(wxWindowID id)
{
    // Any id other than the first three falls through to FontLegend.
    if (id == ID_FONT_TITLE)
        return FontTitle;
    if (id == ID_FONT_LABELS)
        return FontLabels;
    if (id == ID_FONT_AXIS)
        return FontAxis;
    return FontLegend;
}

void OptionsDlg::UpdateColourSamples()
{
    // Within both ranges GetSample returns a sample once the pages exist, so the loops never get
    // null.
    for (wxWindowID id = ID_COLOUR_TITLE; id <= ID_COLOUR_BACKBOTTOM; ++id)
        GetSample(id)->SetBackgroundColour(ColourOf(id));
    Refresh();
}

void OptionsDlg::UpdateFontSamples()
{
    for (wxWindowID id = ID_FONT_TITLE; id <= ID_FONT_LEGEND; ++id)
        GetSample(id)->SetFont(FontOf(id));
    // A larger font needs taller rows.
    FontsPage->Layout();
    Refresh();
}

bool OptionsDlg::FieldsToMembers()
{
    return static_cast<bool>(TransferAllFromWindow(*this));
}

void OptionsDlg::OnInitDialog(wxInitDialogEvent&)
{
    // Writes the members into the fields through their validators.
    TransferAllToWindow(*this);
    // From here on, page changes copy fields into members. A page change before this, such as the
    // SetSelection the path window makes before ShowModal, would otherwise copy still-empty fields
    // over the members.
    Initialised = true;
    AltitudeLimitChanged = false;
    // The limit as shown, for OnOK to compare against.
    AltitudeLimitStart = AltitudeLimit;
    if (BackType == BackgroundType::Gradient)
        GradientButton->SetValue(true);
    else
        SingleColourButton->SetValue(true);
    FontsChanged = false;
    UpdateFontSamples();
    UpdateColourSamples();
    // Runs the update-UI handlers now, so the background colour buttons match BackType from the
    // start.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void OptionsDlg::OnOK(wxCommandEvent& event)
{
    // The toolkit's own OK would refuse a limit out of range (pasted, or "-") without a
    // word: say why the dialog stays open.
    if (!FieldsToMembers()) {
        wxLogMessage("%s", wxString::Format(_("The upper limit must be a number from 0 to %s m."),
                                            FormatDecimals(MaxAltitudeLimit, 3)));
        // Focus and selection go to the upper limit field, the only field whose validator can
        // fail.
        UpperLimitField->SetFocus();
        UpperLimitField->SelectAll();
        return;
    }
    // Only a different value counts. Opening with 0 and pressing OK with 0 leaves
    // AltitudeLimitChanged false, so the path window keeps its own limit.
    if (AltitudeLimit != AltitudeLimitStart)
        AltitudeLimitChanged = true;
    // The toolkit then validates the fields, moves them again and ends the dialog with OK.
    event.Skip();
}

void OptionsDlg::OnHelp(wxCommandEvent&)
{
    FieldsToMembers();
    // The help sent is that of the selected page, 0 to 3.
    DialogKeys::QueueContextHelp(*this, Notebook->GetSelection());
}

void OptionsDlg::OnCharHook(wxKeyEvent& event)
{
    DialogKeys::OnCharHook(*this, event, Notebook->GetSelection());
}

void OptionsDlg::OnBackgroundType(wxCommandEvent& event)
{
    FieldsToMembers();
    // For example, the second radio sets Gradient, and the next update-UI pass enables the top and
    // bottom buttons and disables the single colour button.
    BackType = event.GetId() == ID_RADIO_BACKTYPE_0 ? BackgroundType::SingleColour : BackgroundType::Gradient;
}

void OptionsDlg::OnUpdateBackgroundButtons(wxUpdateUIEvent& event)
{
    // ID_COLOUR_BACK belongs to the single colour; the top and bottom buttons belong to the
    // gradient.
    const BackgroundType kind =
        event.GetId() == ID_COLOUR_BACK ? BackgroundType::SingleColour : BackgroundType::Gradient;
    event.Enable(BackType == kind);
}

void OptionsDlg::OnColourButton(wxCommandEvent& event)
{
    FieldsToMembers();
    // A reference into the member, so the assignment below changes the setting itself. Cancel
    // leaves it as it was.
    wxColour& colour = ColourOf(event.GetId());
    wxColourData data;
    // Asks for the full colour chooser, not the basic one.
    data.SetChooseFull(true);
    data.SetColour(colour);
    wxColourDialog chooser(this, &data);
    if (chooser.ShowModal() != wxID_OK)
        return;
    colour = chooser.GetColourData().GetColour();
    UpdateColourSamples();
}

void OptionsDlg::OnFontButton(wxCommandEvent& event)
{
    FieldsToMembers();
    wxFont& font = FontOf(event.GetId());
    wxFontData data;
    data.SetInitialFont(font);
    wxFontDialog chooser(this, data);
    if (chooser.ShowModal() != wxID_OK)
        return;
    const wxFont chosen = chooser.GetFontData().GetChosenFont();
    // A chooser that returns no usable font leaves the member and FontsChanged untouched.
    if (!chosen.IsOk())
        return;
    font = chosen;
    UpdateFontSamples();
    // Set only here, so the path window copies the fonts back only when one was chosen.
    FontsChanged = true;
}

void OptionsDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    // Page changes that come before OnInitDialog (SetSelection, adding pages) copy nothing.
    if (Initialised)
        FieldsToMembers();
    if (event.GetSelection() == FontsPageIndex) {
        // The samples on the plot's background, in its text colour.
        const wxColour background = BackType == BackgroundType::Gradient ? BackTop : ColourBack;
        for (wxWindowID id = ID_FONT_TITLE; id <= ID_FONT_LEGEND; ++id) {
            GetSample(id)->SetBackgroundColour(background);
            GetSample(id)->SetForegroundColour(ColourTitle);
        }
        Refresh();
    }
    // Lets the notebook finish its own handling of the change.
    event.Skip();
}
