// Frees what a stopped job leaves behind on a thread of its own, so that the job ends at
// once: the records read before a cancel 60 % of the way through a register-wide
// extraction took 1.5 s to free, and the progress dialog stayed up until they were. The
// thread frees what it is handed in order and, once it has nothing left, gives the memory
// back to the system (Platform::ReturnFreedMemory), as a job does when it ends. It starts
// at the first hand-over and ends with the program, after freeing what it still holds.
//
// Thread safety: every function may be called from any thread. What is handed over must
// share nothing with data used elsewhere meanwhile (a toolkit colour's reference count is
// not atomic).
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

class ReleaseThread {
public:
    ReleaseThread() = delete;

    // Takes value over and frees it on the thread; returns at once. When the hand-over
    // itself fails (no memory for it, no thread to be had), value is freed here, or left
    // to its owner.
    template <class T>
    static void Release(T&& value) noexcept
    {
        static_assert(!std::is_lvalue_reference_v<T>, "a value is moved to the thread, not copied");
        try {
            Hand(std::make_unique<Held<T>>(std::move(value)));
        }
        catch (...) {
            // Freed on this thread after all: slower, never lost.
        }
    }

    // Waits until everything handed over so far is freed and its memory given back.
    static void WaitUntilIdle();

private:
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T>
    struct Held : Holder {
        explicit Held(T&& v) : value(std::move(v)) {}
        T value;
    };

    class Releaser;
    static Releaser& TheReleaser();
    static void Hand(std::unique_ptr<Holder> held);
};
