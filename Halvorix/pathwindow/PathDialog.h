// The path window: a frame, shown modally by the main window, in which a computed terrain
// profile is looked at and exported. It holds the profile picture (PathPanel), a column
// with the earth-curvature choice, the three exports and a close button, the File, View
// and Help menus and a status bar. It owns the view settings the picture is drawn with
// (colours, fonts with their size factors, background, titles, altitude limit,
// curvature), edits them through OptionsDlg, computes the clear-air path loss shown in the
// legend, and keeps its colours, fonts and size in the per-user preferences file. While
// it is up the main window is hidden; closing it only hides it and ends the modal run, so
// one window serves every path of a run. Help requests go to the parent as context-help
// commands: 0 for the window, 1 + the page for the options dialog.
//
// The caller sets Notifier, Profile, LastPath, the two ends, ContourFile (contour model
// only), FreqGHz and DEMtype before each ShowModal, and reads LastPath back afterwards.
//
// Thread safety: a window; main thread only.
#pragma once

#include "pathwindow/PathPanel.h"
#include "pathwindow/ProfileScales.h"
#include "propagation/PathProfile.h"
#include "widgets/RestoredFrameSize.h"
#include "widgets/wxModalWindow.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class DesktopNotifier;
class PathProfileView;
class wxButton;
class wxCloseEvent;
class wxKeyEvent;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxRadioButton;
class wxShowEvent;
class wxSizeEvent;
class wxStatusBar;

// The window's ids, drawn from the toolkit's id allocator in this order while
// PathDialog.cpp's statics are initialised. The event table binds the three curvature
// ids as one range, so they must stay consecutive.
extern const wxWindowID ID_PATH_STATUSBAR;
extern const wxWindowID ID_SAVE_IMAGE_BUTTON;
extern const wxWindowID ID_SAVE_CSV_BUTTON;
extern const wxWindowID ID_SAVE_GIS_BUTTON;
extern const wxWindowID ID_RADIO_CURVATURE_0;
extern const wxWindowID ID_RADIO_CURVATURE_1;
extern const wxWindowID ID_RADIO_CURVATURE_2;
extern const wxWindowID ID_SAVE_IMAGE_MENU;
extern const wxWindowID ID_SAVE_CSV_MENU;
extern const wxWindowID ID_SAVE_GIS_MENU;
extern const wxWindowID ID_SAVE_PREFERENCES;
extern const wxWindowID ID_LOAD_PREFERENCES;
extern const wxWindowID ID_DEFAULT_FONTS;
extern const wxWindowID ID_DEFAULT_COLOURS;
extern const wxWindowID ID_OPTIONS;

class PathDialog : public wxModalWindow {
public:
    // The main window passes itself, any id and "Path Profile"; the window always takes a
    // new id of its own. Builds the window at its layout size, centred on the parent, with
    // the default view settings, then the stored ones and the stored size.
    PathDialog(wxWindow* parent, wxWindowID id, const wxString& title);
    ~PathDialog() override;

    // Sets the caption (with the drawing's size), copies the view settings and results into
    // the picture and draws it.
    void Redraw();
    // Sizes the four fonts to the drawing by their factors.
    void ScaleFonts();
    // The ten colours to their defaults and a single-colour background.
    void SetDefaultColours();
    // The four fonts and factors to their defaults, then ScaleFonts.
    void SetDefaultFonts();
    // Writes the fonts, colours and background kind into the preferences file, keeping
    // every other entry, and tells the user how that went ("Saved Preferences", or
    // "Unable to save preferences. (En)") through DoNotify. True when saved.
    bool SavePreferences();
    // Reads them back; nothing at all without a file or without a "Font/Title" entry. A
    // missing colour, or a font description this toolkit cannot use, keeps that setting.
    // True when settings were loaded.
    bool LoadPreferences();
    // Writes text to the activity log and shows it through Notifier with the icon style
    // flags for timeoutSeconds. Without a notifier, or when it cannot show the notice, a
    // warning (flags wxICON_WARNING) is raised as a toolkit warning; other notices are only
    // logged.
    void DoNotify(const wxString& text, int flags, int timeoutSeconds);

    PathPanel* GetPlotPanel() const { return Panel; }
    wxRadioButton* GetCurvatureButton(CurvatureMode mode) const;

    // Set by the caller before each show.
    PathProfile* Profile = nullptr; // the main window's profile, built for these ends; not owned
    wxString LastPath;              // start folder of the export choosers; updated by them
    wxString ContourFile;           // the contour file, named in the legend of that model
    DemKind DEMtype = DemKind::ITUR;
    double P1Lat = -34;             // transmit end, degrees
    double P1Lon = 151;
    double P1Alt = 0;               // ground altitude, m above sea level
    double P1Ant = 0;               // antenna height above ground, m
    wxString P1Name;
    double P2Lat = -34;             // receive end
    double P2Lon = 151;
    double P2Alt = 0;
    double P2Ant = 0;
    wxString P2Name;
    // Path-loss frequency; -1 when the main window asks for no path loss (the loss is then
    // computed at 4 GHz but not shown).
    double FreqGHz = 4.0;
    DesktopNotifier* Notifier = nullptr; // lent by the main window; not owned

    // Results of the loss calculation at each show, dB.
    double PathLoss = 0;      // not exceeded for 50 % of the time
    double FreeSpaceLoss = 0; // free space with gaseous absorption

    // Tells the picture to enable its mouse cursor; always true.
    bool ShowCursor = true;
    // Maximise at each show; read from the preferences when the window is made.
    bool WinMax = false;

    // The view settings. Font sizes follow the drawing: pixel height = drawing height x
    // factor / 50 (at least 4). The factors are not stored.
    double FactorTitle = 1.7;
    double FactorLabels = 1.3;
    double FactorAxis = 0.9;
    double FactorLegend = 0.9;
    wxFont FontTitle;
    wxFont FontLabels;
    wxFont FontAxis;
    wxFont FontLegend;
    wxColour ColourBack;
    wxColour ColourTitle;
    wxColour ColourAxis;
    wxColour ColourTx;
    wxColour ColourRx;
    wxColour ColourBeam;
    wxColour ColourDiff;
    wxColour ColourTerrain;
    wxColour BackTop;
    wxColour BackBottom;
    BackgroundType BackType = BackgroundType::SingleColour;
    wxString Caption = "Path Profile"; // base of the window caption
    wxString Title;                    // first title line, reset from DefaultTitle at each show
    wxString Subtitle;                 // the two ends, rebuilt at each show
    wxString DefaultTitle = "Path Profile";
    double AltitudeLimit = 0;          // user's upper altitude limit, m; 0 = automatic
    CurvatureMode Curvature = CurvatureMode::Flat;
    // The options dialog's page at its last OK; it opens there.
    int OptionsPage = 0;

private:
    wxMenuBar* CreateMenuBar();
    void CreateControls();
    // The size stored at the last close and whether to maximise.
    void RestoreSize();
    // The stored settings with their preference keys, in the order they are written.
    std::array<std::pair<const char*, wxFont*>, 4> StoredFonts();
    std::array<std::pair<const char*, wxColour*>, 10> StoredColours();
    // Clears the main window's status text.
    void ClearParentStatus();
    // The name each export proposes.
    wxString ExportFileName() const;
    // Asks for an output file (the export name proposed, LastPath as start folder) and
    // returns it; empty when none was chosen. extension is the chooser's default.
    wxString ChooseExportFile(const wxString& filter, const wxString& extension, const wxString& title);
    // Runs save, the export that writes file; memory that runs out in it is reported,
    // naming the file, which the export left as it was.
    void Export(const wxString& file, const std::function<void()>& save);

    void OnRedraw(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSaveImage(wxCommandEvent& event);
    void OnSaveCSV(wxCommandEvent& event);
    void OnSaveGIS(wxCommandEvent& event);
    void OnCloseRequest(wxCommandEvent& event);
    void OnCurvature(wxCommandEvent& event);
    void OnSavePreferences(wxCommandEvent& event);
    void OnLoadFonts(wxCommandEvent& event);
    void OnDefFonts(wxCommandEvent& event);
    void OnDefColours(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnHelpContext(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnShow(wxShowEvent& event);

    wxPanel* ControlPanel = nullptr;
    wxRadioButton* CurvatureButtons[CurvatureModeCount] = {};
    wxButton* SaveImageButton = nullptr;
    wxButton* SaveCSVButton = nullptr;
    wxButton* SaveGISButton = nullptr;
    wxButton* CloseButton = nullptr;
    PathPanel* Panel = nullptr;
    wxMenu* FileMenu = nullptr;
    wxMenu* ViewMenu = nullptr;
    wxStatusBar* StatusBar = nullptr;
    // The picture's view of Profile, remade at each Redraw.
    std::unique_ptr<PathProfileView> ProfileViewOf;
    // The stored size, given again once the frame's decorations are known.
    RestoredFrameSize RestoredSize;

    wxDECLARE_EVENT_TABLE();
};
