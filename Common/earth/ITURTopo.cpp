#include "earth/ITURTopo.h"

#include "geo/GridCoordinates.h"
#include "earth/ITURDataFile.h"
#include "base/Maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

ITURTopo GlobalITURTopo;

namespace {

// Keys' kernel with a = -0.5.
double CubicWeight(double s)
{
    s = std::fabs(s);
    if (s <= 1.0)
        return 1.5 * s * s * s - 2.5 * s * s + 1.0;
    if (s <= 2.0)
        return -0.5 * s * s * s + 2.5 * s * s - 4.0 * s + 2.0;
    return 0.0;
}

} // namespace

bool ITURTopo::LoadTopo()
{
    // Dropped first, so the old and the new grid are never held together.
    m_grid.reset();
    m_grid = ITURDataFile::Load(FileName, FileBytes);
    return IsLoaded();
}

int ITURTopo::Sample(int row, int column) const
{
    return ITURDataFile::Int16At(m_grid.get() + 2 * (static_cast<std::size_t>(row) * Columns + column));
}

void ITURTopo::GridPosition(double lat, double lon, double& row, double& column)
{
    // With the latitude in -90..90 and the longitude in -180..180 the row lies in
    // 1.5..2161.5 and the column in 1.5..4321.5, so the 4 x 4 neighbourhood of rows
    // i0 - 1 .. i0 + 2 and columns j0 - 1 .. j0 + 2 never leaves the grid and needs no wrap.
    row = 1081.5 - 12.0 * std::clamp(lat, -90.0, 90.0);
    column = 12.0 * LongitudeTo180(lon) + 2161.5;
}

double ITURTopo::HeightAt(double lat, double lon) const
{
    if (!IsLoaded())
        return 0.0;
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return std::numeric_limits<double>::quiet_NaN();
    double r;
    double c;
    GridPosition(lat, lon, r, c);
    const int i0 = static_cast<int>(r);
    const int j0 = static_cast<int>(c);
    const double fr = r - std::floor(r);
    const double fc = c - std::floor(c);
    double rows[4];
    for (int k = 0; k < 4; ++k) {
        const int i = i0 - 1 + k;
        rows[k] = CubicInterpolate(Sample(i, j0 - 1) / 1000.0, Sample(i, j0) / 1000.0, Sample(i, j0 + 1) / 1000.0,
                                   Sample(i, j0 + 2) / 1000.0, fc + 1.0);
    }
    const double km = CubicInterpolate(rows[0], rows[1], rows[2], rows[3], fr + 1.0);
    return RoundToInt(km * 1000.0) / 1000.0;
}

bool ITURTopo::IsSea(double lat, double lon) const
{
    if (!IsLoaded() || !std::isfinite(lat) || !std::isfinite(lon))
        return false;
    double r;
    double c;
    GridPosition(lat, lon, r, c);
    const int i0 = static_cast<int>(r);
    const int j0 = static_cast<int>(c);
    int nonPositive = 0;
    for (int i = i0 - 1; i <= i0 + 1; ++i) {
        for (int j = j0 - 1; j <= j0 + 1; ++j) {
            if (Sample(i, j) <= 0)
                ++nonPositive;
        }
    }
    return nonPositive > 1;
}

double ITURTopo::CubicInterpolate(double p0, double p1, double p2, double p3, double x)
{
    return p0 * CubicWeight(x) + p1 * CubicWeight(x - 1.0) + p2 * CubicWeight(x - 2.0) + p3 * CubicWeight(x - 3.0);
}
