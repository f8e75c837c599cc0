// PFD test data shared by the PFD, grid worker and main-window suites: the ITU-R maps of a
// flat sea, a transmitter record, extraction rows with their position fields as typed, and
// extraction files written from records or rows. Header only; a fixture that cannot be
// made throws std::runtime_error.
#pragma once

#include "assignments/AssignList.h"
#include "assignments/Assignment.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "pfd/PFDCalcs.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace PFDFixtures {

// The fields of a topography of 0 m everywhere (every path on the ITU-R model lies over
// flat sea) and a climate of N0 330 and dN 45 everywhere (one effective earth radius).
// LoadFlatSeaMaps loads them as the program's global ITU-R maps. They stay loaded until the test program ends, and no profile
// made afterwards loads others.
inline TerrainFixtures::GlobalMapFields FlatSeaFields()
{
    TerrainFixtures::GlobalMapFields fields;
    fields.topo = {0.0, 0.0, 0.0};
    fields.climate.n0ThousandthsN = {330000.0, 0.0, 0.0};
    fields.climate.dNThousandthsN = {45000.0, 0.0, 0.0};
    return fields;
}

inline void LoadFlatSeaMaps()
{
    const TerrainFixtures::GlobalMapFields fields = FlatSeaFields();
    TerrainFixtures::LoadGlobalMaps(fields.topo, fields.climate);
}

// An omnidirectional transmitter at lat, lon: 10 W EIRP at 1 GHz, 1 MHz wide ("1M00G7W"),
// antenna 30 m above ground with 6 dBi.
inline Assignment Transmitter(double lat, double lon)
{
    Assignment a;
    a.access_id = 1001;
    a.sys_dev_id = 1;
    a.mode = "T";
    a.freq_ass = 1e9;
    a.emission = "1M00G7W";
    a.emission_bandwidth = 1e6;
    a.eirp = 10;
    a.ant_hgt = 30;
    a.ant_gain = 6;
    a.ant_az = "ND";
    a.location = "Test Site";
    a.latitude = lat;
    a.longitude = lon;
    return a;
}

// Two sites in the SRTM tile S34E151: A with a 1 GHz omni and a 2 GHz dish pointing east
// (and a receiver, which a PFD run drops), B with a 450 MHz omni.
inline std::vector<Assignment> SiteRecords()
{
    Assignment omni = Transmitter(-33.45, 151.30);
    Assignment dish = omni;
    dish.access_id = 1002;
    dish.freq_ass = 2e9;
    dish.emission = "10M0G7W";
    dish.ant_bw = 2;
    dish.ant_az = "90";
    dish.ant_gain = 30;
    dish.ant_size = "1.2";
    dish.tx_power = 1;
    dish.eirp = 0;
    Assignment receiver = omni;
    receiver.access_id = 1003;
    receiver.mode = "R";
    Assignment far = Transmitter(-33.60, 151.60);
    far.access_id = 2001;
    far.location = "Far Site";
    far.freq_ass = 450e6;
    far.emission = "25K0F3E";
    far.eirp = 50;
    return {omni, receiver, dish, far};
}

// Writes the records as an extraction file; returns its path.
inline wxString WriteExtraction(const wxString& path, const std::vector<Assignment>& records)
{
    AssignList list;
    list.assign(records.begin(), records.end());
    if (!list.SaveToFile(path))
        throw std::runtime_error("cannot write the extraction fixture");
    return path;
}

// Position fields (columns 29 and 30) as typed in an edited extraction row.
struct TypedPosition {
    const char* name;
    const char* latitude;
    const char* longitude;
};

// Position fields that hold no position, nor the register's form for none (two zeros or
// two blanks): a typo in each. Beside a longitude near the fixtures' sites.
inline std::vector<TypedPosition> UnreadablePositions()
{
    return {
        {"unreadable latitude", "abc", "151.300000"},
        {"latitude beyond the double range", "1e999", "151.300000"},
        {"blank latitude", "", "151.300000"},
        {"damaged latitude", "-35.2x", "151.300000"},
        {"negative longitude", "-33.450000", "-151.300000"},
    };
}

// The extraction row of a, as written, with its position fields as typed. The row must
// hold a's coordinates once (its texts no comma).
inline std::string RowWithPosition(const Assignment& a, const std::string& latitude, const std::string& longitude)
{
    std::string row;
    a.FormatCSVLine(row);
    const std::string written = "," + CFormatUTF8("%.6f,%.6f", a.latitude, a.longitude) + ",";
    const size_t at = row.find(written);
    if (at == std::string::npos || row.find(written, at + 1) != std::string::npos)
        throw std::runtime_error("the row does not hold its coordinates once");
    row.replace(at, written.size(), "," + latitude + "," + longitude + ",");
    return row;
}

// Rows of copies of near at "Typo Hill", one with each of UnreadablePositions(), with access
// ids from firstId on; the line a run's report gives each is added to named.
inline std::vector<std::string> UnreadablePositionRows(Assignment near, int firstId, wxString& named)
{
    near.location = "Typo Hill";
    std::vector<std::string> rows;
    for (const TypedPosition& typed : UnreadablePositions()) {
        near.access_id = firstId++;
        rows.push_back(RowWithPosition(near, typed.latitude, typed.longitude));
        named += CFormat("No PFD for assignment %i/1 at Typo Hill: position unreadable.\n", near.access_id);
    }
    return rows;
}

// The record as a run reads its extraction row.
inline Assignment ReadRow(const std::string& row)
{
    Assignment a;
    a.ParseCSVLine(true, false, row);
    return a;
}

// Writes the rows (without line ends) as an extraction file; returns its path.
inline wxString WriteExtractionRows(const wxString& path, const std::vector<std::string>& rows)
{
    size_t next = 0;
    const bool written = SaveExtractionRows(path, [&](std::string& block) {
        if (next == rows.size())
            return false;
        block += rows[next++];
        return true;
    });
    if (!written)
        throw std::runtime_error("cannot write the extraction fixture");
    return path;
}

// A grid box: rows from top south by latStep, columns from left east by lonStep.
struct GridBox {
    double top = 0;
    double left = 0;
    int rows = 0;
    int columns = 0;
    double latStep = 0;
    double lonStep = 0;
};

// The rows of the map-array text the worker should write for an extraction file, computed
// here point by point with calcs on a profile of its own: the file's records as read,
// without receivers, in location order; each cell by CalcListPFD at ground -9999, written
// with six decimals. Line ends are "\n"; the three header lines are the caller's.
inline std::string ExpectedGridRows(const PFDCalcs& calcs, const wxString& extractionFile, PfdResultType type,
                                    const GridBox& box)
{
    AssignList list;
    if (!list.LoadFromFile(extractionFile))
        throw std::runtime_error("cannot read the extraction fixture");
    list.RemoveReceivers();
    list.sort(CompareByLocation);
    std::string rows;
    for (int r = 0; r < box.rows; ++r) {
        for (int c = 0; c < box.columns; ++c) {
            const double value =
                calcs.CalcListPFD(list, type, -9999.0, box.top - r * box.latStep, c * box.lonStep + box.left);
            rows += (c > 0 ? "," : "") + FormatDecimalsUTF8(value, 6);
        }
        rows += "\n";
    }
    return rows;
}

// The grid suites' inputs (Rx antenna 2 m, 10 % of the time, 1.5 dB extra losses) on
// profile, which must hold the SRTM tiles of tileFolder for as long as the result is used.
inline PFDCalcs SRTMGridCalcs(PathProfile& profile, const wxString& tileFolder)
{
    if (!profile.SetSRTMFolder(tileFolder))
        throw std::runtime_error("the SRTM tile fixture is not usable");
    PFDCalcs calcs;
    calcs.Ant = 2;
    calcs.Percent = 10;
    calcs.Extra = 1.5;
    calcs.ProfileDem = DemKind::SRTM;
    calcs.Profile = &profile;
    return calcs;
}

// ExpectedGridRows for the grid suites' inputs on a profile of its own over the SRTM
// tiles in tileFolder.
inline std::string ExpectedSRTMGridRows(const wxString& tileFolder, const wxString& extractionFile,
                                        PfdResultType type, const GridBox& box)
{
    PathProfile profile;
    return ExpectedGridRows(SRTMGridCalcs(profile, tileFolder), extractionFile, type, box);
}

// The parameter lines after a grid's rows for the grid suites' inputs: the grid
// "grid.warray" from "sites.extraction.csv", the largest single PFD on SRTM tiles.
inline constexpr const char* GridParameterLines = "\"grid.warray\"\n"
                                                  "\"Grid PFD Calculation (dBW/m2.Hz).\"\n"
                                                  "\"Input Extraction File:\",\"sites.extraction.csv\"\n"
                                                  "\"Percent Time:\",10.000,\"%\"\n"
                                                  "\"Rx Antenna Height:\",2.000,\"m\"\n"
                                                  "\"Frequency:\",\"Using Assignment frequencies.\"\n"
                                                  "\"Extra Losses:\",1.500,\"dB\"\n"
                                                  "\"Calculation Type:\",\"Maximum Single PFD level.\"\n"
                                                  "\"Digital Elevation Model:\",\"SRTM .hgt DEM Files.\"\n"
                                                  "\"Generator:\",\"Halvorix version 2.7\"\n";

// text with every "\n" written as "\r\n", after the UTF-8 byte-order mark.
inline std::string FileBytes(const std::string& text)
{
    std::string bytes = "\xEF\xBB\xBF";
    for (char ch : text) {
        if (ch == '\n')
            bytes += '\r';
        bytes += ch;
    }
    return bytes;
}

// A grid report with its elapsed time (which varies) as "T": "Total elapsed time: T
// seconds.". The report is returned unchanged when the time is missing or not written as
// "%4.1f" (at least four characters, one decimal).
inline wxString WithoutTime(const wxString& report)
{
    const wxString lead = "Total elapsed time: ";
    const size_t at = report.find(lead);
    if (at == wxString::npos)
        return report;
    const size_t start = at + lead.length();
    const size_t end = report.find(" seconds.", start);
    if (end == wxString::npos)
        return report;
    const wxString number = report.Mid(start, end - start);
    double seconds = 0;
    if (number.length() < 4 || number[number.length() - 2] != '.' || !ParseDecimal(number, seconds) || seconds < 0)
        return report;
    return report.Left(start) + "T" + report.Mid(end);
}

} // namespace PFDFixtures
