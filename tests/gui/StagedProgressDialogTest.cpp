// The progress dialog of the workers: the toolkit's dialog whose estimated and remaining
// times are the current stage's, "unknown" until that stage's first estimate.
#include "widgets/StagedProgressDialog.h"

#include "AccessibleTree.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The dialog fed with times of the test's choosing.
class ClockedDialog : public StagedProgressDialog {
public:
    using StagedProgressDialog::StagedProgressDialog;
    using StagedProgressDialog::GetFormattedTime;
    bool UpdateAt(double seconds, int value) { return StagedProgressDialog::UpdateAt(seconds, value, "", nullptr); }
    bool UpdateAt(double seconds, int value, double percent)
    {
        return StagedProgressDialog::UpdateAt(seconds, value, percent, "", nullptr);
    }
};

// The text on screen beside a caption of the dialog: the window after it in its sizer,
// when shown; empty otherwise.
wxString ValueBeside(const wxWindow& dialog, const wxString& caption)
{
    for (const wxWindow* child : dialog.GetChildren()) {
        if (!wxDynamicCast(child, wxStaticText) || child->GetLabel() != caption || !child->GetContainingSizer())
            continue;
        const wxSizerItemList& items = child->GetContainingSizer()->GetChildren();
        for (auto it = items.begin(); it != items.end(); ++it) {
            if ((*it)->GetWindow() != child)
                continue;
            ++it;
            const wxWindow* value = it != items.end() ? (*it)->GetWindow() : nullptr;
            return value && value->IsShown() ? value->GetLabel() : wxString();
        }
    }
    return wxString();
}

// What a screen reader hears after the caption: the name of the next label the
// accessibility interface lists; empty when there is none.
wxString HeardBeside(wxWindow& dialog, const wxString& caption)
{
    const std::vector<AccessibleTree::Node> nodes = AccessibleTree::Of(dialog);
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        if (it->role != "label" || it->name != caption)
            continue;
        const auto next = std::find_if(it + 1, nodes.end(), [](const auto& node) { return node.role == "label"; });
        return next != nodes.end() ? next->name : wxString();
    }
    return wxString();
}

// The names of the labels the accessibility interface lists that are not on screen.
std::vector<wxString> LabelsHeardNotShown(wxWindow& dialog)
{
    std::vector<wxString> hidden;
    for (const AccessibleTree::Node& node : AccessibleTree::Of(dialog)) {
        if (node.role == "label" && !node.showing)
            hidden.push_back(node.name);
    }
    return hidden;
}

constexpr int Style = wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;

} // namespace

TEST(StagedProgressDialog, ShowsTheStagesEstimateOnlyOnceItIsSteady)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    auto* dialog = new ClockedDialog("Extraction Progress", "Processing...\n\n\n\n\nPlease wait or press [Cancel]\n",
                                     100, owner, Style);
    EXPECT_EQ(dialog->GetEstimatedText(), "unknown");
    EXPECT_EQ(dialog->GetRemainingText(), "unknown");

    // Ticks every 0.2 s. A stage steady at 10 % a second, whose rate is known after three
    // seconds of progress, then a stage that starts at 1 %: its 99 % to come say nothing
    // yet.
    const struct {
        int tick;
        const char* estimated;
        const char* remaining;
    } checks[] = {
        {0, "unknown", "unknown"},   {10, "unknown", "unknown"}, {15, "unknown", "unknown"},
        // At 99 % a tenth of a second is left: a second, never a stage done while it works.
        {20, "0:00:10", "0:00:06"},  {40, "0:00:10", "0:00:02"}, {49, "0:00:10", "0:00:01"},
        {50, "unknown", "unknown"},  {55, "unknown", "unknown"},
    };
    size_t next = 0;
    for (int tick = 0; tick <= 55; ++tick) {
        const int percent = tick < 50 ? 1 + 2 * tick : 1 + (tick - 50);
        EXPECT_TRUE(dialog->UpdateAt(tick * 0.2, percent));
        if (next == std::size(checks) || checks[next].tick != tick)
            continue;
        const auto& check = checks[next++];
        SCOPED_TRACE(testing::Message() << tick * 0.2 << " s");
        EXPECT_EQ(dialog->GetEstimatedText(), check.estimated);
        EXPECT_EQ(dialog->GetRemainingText(), check.remaining);
        // Ours are the times on screen, where the toolkit's own would be.
        EXPECT_EQ(ValueBeside(*dialog, "Estimated time:"), check.estimated);
        EXPECT_EQ(ValueBeside(*dialog, "Remaining time:"), check.remaining);
        // And what a screen reader hears: it read the toolkit's own estimates ("0:05:00",
        // then "1:00:00"), which were kept up to date behind ours while "unknown" showed.
#ifdef __WXGTK__
        EXPECT_EQ(HeardBeside(*dialog, "Estimated time:"), check.estimated);
        EXPECT_EQ(HeardBeside(*dialog, "Remaining time:"), check.remaining);
        EXPECT_EQ(LabelsHeardNotShown(*dialog), std::vector<wxString>{});
#endif
    }
    EXPECT_EQ(next, std::size(checks));
    dialog->Destroy();
    owner->Destroy();
    TestSupport::PumpEvents();
}

// The estimated time, rounded afresh at every update, came and went by a second while the
// time left stood, so a screen reader heard a total that went with no time left it had
// told. The two change together: both "unknown", or both times, set at one update. A stage
// whose rate wavers by a fifth, reported every 0.2 s, then stalls: its time left holds,
// and the estimated time grows with the elapsed time, as it fell behind it when held.
TEST(StagedProgressDialog, TheEstimatedAndRemainingTimesChangeTogether)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    auto* dialog = new ClockedDialog("Conversion", "Writing the map file:\n/tmp/map.kml", 100, owner, Style);
    wxString estimated = dialog->GetEstimatedText();
    wxString remaining = dialog->GetRemainingText();
    int changes = 0;
    bool known = false;
    double percent = 1;
    for (int tick = 0; tick < 300; ++tick) {
        const double seconds = tick * 0.2;
        // 2 % a second, a fifth more or less by turns every 3 s; still from 40 s on.
        if (seconds < 40)
            percent += 0.4 * (static_cast<int>(seconds / 3) % 2 == 0 ? 1.2 : 0.8);
        EXPECT_TRUE(dialog->UpdateAt(seconds, static_cast<int>(percent)));
        SCOPED_TRACE(testing::Message() << seconds << " s");
        const wxString nowEstimated = dialog->GetEstimatedText();
        const wxString nowRemaining = dialog->GetRemainingText();
        EXPECT_EQ(nowEstimated == "unknown", nowRemaining == "unknown");
        if (seconds < 40 && nowEstimated != estimated) {
            EXPECT_NE(nowRemaining, remaining);
            ++changes;
        }
        if (seconds > 42 && nowRemaining != "unknown") {
            EXPECT_EQ(nowRemaining, remaining) << "the time left of a stage standing still";
            // Whole seconds: never behind the elapsed time by more than its rounding.
            EXPECT_GE(nowEstimated, dialog->GetFormattedTime(static_cast<unsigned long>(seconds)));
        }
        known = known || nowRemaining != "unknown";
        estimated = nowEstimated;
        remaining = nowRemaining;
    }
    // Shown, counted down, and kept through the stall, where it went back to "unknown".
    EXPECT_TRUE(known);
    EXPECT_GT(changes, 1);
    EXPECT_NE(remaining, "unknown");
    dialog->Destroy();
    owner->Destroy();
    TestSupport::PumpEvents();
}

// A caller that knows done of total gives the estimate the percentage finer than the bar's
// whole steps. A slow stage moving under five points in 30 s told in whole points moved
// only from its second point on, so its rate was never known; told finely, it is.
TEST(StagedProgressDialog, AFinerPercentageGivesTheEstimateItsRateSooner)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    const struct {
        const char* name;
        bool finer;
        const char* remaining; // at 30 s
    } cases[] = {
        {"whole points", false, "unknown"},
        {"finer", true, "0:09:36"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new ClockedDialog("Conversion", "Reading the input file:\n/tmp/big.csv", 100, owner, Style);
        for (int tick = 0; tick <= 150; ++tick) {
            // 1 % to 5.9 % over 30 s, 0.163 % a second.
            const double percent = 1 + 4.9 * tick / 150;
            const int value = static_cast<int>(percent);
            EXPECT_TRUE(c.finer ? dialog->UpdateAt(tick * 0.2, value, percent) : dialog->UpdateAt(tick * 0.2, value));
        }
        EXPECT_EQ(dialog->GetRemainingText(), c.remaining);
        dialog->Destroy();
        TestSupport::PumpEvents();
    }
    owner->Destroy();
    TestSupport::PumpEvents();
}

TEST(StagedProgressDialog, WithoutTheTimeFlagsItHasNoEstimates)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    auto* dialog = new ClockedDialog("Progress", "Working", 100, owner, wxPD_APP_MODAL | wxPD_ELAPSED_TIME);
    EXPECT_TRUE(dialog->UpdateAt(1.0, 10));
    EXPECT_EQ(dialog->GetEstimatedText(), "");
    EXPECT_EQ(dialog->GetRemainingText(), "");
    dialog->Destroy();
    owner->Destroy();
    TestSupport::PumpEvents();
}

// A single-site run's dialog went from its one line of calculation to the three of its
// writing, a narrower text: the toolkit grows its dialog only for a wider message, and
// the path and the amount stood over the bar. Either way of updating grows it.
TEST(StagedProgressDialog, AMessageOfMoreLinesStaysAboveTheBar)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    const struct {
        const char* name;
        bool pulse;
    } cases[] = {{"update", false}, {"pulse", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new ClockedDialog("Progress", "Calculating the PFD of 1343356 transmitters at the receive site.",
                                         100, owner, Style);
        TestSupport::PumpEvents();
        const wxString longer = "Writing the PFD file:\n/tmp/site.pfd.csv\n1,283,853 of 1,343,356 transmitters";
        if (c.pulse)
            EXPECT_TRUE(dialog->Pulse(longer));
        else
            EXPECT_TRUE(dialog->Update(50, longer));
        TestSupport::PumpEvents();
        const wxWindow* message = nullptr;
        const wxWindow* bar = nullptr;
        for (const wxWindow* child : dialog->GetChildren()) {
            if (wxDynamicCast(child, wxStaticText) && child->GetLabel() == longer)
                message = child;
            if (wxDynamicCast(child, wxGauge))
                bar = child;
        }
        ASSERT_TRUE(message);
        ASSERT_TRUE(bar);
        EXPECT_GE(message->GetSize().y, message->GetBestSize().y);
        EXPECT_LT(message->GetRect().GetBottom(), bar->GetRect().GetTop());
        dialog->Destroy();
        TestSupport::PumpEvents();
    }
    owner->Destroy();
    TestSupport::PumpEvents();
}
