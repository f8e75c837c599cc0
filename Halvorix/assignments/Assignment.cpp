#include "assignments/Assignment.h"

#include "assignments/CSVFieldCursor.h"
#include "assignments/EmissionDesignators.h"
#include "assignments/QuotedCSV.h"
#include "geo/Geodesy.h"
#include "base/Maths.h"
#include "base/NumberText.h"

#include <array>
#include <charconv>
#include <cstring>
#include <optional>

namespace {

// Whether a field holds nothing but the blanks a number may have around it.
bool IsBlankField(std::string_view field)
{
    return field.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The writing of the extraction row in two passes over its columns (WriteColumns): one
// that adds up the room each column may take, one that writes them into that room. Laid
// out straight into the row's buffer, a row costs a fraction of what appending each
// field to a string does, whose every append tests for room and may move the text.

// The longest text of an int: "-2147483648".
const int IntChars = 11;

// Whether a text written unquoted would split or shift the row.
bool NeedsQuotes(std::string_view text)
{
    // One plain scan; find_first_of searches its set of four once per byte.
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

class RowRoom {
public:
    void Int(int) { m_room += 1 + IntChars; }
    void Fixed(double value, int decimals) { m_room += 1 + FixedUTF8Room(value, decimals); }
    void Decimals(double, int decimals) { m_room += 1 + DecimalsUTF8Room(decimals); }
    void Quoted(std::string_view text) { m_room += 1 + QuotedCSVRoom(text); }
    void Raw(std::string_view text) { m_room += 1 + QuotedCSVRoom(text); }
    void Verbatim(std::string_view fields) { m_room += 1 + fields.size(); }
    void Empty() { ++m_room; }

    size_t Room() const { return m_room; }

private:
    size_t m_room = 0;
};

class RowWriter {
public:
    explicit RowWriter(char* next) : m_next(next) {}

    void Int(int value)
    {
        Separate();
        m_next = std::to_chars(m_next, m_next + IntChars, value).ptr;
    }
    void Fixed(double value, int decimals)
    {
        Separate();
        m_next = WriteFixedUTF8(m_next, value, decimals);
    }
    void Decimals(double value, int decimals)
    {
        Separate();
        m_next = WriteDecimalsUTF8(m_next, value, decimals);
    }
    // The text as a quoted field on one line (WriteQuotedCSV).
    void Quoted(std::string_view text)
    {
        Separate();
        m_next = WriteQuotedCSV(m_next, text);
    }
    // Fields written as they stand, already quoted where they need it.
    void Verbatim(std::string_view fields)
    {
        Separate();
        if (!fields.empty())
            std::memcpy(m_next, fields.data(), fields.size());
        m_next += fields.size();
    }
    // A text written unquoted, as the file has always carried these columns, unless it
    // holds a character that would split or shift the row.
    void Raw(std::string_view text)
    {
        if (NeedsQuotes(text)) {
            Quoted(text);
            return;
        }
        Separate();
        if (!text.empty())
            std::memcpy(m_next, text.data(), text.size());
        m_next += text.size();
    }
    void Empty() { Separate(); }

    char* End() const { return m_next; }

private:
    void Separate()
    {
        if (m_first)
            m_first = false;
        else
            *m_next++ = ',';
    }

    char* m_next;
    bool m_first = true;
};

// The 71 columns of the extraction row, in order, to a RowRoom or a RowWriter. Fixed
// numbers are printf's "%<w>.<precision>f": every width the file uses is at most the
// shortest text of its precision ("%8.6f" and "0.000000"), so none is ever padded.
template <class Columns>
void WriteColumns(const Assignment& a, const std::array<std::string_view, 5>& symbols, Columns& c)
{
    c.Int(a.access_id);
    c.Fixed(a.freq_ass, 0);
    c.Fixed(a.freq_car, 0);
    c.Quoted(a.mode.View());
    c.Int(a.link_id);
    c.Quoted(a.emission.View());
    c.Decimals(a.eirp, 6);
    c.Decimals(a.tx_power, 6);
    c.Raw(a.pwr_ind.View());
    c.Fixed(a.ant_hgt, 0);
    c.Raw(a.ant_az.View());
    c.Raw(a.ant_pol.View());
    c.Raw(a.ant_tilt.View());
    c.Decimals(a.lvl_prot, 3);
    c.Decimals(a.crt_len, 1);
    c.Quoted(a.stn_class.View());
    c.Quoted(a.spc_cond.View());
    c.Quoted(a.user_text.View());
    c.Raw(a.date_app.View());
    c.Int(a.client_no);
    c.Int(a.licence_no);
    c.Quoted(a.licensee.View());
    c.Fixed(a.lic_bw, 0);
    c.Quoted(a.lic_area.View());
    c.Quoted(a.coverage.View());
    c.Int(a.area_id);
    c.Int(a.site_id);
    c.Quoted(a.location.View());
    if (a.position_unreadable && !a.position_text.empty()) {
        c.Verbatim(a.position_text.View());
    } else {
        c.Fixed(a.latitude, 6);
        c.Fixed(a.longitude, 6);
    }
    // Zone, easting and northing are never written.
    c.Empty();
    c.Empty();
    c.Empty();
    c.Quoted(a.site_state.View());
    c.Int(a.ant_id);
    c.Fixed(a.ant_gain, 1);
    c.Fixed(a.ant_fb, 1);
    c.Fixed(a.ant_bw, 1);
    c.Quoted(a.ant_band.View());
    c.Raw(a.ant_size.View());
    c.Quoted(a.ant_type.View());
    c.Quoted(a.ant_code.View());
    c.Quoted(a.ant_manuf.View());
    c.Quoted(a.ant_model.View());
    c.Int(a.sys_ass_no);
    c.Int(a.sys_dev_id);
    c.Int(a.sys_lt_id);
    c.Int(a.sys_lc_id);
    c.Int(a.sys_la_id);
    c.Raw(a.sys_iic_sp.View());
    c.Raw(a.sys_g_spc.View());
    c.Int(a.sys_ag_id);
    c.Raw(a.postcode.View());
    c.Fixed(a.feeder_los, 1);
    c.Fixed(a.rx_thresh, 2);
    c.Int(a.thresh_cri);
    c.Raw(a.atpc.View());
    c.Decimals(a.pt_coord, 6);
    c.Decimals(a.pt_max, 6);
    c.Int(a.sup_device);
    c.Quoted(a.lic_type.View());
    c.Quoted(a.lic_category.View());
    c.Quoted(a.access_area_name.View());
    c.Quoted(a.satellite.View());
    c.Quoted(a.call_sign.View());
    c.Fixed(a.emission_bandwidth, 0);
    // The symbol texts follow the first one: none at all when the class is not known.
    const bool known = !symbols[0].empty();
    for (const std::string_view text : symbols)
        c.Quoted(known ? text : std::string_view());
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
    access_id = field.Integer();
    freq_ass = field.Real();
    freq_car = field.Real();
    field.Text(mode);
    link_id = field.Integer();
    field.Text(emission);
    // A designator that states a bandwidth wins over column 66, as in the register's own
    // row, where it wins over the device's BANDWIDTH.
    const std::optional<double> designated = EmissionBandwidthHz(emission.View());
    if (designated)
        emission_bandwidth = *designated;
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
    position_unreadable = !ReadPosition(field, latitude, longitude, &position_text);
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
    if (field.AtEnd())
        return;
    // The bandwidth the search wrote, the register's BANDWIDTH of a device whose designator
    // holds none: without it such a transmitter gave no PFD and its carrier 0 kHz.
    const double written = field.Real();
    if (!designated && written > 0)
        emission_bandwidth = written;
}

bool Assignment::IsPlace(double latitude, double longitude)
{
    // Comparisons with NaN are false: a NaN is no place either.
    return latitude >= -90.0 && latitude <= 90.0 && longitude >= -360.0 && longitude <= 360.0;
}

bool Assignment::IsPosition(double latitude, double longitude)
{
    return IsPlace(latitude, longitude) && longitude > 0.0;
}

wxString Assignment::MessageName() const
{
    wxString name = "assignment";
    if (access_id != 0 || sys_dev_id != 0) {
        name += CFormat(" %d/%d", access_id, sys_dev_id);
    } else {
        // A record without its device key ("0/0") is told apart by what it has.
        if (!licensee.empty())
            name += " of " + licensee.ToWx();
        if (FrequencyHz() > 0.0)
            name += " on " + FormatDecimals(FrequencyHz() / 1e6, 6) + " MHz";
        if (row > 0)
            name += CFormat(" (row %d)", row);
    }
    if (!location.empty())
        name += " at " + location.ToWx();
    return name;
}

bool Assignment::ReadPosition(CSVFieldCursor& field, double& latitude, double& longitude, CompactText* asRead)
{
    // Each field is judged before the next is read: a view of a quoted field lasts until then.
    std::string_view text = field.Text();
    const bool blankLatitude = IsBlankField(text);
    const std::optional<double> readLatitude = CSVFieldCursor::WholeRealOf(text);
    // Copied for asRead: a register's latitude fits in the string itself, unallocated.
    std::string latitudeText;
    if (asRead)
        latitudeText.assign(text);
    text = field.Text();
    const bool blankLongitude = IsBlankField(text);
    const std::optional<double> readLongitude = CSVFieldCursor::WholeRealOf(text);
    // Half a position is none: a blank latitude read as 0 beside a good longitude put an
    // assignment on the equator, 3 000 km north of its site. A latitude of -950 was drawn
    // 950 degrees south and joined to its neighbours.
    const bool place = readLatitude && readLongitude && IsPlace(*readLatitude, *readLongitude);
    latitude = place ? *readLatitude : 0.0;
    longitude = place ? *readLongitude : 0.0;
    // Anything else taken as none made a typo in an edited row an Australia-wide
    // assignment, at the receive point with no path loss.
    const bool zeros = place && latitude == 0.0 && longitude == 0.0;
    const bool readable = (place && IsPosition(latitude, longitude)) || zeros || (blankLatitude && blankLongitude);
    if (asRead) {
        if (readable) {
            asRead->clear();
        } else {
            // Quoting changes a line break alone, to a blank, which is blank and ends a
            // number as the line break does: the fields keep their verdict.
            std::string fields;
            AppendQuotedCSV(fields, latitudeText);
            fields += ',';
            AppendQuotedCSV(fields, text);
            asRead->Assign(fields);
        }
    }
    return readable;
}

void Assignment::FormatCSVLine(std::string& out) const
{
    out.clear();
    AppendCSVLine(out);
}

void Assignment::AppendCSVLine(std::string& out) const
{
    const std::array<std::string_view, 5> symbols = EmissionSymbolTexts(emission.View());
    RowRoom room;
    WriteColumns(*this, symbols, room);
    const size_t start = out.size();
    out.resize(start + room.Room());
    RowWriter writer(&out[start]);
    WriteColumns(*this, symbols, writer);
    out.resize(static_cast<size_t>(writer.End() - out.data()));
}
