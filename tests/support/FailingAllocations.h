// Memory that runs out on demand, for the tests of what a worker does when it does: this
// suite's operator new is the program's own stand-in (FailingAllocations.cpp, linked into
// the GUI-free test program, and into the GUI one when it is built without sanitizers,
// which bring their own: HALVORIX_FAILING_ALLOCATIONS is then defined), which allocates
// as the library does unless a FailingAllocations lives, and then throws std::bad_alloc
// for every allocation made on a thread other than the one that made the object (the
// threads a worker starts).
//
//   {
//       TestSupport::FailingAllocations failing;
//       search.Run();   // its reading threads find no memory, this thread does
//   }
//
// Made with counts, it lets the first allocations of the other threads through and refuses
// only the next ones, as memory that runs out part-way through a read and is there again
// once what was read is freed:
//
//   TestSupport::FailingAllocations failing(1000, 1); // the 1001st allocation fails
//
// Made for this thread, it counts and refuses the allocations of the thread that made it
// instead, and lets the other threads allocate: what a constructor does when its Nth
// allocation fails, while the threads it started run on.
//
//   TestSupport::FailingAllocations failing(n - 1, 1, TestSupport::FailingAllocations::Counted::ThisThread);
//
// Made with a size, it counts and refuses only the allocations of at least that many
// bytes: on the main thread of a window, the large blocks of a job, never the small ones
// of the event handlers that run while it yields (an exception there ends the program).
//
// A test of every point of a job runs it through CountIn, then RefuseInTurn, the job
// arming the object when its counted part starts (e.g. once the overwrite question is
// answered):
//
//   const auto job = [&](const FailingAllocations::Arm& arm) { ...; arm(); ... };
//   const long n = FailingAllocations::CountIn(job, Counted::ThisThread, Large);
//   FailingAllocations::RefuseInTurn(job, n, Counted::ThisThread, Large, [&](long spared) {
//       ... // what the job left after its allocation spared + 1 was refused
//   });
//
// Thread safety: make and destroy it on one thread, with no other thread of the test
// running (in the form for this thread, threads it does not count may run); at most one
// at a time. Allocations may be made from any thread meanwhile.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace TestSupport {

class FailingAllocations {
public:
    // Whose allocations are counted and refused.
    enum class Counted {
        OtherThreads, // those of every thread but the one that made the object
        ThisThread,   // those of the thread that made the object
    };

    // Refuses every allocation of the other threads.
    FailingAllocations();
    // Lets the first spared allocations of the threads counted through, refuses the next
    // refused ones, then lets the rest through; only allocations of at least fromBytes
    // count.
    FailingAllocations(int spared, int refused, Counted counted = Counted::OtherThreads, std::size_t fromBytes = 0);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // The allocations refused so far.
    int Refused() const;
    // The allocations of the threads counted so far, refused or not: made with spared
    // past any count and refused 0, it counts the allocations of a piece of work.
    long Allocations() const;

    // The size from which a window's tests count the allocations of its main thread: the
    // large blocks of a job, never the small ones of the toolkit's handlers that run
    // while it yields.
    static constexpr std::size_t LargeBlock = 64 << 10;

    // What a job calls where its counted part starts.
    using Arm = std::function<void()>;
    using Job = std::function<void(const Arm& arm)>;
    // The allocations job makes once armed (0 when it never armed).
    static long CountIn(const Job& job, Counted counted, std::size_t fromBytes);
    // points (at least 2) of allocations spread evenly from the first to the last, each
    // as the allocations let through before it, in order; a point named twice is given once.
    static std::vector<long> Spread(long allocations, int points);
    // Runs job again for the Spread points of its allocations (the 3 of a window's tests:
    // the first, the middle and the last), refusing that one alone, expects one refusal and
    // calls check with the allocations let through before it, under a trace that names
    // the one refused.
    static void RefuseInTurn(const Job& job, long allocations, Counted counted, std::size_t fromBytes,
                             const std::function<void(long spared)>& check, int points = 3);
};

} // namespace TestSupport
