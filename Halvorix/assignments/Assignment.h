// One frequency assignment of the licence register: a device row completed from the
// register's detail tables, and one row of an extraction file (71 columns), with the
// results of a PFD calculation. Frequencies and bandwidths in Hz, power and EIRP in
// watts, coordinates in degrees on WGS84 (a longitude of 0 or less means no position).
// Texts are UTF-8 (CompactText) to keep the record small: the register has millions of
// device rows. A plain value type: one record belongs to one thread at a time.
#pragma once

#include "assignments/CompactText.h"
#include "assignments/RrlDetails.h"

#include <wx/string.h>

#include <string>
#include <string_view>

class CSVFieldCursor;
class RunWarnings;

struct Assignment {
    double pfd = -999;             // PFD at the receive site, dBW/m²/Hz (PFD run); -999 = none
    double distance = 0;           // receive site to transmitter, km (PFD run)
    double azimuth = 0;            // bearing from the receive site to the transmitter, degrees true
    double altitude = -9999;       // ground height at the transmitter, m (PFD run); -9999 = none
    CompactText lic_type;          // licence type (service) name; column 61
    CompactText lic_category;      // licence category (sub-service) name; column 62
    int access_id = 0;             // first number of the two-part device key; column 1
    double freq_ass = 0;           // assigned frequency, Hz; column 2
    double freq_car = 0;           // carrier frequency, Hz; column 3
    CompactText mode;              // "T" transmitter, "R" receiver, "T/R" both; column 4
    int link_id = 0;               // column 5
    CompactText emission;          // ITU emission designator; column 6
    double emission_bandwidth = 0; // necessary bandwidth, Hz; column 66
    double eirp = 0;               // W; column 7
    double tx_power = 0;           // W; column 8
    CompactText pwr_ind;           // carried; column 9
    double ant_hgt = 0;            // antenna height, m; column 10
    CompactText ant_az;            // antenna azimuth as text ("ND" = no direction); column 11
    CompactText ant_pol;           // antenna polarisation; column 12
    CompactText ant_tilt;          // antenna tilt as text; column 13
    double lvl_prot = 0;           // carried; column 14
    double crt_len = 0;            // carried; column 15
    CompactText stn_class;         // station class; column 16
    CompactText spc_cond;          // carried; column 17
    CompactText user_text;         // carried; column 18
    CompactText date_app;          // a date as text; column 19
    int client_no = 0;             // licensee (client) number; column 20
    int licence_no = 0;            // licence number n of "n/m"; column 21
    int licence_sub = 0;           // m of the licence number "n/m"; not written
    CompactText licensee;          // licensee name; column 22
    double lic_bw = 0;             // carried; column 23
    CompactText lic_area;          // licensing area name; column 24
    CompactText coverage;          // carried; column 25
    int area_id = 0;               // access area id; column 26
    int site_id = 0;               // column 27
    CompactText location;          // site name; column 28
    double latitude = 0;           // degrees (WGS84); column 29
    double longitude = 0;          // degrees; 0 or less = no position; column 30
    // With position_unreadable, the position fields as read, as the extraction row holds
    // them: two quoted fields and the comma between them ("\"abc\",\"151.2\""), which
    // FormatCSVLine writes in place of the coordinates, so that the row reads back as
    // unreadable rather than as none; empty otherwise. Only a damaged row's text takes a
    // block of its own; the 8 bytes of the member leave a list's node in the allocator's
    // block of 576 bytes that it took before.
    CompactText position_text;
    // The position fields held something that is neither a position nor the register's
    // form for none (ReadPosition): no position, no PFD, and no Australia-wide assignment
    // either; not written itself (position_text is). Before zone, in room its alignment
    // leaves.
    bool position_unreadable = false;
    int zone = 0;                  // map-grid zone of the older CD file; column 31
    double east = 0;               // map-grid easting of the older CD file; column 32
    double north = 0;              // map-grid northing of the older CD file; column 33
    CompactText site_state;        // state or territory code; column 34
    int ant_id = 0;                // column 35
    double ant_gain = 0;           // dB; column 36
    double ant_fb = 0;             // front-to-back ratio; column 37
    double ant_bw = 0;             // beamwidth, degrees; 0 or 360 = omnidirectional; column 38
    CompactText ant_band;          // carried; column 39
    CompactText ant_size;          // antenna size as text; column 40
    CompactText ant_type;          // column 41
    CompactText ant_code;          // carried; column 42
    CompactText ant_manuf;         // column 43
    CompactText ant_model;         // column 44
    int sys_ass_no = 0;            // carried; column 45
    int sys_dev_id = 0;            // second number of the two-part device key; column 46
    int sys_lt_id = 0;             // service id (licence type); column 47
    int sys_lc_id = 0;             // sub-service id (licence category); column 48
    int sys_la_id = 0;             // licensing area id; column 49
    CompactText sys_iic_sp;        // carried; column 50
    CompactText sys_g_spc;         // carried; column 51
    int sys_ag_id = 0;             // carried; column 52
    CompactText postcode;          // site postcode; column 53
    double feeder_los = 0;         // feeder loss; column 54
    double rx_thresh = 0;          // receiver threshold; column 55
    int thresh_cri = 0;            // carried; column 56
    CompactText atpc;              // carried; column 57
    double pt_coord = 0;           // carried; column 58
    double pt_max = 0;             // carried; column 59
    int sup_device = 0;            // carried; column 60
    CompactText access_area_name;  // column 63
    int sat_id = 0;                // satellite key of the device row; not written
    int row = 0;                   // row of the extraction file it was read from (the header
                                   // is row 1), as a spreadsheet numbers it; 0 = none; not written
    CompactText satellite;         // satellite name; column 64
    CompactText call_sign;         // column 65

    // Sets every member to its cleared value (the defaults above).
    void Clear();

    // Clears the record, then reads an extraction row (without its line end, UTF-8), or a
    // row of the older CD register file ("assign.csv", read full without datum shift):
    // columns 1 to 30, and with full columns 31 to 66 (60 to 66 only while the row goes
    // on). Fields are read one by one: a number is read by its leading digits
    // ("455000000x" reads 455000000), a field that does not start with one reads 0, and
    // missing fields leave members cleared. The position is read by ReadPosition, which
    // sets position_unreadable (and position_text) when it holds neither a position nor
    // none. The bandwidth is the one the designator states (its bandwidth letter), else
    // column 66 as written; a negative bandwidth there is none (0). With datumShift the
    // position is taken as AGD66 and shifted to WGS84.
    void ParseCSVLine(bool full, bool datumShift, std::string_view line);
    // The record as one extraction row of 71 fields, without a line end, replacing out.
    // Texts that could break the row (comma, quote, line break) are always quoted, and
    // line breaks inside texts are written as blanks, so the row never holds a line feed.
    // A position unreadable is written as it was read (position_text), so the row reads
    // back as unreadable; written as 0, 0 it read back as the register's none.
    void FormatCSVLine(std::string& out) const;
    // The same row appended to out, so many rows can be gathered into one block.
    void AppendCSVLine(std::string& out) const;

    // Whether the record is a receiver only: its mode is exactly "R" ("T/R", "r" and "R "
    // are not). Receivers radiate nothing, so they have no PFD, no carrier level and their
    // own colour on maps.
    bool IsReceiver() const { return mode == "R"; }
    // Whether the record radiates: its mode is exactly "T" or "T/R".
    bool IsTransmitter() const { return mode == "T" || mode == "T/R"; }
    // Whether latitude and longitude (degrees) can be a place on the Earth: both finite,
    // the latitude within ±90 and the longitude within ±360. Every reader takes a pair that
    // is not one as no position, both coordinates 0.
    static bool IsPlace(double latitude, double longitude);
    // Reads the next two fields of a row as latitude and longitude (degrees), as every
    // reader of a row takes a position (extraction and CD rows, register sites, the
    // search's site filter): each field must be one finite decimal number as a whole
    // (CSVFieldCursor::WholeReal: blanks around it allowed) and the pair a place (IsPlace);
    // otherwise both are 0, no position. So a blank, unreadable or damaged coordinate
    // ("", "abc", "nan", "1e999", "-35.2x") beside a good one gives no position.
    // Returns whether the fields hold a position (IsPosition) or the register's form for
    // none: two zeros (any number that reads 0: "0", "0.0", "-0") or two blanks. False
    // for anything else: a blank or damaged coordinate beside any other, a pair off the
    // Earth, a place that is no position (a longitude of 0 or less) other than two zeros.
    // asRead, when given, gets for false the two fields as read, each quoted as the
    // extraction row quotes a text (a line break a blank, which reads the same), with a
    // comma between them: read again they give false again. It is emptied for true.
    static bool ReadPosition(CSVFieldCursor& field, double& latitude, double& longitude,
                             CompactText* asRead = nullptr);
    // Whether the pair is a position: a place with a longitude above 0 (the register has 0
    // for none, as for an Australia-wide assignment).
    static bool IsPosition(double latitude, double longitude);
    // Whether the record has a position (IsPosition of its coordinates).
    bool HasPosition() const { return IsPosition(latitude, longitude); }
    // The record as a message about it names it, by what it has, so that the user finds
    // its row: "assignment <access_id>/<sys_dev_id>" when either is not 0; else
    // "assignment", " of <licensee>" when there is one, " on <frequency> MHz" when above 0
    // and " (row <row>)" when known; then " at <location>" when there is one.
    wxString MessageName() const;
    // The assignment's frequency, Hz: freq_ass, or freq_car when freq_ass is 0 or less (the
    // register search keeps devices that have a carrier frequency only). Every use of the
    // frequency takes this one; only the row's own columns keep the two apart.
    double FrequencyHz() const { return FrequencyHz(freq_ass, freq_car); }
    // The same rule for a row's two frequencies read apart from a record (the search's
    // filter of device rows).
    static double FrequencyHz(double freqAss, double freqCar) { return freqAss > 0.0 ? freqAss : freqCar; }

    // Decodes the bandwidth of emission into emission_bandwidth (Hz) when the designator
    // has a bandwidth letter (H, K, M, G in its first four characters), else leaves it;
    // true when the decoded bandwidth is greater than 0.
    bool DecodeBandwidth();
    // The description of the designator's symbol at position 1 to 5, or an empty text.
    wxString EmissionSymbolText(int position) const;

    // PFD inputs (AssignmentOffAxis.cpp).

    // The EIRP in dBW radiated toward bearingDeg (degrees true, from the transmitter toward
    // the receive point) at freqGHz (0 or less: FrequencyHz). -999 for a mode other
    // than exactly "T" or "T/R", or a frequency that is still 0 or less, without a message.
    // Directional antenna (ant_bw neither 0 nor 360, ant_az not "ND"): the off-axis angle
    // from the azimuth ant_az and tilt ant_tilt, the gain of the ITU-R F.699 pattern for
    // the size ant_size (m; the numbers at the start of the texts, 0 when none) and
    // ant_gain; the power is tx_power plus that gain, else eirp less ant_gain plus it.
    // Omnidirectional antenna: eirp, else tx_power plus ant_gain. With neither eirp nor
    // tx_power above 0 it raises "No off-axis calcs for this case yet!!\nTransmitter with
    // eirp and tx_power both zero!" (or the "Omni Transmitter" variant) through the
    // activity log, once per run when warnings is given, and returns -999.
    double OffAxisEIRP(double bearingDeg, double freqGHz, RunWarnings* warnings = nullptr) const;

    // Register readers. Each takes one row without its line end (UTF-8) and applies its
    // columns; an empty row changes nothing. ParseRRLDevice expects a cleared record and
    // raises "Unknown power Unit: ..." / "Unknown eirp Unit: ..." (activity log) for a
    // unit other than empty or "W", leaving the number unconverted; with reportUnits
    // false (a row read again) it raises nothing.
    void ParseRRLDevice(std::string_view line, bool reportUnits = true); // "device_details.csv"
    void ParseRRLClient(std::string_view row);                  // "client.csv"
    void ParseRRLLicence(std::string_view row);                 // "licence.csv"
    void ParseRRLSite(std::string_view row);                    // "site.csv"
    void ParseRRLAntenna(std::string_view row);                 // "antenna.csv"
    void ParseRRLLicenceArea(std::string_view row);             // "licensing_area.csv"
    void ParseRRLAccessArea(std::string_view row);              // "access_area.csv"
    void ParseRRLSatellite(std::string_view row);               // "satellite.csv"
    // The reader of the detail table of this kind applied to row.
    void ParseRRLDetail(DetailKind kind, std::string_view row);
    // The member that keys this record in the detail table of this kind (client_no,
    // licence_no, site_id, ant_id, sys_la_id, area_id, sat_id).
    int DetailKey(DetailKind kind) const;
    // DetailKey of every kind.
    RrlDetailKeys DetailKeys() const;
    // The keys of a cleared record after ParseRRLDevice(line), read as it reads them.
    static RrlDetailKeys ReadRRLDeviceKeys(std::string_view line);
    // The keys that ParseRRLDetail(kind, row) would set, read from row into keys exactly
    // as it reads them; the other keys stay. Lets a search follow which row of each
    // detail table a record will take without building the record.
    static void ReadRRLDetailKeys(DetailKind kind, std::string_view row, RrlDetailKeys& keys);
};
