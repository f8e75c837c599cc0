// The Conversion page under a display: its four radios, EXECUTE always enabled, and each
// conversion run through EXECUTE with the choosers answered as a user would.
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "assignments/CancelCheck.h"
#include "base/ByteAmount.h"
#include "carriers/CarrierList.h"
#include "ConversionFixtures.h"
#include "conversions/ExtractionMap.h"
#include "DialogDriving.h"
#include "FailingAllocations.h"
#include "GuiTestSupport.h"
#include "HeldInput.h"
#include "MainFrameFixture.h"
#include "maps/MapList.h"
#include "TestSupport.h"
#include "base/Maths.h"
#include "base/vowxFileCommon.h"
#include "widgets/StagedProgressDialog.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#ifndef __WINDOWS__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using ConversionFixtures::PfdLayoutKind;
using TestSupport::FailingAllocations;
using TestSupport::FileChoice;
using TestSupport::Offer;
using TestSupport::ScopedWorkingFolder;

namespace {

// Read when called: the ids are set while the program's statics are initialised.
wxWindowID ConversionRadio(int choice)
{
    const wxWindowID ids[] = {ID_RADIO_CONVERSIONTYPE_0, ID_RADIO_CONVERSIONTYPE_1, ID_RADIO_CONVERSIONTYPE_2,
                              ID_RADIO_CONVERSIONTYPE_3};
    return ids[choice];
}

class MainFrameConversion : public MainFrameFixture {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        Notebook()->ChangeSelection(MainFrame::ConversionPageIndex);
    }

    wxRadioButton* Radio(int choice) const
    {
        return wxDynamicCast(m_frame->FindWindow(ConversionRadio(choice)), wxRadioButton);
    }
    wxButton* Execute() const { return wxDynamicCast(m_frame->FindWindow(wxID_OK), wxButton); }

    void ClickRadio(int choice) { DialogDriving::ChooseRadio(*m_frame, ConversionRadio(choice)); }
    void PressExecute() { DialogDriving::PushButton(*m_frame, wxID_OK); }

    // Writes the map fixture as "Perth north.extraction.csv".
    wxString WriteMapExtraction()
    {
        const wxString path = m_dir.File("Perth north.extraction.csv");
        EXPECT_TRUE(ConversionFixtures::WriteExtraction(path, ConversionFixtures::MapRows()));
        return path;
    }

    ScopedWorkingFolder m_workingFolder;
    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(MainFrameConversion, PageOffersTheFourConversionsAsOneChoice)
{
    const wxString labels[] = {
        "Convert Extraction to GIS map data file, with Labels (MapList, KML, GeoJSON)",
        "Convert Extraction to GIS map data file, without Labels (MapList, KML, GeoJSON)",
        "Convert Extraction to Plovex Carrier File",
        "Convert Single Site PFD Calculation to Plovex Carrier File",
    };
    EXPECT_EQ(m_frame->ConversionType, 0);
    for (int choice = 0; choice < 4; ++choice) {
        SCOPED_TRACE(choice);
        wxRadioButton* radio = Radio(choice);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->GetLabel(), labels[choice]);
        EXPECT_EQ(radio->GetValue(), choice == 0);
        EXPECT_EQ(radio->HasFlag(wxRB_GROUP), choice == 0);
        EXPECT_EQ(radio->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
        EXPECT_TRUE(radio->IsShownOnScreen());
        // Inside the bold "File Conversion:" box of the page.
        auto* box = wxDynamicCast(radio->GetParent(), wxStaticBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetLabel(), "File Conversion:");
        EXPECT_EQ(box->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        // Not cut off: the page is as wide as the longest label needs.
        EXPECT_GE(radio->GetSize().GetWidth(), radio->GetBestSize().GetWidth());
        EXPECT_TRUE(box->GetScreenRect().Contains(radio->GetScreenRect()));
    }
}

TEST_F(MainFrameConversion, EachRadioSetsTheChoiceAndTheChoiceSelectsItsRadio)
{
    for (int choice : {2, 1, 3, 0}) {
        SCOPED_TRACE(choice);
        m_frame->SetStatus("Done.");
        ClickRadio(choice);
        EXPECT_EQ(m_frame->ConversionType, choice);
        EXPECT_EQ(Status(), "");
    }
    for (int value : {3, 1, 7, -1}) {
        SCOPED_TRACE(value);
        m_frame->ConversionType = value;
        m_frame->SyncRadioControls();
        const int selected = value >= 1 && value <= 3 ? value : 0;
        for (int choice = 0; choice < 4; ++choice)
            EXPECT_EQ(Radio(choice)->GetValue(), choice == selected);
        // Selecting from code changes no member.
        EXPECT_EQ(m_frame->ConversionType, value);
    }
}

TEST_F(MainFrameConversion, AFreshFrameStartsWithTheFirstChoice)
{
    ClickRadio(3);
    m_frame->Close(true);
    m_frame = nullptr;
    TestSupport::PumpEvents(20);
    m_frame = new MainFrame;
    m_frame->Show();
    EXPECT_EQ(m_frame->ConversionType, 0);
    EXPECT_TRUE(Radio(0)->GetValue());
}

TEST_F(MainFrameConversion, ExecuteIsAlwaysEnabledOnThisPage)
{
    m_frame->DEMtype = 9;
    m_frame->RRL_PATH.clear();
    EXPECT_TRUE(ExecuteEnabled());
    Notebook()->ChangeSelection(MainFrame::DataSourcesPageIndex);
    EXPECT_FALSE(ExecuteEnabled());
}

TEST_F(MainFrameConversion, MapWithLabelsThroughExecuteEqualsTheGoldenFile)
{
    const wxString input = WriteMapExtraction();
    const wxString output = m_dir.File("out.maplist");
    Offer in;
    Offer out;
    wxTEST_DIALOG(PressExecute(), FileChoice(input, &in), FileChoice(output, &out));
    EXPECT_EQ(in.title, ExtractionOpenTitle);
    EXPECT_EQ(in.wildcard, voFileCommon::OfferedTypes(ExtractionOpenFilter));
    EXPECT_EQ(out.title, "Select GIS Map Data Output File...");
    EXPECT_EQ(out.wildcard, voFileCommon::OfferedTypes(MapListSaveFilter));
    EXPECT_EQ(out.name, "SiteList-Perth_north.maplist");
    EXPECT_EQ(out.folder, m_dir.Path());
    EXPECT_EQ(TestSupport::ReadBytes(output),
              TestSupport::ReadBytes(TestSupport::SourceDataFile("conversions/extraction-map.maplist")));
    EXPECT_EQ(Status(), "Done.");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(m_log.Errors().empty());
    TestSupport::ExpectInOrder(ActivityLog(), {"\"Read GIS data from Extraction file: " + input + "\"",
                                               "\"Site list to GIS map data: " + output + "\""});
}

TEST_F(MainFrameConversion, MapWithoutLabelsAsGeoJSON)
{
    const wxString input = WriteMapExtraction();
    const wxString output = m_dir.File("plain.geojson");
    ClickRadio(1);
    wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(output, nullptr, wxID_OK, 5));
    const wxString text = wxString::FromUTF8(TestSupport::ReadBytes(output));
    EXPECT_TRUE(text.Contains("\"FeatureCollection\"")) << text.Left(300);
    EXPECT_FALSE(text.Contains("\"name\""));
    EXPECT_FALSE(text.Contains("Perth"));
    EXPECT_EQ(Status(), "Done.");
}

TEST_F(MainFrameConversion, EachMapTypeWritesItsFormatUnderATypedName)
{
    const wxString input = WriteMapExtraction();
    const struct {
        int type;
        const char* written;
        const char* start; // the file's first bytes after the byte-order mark
    } cases[] = {
        {0, "mymap.maplist", "//File created by Halvorix"},
        {1, "mymap.maplist.txt", "//File created by Halvorix"},
        {2, "mymap.txt", "//File created by Halvorix"},
        {3, "mymap.csv", "//File created by Halvorix"},
        // A maplist named "mymap" was written with KML chosen.
        {4, "mymap.kml", "<?xml"},
        {5, "mymap.json", "{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(m_dir.File("mymap"), nullptr, wxID_OK, c.type));
        std::string bytes = TestSupport::ReadBytes(m_dir.File(c.written));
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        EXPECT_EQ(bytes.compare(0, strlen(c.start), c.start), 0) << bytes.substr(0, 80);
        EXPECT_FALSE(TestSupport::Exists(m_dir.File("mymap")));
    }
    // The GeoJSON type also takes the longer extension the readers know.
    wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(m_dir.File("other.geojson"), nullptr, wxID_OK, 5));
    EXPECT_EQ(TestSupport::ReadBytes(m_dir.File("other.geojson")).find("FeatureCollection") != std::string::npos, true);
}

// A user typed "a-user.kml" with the type left at "MapList Files": the program wrote
// "a-user.maplist" in maplist format. A typed name with the extension of an offered type is
// written under that name in that type's format, whichever type stands chosen.
TEST_F(MainFrameConversion, ATypedNameOfAnotherMapTypeIsWrittenInItsFormat)
{
    const wxString input = WriteMapExtraction();
    const struct {
        const char* typed;
        int type; // -1: left as the chooser starts
        const char* written;
        const char* start; // the file's first bytes after the byte-order mark
    } cases[] = {
        {"a-user.kml", -1, "a-user.kml", "<?xml"},
        {"a-user.geojson", -1, "a-user.geojson", "{"},
        {"a-user.KML", -1, "a-user.kml", "<?xml"},
        {"a-user.txt", 4, "a-user.txt", "//File created by Halvorix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(m_dir.File(c.typed), nullptr, wxID_OK, c.type));
        std::string bytes = TestSupport::ReadBytes(m_dir.File(c.written));
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        EXPECT_EQ(bytes.compare(0, strlen(c.start), c.start), 0) << bytes.substr(0, 80);
        EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()),
                  (std::vector<wxString>{"Perth north.extraction.csv", c.written}));
        wxRemoveFile(m_dir.File(c.written));
    }
}

TEST_F(MainFrameConversion, EachCarrierTypeWritesItsFormatUnderATypedName)
{
    const wxString input = m_dir.File("Perth north.extraction.csv");
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(1, 0, "T", 7250e6, -33.8, 151.2, "Mt Tx", "Acme"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(input, rows));
    ClickRadio(2);
    const struct {
        int type;
        const char* written;
        bool json;
    } cases[] = {
        {0, "mine.carriers", false},
        {1, "mine.carriers.txt", false},
        {2, "mine.carrierjson", true},
        {3, "mine.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(m_dir.File("mine"), nullptr, wxID_OK, c.type));
        std::string bytes = TestSupport::ReadBytes(m_dir.File(c.written));
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        // The text form opens with the quoted title, the JSON form with its object.
        EXPECT_EQ(bytes.compare(0, 1, c.json ? "{" : "\""), 0) << bytes.substr(0, 80);
        EXPECT_NE(bytes.find("Extraction Carrier List - Perth_north"), std::string::npos) << bytes.substr(0, 80);
    }
    EXPECT_FALSE(TestSupport::Exists(m_dir.File("mine")));
}

TEST_F(MainFrameConversion, MapOfAnEmptyExtractionIsReportedWithoutOutputChooser)
{
    const wxString input = m_dir.File("empty.extraction.csv");
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(input, AssignList()));
    wxTEST_DIALOG(PressExecute(), FileChoice(input));
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"No data found in file:\n" + input});
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(MainFrameConversion, CancelledChoosersWriteNothing)
{
    const wxString input = WriteMapExtraction();
    for (int choice = 0; choice < 4; ++choice) {
        SCOPED_TRACE(choice);
        ClickRadio(choice);
        m_frame->SetStatus("Done.");
        wxTEST_DIALOG(PressExecute(), FileChoice(wxString(), nullptr, wxID_CANCEL));
        EXPECT_EQ(Status(), "");
    }
    // A cancelled output chooser ends as done, with nothing written.
    for (int choice : {0, 2}) {
        SCOPED_TRACE(choice);
        ClickRadio(choice);
        wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(wxString(), nullptr, wxID_CANCEL));
        EXPECT_EQ(Status(), "Done.");
        EXPECT_FALSE(wxIsBusy());
    }
    EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()), std::vector<wxString>{"Perth north.extraction.csv"});
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(MainFrameConversion, ExtractionToCarriersThroughExecute)
{
    const wxString input = m_dir.File("Perth north.extraction.csv");
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(1, 0, "T", 7250e6, -33.8, 151.2, "Mt Tx", "Acme"));
    rows.push_back(ConversionFixtures::Row(1, 0, "R", 7100e6, -34.0, 150.9, "Mt Rx", "Acme"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(input, rows));
    const wxString output = m_dir.File("out.carriers");
    ClickRadio(2);
    Offer in;
    Offer out;
    TestSupport::FreedMemoryProbe freed;
    freed.Free();
    wxTEST_DIALOG(PressExecute(), FileChoice(input, &in), FileChoice(output, &out));
    // The memory of the conversion goes back to the system as it ends.
    EXPECT_TRUE(FreedMemoryReturned(freed));
    EXPECT_EQ(in.wildcard, voFileCommon::OfferedTypes(ExtractionOpenFilter));
    EXPECT_EQ(out.title, "Select Carriers Output File...");
    EXPECT_EQ(out.wildcard, voFileCommon::OfferedTypes(CarriersSaveFilter));
    EXPECT_EQ(out.name, "Perth_north.carriers");

    const wxString text = wxString::FromUTF8(TestSupport::ReadBytes(output));
    TestSupport::ExpectInOrder(text, {"\"Extraction Carrier List - Perth_north\"",
                                      "//Carrier file created by Halvorix version 2.7",
                                      "//Created from Halvorix extraction file: Perth north.extraction.csv",
                                      "X255,0,0", "7250.000000,25.000,\"Mt Tx\tAcme\"", "X0,0,255",
                                      "7100.000000,25.000,\"Mt Rx\tAcme\""});
    EXPECT_EQ(Status(), "Done.");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(m_log.Errors().empty());
    TestSupport::ExpectInOrder(ActivityLog(), {"\"Read Carrier data from Extraction file: " + input + "\"",
                                               "\"Save to Carrier file: " + output + "\""});
}

TEST_F(MainFrameConversion, PFDFileToCarriersThroughExecute)
{
    const wxString input = m_dir.File("Perth north.pfd.csv");
    TestSupport::WriteBytes(input, ConversionFixtures::PfdFile(PfdLayoutKind::Current));
    const wxString output = m_dir.File("pfd.carrierjson");
    ClickRadio(3);
    Offer in;
    Offer out;
    wxTEST_DIALOG(PressExecute(), FileChoice(input, &in), FileChoice(output, &out, wxID_OK, 2));
    EXPECT_EQ(in.title, "PFD Input File Name...");
    EXPECT_EQ(in.wildcard, voFileCommon::OfferedTypes(MainFrame::PfdFileFilter));
    EXPECT_EQ(out.name, "Perth_north.carriers");
    const wxString text = wxString::FromUTF8(TestSupport::ReadBytes(output));
    TestSupport::ExpectInOrder(text, {"PFD Carrier List - Perth_north",
                                      "Created from Halvorix single site PFD calculation file: Perth north.pfd.csv",
                                      "7250", "-106.02", "North Ridge Hill", "Acme \\\"Radio\\\", Pty", "7300",
                                      "7400"});
    EXPECT_EQ(Status(), "Done.");
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_TRUE(ActivityLog().Contains("\"Read Carrier data from single PFD file: " + input + "\""));
}

TEST_F(MainFrameConversion, InputsWithoutCarriersAreReportedWithoutOutputChooser)
{
    const wxString extraction = m_dir.File("empty.extraction.csv");
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(extraction, AssignList()));
    const wxString pfd = m_dir.File("empty.pfd.csv");
    const std::string full = ConversionFixtures::PfdFile(PfdLayoutKind::Current);
    // Header and receive-site row only.
    size_t end = full.find("\r\n");
    end = full.find("\r\n", end + 2) + 2;
    TestSupport::WriteBytes(pfd, full.substr(0, end));
    const struct {
        int choice;
        wxString input;
    } cases[] = {{2, extraction}, {3, pfd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        m_log.Clear();
        ClickRadio(c.choice);
        m_frame->SetStatus("Done.");
        wxTEST_DIALOG(PressExecute(), FileChoice(c.input));
        EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"No carrier data found in file: " + c.input});
        EXPECT_EQ(Status(), "");
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(ActivityLog().Contains("No carrier data found in file: " + c.input));
    }
}

// A KML picked as an extraction gave a map of five 2100 km circles; each conversion now
// refuses a file whose first line is not the header of its kind, before any output chooser.
TEST_F(MainFrameConversion, FilesOfAnotherKindAreRefusedWithoutOutputChooser)
{
    const wxString kml = m_dir.File("sites.kml");
    TestSupport::WriteBytes(kml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml><Document><Placemark><Point>"
                                 "<coordinates>151.2,-33.8</coordinates></Point></Placemark></Document></kml>\n");
    const wxString extraction = WriteMapExtraction();
    const wxString notExtraction = "Not an extraction file (its first line is not an extraction file header):\n";
    const wxString notPfd = "Not a single-site PFD file (its first line is not a PFD file header):\n";
    const struct {
        int choice;
        wxString input;
        wxString error;
    } cases[] = {
        {0, kml, notExtraction + kml},
        {1, kml, notExtraction + kml},
        {2, kml, notExtraction + kml},
        {3, kml, notPfd + kml},
        {3, extraction, notPfd + extraction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << " " << c.input);
        m_log.Clear();
        ClickRadio(c.choice);
        wxTEST_DIALOG(PressExecute(), FileChoice(c.input));
        EXPECT_EQ(m_log.Errors(), std::vector<wxString>{c.error});
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(ActivityLog().Contains(c.error.BeforeFirst('\n')));
    }
    EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()),
              (std::vector<wxString>{"Perth north.extraction.csv", "sites.kml"}));
}

#ifndef __WINDOWS__

// Memory that runs out in a conversion before it reads or writes a file (here as the input
// is chosen) ended the program. The window now says so, naming the run, and goes on.
TEST_F(MainFrameConversion, MemoryThatRunsOutBeforeAnyFileIsToldAndTheProgramGoesOn)
{
    const wxString input = WriteMapExtraction();
    const wxString output = m_dir.File("out.maplist");
    wxTEST_DIALOG(PressExecute(), TestSupport::ChooserWithoutMemory());
    const wxString told = "Error - Out of memory: the conversion needed more memory than this computer had free and "
                          "was stopped.";
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{told});
    EXPECT_TRUE(ActivityLog().Contains(told));
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(wxIsBusy());
    m_log.Clear();
    wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(Status(), "Done.");
    EXPECT_TRUE(TestSupport::Exists(output));
}

#ifdef HALVORIX_FAILING_ALLOCATIONS
// Memory that ran out while a map file was written, on this thread, ended the program
// (nothing caught it there), and the writer it left gave its cut file the chosen name. A
// map or carrier file's save now says so, naming the file, which keeps its earlier bytes,
// and the program goes on: the same conversion then writes the whole file. The allocation
// refused is one of those of the save, first, middle or last: on this thread one of the
// large ones (the small ones of the windows redrawn meanwhile would fail in the toolkit's
// handlers), on the carrier writer's own thread any, or for the JSON form a large one (a
// JSON document that is let go takes memory in a destructor, where running out of it
// ends the program).
TEST_F(MainFrameConversion, MemoryThatRunsOutWhileTheFileIsWrittenKeepsTheEarlierFile)
{
    // Circles around Australia: a large map.
    const wxString input = m_dir.File("wide.extraction.csv");
    AssignList rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back(ConversionFixtures::Row(i, 0, "T", 450e6 + i * 25e3, 0, 0, "Australia Wide", "Nation Net"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(input, rows));
    using Counted = FailingAllocations::Counted;
    const struct {
        int choice;
        const char* name;
        int typeIndex;
        Counted counted;
        size_t fromBytes;
    } cases[] = {
        {0, "map.maplist", 0, Counted::ThisThread, FailingAllocations::LargeBlock},
        {0, "map.kml", 4, Counted::ThisThread, FailingAllocations::LargeBlock},
        {0, "map.geojson", 5, Counted::ThisThread, FailingAllocations::LargeBlock},
        {2, "list.carriers", 0, Counted::OtherThreads, 0},
        {2, "list.carrierjson", 2, Counted::OtherThreads, FailingAllocations::LargeBlock},
    };
    const std::string earlier = "the user's earlier file";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickRadio(c.choice);
        const wxString output = m_dir.File(c.name);
        // Over the earlier file, whose question is answered last, just before the save;
        // allocations are refused from there as arm says.
        const auto convert = [&](const FailingAllocations::Arm& arm) {
            TestSupport::WriteBytes(output, earlier);
            m_log.Clear();
            wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(output, nullptr, wxID_OK, c.typeIndex),
                          TestSupport::OverwriteThen(arm));
        };
        // A save that runs out of nothing: the allocations it makes, and its file.
        const long allocations = FailingAllocations::CountIn(convert, c.counted, c.fromBytes);
        ASSERT_GE(allocations, 1);
        const std::string whole = TestSupport::ReadBytes(output);
        FailingAllocations::RefuseInTurn(convert, allocations, c.counted, c.fromBytes, [&](long) {
            EXPECT_EQ(m_log.Errors(),
                      std::vector<wxString>{"Error - Out of memory: the conversion needed more memory than this computer "
                                            "had free and was stopped.\n" +
                                            output + "\nThe earlier file was left as it was."});
            EXPECT_EQ(TestSupport::ReadBytes(output), earlier);
            EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()),
                      (std::vector<wxString>{wxFileName(output).GetFullName(), "wide.extraction.csv"}));
            EXPECT_EQ(Status(), "");
            EXPECT_FALSE(wxIsBusy());
        });
        convert([] {});
        EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
        EXPECT_EQ(TestSupport::ReadBytes(output), whole);
        EXPECT_EQ(Status(), "Done.");
        wxRemoveFile(output);
    }
}
#endif

namespace {

// A conversion's input or output is a named pipe whose other end a thread of the test
// holds: the conversion then reads or writes exactly as long as the test lets it, however
// fast the machine, and the test presses Cancel on its progress dialog meanwhile.
class MainFrameConversionCancel : public MainFrameConversion {
protected:
    // Makes the pipe at path (nothing there before).
    static void MakePipe(const wxString& path)
    {
        ASSERT_FALSE(wxFileName::Exists(path)) << path;
        ASSERT_EQ(mkfifo(path.fn_str(), 0600), 0) << path;
    }

    // Lets a thread of the test that waits to open its end of the pipe go on, when the
    // conversion never opened the other end (it then finds the pipe empty).
    static void ReleaseWaitingEnd(const wxString& path, int mode)
    {
        const int fd = open(path.fn_str(), mode | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

// Cancel while a conversion reads its input: nothing is asked or written, and the window
// says so, naming the input. Its dialog names the stage and tells the bytes read so far
// (a pipe has no size): the map conversion's two stages shared one message, and no reading
// told an amount. What was read goes to the release thread, which a cancel well into a
// register-wide extraction waited for.
TEST_F(MainFrameConversionCancel, CancelWhileReadingWritesNothingAndSaysSo)
{
    const HeldExtraction& extraction = HeldExtraction::Get();
    // A single-site PFD file held after its header, its receive site and as many
    // transmitter rows as the extraction's; the reader asks after CancelCheck::Rows rows.
    const std::string pfdFile = ConversionFixtures::PfdFile(PfdLayoutKind::Current);
    std::string pfd = pfdFile.substr(0, pfdFile.find("\r\n", pfdFile.find("\r\n") + 2) + 2);
    uint64_t pfdTold = 0;
    for (size_t i = 0; i < CancelCheck::Rows + 100; ++i) {
        pfd += "-33.8,151.1,100,20,\"L\",\"P\",\"T\",\"C\",7250.5,0.025,12.3,45.0,33.0,-150.000\r\n";
        if (i + 1 == CancelCheck::Rows)
            pfdTold = pfd.size();
    }
    const struct {
        int choice;
        const char* name;
        const std::string& start; // what the input holds when the user cancels
        const char* message;      // the dialog's message before the path
        uint64_t told;            // the bytes read when the reader asked
    } cases[] = {
        {0, "slow.extraction.csv", extraction.Start(), "Reading the extraction file (stage 1 of 2):\n",
         extraction.ToldBytes()},
        {2, "slow.extraction.csv", extraction.Start(), "Reading the input file:\n", extraction.ToldBytes()},
        {3, "slow.pfd.csv", pfd, "Reading the input file:\n", pfdTold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const wxString input = m_dir.File(c.name);
        m_log.Clear();
        ClickRadio(c.choice);
        TestSupport::FreedMemoryProbe freed;
        freed.Free();
        {
            HeldInput held(input, c.start);
            DialogDriving::CancelPresser presser(c.message + input + "\n" + ReadAmountText(c.told, 0));
            // The reader finds the end of the input once Cancel was pressed.
            held.ReleaseWhen([&presser] { return presser.Pressed(); });
            wxTEST_DIALOG(PressExecute(), FileChoice(input));
            EXPECT_TRUE(presser.Pressed());
        }
        ExpectToldOnly("Conversion cancelled while reading:\n" + input + "\nNo file was written.");
        // What it read goes back to the system.
        EXPECT_TRUE(FreedMemoryReturned(freed));
    }
    EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()), std::vector<wxString>{});
}

// Cancel while a map file is written: the writer stops there and the window says so, naming
// the file (that an earlier file is kept is the writers' own test; a pipe, written in place,
// is no file to keep, so nothing is said of it). Circles around Australia make a large GeoJSON file, drained from
// the pipe slowly enough that the dialog is up long before the end.
TEST_F(MainFrameConversionCancel, CancelWhileWritingStopsTheWriterAndSaysSo)
{
    const wxString input = m_dir.File("wide.extraction.csv");
    AssignList rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back(ConversionFixtures::Row(i, 0, "T", 450e6, 0, 0, "Australia Wide", "Nation Net"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(input, rows));
    size_t whole = 0;
    {
        // The size of the whole file, written apart.
        TestSupport::TempDir apart;
        AssignList again = rows;
        ASSERT_TRUE(ExtractionMap::Build(again, true).SaveData(apart.File("whole.geojson"), ExtractionMap::FileHeader()));
        whole = TestSupport::ReadBytes(apart.File("whole.geojson")).size();
    }
    const wxString output = m_dir.File("slow.geojson");
    MakePipe(output);
    std::atomic<size_t> drained{0};
    // Reads what the writer writes, about 6 MB a second, until it closes the pipe.
    std::thread drainer([&]() {
        const int fd = open(output.fn_str(), O_RDONLY);
        if (fd < 0)
            return;
        std::vector<char> block(1 << 16);
        for (;;) {
            const ssize_t got = read(fd, block.data(), block.size());
            if (got <= 0)
                break;
            drained += static_cast<size_t>(got);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(fd);
    });
    {
        DialogDriving::CancelPresser presser("Writing");
        wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(output, nullptr, wxID_OK, 5));
        EXPECT_TRUE(presser.Pressed());
    }
    ReleaseWaitingEnd(output, O_WRONLY);
    drainer.join();
    // Some written, far from the whole map.
    EXPECT_GT(drained.load(), 0u);
    EXPECT_LT(drained.load(), whole / 2);
    ExpectToldOnly("Conversion cancelled while writing:\n" + output);
    ASSERT_TRUE(wxRemoveFile(output));
    EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()), std::vector<wxString>{"wide.extraction.csv"});
}

// The carrier file's write showed only its elapsed time: it shows the carriers written of
// all under its path, with the time left, as the map writers show theirs. Its output is a
// pipe drained slowly until the dialog has shown an amount, then at once.
TEST_F(MainFrameConversionCancel, WritingACarrierFileShowsTheCarriersWritten)
{
    const wxString input = m_dir.File("many.extraction.csv");
    const size_t count = 3 * CCarrierList::CancelCheckEntries + 100;
    AssignList rows;
    for (size_t i = 0; i < count; ++i)
        rows.push_back(ConversionFixtures::Row(static_cast<int>(i), 0, "T", 450e6 + 25e3 * static_cast<double>(i), -33.8,
                                               151.2, "Mt Tx", "Acme"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(input, rows));
    const wxString output = m_dir.File("slow.carriers");
    MakePipe(output);
    ClickRadio(2);
    const wxString writing = "Writing the carrier file:\n" + output + "\n";
    // What the text writer tells after each of its questions.
    const wxString ofAll = " of " + FormatThousands(static_cast<double>(count)) + " carriers";
    std::vector<wxString> amounts;
    for (size_t written = CCarrierList::CancelCheckEntries; written < count; written += CCarrierList::CancelCheckEntries)
        amounts.push_back(FormatThousands(static_cast<double>(written)) + ofAll);
    std::atomic<bool> seen{false};
    wxString estimated;
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = wxDynamicCast(window, StagedProgressDialog);
            if (seen || !dialog || !dialog->IsShown() || !dialog->GetMessage().StartsWith(writing))
                continue;
            const wxString amount = dialog->GetMessage().Mid(writing.length());
            if (std::find(amounts.begin(), amounts.end(), amount) == amounts.end())
                continue;
            estimated = dialog->GetEstimatedText();
            seen = true;
        }
    });
    watcher.Start(20);
    // 4 kB every 20 ms until then: the whole file takes seconds.
    std::thread drainer([&]() {
        const int fd = open(output.fn_str(), O_RDONLY);
        if (fd < 0)
            return;
        std::vector<char> block(4096);
        while (read(fd, block.data(), block.size()) > 0) {
            if (!seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        close(fd);
    });
    wxTEST_DIALOG(PressExecute(), FileChoice(input), FileChoice(output));
    watcher.Stop();
    ReleaseWaitingEnd(output, O_WRONLY);
    drainer.join();
    EXPECT_TRUE(seen.load());
    // The times of the stage are shown, though its rate may not be known yet.
    EXPECT_NE(estimated, "");
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(Status(), "Done.");
    ASSERT_TRUE(wxRemoveFile(output));
}

#endif
