// How many threads a job that computes on several runs on. Safe on any thread.
#pragma once

// threads when it is above 0 (the user's or a test's choice), else one per processor the
// program may run on (Platform::UsableProcessors), at least 1.
int ThreadsOrProcessors(int threads);
