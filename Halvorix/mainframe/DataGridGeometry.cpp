#include "mainframe/DataGridGeometry.h"

#include "base/Maths.h"

#include <algorithm>
#include <cmath>

DataGridGeometry::DataGridGeometry(double topLat, double leftLon, double botLat, double rightLon, double latStep,
                                   double lonStep)
    : m_topLat(topLat), m_leftLon(leftLon), m_botLat(botLat), m_rightLon(rightLon), m_latStep(latStep),
      m_lonStep(lonStep), m_rows(MapArray::CountAlong(topLat, botLat, latStep)),
      m_columns(MapArray::CountAlong(leftLon, rightLon, lonStep))
{
}

double DataGridGeometry::RequestedAlong(double first, double last, double step)
{
    const int count = MapArray::CountAlong(first, last, step);
    if (count <= MapArray::MaxCells)
        return count;
    // Beyond what a grid can hold: the same rounding, in doubles.
    return std::floor(std::fabs(last - first) / step + 0.5) + 1.0;
}

double DataGridGeometry::RequestedCells() const
{
    return RequestedAlong(m_topLat, m_botLat, m_latStep) * RequestedAlong(m_leftLon, m_rightLon, m_lonStep);
}

double DataGridGeometry::RowLatitude(int row) const
{
    return std::max(-90.0, m_topLat - row * m_latStep);
}

double DataGridGeometry::ColumnLongitude(int column) const
{
    return m_leftLon + column * m_lonStep;
}

double DataGridGeometry::SouthernmostLatitude() const
{
    return m_rows >= 1 ? std::min(m_botLat, RowLatitude(m_rows - 1)) : m_botLat;
}

double DataGridGeometry::EasternmostLongitude() const
{
    return m_columns >= 1 ? std::max(m_rightLon, ColumnLongitude(m_columns - 1)) : m_rightLon;
}

MapArray DataGridGeometry::MakeGrid() const
{
    MapArray grid(m_columns, m_rows);
    grid.TopLat = m_topLat;
    grid.BotLat = m_botLat;
    grid.LatStep = m_latStep;
    grid.LeftLon = m_leftLon;
    grid.RightLon = m_rightLon;
    grid.LonStep = m_lonStep;
    return grid;
}

wxString DataGridGeometry::MemoryErrorText() const
{
    return "Error!\nFailed to reserve memory for " + FormatDecimals(RequestedCells(), 3) + " grid points.\n";
}
