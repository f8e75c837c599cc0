#include "register/StateCodes.h"

const char* const StateCodes[StateCodeCount] = {
    "ACT", "NSW", "NT", "QLD", "SA", "TAS", "VIC", "WA", "ANT", "ISL", "EXT", "AUS", "",
};
