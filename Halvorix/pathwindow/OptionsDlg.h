// The path window's view options, "Path Profile View Options": four pages for the second
// title line and the upper altitude limit, the seven line and text colours, the
// background (one colour or a vertical gradient) and the four plot fonts, with a sample
// of each colour and font. It works on copies: the path window fills the public members,
// shows the dialog modally and, after OK, reads them back (the limit only when
// AltitudeLimitChanged, the fonts only when FontsChanged). Cancel, Esc or the close box
// discard every edit. Help and F1 ask the parent for the help of the current page
// (the command carries the page index).
//
// Thread safety: a window; main thread only.
#pragma once

#include "pathwindow/PathPanel.h"

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/string.h>

class wxBookCtrlEvent;
class wxButton;
class wxInitDialogEvent;
class wxKeyEvent;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxStdDialogButtonSizer;
class wxTextCtrl;
class wxUpdateUIEvent;

// The dialog's window ids, drawn from the toolkit's id allocator in this order while
// OptionsDlg.cpp's statics are initialised. The event table binds ranges: the ten colour
// buttons, the last three of them (the background's), the two background kinds and the
// four font buttons must stay consecutive in this order.
extern const wxWindowID ID_COLOUR_TITLE;
extern const wxWindowID ID_COLOUR_AXIS;
extern const wxWindowID ID_COLOUR_TX;
extern const wxWindowID ID_COLOUR_RX;
extern const wxWindowID ID_COLOUR_BEAM;
extern const wxWindowID ID_COLOUR_DIFF;
extern const wxWindowID ID_COLOUR_TERRAIN;
extern const wxWindowID ID_COLOUR_BACK;
extern const wxWindowID ID_COLOUR_BACKTOP;
extern const wxWindowID ID_COLOUR_BACKBOTTOM;
extern const wxWindowID ID_RADIO_BACKTYPE_0;
extern const wxWindowID ID_RADIO_BACKTYPE_1;
extern const wxWindowID ID_FONT_TITLE;
extern const wxWindowID ID_FONT_LABELS;
extern const wxWindowID ID_FONT_AXIS;
extern const wxWindowID ID_FONT_LEGEND;
extern const wxWindowID ID_OPTIONS_NOTEBOOK;

// The largest upper altitude limit accepted, m: far above any terrain, and the altitude
// ticks stay countable.
inline constexpr double MaxAltitudeLimit = 100000;

class OptionsDlg : public wxDialog {
public:
    // The path window passes itself, any id and "Path Profile View Options"; the dialog
    // always takes a new id of its own.
    OptionsDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~OptionsDlg() override;

    // Moves the fields into the members, notes whether the limit changed, then lets the
    // toolkit end the dialog with OK. A limit unreadable or out of range is refused with a
    // message; the dialog stays open.
    virtual void OnOK(wxCommandEvent& event);
    // When the modal show starts: the members into the fields, the background kind into
    // its radio buttons, the samples; no change noted yet.
    virtual void OnInitDialog(wxInitDialogEvent& event);

    // The sample boxes take the ten colours, respectively the four fonts.
    void UpdateColourSamples();
    void UpdateFontSamples();

    wxNotebook* GetNotebook() const { return Notebook; }
    // The sample box beside the colour or font button of that id; null for another id.
    wxTextCtrl* GetSample(wxWindowID buttonId) const;
    wxTextCtrl* GetSubtitleField() const { return SubtitleField; }
    wxTextCtrl* GetLowerLimitField() const { return LowerLimitField; }
    wxTextCtrl* GetUpperLimitField() const { return UpperLimitField; }

    wxString Subtitle;              // second title line of the plot
    double AltitudeLimit = 0;       // m; 0 = automatic
    bool AltitudeLimitChanged = false;
    wxColour ColourTitle;
    wxColour ColourAxis;
    wxColour ColourTx;
    wxColour ColourRx;
    wxColour ColourBeam;
    wxColour ColourDiff;
    wxColour ColourTerrain;
    BackgroundType BackType = BackgroundType::SingleColour;
    wxColour ColourBack;
    wxColour BackTop;
    wxColour BackBottom;
    wxFont FontTitle;
    wxFont FontLabels;
    wxFont FontAxis;
    wxFont FontLegend;
    // A font was chosen in the font chooser since the dialog was initialised.
    bool FontsChanged = false;

private:
    void CreateControls();
    // Each page is a panel on the notebook (tab traversal, no border, name "panel").
    wxPanel* NewPage();
    wxPanel* CreateTitlePage();
    wxPanel* CreateColoursPage();
    wxPanel* CreateBackgroundPage();
    wxPanel* CreateFontsPage();
    // A button of that id and label as wide as widthSample, and its empty, read-only
    // sample box, added as one row to sizer.
    wxTextCtrl* AddSampleRow(wxWindow* parent, wxSizer* sizer, wxWindowID id, const wxString& label,
                             const wxString& widthSample);
    // The setting that the colour or font button of that id edits.
    wxColour& ColourOf(wxWindowID id);
    wxFont& FontOf(wxWindowID id);
    // Every field into its member; a field that fails (the limit unreadable or out of
    // range) keeps its member. False when one failed.
    bool FieldsToMembers();

    void OnHelp(wxCommandEvent& event);
    void OnBackgroundType(wxCommandEvent& event);
    void OnColourButton(wxCommandEvent& event);
    void OnFontButton(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnUpdateBackgroundButtons(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxNotebook* Notebook = nullptr;
    wxPanel* TitlePage = nullptr;
    wxPanel* ColoursPage = nullptr;
    wxPanel* BackgroundPage = nullptr;
    wxPanel* FontsPage = nullptr;
    wxTextCtrl* SubtitleField = nullptr;
    wxTextCtrl* LowerLimitField = nullptr;
    wxTextCtrl* UpperLimitField = nullptr;
    wxRadioButton* SingleColourButton = nullptr;
    wxRadioButton* GradientButton = nullptr;
    static constexpr int ColourButtonCount = 10;
    static constexpr int FontButtonCount = 4;
    // The colour samples, in id order from ID_COLOUR_TITLE.
    wxTextCtrl* ColourSamples[ColourButtonCount] = {};
    // The font samples, in id order from ID_FONT_TITLE.
    wxTextCtrl* FontSamples[FontButtonCount] = {};
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;
    wxButton* HelpButton = nullptr;
    wxStdDialogButtonSizer* ButtonSizer = nullptr;
    bool Initialised = false;
    double AltitudeLimitStart = 0;

    wxDECLARE_EVENT_TABLE();
};
