#include "base/ThreadsOrProcessors.h"

#include "base/Platform.h"

int ThreadsOrProcessors(int threads)
{
    // Started on one processor (taskset -c 0), a grid ran eight computing threads on it.
    return threads > 0 ? threads : Platform::UsableProcessors();
}
