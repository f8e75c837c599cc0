#include "base/ThreadsOrProcessors.h"

#include <wx/thread.h>

#include <algorithm>

int ThreadsOrProcessors(int threads)
{
    // The system may not know its processors (-1).
    return threads > 0 ? threads : std::max(1, wxThread::GetCPUCount());
}
