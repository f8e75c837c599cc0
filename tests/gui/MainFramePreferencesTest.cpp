// The main window's preferences file for real: every keyed input survives a save and a
// load into a new window (under a decimal-comma locale too), the written text, the folder
// checks and notices of the load, edited and damaged values, the first start with and
// without an older version's store, other windows' entries kept, and failed saves.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "base/Platform.h"
#include "base/PreferencesFile.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>

#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::NotifierRecord;
using TestSupport::RecordingNotifier;
using TestSupport::TempDir;

namespace {

// The older version's store as a test fills it: a configuration read from INI text.
std::unique_ptr<wxFileConfig> StoreFromIni(const std::string& text)
{
    // The stream only points at the bytes of text, with no copy of its own; the configuration
    // built on the next line reads from it.
    wxMemoryInputStream in(text.data(), text.size());
    auto store = std::make_unique<wxFileConfig>(in);
    // Turns off the expansion of environment variables when values are read, so values such as
    // "$HOME" come back from the older store as the text they are.
    store->SetExpandEnvVars(false);
    return store;
}

// Each test's windows are kept in m_frames and destroyed in TearDown, before the fields below are
// destroyed.
class MainFramePreferences : public testing::Test {
protected:
    // Destroy only schedules a top-level window's deletion, so pending events are pumped
    // afterwards to let the windows actually go.
    void TearDown() override
    {
        for (MainFrame* frame : m_frames)
            frame->Destroy();
        TestSupport::PumpEvents(20);
    }

    // A new main window: a first start imports from store (null: the platform's, none
    // here), any later one loads the file.
    MainFrame* Make(wxConfigBase* store = nullptr)
    {
        // The window is made with new and not deleted here: TearDown destroys it through wx.
        m_frames.push_back(new MainFrame(store));
        return m_frames.back();
    }

    static void WritePreferences(const std::string& text)
    {
        // The user data folder is made first, with its parents, so there is a folder for the file
        // to be written into.
        ASSERT_TRUE(Platform::MakeFolderWithParents(Platform::GetUserDataFolder()));
        TestSupport::WriteBytes(PreferencesFile::GetPath(), text);
    }

    static std::string FileBytes() { return TestSupport::ReadBytes(PreferencesFile::GetPath()); }

    // Reads the whole activity log as UTF-8 text, so tests can search it for the quoted messages
    // it records.
    static wxString ActivityLog() { return wxString::FromUTF8(TestSupport::ReadBytes(ComLog().GetFullPath())); }

    // Keeps only warning-level messages, in the order they were captured; the tests compare these
    // with the warning boxes they expect.
    std::vector<wxString> Warnings() const
    {
        std::vector<wxString> warnings;
        for (const auto& message : m_log.Messages()) {
            if (message.level == wxLOG_Warning)
                warnings.push_back(message.text);
        }
        return warnings;
    }

    // Declared first, so it is destroyed after the log and the temporary folder.
    TestSupport::ScopedUserDataFolder m_data;
    CapturingLog m_log;
    TempDir m_dir;
    // Windows from Make, left for TearDown; a test that closes its windows itself clears this
    // vector.
    std::vector<MainFrame*> m_frames;
};

// Every keyed input away from its default. The texts hold what the file must escape (a
// backslash, a tab, a leading blank, double quotes) or must not expand ("$", "%"); the
// folders exist with their key files, since a load checks them.
void SetEveryInput(MainFrame& f, const TempDir& dir)
{
    // LAST_PATH and SRTM_PATH get folders but no key files; the other three get the file that the
    // load looks for.
    f.LAST_PATH = dir.File("docs $USER");
    f.BREVAN_PATH = dir.File("cd \\ \"old\"");
    f.RRL_PATH = dir.File("rrl $HOME");
    f.AUSDEM_PATH = dir.File("dem\tfolder");
    f.SRTM_PATH = dir.File("srtm 100%");
    // A path whose folder is missing would be emptied or reported by the load, and the round trip
    // would then fail.
    for (const wxString& folder : {f.LAST_PATH, f.BREVAN_PATH, f.RRL_PATH, f.AUSDEM_PATH, f.SRTM_PATH})
        ASSERT_TRUE(Platform::MakeFolderWithParents(folder));
    TestSupport::WriteBytes(f.BREVAN_PATH + "/ASSIGN.CSV", "x");
    TestSupport::WriteBytes(f.RRL_PATH + "/licence.csv", "x");
    TestSupport::WriteBytes(f.AUSDEM_PATH + "/AUSDEM.BIN", "x");
    // DBtype 0 is away from its first-start default of 1, so the round trip shows the value really
    // came from the file.
    f.DBtype = 0;
    f.DEMtype = 3;
    f.Freqsearch = false;
    f.Hifreq = 5000.5;
    f.Lofreq = 1234.567891;
    f.Lat = -12.345678;
    f.Lon = 130.123456;
    // These six came back rounded to three decimals, fewer than their fields show.
    f.Range = 5.123456;
    f.Locsearch = true;
    f.Direction = 2;
    f.Area = false;
    f.Sitesearch = true;
    f.Site = " leading blank";
    f.Clientsearch = true;
    f.Client = "\"Quoted\" Pty Ltd";
    f.Statesearch = true;
    // All flags are cleared first; setting flags 0 and 12 gives the number 1 + 4096 = 4097, which
    // the save test expects to find as "StatesList=4097".
    f.StatesList = {};
    f.StatesList[0] = true;
    f.StatesList[12] = true;
    f.Areasearch = true;
    f.Servicesearch = true;
    f.P1Lat = -27.5;
    f.P1Lon = 153.025;
    f.P1Ant = 30.500001;
    f.P1Alt = 120.254321;
    f.P1Name = "tab\there";
    f.P2Lat = -28.1;
    f.P2Lon = 152.9;
    f.P2Ant = 12;
    f.P2Alt = -3.512345;
    f.P2Name = "C:\\back\\slash\\";
    f.Calcloss = false;
    f.PFreq = 1500.125;
    f.SLat = -33.9;
    f.SLon = 151.2;
    f.SAlt = 45.123456;
    f.SName = "$HOME ${PATH} %s";
    f.Ant = 10.654321;
    f.Percent = 1;
    f.Extra = 3.25;
    // Nine decimals: the file writes Freq as "1234.123456789", while other doubles get six.
    f.Freq = 1234.123456789;
    f.UseExtract = false;
    f.Type = 1;
    f.TopLat = -30;
    f.LeftLon = 140;
    f.BotLat = -31.5;
    f.RightLon = 141.5;
    f.LatStep = 0.05;
    f.LonStep = 0.025;
}

// Streams the member's name into any failure, so a mismatch names the field that differs.
#define EXPECT_SAME(member) EXPECT_EQ(a.member, b.member) << #member

void ExpectSameInputs(const MainFrame& a, const MainFrame& b)
{
    EXPECT_SAME(LAST_PATH);
    EXPECT_SAME(BREVAN_PATH);
    EXPECT_SAME(RRL_PATH);
    EXPECT_SAME(AUSDEM_PATH);
    EXPECT_SAME(SRTM_PATH);
    EXPECT_SAME(DBtype);
    EXPECT_SAME(DEMtype);
    EXPECT_SAME(Freqsearch);
    EXPECT_SAME(Hifreq);
    EXPECT_SAME(Lofreq);
    EXPECT_SAME(Lat);
    EXPECT_SAME(Lon);
    EXPECT_SAME(Range);
    EXPECT_SAME(Locsearch);
    EXPECT_SAME(Direction);
    EXPECT_SAME(Area);
    EXPECT_SAME(Sitesearch);
    EXPECT_SAME(Site);
    EXPECT_SAME(Clientsearch);
    EXPECT_SAME(Client);
    EXPECT_SAME(Statesearch);
    // Compares the whole flag array at once.
    EXPECT_SAME(StatesList);
    EXPECT_SAME(Areasearch);
    EXPECT_SAME(Servicesearch);
    EXPECT_SAME(P1Lat);
    EXPECT_SAME(P1Lon);
    EXPECT_SAME(P1Ant);
    EXPECT_SAME(P1Alt);
    EXPECT_SAME(P1Name);
    EXPECT_SAME(P2Lat);
    EXPECT_SAME(P2Lon);
    EXPECT_SAME(P2Ant);
    EXPECT_SAME(P2Alt);
    EXPECT_SAME(P2Name);
    EXPECT_SAME(Calcloss);
    EXPECT_SAME(PFreq);
    EXPECT_SAME(SLat);
    EXPECT_SAME(SLon);
    EXPECT_SAME(SAlt);
    EXPECT_SAME(SName);
    EXPECT_SAME(Ant);
    EXPECT_SAME(Percent);
    EXPECT_SAME(Extra);
    EXPECT_SAME(Freq);
    EXPECT_SAME(UseExtract);
    EXPECT_SAME(Type);
    EXPECT_SAME(TopLat);
    EXPECT_SAME(LeftLon);
    EXPECT_SAME(BotLat);
    EXPECT_SAME(RightLon);
    EXPECT_SAME(LatStep);
    EXPECT_SAME(LonStep);
}

#undef EXPECT_SAME

// Every line of the file ends in CR LF, and it has no byte-order mark.
void ExpectWindowsLines(const std::string& bytes)
{
    // The three bytes are the UTF-8 byte-order mark, which must not open the file.
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // Stops an empty file here, before the tail is taken two bytes from its end.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            // Every LF must come right after a CR; the byte index is printed on failure.
            ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at byte " << i;
        }
    }
}

} // namespace

TEST_F(MainFramePreferences, EveryInputSurvivesASaveAndALoadIntoANewWindow)
{
    // The empty name keeps the locale the test already runs in; the German locale writes a decimal
    // comma, yet the file must still hold dots, as the lines checked below show.
    for (const char* locale : {"", "de_DE.UTF-8"}) {
        SCOPED_TRACE(*locale ? locale : "the test's own locale");
        // Lives for one round only, so the next round starts without this locale.
        const TestSupport::ScopedLocale scoped(locale);
        // A missing locale skips only this round, not the whole test.
        if (*locale && !scoped.Active()) {
            std::cout << "locale " << locale << " is not installed: that round is skipped\n";
            continue;
        }
        // Removes the file left by the last round, so the first window of each round is again a
        // first start.
        if (PreferencesFile::Exists()) {
            ASSERT_TRUE(wxRemoveFile(PreferencesFile::GetPath()));
        }
        MainFrame* saved = Make();
        SetEveryInput(*saved, m_dir);
        ASSERT_TRUE(saved->SavePreferences());

        const std::string bytes = FileBytes();
        ExpectWindowsLines(bytes);
        // Pieces the saved text must contain: CR LF endings, six decimals for doubles, nine for
        // Freq, the state flags as one number, and a value with a leading blank in double quotes.
        for (const char* line : {"[Extract]\r\nFreqsearch=0\r\nHifreq=5000.500000\r\nLofreq=1234.567891\r\n",
                                 "StatesList=4097\r\n", "Range=5.123456\r\n", "Freq=1234.123456789\r\n",
                                 "DBtype=0\r\nDEMtype=3\r\n", "Site=\" leading blank\"\r\n"})
            EXPECT_NE(bytes.find(line), std::string::npos) << line << "\nin\n" << bytes;

        // The file now exists, so this window loads it rather than importing.
        MainFrame* loaded = Make();
        ExpectSameInputs(*saved, *loaded);
        // The CD folder has its ASSIGN.CSV, so the load finds a date for it.
        EXPECT_NE(loaded->CdDateText, "????");
        // All folders and key files exist, so the load has nothing to warn about.
        EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
    }
}

TEST_F(MainFramePreferences, AFirstStartWithoutOlderDataWritesTheDefaultsWithTheCurrentRegister)
{
    // No store is passed, so this is a first start with no older data, and the window writes its
    // defaults at once.
    MainFrame* frame = Make();
    const std::string bytes = FileBytes();
    ExpectWindowsLines(bytes);
    // Pieces must appear in this order; LAST_PATH's value is left unchecked, and DBtype defaults
    // to 1 here.
    TestSupport::ExpectInOrder(wxString::FromUTF8(bytes),
                               {"[INIT]\r\nLAST_PATH=", "\r\nBREVAN_PATH=\r\nRRL_PATH=\r\nAUSDEM_PATH=\r\nSRTM_PATH=\r\n"
                                                        "DBtype=1\r\nDEMtype=0\r\n",
                                "[Extract]\r\nFreqsearch=1\r\nHifreq=4200.000000\r\nLofreq=3625.000000\r\n"
                                "Lat=-34.000000\r\nLon=151.000000\r\nRange=100.000000\r\nLocsearch=0\r\nDirection=0\r\n"
                                "Area=1\r\n",
                                "StatesList=0\r\n", "[Profile]\r\nP1Lat=-34.000000\r\n",
                                "[PFD]\r\n", "Freq=0.000000000\r\nUseExtract=1\r\nType=0\r\n",
                                "[Grid]\r\nTopLat=-33.000000\r\n", "LonStep=0.100000\r\n"});
    EXPECT_EQ(frame->DBtype, 1);
    // The activity log records the import before the save, each message in double quotes.
    TestSupport::ExpectInOrder(ActivityLog(), {"\"Read old registry data.\"", "\"Saved preferences.\""});
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
}

TEST_F(MainFramePreferences, AFirstStartImportsTheOlderVersionsSubsetAndThenDeletesItsGroups)
{
    const wxString cd = m_dir.File("cd");
    const wxString rrl = m_dir.File("rrl");
    ASSERT_TRUE(Platform::MakeFolderWithParents(cd));
    ASSERT_TRUE(Platform::MakeFolderWithParents(rrl));
    // The register's date comes from this file, so RrlDateText below reads 2024-02-29, a leap day.
    TestSupport::WriteDatedFile(rrl + "/licence.csv", 2024, 2, 29);
    // The CD folder lacks its key file, and the older version never kept SRTM_PATH, the
    // state filter, the altitudes or the names: those keep their defaults.
    const std::string older = "[INIT]\nBREVAN_PATH=" + cd.utf8_string() + "\nRRL_PATH=" + rrl.utf8_string() +
                              "\nAUSDEM_PATH=/gone\nSRTM_PATH=/srtm\nDEMtype=2\n"
                              "[Extract]\nLofreq=1500.5\nSite=Mount Isa\nStatesearch=1\nStatesList=7\n"
                              "[Profile]\nP1Lat=-20.5\nP1Alt=300\nP1Name=Old name\nCalcloss=0\n"
                              "[PFD]\nAnt=12.5\nType=1\n[Grid]\nTopLat=-10\n";
    // The store stays alive after the window is made, so its groups can be checked afterwards.
    const auto store = StoreFromIni(older);
    MainFrame* frame = Make(store.get());

    // No "INIT/DBtype": the older version knew only the CD register.
    EXPECT_EQ(frame->DBtype, 0);
    EXPECT_EQ(frame->DEMtype, 2);
    EXPECT_EQ(frame->BREVAN_PATH, "");
    EXPECT_EQ(frame->CdDateText, "????");
    EXPECT_EQ(frame->RRL_PATH, rrl);
    EXPECT_EQ(frame->RrlDateText, "2024-02-29");
    // "/gone" does not exist, so the import drops it.
    EXPECT_EQ(frame->AUSDEM_PATH, "");
    // The store held SRTM_PATH, but the import does not read it.
    EXPECT_EQ(frame->SRTM_PATH, "");
    EXPECT_EQ(frame->Lofreq, 1500.5);
    // The store had no Hifreq, so the default 4200 stays.
    EXPECT_EQ(frame->Hifreq, 4200);
    EXPECT_EQ(frame->Site, "Mount Isa");
    // The store's Statesearch=1 and StatesList=7 are not imported.
    EXPECT_FALSE(frame->Statesearch);
    EXPECT_EQ(frame->StatesList, (std::array<bool, StateCodeCount>{}));
    EXPECT_EQ(frame->P1Lat, -20.5);
    EXPECT_EQ(frame->P1Alt, 0);
    EXPECT_EQ(frame->P1Name, "");
    EXPECT_FALSE(frame->Calcloss);
    EXPECT_EQ(frame->Ant, 12.5);
    // Ant and Type are copied into the grid page, and TopLat into the data box.
    EXPECT_EQ(frame->GridAnt, 12.5);
    EXPECT_EQ(frame->GridType, 1);
    EXPECT_EQ(frame->DataTopLat, -10);

    // The file holds what was imported, and the older groups are gone.
    const std::string bytes = FileBytes();
    // Written back with CR LF endings and six decimals, though the store had "1500.5".
    EXPECT_NE(bytes.find("DBtype=0\r\nDEMtype=2\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Lofreq=1500.500000\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("P1Name=\r\n"), std::string::npos) << bytes;
    // Once the save succeeds, the older store loses every group the import read.
    for (const char* group : {"INIT", "Extract", "Profile", "PFD", "Grid"})
        EXPECT_FALSE(store->HasGroup(group)) << group;
    // The import empties folders without a word.
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
    TestSupport::ExpectInOrder(ActivityLog(), {"\"Read old registry data.\"", "\"Saved preferences.\""});
}

TEST_F(MainFramePreferences, AnImportThatCannotBeSavedKeepsTheOlderData)
{
    // A folder standing where the file should be (tests may run as root, so no
    // permissions).
    ASSERT_TRUE(wxFileName::Mkdir(PreferencesFile::GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // A store with data to import, in groups that must outlast the failed save.
    const auto store = StoreFromIni("[INIT]\nDBtype=1\nRRL_PATH=\n[Extract]\nSite=Kept\n");
    MainFrame* frame = Make(store.get());
    EXPECT_EQ(frame->Site, "Kept");
    // The save failed, so the older groups are not deleted.
    EXPECT_TRUE(store->HasGroup("INIT"));
    EXPECT_TRUE(store->HasGroup("Extract"));
    // Raised while the window is made: a warning box.
    EXPECT_EQ(Warnings(), std::vector<wxString>{"Unable to save preferences. (E5)"});
    // The activity log records the failure, quoted, and no success.
    EXPECT_FALSE(ActivityLog().Contains("Saved preferences."));
    EXPECT_TRUE(ActivityLog().Contains("\"Unable to save preferences. (E5)\""));
}

TEST_F(MainFramePreferences, LoadingChecksTheFoldersAndTellsWhatIsMissing)
{
    // Each folder name has a blank in it; "cd upper" gets its key file in upper case, while "gone"
    // is never made.
    const wxString cdWithout = m_dir.File("cd without");
    const wxString cdUpper = m_dir.File("cd upper");
    const wxString rrl = m_dir.File("rrl");
    const wxString rrlWithout = m_dir.File("rrl without");
    const wxString demWithout = m_dir.File("dem without");
    const wxString srtm = m_dir.File("srtm");
    for (const wxString& folder : {cdWithout, cdUpper, rrl, rrlWithout, demWithout, srtm})
        ASSERT_TRUE(Platform::MakeFolderWithParents(folder));
    TestSupport::WriteDatedFile(cdUpper + "/ASSIGN.CSV", 2023, 5, 1);
    TestSupport::WriteDatedFile(rrl + "/licence.csv", 2024, 2, 29);
    const wxString gone = m_dir.File("gone");

    // One load per row: the INIT lines to write, the warnings expected in order, and the five
    // values expected after the load.
    const struct {
        const char* name;
        wxString init; // the lines of the group "INIT"
        std::vector<wxString> warnings;
        wxString brevan, cdDate, rrlPath, rrlDate, ausdem, srtmPath;
    } cases[] = {
        {"CD folder without assign.csv", "BREVAN_PATH=" + cdWithout,
         {"File \"ASSIGN.CSV\" not found in selected folder.\n" + cdWithout}, "", "????", "", "????", "", ""},
        {"CD folder with ASSIGN.CSV", "BREVAN_PATH=" + cdUpper, {}, cdUpper, "2023-05-01", "", "????", "", ""},
        {"vanished CD folder, emptied silently", "BREVAN_PATH=" + gone, {}, "", "????", "", "????", "", ""},
        {"register folder with licence.csv", "RRL_PATH=" + rrl, {}, "", "????", rrl, "2024-02-29", "", ""},
        {"register folder without licence.csv", "RRL_PATH=" + rrlWithout,
         {"File \"LICENCE.CSV\" not found in selected folder.\n" + rrlWithout}, "", "????", "", "????", "", ""},
        {"vanished register folder is told", "RRL_PATH=" + gone,
         {"File \"LICENCE.CSV\" not found in selected folder.\n" + gone}, "", "????", "", "????", "", ""},
        {"AusDEM folder without AUSDEM.BIN", "AUSDEM_PATH=" + demWithout,
         {"File \"AUSDEM.BIN\" not found in specified folder.\n" + demWithout}, "", "????", "", "????", "", ""},
        {"SRTM folder", "SRTM_PATH=" + srtm, {}, "", "????", "", "????", "", srtm},
        {"vanished SRTM folder, emptied silently", "SRTM_PATH=" + gone, {}, "", "????", "", "????", "", ""},
        {"all three told in order",
         "BREVAN_PATH=" + cdWithout + "\r\nRRL_PATH=" + rrlWithout + "\r\nAUSDEM_PATH=" + demWithout,
         {"File \"ASSIGN.CSV\" not found in selected folder.\n" + cdWithout,
          "File \"LICENCE.CSV\" not found in selected folder.\n" + rrlWithout,
          "File \"AUSDEM.BIN\" not found in specified folder.\n" + demWithout},
         "", "????", "", "????", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the captured log, so each row's warnings are checked alone.
        m_log.Clear();
        // Writes a file holding only the INIT group, so everything else is missing and takes its
        // default.
        WritePreferences(("[INIT]\r\n" + c.init + "\r\n").utf8_string());
        MainFrame* frame = Make();
        // Raised while the window is made, before it has its notifier: warning boxes.
        EXPECT_EQ(Warnings(), c.warnings);
        EXPECT_EQ(frame->BREVAN_PATH, c.brevan);
        EXPECT_EQ(frame->CdDateText, c.cdDate);
        EXPECT_EQ(frame->RRL_PATH, c.rrlPath);
        EXPECT_EQ(frame->RrlDateText, c.rrlDate);
        EXPECT_EQ(frame->AUSDEM_PATH, c.ausdem);
        EXPECT_EQ(frame->SRTM_PATH, c.srtmPath);
        // Each warning is also written to the activity log, quoted as ComLog::QuoteMessage quotes
        // it.
        for (const wxString& warning : c.warnings)
            EXPECT_TRUE(ActivityLog().Contains(ComLog::QuoteMessage(warning)));
    }

    // The CD register's date shows in the status bar once it is the register in use.
    WritePreferences(("[INIT]\r\nBREVAN_PATH=" + cdUpper + "\r\nDBtype=0\r\n").utf8_string());
    MainFrame* frame = Make();
    frame->Show();
    // Runs the update-UI handlers, which fill the status bar's field 1 with the register's name
    // and date.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "BREVAN: Old-Style CD (2023-05-01)");
}

TEST_F(MainFramePreferences, MissingEditedAndDamagedValuesFollowTheRules)
{
    // Each row is a file to load and the checks to run on the window that loads it.
    const struct {
        const char* name;
        std::string file;
        std::function<void(const MainFrame&)> check;
    } cases[] = {
        {"missing keys: integers 0, the rest at their defaults",
         "[Extract]\r\nSite=Only this\r\n",
         [](const MainFrame& f) {
             // With the key missing from the file, DBtype is 0, whereas a first start with no file
             // gives it 1.
             EXPECT_EQ(f.DBtype, 0);
             EXPECT_EQ(f.Site, "Only this");
             EXPECT_EQ(f.Lofreq, 3625);
             EXPECT_TRUE(f.Freqsearch);
             EXPECT_EQ(f.Ant, 2);
         }},
        {"models and directions outside their range read as 0",
         "[INIT]\r\nDBtype=3\r\nDEMtype=5\r\n[Extract]\r\nDirection=7\r\n[PFD]\r\nType=-1\r\n",
         [](const MainFrame& f) {
             // Each of these values lies outside its range: DBtype 3, DEMtype 5, Direction 7 and
             // Type -1.
             EXPECT_EQ(f.DBtype, 0);
             EXPECT_EQ(f.DEMtype, 0);
             EXPECT_EQ(f.Direction, 0);
             EXPECT_EQ(f.Type, 0);
         }},
        {"text where a number belongs reads as missing",
         "[INIT]\r\nDBtype=1\r\nDEMtype=two\r\n[Extract]\r\nStatesList=NSW\r\nLofreq=low\r\nFreqsearch=yes\r\n"
         "Hifreq=nan\r\n",
         [](const MainFrame& f) {
             // A readable key still loads next to damaged ones; "yes", "nan" and "NSW" all fall
             // back to defaults.
             EXPECT_EQ(f.DBtype, 1);
             EXPECT_EQ(f.DEMtype, 0);
             EXPECT_EQ(f.StatesList, (std::array<bool, StateCodeCount>{}));
             EXPECT_EQ(f.Lofreq, 3625);
             EXPECT_EQ(f.Hifreq, 4200);
             EXPECT_TRUE(f.Freqsearch);
         }},
        {"a flag other than 0 or 1 reads as missing",
         "[Extract]\r\nArea=2\r\nLocsearch=1\r\n",
         [](const MainFrame& f) {
             // Area=2 leaves Area at its default true, while Locsearch=1 is read.
             EXPECT_TRUE(f.Area);
             EXPECT_TRUE(f.Locsearch);
         }},
        {"the state flags are the bits of the number",
         "[Extract]\r\nStatesList=4097\r\n",
         [](const MainFrame& f) {
             // 4097 sets bits 0 and 12, so only those two flags are true.
             for (size_t i = 0; i < f.StatesList.size(); ++i)
                 EXPECT_EQ(f.StatesList[i], i == 0 || i == 12) << i;
         }},
        {"texts are not expanded",
         "[Extract]\r\nClient=${USER} %s\r\n",
         [](const MainFrame& f) { EXPECT_EQ(f.Client, "${USER} %s"); }},
        {"the other pages take copies of the PFD settings and the grid box",
         "[PFD]\r\nAnt=7.5\r\nPercent=10\r\nExtra=1.5\r\nFreq=1900\r\nUseExtract=0\r\nType=1\r\n"
         "[Grid]\r\nTopLat=-20\r\nLeftLon=130\r\nBotLat=-21\r\nRightLon=131\r\nLatStep=0.5\r\nLonStep=0.25\r\n",
         [](const MainFrame& f) {
             // Loading fills the grid copies and the data box from the PFD and Grid keys.
             EXPECT_EQ(f.GridAnt, 7.5);
             EXPECT_EQ(f.GridPercent, 10);
             EXPECT_EQ(f.GridExtra, 1.5);
             EXPECT_EQ(f.GridFreq, 1900);
             EXPECT_FALSE(f.GridUseExtract);
             EXPECT_EQ(f.GridType, 1);
             EXPECT_EQ(f.DataTopLat, -20);
             EXPECT_EQ(f.DataLeftLon, 130);
             EXPECT_EQ(f.DataBotLat, -21);
             EXPECT_EQ(f.DataRightLon, 131);
             EXPECT_EQ(f.DataLatStep, 0.5);
             EXPECT_EQ(f.DataLonStep, 0.25);
         }},
    };
    // Each row writes its file and makes a new window that loads it; the windows stay until
    // TearDown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WritePreferences(c.file);
        c.check(*Make());
    }
    // None of these missing or damaged values produces a log message.
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();

    // An edited model selects the ITU-R radio as a 0 does.
    WritePreferences("[INIT]\r\nDEMtype=5\r\n");
    MainFrame* frame = Make();
    EXPECT_EQ(frame->DEMtype, 0);
    // The radio button for model 0 must be checked after an out-of-range model is read.
    auto* itur = wxDynamicCast(frame->FindWindow(ID_RADIO_DEMTYPE_0), wxRadioButton);
    ASSERT_NE(itur, nullptr);
    EXPECT_TRUE(itur->GetValue());
}

TEST_F(MainFramePreferences, OlderFilesWrittenInTheUsersLocaleStillRead)
{
    const TestSupport::ScopedLocale comma("de_DE.UTF-8");
    // GTEST_SKIP ends the whole test when the locale is missing.
    if (!comma.Active())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // Lofreq has a decimal comma and Hifreq a dot; under this locale both must read.
    WritePreferences("[Extract]\r\nLofreq=3625,5\r\nHifreq=4200.25\r\n");
    MainFrame* frame = Make();
    EXPECT_EQ(frame->Lofreq, 3625.5);
    EXPECT_EQ(frame->Hifreq, 4200.25);
}

TEST_F(MainFramePreferences, ALoadForgetsTheChosenAreaAndService)
{
    MainFrame* frame = Make();
    // Chooses an area and a service, then reloads the same window.
    frame->AreaId = 12;
    frame->AreaText = "Area 12";
    frame->ServiceTypeId = 3;
    frame->ServiceSubtypeId = 4;
    frame->ServiceText = "Fixed";
    frame->LoadPreferences();
    EXPECT_EQ(frame->AreaId, 0);
    EXPECT_EQ(frame->AreaText, "");
    EXPECT_EQ(frame->ServiceTypeId, 0);
    EXPECT_EQ(frame->ServiceText, "");
    // The subtype is not reset by a load, unlike the other four values.
    EXPECT_EQ(frame->ServiceSubtypeId, 4);
}

TEST_F(MainFramePreferences, ASaveKeepsThePathWindowsEntriesAndMakesAGoneFolderAgain)
{
    // Groups and a key that the main window does not write, with one of its own keys in between.
    WritePreferences("[Font]\r\nTitle=Sans 12\r\n[Colours]\r\nBack=16777215\r\n[Profile]\r\nXWin=800\r\n"
                     "P1Lat=-20.000000\r\n");
    MainFrame* frame = Make();
    frame->P1Lat = -21;
    ASSERT_TRUE(frame->SavePreferences());
    const std::string bytes = FileBytes();
    // Found at offset 0, in their original order: the other entries are kept, and P1Lat is
    // rewritten in place with six decimals.
    EXPECT_EQ(bytes.find("[Font]\r\nTitle=Sans 12\r\n[Colours]\r\nBack=16777215\r\n[Profile]\r\nXWin=800\r\n"
                         "P1Lat=-21.000000\r\n"),
              0u)
        << bytes;

    // Removes the whole user data folder, with the file in it, before the second save.
    ASSERT_TRUE(wxFileName::Rmdir(Platform::GetUserDataFolder(), wxPATH_RMDIR_RECURSIVE));
    EXPECT_TRUE(frame->SavePreferences());
    EXPECT_TRUE(PreferencesFile::Exists());
    // Making the folder again raises no message.
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
}

TEST_F(MainFramePreferences, AFailedSaveIsToldAndNotLoggedAsSaved)
{
    MainFrame* frame = Make();
    NotifierRecord record;
    // With a notifier set, a failed save is shown through it rather than as a warning box.
    frame->Notifier = std::make_unique<RecordingNotifier>(record);
    const struct {
        const char* name;
        std::function<void()> breakIt;
        wxString notice;
    } cases[] = {
        {"a folder where the file should be",
         [] {
             // Removes the file so that a folder can be made at its path.
             wxRemoveFile(PreferencesFile::GetPath());
             wxFileName::Mkdir(PreferencesFile::GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
         },
         "Unable to save preferences. (E5)"},
        {"a file where the folder should be",
         [this] {
             TestSupport::WriteBytes(m_dir.File("blocker"), "x");
             // The new data folder lies under a plain file, so it cannot be made, which gives E2.
             Platform::SetUserDataFolder(m_dir.File("blocker") + "/Halvorix");
         },
         "Unable to save preferences. (E2)"},
    };
    // The rows run in order, and the second one changes the user data folder for the rest of the
    // test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.shown.clear();
        // Empties the activity log, so the check below sees only this row.
        TestSupport::WriteBytes(ComLog().GetFullPath(), "");
        c.breakIt();
        EXPECT_FALSE(frame->SavePreferences());
        // Exactly one notice per failed save: a warning icon, shown for 5 seconds.
        ASSERT_EQ(record.shown.size(), 1u);
        EXPECT_EQ(record.shown[0].text, c.notice);
        EXPECT_EQ(record.shown[0].flags, wxICON_WARNING);
        EXPECT_EQ(record.shown[0].timeoutSeconds, 5);
        EXPECT_FALSE(ActivityLog().Contains("Saved preferences."));
    }
}

TEST_F(MainFramePreferences, ClosingSavesAndShowsAFailedSaveAsAWarningBox)
{
    MainFrame* frame = Make();
    frame->Show();
    frame->Site = "Saved at close";
    // Closing saves what the pages show.
    frame->TransferDataToWindow();
    NotifierRecord record;
    frame->Notifier = std::make_unique<RecordingNotifier>(record);
    // Close(true) forces the close, which saves and destroys the window.
    ASSERT_TRUE(frame->Close(true));
    // The closed window is already being destroyed, so it is taken out of TearDown's list.
    m_frames.clear();
    TestSupport::PumpEvents(20);
    EXPECT_NE(FileBytes().find("Site=Saved at close\r\n"), std::string::npos);
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();

    frame = Make();
    frame->Show();
    frame->Notifier = std::make_unique<RecordingNotifier>(record);
    ASSERT_TRUE(wxRemoveFile(PreferencesFile::GetPath()));
    // A folder at the file's path makes the save at close fail.
    ASSERT_TRUE(wxFileName::Mkdir(PreferencesFile::GetPath()));
    ASSERT_TRUE(frame->Close(true));
    m_frames.clear();
    TestSupport::PumpEvents(20);
    // The notifier is gone before the save, so the notice is a box the user sees.
    EXPECT_TRUE(record.shown.empty());
    // The shared record counts two closes of its notifiers, one for each window closed here.
    EXPECT_EQ(record.closed, 2);
    // The failure is shown as a warning box with code E5, as in the other folder-at-file-path
    // cases.
    EXPECT_EQ(Warnings(), std::vector<wxString>{"Unable to save preferences. (E5)"});
}
