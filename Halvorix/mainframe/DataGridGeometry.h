// The shape of a data grid over a latitude/longitude box: how many rows and columns it
// has, where each cell lies, and the map array that holds it. Rows run south from the top
// edge and columns east from the left edge, one step apart, both edges included; a span
// that is not a whole number of steps is rounded to the nearest number of steps (halves
// up), so the last row or column may lie up to half a step beyond the box. Rows that
// would lie south of the pole are placed on it; longitudes are never wrapped.
// Window-free value type; any thread.
#pragma once

#include "geo/MapArray.h"

#include <wx/string.h>

class DataGridGeometry {
public:
    DataGridGeometry(double topLat, double leftLon, double botLat, double rightLon, double latStep, double lonStep);

    // The counts a grid reserves (MapArray::CountAlong): 0 for a step that is not above 0
    // or a value that is not finite, MapArray::MaxCells + 1 for an edge too long to hold.
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    // Rows times columns as the box asks for them, counted without any limit (never an
    // int overflow); what the memory error names.
    double RequestedCells() const;

    // max(-90, top - row x latitude step).
    double RowLatitude(int row) const;
    // left + column x longitude step.
    double ColumnLongitude(int column) const;
    // The box the cells cover: the box itself, stretched to the last row and column where
    // they lie beyond it (they are never cut back).
    double SouthernmostLatitude() const;
    double EasternmostLongitude() const;

    // A grid of Columns() x Rows() cells, all -999, with the box and steps as its header;
    // without storage (HasData() false) when the size is refused or memory is short.
    MapArray MakeGrid() const;
    // "Error!\nFailed to reserve memory for <RequestedCells()> grid points.\n".
    wxString MemoryErrorText() const;

private:
    // The count along one edge without limit, as a double.
    static double RequestedAlong(double first, double last, double step);

    double m_topLat;
    double m_leftLon;
    double m_botLat;
    double m_rightLon;
    double m_latStep;
    double m_lonStep;
    int m_rows;
    int m_columns;
};
