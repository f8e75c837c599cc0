#include "mainframe/DataGridFiller.h"

#include "base/RunWarnings.h"
#include "earth/ITURClimate.h"
#include "geo/MagneticDeclination.h"
#include "geo/MapArray.h"
#include "mainframe/DataGridGeometry.h"

#include <wx/datetime.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double KelvinAtZeroCelsius = 273.15;
// The water-vapour density mapped: the one exceeded for half of the time.
constexpr double VapourPercent = 50.0;
constexpr int LastModelYear = 2025;

} // namespace

int DataGridFiller::EpochFor(const wxDateTime& now)
{
    return std::min(LastModelYear, now.GetYear());
}

void DataGridFiller::Fill(MapArray& grid) const
{
    const DataGridGeometry at(grid.TopLat, grid.LeftLon, grid.BotLat, grid.RightLon, grid.LatStep, grid.LonStep);
    // Made for the run: making it loads the built-in model afresh.
    std::unique_ptr<CMagneticDeclination> magnetic;
    if (Source == DataGridSource::MagneticDeclination)
        magnetic = std::make_unique<CMagneticDeclination>();
    RunWarnings warnings;
    for (int row = 0; row < grid.NumRows; ++row) {
        const double lat = at.RowLatitude(row);
        for (int column = 0; column < grid.NumCols; ++column)
            grid.Data[column][row] = CellValue(lat, at.ColumnLongitude(column), magnetic.get(), warnings);
    }
}

double DataGridFiller::CellValue(double lat, double lon, const CMagneticDeclination* magnetic,
                                 RunWarnings& warnings) const
{
    switch (Source) {
    case DataGridSource::AltitudeAMSL:
        return Profile->GetAltitude(lat, lon, HeightKind);
    case DataGridSource::Temperature:
        return Climate->TemperatureAt(lat, lon) - KelvinAtZeroCelsius;
    case DataGridSource::Pressure: {
        // A height without value, or below sea level, counts as sea level.
        const double heightM = Profile->GetAltitude(lat, lon, HeightKind);
        return ITURClimate::AtmosphericPressure(lat, std::max(0.0, heightM) / 1000.0, &warnings);
    }
    case DataGridSource::RainRate:
        return Climate->RainRateAt(lat, lon);
    case DataGridSource::WaterVapour:
        return Climate->VapourAt(lat, lon, VapourPercent);
    case DataGridSource::RefractivityN0:
        return Climate->RefractivityN0At(lat, lon);
    case DataGridSource::RefractivityGradient:
        return Climate->RefractivityGradientAt(lat, lon);
    case DataGridSource::MagneticDeclination:
        return magnetic->GetDeclination(0.0, lat, lon, Epoch);
    }
    return -999.0;
}
