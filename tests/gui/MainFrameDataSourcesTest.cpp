// The main window's Data Sources page for real: its two group boxes with their controls in
// order, the register and model radios with the rows they enable, and the five "Browse..."
// buttons answered through the toolkit's dialog test hooks (the folder chooser with the
// keyboard, as it reports a folder only after a real accept).
#include "mainframe/MainFrame.h"

#include "AusDemFixtures.h"
#include "AusDemProgramFolder.h"
#include "DialogDriving.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "PFDFixtures.h"
#include "TestSupport.h"
#include "base/Platform.h"
#include "base/vowxFileCommon.h"
#include "maps/MapList.h"
#include "propagation/PathProfile.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

using TestSupport::ExpectDialog;
using TestSupport::FileChoice;
using TestSupport::Offer;
using TestSupport::TempDir;
using TestSupport::WaitFor;

namespace {

// The rows in page order; each is its caption, field and button.
enum Row { RrlRow, BrevanRow, AusDemRow, SrtmRow, ContourRow, RowCount };

// Captions and fields are checked with wxID_ANY, so the helpers below find them by walking each
// box's children in order rather than by id.
class MainFrameDataSources : public MainFrameFixture {
protected:
    // Runs once before the suite's first test, so every test here starts with whatever
    // PFDFixtures::LoadFlatSeaMaps has loaded.
    static void SetUpTestSuite() { PFDFixtures::LoadFlatSeaMaps(); }

    // The Data Sources page is taken to be the notebook's first page.
    std::vector<wxStaticBox*> Boxes() const { return BoxesOn(Notebook()->GetPage(0)); }

    // The caption, field and button of each row, in page order.
    std::vector<std::vector<wxWindow*>> Rows() const
    {
        // Rows carry on across both boxes, so their indices match the Row enum from RrlRow to
        // ContourRow.
        std::vector<std::vector<wxWindow*>> rows;
        for (wxStaticBox* box : Boxes()) {
            for (wxWindow* child : box->GetChildren()) {
                // Each caption opens a new row. In the first box, Radio, Caption, Field, Button,
                // Radio, Caption, Field, Button gives two rows of three. In the second box, two
                // radios, then caption, field, button twice more, gives three more rows: five in
                // all.
                if (wxDynamicCast(child, wxStaticText))
                    rows.emplace_back();
                // Radios never join a row. Anything met before the first caption would be dropped,
                // because no row exists yet.
                if (!wxDynamicCast(child, wxRadioButton) && !rows.empty())
                    rows.back().push_back(child);
            }
        }
        return rows;
    }

    // Index 1 is the field between caption and button. at() throws if the page has fewer rows or
    // controls than expected, and the cast yields null if the control there is not a text control.
    wxTextCtrl* Field(Row row) const { return wxDynamicCast(Rows().at(row).at(1), wxTextCtrl); }

    // A click on the radio: it becomes selected, then sends its command.
    void ClickRadio(int id) { DialogDriving::ChooseRadio(*m_frame, id); }

    // The radio is looked up by id anywhere under the frame, not only on the Data Sources page.
    bool Selected(int id) const { return wxDynamicCast(m_frame->FindWindow(id), wxRadioButton)->GetValue(); }

    // Listed rows must have every control enabled, and all other rows every control disabled. For
    // example, {RrlRow} expects row 0 on and rows 1 to 4 off.
    void ExpectRowsEnabled(const std::vector<Row>& enabled) const
    {
        const auto rows = Rows();
        // As a fatal assertion inside a helper, a wrong row count returns only from this helper;
        // the calling test goes on.
        ASSERT_EQ(rows.size(), size_t(RowCount));
        for (int row = 0; row < RowCount; ++row) {
            const bool expected = std::find(enabled.begin(), enabled.end(), row) != enabled.end();
            for (wxWindow* control : rows[row])
                EXPECT_EQ(control->IsEnabled(), expected) << "row " << row << " " << control->GetLabel();
        }
    }

    // Pushes the frame's button with this id; the Browse tests wrap it in wxTEST_DIALOG so the
    // chooser it opens can be answered.
    void Press(int id) { DialogDriving::PushButton(*m_frame, id); }

    // Each test gets its own fixture object, so each gets a fresh m_dir for its folders and files.
    TempDir m_dir;
};

} // namespace

// The expected table is sized for the larger box; the first box's last five entries stay
// zero-initialised and are never read, because counts[0] stops that box at eight children.
TEST_F(MainFrameDataSources, TwoBoxesHoldTheControlsInOrder)
{
    const std::vector<wxStaticBox*> boxes = Boxes();
    // Stops here on a wrong box count, since the loops below index boxes[0] and boxes[1].
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->GetLabel(), "Brevan Database Type: (for license search extractions)");
    EXPECT_EQ(boxes[1]->GetLabel(), "Digital Elevation Model: (for path profiles and interference PFD calculations)");

    enum class Kind { Radio, Caption, Field, Button };
    const struct {
        Kind kind;
        int id;
        const char* label;
    } expected[2][13] = {
        {{Kind::Radio, ID_RADIO_DBTYPE_1, "Current Spectra RRL Database (from unzipped spectra_rrl.zip)"},
         {Kind::Caption, wxID_ANY, "Location of spectra_rrl Brevan Database LICENCE.CSV:"},
         {Kind::Field, wxID_ANY, ""},
         {Kind::Button, ID_BROWSE_NEW, "Browse..."},
         {Kind::Radio, ID_RADIO_DBTYPE_0, "Old-style RRL Database from CD"},
         {Kind::Caption, wxID_ANY, "Location of Old-Style Brevan Database ASSIGN.CSV:"},
         {Kind::Field, wxID_ANY, ""},
         {Kind::Button, ID_BROWSE_OLD, "Browse..."}},
        {{Kind::Radio, ID_RADIO_DEMTYPE_0, "ITU-R Rec. P.1511-2 (2019)"},
         {Kind::Radio, ID_RADIO_DEMTYPE_1, "ACMA AusDEM"},
         {Kind::Caption, wxID_ANY, "Location of AUSDEM Digital Elevation Files:"},
         {Kind::Field, wxID_ANY, ""},
         {Kind::Button, ID_BROWSE_AUSDEM, "Browse..."},
         {Kind::Radio, ID_RADIO_DEMTYPE_2, "SRTM .hgt DEM Files"},
         {Kind::Caption, wxID_ANY, "Location of .hgt DEM Files:"},
         {Kind::Field, wxID_ANY, ""},
         {Kind::Button, ID_BROWSE_SRTM, "Browse..."},
         {Kind::Radio, ID_RADIO_DEMTYPE_3, "User Supplied Contour File"},
         {Kind::Caption, wxID_ANY, "GIS Contour File Name:"},
         {Kind::Field, wxID_ANY, ""},
         {Kind::Button, ID_BROWSE_CONTOUR, "Browse..."}},
    };
    const size_t counts[2] = {8, 13};
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(boxes[b]->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        const wxWindowList& children = boxes[b]->GetChildren();
        ASSERT_EQ(children.size(), counts[b]);
        size_t i = 0;
        for (wxWindow* child : children) {
            const auto& want = expected[b][i++];
            // i has already been incremented, so the trace counts controls from 1.
            SCOPED_TRACE(wxString::Format("box %d control %zu", b, i));
            EXPECT_NE(child->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
            // wxID_ANY in the table means the id is not checked.
            if (want.id != wxID_ANY) {
                EXPECT_EQ(child->GetId(), want.id);
            }
            switch (want.kind) {
            case Kind::Radio:
                ASSERT_NE(wxDynamicCast(child, wxRadioButton), nullptr);
                // Each box is one radio group.
                EXPECT_EQ((child->GetWindowStyle() & wxRB_GROUP) != 0, i == 1);
                break;
            case Kind::Caption:
                ASSERT_NE(wxDynamicCast(child, wxStaticText), nullptr);
                break;
            case Kind::Field: {
                auto* field = wxDynamicCast(child, wxTextCtrl);
                ASSERT_NE(field, nullptr);
                EXPECT_FALSE(field->IsEditable());
                EXPECT_TRUE(field->GetWindowStyle() & wxTE_RIGHT);
                EXPECT_EQ(field->GetValue(), "");
                break;
            }
            case Kind::Button:
                ASSERT_NE(wxDynamicCast(child, wxButton), nullptr);
                break;
            }
            if (want.kind != Kind::Field) {
                EXPECT_EQ(child->GetLabel(), want.label);
            }
        }
    }
    // A first start selects the current register and the ITU-R model.
    EXPECT_TRUE(Selected(ID_RADIO_DBTYPE_1));
    EXPECT_TRUE(Selected(ID_RADIO_DEMTYPE_0));
    // ITU-R has no row of its own, so only the current register's row is enabled.
    ExpectRowsEnabled({RrlRow});
}

TEST_F(MainFrameDataSources, EachRadioSetsItsMemberAndEnablesExactlyItsRows)
{
    // Setting every path and pushing them into the fields first lets the checks after the loop
    // show that clicking radios never clears a field.
    m_frame->RRL_PATH = "/data/rrl";
    m_frame->BREVAN_PATH = "/data/cd";
    m_frame->AUSDEM_PATH = "/data/ausdem";
    m_frame->SRTM_PATH = "/data/srtm";
    m_frame->ContourFile = "/data/contours.kml";
    m_frame->TransferDataToWindow();
    const struct {
        int id;
        int dbType;
        int demType;
        std::vector<Row> enabled;
        const char* status1;
        const char* status2;
    } cases[] = {
        {ID_RADIO_DBTYPE_0, 0, 0, {BrevanRow}, "BREVAN: Old-Style CD (\?\?\?\?)", "DEM: ITUR"},
        {ID_RADIO_DEMTYPE_1, 0, 1, {BrevanRow, AusDemRow}, "BREVAN: Old-Style CD (\?\?\?\?)", "DEM: AusDEM"},
        {ID_RADIO_DEMTYPE_2, 0, 2, {BrevanRow, SrtmRow}, "BREVAN: Old-Style CD (\?\?\?\?)", "DEM: SRTM"},
        {ID_RADIO_DBTYPE_1, 1, 2, {RrlRow, SrtmRow}, "BREVAN: SPECTRA (\?\?\?\?)", "DEM: SRTM"},
        {ID_RADIO_DEMTYPE_3, 1, 3, {RrlRow, ContourRow}, "BREVAN: SPECTRA (\?\?\?\?)", "DEM: Contours"},
        {ID_RADIO_DEMTYPE_0, 1, 0, {RrlRow}, "BREVAN: SPECTRA (\?\?\?\?)", "DEM: ITUR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status2);
        m_frame->SetStatus("Done.");
        ClickRadio(c.id);
        EXPECT_EQ(m_frame->DBtype, c.dbType);
        EXPECT_EQ(m_frame->DEMtype, c.demType);
        ExpectRowsEnabled(c.enabled);
        // Fields 1 and 2 are checked only after this forced update-UI pass over the frame and its
        // children.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(Status(0), "");
        EXPECT_EQ(Status(1), c.status1);
        EXPECT_EQ(Status(2), c.status2);
    }
    EXPECT_EQ(Field(RrlRow)->GetValue(), "/data/rrl");
    EXPECT_EQ(Field(BrevanRow)->GetValue(), "/data/cd");
    EXPECT_EQ(Field(AusDemRow)->GetValue(), "/data/ausdem");
    EXPECT_EQ(Field(SrtmRow)->GetValue(), "/data/srtm");
    EXPECT_EQ(Field(ContourRow)->GetValue(), "/data/contours.kml");
    // A long folder shows its end, where folders differ.
    for (int row = 0; row < RowCount; ++row)
        EXPECT_EQ(Field(Row(row))->GetInsertionPoint(), Field(Row(row))->GetLastPosition()) << row;
}

TEST_F(MainFrameDataSources, SynchronisingFollowsTheMembersAndAnUnknownModelSelectsITUR)
{
    const struct {
        int dbType;
        int demType;
        int dbRadio;
        int demRadio;
        std::vector<Row> enabled;
    } cases[] = {
        {0, 2, ID_RADIO_DBTYPE_0, ID_RADIO_DEMTYPE_2, {BrevanRow, SrtmRow}},
        {1, 1, ID_RADIO_DBTYPE_1, ID_RADIO_DEMTYPE_1, {RrlRow, AusDemRow}},
        {0, 3, ID_RADIO_DBTYPE_0, ID_RADIO_DEMTYPE_3, {BrevanRow, ContourRow}},
        {1, 5, ID_RADIO_DBTYPE_1, ID_RADIO_DEMTYPE_0, {RrlRow}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("DBtype %d DEMtype %d", c.dbType, c.demType));
        m_frame->DBtype = c.dbType;
        m_frame->DEMtype = c.demType;
        m_frame->SyncRadioControls();
        EXPECT_TRUE(Selected(c.dbRadio));
        EXPECT_TRUE(Selected(c.demRadio));
        ExpectRowsEnabled(c.enabled);
        // The members stay as they were.
        EXPECT_EQ(m_frame->DEMtype, c.demType);
    }
}

TEST_F(MainFrameDataSources, RegisterBrowseTakesAFolderOnlyWithItsKeyFile)
{
    const wxString rrl = m_dir.File("rrl");
    const wxString cd = m_dir.File("cd");
    const wxString other = m_dir.File("other");
    for (const wxString& folder : {rrl, cd, other})
        ASSERT_TRUE(Platform::MakeFolderWithParents(folder));
    // The date written here is what RrlDateText must show once this folder is taken, "2024-02-29"
    // in the cases below.
    TestSupport::WriteDatedFile(rrl + "/licence.csv", 2024, 2, 29);
    TestSupport::WriteBytes(rrl + "/site.csv", "x");
    // The CD register names its files in capitals.
    TestSupport::WriteDatedFile(cd + "/ASSIGN.CSV", 2023, 5, 1);
    TestSupport::WriteBytes(other + "/client.csv", "x");

    const struct {
        const char* name;
        int button;
        wxString chosen; // empty: Cancel
        wxString error;
        wxString folder;
        wxString date;
    } cases[] = {
        {"register folder without licence.csv", ID_BROWSE_NEW, other + "/client.csv",
         "Error!\nFile \"LICENCE.CSV\" not found in selected folder.", "", "????"},
        {"register folder through another of its files", ID_BROWSE_NEW, rrl + "/site.csv", "", rrl, "2024-02-29"},
        {"cancel keeps the register", ID_BROWSE_NEW, "", "", rrl, "2024-02-29"},
        {"register folder without licence.csv keeps the one before", ID_BROWSE_NEW, other + "/client.csv",
         "Error!\nFile \"LICENCE.CSV\" not found in selected folder.", rrl, "2024-02-29"},
        {"CD folder without assign.csv", ID_BROWSE_OLD, other + "/client.csv",
         "Error!\nFile \"ASSIGN.CSV\" not found in selected folder.", "", "????"},
        {"CD folder with ASSIGN.CSV", ID_BROWSE_OLD, cd + "/ASSIGN.CSV", "", cd, "2023-05-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        // One case table serves both buttons; current picks which members, field and dialog texts
        // belong to the case.
        const bool current = c.button == ID_BROWSE_NEW;
        const wxString before = current ? m_frame->RRL_PATH : m_frame->BREVAN_PATH;
        m_frame->SetStatus("Done.");
        Offer offer;
        // Press opens the file chooser modally; FileChoice answers it with the chosen path, or
        // with Cancel when the path is empty, and records what the dialog offered.
        wxTEST_DIALOG(Press(c.button),
                      FileChoice(c.chosen, &offer, c.chosen.empty() ? wxID_CANCEL : wxID_OK));
        EXPECT_EQ(offer.title, current ? "Locate Spectra RRL LICENCE.CSV File..." : "Locate Brevan ASSIGN.CSV File...");
        // The offered name is lower case even for the CD register, whose file is in capitals.
        EXPECT_EQ(offer.name, current ? "licence.csv" : "assign.csv");
        // GTK matches patterns with case: "ASSIGN.CSV" is listed only through "*.CSV".
        EXPECT_EQ(offer.wildcard, "Comma Separated (*.csv)|*.csv;*.CSV");
        // The chooser's starting folder is checked only once this register has a folder from an
        // earlier case.
        if (!before.empty()) {
            EXPECT_EQ(offer.folder, before);
        }
        // m_log was cleared at the top of the loop, so each refusal logs exactly its one error.
        EXPECT_EQ(m_log.Errors(), c.error.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.error});
        EXPECT_EQ(current ? m_frame->RRL_PATH : m_frame->BREVAN_PATH, c.folder);
        EXPECT_EQ(current ? m_frame->RrlDateText : m_frame->CdDateText, c.date);
        EXPECT_EQ(Field(current ? RrlRow : BrevanRow)->GetValue(), c.folder);
        EXPECT_EQ(Status(), "");
    }
    // The refusal also reaches the activity log, in its quoted form.
    EXPECT_TRUE(ActivityLog().Contains(ComLog::QuoteMessage("Error!\nFile \"ASSIGN.CSV\" not found in selected folder.")));
}

TEST_F(MainFrameDataSources, AusDEMBrowseLetsGoOfTheOpenFileFirst)
{
    const AusDemProgramFolder program(HALVORIX_ESHEIGHT_FILE);
    const wxString open = m_dir.File("open");
    const wxString chosen = m_dir.File("chosen");
    // Both folders get the same grid, every height 10.0, so either one loads.
    const AusDemFixtures::GridShape shape{3, 3, -30, 150, 1, 1};
    for (const wxString& folder : {open, chosen}) {
        ASSERT_TRUE(Platform::MakeFolderWithParents(folder));
        AusDemFixtures::WriteGridFile(folder, AusDemFixtures::GridBytes(shape, [](double, double) { return 10.0; }));
    }
    PathProfile& profile = m_frame->GetPathProfile();
    // With the DEM open from the first folder, the check inside the dialog callback can see
    // whether Browse releases it before showing the chooser.
    ASSERT_TRUE(profile.LoadDEM(open));
    ASSERT_TRUE(profile.IsDEMReady(DemKind::AusDEM));

    bool openWhileChoosing = true;
    Offer offer;
    const wxString picked = chosen + "/AUSDEM.BIN";
    wxTEST_DIALOG(Press(ID_BROWSE_AUSDEM), ExpectDialog<wxFileDialog>([&](wxFileDialog& dialog) {
                      // Read while the dialog is up: it must already be false, because the file
                      // was let go before the chooser opened.
                      openWhileChoosing = profile.IsDEMReady(DemKind::AusDEM);
                      offer.title = dialog.GetMessage();
                      offer.name = dialog.GetFilename();
                      offer.wildcard = dialog.GetWildcard();
                      dialog.SetPath(picked);
                      // SetPath may not show at once through the toolkit, so the callback waits
                      // until the dialog reports the picked path before accepting.
                      EXPECT_TRUE(WaitFor([&] { return dialog.GetPath() == picked; }, 5000));
                      return wxID_OK;
                  }));
    EXPECT_FALSE(openWhileChoosing);
    EXPECT_EQ(offer.title, "Locate AUSDEM.BIN File...");
    EXPECT_EQ(offer.name, "AUSDEM.BIN");
    EXPECT_EQ(offer.wildcard, "BIN Files (*.bin)|*.bin;*.BIN");
    // The member keeps the folder, not the path of AUSDEM.BIN.
    EXPECT_EQ(m_frame->AUSDEM_PATH, chosen);
    EXPECT_EQ(Field(AusDemRow)->GetValue(), chosen);

    // A folder without the file is refused.
    TestSupport::WriteBytes(m_dir.File("notes.bin"), "x");
    // m_dir holds notes.bin but no AUSDEM.BIN. The log still has only this error because the
    // accepted choice above logged none.
    wxTEST_DIALOG(Press(ID_BROWSE_AUSDEM), FileChoice(m_dir.File("notes.bin")));
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error!\nFile \"AUSDEM.BIN\" not found in selected folder."});
    EXPECT_EQ(m_frame->AUSDEM_PATH, chosen);
}

TEST_F(MainFrameDataSources, SRTMBrowseTakesTheChosenFolder)
{
    TestSupport::ScopedDocumentsFolder documents;
    // Cancel changes nothing.
    Offer offer;
    // The dialog is answered through the hook with Cancel after its title and style are read.
    wxTEST_DIALOG(Press(ID_BROWSE_SRTM), ExpectDialog<wxDirDialog>([&](wxDirDialog& dialog) {
                      offer.title = dialog.GetMessage();
                      offer.style = dialog.GetWindowStyle();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(offer.title, "Select Folder where SRTM .hgt files are stored");
    EXPECT_TRUE(offer.style & wxDD_DIR_MUST_EXIST);
    // Cancel leaves the path and status field 0 empty.
    EXPECT_EQ(m_frame->SRTM_PATH, "");
    EXPECT_EQ(Status(), "");

    // Without a folder the chooser starts in the documents; accepting takes it.
    DialogDriving::RunFolderChooserWithKey(
        [&] {
            Press(ID_BROWSE_SRTM);
            return 0;
        },
        WXK_RETURN);
    // No SRTM folder was set, so the chooser opened in the scoped documents folder and Return
    // accepted that folder.
    EXPECT_EQ(m_frame->SRTM_PATH, documents.Documents());
    EXPECT_EQ(Field(SrtmRow)->GetValue(), documents.Documents());
    EXPECT_EQ(Status(), "Set SRTM Storage Folder.");
}

TEST_F(MainFrameDataSources, ContourBrowseKeepsTheFileBeforeOnCancel)
{
    const wxString before = m_dir.File("before.kml");
    const wxString chosen = m_dir.File("maps/contours.maplist");
    ASSERT_TRUE(Platform::MakeFolderWithParents(m_dir.File("maps")));
    TestSupport::WriteBytes(chosen, "x");
    // A file set before the first Browse must survive the Cancel that follows.
    m_frame->ContourFile = before;
    m_frame->TransferDataToWindow();
    Offer offer;
    wxTEST_DIALOG(Press(ID_BROWSE_CONTOUR), FileChoice("", &offer, wxID_CANCEL));
    EXPECT_EQ(offer.title, "Choose DEM Contour File...");
    // The filter comes from the shared map-list filter rather than a fixed string.
    EXPECT_EQ(offer.wildcard, voFileCommon::OfferedTypes(MapListOpenFilter));
    EXPECT_EQ(m_frame->ContourFile, before);
    EXPECT_EQ(Field(ContourRow)->GetValue(), before);

    wxTEST_DIALOG(Press(ID_BROWSE_CONTOUR), FileChoice(chosen));
    EXPECT_EQ(m_frame->ContourFile, chosen);
    EXPECT_EQ(Field(ContourRow)->GetValue(), chosen);
    // The choosers open next time where this file was.
    EXPECT_EQ(m_frame->LAST_PATH, m_dir.File("maps"));
    // Neither the Cancel nor the accepted choice logs any message.
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
}
