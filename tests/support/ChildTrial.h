// One trial of a job that could hang or end the process (memory refused in turn at points
// of a run on several threads), run in a child process of its own, death-test style, and
// bounded in time: a regression fails the trial rather than the suite.
//
//   EXPECT_EXIT(TestSupport::EndWithTrial([&] {
//       TestSupport::TrialChecks checks;
//       ... run the job ...
//       checks.Expect(threw, "the job threw std::bad_alloc");
//       return checks.Failures;
//   }), testing::ExitedWithCode(0), "");
//
// The child ends with status 0 when the trial returns no failure, else with 1 and the
// failures on its standard error, which the death test shows; SIGALRM ends a trial that
// runs past its time. Not on Windows (no fork, no alarm).
// Thread safety: the trial runs on the child's one thread; it may start others.
#pragma once

#ifndef _WIN32

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <unistd.h>

namespace TestSupport {

// The checks of a trial, noted rather than asserted: the child's own test results never
// reach the parent.
struct TrialChecks {
    std::string Failures;

    void Expect(bool holds, const std::string& what)
    {
        if (!holds)
            Failures += "Expected: " + what + "\n";
    }
};

// Runs trial and ends the process with its outcome; seconds bounds it.
[[noreturn]] inline void EndWithTrial(const std::function<std::string()>& trial, unsigned seconds = 60)
{
    alarm(seconds);
    const std::string failures = trial();
    if (!failures.empty()) {
        std::fputs(failures.c_str(), stderr);
        std::fflush(stderr);
    }
    std::_Exit(failures.empty() ? 0 : 1);
}

} // namespace TestSupport

#endif
