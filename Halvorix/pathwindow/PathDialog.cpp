/*
 * Runs the path profile window: a column with the curvature choice, export buttons and Cancel,
 * beside a PathPanel that draws the plot. The window keeps every view setting (colours, fonts and
 * their size factors, titles, altitude limit, background kind) and Redraw copies them all into the
 * panel before each drawing. On each show it hides its parent, computes the path loss and draws.
 * The options dialog gets copies of the settings and is read back only after OK. The preferences
 * file keeps fonts, colours, background kind and window geometry. Closing saves the geometry,
 * shows the parent again, ends the modal run and hides this window for the next path.
 */
#include "pathwindow/PathDialog.h"

#include "base/AppIdentity.h"
#include "base/ComLog.h"
#include "base/OutOfMemoryText.h"
#include "base/PaletteColours.h"
#include "base/PartFile.h"
#include "base/Platform.h"
#include "base/PreferencesFile.h"
#include "base/vowxFileCommon.h"
#include "maps/MapList.h"
#include "pathwindow/OptionsDlg.h"
#include "pathwindow/PathProfileView.h"
#include "pathwindow/PathWindowText.h"
#include "widgets/AppResources.h"
#include "widgets/BusyCursor.h"
#include "widgets/DesktopNotifier.h"
#include "widgets/DialogKeys.h"

#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>
#include <new>

// Allocated in this order, one after another, before the event table below copies them
// (both are statics of this one file).
const wxWindowID ID_PATH_STATUSBAR = wxNewId();
const wxWindowID ID_SAVE_IMAGE_BUTTON = wxNewId();
const wxWindowID ID_SAVE_CSV_BUTTON = wxNewId();
const wxWindowID ID_SAVE_GIS_BUTTON = wxNewId();
// The three curvature ids are bound as one range, and OnCurvature turns the offset from the first
// id into the mode.
const wxWindowID ID_RADIO_CURVATURE_0 = wxNewId();
const wxWindowID ID_RADIO_CURVATURE_1 = wxNewId();
const wxWindowID ID_RADIO_CURVATURE_2 = wxNewId();
const wxWindowID ID_SAVE_IMAGE_MENU = wxNewId();
const wxWindowID ID_SAVE_CSV_MENU = wxNewId();
const wxWindowID ID_SAVE_GIS_MENU = wxNewId();
const wxWindowID ID_SAVE_PREFERENCES = wxNewId();
const wxWindowID ID_LOAD_PREFERENCES = wxNewId();
const wxWindowID ID_DEFAULT_FONTS = wxNewId();
const wxWindowID ID_DEFAULT_COLOURS = wxNewId();
const wxWindowID ID_OPTIONS = wxNewId();

namespace {

// The plot's minimum drawing size, pixels.
constexpr int PlotMinWidth = 640;
constexpr int PlotMinHeight = 500;

// The loss is computed at this frequency when the main window asks for none, GHz.
constexpr double NoLossFrequencyGHz = 4.0;
// The loss shown: not exceeded for this percentage of the time.
constexpr double LossPercentTime = 50;

// Seconds a preferences notice stays up.
constexpr int NoticeSeconds = 5;

// Preference keys of the window's geometry.
constexpr char KeyWinMax[] = "Profile/WinMax";
constexpr char KeyXWin[] = "Profile/XWin";
constexpr char KeyYWin[] = "Profile/YWin";
// The background kind is stored as its enum value, read back as a long.
constexpr char KeyBackType[] = "Background/Back-Type";

// Help to the parent: the window's own, or the options dialog's page + 1.
constexpr int WindowHelp = 0;

// Codes used: 1 when the first font cannot be written, 2 when the folder fails, 4 when the file
// cannot be opened, 5 for any other write failure.
wxString SaveFailedText(int code)
{
    return wxString::Format("Unable to save preferences. (E%d)", code);
}

// A font from its stored description, when this toolkit can use it. GTK reads almost any
// text as a family name, so another toolkit's form (Windows keeps ';'-separated numbers)
// is refused outright.
void ApplyFontDescription(const wxString& description, wxFont& font)
{
    // An empty description (a missing entry) leaves the font as it is.
    if (description.empty() || description.Find(';') != wxNOT_FOUND)
        return;
    wxFont stored;
    // A description that does not parse leaves the font unchanged.
    if (stored.SetNativeFontInfo(description) && stored.IsOk())
        font = stored;
}

// The default fonts' size until they are scaled, pixels.
constexpr int DefaultFontPixels = 16;

// The inverse of PlotPanel::ScaleFont: the factor that gives font's size on a picture
// height pixels high.
double FontFactor(const wxFont& font, double height)
{
    // For example, a 34-pixel font on a picture 500 pixels high gives 34 * 50 / 500 = 3.4.
    return font.GetPixelSize().GetHeight() * 50 / height;
}

} // namespace

// The Cancel button and the Close menu item share wxID_EXIT and both go through OnCloseRequest.
// "Load Preferences" reaches OnLoadFonts, which loads the colours as well.
wxBEGIN_EVENT_TABLE(PathDialog, wxModalWindow)
    EVT_MENU(wxID_REFRESH,                                     PathDialog::OnRedraw)
    EVT_SIZE(                                                  PathDialog::OnSize)
    EVT_BUTTON(ID_SAVE_IMAGE_BUTTON,                           PathDialog::OnSaveImage)
    EVT_BUTTON(ID_SAVE_CSV_BUTTON,                             PathDialog::OnSaveCSV)
    EVT_BUTTON(ID_SAVE_GIS_BUTTON,                             PathDialog::OnSaveGIS)
    EVT_BUTTON(wxID_EXIT,                                      PathDialog::OnCloseRequest)
    EVT_COMMAND_RANGE(ID_RADIO_CURVATURE_0, ID_RADIO_CURVATURE_2, wxEVT_RADIOBUTTON, PathDialog::OnCurvature)
    EVT_MENU(ID_SAVE_IMAGE_MENU,                               PathDialog::OnSaveImage)
    EVT_MENU(ID_SAVE_CSV_MENU,                                 PathDialog::OnSaveCSV)
    EVT_MENU(ID_SAVE_GIS_MENU,                                 PathDialog::OnSaveGIS)
    EVT_MENU(wxID_EXIT,                                        PathDialog::OnCloseRequest)
    EVT_MENU(ID_SAVE_PREFERENCES,                              PathDialog::OnSavePreferences)
    EVT_MENU(ID_LOAD_PREFERENCES,                              PathDialog::OnLoadFonts)
    EVT_MENU(ID_DEFAULT_FONTS,                                 PathDialog::OnDefFonts)
    EVT_MENU(ID_DEFAULT_COLOURS,                               PathDialog::OnDefColours)
    EVT_MENU(ID_OPTIONS,                                       PathDialog::OnOptions)
    EVT_MENU(wxID_HELP,                                        PathDialog::OnHelp)
    EVT_MENU(wxID_HELP_CONTEXT,                                PathDialog::OnHelpContext)
    EVT_CLOSE(                                                 PathDialog::OnClose)
    EVT_CHAR_HOOK(                                             PathDialog::OnCharHook)
    EVT_SHOW(                                                  PathDialog::OnShow)
wxEND_EVENT_TABLE()

PathDialog::PathDialog(wxWindow* parent, wxWindowID, const wxString& title)
    : wxModalWindow(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "modalwindow")
{
    SetMenuBar(CreateMenuBar());
    StatusBar = new wxStatusBar(this, ID_PATH_STATUSBAR, wxSTB_DEFAULT_STYLE, "statusBar");
    // Fields 0 and 1 share the free width 2:1; fields 2 and 3 are fixed at 155 and 85 pixels.
    const int widths[] = {-2, -1, 155, 85};
    const int styles[] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
    StatusBar->SetFieldsCount(4, widths);
    StatusBar->SetStatusStyles(4, styles);
    SetStatusBar(StatusBar);
    SetSizeHints(wxDefaultSize);
    // Menu and status bar are in place first, so the fit in CreateControls sizes the whole frame.
    CreateControls();
    SetIcon(AppResources::ProgramIcon());

    // Defaults first, then the file: an entry the file lacks keeps its default.
    SetDefaultColours();
    SetDefaultFonts();
    Title = DefaultTitle;
    LoadPreferences();
    // Runs after CreateControls has set the minimum size from the fitted layout.
    RestoreSize();
}

PathDialog::~PathDialog() = default;

wxMenuBar* PathDialog::CreateMenuBar()
{
    FileMenu = new wxMenu;
    FileMenu->Append(ID_SAVE_IMAGE_MENU, _("Save &Image"), _("Save the Path Profile to an Image File"));
    FileMenu->Append(ID_SAVE_CSV_MENU, _("Save &CSV"), _("Save the Path Profile data to a CSV file"));
    FileMenu->Append(ID_SAVE_GIS_MENU, _("Save &GIS Map File"), _("Save the Path Profile data to a GIS map file"));
    FileMenu->AppendSeparator();
    // A blank help text: without one the toolkit shows its stock "Quit this program" for
    // this id, and closing this window quits nothing.
    FileMenu->Append(wxID_EXIT, _("Close Window"), " ");

    ViewMenu = new wxMenu;
    ViewMenu->Append(ID_SAVE_PREFERENCES, _("Save Preferences"), _("Save User Colour and Font Preferences"));
    ViewMenu->Append(ID_LOAD_PREFERENCES, _("Load Preferences"), _("Load User Colour and Font Preferences"));
    ViewMenu->Append(ID_DEFAULT_FONTS, _("Default Fonts"), _("Reset to Default Fonts"));
    ViewMenu->Append(ID_DEFAULT_COLOURS, _("Default Colours"), _("Reset to Default Colours"));
    ViewMenu->AppendSeparator();
    ViewMenu->Append(ID_OPTIONS, _("Options ..."), _("Show User Options Settings"));

    auto* helpMenu = new wxMenu;
    helpMenu->Append(wxID_HELP, _("Path Profile Help"), _("Open help file"));

    auto* menuBar = new wxMenuBar;
    menuBar->Append(FileMenu, _("&File"));
    menuBar->Append(ViewMenu, _("&View"));
    menuBar->Append(helpMenu, _("&Help"));
    return menuBar;
}

void PathDialog::CreateControls()
{
    ControlPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* curvature = new wxStaticBoxSizer(wxVERTICAL, ControlPanel, _("Curvature:"));
    column->Add(curvature, 0, wxEXPAND | wxALL, 10);
    const wxWindowID curvatureIds[CurvatureModeCount] = {ID_RADIO_CURVATURE_0, ID_RADIO_CURVATURE_1,
                                                         ID_RADIO_CURVATURE_2};
    // Only mode 0 gets wxRB_GROUP, so the three buttons form one group.
    for (int mode = 0; mode < CurvatureModeCount; ++mode) {
        CurvatureButtons[mode] = new wxRadioButton(curvature->GetStaticBox(), curvatureIds[mode],
                                                   wxGetTranslation(EarthCurvatureNames[mode]), wxDefaultPosition,
                                                   wxDefaultSize, mode == 0 ? wxRB_GROUP : 0);
        curvature->Add(CurvatureButtons[mode], 0, wxALL, 5);
    }
    auto addButton = [&](wxWindowID id, const wxString& label) {
        auto* button = new wxButton(ControlPanel, id, label);
        column->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        return button;
    };
    SaveImageButton = addButton(ID_SAVE_IMAGE_BUTTON, _("Save Image..."));
    SaveCSVButton = addButton(ID_SAVE_CSV_BUTTON, _("Save CSV..."));
    SaveGISButton = addButton(ID_SAVE_GIS_BUTTON, _("Save GIS..."));
    // One width for the three, at least 90 pixels, and never narrower than a label: GTK's
    // font makes "Save Image..." wider than 90.
    int exportWidth = 90;
    for (wxButton* button : {SaveImageButton, SaveCSVButton, SaveGISButton})
        exportWidth = std::max(exportWidth, button->GetBestSize().GetWidth());
    for (wxButton* button : {SaveImageButton, SaveCSVButton, SaveGISButton})
        button->SetMinSize(wxSize(exportWidth, -1));
    column->AddStretchSpacer();
    CloseButton = new wxButton(ControlPanel, wxID_EXIT, _("Cancel"));
    column->Add(CloseButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    ControlPanel->SetSizer(column);
    // Fits the panel to its column before the frame sizer measures it.
    column->Fit(ControlPanel);

    Panel = new PathPanel(this, wxBORDER_SUNKEN);
    // The drawing itself at least 640 x 500, inside the border.
    Panel->SetMinClientSize(wxSize(PlotMinWidth, PlotMinHeight));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(ControlPanel, 0, wxEXPAND);
    sizer->Add(Panel, 1, wxEXPAND);
    SetSizer(sizer);
    // The window is fitted to the controls and the plot's minimum, then can never be made smaller
    // than that.
    sizer->Fit(this);
    Centre(wxBOTH);
    SetMinSize(GetSize());
}

void PathDialog::RestoreSize()
{
    if (!PreferencesFile::Exists())
        return;
    std::unique_ptr<wxFileConfig> config = PreferencesFile::Open();
    if (!config)
        return;
    // wxDefaultCoord stays for a missing entry. With wxSIZE_USE_EXISTING, that dimension keeps its
    // current size; for example, only XWin stored changes the width and keeps the fitted height.
    long width = wxDefaultCoord;
    long height = wxDefaultCoord;
    config->Read(KeyXWin, &width);
    config->Read(KeyYWin, &height);
    // WinMax is used on the next show, which maximises the window.
    config->Read(KeyWinMax, &WinMax);
    SetSize(wxDefaultCoord, wxDefaultCoord, width, height, wxSIZE_USE_EXISTING);
    Centre(wxBOTH);
    // RestoredSize starts only when a stored dimension was applied; OnSize asks it whether to
    // apply a size again.
    if (width != wxDefaultCoord || height != wxDefaultCoord)
        RestoredSize.Begin(GetSize(), GetClientSize());
}

wxRadioButton* PathDialog::GetCurvatureButton(CurvatureMode mode) const
{
    // The mode's value is its index, 0 to 2.
    return CurvatureButtons[static_cast<int>(mode)];
}

void PathDialog::ClearParentStatus()
{
    // Null when the parent is not a frame; only a frame with a status bar has its text cleared.
    auto* frame = wxDynamicCast(GetParent(), wxFrame);
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(wxString());
}

void PathDialog::Redraw()
{
    // The caption includes the panel's extents, each plus one.
    SetTitle(PathWindowText::Caption(Caption, Panel->GetMaxX() + 1, Panel->GetMaxY() + 1));
    // Every setting is copied on each redraw; the panel's fields change only here.
    Panel->BackType = BackType;
    Panel->ColourBack = ColourBack;
    Panel->BackTop = BackTop;
    Panel->BackBottom = BackBottom;
    Panel->ColourTitle = ColourTitle;
    Panel->ColourAxis = ColourAxis;
    Panel->ColourTx = ColourTx;
    Panel->ColourRx = ColourRx;
    Panel->ColourBeam = ColourBeam;
    Panel->ColourDiff = ColourDiff;
    Panel->ColourTerrain = ColourTerrain;
    Panel->FontTitle = FontTitle;
    Panel->FontLabels = FontLabels;
    Panel->FontAxis = FontAxis;
    Panel->FontLegend = FontLegend;
    Panel->Title = Title;
    Panel->Subtitle = Subtitle;
    Panel->ProfileDem = DEMtype;
    Panel->ContourFile = ContourFile;
    Panel->Curvature = Curvature;
    Panel->FreqGHz = FreqGHz;
    Panel->PathLoss = PathLoss;
    Panel->FreeSpaceLoss = FreeSpaceLoss;
    Panel->AltitudeMax = AltitudeLimit;
    Panel->ShowCursor = ShowCursor;
    Panel->VersionText = AppIdentity::VersionLine;
    // A new view is built from Profile each time, or null without one. The panel holds a raw
    // pointer into ProfileViewOf, valid until the next Redraw replaces it.
    ProfileViewOf = Profile ? std::make_unique<PathProfileView>(*Profile) : nullptr;
    Panel->Profile = ProfileViewOf.get();
    Panel->DrawProfile();
}

void PathDialog::ScaleFonts()
{
    Panel->ScaleFont(FactorTitle, FontTitle);
    Panel->ScaleFont(FactorLabels, FontLabels);
    Panel->ScaleFont(FactorAxis, FontAxis);
    Panel->ScaleFont(FactorLegend, FontLegend);
}

void PathDialog::SetDefaultColours()
{
    ColourBack = PaletteColours[16];
    ColourTitle = PaletteColours[0];
    ColourAxis = PaletteColours[22];
    ColourTx = PaletteColours[1];
    ColourRx = PaletteColours[11];
    ColourBeam = PaletteColours[4];
    ColourDiff = PaletteColours[24];
    ColourTerrain = PaletteColours[18];
    BackTop = PaletteColours[16];
    BackBottom = PaletteColours[16];
    BackType = BackgroundType::SingleColour;
}

void PathDialog::SetDefaultFonts()
{
    FontTitle = PlotPanel::DefaultFont(DefaultFontPixels, true);
    FontLabels = PlotPanel::DefaultFont(DefaultFontPixels, true);
    FontAxis = PlotPanel::DefaultFont(DefaultFontPixels, true);
    FontLegend = PlotPanel::DefaultFont(DefaultFontPixels);
    FactorTitle = 1.7;
    FactorLabels = 1.3;
    FactorAxis = 0.9;
    FactorLegend = 0.9;
    // Applies the factors just set to the fonts just made.
    ScaleFonts();
}

std::array<std::pair<const char*, wxFont*>, 4> PathDialog::StoredFonts()
{
    // "Font/Title" first: its presence marks a file holding this window's settings.
    return {{{"Font/Title", &FontTitle}, {"Font/Labels", &FontLabels}, {"Font/Axis", &FontAxis},
             {"Font/Legend", &FontLegend}}};
}

std::array<std::pair<const char*, wxColour*>, 10> PathDialog::StoredColours()
{
    return {{{"Colours/Back", &ColourBack},
             {"Colours/Title", &ColourTitle},
             {"Colours/Axis", &ColourAxis},
             {"Colours/Tx", &ColourTx},
             {"Colours/Rx", &ColourRx},
             {"Colours/Beam", &ColourBeam},
             {"Colours/Diff", &ColourDiff},
             {"Colours/Terrain", &ColourTerrain},
             {"Background/Back-Top", &BackTop},
             {"Background/Back-Bottom", &BackBottom}}};
}

bool PathDialog::SavePreferences()
{
    // Opened before anything is written, so the main window's entries in the same file are kept.
    std::unique_ptr<wxFileConfig> config = PreferencesFile::Open();
    // An unreadable file is not saved over: it holds the main window's entries too.
    if (!config) {
        DoNotify(SaveFailedText(4), wxICON_WARNING, NoticeSeconds);
        return false;
    }
    const auto fonts = StoredFonts();
    // The first font is written alone: if it fails, nothing else is written and the file is not
    // saved.
    if (!config->Write(fonts[0].first, fonts[0].second->GetNativeFontInfoDesc())) {
        DoNotify(SaveFailedText(1), wxICON_WARNING, NoticeSeconds);
        return false;
    }
    bool written = true;
    // The Write comes before && written, so every entry is still tried after one fails.
    for (size_t i = 1; i < fonts.size(); ++i)
        written = config->Write(fonts[i].first, fonts[i].second->GetNativeFontInfoDesc()) && written;
    // Colours as red + 256 green + 65536 blue.
    for (const auto& [key, colour] : StoredColours())
        written = config->Write(key, static_cast<long>(colour->GetRGB())) && written;
    written = config->Write(KeyBackType, static_cast<long>(BackType)) && written;
    // The file is saved only when every write succeeded; any failed write reports code 5.
    const PreferencesFile::SaveResult result =
        written ? PreferencesFile::Save(*config) : PreferencesFile::SaveResult::WriteFailed;
    // Saved and FolderFailed return here; WriteFailed breaks out to the code-5 notice below.
    switch (result) {
    case PreferencesFile::SaveResult::Saved:
        DoNotify("Saved Preferences", wxICON_INFORMATION, NoticeSeconds);
        return true;
    case PreferencesFile::SaveResult::FolderFailed:
        DoNotify(SaveFailedText(2), wxICON_WARNING, NoticeSeconds);
        return false;
    case PreferencesFile::SaveResult::WriteFailed:
        break;
    }
    DoNotify(SaveFailedText(5), wxICON_WARNING, NoticeSeconds);
    return false;
}

bool PathDialog::LoadPreferences()
{
    // With no file, nothing changes, and the caller reports that nothing was found.
    if (!PreferencesFile::Exists())
        return false;
    std::unique_ptr<wxFileConfig> config = PreferencesFile::Open();
    // A file without "Font/Title" holds none of this window's settings; it is refused before any
    // setting changes.
    if (!config || config->Read(StoredFonts()[0].first, wxString()).empty())
        return false;
    for (const auto& [key, font] : StoredFonts())
        ApplyFontDescription(config->Read(key, wxString()), *font);
    for (const auto& [key, colour] : StoredColours()) {
        // A missing or unreadable entry reads as the colour's current value.
        long value = static_cast<long>(colour->GetRGB());
        config->Read(key, &value, value);
        // The stored long goes back into red, green and blue, the inverse of GetRGB in
        // SavePreferences.
        colour->SetRGB(static_cast<wxUint32>(value));
    }
    // Only a kind the picture knows: any other would leave every background button of the
    // options dialog disabled.
    long kind = static_cast<long>(BackType);
    if (config->Read(KeyBackType, &kind)
        && (kind == static_cast<long>(BackgroundType::SingleColour) || kind == static_cast<long>(BackgroundType::Gradient)))
        BackType = static_cast<BackgroundType>(kind);
    DoNotify("Loaded Preferences", wxICON_INFORMATION, NoticeSeconds);
    // Fonts are scaled by the current factors, which the file does not hold. The plot is drawn
    // again by the caller's Redraw, not by this Refresh.
    ScaleFonts();
    Refresh();
    return true;
}

void PathDialog::DoNotify(const wxString& text, int flags, int timeoutSeconds)
{
    // Every notice goes to ComLog. If there is no notifier or it cannot show the notice, only a
    // warning also goes to the log window; an information notice goes nowhere else.
    ComLog().LogMessage(text);
    if (Notifier && Notifier->Show(text, flags, timeoutSeconds))
        return;
    if (flags == wxICON_WARNING)
        wxLogWarning("%s", text);
}

wxString PathDialog::ExportFileName() const
{
    return PathWindowText::ExportFileName(DEMtype, Subtitle);
}

wxString PathDialog::ChooseExportFile(const wxString& filter, const wxString& extension, const wxString& title)
{
    // The proposal carries the export's own extension, so the chooser starts with its type.
    wxString file = ExportFileName() + "." + extension;
    // The chooser writes the chosen file's extension into its argument.
    wxString chosenExtension = extension;
    // Cancel gives an empty name, which each export handler takes as nothing to do.
    if (voFileCommon::ChooseOutFile(this, LastPath, file, chosenExtension, filter, title) != wxID_OK)
        return wxString();
    return file;
}

void PathDialog::OnRedraw(wxCommandEvent&)
{
    ClearParentStatus();
    // The buffer is reset and the fonts rescaled before Redraw, so the new drawing uses them.
    Panel->ResetBuffer();
    ScaleFonts();
    Redraw();
}

void PathDialog::OnSize(wxSizeEvent& event)
{
    const wxSize again = RestoredSize.Resized(GetSize(), GetClientSize(), IsMaximized());
    // Later: given at once, the frame was sized back to the grown size.
    if (again != wxDefaultSize)
        CallAfter([this, again] { SetSize(again); });
    Refresh();
    event.Skip();
}

void PathDialog::Export(const wxString& file, const std::function<void()>& save)
{
    // Before the write: what a write that stops leaves is what stands there now.
    const wxString kept = PartFile::KeptLine(file);
    try {
        // Only bad_alloc is caught here; any other exception leaves Export.
        save();
    } catch (const std::bad_alloc&) {
        // The export's file was discarded on the way out.
        ComLog().LogError(OutOfMemoryText("export", file, kept));
    }
}

void PathDialog::OnSaveImage(wxCommandEvent&)
{
    // The chooser gives the file the extension of the image type chosen, so the file
    // named is the file written.
    const wxString file = ChooseExportFile(ImageSaveFilter, ImageExt, ImageSaveTitle);
    if (file.empty())
        return;
    // Paints any pending change now, so the image is of a finished drawing.
    Update();
    // The lambda runs within Export, so its captures by reference stay valid.
    Export(PathPanel::ImageFilePath(file), [&] {
        if (!Panel->SaveImage(file))
            ComLog().LogError("Error saving image to file: " + file);
    });
}

void PathDialog::OnSaveCSV(wxCommandEvent&)
{
    // With no profile, or an empty one, no chooser is shown.
    if (!Profile || Profile->empty())
        return;
    const wxString file = ChooseExportFile(ProfileFileFilter, ProfileFileExtension, ProfileFileTitle);
    if (!file.empty())
        Export(file, [&] { Profile->SaveProfileCSV(file, false); });
}

void PathDialog::OnSaveGIS(wxCommandEvent&)
{
    if (!Profile || Profile->empty())
        return;
    const wxString file = ChooseExportFile(MapListSaveFilter, MapListExt, ProfileFileTitle);
    if (!file.empty()) {
        Export(file, [&] {
            Profile->SaveProfileMap(file, ColourTx, ColourRx, ColourDiff, ColourBeam, P1Name, P2Name, false);
        });
    }
}

void PathDialog::OnCloseRequest(wxCommandEvent&)
{
    // Sends a close event that may be vetoed, handled by OnClose.
    Close(false);
}

void PathDialog::OnCurvature(wxCommandEvent& event)
{
    // For example, ID_RADIO_CURVATURE_2 gives mode 2.
    Curvature = static_cast<CurvatureMode>(event.GetId() - ID_RADIO_CURVATURE_0);
    // The earth's bulge moves the automatic top; a user limit made for another one goes.
    AltitudeLimit = 0;
    Redraw();
    Refresh();
}

void PathDialog::OnSavePreferences(wxCommandEvent&)
{
    SavePreferences();
}

void PathDialog::OnLoadFonts(wxCommandEvent&)
{
    // False means no file, or a file without this window's settings.
    if (LoadPreferences())
        Redraw();
    else
        wxLogMessage("%s", "Saved Preferences not found!");
}

void PathDialog::OnDefFonts(wxCommandEvent&)
{
    ClearParentStatus();
    SetDefaultFonts();
    Redraw();
}

void PathDialog::OnDefColours(wxCommandEvent&)
{
    ClearParentStatus();
    SetDefaultColours();
    Redraw();
}

void PathDialog::OnOptions(wxCommandEvent&)
{
    // The dialog lives on the stack and is destroyed when this handler returns.
    OptionsDlg dialog(this, wxID_ANY, _("Path Profile View Options"));
    dialog.Subtitle = Subtitle;
    dialog.AltitudeLimit = AltitudeLimit;
    dialog.BackType = BackType;
    dialog.ColourBack = ColourBack;
    dialog.BackBottom = BackBottom;
    dialog.BackTop = BackTop;
    dialog.FontTitle = FontTitle;
    dialog.FontLabels = FontLabels;
    dialog.FontAxis = FontAxis;
    dialog.FontLegend = FontLegend;
    dialog.ColourTitle = ColourTitle;
    dialog.ColourAxis = ColourAxis;
    dialog.ColourTx = ColourTx;
    dialog.ColourRx = ColourRx;
    dialog.ColourBeam = ColourBeam;
    dialog.ColourDiff = ColourDiff;
    dialog.ColourTerrain = ColourTerrain;
    // The last page shown is opened again when it is in range. SetSelection sends a page-change
    // event, which the dialog ignores until it is initialised.
    if (OptionsPage >= 0 && OptionsPage < static_cast<int>(dialog.GetNotebook()->GetPageCount()))
        dialog.GetNotebook()->SetSelection(OptionsPage);
    if (dialog.ShowModal() == wxID_OK) {
        wxBusyCursor busy(BusyCursor::Get());
        // The page is remembered only after OK.
        OptionsPage = dialog.GetNotebook()->GetSelection();
        Subtitle = dialog.Subtitle;
        // An unchanged limit keeps this window's value, which OnCurvature may have reset to 0
        // while the dialog's copy still held the old one.
        if (dialog.AltitudeLimitChanged)
            AltitudeLimit = dialog.AltitudeLimit;
        BackType = dialog.BackType;
        ColourBack = dialog.ColourBack;
        BackBottom = dialog.BackBottom;
        BackTop = dialog.BackTop;
        if (dialog.FontsChanged) {
            FontTitle = dialog.FontTitle;
            FontLabels = dialog.FontLabels;
            FontAxis = dialog.FontAxis;
            FontLegend = dialog.FontLegend;
            // A chosen size keeps its proportion to the picture.
            const double height = Panel->GetMaxY();
            FactorTitle = FontFactor(FontTitle, height);
            FactorLabels = FontFactor(FontLabels, height);
            FactorAxis = FontFactor(FontAxis, height);
            FactorLegend = FontFactor(FontLegend, height);
        }
        ColourTitle = dialog.ColourTitle;
        ColourAxis = dialog.ColourAxis;
        ColourTx = dialog.ColourTx;
        ColourRx = dialog.ColourRx;
        ColourBeam = dialog.ColourBeam;
        ColourDiff = dialog.ColourDiff;
        ColourTerrain = dialog.ColourTerrain;
    }
    // Draws again after Cancel too.
    Redraw();
}

void PathDialog::OnHelp(wxCommandEvent&)
{
    // Help 0 is this window's own; the options pages arrive as 1 to 4.
    DialogKeys::QueueContextHelp(*this, WindowHelp);
}

void PathDialog::OnHelpContext(wxCommandEvent& event)
{
    // From the options dialog, carrying its page.
    DialogKeys::QueueContextHelp(*this, event.GetInt() + 1);
}

void PathDialog::OnCharHook(wxKeyEvent& event)
{
    // Other keys go on to normal handling.
    if (event.GetKeyCode() == WXK_F1)
        DialogKeys::QueueContextHelp(*this, WindowHelp);
    else
        event.Skip();
}

void PathDialog::OnShow(wxShowEvent& event)
{
    // Skip first, so base handling runs for both show and hide; a hide stops here.
    event.Skip();
    if (!event.IsShown())
        return;
    if (wxWindow* parent = GetParent())
        parent->Hide();
    Raise();
    if (WinMax)
        Maximize(true);
    // Each show sets the title and subtitle afresh from the two ends, replacing a subtitle edited
    // in the options.
    Title = DefaultTitle;
    Subtitle = PathWindowText::Subtitle(P1Name, P1Lat, P1Lon, P2Name, P2Lat, P2Lon);
    // The loss needs both ends of the profile.
    if (Profile && Profile->size() >= 2) {
        // A frequency of 0 or less uses 4 GHz. With fewer than two points, PathLoss and
        // FreeSpaceLoss keep their earlier values.
        PathLoss = Profile->CalcPathLoss(FreqGHz > 0 ? FreqGHz : NoLossFrequencyGHz, 0, 0, P1Ant, P2Ant,
                                         LossPercentTime);
        FreeSpaceLoss = Profile->Loss().Lbfsg;
    }
    Panel->ResetBuffer();
    ScaleFonts();
    Redraw();
    Refresh();
}

void PathDialog::OnClose(wxCloseEvent&)
{
    // The size only in the normal state: a maximised close keeps the size restored later.
    if (wxFileName::DirExists(Platform::GetUserDataFolder())) {
        std::unique_ptr<wxFileConfig> config = PreferencesFile::Open();
        const bool maximised = IsMaximized();
        // The size is written only when the maximised flag was written and the window is not
        // maximised.
        if (config && config->Write(KeyWinMax, maximised) && !maximised) {
            config->Write(KeyXWin, static_cast<long>(GetSize().GetWidth()));
            config->Write(KeyYWin, static_cast<long>(GetSize().GetHeight()));
        }
        // Saved when opened, even if a write failed; the result is not checked.
        if (config)
            PreferencesFile::Save(*config);
    }
    Panel->HideCursor();
    Panel->Refresh();
    wxWindow* parent = GetParent();
    if (parent)
        parent->Show();
    // Ends the modal run; hiding drops the disabler, so the other windows are enabled.
    EndModal(wxID_OK);
    // Also when shown without a modal run: the window lives on, hidden, for the next path.
    Hide();
    // Only now: GTK ignores focus given to a disabled window.
    if (parent) {
        parent->Raise();
        parent->SetFocus();
    }
}
