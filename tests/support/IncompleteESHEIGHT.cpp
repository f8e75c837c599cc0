// A broken stand-in of the AusDEM library for the tests: it exports InitialiseDEM and
// GetHeight but no CloseDEM, so the program must refuse to link it.
#define ESHEIGHT_BUILDING
#include "ESHEIGHT/ESHEIGHT.h"

extern "C" {

ESHEIGHT_EXPORT int ESHEIGHT_CALL InitialiseDEM(const char*)
{
    return 1;
}

ESHEIGHT_EXPORT double ESHEIGHT_CALL GetHeight(double, double)
{
    return 0;
}

} // extern "C"
