// The main window for GUI tests: shown with a short progress interval, in a user data folder
// of its own, with the toolkit log captured and no help controller.
// Torn down with its busy cursors ended and the events its destruction queues run.
// Main thread only.
#pragma once

#include "base/ComLog.h"
#include "base/ReleaseThread.h"
#include "FreedMemoryProbe.h"
#include "GuiTestSupport.h"
#include "HeldInput.h"
#include "mainframe/MainFrame.h"
#include "MainFrameTestAccess.h"
#include "PFDFixtures.h"
#include "propagation/PathProfile.h"
#include "widgets/NumberFieldValidator.h"
#include "TestSupport.h"
#include "workers/MainFrameIds.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <vector>

class MainFrameFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new MainFrame;
        MainFrameTestAccess::SetProgressInterval(*m_frame, 5);
        m_frame->Show();
    }

    // A test that destroys the window itself sets m_frame to nullptr.
    void TearDown() override
    {
        while (wxIsBusy())
            wxEndBusyCursor();
        if (m_frame)
            m_frame->Destroy();
        TestSupport::PumpEvents(20);
    }

    wxNotebook* Notebook() const { return wxDynamicCast(m_frame->FindWindow(ID_NOTEBOOK), wxNotebook); }

    // The static boxes on the page, in the order they were made.
    static std::vector<wxStaticBox*> BoxesOn(const wxWindow* page)
    {
        std::vector<wxStaticBox*> boxes;
        for (wxWindow* child : page->GetChildren()) {
            if (auto* box = wxDynamicCast(child, wxStaticBox))
                boxes.push_back(box);
        }
        return boxes;
    }

    // The number fields on the notebook page of that index, in the order the page makes them.
    std::vector<wxTextCtrl*> NumberFieldsOn(int page) const
    {
        std::vector<wxTextCtrl*> fields;
        CollectNumberFields(*Notebook()->GetPage(page), fields);
        return fields;
    }
    static void CollectNumberFields(wxWindow& window, std::vector<wxTextCtrl*>& fields)
    {
        for (wxWindow* child : window.GetChildren()) {
            auto* field = wxDynamicCast(child, wxTextCtrl);
            if (field && dynamic_cast<NumberFieldValidator*>(field->GetValidator()))
                fields.push_back(field);
            CollectNumberFields(*child, fields);
        }
    }

    // The text of that field of the status bar.
    wxString Status(int field = 0) const { return m_frame->GetStatusBar()->GetStatusText(field); }

    // Runs the update-UI pass and reads EXECUTE's state.
    bool ExecuteEnabled() const
    {
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_frame->FindWindow(wxID_OK)->IsEnabled();
    }

    static wxString ActivityLog() { return wxString::FromUTF8(TestSupport::ReadBytes(ComLog().GetFullPath())); }

    // The texts of the captured messages of that level, in order.
    std::vector<wxString> Shown(wxLogLevel level) const
    {
        std::vector<wxString> shown;
        for (const auto& message : m_log.Messages()) {
            if (message.level == level)
                shown.push_back(message.text);
        }
        return shown;
    }

    // Presses the progress dialog's Cancel button as a click does.
    static void ClickCancel(wxGenericProgressDialog& dialog) { ASSERT_TRUE(TestSupport::PressCancel(dialog)); }

    // The one information message shown, and nothing else reported; the activity log has
    // it, the status holds no busy words and the busy cursor is gone.
    void ExpectToldOnly(const wxString& text)
    {
        EXPECT_EQ(Shown(wxLOG_Message), std::vector<wxString>{text});
        EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
        EXPECT_TRUE(m_log.Warnings().empty()) << m_log.AllText();
        EXPECT_EQ(Status(), "");
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(ActivityLog().Contains(text.BeforeFirst('\n')));
    }

    // Whether most of the block freed has gone back to the system, once every worker that
    // ran has ended and the release thread has freed what it was handed.
    static testing::AssertionResult FreedMemoryReturned(const TestSupport::FreedMemoryProbe& freed)
    {
        EXPECT_TRUE(WorkerThread::WaitForAllToExit(10000));
        ReleaseThread::WaitUntilIdle();
        return freed.Returned();
    }

#ifndef __WINDOWS__
    // For each way a user stops a progress dialog (CancelEachWayWhileReading): execute starts
    // a run that asks only for its input (an output chooser would fail the test), answered
    // with input, which is held until the run's reading is stopped that way; then after
    // checks what the window did, and the memory freed before the run must have gone back
    // to the system.
    void CancelEachWayWhileReadingTheChosenInput(const wxString& input, const std::function<void()>& execute,
                                                 const std::function<void()>& after)
    {
        std::unique_ptr<TestSupport::FreedMemoryProbe> freed;
        CancelEachWayWhileReading(
            input,
            [&] {
                m_log.Clear();
                freed = std::make_unique<TestSupport::FreedMemoryProbe>();
                freed->Free();
                wxTEST_DIALOG(execute(), TestSupport::FileChoice(input));
            },
            [&] {
                after();
                EXPECT_TRUE(FreedMemoryReturned(*freed));
            });
    }
#endif

    // No progress dialog and no worker running.
    bool RunEnded() const
    {
        return m_frame->GetProgressDialog() == nullptr && m_frame->GetWorkerMode() == WorkerMode::None;
    }

    // Makes the window's elevation model now, without the message that no AusDEM library
    // lies beside the test program.
    void MakeModelQuietly()
    {
        wxLogNull quiet;
        m_frame->GetPathProfile();
    }

    // The elevation model let go, as every run leaves it: back on the ITU-R topography with
    // no SRTM folder, no profile and no contour map.
    bool ModelCleared() const
    {
        PathProfile& profile = m_frame->GetPathProfile();
        return profile.GetDemKind() == DemKind::ITUR && profile.GetSRTMFolder().empty() && profile.empty() &&
               profile.ContourMap().empty();
    }

    TestSupport::ScopedUserDataFolder m_data;
    TestSupport::CapturingLog m_log;
    MainFrame* m_frame = nullptr;
};

// The main window for runs on terrain: the flat-sea ITU-R maps and one synthetic SRTM tile,
// S34E151 (TerrainFixtures::CoarseTileSide, the default field), in a folder made once for
// the suite; and a temporary folder of the test's own for the run's input and output files.
class MainFrameTileFixture : public MainFrameFixture {
protected:
    static void SetUpTestSuite()
    {
        PFDFixtures::LoadFlatSeaMaps();
        s_tiles = std::make_unique<TestSupport::TempDir>();
        TerrainFixtures::WriteTile(s_tiles->Path(), "S34E151", TerrainFixtures::CoarseTileSide);
    }
    static void TearDownTestSuite() { s_tiles.reset(); }

    static inline std::unique_ptr<TestSupport::TempDir> s_tiles;
    TestSupport::TempDir m_dir;
    wxString m_input;
    wxString m_output;
};
