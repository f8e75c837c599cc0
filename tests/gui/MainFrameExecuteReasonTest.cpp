// Why EXECUTE is unavailable, for real: text typed through the display into every page's
// number fields (each key through the field's validator) makes EXECUTE available or not and
// puts the reason in the status bar's first field; the reason keeps out of a run's
// progress words and of a report while it stays the same, and goes when the fault goes.
// Every number field shows the widest coordinate whole.
#include "mainframe/MainFrame.h"

#include "DialogDriving.h"
#include "MainFrameFixture.h"
#include "widgets/NumberFieldValidator.h"
#include "workers/MainFrameIds.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <functional>
#include <limits>
#include <vector>

using TestSupport::WaitFor;

namespace {

// The number fields of each page, in the order the page makes them.
enum ExtractionField { LowFreq, HighFreq, CentreLat, Range, CentreLon };
enum PathField { TxLat, TxLon, TxAlt, TxAnt, RxLat, RxLon, RxAlt, RxAnt, PathFreq };
enum GridField { Top, Left, Bottom, Right, LatStep, LonStep, GridAnt, GridPercent, GridFreq, GridExtra };
enum SiteField { SiteLat, SiteLon, SiteAlt, SiteAnt, SitePercent, SiteFreq, SiteExtra };

// Reports "Working" until it is cancelled, then ends.
class UntilCancelledThread : public WorkerThread {
public:
    explicit UntilCancelledThread(WorkerHost* host) : m_host(host) {}

protected:
    ExitCode Entry() override
    {
        while (!m_host->IsCancelled() && !TestDestroy())
            wxMilliSleep(2);
        m_host->FinishWork("Terminated by user", ID_EXTRACT_THREAD, RunEnd::Completed);
        return 0;
    }

private:
    WorkerHost* m_host;
};

class MainFrameExecuteReason : public MainFrameFixture {
protected:
    // Every page with a run able to run, its number fields all in use: the current register
    // with a folder, the frequency and range filters ticked, the path ends apart with the
    // loss calculated, both PFD pages at their own frequency; the ITU-R model.
    void MakeEveryPageRunnable()
    {
        MainFrame& f = *m_frame;
        f.DBtype = 1;
        f.RRL_PATH = "/data/rrl";
        f.DEMtype = 0;
        f.Lofreq = 3625;
        f.Hifreq = 4200;
        f.Lat = -34;
        f.Lon = 151;
        f.Range = 100;
        f.Site.clear();
        f.P1Lat = -34;
        f.P1Lon = 151;
        f.P1Alt = 20;
        f.P1Ant = 10;
        f.P2Lat = -33.5;
        f.P2Lon = 151;
        f.P2Alt = 30;
        f.P2Ant = 10;
        f.PFreq = 4000;
        f.DataSource = 0;
        f.SLat = -34;
        f.SLon = 151;
        f.SAlt = 0;
        f.Ant = f.GridAnt = 2;
        f.Percent = f.GridPercent = 50;
        f.Freq = f.GridFreq = 4000;
        f.Extra = f.GridExtra = 0;
        f.TopLat = f.DataTopLat = -33;
        f.LeftLon = f.DataLeftLon = 150;
        f.BotLat = f.DataBotLat = -35;
        f.RightLon = f.DataRightLon = 152;
        f.LatStep = f.DataLatStep = f.LonStep = f.DataLonStep = 0.1;
        // A text a field refused stays until its member changes: the last case's is
        // cleared first.
        for (size_t page = 0; page < Notebook()->GetPageCount(); ++page) {
            for (wxTextCtrl* field : NumberFieldsOn(static_cast<int>(page)))
                field->ChangeValue("0");
        }
        f.TransferDataToWindow();
        for (int id : {ID_CHECK_SITESEARCH, ID_CHECK_CLIENTSEARCH, ID_CHECK_STATESEARCH, ID_CHECK_AREASEARCH,
                       ID_CHECK_SERVICESEARCH, ID_CHECK_USEEXTRACT, ID_CHECK_GRIDUSEEXTRACT})
            Tick(id, false);
        for (int id : {ID_CHECK_FREQSEARCH, ID_CHECK_LOCSEARCH, ID_CHECK_CALCLOSS})
            Tick(id, true);
    }

    void Tick(int id, bool tick) { DialogDriving::TickBox(*m_frame, id, tick); }

    static void Type(wxTextCtrl& field, const wxString& text)
    {
        ASSERT_TRUE(DialogDriving::TypeInto(&field, text)) << "typed \"" << text << "\", the field shows \"" << field.GetValue() << "\"";
    }
};

} // namespace

TEST_F(MainFrameExecuteReason, EachPageSaysWhichFieldKeepsExecuteUnavailable)
{
    const int Extraction = MainFrame::ExtractionPageIndex;
    const int Path = MainFrame::PathProfilePageIndex;
    const int DataGrid = MainFrame::DataMapGridPageIndex;
    const int Site = MainFrame::PFDSingleSitePageIndex;
    const int PFDGrid = MainFrame::PFDMapGridPageIndex;
    const struct {
        int page;
        int field; // -1: nothing typed
        const char* typed;
        bool enabled;
        const char* status; // the first field of the status bar
        std::function<void(MainFrame&)> before = nullptr; // then the text is typed
        std::function<void(MainFrame&)> after = nullptr;
    } cases[] = {
        {Extraction, -1, "", true, ""},
        // A blank Low Freq ran the search with the value it held before, out of sight.
        {Extraction, LowFreq, "", false, "Low Freq is empty"},
        {Extraction, LowFreq, "-", false, "Low Freq is not a number"},
        {Extraction, LowFreq, ".", false, "Low Freq is not a number"},
        {Extraction, LowFreq, "-1", false, "Low Freq must not be negative"},
        {Extraction, HighFreq, "0", false, "High Freq must be above 0"},
        {Extraction, HighFreq, "3000", false, "High Freq must not be below Low Freq"},
        {Extraction, HighFreq, "3625", true, ""},
        {Extraction, CentreLat, "", false, "Latitude is empty"},
        {Extraction, CentreLat, "95", false, "Latitude must be from -90 to 90"},
        {Extraction, CentreLat, "-90", true, ""},
        {Extraction, CentreLon, "500", false, "Longitude must be from -360 to 360"},
        {Extraction, CentreLon, "-360", true, ""},
        {Extraction, Range, "", false, "Range is empty"},
        {Extraction, Range, "0", false, "Range must be above 0"},
        {Extraction, LowFreq, "", true, "", nullptr, [&](MainFrame&) { Tick(ID_CHECK_FREQSEARCH, false); }},
        {Extraction, -1, "", false, "No filter is ticked",
         [&](MainFrame&) {
             Tick(ID_CHECK_FREQSEARCH, false);
             Tick(ID_CHECK_LOCSEARCH, false);
         }},
        {Extraction, -1, "", false, "Site Name is empty", [&](MainFrame&) { Tick(ID_CHECK_SITESEARCH, true); }},
        {Extraction, -1, "", false, "SPECTRA register folder is not set (Data Sources)",
         [](MainFrame& f) { f.RRL_PATH.clear(); }},
        {Extraction, -1, "", false, "Old-Style CD register folder is not set (Data Sources)",
         [](MainFrame& f) { f.DBtype = 0; }},

        {Path, -1, "", true, ""},
        // Latitude 95 drew a path thousands of kilometres long over the pole.
        {Path, TxLat, "95", false, "Transmit Site Latitude must be from -90 to 90"},
        {Path, TxLat, "", false, "Transmit Site Latitude is empty"},
        {Path, TxLon, "361", false, "Transmit Site Longitude must be from -360 to 360"},
        {Path, TxAlt, "", false, "Transmit Site Altitude is empty"},
        {Path, TxAlt, "-12.5", true, ""},
        // A negative antenna height was drawn as a mast pointing down.
        {Path, TxAnt, "-1", false, "Transmit Site Antenna Height must not be negative"},
        {Path, RxLat, "-34", false, "Transmit and receive sites are the same point"},
        // Ends 0.2 m apart left EXECUTE grey without a word.
        {Path, RxLat, "-34.000002", false, "Transmit and receive sites are the same point"},
        {Path, RxLon, "-", false, "Receive Site Longitude is not a number"},
        {Path, RxAnt, "-0.5", false, "Receive Site Antenna Height must not be negative"},
        // 2000000 MHz ran and ended in a warning box cut off at "Your freq...".
        {Path, PathFreq, "2000000", false, "Frequency must be above 0 and at most 1000000 MHz"},
        {Path, PathFreq, "1000001", false, "Frequency must be above 0 and at most 1000000 MHz"},
        {Path, PathFreq, "1000000", true, ""},
        // FM broadcast: greyed at "must be from 100 to 50000 MHz" though the loss takes it.
        {Path, PathFreq, "88", true, ""},
        {Path, PathFreq, "0", false, "Frequency must be above 0 and at most 1000000 MHz"},
        {Path, PathFreq, "", false, "Frequency is empty"},
        {Path, PathFreq, "50000", true, ""},
        {Path, PathFreq, "", true, "", nullptr, [&](MainFrame&) { Tick(ID_CHECK_CALCLOSS, false); }},
        {Path, -1, "", false, "SRTM folder is not set (Data Sources)", [](MainFrame& f) { f.DEMtype = 2; }},

        {DataGrid, -1, "", true, ""},
        {DataGrid, Top, "95", false, "Top Left Latitude must be from -90 to 90"},
        {DataGrid, Top, "-36", false, "Top Left Latitude must be above Bottom Right Latitude"},
        {DataGrid, Left, "", false, "Top Left Longitude is empty"},
        {DataGrid, Bottom, "-91", false, "Bottom Right Latitude must be from -90 to 90"},
        {DataGrid, Right, "149", false, "Bottom Right Longitude must be above Top Left Longitude"},
        {DataGrid, LatStep, "0", false, "Latitude step size must be above 0"},
        {DataGrid, LonStep, "-0.1", false, "Longitude step size must be above 0"},
        {DataGrid, LonStep, ".", false, "Longitude step size is not a number"},
        {DataGrid, -1, "", false, "Contour file is not set (Data Sources)", [](MainFrame& f) { f.DEMtype = 3; }},
        {DataGrid, -1, "", true, "",
         [](MainFrame& f) {
             f.DEMtype = 3;
             f.DataSource = 1;
         }},

        {Site, -1, "", true, ""},
        {Site, SiteLat, "-90.5", false, "Latitude must be from -90 to 90"},
        {Site, SiteLon, "", false, "Longitude is empty"},
        {Site, SiteAlt, "", false, "Altitude is empty"},
        {Site, SiteAnt, "-2", false, "Antenna height must not be negative"},
        {Site, SitePercent, "0", false, "Percent Time must be above 0 and at most 50"},
        // The loss took 90 % as 50 % and the file still said 90.
        {Site, SitePercent, "90", false, "Percent Time must be above 0 and at most 50"},
        {Site, SitePercent, "0.01", true, ""},
        {Site, SiteFreq, "99", true, ""},
        {Site, SiteFreq, "-88", false, "Frequency must be above 0 and at most 1000000 MHz"},
        {Site, SiteFreq, "", true, "", nullptr, [&](MainFrame&) { Tick(ID_CHECK_USEEXTRACT, true); }},
        {Site, SiteExtra, "", false, "Extra Loss is empty"},
        {Site, SiteExtra, "-3", true, ""},
        {Site, -1, "", false, "AusDEM folder is not set (Data Sources)", [](MainFrame& f) { f.DEMtype = 1; }},

        {PFDGrid, -1, "", true, ""},
        {PFDGrid, Top, "", false, "Top Left Latitude is empty"},
        {PFDGrid, Right, "361", false, "Bottom Right Longitude must be from -360 to 360"},
        {PFDGrid, LatStep, "0", false, "Latitude step size must be above 0"},
        {PFDGrid, GridAnt, "-1", false, "Antenna height must not be negative"},
        {PFDGrid, GridPercent, "50.5", false, "Percent Time must be above 0 and at most 50"},
        {PFDGrid, GridFreq, "0", false, "Frequency must be above 0 and at most 1000000 MHz"},
        {PFDGrid, GridFreq, "30", true, ""},
        {PFDGrid, GridFreq, "", true, "", nullptr, [&](MainFrame&) { Tick(ID_CHECK_GRIDUSEEXTRACT, true); }},
        {PFDGrid, GridExtra, "-", false, "Extra Loss is not a number"},
        {PFDGrid, -1, "", false, "Unknown elevation model (Data Sources)", [](MainFrame& f) { f.DEMtype = 7; }},

        {MainFrame::ConversionPageIndex, -1, "", true, ""},
        // No run and nothing to mend: the page's own status words stay.
        {MainFrame::DataSourcesPageIndex, -1, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("page %d field %d typed \"%s\"", c.page, c.field, c.typed));
        Notebook()->SetSelection(c.page);
        MakeEveryPageRunnable();
        if (c.before) {
            c.before(*m_frame);
            m_frame->TransferDataToWindow();
        }
        if (c.field >= 0) {
            const std::vector<wxTextCtrl*> fields = NumberFieldsOn(c.page);
            ASSERT_LT(static_cast<size_t>(c.field), fields.size());
            Type(*fields[c.field], c.typed);
        }
        // A field blanked and then disabled by its check box.
        if (c.after)
            c.after(*m_frame);
        EXPECT_EQ(ExecuteEnabled(), c.enabled);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(m_frame->ExecuteReason(c.page).empty(), c.page == MainFrame::DataSourcesPageIndex ? false : c.enabled);
    }
}

TEST_F(MainFrameExecuteReason, EveryNumberFieldTakesWhatIsTypedOrRefusesItInSight)
{
    const int Extraction = MainFrame::ExtractionPageIndex;
    const int Path = MainFrame::PathProfilePageIndex;
    const int DataGrid = MainFrame::DataMapGridPageIndex;
    const int Site = MainFrame::PFDSingleSitePageIndex;
    const int PFDGrid = MainFrame::PFDMapGridPageIndex;
    // Each page's number fields in the order made, by the label the page's rule names.
    const std::vector<const char*> box = {"Top Left Latitude",      "Top Left Longitude", "Bottom Right Latitude",
                                          "Bottom Right Longitude", "Latitude step size", "Longitude step size"};
    std::vector<const char*> pfdGrid = box;
    for (const char* label : {"Antenna height", "Percent Time", "Frequency", "Extra Loss"})
        pfdGrid.push_back(label);
    const struct {
        int page;
        std::vector<const char*> labels;
    } pages[] = {
        {Extraction, {"Low Freq", "High Freq", "Latitude", "Range", "Longitude"}},
        {Path,
         {"Transmit Site Latitude", "Transmit Site Longitude", "Transmit Site Altitude", "Transmit Site Antenna Height",
          "Receive Site Latitude", "Receive Site Longitude", "Receive Site Altitude", "Receive Site Antenna Height",
          "Frequency"}},
        {DataGrid, box},
        {Site, {"Latitude", "Longitude", "Altitude", "Antenna height", "Percent Time", "Frequency", "Extra Loss"}},
        {PFDGrid, pfdGrid},
    };
    // "1e9" became 19 as it was typed, and 23 nines were shown again as
    // 99999999999999991611392: each text is taken as the number it means or refused.
    const struct {
        const char* typed;
        double number;       // taken: the member's value
        const char* refused; // refused: what the rule says after the label
        const char* shown;   // taken: the text once the members are shown again
    } texts[] = {
        {"1e9", 1e9, nullptr, "1000000000"},
        {"99999999999999999999999", 0, " takes at most 15 significant digits", nullptr},
    };
    for (const auto& p : pages) {
        Notebook()->SetSelection(p.page);
        for (size_t f = 0; f < p.labels.size(); ++f) {
            for (const auto& t : texts) {
                SCOPED_TRACE(wxString::Format("%s typed \"%s\"", p.labels[f], t.typed));
                MakeEveryPageRunnable();
                wxTextCtrl* field = NumberFieldsOn(p.page).at(f);
                const double before = 12345;
                ASSERT_NO_FATAL_FAILURE(Type(*field, t.typed));
                TestSupport::PumpEvents(5);
                EXPECT_EQ(field->GetValue(), t.typed);
                auto* validator = dynamic_cast<NumberFieldValidator*>(field->GetValidator());
                ASSERT_NE(validator, nullptr);
                // The text read as the field's own validator reads it, into a probe member
                // that a refused text must leave as it was.
                double member = before;
                NumberFieldValidator probe(&member, validator->GetPrecision());
                probe.SetWindow(field);
                const bool taken = probe.TransferFromWindow();
                EXPECT_EQ(taken, t.refused == nullptr);
                if (t.refused) {
                    EXPECT_EQ(member, before);
                    EXPECT_FALSE(ExecuteEnabled());
                    EXPECT_EQ(Status(), p.labels[f] + wxString(t.refused));
                    // Leaving the page and coming back keeps the text in sight.
                    Notebook()->SetSelection(MainFrame::ConversionPageIndex);
                    Notebook()->SetSelection(p.page);
                    EXPECT_EQ(field->GetValue(), t.typed);
                    EXPECT_FALSE(ExecuteEnabled());
                    EXPECT_EQ(Status(), p.labels[f] + wxString(t.refused));
                } else {
                    EXPECT_EQ(member, t.number);
                    m_frame->TransferDataFromWindow();
                    m_frame->TransferDataToWindow();
                    EXPECT_EQ(field->GetValue(), t.shown);
                    EXPECT_FALSE(m_frame->ExecuteReason(p.page).Contains("digits"));
                    EXPECT_FALSE(m_frame->ExecuteReason(p.page).Contains("not a number"));
                }
            }
        }
    }
}

TEST_F(MainFrameExecuteReason, EveryNumberFieldTakesBackTheTextItShows)
{
    // 12000000000.3 was shown as "12000000000.299999", which the field then refused for its
    // digits, and -1e-7 as "-0".
    const double values[] = {12000000000.3, -1e-7, 123456789012.345678, -std::numeric_limits<double>::max()};
    for (int page = MainFrame::ExtractionPageIndex; page <= MainFrame::PFDMapGridPageIndex; ++page) {
        Notebook()->SetSelection(page);
        const size_t count = NumberFieldsOn(page).size();
        for (size_t f = 0; f < count; ++f) {
            for (const double value : values) {
                SCOPED_TRACE(testing::Message() << "page " << page << " field " << f << " value " << value);
                MakeEveryPageRunnable();
                wxTextCtrl* field = NumberFieldsOn(page).at(f);
                auto* validator = dynamic_cast<NumberFieldValidator*>(field->GetValidator());
                ASSERT_NE(validator, nullptr);
                // Shown as the field's own validator shows a member, through a probe member.
                double member = value;
                NumberFieldValidator probe(&member, validator->GetPrecision());
                probe.SetWindow(field);
                ASSERT_TRUE(probe.TransferToWindow());
                const wxString shown = field->GetValue();
                EXPECT_NE(shown, "-0");
                EXPECT_TRUE(validator->Read()) << shown;
                ASSERT_TRUE(probe.TransferFromWindow()) << shown;
                ASSERT_TRUE(probe.TransferToWindow());
                EXPECT_EQ(field->GetValue(), shown);
                // The page may find the number out of its range, never the text unreadable.
                const wxString reason = m_frame->ExecuteReason(page);
                EXPECT_FALSE(reason.Contains("digits") || reason.Contains("not a number") || reason.Contains("empty"))
                    << reason;
            }
        }
    }
    // Through the window's own binding: the extra loss takes any number.
    const struct {
        double value;
        const char* shown;
        double taken;
    } extras[] = {
        {12000000000.3, "12000000000.3", 12000000000.3},
        {-1e-7, "0", 0},
    };
    Notebook()->SetSelection(MainFrame::PFDSingleSitePageIndex);
    for (const auto& e : extras) {
        SCOPED_TRACE(e.shown);
        MakeEveryPageRunnable();
        m_frame->Extra = e.value;
        m_frame->TransferDataToWindow();
        EXPECT_EQ(NumberFieldsOn(MainFrame::PFDSingleSitePageIndex)[SiteExtra]->GetValue(), e.shown);
        EXPECT_TRUE(ExecuteEnabled());
        EXPECT_EQ(Status(), "");
        EXPECT_TRUE(m_frame->TransferDataFromWindow());
        EXPECT_EQ(m_frame->Extra, e.taken);
    }
}

TEST_F(MainFrameExecuteReason, TheReasonComesAndGoesWithoutCoveringOtherWords)
{
    Notebook()->SetSelection(MainFrame::ExtractionPageIndex);
    MakeEveryPageRunnable();
    wxTextCtrl* lowFreq = NumberFieldsOn(MainFrame::ExtractionPageIndex)[LowFreq];
    ASSERT_TRUE(ExecuteEnabled());

    // A run's last word stays while the reason does not change...
    m_frame->SetStatus("Done.");
    EXPECT_TRUE(ExecuteEnabled());
    EXPECT_EQ(Status(), "Done.");
    // ...and gives way to a new reason.
    Type(*lowFreq, "");
    EXPECT_FALSE(ExecuteEnabled());
    EXPECT_EQ(Status(), "Low Freq is empty");
    // A handler's words stay while the reason is the same; once it clears them the reason
    // is back.
    m_frame->SetStatus("Loading...");
    EXPECT_FALSE(ExecuteEnabled());
    EXPECT_EQ(Status(), "Loading...");
    m_frame->SetStatus(wxString());
    EXPECT_FALSE(ExecuteEnabled());
    EXPECT_EQ(Status(), "Low Freq is empty");
    // Mended, the reason goes; other words would have stayed.
    Type(*lowFreq, "3625");
    EXPECT_TRUE(ExecuteEnabled());
    EXPECT_EQ(Status(), "");
    Type(*lowFreq, "");
    EXPECT_FALSE(ExecuteEnabled());
    m_frame->SetStatus("Saving...");
    Type(*lowFreq, "3625");
    EXPECT_TRUE(ExecuteEnabled());
    EXPECT_EQ(Status(), "Saving...");

    // Another page with its own reason shows it; one without clears this page's.
    Type(*lowFreq, "");
    EXPECT_FALSE(ExecuteEnabled());
    Notebook()->SetSelection(MainFrame::PathProfilePageIndex);
    Type(*NumberFieldsOn(MainFrame::PathProfilePageIndex)[TxAnt], "-1");
    EXPECT_FALSE(ExecuteEnabled());
    EXPECT_EQ(Status(), "Transmit Site Antenna Height must not be negative");
    Notebook()->SetSelection(MainFrame::ConversionPageIndex);
    EXPECT_TRUE(ExecuteEnabled());
    EXPECT_EQ(Status(), "");
}

TEST_F(MainFrameExecuteReason, ARunningWorkersProgressWordsStay)
{
    Notebook()->SetSelection(MainFrame::ExtractionPageIndex);
    MakeEveryPageRunnable();
    Type(*NumberFieldsOn(MainFrame::ExtractionPageIndex)[Range], "0");
    wxBeginBusyCursor();
    const MainFrame::WorkerLaunch launch{WorkerMode::Extraction, "Extraction Progress", "Extracting...",
                                         "Extracting...", "Can't create extraction thread!",
                                         "Errors during Extraction", "search", ""};
    ASSERT_TRUE(m_frame->StartWorker(new UntilCancelledThread(m_frame), launch, [](UntilCancelledThread&) {}));
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(Status(), "Extracting...");

    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));
    ASSERT_TRUE(WaitFor([&] { return RunEnded(); }));
    TestSupport::PumpEvents(20);
    // Ended, the page says again what keeps EXECUTE unavailable once its words are cleared.
    m_frame->SetStatus(wxString());
    EXPECT_FALSE(ExecuteEnabled());
    EXPECT_EQ(Status(), "Range must be above 0");
}

TEST_F(MainFrameExecuteReason, EveryNumberFieldShowsTheWidestCoordinateWhole)
{
    for (int page = 0; page < static_cast<int>(Notebook()->GetPageCount()); ++page) {
        Notebook()->SetSelection(page);
        TestSupport::PumpEvents(5);
        for (wxTextCtrl* field : NumberFieldsOn(page)) {
            SCOPED_TRACE(wxString::Format("page %d field at %d,%d", page, field->GetPosition().x,
                                          field->GetPosition().y));
            // "-33.600001" showed as "33.600001", a southern latitude read as a northern one.
            const wxSize needed = field->GetSizeFromTextSize(field->GetTextExtent("-359.999999").GetWidth());
            EXPECT_GE(field->GetSize().GetWidth(), needed.GetWidth());
        }
    }
}
