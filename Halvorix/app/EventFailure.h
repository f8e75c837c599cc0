// What leaves an event handler and reaches the application's main loop: the toolkit then
// ends the program unless the application says to go on. Memory that ran out while the
// window handled an event (a large job refused its block) is reported, once for a burst
// of such refusals, and any other error with what it says; the program goes on, its
// window and files as the handler's own clean-up left them.
// Thread safety: main thread only.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <exception>

class EventFailure {
public:
    // Reports failure; never throws, even when memory is too short for the report.
    static void Report(const std::exception_ptr& failure) noexcept;

    // The report of memory that ran out in a handler.
    static wxString OutOfMemoryReport();
    // Refusals within this time of the last one reported are the same burst.
    static constexpr std::chrono::seconds BurstTime{10};

    // Forgets the last refusal reported (tests).
    static void Reset();
};
