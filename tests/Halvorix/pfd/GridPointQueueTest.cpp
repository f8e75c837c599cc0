// The queue of a grid PFD run's points: handed out in grid order until the end or a stop,
// handed back in the order they came, and the wait of the supervising thread for its
// computing threads.
#include "pfd/GridPointQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

TEST(GridPointQueue, HandsOutEveryPointOnceInOrder)
{
    GridPointQueue queue(3);
    EXPECT_EQ(queue.Take(), 0);
    EXPECT_EQ(queue.Take(), 1);
    EXPECT_EQ(queue.Take(), 2);
    EXPECT_EQ(queue.Take(), -1);
    EXPECT_EQ(queue.Take(), -1);

    GridPointQueue stopped(5);
    EXPECT_EQ(stopped.Take(), 0);
    stopped.Stop();
    EXPECT_EQ(stopped.Take(), -1);

    EXPECT_EQ(GridPointQueue(0).Take(), -1);
}

TEST(GridPointQueue, TheFirstAbandonedPointIsKept)
{
    GridPointQueue queue(6);
    EXPECT_FALSE(queue.Stopped());
    EXPECT_EQ(queue.FirstAbandoned(), -1);
    for (int i = 0; i < 5; ++i)
        queue.Take();
    queue.Stop();
    EXPECT_TRUE(queue.Stopped());
    // Handed back in any order by the threads that gave them up.
    queue.Abandon(4);
    queue.Abandon(2);
    queue.Abandon(3);
    queue.Done(1);
    EXPECT_EQ(queue.FirstAbandoned(), 2);
    EXPECT_EQ(queue.TakeDone(), std::vector<int>{1}) << "an abandoned point is not done";
}

TEST(GridPointQueue, PointsComeBackInTheOrderTheyAreDone)
{
    GridPointQueue queue(4);
    queue.Done(2);
    queue.Done(0);
    EXPECT_EQ(queue.TakeDone(), (std::vector<int>{2, 0}));
    EXPECT_TRUE(queue.TakeDone().empty());
    queue.Done(3);
    EXPECT_EQ(queue.TakeDone(), std::vector<int>{3});
}

TEST(GridPointQueue, SeveralThreadsShareThePointsAndTheSupervisorWaitsForThem)
{
    constexpr int Points = 5000;
    GridPointQueue queue(Points);
    // Without computing threads there is nothing to wait for.
    EXPECT_FALSE(queue.WaitWhileComputing(10000));

    std::vector<std::vector<int>> taken(4);
    std::vector<std::thread> threads;
    for (auto& mine : taken) {
        queue.ThreadStarts();
        threads.emplace_back([&queue, &mine] {
            for (int point = queue.Take(); point >= 0; point = queue.Take()) {
                mine.push_back(point);
                queue.Done(point);
            }
            queue.ThreadEnds();
        });
    }
    std::vector<int> done;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const bool computing = queue.WaitWhileComputing(10000);
        const std::vector<int> more = queue.TakeDone();
        done.insert(done.end(), more.begin(), more.end());
        if (!computing)
            break;
    }
    // Woken by the threads, not by the time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
    for (std::thread& thread : threads)
        thread.join();
    const std::vector<int> late = queue.TakeDone();
    done.insert(done.end(), late.begin(), late.end());

    std::vector<int> all;
    for (const auto& mine : taken) {
        // Each thread got its points in increasing order.
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
        all.insert(all.end(), mine.begin(), mine.end());
    }
    std::sort(all.begin(), all.end());
    std::sort(done.begin(), done.end());
    std::vector<int> expected(Points);
    for (int i = 0; i < Points; ++i)
        expected[i] = i;
    EXPECT_EQ(all, expected);
    EXPECT_EQ(done, expected);
}
