// ESHEIGHT: the AusDEM height library. The program loads it at run time from its own
// folder ("libESHEIGHT.so" here, "ESHEIGHT.dll" on Windows) and reaches it only through
// the three entry points below, so the regulator's own library can take its place.
//
// This build reads heights from a height-grid file, by convention "AUSDEM.BIN" (written
// from SRTM tiles by scripts/make-ausdem). Layout, every number little-endian:
//
//   offset  size  content
//        0     8  the characters "HVXAUDEM"
//        8     4  uint32 format version, 1
//       12     4  int32 rows, at least 2
//       16     4  int32 columns, at least 2
//       20     4  reserved, 0
//       24     8  float64 latitude of row 0 in degrees (the north edge)
//       32     8  float64 longitude of column 0 in degrees (the west edge)
//       40     8  float64 latitude spacing in degrees, above 0 (rows run south)
//       48     8  float64 longitude spacing in degrees, above 0 (columns run east)
//       56     8  reserved, 0
//       64        rows x columns float32 heights in metres, row 0 first, each row from
//                 west to east; -9999 (or less, or NaN) marks a node without data.
//
// A longer file is accepted (the extra bytes are ignored); a shorter one is refused. The
// whole grid is held in memory (its size in the file).
//
// Thread safety: GetHeight may run on any number of threads at once; InitialiseDEM and
// CloseDEM wait for running GetHeight calls and block new ones until they are done.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define ESHEIGHT_CALL __stdcall
#else
#define ESHEIGHT_CALL
#endif

// The library builds with hidden symbols and exports these three only (on Windows through
// ESHEIGHT.def, which also keeps the names free of stdcall decoration).
#if defined(ESHEIGHT_BUILDING) && defined(__GNUC__) && !defined(_WIN32)
#define ESHEIGHT_EXPORT __attribute__((visibility("default")))
#else
#define ESHEIGHT_EXPORT
#endif

// The entry points themselves are declared for the library's own sources only; the
// program reaches them through the function types at the end.
#ifdef ESHEIGHT_BUILDING
#ifdef __cplusplus
extern "C" {
#endif

// Opens the grid file at path (ASCII) and holds its heights, replacing any grid held
// before. 1 on success; 0 when the path is null, the file cannot be read, or it is not
// a grid of the layout above (then no grid is held).
ESHEIGHT_EXPORT int ESHEIGHT_CALL InitialiseDEM(const char* path);

// The terrain height in metres at a longitude and latitude in degrees (longitude first):
// bilinear between the four nodes around the point, a node's own height on it. -7777 for
// a point outside the grid; -9999 when no grid is held, for NaN coordinates, and when a
// node that the point draws on has no data.
ESHEIGHT_EXPORT double ESHEIGHT_CALL GetHeight(double lon, double lat);

// Releases the grid; harmless when none is held.
ESHEIGHT_EXPORT void ESHEIGHT_CALL CloseDEM(void);

#ifdef __cplusplus
}
#endif
#endif // ESHEIGHT_BUILDING

// The entry points as the program calls them through the loaded library.
typedef int(ESHEIGHT_CALL* InitialiseDEMFunction)(const char* path);
typedef double(ESHEIGHT_CALL* GetHeightFunction)(double lon, double lat);
typedef void(ESHEIGHT_CALL* CloseDEMFunction)(void);
