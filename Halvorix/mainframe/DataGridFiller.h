// Computes every cell of a data grid for one quantity, on the models the caller has made
// ready: the terrain heights on a path profile's elevation model (altitude and pressure),
// the ITU-R climate maps (temperature, pressure's latitude band aside, rain rate, water
// vapour, N0 and dN) or the magnetic model (declination). Cells are placed by
// DataGridGeometry from the grid's header; every cell is computed, sentinels included (a
// height without value stays -9999 or -7777, which the file writes as -999).
// Window-free; the thread that owns the profile and the grid.
#pragma once

#include "mainframe/DataGridSource.h"
#include "propagation/PathProfile.h"

class CMagneticDeclination;
class ITURClimate;
class MapArray;
class RunWarnings;
class wxDateTime;

class DataGridFiller {
public:
    DataGridSource Source = DataGridSource::AltitudeAMSL;
    // Altitude and pressure: the profile whose elevation model answers HeightKind (the
    // ITU-R topography needs nothing loaded). Not owned.
    PathProfile* Profile = nullptr;
    DemKind HeightKind = DemKind::ITUR;
    // Temperature to refractivity: loaded climate and water-vapour maps. Not owned.
    const ITURClimate* Climate = nullptr;
    // Declination: the decimal year the magnetic model is evaluated for.
    double Epoch = 2025;

    // The year of now in whole years, capped at 2025, the model's last year.
    static int EpochFor(const wxDateTime& now);

    // Fills the grid's NumCols x NumRows cells; the grid must have storage and the models
    // its source needs.
    void Fill(MapArray& grid) const;

private:
    double CellValue(double lat, double lon, const CMagneticDeclination* magnetic, RunWarnings& warnings) const;
};
