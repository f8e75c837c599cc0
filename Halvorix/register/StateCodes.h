// The codes of the register search's state filter. Index = the state's check box and its
// bit in the "StatesList" preference, so the order is fixed. Constant, any thread.
#pragma once

#include <cstddef>

inline constexpr size_t StateCodeCount = 13;

// "ACT", "NSW", "NT", "QLD", "SA", "TAS", "VIC", "WA", "ANT", "ISL", "EXT", "AUS" and an
// empty code (sites without a state).
extern const char* const StateCodes[StateCodeCount];
