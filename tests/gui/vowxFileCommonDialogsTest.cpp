// The choosers and the overwrite prompt, shown for real and answered through the
// toolkit's modal-dialog test hooks; the folder chooser, which reports its folder only
// after a real accept, is answered with the keyboard.
#include "base/vowxFileCommon.h"

#include "DialogDriving.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "assignments/AssignList.h"
#include "carriers/CarrierList.h"
#include "geo/MapArray.h"
#include "mainframe/MainFrame.h"
#include "maps/MapList.h"
#include "propagation/PathProfile.h"
#include "widgets/PlotPanel.h"

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

#ifdef __UNIX__
#include <sys/stat.h>
#endif

using DialogDriving::RunChooserWithInput;
using DialogDriving::RunFolderChooserWithKey;
using TestSupport::CapturingLog;
using TestSupport::FileChoice;
using TestSupport::Offer;
using TestSupport::ScopedDocumentsFolder;
using TestSupport::ScopedWorkingFolder;
using TestSupport::TempDir;
using TestSupport::WaitFor;

namespace {

// Answers the overwrite prompt with one of its buttons, noting its text.
class PromptAnswer : public wxExpectModalBase<wxMessageDialog, PromptAnswer> {
public:
    explicit PromptAnswer(int id, wxString* message = nullptr) : m_id(id), m_message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), "Warning");
        EXPECT_EQ(dialog->GetYesLabel(), "OVERWRITE");
        EXPECT_EQ(dialog->GetNoLabel(), "Don't Save");
        EXPECT_EQ(dialog->GetHelpLabel(), "RENAME");
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_EXCLAMATION);
        if (m_message)
            *m_message = dialog->GetMessage();
        return m_id;
    }

private:
    int m_id;
    wxString* m_message;
};

// Notes what the folder chooser offers and cancels it.
class FolderOffer : public wxExpectModalBase<wxDirDialog, FolderOffer> {
public:
    explicit FolderOffer(Offer* offer) : m_offer(offer) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override
    {
        m_offer->title = dialog->GetMessage();
        m_offer->style = dialog->GetWindowStyle();
        return wxID_CANCEL;
    }

private:
    Offer* m_offer;
};

} // namespace

TEST(voFileCommonDialogs, AskOverwriteMapsTheButtons)
{
    const struct {
        int button;
        int result;
    } cases[] = {
        {wxID_YES, wxID_YES},
        {wxID_NO, wxID_NO},
        {wxID_HELP, wxID_DUPLICATE},
        {wxID_CANCEL, wxID_NO},  // closing the prompt saves nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        int result = 0;
        wxString message;
        wxTEST_DIALOG(result = voFileCommon::AskOverwrite(nullptr, "/data/site.csv"), PromptAnswer(c.button, &message));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(message, "File already exists:\n\n/data/site.csv\n\nDo you want to Overwrite the file?\n"
                           "\nSelect RENAME to save new files as numbered versions.\n");
    }
    wxString message;
    wxTEST_DIALOG(voFileCommon::AskOverwrite(nullptr, ""), PromptAnswer(wxID_YES, &message));
    EXPECT_EQ(message, "File already exists!\n\nDo you want to Overwrite the file?\n"
                       "\nSelect RENAME to save new files as numbered versions.\n");
}

TEST(voFileCommonDialogs, ChooseOutFileOffersTheNameAndTakesANewFile)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    const struct {
        const char* name;
        wxString folder;
        wxString proposed;
        wxString title;
        wxString startFolder;
        wxString offeredName;
        wxString offeredTitle;
    } cases[] = {
        {"path proposal", dir.Path(), "/elsewhere/site.CSV", "Save Sites", dir.Path(), "site.CSV", "Save Sites"},
        // A bare name is offered whole rather than as an empty name.
        {"bare proposal", dir.File("gone/deeper"), "grid.warray", "", dir.Path(), "grid.warray",
         "Select Output File Name..."},
        {"no proposal", dir.Path(), "", "", dir.Path(), "", "Select Output File Name..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxString folder = c.folder;
        wxString file = c.proposed;
        wxString extension = "old";
        Offer offer;
        int result = 0;
        wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.*", c.title),
                      FileChoice(dir.File("Out.KML"), &offer));
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(offer.folder, c.startFolder);
        EXPECT_EQ(offer.name, c.offeredName);
        EXPECT_EQ(offer.title, c.offeredTitle);
        EXPECT_TRUE(offer.style & wxFD_SAVE);
        EXPECT_FALSE(offer.style & wxFD_OVERWRITE_PROMPT);
        EXPECT_EQ(file, dir.File("Out.KML"));
        EXPECT_EQ(extension, "kml");
        EXPECT_EQ(folder, dir.Path());
        EXPECT_EQ(wxGetCwd(), dir.Path());
    }
}

TEST(voFileCommonDialogs, ChooseOutFileOverwriteRenameAndDontSave)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    TestSupport::WriteBytes(dir.File("site.csv"), "old");
    TestSupport::WriteBytes(dir.File("site(1).csv"), "old");
    const wxString existing = dir.File("site.csv");

    wxString folder = dir.Path();
    wxString file = "site.csv";
    wxString extension;
    int result = 0;
    wxString message;
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                  FileChoice(existing), PromptAnswer(wxID_YES, &message));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(file, existing);
    EXPECT_TRUE(message.Contains(existing));

    // RENAME takes the first numbered name that is free.
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                  FileChoice(existing), PromptAnswer(wxID_HELP));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(file, dir.File("site(2).csv"));
    EXPECT_EQ(extension, "csv");

    // Don't Save opens the chooser again, where another name is taken.
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                  FileChoice(existing), PromptAnswer(wxID_NO), FileChoice(dir.File("fresh.csv")));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(file, dir.File("fresh.csv"));

    // Don't Save and then Cancel: no file.
    file = dir.File("kept.csv");
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                  FileChoice(existing), PromptAnswer(wxID_NO), FileChoice("", nullptr, wxID_CANCEL));
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST(voFileCommonDialogs, TheChosenTypeDecidesTheExtension)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    const wxString maps = MapListSaveFilter;
    const wxString extraction = "Extraction File (*.extraction.csv)|*.extraction.csv|Comma Separated (*.csv)|*.csv";
    const struct {
        const char* name;
        wxString wildcard;
        wxString proposed;
        int startType;  // the type the chooser starts with
        int chosenType; // -1: the user keeps it
        const char* typed;
        const char* written;
        const char* extension;
    } cases[] = {
        // GTK adds no extension: "mymap" with KML chosen was written as a maplist named
        // "mymap", an extraction "band400-520" was never listed by the Conversion page.
        {"KML chosen", maps, "SiteList-a.maplist", 0, 4, "mymap", "mymap.kml", "kml"},
        // GTK keeps the proposed name as it was when another type is chosen.
        {"proposal kept, KML chosen", maps, "SiteList-a.maplist", 0, 4, "SiteList-a.maplist", "SiteList-a.kml",
         "kml"},
        {"GeoJSON chosen", maps, "SiteList-a.maplist", 0, 5, "mymap", "mymap.json", "json"},
        {"maplist kept", maps, "SiteList-a.maplist", 0, -1, "mymap", "mymap.maplist", "maplist"},
        {"maplist text", maps, "SiteList-a.maplist", 0, 1, "mymap", "mymap.maplist.txt", "txt"},
        // Typed with the extension of another offered type: written as "a-user.maplist".
        {"a typed KML name with MapList kept", maps, "SiteList-a.maplist", 0, -1, "a-user.kml", "a-user.kml", "kml"},
        {"a typed text name with MapList text chosen", maps, "SiteList-a.maplist", 0, 1, "mymap.txt", "mymap.txt",
         "txt"},
        {"extraction", extraction, "", 0, -1, "band400-520", "band400-520.extraction.csv", "csv"},
        {"plain CSV", extraction, "", 0, 1, "band400-520", "band400-520.csv", "csv"},
        {"the proposal's type first", maps, "SiteList-a.kml", 4, -1, "other", "other.kml", "kml"},
        {"a proposal of no type", maps, "notes.bin", 0, -1, "other", "other.maplist", "maplist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxString folder = dir.Path();
        wxString file = c.proposed;
        wxString extension;
        Offer offer;
        int result = 0;
        wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, c.wildcard, ""),
                      FileChoice(dir.File(c.typed), &offer, wxID_OK, c.chosenType));
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(offer.typeIndex, c.startType);
        EXPECT_EQ(file, dir.File(c.written));
        EXPECT_EQ(extension, c.extension);
    }
}

// ".kml" typed was saved as ".kml.kml", "x." as "x..kml". A name without a stem is
// refused, naming what was typed, and the chooser opens again for another; a trailing
// dot is dropped.
TEST(voFileCommonDialogs, ANameWithoutAStemIsAskedForAgain)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    wxFileName::Mkdir(dir.File("dir"));
    const wxString maps = MapListSaveFilter;
    const int kml = voFileCommon::TypeIndexOf("x.kml", maps);
    ASSERT_GE(kml, 0);
    // A name of blanks is a row of ChosenFileName's own table: set from a test, GTK gives
    // the folder back for it.
    const struct {
        const char* typed;
        const char* refused; // the name the message gives; nullptr: taken at once
        const char* written;
    } cases[] = {
        {".kml", ".kml", "again.kml"},
        {"dir/.kml", ".kml", "again.kml"},
        {"x.", nullptr, "x.kml"},
        {"x..", nullptr, "x.kml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        wxString folder = dir.Path();
        wxString file = "SiteList-a.kml";
        wxString extension;
        int result = 0;
        CapturingLog log;
        if (c.refused) {
            wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, maps, ""),
                          FileChoice(dir.File(c.typed), nullptr, wxID_OK, kml),
                          FileChoice(dir.File("again"), nullptr, wxID_OK, kml));
            EXPECT_EQ(log.Errors(), std::vector<wxString>{wxString("Error - not a file name: \"") + c.refused +
                                                          "\"\nPlease type a name for the file before its extension."});
        } else {
            wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, maps, ""),
                          FileChoice(dir.File(c.typed), nullptr, wxID_OK, kml));
            EXPECT_TRUE(log.Errors().empty());
        }
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(file, dir.File(c.written));
        EXPECT_EQ(extension, "kml");
    }

    // Refused, then the chooser cancelled: no file.
    wxString folder = dir.Path();
    wxString file = "SiteList-a.kml";
    wxString extension;
    int result = 0;
    CapturingLog log;
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, maps, ""),
                  FileChoice(dir.File(".kml"), nullptr, wxID_OK, kml), FileChoice("", nullptr, wxID_CANCEL));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(voFileCommonDialogs, TheOverwriteQuestionIsAskedAboutTheNameWithItsExtension)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    const wxString extraction = "Extraction File (*.extraction.csv)|*.extraction.csv|Comma Separated (*.csv)|*.csv";
    TestSupport::WriteBytes(dir.File("x.extraction.csv"), "old");
    wxString folder = dir.Path();
    wxString file;
    wxString extension;
    int result = 0;
    wxString message;
    // Typed without its extension: the existing file is the one the question names.
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, extraction, ""),
                  FileChoice(dir.File("x")), PromptAnswer(wxID_HELP, &message));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(message.Contains(dir.File("x.extraction.csv"))) << message;
    // RENAME numbered "x.extraction(1).csv", which "*.extraction.csv" does not list.
    EXPECT_EQ(file, dir.File("x(1).extraction.csv"));

    // With the plain CSV type chosen the whole double extension still stays together.
    TestSupport::WriteBytes(dir.File("x(1).extraction.csv"), "old");
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, extraction, ""),
                  FileChoice(dir.File("x.extraction.csv"), nullptr, wxID_OK, 1), PromptAnswer(wxID_HELP));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(file, dir.File("x(2).extraction.csv"));
}

TEST(voFileCommonDialogs, ChooseOutFileCancelledOrRenameImpossible)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    wxString folder = dir.Path();
    wxString file = dir.File("kept.csv");
    wxString extension = "csv";
    int result = 0;
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                  FileChoice("", nullptr, wxID_CANCEL));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(file, dir.File("kept.csv"));
    EXPECT_EQ(extension, "csv");
    EXPECT_EQ(folder, dir.Path());

    // Every numbered name taken: the rename fails, reports the target and gives no file.
    TestSupport::WriteBytes(dir.File("full.csv"), "old");
    for (int i = 1; i <= 9999; ++i)
        TestSupport::WriteBytes(dir.File(wxString::Format("full(%d).csv", i)), "");
    CapturingLog log;
    wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                  FileChoice(dir.File("full.csv")), PromptAnswer(wxID_HELP));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(file, "");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Error saving to duplicate file name:\n" + dir.File("full.csv"));
}

#ifdef __UNIX__
// OVERWRITE was asked of a file in a folder that may not be written, and only the answer
// was refused. The folder is checked first: nothing is asked, and the chooser gives no
// file. Checked under a user whom permissions bind (root gives up its rights meanwhile).
TEST(voFileCommonDialogs, AFolderThatMayNotBeWrittenIsRefusedBeforeAnythingIsAsked)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    const wxString locked = dir.File("locked");
    ASSERT_TRUE(wxFileName::Mkdir(locked));
    const wxString earlier = dir.File("locked/earlier.csv");
    TestSupport::WriteBytes(earlier, "earlier");
    ASSERT_EQ(chmod(dir.Path().fn_str(), 0755), 0);
    ASSERT_EQ(chmod(locked.fn_str(), 0555), 0);
    const struct {
        const char* name;
        wxString chosen;
        const char* fileLine;
    } cases[] = {
        {"an earlier file", earlier, "The earlier file was left as it was."},
        {"a new file", dir.File("locked/new.csv"), "No file was written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxString folder = locked;
        wxString file = "proposed.csv";
        wxString extension = "kept";
        int result = 0;
        CapturingLog log;
        {
            TestSupport::ScopedUnprivileged unprivileged;
            ASSERT_TRUE(unprivileged.Active());
            wxTEST_DIALOG(result = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                          FileChoice(c.chosen));
        }
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(log.Errors(), std::vector<wxString>{"Error - no write permission on this folder:\n" + c.chosen +
                                                      "\nFolder " + locked + ": Permission denied.\n" + c.fileLine +
                                                      "\n"});
        EXPECT_EQ(folder, locked);
    }
    EXPECT_EQ(TestSupport::ReadBytes(earlier), "earlier");
    ASSERT_EQ(chmod(locked.fn_str(), 0755), 0);
}

// A file that may not be written, in a folder that may: the question still comes, and
// RENAME writes beside it; OVERWRITE is refused with the cause.
TEST(voFileCommonDialogs, AFileThatMayNotBeWrittenStillOffersRename)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    const wxString earlier = dir.File("earlier.csv");
    TestSupport::WriteBytes(earlier, "earlier");
    ASSERT_EQ(chmod(dir.Path().fn_str(), 0777), 0);
    ASSERT_EQ(chmod(earlier.fn_str(), 0444), 0);
    wxString folder = dir.Path();
    wxString file = "proposed.csv";
    wxString extension;
    int renamed = 0;
    int overwritten = 0;
    CapturingLog log;
    {
        TestSupport::ScopedUnprivileged unprivileged;
        ASSERT_TRUE(unprivileged.Active());
        wxTEST_DIALOG(renamed = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                      FileChoice(earlier), PromptAnswer(wxID_HELP));
        EXPECT_EQ(file, dir.File("earlier(1).csv"));
        wxTEST_DIALOG(overwritten = voFileCommon::ChooseOutFile(nullptr, folder, file, extension, "*.csv", ""),
                      FileChoice(earlier), PromptAnswer(wxID_YES));
    }
    EXPECT_EQ(renamed, wxID_OK);
    EXPECT_EQ(overwritten, wxID_CANCEL);
    EXPECT_EQ(log.Errors(),
              std::vector<wxString>{"Error - File is in use, or you do not have write permission:\n" + earlier + "\n"});
    EXPECT_EQ(TestSupport::ReadBytes(earlier), "earlier");
}
#endif

TEST(voFileCommonDialogs, ChooseInFile)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    wxFileName::Mkdir(dir.File("maps"));
    TestSupport::WriteBytes(dir.File("maps/Route.GPX"), "<gpx/>");
    TestSupport::WriteBytes(dir.File("other.kml"), "<kml/>");

    // The proposed file's own folder wins over the folder argument.
    wxString folder = dir.Path();
    wxString file = dir.File("maps/missing/old.gpx");
    wxString extension = "stale";
    Offer offer;
    int result = 0;
    wxTEST_DIALOG(result = voFileCommon::ChooseInFile(nullptr, folder, file, extension, "*.*", ""),
                  FileChoice(dir.File("maps/Route.GPX"), &offer));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(offer.folder, dir.File("maps"));
    EXPECT_EQ(offer.name, "old.gpx");
    EXPECT_EQ(offer.title, "Select Input File...");
    EXPECT_TRUE(offer.style & wxFD_OPEN);
    EXPECT_TRUE(offer.style & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(file, dir.File("maps/Route.GPX"));
    EXPECT_EQ(extension, "gpx");
    EXPECT_EQ(folder, dir.File("maps"));

    // Without a folder in the proposal the folder argument decides; a cancel empties the
    // file and extension but keeps the folder.
    file = "other.kml";
    wxTEST_DIALOG(result = voFileCommon::ChooseInFile(nullptr, folder, file, extension, "*.kml", "Open Map"),
                  FileChoice("", &offer, wxID_CANCEL));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(offer.folder, dir.File("maps"));
    EXPECT_EQ(offer.title, "Open Map");
    EXPECT_EQ(file, "");
    EXPECT_EQ(extension, "");
    EXPECT_EQ(folder, dir.File("maps"));
}

TEST(voFileCommonDialogs, ATypedPathGivesTheFolderOfItsFileNotTheOneShown)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    wxFileName::Mkdir(dir.File("shown"));
    wxFileName::Mkdir(dir.File("typed"));
    const wxString typed = dir.File("typed/licence.csv");
    TestSupport::WriteBytes(typed, "x");
    wxString folder = dir.File("shown");
    wxString file;
    wxString extension;
    const auto idle = [](wxUIActionSimulator&) {};
    // Ctrl+L opens the location field of GTK's chooser.
    const int result = RunChooserWithInput(
        [&] { return voFileCommon::ChooseInFile(nullptr, folder, file, extension, "*.csv", ""); },
        {[](wxUIActionSimulator& simulator) { simulator.Char('l', wxMOD_CONTROL); }, idle,
         [&](wxUIActionSimulator& simulator) { simulator.Text(typed.utf8_str()); }, idle, idle, idle,
         [](wxUIActionSimulator& simulator) { simulator.Char(WXK_RETURN); }});
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(file, typed);
    EXPECT_EQ(folder, dir.File("typed"));
}

// GTK's save chooser kept the name it showed when the user picked another type: "SiteList
// .maplist" stood in the Name field with KML chosen, and the file was written as ".kml".
// The shown name follows the type as soon as it changes, typed names included.
TEST(voFileCommonDialogs, TheShownNameFollowsTheChosenType)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    const struct {
        const char* name;
        const char* wildcard;
        const char* proposed;
        const char* typed; // typed over the proposed name before the type is picked, or null
        int type;
        const char* shown;
    } rows[] = {
        {"maplist to KML", MapListSaveFilter, "SiteList-Perth.maplist", nullptr, 4, "SiteList-Perth.kml"},
        {"maplist to GeoJSON", MapListSaveFilter, "SiteList-Perth.maplist", nullptr, 5, "SiteList-Perth.json"},
        {"KML to the longer maplist text", MapListSaveFilter, "map.kml", nullptr, 1, "map.maplist.txt"},
        {"a typed name without an extension gets the type's", MapListSaveFilter, "SiteList.maplist", "mine", 4,
         "mine.kml"},
        // "mine. " showed "mine. .kml", which was then written so.
        {"a typed name ending in a dot and a blank", MapListSaveFilter, "SiteList.maplist", "mine. ", 4, "mine.kml"},
        {"carriers to carrier JSON", CarriersSaveFilter, "Perth.carriers", nullptr, 2, "Perth.carrierjson"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wxString folder = dir.Path();
        wxString file = row.proposed;
        wxString extension;
        DialogDriving::ShownDialog shown;
        wxString seen;
        const auto chooser = [&]() { return wxDynamicCast(shown.Get(), wxFileDialog); };
        const auto idle = [](wxUIActionSimulator&) {};
        std::vector<std::function<void(wxUIActionSimulator&)>> steps = {idle};
        if (row.typed) {
            steps.push_back([&](wxUIActionSimulator& simulator) {
                simulator.Char('a', wxMOD_CONTROL);
                simulator.Text(row.typed);
            });
            steps.push_back(idle);
            steps.push_back(idle);
        }
        // As the type list does when the user picks a type; then a while for the name to
        // follow, as a user looks at it.
        steps.push_back([&](wxUIActionSimulator&) { chooser()->SetFilterIndex(row.type); });
        steps.insert(steps.end(), 10, idle);
        steps.push_back([&](wxUIActionSimulator&) { seen = chooser()->GetFilename(); });
        steps.push_back([](wxUIActionSimulator& simulator) { simulator.Char(WXK_RETURN); });
        const int result = RunChooserWithInput(
            [&] { return voFileCommon::ChooseOutFile(nullptr, folder, file, extension, row.wildcard, ""); }, steps);
        EXPECT_EQ(seen, row.shown);
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(file, dir.File(row.shown));
    }
}

// A user typed "a-user.kml" in the map save chooser with the type box left at "MapList
// Files", and the program wrote "a-user.maplist" in maplist format. A typed name with the
// extension of an offered type keeps it, in the type's own spelling; one without takes the
// type's.
TEST(voFileCommonDialogs, ATypedNameKeepsTheExtensionOfAnOfferedType)
{
    ScopedWorkingFolder cwd;
    TempDir dir;
    const struct {
        const char* typed;
        const char* written;
        const char* extension;
    } rows[] = {
        {"a-user.kml", "a-user.kml", "kml"},
        {"a-user.geojson", "a-user.geojson", "geojson"},
        {"a-user.KML", "a-user.kml", "kml"},
        {"a-user", "a-user.maplist", "maplist"},
        // Trailing dots and blanks are dropped: "x. " was written as "x. .maplist". Typed,
        // as GTK gives a path set from a test without its trailing blanks.
        {"x. ", "x.maplist", "maplist"},
        {"x .", "x.maplist", "maplist"},
        {"a-user.kml. ", "a-user.kml", "kml"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        wxString folder = dir.Path();
        wxString file = "SiteList-Perth.maplist";
        wxString extension;
        const auto idle = [](wxUIActionSimulator&) {};
        // The name typed over the proposed one, the type left as it stands.
        const int result = RunChooserWithInput(
            [&] { return voFileCommon::ChooseOutFile(nullptr, folder, file, extension, MapListSaveFilter, ""); },
            {idle,
             [&](wxUIActionSimulator& simulator) {
                 simulator.Char('a', wxMOD_CONTROL);
                 simulator.Text(row.typed);
             },
             idle, idle, [](wxUIActionSimulator& simulator) { simulator.Char(WXK_RETURN); }});
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(file, dir.File(row.written));
        EXPECT_EQ(extension, row.extension);
    }
}

// Every chooser's types end with "||", which GTK's chooser offered as a blank last type.
TEST(voFileCommonDialogs, EveryChooserOffersOnlyNamedTypes)
{
    const struct {
        const char* name;
        wxString wildcard;
        size_t types;
    } rows[] = {
        {"map save", MapListSaveFilter, 6},
        {"map open", MapListOpenFilter, 10},
        {"map array save", MapArraySaveFilter, 3},
        {"carriers save", CarriersSaveFilter, 4},
        {"path profile save", ProfileFileFilter, 1},
        {"image save", ImageSaveFilter, 5},
        {"extraction save", ExtractionSaveFilter, 2},
        {"extraction open", ExtractionOpenFilter, 2},
        {"PFD file", MainFrame::PfdFileFilter, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wxArrayString descriptions;
        wxArrayString filters;
        const wxString offered = voFileCommon::OfferedTypes(row.wildcard);
        EXPECT_EQ(wxParseCommonDialogsFilter(offered, descriptions, filters), static_cast<int>(row.types));
        EXPECT_TRUE(TestSupport::NoBlankType(offered));
    }
}

TEST(voFileCommonDialogs, ChooseDirectoryOffersTitleAndStyle)
{
    for (const bool mustExist : {true, false}) {
        SCOPED_TRACE(mustExist);
        wxString folder = "/keep";
        Offer offer;
        int result = 0;
        wxTEST_DIALOG(result = voFileCommon::ChooseDirectory(nullptr, folder, "Register Folder", mustExist),
                      FolderOffer(&offer));
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(folder, "/keep");
        EXPECT_EQ(offer.title, "Register Folder");
        EXPECT_EQ((offer.style & wxDD_DIR_MUST_EXIST) != 0, mustExist);
        EXPECT_TRUE(offer.style & wxRESIZE_BORDER);
    }
}

TEST(voFileCommonDialogs, ChooseDirectoryStartsInTheFolderOrTheDocuments)
{
    ScopedDocumentsFolder documents;
    TempDir dir;
    const struct {
        const char* name;
        wxString folder;
        int key;
        int result;
        wxString chosen;
    } cases[] = {
        {"existing folder accepted", dir.Path(), WXK_RETURN, wxID_OK, dir.Path()},
        {"missing folder: documents accepted", dir.File("gone"), WXK_RETURN, wxID_OK, documents.Documents()},
        {"escape", dir.Path(), WXK_ESCAPE, wxID_CANCEL, dir.Path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxString folder = c.folder;
        const int result = RunFolderChooserWithKey(
            [&] { return voFileCommon::ChooseDirectory(nullptr, folder, "Register Folder", true); }, c.key);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(folder, c.chosen);
        TestSupport::PumpEvents(20);
    }
}
