// The threads a computing job runs on: the number asked for, else one per processor.
#include "base/ThreadsOrProcessors.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <algorithm>

TEST(ThreadsOrProcessors, TakesTheThreadsAskedForElseOnePerProcessor)
{
    const int processors = std::max(1, wxThread::GetCPUCount());
    const struct {
        const char* name;
        int threads;
        int expected;
    } cases[] = {
        {"one", 1, 1},
        {"more than the processors", 64, 64},
        {"0: one per processor", 0, processors},
        {"below 0: one per processor", -3, processors},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThreadsOrProcessors(c.threads), c.expected);
    }
}
