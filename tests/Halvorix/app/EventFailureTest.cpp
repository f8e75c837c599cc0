// What leaves an event handler: memory that ran out is told once for a burst of refusals,
// other errors with what they say, and the program goes on.
#include "app/EventFailure.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

TEST(EventFailure, MemoryRefusedInABurstIsToldOnceAndOtherErrorsEachTime)
{
    EventFailure::Reset();
    TestSupport::CapturingLog log;
    for (int refusal = 0; refusal < 5; ++refusal)
        EventFailure::Report(std::make_exception_ptr(std::bad_alloc()));
    EventFailure::Report(std::make_exception_ptr(std::runtime_error("invalid stoi argument")));
    EventFailure::Report(std::make_exception_ptr(42));
    EventFailure::Report(std::make_exception_ptr(std::bad_alloc()));

    EXPECT_EQ(log.Errors(), (std::vector<wxString>{
                                "Error - Out of memory: the last action needed more memory than this computer had "
                                "free and was stopped.",
                                "Error - invalid stoi argument",
                                "Error - unknown error.",
                            }));

    // A refusal after the burst is told again.
    EventFailure::Reset();
    EventFailure::Report(std::make_exception_ptr(std::bad_alloc()));
    EXPECT_EQ(log.Errors().size(), 4u);
}
