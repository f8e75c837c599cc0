#include "widgets/RestoredFrameSize.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RestoredFrameSize, SizesAgainOnlyWhenTheDecorationsArrive)
{
    // Restored to 808 x 594 with an inside of 806 x 526 (decorations guessed 21 px high).
    const wxSize stored(808, 594);
    const wxSize inside(806, 526);
    struct Step {
        wxSize size;
        wxSize client;
        bool maximised;
        wxSize again;
    };
    const wxSize none = wxDefaultSize;
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        // The true decorations, 25 px: the inside kept and the frame 4 px higher; it was
        // stored so at the close, 4 px more at every start.
        {"decorations arrive", {{stored, inside, false, none}, {{808, 598}, inside, false, stored},
                                {{808, 594}, {806, 522}, false, none}, {{808, 598}, inside, false, none}}},
        {"the guess was right", {{stored, inside, false, none}, {stored, inside, false, none}}},
        // The user's own sizes are kept.
        {"resized by the user", {{{900, 700}, {898, 632}, false, none}, {{808, 598}, inside, false, none}}},
        {"maximised", {{{1280, 1004}, inside, true, none}, {{808, 598}, inside, false, none}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestoredFrameSize restored;
        EXPECT_FALSE(restored.Watching());
        restored.Begin(stored, inside);
        EXPECT_TRUE(restored.Watching());
        int n = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(++n);
            EXPECT_EQ(restored.Resized(step.size, step.client, step.maximised), step.again);
        }
    }
    // Never begun: nothing to give back.
    RestoredFrameSize idle;
    EXPECT_EQ(idle.Resized({808, 598}, inside, false), wxDefaultSize);
}
