/*
 * Two parallel tables indexed by DetailKind: each file name and its display name share one index.
 */
#include "assignments/RrlDetails.h"

const char* const RrlDetailFiles[DetailKindCount] = {
    "client.csv", "licence.csv", "site.csv", "antenna.csv", "licensing_area.csv", "access_area.csv", "satellite.csv",
};

const char* const RrlDetailNames[DetailKindCount] = {
    "licencee", "licence", "site", "antenna", "licence area", "access area", "satellite",
};
