// The quantities a data grid can map (DataGridSource, held in MainFrame::DataSource):
// each value's short key, used in the run's name (the proposed file name and the activity
// log), and its title, shown as the radio label on the Data Map Grid page and written as
// the title line of the data grid file. Both tables are indexed by the value;
// DataGridSourceReadsHeights tells which quantities read terrain heights. Plain
// constants; any thread.
#pragma once

enum class DataGridSource : int {
    AltitudeAMSL = 0,          // terrain height from the chosen elevation model, m
    Temperature = 1,           // annual mean surface temperature, degrees C
    Pressure = 2,              // reference-atmosphere pressure at the terrain height, hPa
    RainRate = 3,              // rain rate exceeded for 0.01 % of the time, mm/h
    WaterVapour = 4,           // surface water-vapour density exceeded 50 % of the time, g/m3
    RefractivityN0 = 5,        // sea-level surface refractivity N0, N-units
    RefractivityGradient = 6,  // refractivity lapse rate of the lowest km, N-units/km
    MagneticDeclination = 7,   // degrees, east positive
};

inline constexpr int DataGridSourceCount = 8;

inline constexpr const char* DataGridSourceKeys[DataGridSourceCount] = {
    "AltitudeAMSL",
    "AverageTemp",
    "AveragePressure",
    "0.01RainRate",
    "WaterVapourDensity",
    "AverageSurfaceRefractivity",
    "AverageDeltaRefractivity",
    "MagneticDec",
};

// UTF-8: value 6 holds a capital delta, value 7 a degree sign.
inline constexpr const char* DataGridSourceTitles[DataGridSourceCount] = {
    "DEM Altitude AMSL (m)",
    "Annual Mean Surface Temperature (C) (ITU-R Rec. P.1510-1 2017)",
    "Annual Mean Atmospheric Pressure (hPa) (ITU-R Rec. P.835-6 2017)",
    "0.01% Rain Rate (mm/hr) (ITU-R Rec. P.837-7 2017)",
    "Mean Surface Water Vapour Density (g/m3) (ITU-R Rec. P.836-6 2017)",
    "Average Sea-Level Surface Refractivity, N0 (N-units) (ITU-R Rec. P.452-17 2021)",
    "Average Annual Delta Refractivity, Surface to 1000m, \xCE\x94N (N-units/km) (ITU-R Rec. P.452-17 2021)",
    "Magnetic Declination (\xC2\xB0) (WMM-2020)",
};

// Whether value names one of the quantities.
inline constexpr bool IsDataGridSource(int value)
{
    return value >= 0 && value < DataGridSourceCount;
}

// Whether the quantity reads terrain heights from the elevation model: the altitude, and
// the pressure at the terrain height.
inline constexpr bool DataGridSourceReadsHeights(DataGridSource source)
{
    return source == DataGridSource::AltitudeAMSL || source == DataGridSource::Pressure;
}
