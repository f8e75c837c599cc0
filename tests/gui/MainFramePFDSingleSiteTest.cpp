// The PFD Single Site page and its run for real: the page's fields with their decimals,
// the check box and the result-type radios; EXECUTE on a synthetic SRTM tile with the
// choosers answered as a user would, the file against the PFD computed headless, the
// report and the saved preferences; and the runs that end early (no transmitters, missing
// tiles, a full disk, cancelled choosers) with their messages and no "Done.".
#include "mainframe/MainFrame.h"

#include "DialogDriving.h"
#include "FailingAllocations.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "PFDFixtures.h"
#include "TestSupport.h"
#include "base/AppClock.h"
#include "base/PreferencesFile.h"
#include "base/vowxFileCommon.h"
#include "pfd/SitePFDFile.h"
#include "propagation/PathProfile.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/validate.h>

#include <cctype>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using TestSupport::ExpectMessageBox;
using TestSupport::FailingAllocations;
using TestSupport::FileChoice;
using TestSupport::Offer;
using TestSupport::SeenBox;
using TestSupport::WaitFor;

namespace {

// The page's text fields in page order.
enum Field { SLatField, SLonField, SAltField, SNameField, AntField, PercentField, FreqField, ExtraField, FieldCount };

class MainFramePFDSingleSite : public MainFrameTileFixture {
protected:
    void SetUp() override
    {
        MainFrameTileFixture::SetUp();
        // A first start writes the file; these tests see whether the run saves it.
        if (PreferencesFile::Exists()) {
            ASSERT_TRUE(wxRemoveFile(PreferencesFile::GetPath()));
        }
        MakeModelQuietly();
        m_frame->DEMtype = 2;
        m_frame->SRTM_PATH = s_tiles->Path();
        m_frame->LAST_PATH = m_dir.Path();
        m_frame->SLat = -33.5;
        m_frame->SLon = 151.45;
        m_frame->SAlt = 40;
        m_frame->SName = "Rx Site";
        m_frame->Ant = 4.25;
        m_frame->Percent = 10;
        m_frame->Extra = 1.5;
        m_frame->Freq = 0;
        m_frame->UseExtract = true;
        m_frame->Type = 0;
        m_frame->TransferDataToWindow();
        m_frame->SyncRadioControls();
        Notebook()->ChangeSelection(MainFrame::PFDSingleSitePageIndex);

        // Two transmitters and a receiver, south first: the run puts them north first.
        Assignment far = PFDFixtures::Transmitter(-33.60, 151.60);
        far.access_id = 2001;
        far.location = "Far Site";
        far.freq_ass = 450e6;
        far.emission = "25K0F3E";
        far.emission_bandwidth = 25e3;
        far.eirp = 50;
        Assignment receiver = PFDFixtures::Transmitter(-33.45, 151.30);
        receiver.access_id = 1003;
        receiver.mode = "R";
        const Assignment omni = PFDFixtures::Transmitter(-33.45, 151.30);
        m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"), {far, receiver, omni});
        m_output = m_dir.File("result.pfd.csv");
    }

    std::vector<wxStaticBox*> Boxes() const
    {
        return BoxesOn(Notebook()->GetPage(MainFrame::PFDSingleSitePageIndex));
    }

    std::vector<wxTextCtrl*> Fields() const
    {
        std::vector<wxTextCtrl*> fields;
        for (wxStaticBox* box : Boxes()) {
            for (wxWindow* child : box->GetChildren()) {
                if (auto* field = wxDynamicCast(child, wxTextCtrl))
                    fields.push_back(field);
            }
        }
        return fields;
    }

    wxTextCtrl* FieldAt(Field field) const { return Fields().at(field); }

    // Presses EXECUTE as a click does; the controls show the inputs the test set.
    void Execute()
    {
        m_frame->TransferDataToWindow();
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        m_frame->ProcessWindowEvent(click);
    }

    // The file the run should write for m_input: the transmitters computed headless on a
    // profile of the test's own, on one thread, in location order, with the year fixed in
    // the test.
    std::string ExpectedFile(const wxString& siteName, PfdResultType type = PfdResultType::Largest) const
    {
        AssignList list;
        EXPECT_TRUE(list.LoadFromFile(m_input));
        list.RemoveReceivers();
        list.sort(CompareByLocation);
        PathProfile profile;
        PFDCalcs calcs;
        {
            wxLogNull quiet;
            calcs = PFDFixtures::SRTMGridCalcs(profile, s_tiles->Path());
        }
        calcs.Ant = m_frame->Ant;
        calcs.Threads = 1;
        const double combined = calcs.CalcListPFD(list, type, m_frame->SAlt, m_frame->SLat, m_frame->SLon);
        SitePFDFile file;
        file.Ant = m_frame->Ant;
        file.Percent = m_frame->Percent;
        file.Extra = m_frame->Extra;
        file.FreqMHz = m_frame->Freq;
        file.UseExtract = m_frame->UseExtract;
        file.Type = type;
        file.Model = DemKind::SRTM;
        const SitePFDFile::ReceiveSite site{m_frame->SLat, m_frame->SLon, m_frame->SAlt, siteName};
        const wxString text = file.Text(site, combined, list, m_input, m_output,
                                        SitePFDFile::DeclinationAt(site, 2025), 2025);
        return PFDFixtures::FileBytes(text.utf8_string());
    }

    // The epoch of every file written here is 2025.
    AppClock::FixedScope m_clock{wxDateTime(1, wxDateTime::Mar, 2030, 12)};
};

} // namespace

TEST_F(MainFramePFDSingleSite, PageShowsItsThreeBoxesBoundToTheInputs)
{
    std::vector<wxString> titles;
    for (wxStaticBox* box : Boxes()) {
        titles.push_back(box->GetLabel());
        EXPECT_EQ(box->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    }
    EXPECT_EQ(titles, (std::vector<wxString>{"Location:", "Parameters:", "Result Type:"}));
    ASSERT_EQ(Fields().size(), size_t(FieldCount));

    m_frame->SLat = -33.123456;
    m_frame->SLon = 151.5;
    m_frame->SAlt = 12.25;
    m_frame->SName = "Site \"A\", North";
    m_frame->Ant = 30;
    m_frame->Percent = 0.5;
    m_frame->Freq = 1500.125;
    m_frame->Extra = 3.25;
    m_frame->TransferDataToWindow();
    const std::vector<wxString> shown = {"-33.123456", "151.5", "12.25", "Site \"A\", North",
                                         "30",         "0.5",   "1500.125", "3.25"};
    for (int f = 0; f < FieldCount; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(FieldAt(Field(f))->GetValue(), shown[f]);
    }
    // The other way, with a name holding commas and quotes.
    FieldAt(SNameField)->ChangeValue("Hill, \"B\"");
    FieldAt(PercentField)->ChangeValue("50");
    ASSERT_TRUE(m_frame->TransferDataFromWindow());
    EXPECT_EQ(m_frame->SName, "Hill, \"B\"");
    EXPECT_EQ(m_frame->Percent, 50);

    // The site buttons reach the site handlers through their ids.
    for (int id : {ID_LOC_PFD, ID_AMG_PFD, ID_CHECKDEM_PFD}) {
        auto* button = wxDynamicCast(m_frame->FindWindow(id), wxButton);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(wxGetTopLevelParent(button), m_frame);
    }
    EXPECT_EQ(wxDynamicCast(m_frame->FindWindow(ID_LOC_PFD), wxButton)->GetLabel(), "From File...");
    EXPECT_EQ(wxDynamicCast(m_frame->FindWindow(ID_AMG_PFD), wxButton)->GetLabel(), "AMG...");
    EXPECT_EQ(wxDynamicCast(m_frame->FindWindow(ID_CHECKDEM_PFD), wxButton)->GetLabel(), "Check DEM");
}

TEST_F(MainFramePFDSingleSite, NumberFieldsRefuseADecimalBeyondTheirPrecision)
{
    struct Case {
        Field field;
        int decimals;
        const char* label;
    };
    const Case cases[] = {{SLatField, 6, "Latitude"},      {SLonField, 6, "Longitude"},
                          {SAltField, 6, "Altitude"},      {AntField, 6, "Antenna height"},
                          {PercentField, 2, "Percent Time"}, {FreqField, 6, "Frequency"},
                          {ExtraField, 2, "Extra Loss"}};
    m_frame->UseExtract = false;
    m_frame->Freq = 4000;
    m_frame->TransferDataToWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wxTextCtrl* field = FieldAt(c.field);
        const wxString most = "12." + wxString('3', c.decimals);
        field->ChangeValue(most);
        EXPECT_TRUE(m_frame->TransferDataFromWindow());
        EXPECT_EQ(m_frame->ExecuteReason(MainFrame::PFDSingleSitePageIndex), "");
        // One digit more is refused as a whole, in sight, rather than cut off as typed.
        field->ChangeValue(most + "4");
        EXPECT_FALSE(m_frame->TransferDataFromWindow());
        EXPECT_EQ(field->GetValue(), most + "4");
        EXPECT_EQ(m_frame->ExecuteReason(MainFrame::PFDSingleSitePageIndex),
                  wxString::Format("%s takes at most %d digits after the point", c.label, c.decimals));
        field->ChangeValue("10");
    }
}

TEST_F(MainFramePFDSingleSite, UseExtractDisablesTheFrequencyAndIsShared)
{
    auto* box = wxDynamicCast(m_frame->FindWindow(ID_CHECK_USEEXTRACT), wxCheckBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), "Use extraction frequencies");
    for (bool tick : {false, true, false}) {
        SCOPED_TRACE(tick);
        FieldAt(FreqField)->ChangeValue("1234.5");
        DialogDriving::ClickBox(*box, tick);
        EXPECT_EQ(m_frame->UseExtract, tick);
        EXPECT_EQ(m_frame->GridUseExtract, tick);
        EXPECT_EQ(FieldAt(FreqField)->IsEnabled(), !tick);
        // Disabled, the field keeps its value.
        EXPECT_EQ(m_frame->Freq, 1234.5);
    }
}

TEST_F(MainFramePFDSingleSite, TypeRadiosSetTheMemberAndFollowIt)
{
    const auto selected = [&](int id) { return wxDynamicCast(m_frame->FindWindow(id), wxRadioButton)->GetValue(); };
    EXPECT_EQ(wxDynamicCast(m_frame->FindWindow(ID_RADIO_TYPE_0), wxRadioButton)->GetLabel(), "Max Single PFD");
    EXPECT_EQ(wxDynamicCast(m_frame->FindWindow(ID_RADIO_TYPE_1), wxRadioButton)->GetLabel(), "Aggregate Sum PFD");
    for (int id : {ID_RADIO_TYPE_1, ID_RADIO_TYPE_0}) {
        DialogDriving::ChooseRadio(*m_frame, id);
        EXPECT_EQ(m_frame->Type, id == ID_RADIO_TYPE_1 ? 1 : 0);
    }
    struct Case {
        int type;
        bool largest;
    };
    // Type 0 selects the largest value, any other value the power sum.
    const Case cases[] = {{1, false}, {0, true}, {5, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_frame->Type = c.type;
        m_frame->SyncRadioControls();
        EXPECT_EQ(selected(ID_RADIO_TYPE_0), c.largest);
        EXPECT_EQ(selected(ID_RADIO_TYPE_1), !c.largest);
        EXPECT_EQ(m_frame->Type, c.type);
    }
}

TEST_F(MainFramePFDSingleSite, ExecuteIsEnabledWhileTheModelIsConfigured)
{
    auto* execute = wxDynamicCast(m_frame->FindWindow(wxID_OK), wxButton);
    struct Case {
        int demType;
        wxString srtmFolder;
        bool enabled;
    };
    const Case cases[] = {{2, s_tiles->Path(), true}, {2, "", false}, {0, "", true}, {9, s_tiles->Path(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demType);
        m_frame->DEMtype = c.demType;
        m_frame->SRTM_PATH = c.srtmFolder;
        m_frame->TransferDataToWindow();
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(execute->IsEnabled(), c.enabled);
    }
}

TEST_F(MainFramePFDSingleSite, ExecuteWritesTheTransmittersInLocationOrder)
{
    ASSERT_FALSE(PreferencesFile::Exists());
    Offer in;
    Offer out;
    // Typed without its extension, which the chosen type adds.
    wxTEST_DIALOG(Execute(), FileChoice(m_input, &in), FileChoice(m_dir.File("result"), &out));

    EXPECT_EQ(in.title, "Select Extraction Input File...");
    EXPECT_EQ(in.wildcard, voFileCommon::OfferedTypes(ExtractionOpenFilter));
    EXPECT_EQ(out.title, "PFD Output File Name...");
    EXPECT_EQ(out.wildcard, voFileCommon::OfferedTypes(MainFrame::PfdFileFilter));
    EXPECT_EQ(out.name, "Rx_Site-SRTM-sites.pfd.csv");
    EXPECT_EQ(out.folder, m_dir.Path());

    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_EQ(Shown(wxLOG_Message), std::vector<wxString>{"Calculated PFD at single site for 2 Assignments.\n"});
    EXPECT_EQ(Status(), "Done.");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(ModelCleared());

    const std::string bytes = TestSupport::ReadBytes(m_output);
    EXPECT_EQ(bytes, ExpectedFile("Rx Site"));
    // North first, then south; the receiver has no row; every transmitter has a PFD.
    const wxArrayString lines = wxSplit(wxString::FromUTF8(bytes.substr(3)), '\n', 0);
    ASSERT_GT(lines.size(), 6u);
    EXPECT_TRUE(lines[1].StartsWith("-33.50000,151.45000,40,4,\"Rx Site\",\"RECEIVE SITE\"")) << lines[1];
    EXPECT_TRUE(lines[1].EndsWith(",\"Maximum Single PFD level\"\r")) << lines[1];
    EXPECT_TRUE(lines[2].StartsWith("-33.45000,151.30000,")) << lines[2];
    EXPECT_TRUE(lines[3].StartsWith("-33.60000,151.60000,")) << lines[3];
    EXPECT_EQ(lines[4], "\r");
    for (int row : {2, 3})
        EXPECT_FALSE(lines[row].Contains("N/A")) << lines[row];

    // The preferences were saved before the run, with the inputs of the run.
    ASSERT_TRUE(PreferencesFile::Exists());
    EXPECT_NE(TestSupport::ReadBytes(PreferencesFile::GetPath()).find("Ant=4.250"), std::string::npos);
    TestSupport::ExpectInOrder(ActivityLog(), {"\"PFD Single Site (Rx Site), Input file: " + m_input + "\"",
                                               "\"Saved preferences.\""});
}

TEST_F(MainFramePFDSingleSite, EmptySiteNameIsTestSite)
{
    // A name of blanks proposed "___-SRTM-sites.pfd.csv" and wrote the blanks as the site.
    for (const wxString name : {"", "   "}) {
        SCOPED_TRACE("\"" + name + "\"");
        m_frame->SName = name;
        // The user takes the proposed name.
        m_output = m_dir.File("Test_Site-SRTM-sites.pfd.csv");
        wxRemoveFile(m_output);
        Offer out;
        wxTEST_DIALOG(Execute(), FileChoice(m_input), FileChoice(m_output, &out));
        EXPECT_TRUE(out.name.StartsWith("Test_Site-")) << out.name;
        EXPECT_EQ(out.name, "Test_Site-SRTM-sites.pfd.csv");
        EXPECT_EQ(TestSupport::ReadBytes(m_output), ExpectedFile("Test Site"));
        EXPECT_TRUE(ActivityLog().Contains("\"PFD Single Site (" + name + "), Input file: "));
    }
}

TEST_F(MainFramePFDSingleSite, ReceiversOnlyFileEndsBeforeTheOutputChooser)
{
    Assignment receiver = PFDFixtures::Transmitter(-33.45, 151.30);
    receiver.mode = "R";
    const wxString input = PFDFixtures::WriteExtraction(m_dir.File("receivers.extraction.csv"), {receiver});
    // Only the input chooser: an output chooser would fail the test.
    wxTEST_DIALOG(Execute(), FileChoice(input));
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Extraction file contains no transmitters:\n " + input});
    EXPECT_TRUE(Shown(wxLOG_Message).empty());
    EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()),
              (std::vector<wxString>{"receivers.extraction.csv", "sites.extraction.csv"}));
    EXPECT_FALSE(PreferencesFile::Exists());
    EXPECT_NE(Status(), "Done.");
}

// Any file was taken as an extraction: a KML gave a result file of nonsense rows. It is
// refused as the conversions refuse it; an extraction a spreadsheet wrote back is not.
TEST_F(MainFramePFDSingleSite, AFileOfAnotherKindIsRefusedBeforeTheOutputChooser)
{
    const wxString kml = m_dir.File("sites.kml");
    TestSupport::WriteBytes(kml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml><Document><Placemark><Point>"
                                 "<coordinates>151.2,-33.8</coordinates></Point></Placemark></Document></kml>\n");
    // Only the input chooser: an output chooser would fail the test.
    wxTEST_DIALOG(Execute(), FileChoice(kml));
    EXPECT_EQ(m_log.Errors(),
              std::vector<wxString>{"Not an extraction file (its first line is not an extraction file header):\n" + kml});
    EXPECT_TRUE(Shown(wxLOG_Message).empty());
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_FALSE(wxIsBusy());

    // The header in capitals with an empty column after it.
    m_log.Clear();
    std::string bytes = TestSupport::ReadBytes(m_input);
    const size_t headerEnd = bytes.find("\r\n");
    for (size_t i = 0; i < headerEnd; ++i)
        bytes[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[i])));
    bytes.insert(headerEnd, ",");
    const wxString resaved = m_dir.File("resaved.csv");
    TestSupport::WriteBytes(resaved, bytes);
    wxTEST_DIALOG(Execute(), FileChoice(resaved), FileChoice(m_output, nullptr, wxID_CANCEL));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
}

TEST_F(MainFramePFDSingleSite, FullDiskIsAnErrorAndNotDone)
{
    if (!wxFileName::Exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Through a name of the chosen type: a device is no regular file, so the chooser does
    // not ask about overwriting it.
    const wxString full = m_dir.File("full.pfd.csv");
    ASSERT_EQ(symlink("/dev/full", full.fn_str()), 0);
    wxTEST_DIALOG(Execute(), FileChoice(m_input), FileChoice(full));
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error Writing to File: " + full + "\nNo space left on device."})
        << m_log.AllText();
    EXPECT_TRUE(Shown(wxLOG_Message).empty());
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(ModelCleared());
}

// Memory that runs out in a run before it has its output (here as its input is chosen)
// ended the program. The window now says so, naming the run, and goes on.
TEST_F(MainFramePFDSingleSite, MemoryThatRunsOutBeforeAnyFileIsToldAndTheProgramGoesOn)
{
    wxTEST_DIALOG(Execute(), TestSupport::ChooserWithoutMemory());
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error - Out of memory: the single site PFD calculation needed "
                                                    "more memory than this computer had free and was stopped."});
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(ModelCleared());
    m_log.Clear();
    wxTEST_DIALOG(Execute(), FileChoice(m_input), FileChoice(m_output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(Status(), "Done.");
}

#ifdef HALVORIX_FAILING_ALLOCATIONS
// Memory that ran out while the run computed or wrote its file ended the program. The run
// now says so, naming the file it was to write, which keeps its earlier bytes;
// the model goes, and the next run writes the whole file. The allocation refused is one
// of the large ones of this thread (the small ones of the windows redrawn meanwhile would
// fail in the toolkit's handlers) from the output's choice on: first, middle or last, the
// last in the file's writing.
TEST_F(MainFramePFDSingleSite, MemoryThatRunsOutInTheRunKeepsTheEarlierFile)
{
    // Enough transmitters for a file written in large blocks.
    std::vector<Assignment> transmitters;
    for (int i = 0; i < 400; ++i) {
        Assignment a = PFDFixtures::Transmitter(-33.40 - 0.0005 * i, 151.30);
        a.access_id = 3000 + i;
        a.location = "Transmitter site with a name long enough to fill the row";
        transmitters.push_back(a);
    }
    const wxString input = PFDFixtures::WriteExtraction(m_dir.File("many.extraction.csv"), transmitters);
    const FailingAllocations::Counted counted = FailingAllocations::Counted::ThisThread;
    const std::string earlier = "the user's earlier file";
    // Over the earlier file, whose question is answered just before the run computes;
    // allocations are refused from there as arm says.
    const auto run = [&](const FailingAllocations::Arm& arm) {
        TestSupport::WriteBytes(m_output, earlier);
        m_log.Clear();
        wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output), TestSupport::OverwriteThen(arm));
    };
    const long allocations = FailingAllocations::CountIn(run, counted, FailingAllocations::LargeBlock);
    ASSERT_GE(allocations, 1);
    const std::string whole = TestSupport::ReadBytes(m_output);
    const wxString cause = "Error - Out of memory: the single site PFD calculation needed more memory than this "
                           "computer had free and was stopped.";
    const wxString named = cause + "\n" + m_output + "\nThe earlier file was left as it was.";
    FailingAllocations::RefuseInTurn(run, allocations, counted, FailingAllocations::LargeBlock, [&](long) {
        const std::vector<wxString> errors = m_log.Errors();
        ASSERT_EQ(errors.size(), 1u) << m_log.AllText();
        // Chosen before the run computes, the file is named wherever the run stopped.
        EXPECT_EQ(errors[0], named);
        EXPECT_TRUE(Shown(wxLOG_Message).empty()) << m_log.AllText();
        EXPECT_EQ(TestSupport::ReadBytes(m_output), earlier);
        EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()),
                  (std::vector<wxString>{"many.extraction.csv", "result.pfd.csv", "sites.extraction.csv"}));
        EXPECT_EQ(Status(), "");
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(ModelCleared());
    });
    run([] {});
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(TestSupport::ReadBytes(m_output), whole);
    EXPECT_EQ(Status(), "Done.");
}
#endif

TEST_F(MainFramePFDSingleSite, MissingTilesQuestionCanStopTheRun)
{
    // The receive site lies north of the only tile.
    m_frame->SLat = -32.5;
    SeenBox question;
    wxTEST_DIALOG(Execute(), FileChoice(m_input), FileChoice(m_output), ExpectMessageBox(wxID_CANCEL, question));
    EXPECT_EQ(question.caption, "Please confirm");
    EXPECT_TRUE(question.message.StartsWith("Missing HGT files:\n\nS33E151.hgt\n")) << question.message;
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_TRUE(Shown(wxLOG_Message).empty());
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(ModelCleared());
}

TEST_F(MainFramePFDSingleSite, CancelledChoosersEndWithoutAMessage)
{
    struct Case {
        const char* name;
        bool cancelInput;
    };
    const Case cases[] = {{"input chooser", true}, {"output chooser", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cancelInput) {
            wxTEST_DIALOG(Execute(), FileChoice(m_input, nullptr, wxID_CANCEL));
        } else {
            wxTEST_DIALOG(Execute(), FileChoice(m_input), FileChoice(m_output, nullptr, wxID_CANCEL));
        }
        EXPECT_TRUE(m_log.Messages().empty());
        EXPECT_FALSE(TestSupport::Exists(m_output));
        EXPECT_FALSE(PreferencesFile::Exists());
    }
}

#ifndef __WINDOWS__

// The reading of the extraction file had no Cancel, and Escape and closing its dialog did
// nothing, for seconds on a large extraction. Each of them stops the run: nothing more is
// asked, nothing written, and the window says so, naming the file; the memory read goes
// back to the system.
TEST_F(MainFramePFDSingleSite, CancelWhileReadingTheExtractionEndsTheRun)
{
    const wxString input = m_dir.File("slow.extraction.csv");
    CancelEachWayWhileReadingTheChosenInput(input, [&] { Execute(); }, [&] {
        ExpectToldOnly("Single site PFD calculation cancelled while reading:\n" + input + "\nNo file was written.");
        EXPECT_TRUE(ModelCleared());
    });
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_FALSE(PreferencesFile::Exists());
}

#endif

TEST_F(MainFramePFDSingleSite, TransmittersWithoutAPositionAreToldInTheReport)
{
    // One of them gave the largest PFD of the file and nothing said why.
    Assignment everywhere = PFDFixtures::Transmitter(0.0, 0.0);
    everywhere.access_id = 3001;
    everywhere.location = "Australia Wide";
    Assignment near = PFDFixtures::Transmitter(-33.45, 151.30);
    const wxString input = PFDFixtures::WriteExtraction(m_dir.File("wide.extraction.csv"), {near, everywhere});
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(Shown(wxLOG_Message),
              std::vector<wxString>{"Calculated PFD at single site for 2 Assignments.\n1 transmitter has no position "
                                    "(Australia-wide assignments have none): it is taken at the receive point itself, "
                                    "with no path loss.\n"});
    EXPECT_EQ(Status(), "Done.");

    // In an aggregate it swamped the transmitters around the site: the report gives their
    // aggregate alone beside the file's.
    m_log.Clear();
    ASSERT_TRUE(wxRemoveFile(m_output));
    m_frame->Type = 1;
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    const wxArrayString lines = wxSplit(wxString::FromUTF8(TestSupport::ReadBytes(m_output).substr(3)), '\n', 0);
    ASSERT_GT(lines.size(), 4u);
    // The receive site's row ends with the aggregate and its kind, each transmitter's with
    // its PFD; the one without a position comes first (latitude 0).
    const wxString combined = lines[1].BeforeLast(',').AfterLast(',');
    ASSERT_TRUE(lines[3].StartsWith("-33.45000,151.30000,")) << lines[3];
    const wxString positioned = lines[3].BeforeLast('\r').AfterLast(',');
    EXPECT_EQ(Shown(wxLOG_Message),
              std::vector<wxString>{"Calculated PFD at single site for 2 Assignments.\n1 transmitter has no position "
                                    "(Australia-wide assignments have none): it is taken at the receive point itself, "
                                    "with no path loss.\nThe aggregate of the transmitter with a position alone is " +
                                    positioned + " dBW/m2.Hz, beside the file's " + combined +
                                    ", which includes the 1 without one.\n"});
}

// A typo in the position of an edited extraction row ("abc", "1e999", a blank latitude
// beside a good longitude) made the row a transmitter without a position, taken at the
// site with no path loss: one raised the aggregate by tens of dB. Such a row has no PFD in
// the file, the aggregate is that of the others, and the report names it apart from those
// without a position.
TEST_F(MainFramePFDSingleSite, TransmittersWhosePositionIsUnreadableGiveNoPFDAndAreNamed)
{
    const Assignment near = PFDFixtures::Transmitter(-33.45, 151.30);
    std::string nearRow;
    near.FormatCSVLine(nearRow);
    std::vector<std::string> rows{nearRow};
    wxString named;
    for (const std::string& row : PFDFixtures::UnreadablePositionRows(near, 4001, named))
        rows.push_back(row);
    const wxString input = PFDFixtures::WriteExtractionRows(m_dir.File("typo.extraction.csv"), rows);
    m_frame->Type = 1;
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    // Named as a warning: the file's rows need mending.
    EXPECT_EQ(m_log.Warnings(),
              std::vector<wxString>{"Calculated PFD at single site for 6 Assignments.\n" + named});
    EXPECT_TRUE(Shown(wxLOG_Message).empty());
    EXPECT_EQ(Status(), "Done.");
    const wxArrayString lines = wxSplit(wxString::FromUTF8(TestSupport::ReadBytes(m_output).substr(3)), '\n', 0);
    ASSERT_GT(lines.size(), 8u);
    // The receive site's row, then the transmitters in location order: those read at 0,0
    // first, then the one at a negative longitude, then the good one, whose PFD alone is
    // the aggregate.
    const wxString combined = lines[1].BeforeLast(',').AfterLast(',');
    ASSERT_TRUE(lines[7].StartsWith("-33.45000,151.30000,")) << lines[7];
    EXPECT_EQ(lines[7].BeforeLast('\r').AfterLast(','), combined);
    for (size_t i = 2; i < 7; ++i) {
        SCOPED_TRACE(i);
        // No PFD, and neither position, distance nor azimuths: written as zeros, they were
        // the row of a transmitter without a position.
        EXPECT_TRUE(lines[i].StartsWith(",,")) << lines[i];
        EXPECT_TRUE(lines[i].Contains(",\"Typo Hill\",")) << lines[i];
        EXPECT_TRUE(lines[i].EndsWith(",,,,\"N/A\"\r")) << lines[i];
    }

    // Beside an assignment without a position (two zeros) the aggregate of those with one
    // counts the good transmitter alone.
    m_log.Clear();
    ASSERT_TRUE(wxRemoveFile(m_output));
    Assignment everywhere = near;
    everywhere.access_id = 3001;
    rows.push_back(PFDFixtures::RowWithPosition(everywhere, "0", "0"));
    PFDFixtures::WriteExtractionRows(input, rows);
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    const wxArrayString again = wxSplit(wxString::FromUTF8(TestSupport::ReadBytes(m_output).substr(3)), '\n', 0);
    ASSERT_GT(again.size(), 9u);
    EXPECT_EQ(m_log.Warnings(),
              std::vector<wxString>{"Calculated PFD at single site for 7 Assignments.\n1 transmitter has no position "
                                    "(Australia-wide assignments have none): it is taken at the receive point itself, "
                                    "with no path loss.\nThe aggregate of the transmitter with a position alone is " +
                                    combined + " dBW/m2.Hz, beside the file's " +
                                    again[1].BeforeLast(',').AfterLast(',') + ", which includes the 1 without one.\n" +
                                    named});
}

// 127,927 transmitters took 3 min 50 s on one processor of eight. A list of several
// pieces is computed on every processor: each row as on one thread, in location order, and
// each message raised once, in list order.
TEST_F(MainFramePFDSingleSite, ManyTransmittersGiveTheFileAndMessagesOfOneThread)
{
    std::vector<Assignment> records;
    for (int i = 0; i < 900; ++i) {
        const bool north = i % 3 != 0;
        Assignment a = PFDFixtures::Transmitter(north ? -33.40 - 0.001 * (i % 40) : -33.60, 151.30 + 0.002 * (i % 70));
        a.access_id = 6000 + i;
        a.freq_ass = (0.5 + i % 7) * 1e9;
        if (i % 11 == 0 && north) {
            a.eirp = 0;
        } else if (!north && i % 2 == 0) {
            // A low-gain directional antenna below 1 GHz: the pattern's warning.
            a.freq_ass = 450e6;
            a.ant_az = "90";
            a.ant_bw = 60;
            a.ant_gain = 2;
            a.tx_power = 1;
        }
        records.push_back(a);
    }
    const wxString input = PFDFixtures::WriteExtraction(m_dir.File("many.extraction.csv"), records);
    m_input = input;
    m_frame->Type = 1;
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(m_log.Warnings(), std::vector<wxString>{"Calculated PFD at single site for 900 Assignments.\n\n"
                                                      "No off-axis calcs for this case yet!!\nOmni Transmitter with "
                                                      "eirp and tx_power both zero!\n"
                                                      "No off-axis calcs for this case yet!!\nFrequency < 1GHz, and "
                                                      "gain<3.7dBi."});
    EXPECT_EQ(TestSupport::ReadBytes(m_output), ExpectedFile("Rx Site", PfdResultType::PowerSum));
    EXPECT_EQ(Status(), "Done.");
}

// A transmitter whose designator states no bandwidth was written with 0 MHz and "N/A",
// "its emission bandwidth is 0 or less": it takes the bandwidth its extraction row holds
// in column 66, and gives its PFD.
TEST_F(MainFramePFDSingleSite, ATransmitterWithoutDesignatorTakesItsWrittenBandwidth)
{
    Assignment written = PFDFixtures::Transmitter(-33.45, 151.30);
    written.emission = "";
    written.emission_bandwidth = 11000;
    const wxString input = PFDFixtures::WriteExtraction(m_dir.File("written.extraction.csv"), {written});
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(Shown(wxLOG_Message), std::vector<wxString>{"Calculated PFD at single site for 1 Assignments.\n"});
    const wxArrayString lines = wxSplit(wxString::FromUTF8(TestSupport::ReadBytes(m_output).substr(3)), '\n', 0);
    ASSERT_GT(lines.size(), 3u);
    // The frequency and the bandwidth, in MHz.
    EXPECT_TRUE(lines[2].Contains(",1000.000000,0.011000,")) << lines[2];
    EXPECT_FALSE(lines[2].Contains("N/A")) << lines[2];
}

TEST_F(MainFramePFDSingleSite, AnFMFrequencyIsComputedAndToldInTheReport)
{
    // 88 MHz greyed EXECUTE, though the same transmitters were computed at 88 MHz when
    // the frequency came from the extraction.
    m_frame->UseExtract = false;
    m_frame->Freq = 88;
    m_frame->TransferDataToWindow();
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(m_frame->FindWindow(wxID_OK)->IsEnabled()) << Status();
    wxTEST_DIALOG(Execute(), FileChoice(m_input), FileChoice(m_output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(Shown(wxLOG_Message),
              std::vector<wxString>{"Calculated PFD at single site for 2 Assignments.\nThe frequency, 88 MHz, lies "
                                    "outside 100 to 50000 MHz, the range of the path loss method (ITU-R P.452): the "
                                    "path losses are extrapolated.\n"});
    EXPECT_EQ(Status(), "Done.");
    const wxString text = wxString::FromUTF8(TestSupport::ReadBytes(m_output));
    EXPECT_FALSE(text.Contains("N/A")) << text;
}

TEST_F(MainFramePFDSingleSite, EachWarningIsRaisedOncePerRun)
{
    // Every low-gain directional transmitter below 1 GHz raised the same antenna warning:
    // thousands of identical lines in a large extraction's report.
    Assignment low = PFDFixtures::Transmitter(-33.45, 151.30);
    low.freq_ass = 450e6;
    low.ant_az = "90";
    low.ant_bw = 60;
    low.ant_gain = 2;
    low.tx_power = 1;
    Assignment second = low;
    second.access_id = 1002;
    Assignment third = low;
    third.access_id = 1003;
    third.latitude = -33.46;
    const wxString input = PFDFixtures::WriteExtraction(m_dir.File("low.extraction.csv"), {low, second, third});
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    // In the report, once, as a warning: the run did its work. It was an error box of its
    // own among others, which the toolkit showed in a list that cut each line.
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(m_log.Warnings(), std::vector<wxString>{"Calculated PFD at single site for 3 Assignments.\n\n"
                                                      "No off-axis calcs for this case yet!!\nFrequency < 1GHz, and "
                                                      "gain<3.7dBi."});
    EXPECT_TRUE(Shown(wxLOG_Message).empty());
    EXPECT_EQ(Status(), "Done.");
}

TEST_F(MainFramePFDSingleSite, AnAggregateWithoutAnyPFDIsNoPFD)
{
    // A mode the PFD does not know gives no PFD, without a message.
    Assignment silent = PFDFixtures::Transmitter(-33.45, 151.30);
    silent.mode = "X";
    Assignment other = silent;
    other.access_id = 1002;
    const wxString input = PFDFixtures::WriteExtraction(m_dir.File("silent.extraction.csv"), {silent, other});
    m_frame->Type = 1;
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    const wxArrayString lines = wxSplit(wxString::FromUTF8(TestSupport::ReadBytes(m_output).substr(3)), '\n', 0);
    ASSERT_GT(lines.size(), 3u);
    // It was "-995.990,\"Aggregate Sum of all PFD levels\"": a level where there is none.
    EXPECT_TRUE(lines[1].EndsWith(",\"N/A\"\r")) << lines[1];
    EXPECT_TRUE(lines[2].EndsWith(",\"N/A\"\r")) << lines[2];
    EXPECT_TRUE(lines[3].EndsWith(",\"N/A\"\r")) << lines[3];
    // It said it calculated the PFD, and nowhere that none was obtained, or why.
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(m_log.Warnings(), std::vector<wxString>{"Calculated PFD at single site for 2 Assignments.\n"
                                                      "None of the 2 transmitters gave a PFD at the receive site:\n"
                                                      "2 have a mode other than T and T/R.\n"});
    EXPECT_EQ(Status(), "Done.");
}

TEST_F(MainFramePFDSingleSite, NoPFDFromTransmittersWithoutPowerIsToldWithWhy)
{
    Assignment noPower = PFDFixtures::Transmitter(-33.45, 151.30);
    noPower.eirp = 0;
    Assignment second = noPower;
    second.access_id = 1002;
    const wxString input = PFDFixtures::WriteExtraction(m_dir.File("nopower.extraction.csv"), {noPower, second});
    wxTEST_DIALOG(Execute(), FileChoice(input), FileChoice(m_output));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(m_log.Warnings(),
              std::vector<wxString>{"Calculated PFD at single site for 2 Assignments.\n"
                                    "None of the 2 transmitters gave a PFD at the receive site:\n"
                                    "2 have neither eirp nor tx_power.\n\n"
                                    "No off-axis calcs for this case yet!!\nOmni Transmitter with eirp and tx_power "
                                    "both zero!"});
}

TEST_F(MainFramePFDSingleSite, WithoutTheTopographyTheRunSaysWhichFileAndWhere)
{
    TestSupport::TempDir bare;
    TerrainFixtures::ScopedProgramFolder program(bare.Path());
    TerrainFixtures::ScopedMapMissing noTopography(TerrainFixtures::GlobalMap::Topography,
                                                   PFDFixtures::FlatSeaFields());
    m_frame->DEMtype = 0;
    // Refused before any file is asked for; it asked for both, then refused under the
    // heading "Path Profile Error.".
    TestSupport::ExpectNoDialog([&] { Execute(); });
    EXPECT_EQ(m_log.Errors(),
              std::vector<wxString>{"DEM Error - PFD Single Site.\nThe ITU-R topography cannot be loaded: " +
                                    TerrainFixtures::NotFoundClause("ITURTopo2019.dat") +
                                    ".\nPlace ITURTopo2019.dat in the program folder or in the per-user data folder "
                                    "(searched in this order), or choose another elevation model on the Data "
                                    "Sources page.\n"});
    EXPECT_TRUE(m_log.AllText().Contains(bare.Path())) << m_log.AllText();
    EXPECT_TRUE(Shown(wxLOG_Message).empty());
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(ModelCleared());
}
