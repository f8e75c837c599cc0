// The queue of a PFD run's work: each point's transmitters handed out in pieces, in order,
// until the end or a stop; a point handed back once all its pieces are, with their values
// in list order; the first incomplete point and the share done; and the wait of the
// supervising thread for its computing threads.
#include "pfd/GridPointQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The pieces a queue hands out, as (point, index, first, end).
std::vector<std::vector<size_t>> AllPieces(GridPointQueue& queue)
{
    std::vector<std::vector<size_t>> pieces;
    GridPointQueue::Piece piece;
    while (queue.Take(piece))
        pieces.push_back({static_cast<size_t>(piece.point), piece.index, piece.first, piece.end});
    return pieces;
}

} // namespace

TEST(GridPointQueue, CutsEachPointIntoPiecesOfTheList)
{
    const struct {
        const char* name;
        int points;
        size_t transmitters;
        std::vector<std::vector<size_t>> pieces;
    } cases[] = {
        {"no points", 0, 10, {}},
        {"an empty list: one empty piece a point", 2, 0, {{0, 0, 0, 0}, {1, 0, 0, 0}}},
        {"one piece a point up to its size", 2, GridPointQueue::PieceTransmitters,
         {{0, 0, 0, 256}, {1, 0, 0, 256}}},
        // A piece of 256 and one of 1 left every thread but one idle at the end.
        {"one more: two pieces of nearly one size", 1, 257, {{0, 0, 0, 128}, {0, 1, 128, 257}}},
        {"four pieces of one size", 2, 1000,
         {{0, 0, 0, 250}, {0, 1, 250, 500}, {0, 2, 500, 750}, {0, 3, 750, 1000},
          {1, 0, 0, 250}, {1, 1, 250, 500}, {1, 2, 500, 750}, {1, 3, 750, 1000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridPointQueue queue(c.points, c.transmitters);
        EXPECT_EQ(queue.Pieces(), c.pieces.size());
        EXPECT_EQ(queue.Pieces(), static_cast<uint64_t>(c.points) * GridPointQueue::PiecesOf(c.transmitters));
        EXPECT_EQ(queue.Work(), static_cast<uint64_t>(c.points) * c.transmitters);
        EXPECT_EQ(AllPieces(queue), c.pieces);
        EXPECT_FALSE(queue.PiecesLeft());
    }

    GridPointQueue stopped(5, 10);
    GridPointQueue::Piece piece;
    EXPECT_TRUE(stopped.Take(piece));
    EXPECT_TRUE(stopped.PiecesLeft());
    stopped.Stop();
    EXPECT_TRUE(stopped.Stopped());
    EXPECT_FALSE(stopped.PiecesLeft());
    EXPECT_FALSE(stopped.Take(piece));
}

TEST(GridPointQueue, TheNextPieceStartsARowAtTheFirstPieceOfItsFirstPoint)
{
    // Two columns, two pieces a point.
    GridPointQueue queue(4, 300);
    std::vector<bool> starts;
    GridPointQueue::Piece piece;
    do {
        starts.push_back(queue.NextStartsRow(2));
    } while (queue.Take(piece));
    starts.pop_back();
    EXPECT_EQ(starts, (std::vector<bool>{true, false, false, false, true, false, false, false}));
}

TEST(GridPointQueue, APointIsDoneOnceAllItsPiecesAre)
{
    GridPointQueue queue(3, 600);
    ASSERT_EQ(queue.Pieces(), 9u);
    std::vector<GridPointQueue::Piece> pieces(9);
    for (auto& piece : pieces)
        ASSERT_TRUE(queue.Take(piece));
    EXPECT_EQ(queue.FirstIncomplete(), 0);

    // Point 1 whole, its pieces back in any order; point 0 all but one.
    queue.Done(pieces[5], -5.0);
    queue.Done(pieces[3], -3.0);
    queue.Done(pieces[0], -0.5);
    EXPECT_TRUE(queue.TakeDone().empty()) << "no point has all its pieces back";
    queue.Done(pieces[4], -4.0);
    queue.Done(pieces[2], -2.0);
    std::vector<GridPointQueue::Point> done = queue.TakeDone();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].point, 1);
    EXPECT_EQ(done[0].pieces, (std::vector<double>{-3.0, -4.0, -5.0})) << "in list order";
    EXPECT_TRUE(queue.TakeDone().empty());
    EXPECT_EQ(queue.FirstIncomplete(), 0) << "point 0 still lacks a piece";

    queue.Done(pieces[1], -1.0);
    done = queue.TakeDone();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].point, 0);
    EXPECT_EQ(done[0].pieces, (std::vector<double>{-0.5, -1.0, -2.0}));
    // Point 1 was complete already: the first incomplete one passes it.
    EXPECT_EQ(queue.FirstIncomplete(), 2);
    for (int i = 6; i < 9; ++i)
        queue.Done(pieces[i], 0.0);
    EXPECT_EQ(queue.FirstIncomplete(), 3);
}

TEST(GridPointQueue, SeveralThreadsShareThePiecesAndTheSupervisorWaitsForThem)
{
    constexpr int Points = 200;
    constexpr size_t Transmitters = 1000;
    GridPointQueue queue(Points, Transmitters);
    // Without computing threads there is nothing to wait for.
    EXPECT_FALSE(queue.WaitWhileComputing(10000));

    std::vector<std::vector<uint64_t>> taken(4);
    std::vector<std::thread> threads;
    for (auto& mine : taken) {
        queue.ThreadStarts();
        threads.emplace_back([&queue, &mine] {
            GridPointQueue::Piece piece;
            while (queue.Take(piece)) {
                mine.push_back(piece.point * GridPointQueue::PiecesOf(Transmitters) + piece.index);
                for (size_t i = piece.first; i < piece.end; ++i)
                    queue.TransmitterDone();
                // Each piece's value tells its place.
                queue.Done(piece, static_cast<double>(piece.first));
            }
            queue.ThreadEnds();
        });
    }
    std::vector<GridPointQueue::Point> done;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const bool computing = queue.WaitWhileComputing(10000);
        for (auto& point : queue.TakeDone())
            done.push_back(std::move(point));
        if (!computing)
            break;
    }
    // Woken by the threads, not by the time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
    for (std::thread& thread : threads)
        thread.join();
    for (auto& point : queue.TakeDone())
        done.push_back(std::move(point));

    std::vector<uint64_t> all;
    for (const auto& mine : taken) {
        // Each thread got its pieces in increasing order.
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
        all.insert(all.end(), mine.begin(), mine.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<uint64_t> expected(queue.Pieces());
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = i;
    EXPECT_EQ(all, expected);
    std::sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a.point < b.point; });
    ASSERT_EQ(done.size(), static_cast<size_t>(Points));
    for (int p = 0; p < Points; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(done[p].point, p);
        EXPECT_EQ(done[p].pieces, (std::vector<double>{0.0, 250.0, 500.0, 750.0}));
    }
    EXPECT_EQ(queue.FirstIncomplete(), Points);
    EXPECT_EQ(queue.TransmittersDone(), queue.Work());
}
