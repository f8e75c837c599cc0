// Tasks come back in their order on any number of threads, each run once; a result kept in
// one of ahead + 1 places is never written while the waiting thread still uses it; a stop
// ends the run early with only tasks handed back before it used; an exception of a task
// stops the run and is thrown on the waiting thread; no memory for the threads at the
// start throws on the waiting thread once those started are joined.
#include "workers/OrderedTasks.h"

#include "FailingAllocations.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

TEST(OrderedTasks, HandsEveryTaskBackOnceInOrder)
{
    const struct {
        int threads;
        size_t count;
        size_t ahead;
    } cases[] = {
        {1, 0, 1}, {1, 1, 1}, {1, 50, 4}, {2, 50, 1}, {3, 200, 2}, {8, 200, 16}, {8, 3, 16}, {8, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.count) + " tasks, ahead "
                     + std::to_string(c.ahead));
        std::vector<std::atomic<int>> runs(c.count);
        std::vector<size_t> results(c.count, 0);
        OrderedTasks tasks(c.threads, c.count, c.ahead, [&](size_t task) {
            runs[task].fetch_add(1);
            results[task] = task * task;
        });
        std::vector<size_t> order;
        size_t task = 0;
        while (tasks.Next(task, [] { return true; })) {
            order.push_back(task);
            EXPECT_EQ(results[task], task * task);
        }
        ASSERT_EQ(order.size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(order[i], i);
            EXPECT_EQ(runs[i].load(), 1);
        }
        EXPECT_FALSE(tasks.Stopped());
    }
}

// The places of results serve task after task: a task writing into the place of one the
// waiting thread still reads would corrupt it.
TEST(OrderedTasks, ResultPlacesAreNeverInUseTwiceAtOnce)
{
    enum State { Free, Writing, Ready, InUse };
    for (const int threads : {1, 2, 8}) {
        for (const size_t ahead : {size_t(1), size_t(3), size_t(16)}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, ahead " + std::to_string(ahead));
            std::vector<std::atomic<int>> places(ahead + 1);
            for (std::atomic<int>& place : places)
                place = Free;
            std::atomic<int> clashes{0};
            OrderedTasks tasks(threads, 500, ahead, [&](size_t task) {
                int expected = Free;
                if (!places[task % (ahead + 1)].compare_exchange_strong(expected, Writing))
                    ++clashes;
                places[task % (ahead + 1)] = Ready;
            });
            size_t task = 0;
            while (tasks.Next(task, [] { return true; })) {
                std::atomic<int>& place = places[task % (ahead + 1)];
                EXPECT_EQ(place.exchange(InUse), Ready);
                // Used a while, then given up before the next task is asked for.
                for (int i = 0; i < 1000 && place.load() == InUse; ++i) {
                }
                place = Free;
            }
            EXPECT_EQ(clashes.load(), 0);
        }
    }
}

TEST(OrderedTasks, StopsWhenTheWaitingThreadSaysSo)
{
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::atomic<int> started{0};
        OrderedTasks tasks(threads, 1000, 4, [&](size_t) {
            ++started;
            // Polls the stop, as a long task does.
            for (int i = 0; i < 2000; ++i) {
                if (tasks.Stopped())
                    return;
            }
        });
        size_t handed = 0;
        size_t task = 0;
        while (tasks.Next(task, [&handed] { return handed < 10; }))
            ++handed;
        EXPECT_EQ(handed, 10u);
        EXPECT_TRUE(tasks.Stopped());
        EXPECT_FALSE(tasks.Next(task, [] { return true; }));
        // Never more than the tasks handed back and those allowed ahead of them.
        EXPECT_LE(started.load(), 10 + 4 + 1);
    }
}

// A task's std::bad_alloc on a thread of its own ended the program: it is thrown again on
// the waiting thread, once, and the run stops.
TEST(OrderedTasks, AnExceptionOfATaskIsThrownOnTheWaitingThread)
{
    enum class Kind { OutOfMemory, Other };
    const struct {
        int threads;
        Kind kind;
        std::vector<size_t> failing; // tasks that throw
    } cases[] = {
        {1, Kind::OutOfMemory, {7}}, {1, Kind::Other, {7}}, {4, Kind::OutOfMemory, {7}},
        {4, Kind::Other, {7}},       {4, Kind::Other, {0}}, {8, Kind::OutOfMemory, {7, 8, 9}},
        {4, Kind::Other, {99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, "
                                        << (c.kind == Kind::OutOfMemory ? "bad_alloc" : "runtime_error") << " from task "
                                        << c.failing.front());
        const size_t ahead = 4;
        std::atomic<int> started{0};
        OrderedTasks tasks(c.threads, 100, ahead, [&](size_t task) {
            ++started;
            for (const size_t failing : c.failing) {
                if (task != failing)
                    continue;
                if (c.kind == Kind::OutOfMemory)
                    throw std::bad_alloc();
                throw std::runtime_error("task " + std::to_string(task) + " failed");
            }
        });
        std::vector<size_t> handed;
        int thrown = 0;
        for (int call = 0; call < 200; ++call) {
            size_t task = 0;
            try {
                if (!tasks.Next(task, [] { return true; }))
                    break;
                handed.push_back(task);
            } catch (const std::bad_alloc&) {
                EXPECT_EQ(c.kind, Kind::OutOfMemory);
                ++thrown;
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(c.kind, Kind::Other);
                EXPECT_EQ(std::string(error.what()).rfind("task ", 0), 0u) << error.what();
                ++thrown;
            }
        }
        EXPECT_EQ(thrown, 1);
        EXPECT_TRUE(tasks.Stopped());
        // Only tasks that ran whole come back, in order, none at or after a failure.
        for (size_t i = 0; i < handed.size(); ++i)
            EXPECT_EQ(handed[i], i);
        EXPECT_LE(handed.size(), c.failing.front());
        EXPECT_LE(started.load(), static_cast<int>(c.failing.back() + ahead + 1));
        size_t task = 0;
        EXPECT_FALSE(tasks.Next(task, [] { return true; }));
    }
}

// A std::bad_alloc while the threads were being started (a whole-register search on a
// machine short of memory) ended the program: the threads already started were still
// running as their objects went. Each allocation the constructor makes is refused in
// turn, alone and with every one after it: the constructor throws std::bad_alloc on the
// waiting thread with no task running and no thread of its own left, or it completed
// and the run hands every task back.
TEST(OrderedTasks, NoMemoryForTheThreadsReachesTheWaitingThreadOnceTheyAreJoined)
{
    for (const int threads : {2, 4, 8}) {
        for (const bool memoryStaysShort : {false, true}) {
            bool completed = false;
            for (int allocation = 1; allocation <= 100 && !completed; ++allocation) {
                SCOPED_TRACE(testing::Message() << threads << " threads, allocation " << allocation << " refused"
                                                << (memoryStaysShort ? " and every one after it" : " alone"));
                const size_t count = 50;
                std::vector<std::atomic<int>> runs(count);
                std::atomic<int> running{0};
                std::function<void(size_t)> work = [&runs, &running](size_t task) {
                    ++running;
                    runs[task].fetch_add(1);
                    --running;
                };
                const int before = TestSupport::ProcessThreads();
                std::optional<OrderedTasks> tasks;
                bool threw = false;
                int refused = 0;
                {
                    TestSupport::FailingAllocations failing(allocation - 1, memoryStaysShort ? INT_MAX : 1,
                                                            TestSupport::FailingAllocations::Counted::ThisThread);
                    try {
                        tasks.emplace(threads, count, 4, std::move(work));
                    } catch (const std::bad_alloc&) {
                        threw = true;
                    }
                    refused = failing.Refused();
                }
                if (threw) {
                    EXPECT_GT(refused, 0);
                    EXPECT_EQ(running.load(), 0);
                    EXPECT_TRUE(TestSupport::ThreadsBackTo(before)) << TestSupport::ProcessThreads() << " threads, " << before << " before";
                    continue;
                }
                // Every allocation it makes succeeded: the run goes as ever.
                ASSERT_EQ(refused, 0);
                completed = true;
                size_t handed = 0;
                size_t task = 0;
                while (tasks->Next(task, [] { return true; })) {
                    EXPECT_EQ(task, handed);
                    ++handed;
                }
                EXPECT_EQ(handed, count);
                for (const std::atomic<int>& run : runs)
                    EXPECT_EQ(run.load(), 1);
            }
            EXPECT_TRUE(completed);
        }
    }
}
