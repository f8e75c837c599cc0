#include "app/EventFailure.h"

#include "base/ComLog.h"
#include "base/OutOfMemoryText.h"

#include <new>

namespace {

std::chrono::steady_clock::time_point& LastRefusal()
{
    static std::chrono::steady_clock::time_point last;
    return last;
}

bool& RefusalReported()
{
    static bool reported = false;
    return reported;
}

} // namespace

void EventFailure::Report(const std::exception_ptr& failure) noexcept
{
    try {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            // Every handler of a window short of memory may fail alike: one box, not one
            // per event.
            const auto now = std::chrono::steady_clock::now();
            const bool sameBurst = RefusalReported() && now - LastRefusal() < BurstTime;
            LastRefusal() = now;
            if (sameBurst)
                return;
            RefusalReported() = true;
            ComLog().LogError(OutOfMemoryReport());
        } catch (const std::exception& error) {
            ComLog().LogError("Error - " + wxString::FromUTF8(error.what()));
        } catch (...) {
            ComLog().LogError("Error - unknown error.");
        }
    } catch (...) {
        // Memory too short even for the report: going on is all that is left.
    }
}

wxString EventFailure::OutOfMemoryReport()
{
    return OutOfMemoryText("last action");
}

void EventFailure::Reset()
{
    RefusalReported() = false;
}
