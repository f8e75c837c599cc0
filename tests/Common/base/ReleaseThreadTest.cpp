#include "base/ReleaseThread.h"

#include "FailingAllocations.h"
#include "FreedMemoryProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Where and in which order values were freed, and a gate that holds a freeing until the
// test opens it.
class Witness {
public:
    void Freed(int id)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // Bounded: a failed test must not leave the thread waiting at the program's end.
        m_opened.wait_for(guard, std::chrono::seconds(10), [this] { return m_open; });
        m_freed.push_back({id, std::this_thread::get_id()});
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }
    struct Freeing {
        int id;
        std::thread::id thread;
    };
    std::vector<Freeing> FreedSoFar()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_freed;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
    std::vector<Freeing> m_freed;
};

// A value that tells the witness when it is freed (not when what it was moved from is).
class Tracked {
public:
    Tracked(Witness& witness, int id) : m_witness(&witness), m_id(id) {}
    Tracked(Tracked&& other) noexcept : m_witness(std::exchange(other.m_witness, nullptr)), m_id(other.m_id) {}
    Tracked& operator=(Tracked&&) = delete;
    ~Tracked()
    {
        if (m_witness)
            m_witness->Freed(m_id);
    }

private:
    Witness* m_witness;
    int m_id;
};

} // namespace

// A cancelled reading of a register-wide extraction kept its dialog up for 1.5 s while the
// records read were freed: they are freed on a thread of their own, the caller going on at
// once, in the order handed over, and the memory goes back to the system afterwards.
TEST(ReleaseThread, FreesOnAThreadOfItsOwnWhileTheCallerGoesOn)
{
    Witness witness;
    TestSupport::FreedMemoryProbe probe;
    probe.Free();
    {
        Tracked first(witness, 1);
        Tracked second(witness, 2);
        // Each returns while the freeing waits at the gate.
        ReleaseThread::Release(std::move(first));
        ReleaseThread::Release(std::move(second));
    }
    EXPECT_TRUE(witness.FreedSoFar().empty());
    witness.Open();
    ReleaseThread::WaitUntilIdle();
    const std::vector<Witness::Freeing> freed = witness.FreedSoFar();
    ASSERT_EQ(freed.size(), 2u);
    EXPECT_EQ(freed[0].id, 1);
    EXPECT_EQ(freed[1].id, 2);
    for (const Witness::Freeing& f : freed)
        EXPECT_NE(f.thread, std::this_thread::get_id());
    // Once they are freed the memory freed before goes back to the system too.
    EXPECT_TRUE(probe.Returned());
}

// Without memory for the hand-over the value is freed by its owner, on the caller's thread:
// later, never lost.
TEST(ReleaseThread, AValueThatCannotBeHandedOverIsFreedByItsOwner)
{
    Witness witness;
    witness.Open();
    {
        Tracked value(witness, 7);
        TestSupport::FailingAllocations failing(0, 1, TestSupport::FailingAllocations::Counted::ThisThread);
        ReleaseThread::Release(std::move(value));
    }
    ReleaseThread::WaitUntilIdle();
    const std::vector<Witness::Freeing> freed = witness.FreedSoFar();
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0].id, 7);
    EXPECT_EQ(freed[0].thread, std::this_thread::get_id());
}
