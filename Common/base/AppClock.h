// The program's clock: the local date and time every dated output reads (a file's epoch,
// a proposed download name). Tests fix it with a FixedScope so those outputs are stable.
//
// Thread safety: the main thread only.
#pragma once

#include <wx/datetime.h>

class AppClock {
public:
    // The current local date and time, or the fixed time of the innermost FixedScope.
    static wxDateTime Now();

    // Fixes Now() at a given time for its lifetime, then restores the clock it found.
    class FixedScope {
    public:
        explicit FixedScope(const wxDateTime& when);
        ~FixedScope();
        FixedScope(const FixedScope&) = delete;
        FixedScope& operator=(const FixedScope&) = delete;

    private:
        wxDateTime m_previous;
    };

private:
    // Invalid while the real clock runs.
    static wxDateTime s_fixed;
};
