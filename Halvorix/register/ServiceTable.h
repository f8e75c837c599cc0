// The register's radio services and their licence sub-services, built in: the older CD
// form of the register carries only the ids, and the search names them from this table.
// Constant, any thread.
#pragma once

#include <cstddef>

// One sub-service of a service.
struct ServiceEntry {
    int ServiceId;
    int SubserviceId;
    const char* ServiceName;    // ASCII
    const char* SubserviceName; // ASCII
};

inline constexpr size_t ServiceTableSize = 135;

// 135 rows of 25 services, sorted by ServiceId and within a service by SubserviceId.
extern const ServiceEntry ServiceTable[ServiceTableSize];

// The row of the service and sub-service, or nullptr when the table has none. The rows
// are scanned in order and the scan stops at the first row of a larger service id.
const ServiceEntry* FindServiceEntry(int serviceId, int subserviceId);
