// One computing thread's part of a PFD run: a piece computed and handed back with its
// transmitters' PFD combined, or, stopped within its transmitters, given up; each
// transmitter's results kept in its record for a run at one point; and the messages of
// each piece kept with their level and text, in list order over several calculators.
#include "pfd/GridPointCalculator.h"

#include "AusDemProgramFolder.h"
#include "base/ComLog.h"
#include "ChildTrial.h"
#include "FailingAllocations.h"
#include "pfd/GridPointThread.h"
#include "PFDFixtures.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <climits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

class GridPointCalculatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        PFDFixtures::LoadFlatSeaMaps();
        TerrainFixtures::WriteTile(m_tiles.Path(), "S34E151", TerrainFixtures::CoarseTileSide);
        m_calcs = PFDFixtures::SRTMGridCalcs(m_profile, m_tiles.Path());
    }

    // Transmitters at two sites, alternately 1 and 2 GHz, in list order.
    static AssignList Transmitters(size_t count)
    {
        AssignList list;
        for (size_t i = 0; i < count; ++i) {
            Assignment a = PFDFixtures::Transmitter(i < count / 2 ? -33.45 : -33.47, 151.30);
            a.freq_ass = i % 2 == 0 ? 1e9 : 2e9;
            list.push_back(a);
        }
        return list;
    }

    static std::vector<Assignment*> Entries(AssignList& list)
    {
        std::vector<Assignment*> entries;
        for (Assignment& a : list)
            entries.push_back(&a);
        return entries;
    }

    static GridPointCalculator::Place At(int) { return {-33.40, 151.40, HeightNoData}; }

    TestSupport::ScopedUserDataFolder m_data;
    AusDemProgramFolder m_program{HALVORIX_ESHEIGHT_FILE};
    TestSupport::TempDir m_tiles;
    PathProfile m_profile;
    PFDCalcs m_calcs;
};

} // namespace

TEST_F(GridPointCalculatorTest, AStopWithinAPieceGivesItUp)
{
    constexpr size_t Count = 200;
    AssignList transmitters = Transmitters(Count);
    AssignList reference = transmitters;
    const double expected = m_calcs.CalcListPFD(reference, PfdResultType::PowerSum, HeightNoData, -33.40, 151.40);
    const std::vector<Assignment*> entries = Entries(transmitters);

    const struct {
        const char* name;
        size_t stopAt; // the transmitters done when goOn first says stop; 0: never
    } cases[] = {
        {"never stopped", 0},
        {"after the first transmitter", 1},
        {"half way", 100},
        {"before the last transmitter", Count - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridPointQueue queue(2, Count);
        GridPointCalculator calculator(m_calcs, entries, PfdResultType::PowerSum, At, queue);
        GridPointQueue::Piece piece;
        ASSERT_TRUE(queue.Take(piece));
        std::vector<size_t> asked;
        const bool computed = calculator.Compute(piece, [&](size_t done) {
            asked.push_back(done);
            return done != c.stopAt;
        });
        EXPECT_EQ(computed, c.stopAt == 0);
        // Asked after every transmitter but the last, until the stop: no transmitter after
        // the stop was computed.
        const size_t questions = c.stopAt > 0 ? c.stopAt : Count - 1;
        ASSERT_EQ(asked.size(), questions);
        for (size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], i + 1);
        EXPECT_EQ(queue.TransmittersDone(), c.stopAt > 0 ? c.stopAt : Count);
        const std::vector<GridPointQueue::Point> done = queue.TakeDone();
        if (computed) {
            // One piece: the whole point, as the list computed on one thread.
            ASSERT_EQ(done.size(), 1u);
            EXPECT_EQ(done[0].point, 0);
            EXPECT_EQ(done[0].pieces, std::vector<double>{expected});
            EXPECT_EQ(queue.FirstIncomplete(), 1);
        } else {
            EXPECT_TRUE(done.empty());
            EXPECT_EQ(queue.FirstIncomplete(), 0);
        }
        // The shared records are left as they were.
        EXPECT_EQ(transmitters.front().pfd, NoPFD);
    }
}

TEST_F(GridPointCalculatorTest, AtOnePointEachRecordKeepsItsResults)
{
    constexpr size_t Count = 600;
    AssignList transmitters = Transmitters(Count);
    AssignList reference = transmitters;
    for (Assignment& a : reference)
        m_calcs.CalcPFD(a, -33.40, 151.40, HeightNoData);
    const std::vector<Assignment*> entries = Entries(transmitters);
    std::vector<double> values(Count, 0.5);
    GridPointQueue queue(1, Count);
    GridPointCalculator calculator(m_calcs, entries, PfdResultType::Largest, At, queue, values.data());
    calculator.ComputeAll();
    EXPECT_EQ(queue.FirstIncomplete(), 1);
    EXPECT_EQ(queue.TransmittersDone(), Count);
    ASSERT_EQ(queue.TakeDone().size(), 1u);
    size_t i = 0;
    for (auto a = transmitters.begin(), b = reference.begin(); a != transmitters.end(); ++a, ++b, ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a->pfd, b->pfd);
        EXPECT_EQ(values[i], b->pfd);
        EXPECT_EQ(a->distance, b->distance);
        EXPECT_EQ(a->azimuth, b->azimuth);
        EXPECT_EQ(a->altitude, b->altitude);
    }
}

TEST_F(GridPointCalculatorTest, MessagesAreKeptWithTheirPieceAndComeInListOrder)
{
    // Three pieces at each of two points; the middle piece's transmitters have no power.
    constexpr size_t Count = 600;
    AssignList transmitters = Transmitters(Count);
    size_t i = 0;
    for (Assignment& a : transmitters) {
        if (i >= 200 && i < 400) {
            a.eirp = 0;
            a.access_id = static_cast<int>(5000 + i);
            a.emission_bandwidth = i == 250 ? 0 : a.emission_bandwidth;
        }
        ++i;
    }
    const std::vector<Assignment*> entries = Entries(transmitters);
    RunWarnings warnings;
    m_calcs.Warnings = &warnings;
    GridPointQueue queue(2, Count);
    std::vector<std::unique_ptr<GridPointCalculator>> calculators;
    for (int t = 0; t < 2; ++t)
        calculators.push_back(
            std::make_unique<GridPointCalculator>(m_calcs, entries, PfdResultType::Largest, At, queue));
    TestSupport::CapturingLog log;
    // Taken turn about, the later pieces first by the first calculator.
    std::vector<GridPointQueue::Piece> pieces(6);
    for (auto& piece : pieces)
        ASSERT_TRUE(queue.Take(piece));
    const auto always = [](size_t) { return true; };
    for (int p : {4, 1, 3, 0})
        calculators[p % 2 == 0 ? 0 : 1]->Compute(pieces[p], always);
    calculators[0]->Compute(pieces[5], always);
    calculators[1]->Compute(pieces[2], always);
    EXPECT_TRUE(log.Messages().empty()) << "held, not raised: " << log.AllText();

    const wxString noPower =
        "No off-axis calcs for this case yet!!\nOmni Transmitter with eirp and tx_power both zero!";
    const wxString noBandwidth = "No PFD for assignment 5250/1 at Test Site: its emission bandwidth is 0 or less.";
    // Nor written to the activity log, where both texts go too: they wait for the thread
    // that merges the messages (Raise).
    EXPECT_FALSE(wxFileExists(ComLog().GetFullPath()));
    std::vector<std::pair<int, size_t>> keys;
    std::vector<wxString> texts;
    for (const auto& message : GridPointCalculator::InRunOrder(calculators)) {
        keys.emplace_back(message.point, message.first);
        texts.push_back(message.text);
        EXPECT_EQ(message.level, wxLOG_Error);
        EXPECT_TRUE(message.toActivityLog) << message.text;
    }
    // Each calculator raised what its own warnings had not seen, the first at point 1, the
    // second at point 0: point 0's come first, and the bandwidth after the power, as the
    // transmitters raised them.
    EXPECT_EQ(keys, (std::vector<std::pair<int, size_t>>{{0, 200}, {0, 200}, {1, 200}, {1, 200}}));
    EXPECT_EQ(texts, (std::vector<wxString>{noPower, noBandwidth, noPower, noBandwidth}));

    for (const auto& message : GridPointCalculator::InRunOrder(calculators))
        GridPointCalculator::Raise(message);
    EXPECT_EQ(log.Errors(), texts);
    std::vector<std::string> quoted;
    for (const wxString& text : texts)
        quoted.push_back(ComLog::QuoteMessage(text).utf8_string());
    EXPECT_EQ(TestSupport::ActivityLogLines(), quoted);
}

// Had the supervisor's own share thrown (memory run out), the other threads would have
// gone on computing with calculators already freed: the team stops them and waits.
TEST_F(GridPointCalculatorTest, ATeamLeftByAnExceptionStopsAndWaitsForItsThreads)
{
    constexpr int Points = 50;
    AssignList transmitters = Transmitters(600);
    const std::vector<Assignment*> entries = Entries(transmitters);
    GridPointQueue queue(Points, transmitters.size());
    std::vector<std::unique_ptr<GridPointCalculator>> calculators;
    for (int t = 0; t < 3; ++t)
        calculators.push_back(
            std::make_unique<GridPointCalculator>(m_calcs, entries, PfdResultType::Largest, At, queue));
    bool thrown = false;
    try {
        GridPointThread::Team team(calculators, queue);
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(queue.Stopped());
    // Every thread has counted itself out, long before the end of the work.
    EXPECT_FALSE(queue.WaitWhileComputing(0));
    EXPECT_LT(queue.FirstIncomplete(), Points);
}

#ifndef _WIN32
using GridPointCalculatorDeathTest = GridPointCalculatorTest;

// Refusing each allocation of the thread that starts the computing threads of a team of 8
// in turn gave segmentation faults, bus errors, "pure virtual method called" and hangs at
// about 50 of 156 points: the threads already running were destroyed under them. Each
// allocation is refused, alone and with every one after it, in a child process of its own
// bounded in time: the team throws std::bad_alloc once the queue is stopped, the thread
// being made counted out and those running joined; or, made whole, its threads compute
// every point.
TEST_F(GridPointCalculatorDeathTest, NoMemoryToStartTheThreadsReachesTheSupervisorOnceTheyAreJoined)
{
    using TestSupport::FailingAllocations;
    constexpr int Points = 12;
    constexpr int Threads = 8;
    AssignList transmitters = Transmitters(300);
    const std::vector<Assignment*> entries = Entries(transmitters);
    const auto makeCalculators = [&](GridPointQueue& queue) {
        std::vector<std::unique_ptr<GridPointCalculator>> calculators;
        for (int t = 0; t < Threads; ++t)
            calculators.push_back(
                std::make_unique<GridPointCalculator>(m_calcs, entries, PfdResultType::Largest, At, queue));
        return calculators;
    };
    long allocations = 0;
    {
        GridPointQueue queue(Points, transmitters.size());
        const auto calculators = makeCalculators(queue);
        FailingAllocations counting(INT_MAX, 0, FailingAllocations::Counted::ThisThread);
        GridPointThread::Team team(calculators, queue);
        allocations = counting.Allocations();
        team.Join();
    }
    ASSERT_GE(allocations, Threads - 1);
    for (const bool fromThen : {false, true}) {
        for (long spared = 0; spared < allocations; ++spared) {
            SCOPED_TRACE(testing::Message() << "allocation " << spared + 1 << " of " << allocations
                                            << (fromThen ? " and every one after it" : " alone"));
            EXPECT_EXIT(TestSupport::EndWithTrial([&] {
                            GridPointQueue queue(Points, transmitters.size());
                            const auto calculators = makeCalculators(queue);
                            const int before = TestSupport::ProcessThreads();
                            bool threw = false;
                            int refused = 0;
                            {
                                FailingAllocations failing(static_cast<int>(spared), fromThen ? INT_MAX : 1,
                                                           FailingAllocations::Counted::ThisThread);
                                try {
                                    GridPointThread::Team team(calculators, queue);
                                    team.Join();
                                } catch (const std::bad_alloc&) {
                                    threw = true;
                                }
                                refused = failing.Refused();
                            }
                            TestSupport::TrialChecks checks;
                            checks.Expect(threw == (refused > 0), "std::bad_alloc exactly when memory is refused");
                            checks.Expect(!queue.WaitWhileComputing(0), "every thread counted out");
                            checks.Expect(TestSupport::ThreadsBackTo(before), "no thread left running");
                            if (threw)
                                checks.Expect(queue.Stopped(), "the queue stopped");
                            else
                                checks.Expect(queue.FirstIncomplete() == Points, "every point computed");
                            return checks.Failures;
                        }),
                        testing::ExitedWithCode(0), "");
        }
    }
}
#endif

// A piece whose calculation failed lost what it and the pieces before it raised, and a
// run's activity log never got those lines. They are kept as though the piece had ended,
// the failure goes on, and raised they reach the activity log once each.
TEST_F(GridPointCalculatorTest, AFailedPieceKeepsWhatWasRaisedBeforeIt)
{
    // Two pieces at one point; every transmitter without power raises its message.
    constexpr size_t Count = 400;
    AssignList transmitters = Transmitters(Count);
    for (Assignment& a : transmitters)
        a.eirp = 0;
    const std::vector<Assignment*> entries = Entries(transmitters);
    GridPointQueue queue(1, Count);
    GridPointCalculator calculator(m_calcs, entries, PfdResultType::Largest, At, queue);
    TestSupport::CapturingLog log;
    GridPointQueue::Piece first;
    GridPointQueue::Piece second;
    ASSERT_TRUE(queue.Take(first));
    ASSERT_TRUE(queue.Take(second));
    ASSERT_TRUE(calculator.Compute(first, [](size_t) { return true; }));
    // The second piece fails after its third transmitter.
    const auto failing = [](size_t done) {
        if (done == 3)
            throw std::runtime_error("failed");
        return true;
    };
    EXPECT_THROW(calculator.Compute(second, failing), std::runtime_error);
    EXPECT_TRUE(log.Messages().empty()) << "held, not raised: " << log.AllText();

    std::vector<std::pair<int, size_t>> keys;
    const std::vector<GridPointCalculator::PieceMessage> kept = calculator.TakeMessages();
    for (const auto& message : kept) {
        EXPECT_TRUE(message.toActivityLog) << message.text;
        keys.emplace_back(message.point, message.first);
    }
    std::vector<std::pair<int, size_t>> expected(first.end - first.first, {0, first.first});
    expected.insert(expected.end(), 3, {0, second.first});
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(calculator.Messages().empty());

    EXPECT_FALSE(wxFileExists(ComLog().GetFullPath()));
    for (const auto& message : kept)
        GridPointCalculator::Raise(message);
    const wxString logged = wxString::FromUTF8(TestSupport::ReadBytes(ComLog().GetFullPath()));
    EXPECT_EQ(logged.Freq('\n'), kept.size());
}
