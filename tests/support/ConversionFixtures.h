// Inputs of the conversion suites: an extraction file with every case the map and the
// carrier conversions tell apart, and single-site PFD files in the layout the program
// writes and in the three older ones, all holding the same three transmitters.
#pragma once

#include "assignments/AssignList.h"

#include <wx/string.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ConversionFixtures {

inline Assignment Row(int accessId, int linkId, const char* mode, double freqHz, double lat, double lon,
                      const char* location, const char* licensee, double antHeightM = 0)
{
    Assignment a;
    a.access_id = accessId;
    a.link_id = linkId;
    a.mode = mode;
    a.freq_ass = freqHz;
    a.freq_car = freqHz;
    a.emission = "25K0F3E";
    a.emission_bandwidth = 25000;
    a.latitude = lat;
    a.longitude = lon;
    a.location = location;
    a.licensee = licensee;
    a.ant_hgt = antHeightM;
    a.lic_type = "Land Mobile";
    a.lic_category = "Land Mobile System - > 30MHz";
    return a;
}

// In register order, not link order: the map sorts them. A link (transmitter 7250 MHz
// with its receiver), two stations without a link, a transmitter and a receiver without
// a position, and a row at longitude 5.0 exactly (no position either).
inline AssignList MapRows()
{
    AssignList list;
    list.push_back(Row(100, 7, "R", 7250e6, -34.0, 150.9, "", "  Acme \t Radio  "));
    list.push_back(Row(200, 0, "T", 450e6, -31.9, 115.8, "Perth  CBD", "Perth Radio"));
    list.push_back(Row(100, 7, "T", 7250e6, -33.8, 151.2, "Sydney Tower", "Acme Radio", 30));
    list.push_back(Row(201, 0, "T/R", 451e6, -31.95, 115.85, "Perth East", "Perth Radio"));
    list.push_back(Row(300, 0, "T", 460e6, 0, 0, "Australia Wide Tx", "Nation Net"));
    list.push_back(Row(301, 0, "R", 461e6, 0, 0, "Australia Wide Rx", "Nation Net"));
    list.push_back(Row(400, 0, "T", 470e6, -10.0, 5.0, "On the line", "Edge Co"));
    return list;
}

// Writes the rows as an extraction file; false when it could not.
inline bool WriteExtraction(const wxString& path, const AssignList& rows)
{
    return rows.SaveToFile(path);
}

// One transmitter row of a single-site PFD file, as the program's writer gives it.
struct PfdRow {
    const char* location;
    const char* licensee; // as held: quotes are doubled when written
    double freqMHz;
    double bandwidthMHz;
    const char* pfd;      // as written: "-150.000" or "\"N/A\""
};

inline std::vector<PfdRow> PfdRows()
{
    return {
        {"North\tRidge  Hill", "Acme \"Radio\", Pty", 7250, 0.025, "-150.000"},
        {"Mt Nowhere", "Nation Net", 7300, 0.025, "\"N/A\""},
        {"Zero Width", "Nation Net", 7400, 0, "-140.000"},
    };
}

// The four layouts of single-site PFD files.
enum class PfdLayoutKind {
    Current,           // altitude and azimuth columns (the program's writer)
    NoAltitude,        // azimuth columns only
    NoAzimuth,         // altitude columns only
    NoAltitudeAzimuth, // neither: the oldest
};

inline std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// The whole file: byte-order mark, header, receive-site row, the rows, and for the
// current layout the two empty lines and the quoted parameter block; the older layouts
// end with a row that has no line end.
inline std::string PfdFile(PfdLayoutKind kind)
{
    const bool altitude = kind == PfdLayoutKind::Current || kind == PfdLayoutKind::NoAzimuth;
    const bool azimuth = kind == PfdLayoutKind::Current || kind == PfdLayoutKind::NoAltitude;
    std::string header = "\"Latitude\",\"Longitude\",";
    if (altitude)
        header += "\"Altitude\",\"Antenna Height\",";
    header += "\"Location\",\"Licensee\",\"Licence Type\",\"Category\",\"Frequency(MHz)\",\"Bandwidth(MHz)\","
              "\"Distance(km)\",";
    if (azimuth)
        header += "\"Azimuth(True)\",\"Azimuth(magnetic)\",";
    header += "\"PFD at receive site from each transmitter (dBW/Hz/m2)).\"";

    std::string site = "-33.86880,151.20930,";
    if (altitude)
        site += "50,10,";
    site += "\"Test Site\",\"RECEIVE SITE\",\"-\",\"-\",7250.000000,\"-\",\"-\",";
    if (azimuth)
        site += "\"-\",\"-\",";
    site += "-140.123,\"Maximum Single PFD level\"";

    std::string text = "\xEF\xBB\xBF" + header + "\r\n" + site + "\r\n";
    const std::vector<PfdRow> rows = PfdRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const PfdRow& row = rows[i];
        std::string line = "-33.80000,151.10000,";
        if (altitude)
            line += "120,30,";
        line += Quoted(row.location) + "," + Quoted(row.licensee) + ",\"Fixed\",\"Point to Point\",";
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%8.6f,%8.6f,", row.freqMHz, row.bandwidthMHz);
        line += numbers;
        line += "12.345,";
        if (azimuth)
            line += "45.0,32.4,";
        line += row.pfd;
        const bool last = i + 1 == rows.size();
        text += line + (last && kind != PfdLayoutKind::Current ? "" : "\r\n");
    }
    if (kind == PfdLayoutKind::Current) {
        text += "\r\n\r\n\"Perth north.pfd.csv\"\r\n\"Single Site PFD Calculation (dBW/m2.Hz).\"\r\n"
                "\"Input Extraction File:\",\"Perth north.extraction.csv\"\r\n\"Percent Time:\",50.000,\"%\"\r\n"
                "\"Generator:\",\"Halvorix version 2.7\"\r\n";
    }
    return text;
}

} // namespace ConversionFixtures
