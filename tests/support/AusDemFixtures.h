// AusDEM test data: height-grid files in the layout the ESHEIGHT library reads (documented
// in ESHEIGHT/ESHEIGHT.h), encoded here byte by byte on their own, so a fixture never
// borrows the library's reading of the layout. Failures throw std::runtime_error. Safe on
// any thread.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>

namespace AusDemFixtures {

inline constexpr const char* GridFileName = "AUSDEM.BIN";
inline constexpr float NoData = -9999.0f;

// Node (r, c) lies at latitude north - r latStep, longitude west + c lonStep.
struct GridShape {
    int rows = 0;
    int columns = 0;
    double north = 0;
    double west = 0;
    double latStep = 0;
    double lonStep = 0;

    double LatitudeOf(int row) const { return north - row * latStep; }
    double LongitudeOf(int column) const { return west + column * lonStep; }
};

// Heights in metres by latitude and longitude; each node holds the value rounded to single
// precision.
using HeightField = std::function<double(double lat, double lon)>;

// The whole file: 64-byte header, then the nodes row by row from the north.
std::string GridBytes(const GridShape& shape, const HeightField& metres);
// Overwrites node (row, column) of bytes made by GridBytes.
void SetNode(std::string& bytes, const GridShape& shape, int row, int column, float metres);

// Writes bytes to folder/name and returns the full path.
wxString WriteGridFile(const wxString& folder, const std::string& bytes, const wxString& name = GridFileName);

// Copies the library file at libraryFile into folder under the platform's canonical name
// of "ESHEIGHT" ("libESHEIGHT.so"), where the program looks for it; returns the new path.
wxString InstallLibrary(const wxString& folder, const wxString& libraryFile);

} // namespace AusDemFixtures
