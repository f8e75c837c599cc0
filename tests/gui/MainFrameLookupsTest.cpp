// The main window's access-area and service choosers under a display, on lookup files of
// both register forms written for the test: what the single-choice dialog offers, what a
// choice stores, Cancel, and the failures that show no dialog.
#include "mainframe/MainFrame.h"

#include "GuiTestSupport.h"
#include "LookupFixtures.h"
#include "MainFrameFixture.h"
#include "TestSupport.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/statusbr.h>

#include <vector>

using TestSupport::ChoiceAnswer;
using TestSupport::SeenChoice;

namespace {

// Each test starts with both register forms' lookup files written to their own temporary folders.
// It also starts with distinct area and service choices already stored, so a press that replaces
// or keeps them shows up in the members.
class MainFrameLookups : public MainFrameFixture {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        LookupFixtures::WriteRrlLookups(m_rrl.Path());
        LookupFixtures::WriteCdLookups(m_cd.Path());
        m_frame->RRL_PATH = m_rrl.Path();
        m_frame->BREVAN_PATH = m_cd.Path();
        m_frame->Areasearch = true;
        m_frame->Servicesearch = true;
        // These values appear in no lookup file, so ExpectPreviousChoices can only pass if nothing
        // was stored over them.
        m_frame->AreaId = 5;
        m_frame->AreaText = "previous area";
        m_frame->ServiceTypeId = 8;
        m_frame->ServiceSubtypeId = 21;
        m_frame->ServiceText = "previous service";
    }

    // Clicks the button of id, the controls showing the inputs the test set.
    void Press(wxWindowID id)
    {
        m_frame->TransferDataToWindow();
        wxCommandEvent click(wxEVT_BUTTON, id);
        // The click is dispatched synchronously, so any dialog it opens is answered by
        // wxTEST_DIALOG before Press returns.
        m_frame->ProcessWindowEvent(click);
    }

    void ExpectPreviousChoices() const
    {
        EXPECT_EQ(m_frame->AreaId, 5);
        EXPECT_EQ(m_frame->AreaText, "previous area");
        EXPECT_EQ(m_frame->ServiceTypeId, 8);
        EXPECT_EQ(m_frame->ServiceSubtypeId, 21);
        EXPECT_EQ(m_frame->ServiceText, "previous service");
    }

    TestSupport::TempDir m_rrl;
    TestSupport::TempDir m_cd;
};

// Projects the fixture's offers to their texts, in fixture order, which is the list the dialog
// must show.
std::vector<wxString> TextsOf(const std::vector<LookupFixtures::AreaOffer>& offers)
{
    std::vector<wxString> texts;
    for (const auto& offer : offers)
        texts.push_back(offer.text);
    return texts;
}

} // namespace

TEST_F(MainFrameLookups, AreaChoiceStoresTheChosenRowsKeyAndLine)
{
    // Form 1 reads the RRL_PATH files and form 0 the BREVAN_PATH files; DBtype selects which form
    // the handler reads.
    for (const int form : {1, 0}) {
        const auto offers = form == 1 ? LookupFixtures::RrlAreaOffers() : LookupFixtures::CdAreaOffers();
        m_frame->DBtype = form;
        // Every row is chosen in turn, so a row whose text begins another row's text is checked
        // against its own key and line.
        for (size_t i = 0; i < offers.size(); ++i) {
            SCOPED_TRACE(offers[i].text);
            // The status is set before each press so that the empty status checked below proves
            // the choice cleared it.
            m_frame->SetStatus("old words");
            SeenChoice seen;
            wxTEST_DIALOG(Press(ID_SELECT_AREA), ChoiceAnswer(static_cast<int>(i), &seen));
            EXPECT_EQ(seen.caption, "Select Licence Access Area");
            EXPECT_EQ(seen.message, "Select a Licence Area from the list\nfor area wide assignments only.");
            EXPECT_EQ(seen.choices, TextsOf(offers));
            // "NORTH" once took the key and line of the "NORTH COAST" row before it.
            EXPECT_EQ(m_frame->AreaId, offers[i].key);
            EXPECT_EQ(m_frame->AreaText, offers[i].line);
            EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
        }
    }
    // The service choice stays as it was.
    EXPECT_EQ(m_frame->ServiceText, "previous service");
}

TEST_F(MainFrameLookups, ServiceChoiceStoresTheIdsOfItsText)
{
    // Each case picks an offer index and expects the ids leading its text. For example, index 6 of
    // the form 1 list, "7,  25, FIXED, POINT TO POINT", gives type 7 and subtype 25, while form 0
    // offers that text at index 1.
    const struct {
        int form;
        int index;
        int service;
        int subservice;
        const char* text;
    } cases[] = {
        {1, 6, 7, 25, "7,  25, FIXED, POINT TO POINT"},
        {1, 3, 7, 0, "7,   0, FIXED"},
        {1, 7, 44, 9, "44,   9, , ORPHAN"},
        {0, 1, 7, 25, "7,  25, FIXED, POINT TO POINT"},
        {0, 0, 7, 0, "7,   0, FIXED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_frame->DBtype = c.form;
        SeenChoice seen;
        wxTEST_DIALOG(Press(ID_SELECT_SERVICE), ChoiceAnswer(c.index, &seen));
        EXPECT_EQ(seen.caption, "Select Licence Service Type");
        EXPECT_EQ(seen.message, "Select a Licence Type or Sub-Type from the list.");
        EXPECT_EQ(seen.choices, c.form == 1 ? LookupFixtures::RrlServiceOffers() : LookupFixtures::CdServiceOffers());
        EXPECT_EQ(m_frame->ServiceTypeId, c.service);
        EXPECT_EQ(m_frame->ServiceSubtypeId, c.subservice);
        EXPECT_EQ(m_frame->ServiceText, c.text);
    }
    EXPECT_EQ(m_frame->AreaText, "previous area");
}

TEST_F(MainFrameLookups, CancelKeepsThePreviousChoice)
{
    for (const wxWindowID id : {ID_SELECT_AREA, ID_SELECT_SERVICE}) {
        // The answer selects index 1 but closes with wxID_CANCEL, so a handler that took the
        // selection anyway would fail ExpectPreviousChoices.
        wxTEST_DIALOG(Press(id), ChoiceAnswer(1, nullptr, wxID_CANCEL));
        ExpectPreviousChoices();
    }
    // Cancel is not a failure, so it must log no error.
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(MainFrameLookups, FailuresAreReportedWithoutADialog)
{
    // This one folder holds a separate fault for each case below. The services file is valid,
    // lictype.csv and accsarea.csv have only a header, access_area.csv is a directory, and
    // licence_subservice.csv is absent.
    TestSupport::TempDir broken;
    TestSupport::WriteBytes(broken.File("licence_service.csv"), LookupFixtures::RrlServices);
    TestSupport::WriteBytes(broken.File("lictype.csv"), "LICTYPE,NAME\r\n");
    // A folder in the area file's place is there, but does not open.
    ASSERT_TRUE(wxFileName::Mkdir(broken.File("access_area.csv")));
    ASSERT_TRUE(wxFileName::Mkdir(broken.File("BREVAN")));
    TestSupport::WriteBytes(broken.File("BREVAN/accsarea.csv"), "AREA,NAME\r\n\r\n");
    const struct {
        const char* name;
        wxWindowID id;
        int form;
        wxString error;
    } cases[] = {
        {"area file a folder", ID_SELECT_AREA, 1, "Error - Failed to open file: " + broken.File("access_area.csv")},
        {"CD area file without rows", ID_SELECT_AREA, 0,
         "Error reading data from file:\n" + broken.File("BREVAN/accsarea.csv")},
        {"CD service file without rows", ID_SELECT_SERVICE, 0,
         "Error reading data from file:\n" + broken.File("lictype.csv")},
        // The services were read, but none is offered without the sub-services.
        {"sub-service file missing", ID_SELECT_SERVICE, 1,
         "Error - File not found: " + broken.File("licence_subservice.csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_frame->DBtype = c.form;
        // Both paths point at the broken folder, so whichever form DBtype selects reads its faulty
        // file.
        m_frame->RRL_PATH = m_frame->BREVAN_PATH = broken.Path();
        TestSupport::ExpectNoDialog([&] { Press(c.id); });
        // Exactly one error, with that exact text, is expected per case; m_log is cleared first so
        // earlier cases do not add to it.
        EXPECT_EQ(m_log.Errors(), std::vector<wxString>{c.error});
        // The same text must also reach the activity log, quoted as ComLog::QuoteMessage quotes
        // it.
        EXPECT_TRUE(ActivityLog().Contains(ComLog::QuoteMessage(c.error)));
        ExpectPreviousChoices();
    }

    m_log.Clear();
    m_frame->DBtype = 1;
    // A folder that does not exist: the reported path is the folder joined with the area file's
    // name.
    m_frame->RRL_PATH = broken.File("missing");
    TestSupport::ExpectNoDialog([&] { Press(ID_SELECT_AREA); });
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error - File not found: " + broken.File("missing/access_area.csv")});
    ExpectPreviousChoices();
}
