// The threads a computing job runs on: the number asked for, else one per processor the
// program may run on.
#include "base/ThreadsOrProcessors.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

#ifdef __linux__
// The processors this process may run on, as the system tells them.
std::vector<int> AllowedProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> processors;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            processors.push_back(cpu);
    }
    return processors;
}
#endif

// One per processor the program may run on.
int ProcessorsAllowed()
{
#ifdef __linux__
    return static_cast<int>(AllowedProcessors().size());
#else
    return std::max(1, wxThread::GetCPUCount());
#endif
}

} // namespace

TEST(ThreadsOrProcessors, TakesTheThreadsAskedForElseOnePerProcessor)
{
    const int processors = ProcessorsAllowed();
    ASSERT_GE(processors, 1);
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

#ifdef __linux__
// Started on one processor (taskset -c 0), a grid ran eight computing threads on it: one
// per processor of the machine, not of those the program may run on. A child process
// allowed only some of the processors this one may use counts those; rows this machine has
// too few processors for are passed over.
TEST(ThreadsOrProcessors, CountsOnlyTheProcessorsTheProgramMayRunOn)
{
    const std::vector<int> processors = AllowedProcessors();
    ASSERT_FALSE(processors.empty());
    const struct {
        const char* name;
        size_t allowed;
    } cases[] = {
        {"one, as taskset -c 0 gives", 1},
        {"two", 2},
        {"all but one", processors.size() - 1},
        {"all", processors.size()},
    };
    for (const auto& c : cases) {
        if (c.allowed == 0 || c.allowed > processors.size())
            continue;
        SCOPED_TRACE(c.name);
        // An exit status holds up to 255; 255 tells that the affinity could not be set.
        const int expected = static_cast<int>(std::min<size_t>(c.allowed, 254));
        EXPECT_EXIT(
            {
                cpu_set_t set;
                CPU_ZERO(&set);
                for (size_t i = 0; i < c.allowed; ++i)
                    CPU_SET(processors[i], &set);
                if (sched_setaffinity(0, sizeof set, &set) != 0)
                    std::_Exit(255);
                std::_Exit(std::min(ThreadsOrProcessors(0), 254));
            },
            testing::ExitedWithCode(expected), "");
    }
}
#endif
