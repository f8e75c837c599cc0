#include "assignments/Assignment.h"

#include "assignments/CSVFieldCursor.h"
#include "assignments/EmissionDesignators.h"
#include "geo/Geodesy.h"
#include "base/Maths.h"

#include <array>
#include <charconv>

namespace {

void AppendInt(std::string& out, int value)
{
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Most numbers of a row are 0 or one digit: a character is appended without a call.
    if (result.ptr - buffer == 1) {
        out += buffer[0];
        return;
    }
    // Pointer and length: appending a pointer pair takes the slower general replace.
    out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

// The text in double quotes, each quote doubled, each line break (CR LF, CR or LF)
// written as one blank so that a row is always one line.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\r' && c != '\n')
            continue;
        out.append(text.data() + start, i - start);
        if (c == '"') {
            out += '"';
            out += '"';
        } else {
            out += ' ';
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        start = i + 1;
    }
    // Many texts are empty: the call is spared.
    if (start < text.size())
        out.append(text.data() + start, text.size() - start);
    out += '"';
}

// A text written unquoted, as the file has always carried these columns, unless it holds
// a character that would split or shift the row.
void AppendRaw(std::string& out, std::string_view text)
{
    // One plain scan; find_first_of searches its set of four once per byte.
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            AppendQuoted(out, text);
            return;
        }
    }
    if (!text.empty())
        out.append(text.data(), text.size());
}

} // namespace

void Assignment::Clear()
{
    *this = Assignment();
}

bool Assignment::DecodeBandwidth()
{
    const std::optional<double> bandwidth = EmissionBandwidthHz(emission.View());
    if (!bandwidth)
        return false;
    emission_bandwidth = *bandwidth;
    return emission_bandwidth > 0;
}

wxString Assignment::EmissionSymbolText(int position) const
{
    const std::string_view text = ::EmissionSymbolText(emission.View(), position);
    return wxString::FromUTF8(text.data(), text.size());
}

void Assignment::ParseCSVLine(bool full, bool datumShift, std::string_view line)
{
    Clear();
    if (line.empty())
        return;
    CSVFieldCursor field(line);
    ReadCSVColumns(field, full, datumShift);
}

void Assignment::ParseCDRow(std::string_view line)
{
    Clear();
    if (line.empty())
        return;
    CSVFieldCursor field(line, CSVFieldCursor::Numbers::Whole);
    ReadCSVColumns(field, true, false);
}

void Assignment::ReadCSVColumns(CSVFieldCursor& field, bool full, bool datumShift)
{
    access_id = field.Integer();
    freq_ass = field.Real();
    freq_car = field.Real();
    field.Text(mode);
    link_id = field.Integer();
    field.Text(emission);
    DecodeBandwidth();
    eirp = field.Real();
    tx_power = field.Real();
    field.Text(pwr_ind);
    ant_hgt = field.Real();
    field.Text(ant_az);
    field.Text(ant_pol);
    field.Text(ant_tilt);
    lvl_prot = field.Real();
    crt_len = field.Real();
    field.Text(stn_class);
    field.Text(spc_cond);
    field.Text(user_text);
    field.Text(date_app);
    client_no = field.Integer();
    licence_no = field.Integer();
    field.Text(licensee);
    lic_bw = field.Real();
    field.Text(lic_area);
    field.Text(coverage);
    area_id = field.Integer();
    site_id = field.Integer();
    field.Text(location);
    const int refusedBefore = field.Refusals();
    latitude = field.Real();
    longitude = field.Real();
    // Half a position is none: a damaged latitude beside a good longitude would put the
    // assignment on the equator.
    if (field.Refusals() != refusedBefore) {
        latitude = 0;
        longitude = 0;
    }
    if (datumShift)
        DatumShiftToWGS84(latitude, longitude, latitude, longitude, GridDatum::AGD66);
    if (!full)
        return;
    zone = field.Integer();
    east = field.Real();
    north = field.Real();
    field.Text(site_state);
    ant_id = field.Integer();
    ant_gain = field.Real();
    ant_fb = field.Real();
    ant_bw = field.Real();
    field.Text(ant_band);
    field.Text(ant_size);
    field.Text(ant_type);
    field.Text(ant_code);
    field.Text(ant_manuf);
    field.Text(ant_model);
    sys_ass_no = field.Integer();
    sys_dev_id = field.Integer();
    sys_lt_id = field.Integer();
    sys_lc_id = field.Integer();
    sys_la_id = field.Integer();
    field.Text(sys_iic_sp);
    field.Text(sys_g_spc);
    sys_ag_id = field.Integer();
    field.Text(postcode);
    feeder_los = field.Real();
    rx_thresh = field.Real();
    thresh_cri = field.Integer();
    field.Text(atpc);
    pt_coord = field.Real();
    pt_max = field.Real();
    // Rows of the older CD file may end after column 60.
    if (field.AtEnd())
        return;
    sup_device = field.Integer();
    CompactText* const tail[] = {&lic_type, &lic_category, &access_area_name, &satellite, &call_sign};
    for (CompactText* text : tail) {
        if (field.AtEnd())
            return;
        field.Text(*text);
    }
}

void Assignment::FormatCSVLine(std::string& out) const
{
    out.clear();
    AppendCSVLine(out);
}

void Assignment::AppendCSVLine(std::string& out) const
{
    // Fixed numbers are printf's "%<w>.<precision>f": every width the file uses is at most
    // the shortest text of its precision ("%8.6f" and "0.000000"), so none is ever padded.
    AppendInt(out, access_id);
    out += ',';
    AppendFixedUTF8(out, freq_ass, 0);
    out += ',';
    AppendFixedUTF8(out, freq_car, 0);
    out += ',';
    AppendQuoted(out, mode.View());
    out += ',';
    AppendInt(out, link_id);
    out += ',';
    AppendQuoted(out, emission.View());
    out += ',';
    AppendDecimalsUTF8(out, eirp, 6);
    out += ',';
    AppendDecimalsUTF8(out, tx_power, 6);
    out += ',';
    AppendRaw(out, pwr_ind.View());
    out += ',';
    AppendFixedUTF8(out, ant_hgt, 0);
    out += ',';
    AppendRaw(out, ant_az.View());
    out += ',';
    AppendRaw(out, ant_pol.View());
    out += ',';
    AppendRaw(out, ant_tilt.View());
    out += ',';
    AppendDecimalsUTF8(out, lvl_prot, 3);
    out += ',';
    AppendDecimalsUTF8(out, crt_len, 1);
    out += ',';
    AppendQuoted(out, stn_class.View());
    out += ',';
    AppendQuoted(out, spc_cond.View());
    out += ',';
    AppendQuoted(out, user_text.View());
    out += ',';
    AppendRaw(out, date_app.View());
    out += ',';
    AppendInt(out, client_no);
    out += ',';
    AppendInt(out, licence_no);
    out += ',';
    AppendQuoted(out, licensee.View());
    out += ',';
    AppendFixedUTF8(out, lic_bw, 0);
    out += ',';
    AppendQuoted(out, lic_area.View());
    out += ',';
    AppendQuoted(out, coverage.View());
    out += ',';
    AppendInt(out, area_id);
    out += ',';
    AppendInt(out, site_id);
    out += ',';
    AppendQuoted(out, location.View());
    out += ',';
    AppendFixedUTF8(out, latitude, 6);
    out += ',';
    AppendFixedUTF8(out, longitude, 6);
    // Zone, easting and northing are never written.
    out += ",,,,";
    AppendQuoted(out, site_state.View());
    out += ',';
    AppendInt(out, ant_id);
    out += ',';
    AppendFixedUTF8(out, ant_gain, 1);
    out += ',';
    AppendFixedUTF8(out, ant_fb, 1);
    out += ',';
    AppendFixedUTF8(out, ant_bw, 1);
    out += ',';
    AppendQuoted(out, ant_band.View());
    out += ',';
    AppendRaw(out, ant_size.View());
    out += ',';
    AppendQuoted(out, ant_type.View());
    out += ',';
    AppendQuoted(out, ant_code.View());
    out += ',';
    AppendQuoted(out, ant_manuf.View());
    out += ',';
    AppendQuoted(out, ant_model.View());
    out += ',';
    AppendInt(out, sys_ass_no);
    out += ',';
    AppendInt(out, sys_dev_id);
    out += ',';
    AppendInt(out, sys_lt_id);
    out += ',';
    AppendInt(out, sys_lc_id);
    out += ',';
    AppendInt(out, sys_la_id);
    out += ',';
    AppendRaw(out, sys_iic_sp.View());
    out += ',';
    AppendRaw(out, sys_g_spc.View());
    out += ',';
    AppendInt(out, sys_ag_id);
    out += ',';
    AppendRaw(out, postcode.View());
    out += ',';
    AppendFixedUTF8(out, feeder_los, 1);
    out += ',';
    AppendFixedUTF8(out, rx_thresh, 2);
    out += ',';
    AppendInt(out, thresh_cri);
    out += ',';
    AppendRaw(out, atpc.View());
    out += ',';
    AppendDecimalsUTF8(out, pt_coord, 6);
    out += ',';
    AppendDecimalsUTF8(out, pt_max, 6);
    out += ',';
    AppendInt(out, sup_device);
    out += ',';
    AppendQuoted(out, lic_type.View());
    out += ',';
    AppendQuoted(out, lic_category.View());
    out += ',';
    AppendQuoted(out, access_area_name.View());
    out += ',';
    AppendQuoted(out, satellite.View());
    out += ',';
    AppendQuoted(out, call_sign.View());
    out += ',';
    AppendFixedUTF8(out, emission_bandwidth, 0);
    // The symbol texts follow the first one: none at all when the class is not known.
    const std::array<std::string_view, 5> symbols = EmissionSymbolTexts(emission.View());
    const bool known = !symbols[0].empty();
    for (const std::string_view text : symbols) {
        out += ',';
        AppendQuoted(out, known ? text : std::string_view());
    }
}
