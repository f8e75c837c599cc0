// The register readers of Assignment: one row of a table of the current register dump
// applied to the record, columns taken by position (columns past the last one named are
// never read, so the register's newer trailing columns cost nothing).
#include "assignments/Assignment.h"

#include "assignments/CSVFieldCursor.h"
#include "base/ComLog.h"
#include "base/NumberText.h"

namespace {

// Raises the unit message unless the unit is empty or "W"; the value is never converted.
void CheckUnit(std::string_view unit, const char* what, int deviceId)
{
    if (unit.empty() || unit == "W")
        return;
    // Made while the search may be short of memory: the toolkit's formatter allocates in a
    // destructor, where a refusal ends the program.
    ComLog().LogError(wxString("Unknown ") + what + " Unit: " + wxString::FromUTF8(unit.data(), unit.size())
                      + CFormat("\nSDD_ID: %i", deviceId));
}

// text + " (" + addition + suffix + ")" when the addition is not empty; without the blank
// when text is empty: a licence at a site without a name was named " (SEA EAGLE)", and its
// messages said "at  (SEA EAGLE)".
void AppendInParentheses(CompactText& text, std::string_view addition, std::string_view suffix = {})
{
    if (addition.empty())
        return;
    std::string joined(text.View());
    if (!joined.empty())
        joined += ' ';
    joined += '(';
    joined += addition;
    joined += suffix;
    joined += ')';
    text.Assign(joined);
}

} // namespace

void Assignment::ParseRRLDevice(std::string_view line, bool reportUnits)
{
    if (line.empty())
        return;
    CSVFieldCursor field(line);
    const int deviceId = field.Integer();
    // The licence number "n/m": n is the licence, m its sub-number.
    std::string_view licence = field.Text();
    licence_no = CSVFieldCursor::PopInteger(licence);
    if (!licence.empty())
        licence_sub = CSVFieldCursor::PopInteger(licence);
    field.Skip();
    // The former device key "a-b".
    const std::string_view key = field.Text();
    if (!key.empty()) {
        const size_t dash = key.find('-');
        std::string_view first = key.substr(0, dash);
        access_id = CSVFieldCursor::PopInteger(first);
        std::string_view second = dash == std::string_view::npos ? std::string_view() : key.substr(dash + 1);
        sys_dev_id = CSVFieldCursor::PopInteger(second);
    }
    field.Text(date_app);
    field.Skip(3);
    freq_ass = field.Real();
    emission_bandwidth = field.Real();
    freq_car = field.Real();
    field.Text(emission);
    DecodeBandwidth();
    field.Text(mode);
    tx_power = field.Real();
    const std::string_view powerUnit = field.Text();
    if (reportUnits)
        CheckUnit(powerUnit, "power", deviceId);
    site_id = field.Integer();
    ant_id = field.Integer();
    field.Text(ant_pol);
    field.Text(ant_az);
    ant_hgt = field.Real();
    field.Text(ant_tilt);
    feeder_los = field.Real();
    lvl_prot = field.Real();
    eirp = field.Real();
    const std::string_view eirpUnit = field.Text();
    if (reportUnits)
        CheckUnit(eirpUnit, "eirp", deviceId);
    sys_lt_id = field.Integer();
    sys_lc_id = field.Integer();
    field.Skip(2);
    std::string_view link = field.Text();
    link_id = CSVFieldCursor::Magnitude(CSVFieldCursor::PopInteger(link));
    field.Skip();
    rx_thresh = field.Real();
    area_id = field.Integer();
    field.Text(call_sign);
    field.Text(coverage);
    field.Skip();
    field.Text(stn_class);
    field.Skip(5);
    sat_id = field.Integer();
    field.Skip(3);
    field.Text(pwr_ind);
}

void Assignment::ParseRRLClient(std::string_view row)
{
    if (row.empty())
        return;
    CSVFieldCursor field(row);
    client_no = field.Integer();
    field.Text(licensee);
    AppendInParentheses(licensee, field.Text());
}

void Assignment::ParseRRLLicence(std::string_view row)
{
    if (row.empty())
        return;
    CSVFieldCursor field(row);
    std::string_view number = field.Text();
    licence_no = CSVFieldCursor::PopInteger(number);
    client_no = field.Integer();
    sys_lt_id = field.Integer();
    sys_lc_id = field.Integer();
    field.Text(lic_type);
    field.Text(lic_category);
    field.Skip(7);
    AppendInParentheses(location, field.Text());
}

void Assignment::ParseRRLSite(std::string_view row)
{
    if (row.empty())
        return;
    CSVFieldCursor field(row);
    site_id = field.Integer();
    position_unreadable = !ReadPosition(field, latitude, longitude, &position_text);
    field.Text(location);
    field.Text(site_state);
    sys_la_id = field.Integer();
    field.Text(postcode);
}

void Assignment::ParseRRLAntenna(std::string_view row)
{
    if (row.empty())
        return;
    CSVFieldCursor field(row);
    ant_id = field.Integer();
    ant_gain = field.Real();
    ant_fb = field.Real();
    ant_bw = field.Real();
    field.Skip(5);
    field.Text(ant_size);
    field.Text(ant_type);
    field.Text(ant_model);
    field.Text(ant_manuf);
}

void Assignment::ParseRRLLicenceArea(std::string_view row)
{
    if (row.empty())
        return;
    CSVFieldCursor field(row);
    sys_la_id = field.Integer();
    field.Text(lic_area);
}

void Assignment::ParseRRLAccessArea(std::string_view row)
{
    if (row.empty())
        return;
    CSVFieldCursor field(row);
    // The table's own id is passed over for its column 2, which is what device rows carry.
    field.Skip();
    area_id = field.Integer();
    field.Text(access_area_name);
}

void Assignment::ParseRRLSatellite(std::string_view row)
{
    if (row.empty())
        return;
    CSVFieldCursor field(row);
    sat_id = field.Integer();
    field.Text(satellite);
    AppendInParentheses(satellite, field.Text(), "E");
}

void Assignment::ParseRRLDetail(DetailKind kind, std::string_view row)
{
    switch (kind) {
    case DetailKind::Licencee:
        ParseRRLClient(row);
        break;
    case DetailKind::Licence:
        ParseRRLLicence(row);
        break;
    case DetailKind::Site:
        ParseRRLSite(row);
        break;
    case DetailKind::Antenna:
        ParseRRLAntenna(row);
        break;
    case DetailKind::LicenceArea:
        ParseRRLLicenceArea(row);
        break;
    case DetailKind::AccessArea:
        ParseRRLAccessArea(row);
        break;
    case DetailKind::Satellite:
        ParseRRLSatellite(row);
        break;
    }
}

int Assignment::DetailKey(DetailKind kind) const
{
    switch (kind) {
    case DetailKind::Licencee:
        return client_no;
    case DetailKind::Licence:
        return licence_no;
    case DetailKind::Site:
        return site_id;
    case DetailKind::Antenna:
        return ant_id;
    case DetailKind::LicenceArea:
        return sys_la_id;
    case DetailKind::AccessArea:
        return area_id;
    case DetailKind::Satellite:
        return sat_id;
    }
    return 0;
}

RrlDetailKeys Assignment::DetailKeys() const
{
    RrlDetailKeys keys{};
    for (size_t kind = 0; kind < DetailKindCount; ++kind)
        keys[kind] = DetailKey(static_cast<DetailKind>(kind));
    return keys;
}

RrlDetailKeys Assignment::ReadRRLDeviceKeys(std::string_view line)
{
    RrlDetailKeys keys{};
    if (line.empty())
        return keys;
    auto key = [&keys](DetailKind of) -> int& { return keys[static_cast<size_t>(of)]; };
    // Column for column as ParseRRLDevice takes them.
    CSVFieldCursor field(line);
    field.Skip();
    std::string_view licence = field.Text();
    key(DetailKind::Licence) = CSVFieldCursor::PopInteger(licence);
    field.Skip(13);
    key(DetailKind::Site) = field.Integer();
    key(DetailKind::Antenna) = field.Integer();
    field.Skip(15);
    key(DetailKind::AccessArea) = field.Integer();
    field.Skip(9);
    key(DetailKind::Satellite) = field.Integer();
    return keys;
}

void Assignment::ReadRRLDetailKeys(DetailKind kind, std::string_view row, RrlDetailKeys& keys)
{
    if (row.empty())
        return;
    auto key = [&keys](DetailKind of) -> int& { return keys[static_cast<size_t>(of)]; };
    // Column for column as the readers above take them.
    CSVFieldCursor field(row);
    switch (kind) {
    case DetailKind::Licencee:
        key(DetailKind::Licencee) = field.Integer();
        break;
    case DetailKind::Licence: {
        std::string_view number = field.Text();
        key(DetailKind::Licence) = CSVFieldCursor::PopInteger(number);
        key(DetailKind::Licencee) = field.Integer();
        break;
    }
    case DetailKind::Site:
        key(DetailKind::Site) = field.Integer();
        field.Skip(4);
        key(DetailKind::LicenceArea) = field.Integer();
        break;
    case DetailKind::Antenna:
        key(DetailKind::Antenna) = field.Integer();
        break;
    case DetailKind::LicenceArea:
        key(DetailKind::LicenceArea) = field.Integer();
        break;
    case DetailKind::AccessArea:
        field.Skip();
        key(DetailKind::AccessArea) = field.Integer();
        break;
    case DetailKind::Satellite:
        key(DetailKind::Satellite) = field.Integer();
        break;
    }
}
