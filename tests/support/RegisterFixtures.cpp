/*
 * Writes a synthetic register of licensed radio devices as CSV tables in a folder, with every
 * value drawn from seeded generators so the same shape and seed give the same bytes. WriteRegister
 * checks the shape, gives each table its own Random stream and writes sites, clients, licences,
 * devices, antennas and three small tables in that order; the licence list it gets back lets
 * device rows name licences of their own kind. Each table goes through a TableFile, whose shared
 * line buffer a Row fills field by field before Commit checks the field count and buffers the
 * line. Rows of one table refer to another only through key functions such as SiteId and
 * AntennaId, so both sides compute the same numbers. FullSize and Scaled set the row counts, and
 * CutInsideLastRow truncates the last row of a written file.
 */
#include "RegisterFixtures.h"

#include <wx/crt.h>
#include <wx/filename.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace RegisterFixtures {

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    // The seed is the whole state, so two generators built from the same seed give the same
    // sequence; every step is unsigned 64-bit arithmetic, whose wraparound is defined, so the
    // sequence does not depend on compiler or platform.
    explicit Random(uint64_t seed) : m_state(seed) {}

    // Each call advances the state by a fixed odd increment and scrambles a copy of it with shifts
    // and multiplications; the state itself only ever moves by that increment.
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // [0, n)
    size_t Below(size_t n) { return std::min(n - 1, static_cast<size_t>(Uniform() * static_cast<double>(n))); }
    // [low, high]
    long long Between(long long low, long long high) { return low + static_cast<long long>(Below(static_cast<size_t>(high - low + 1))); }
    // Since Uniform never returns 1, Chance(1.0) is always true and Chance(0.0) never is.
    bool Chance(double p) { return Uniform() < p; }
    // Box–Muller: u is 1 - Uniform(), which lies in (0, 1], so log is never taken of zero; the
    // result is a standard normal value with mean 0 and standard deviation 1.
    double Gaussian()
    {
        const double u = 1.0 - Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * Uniform());
    }
    // [0, n) with the low indexes far more likely: n * u^power.
    size_t Skewed(size_t n, double power) { return std::min(n - 1, static_cast<size_t>(std::pow(Uniform(), power) * static_cast<double>(n))); }
    // N comes from the array type and Below clamps to N - 1, so the index is always inside the
    // array; Pick(region.towns) yields one of the four towns.
    template <class T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Below(N)];
    }

private:
    // The only state; copying a Random forks the stream, and both copies then yield the same
    // values.
    uint64_t m_state;
};

// One CSV row, field by field, counted so a table never loses a column.
class Row {
public:
    // Row owns nothing: it writes into a string held elsewhere, here TableFile::Line(), and clears
    // it first, so a line must be committed before the next Row is made on the same buffer.
    explicit Row(std::string& out) : m_out(out) { m_out.clear(); }

    // A long long has at most 19 digits plus a sign, so the 24-byte buffer always holds it.
    Row& Int(long long value)
    {
        Separate();
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        m_out.append(digits, static_cast<size_t>(result.ptr - digits));
        return *this;
    }
    // value with this many decimals, trailing zeros and point dropped ("25", "0.5").
    Row& Fixed(double value, int decimals)
    {
        Separate();
        // scale is 10 to the power decimals, e.g. 1000000 for the six decimals of a coordinate;
        // the value becomes a whole number of 1/scale units, so only integers are ever printed.
        long long scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        // The magnitude is rounded and the sign written separately, only when something nonzero
        // remains: Fixed(-0.04, 1) gives units 0 and prints "0", not "-0".
        long long units = std::llround(std::fabs(value) * static_cast<double>(scale));
        if (value < 0 && units != 0)
            m_out += '-';
        char digits[24];
        // Integer part first, e.g. units 12500 at three decimals gives "12".
        auto result = std::to_chars(digits, digits + sizeof digits, units / scale);
        m_out.append(digits, static_cast<size_t>(result.ptr - digits));
        long long fraction = units % scale;
        // Trailing zeros of the fraction are dropped with places shrinking to match, then the
        // digits are left-padded with zeros up to places: Fixed(12.5, 3) gives fraction 500, then
        // 5 with places 1, so "12.5"; Fixed(0.05, 2) gives fraction 5, places 2, length 1, so one
        // pad zero and "0.05". The loop ends because fraction is nonzero here.
        if (fraction != 0) {
            int places = decimals;
            while (fraction % 10 == 0) {
                fraction /= 10;
                --places;
            }
            result = std::to_chars(digits, digits + sizeof digits, fraction);
            const size_t length = static_cast<size_t>(result.ptr - digits);
            m_out += '.';
            m_out.append(static_cast<size_t>(places) - length, '0');
            m_out.append(digits, length);
        }
        return *this;
    }
    // No quoting or escaping: a comma inside text would split the field in the file while Fields()
    // still counts one, so Commit would not notice.
    Row& Text(std::string_view text)
    {
        Separate();
        m_out.append(text.data(), text.size());
        return *this;
    }
    // Quoted, inner quotes doubled.
    Row& Quoted(std::string_view text)
    {
        Separate();
        m_out += '"';
        // Each double quote is written twice, so Stn "B" becomes "Stn ""B""".
        for (const char c : text) {
            if (c == '"')
                m_out += '"';
            m_out += c;
        }
        m_out += '"';
        return *this;
    }
    // Quoted only when the text needs it (a comma or a quote), as the register writes.
    Row& Name(std::string_view text)
    {
        // "SMITH, JOHN" comes out quoted, "PERTH" bare, and an empty string as an empty field.
        if (text.find_first_of(",\"") != std::string_view::npos)
            return Quoted(text);
        return Text(text);
    }
    // Each of the count fields is only its separator; at the start of a row the first adds no
    // comma but still counts, so Empty(2) there yields a single comma for two fields.
    Row& Empty(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Separate();
        return *this;
    }
    // Counts every field added, empty ones included; TableFile::Commit compares it with the
    // table's column count.
    int Fields() const { return m_fields; }

private:
    // Every field but the first is preceded by a comma, and each call bumps m_fields, which keeps
    // the count exact.
    void Separate()
    {
        if (m_fields++ > 0)
            m_out += ',';
    }

    // Reference into the owner's buffer, which must outlive the Row.
    std::string& m_out;
    int m_fields = 0;
};

// One table file: the header, then rows, each ending CR LF, written in large blocks.
class TableFile {
public:
    // Opened in binary mode so the CR LF line ends reach the file unchanged on every platform; a
    // failed open throws runtime_error. The header and its CR LF go into the buffer and count
    // towards the bytes Close returns, but not towards Rows.
    TableFile(const wxString& folder, const char* name, const char* header, int columns)
        : m_path(wxFileName(folder, name).GetFullPath())
        , m_columns(columns)
    {
        m_file = wxFopen(m_path, "wb");
        if (!m_file)
            throw std::runtime_error("RegisterFixtures: cannot create " + std::string(m_path.utf8_str()));
        // One block plus slack: the buffer stays below BlockSize until a commit, so a line under
        // 4096 bytes crossing the limit is appended without reallocation.
        m_buffer.reserve(BlockSize + 4096);
        m_buffer += header;
        m_buffer += "\r\n";
    }
    // Reached without Close only when an exception leaves a writer early; the file is then closed,
    // but whatever is still in m_buffer is never written.
    ~TableFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // The one scratch line of this table, reused for every row; a Row fills it and Commit copies
    // it into the buffer.
    std::string& Line() { return m_line; }
    // A row whose field count differs from the column count throws logic_error naming the file and
    // the count, before anything is appended; otherwise the line and CR LF are buffered, and a
    // buffer at BlockSize or more is flushed.
    void Commit(const Row& row)
    {
        if (row.Fields() != m_columns)
            throw std::logic_error("RegisterFixtures: a row of " + std::string(m_path.utf8_str()) + " has "
                                   + std::to_string(row.Fields()) + " fields");
        m_buffer += m_line;
        m_buffer += "\r\n";
        ++m_rows;
        if (m_buffer.size() >= BlockSize)
            Flush();
    }
    // Bytes written.
    uint64_t Close()
    {
        // The rest of the buffer is written, then fclose, whose failure also throws, since
        // buffered stdio data is only known to be written once the close succeeds; m_file is
        // cleared so the destructor does not close it again. The result counts header, rows and
        // line ends.
        Flush();
        const bool ok = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!ok)
            throw std::runtime_error("RegisterFixtures: cannot write " + std::string(m_path.utf8_str()));
        return m_bytes;
    }
    // Data rows committed so far; the header is not one of them.
    size_t Rows() const { return m_rows; }

private:
    // 4 << 20 is 4,194,304 bytes, so the full device table goes out in blocks of a little over 4
    // MiB each.
    static constexpr size_t BlockSize = 4 << 20;

    // The whole buffer goes out in one fwrite; a short write throws, so m_bytes only counts bytes
    // of complete successful writes.
    void Flush()
    {
        if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
            throw std::runtime_error("RegisterFixtures: cannot write " + std::string(m_path.utf8_str()));
        m_bytes += m_buffer.size();
        m_buffer.clear();
    }

    wxString m_path;
    int m_columns;
    // Null once Close has run.
    std::FILE* m_file = nullptr;
    std::string m_buffer;
    std::string m_line;
    uint64_t m_bytes = 0;
    size_t m_rows = 0;
};

// One area where sites and clients are placed: a centre in degrees, a relative weight for
// PickRegion, four town names and a base postcode. The weights add up to 100.13, so the first
// entry is picked about 17 % of the time and the last about 0.03 %.
struct Region {
    const char* state;
    double lat;
    double lon;
    double spreadDeg; // standard deviation of the sites around the centre
    double weight;
    const char* towns[4];
    // Rows add Below(99), so a region with base 2000 yields postcodes 2000 to 2098.
    int postcode;
};

// Sites cluster around the capitals, the rest spread over each state.
const Region Regions[] = {
    {"NSW", -33.87, 151.21, 0.30, 17, {"Sydney", "Parramatta", "Chatswood", "Penrith"}, 2000},
    {"NSW", -32.93, 151.75, 0.25, 3, {"Newcastle", "Maitland", "Cessnock", "Raymond Terrace"}, 2300},
    {"NSW", -34.42, 150.89, 0.20, 2, {"Wollongong", "Kiama", "Dapto", "Shellharbour"}, 2500},
    {"NSW", -32.50, 147.50, 2.20, 10, {"Dubbo", "Orange", "Tamworth", "Wagga Wagga"}, 2800},
    {"VIC", -37.81, 144.96, 0.35, 15, {"Melbourne", "Dandenong", "Frankston", "Box Hill"}, 3000},
    {"VIC", -37.00, 144.50, 1.50, 7, {"Ballarat", "Bendigo", "Shepparton", "Traralgon"}, 3350},
    {"QLD", -27.47, 153.03, 0.35, 10, {"Brisbane", "Ipswich", "Logan", "Redcliffe"}, 4000},
    {"QLD", -22.00, 146.00, 4.00, 10, {"Townsville", "Cairns", "Rockhampton", "Toowoomba"}, 4800},
    {"WA", -31.95, 115.86, 0.30, 7, {"Perth", "Fremantle", "Joondalup", "Armadale"}, 6000},
    {"WA", -26.00, 121.00, 5.00, 5, {"Kalgoorlie", "Geraldton", "Karratha", "Broome"}, 6430},
    {"SA", -34.93, 138.60, 0.30, 5, {"Adelaide", "Elizabeth", "Noarlunga", "Mount Barker"}, 5000},
    {"SA", -31.00, 136.00, 2.50, 2.5, {"Port Augusta", "Whyalla", "Mount Gambier", "Port Lincoln"}, 5700},
    {"ACT", -35.28, 149.13, 0.10, 2, {"Canberra", "Belconnen", "Tuggeranong", "Gungahlin"}, 2600},
    {"TAS", -42.88, 147.33, 0.20, 1.5, {"Hobart", "Glenorchy", "Kingston", "Sorell"}, 7000},
    {"TAS", -41.50, 146.50, 0.60, 1, {"Launceston", "Devonport", "Burnie", "Queenstown"}, 7250},
    {"NT", -12.46, 130.84, 0.20, 1, {"Darwin", "Palmerston", "Howard Springs", "Humpty Doo"}, 800},
    {"NT", -19.00, 133.00, 3.00, 1, {"Alice Springs", "Katherine", "Tennant Creek", "Nhulunbuy"}, 870},
    {"EXT", -10.49, 105.62, 0.05, 0.05, {"Flying Fish Cove", "Drumsite", "Silver City", "Poon Saan"}, 6798},
    {"ISL", -29.03, 167.95, 0.03, 0.05, {"Kingston", "Burnt Pine", "Cascade", "Anson Bay"}, 2899},
    {"ANT", -67.60, 62.87, 0.50, 0.03, {"Mawson", "Davis", "Casey", "Macquarie"}, 7151},
};

// Word pools for names. None contains a comma or a double quote, so a generated name needs quoting
// only when its template adds one, as in "SMITH, JOHN".
const char* const Hills[] = {"Canobolas", "Dandenong", "Coot-tha", "Lofty", "Wellington", "Stromlo", "Kaputar",
                             "Tamborine", "Macedon", "Gibraltar", "Bellevue", "Ainslie", "Sugarloaf", "Tabor"};
const char* const Streets[] = {"George", "King", "Queen", "Victoria", "Railway", "Station", "Church", "High",
                               "Main", "Pacific", "Bridge", "Park", "Hill", "Ocean"};
const char* const Words[] = {"HARBOUR", "SOUTHERN", "COASTAL", "INLAND", "SUMMIT", "RIVERINA", "PACIFIC",
                             "GOLDFIELDS", "HORIZON", "MERIDIAN", "CORAL", "WATTLE", "IRONBARK", "GUMTREE",
                             "BLUEWATER", "REDGUM", "OUTBACK", "TASMAN", "CAPRICORN", "SILVERTON"};
const char* const Trades[] = {"RADIO", "COMMUNICATIONS", "TRANSPORT", "MINING", "ENERGY", "WATER", "TAXIS",
                              "SECURITY", "CONSTRUCTIONS", "AGRICULTURE", "LOGISTICS", "BROADCASTING"};
const char* const Forms[] = {"PTY LTD", "PTY LIMITED", "LIMITED", "PTY. LTD.", "CO-OPERATIVE LTD"};
const char* const Surnames[] = {"SMITH", "JONES", "WILLIAMS", "BROWN", "WILSON", "TAYLOR", "NGUYEN", "JOHNSON",
                                "MARTIN", "WHITE", "O'BRIEN", "KELLY", "MURPHY", "CHEN", "PATEL"};
const char* const Givens[] = {"JOHN", "MARY", "PETER", "SUSAN", "DAVID", "KAREN", "MICHAEL", "LINDA", "JAMES",
                              "HELEN", "ROBERT", "ANNE"};

// Lowers every capital except the first letter of each word, where a word starts the text or
// follows a space, hyphen or opening parenthesis: "GOLDFIELDS MINING" gives "Goldfields Mining",
// and "O'BRIEN" gives "O'brien" because an apostrophe starts no word.
std::string MixedCase(std::string_view upper)
{
    std::string text(upper);
    bool first = true;
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z' && !first)
            c = static_cast<char>(c - 'A' + 'a');
        // Decided from the character just handled, so it governs the next one; non-letters pass
        // through unchanged.
        first = c == ' ' || c == '-' || c == '(';
    }
    return text;
}

// yyyy-mm-dd with the year in [fromYear, toYear]; days stop at 28, so every month and day pair
// exists.
std::string Date(Random& random, int fromYear, int toYear)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(random.Between(fromYear, toYear)),
                  static_cast<int>(random.Between(1, 12)), static_cast<int>(random.Between(1, 28)));
    return text;
}

// Frequency range in MHz; loMHz is below hiMHz in every entry of Kinds.
struct Band {
    double loMHz;
    double hiMHz;
};

// One kind of device: its service, bands, emissions and how it is sited.
struct DeviceKind {
    // Relative share for PickKind; the weights add up to 101, so the first kind is picked about 36
    // % of the time.
    double weight;
    int serviceId;
    int subserviceId;
    const char* typeName;
    const char* categoryName;
    std::vector<Band> bands;
    // Channel step in Hz; device frequencies sit on this grid from the band's lower edge.
    double rasterHz;
    // Four EMISSION values, one picked per device.
    const char* emissions[4];
    double areaWide;     // share of devices without a site
    int modes;           // 0 T or R (link ends), 1 T, R or T/R, 2 T only
    // Only such kinds fill SA_ID with a satellite key.
    bool satellite;
    const char* stationClass;
    double powerW;       // typical transmitter power
};

// Order matters: Licence::kind holds an index into this array, and WriteDevices treats index 4,
// the service-100 kind, specially.
const DeviceKind Kinds[] = {
    {36, 7, 16, "Fixed", "Point to Point",
     {{1427, 1535}, {5925, 6425}, {6425, 7110}, {7425, 7725}, {7725, 8275}, {10700, 11700}, {12750, 13250},
      {14500, 15350}, {17700, 19700}, {21200, 23600}, {37000, 39500}},
     250000, {"28M0D7W", "14M0D7W", "7M00D7W", "56M0D7W"}, 0.0, 0, false, "FX", 0.5},
    {22, 8, 21, "Land Mobile", "Land Mobile System - > 30MHz", {{403, 420}, {450, 470}, {470, 520}}, 12500,
     {"10K1F3E", "16K0F3E", "12K5F3E", "7K60FXE"}, 0.15, 1, false, "FB", 25},
    {7, 8, 21, "Land Mobile", "Land Mobile System - > 30MHz", {{148, 174}}, 12500,
     {"10K1F3E", "16K0F3E", "11K0F3E", "7K60FXE"}, 0.2, 1, false, "FB", 25},
    {6, 7, 17, "Fixed", "Point to Multipoint", {{800, 820}, {2302, 2400}, {3400, 3575}, {5725, 5850}}, 100000,
     {"5M00W7D", "10M0W7D", "25K0F1D", "3M50G7W"}, 0.05, 1, false, "FB", 2},
    {8, 100, 555, "Spectrum", "3.4 GHz Lower Band",
     {{703, 748}, {758, 803}, {825, 845}, {870, 890}, {1710, 1785}, {1805, 1880}, {1920, 1980}, {2110, 2170},
      {2302, 2400}, {3400, 3575}},
     100000, {"5M00W7D", "10M0W7D", "20M0W7D", "15M0W7D"}, 0.1, 2, false, "FB", 40},
    {4, 4, 12, "Broadcasting", "Broadcast Service", {{87.5, 108}, {174, 230}, {520, 694}}, 100000,
     {"180KF8E", "7M00C7W", "7M00C3F", "1M54G7W"}, 0.0, 2, false, "BC", 5000},
    {6, 1, 2, "Aeronautical", "Aeronautical Non Assigned", {{2, 30}, {118, 137}, {156, 162.05}}, 25000,
     {"3K00J3E", "6K00A3E", "16K0F3E", "2K80J3E"}, 0.6, 1, false, "FA", 50},
    {5, 6, 14, "Earth", "Fixed Earth",
     {{3600, 4200}, {5850, 6425}, {10700, 12750}, {13750, 14500}, {17700, 20200}, {27500, 31000}}, 500000,
     {"36M0G7W", "2M00G7W", "54M0G7W", "500KG1D"}, 0.02, 0, true, "TC", 100},
    {6, 3, 11, "Amateur", "Amateur Repeater", {{144, 148}, {430, 450}, {1240, 1300}}, 12500,
     {"16K0F3E", "6K00A3E", "2K70J3E", "20K0F3E"}, 0.1, 1, false, "AT", 10},
    {1, 10, 26, "Maritime Ship", "Ship Station Class A", {{156, 162.05}, {2, 30}}, 25000,
     {"16K0F3E", "2K80J3E", "3K00J3E", "16K0G3E"}, 0.9, 1, false, "MS", 25},
};
constexpr size_t KindCount = sizeof Kinds / sizeof Kinds[0];

// Walks the weights, subtracting each from a point drawn in [0, total): with total 101 and
// Uniform() 0.5 the point is 50.5, after 36 it is 14.5, after 22 it is -7.5, so index 1 is chosen.
// stride spaces the weights that many doubles apart; every call here passes 1. If rounding leaves
// the point at or above zero after the last weight, the last index is returned.
size_t PickWeighted(Random& random, const double* weights, size_t count, size_t stride)
{
    double total = 0;
    for (size_t i = 0; i < count; ++i)
        total += weights[i * stride];
    double at = random.Uniform() * total;
    for (size_t i = 0; i < count; ++i) {
        at -= weights[i * stride];
        if (at < 0)
            return i;
    }
    return count - 1;
}

// Same walk over the Regions weights, but the rounding fallback returns the first region instead
// of the last.
size_t PickRegion(Random& random)
{
    double total = 0;
    for (const Region& region : Regions)
        total += region.weight;
    double at = random.Uniform() * total;
    for (size_t i = 0; i < sizeof Regions / sizeof Regions[0]; ++i) {
        at -= Regions[i].weight;
        if (at < 0)
            return i;
    }
    return 0;
}

// The weights are copied into a contiguous array so PickWeighted can read them with stride 1.
size_t PickKind(Random& random)
{
    double weights[KindCount];
    for (size_t i = 0; i < KindCount; ++i)
        weights[i] = Kinds[i].weight;
    return PickWeighted(random, weights, KindCount, 1);
}

// Keys of the tables, never 0 and never consecutive with another table's.
long long ClientNumber(size_t i) { return 20000000 + static_cast<long long>(i) * 13; }
// Sites get even keys from 9000: site 0 is 9000, site 5 is 9010.
long long SiteId(size_t i) { return 9000 + static_cast<long long>(i) * 2; }
// Antenna 0 is 100, antenna 2 is 106; at full size the last, index 31999, is 96097.
long long AntennaId(size_t i) { return 100 + static_cast<long long>(i) * 3; }
// Access areas are numbered from 1.
long long AccessAreaId(size_t i) { return 1 + static_cast<long long>(i); }
// Satellites start at 500, so 900 of them run to 1399.
long long SatelliteId(size_t i) { return 500 + static_cast<long long>(i); }

// Written as "number/sub" in LICENCE_NO; sub is 1 or 2, and kind indexes Kinds.
struct Licence {
    long long number;
    int sub;
    size_t kind;
};

// Eight templates, one per Below(8) value; the street address, water tower and tower lot templates
// contain a comma and the hospital one double quotes, so Name writes those four quoted.
std::string SiteName(Random& random, const Region& region)
{
    const char* town = random.Pick(region.towns);
    // snprintf cuts at 159 characters rather than overflowing; the pools keep names far shorter.
    char text[160];
    switch (random.Below(8)) {
    case 0:
        std::snprintf(text, sizeof text, "%s Exchange", town);
        break;
    case 1:
        std::snprintf(text, sizeof text, "Mt %s Radio Site", random.Pick(Hills));
        break;
    case 2:
        std::snprintf(text, sizeof text, "%d %s St, %s", static_cast<int>(random.Between(1, 400)), random.Pick(Streets), town);
        break;
    case 3:
        std::snprintf(text, sizeof text, "Water Tower, %s", town);
        break;
    case 4:
        std::snprintf(text, sizeof text, "Telecommunications Tower, Lot %d %s Rd, %s",
                      static_cast<int>(random.Between(1, 90)), random.Pick(Hills), town);
        break;
    case 5:
        std::snprintf(text, sizeof text, "%s Hospital \"Main\" Building", town);
        break;
    case 6:
        std::snprintf(text, sizeof text, "Rooftop %d %s Street %s", static_cast<int>(random.Between(1, 400)),
                      random.Pick(Streets), town);
        break;
    default:
        std::snprintf(text, sizeof text, "%s Repeater Site %d", town, static_cast<int>(random.Between(1, 40)));
        break;
    }
    return text;
}

// Ten columns per row; each site's region is drawn by weight, so the heavy capital regions hold
// most sites.
uint64_t WriteSites(const wxString& folder, const RegisterShape& shape, Random& random)
{
    TableFile file(folder, "site.csv",
                   "SITE_ID,LATITUDE,LONGITUDE,NAME,STATE,LICENSING_AREA_ID,POSTCODE,SITE_PRECISION,ELEVATION,HCIS_L2", 10);
    const char* const precisions[] = {"Within 10 meters", "Within 100 meters", "Unknown", ""};
    for (size_t i = 0; i < shape.Sites; ++i) {
        const Region& region = Regions[PickRegion(random)];
        Row row(file.Line());
        // Keys follow row order, so devices can name site i as SiteId(i).
        row.Int(SiteId(i));
        // A few sites carry no position.
        if (random.Chance(0.0005)) {
            // Both coordinates are left empty with probability 0.0005, keeping the row at ten
            // fields.
            row.Empty(2);
        } else {
            // Each coordinate is the centre plus spreadDeg times a standard normal value, so about
            // two thirds of Sydney-region sites lie within 0.30 degrees of latitude -33.87.
            row.Fixed(region.lat + region.spreadDeg * random.Gaussian(), 6)
                .Fixed(region.lon + region.spreadDeg * random.Gaussian(), 6);
        }
        // LICENSING_AREA_ID runs 1 to LicensingAreas, the keys written to licensing_area.csv;
        // SITE_PRECISION may be the empty string, giving an empty field; ELEVATION is 0 to 1500.
        row.Name(SiteName(random, region))
            .Text(region.state)
            .Int(1 + static_cast<long long>(random.Below(shape.LicensingAreas)))
            .Int(region.postcode + static_cast<long long>(random.Below(99)))
            .Text(random.Pick(precisions))
            .Int(random.Between(0, 1500));
        // Two letters, a digit and a letter, e.g. "AB3C": four characters plus the terminator fit
        // the eight bytes.
        char hcis[8];
        std::snprintf(hcis, sizeof hcis, "%c%c%d%c", 'A' + static_cast<char>(random.Below(26)),
                      'A' + static_cast<char>(random.Below(26)), static_cast<int>(random.Below(10)),
                      'A' + static_cast<char>(random.Below(26)));
        row.Text(hcis);
        file.Commit(row);
    }
    return file.Close();
}

// Twelve columns. WriteLicences draws clients with Skewed, so low client numbers, client 0 first,
// are named most often.
uint64_t WriteClients(const wxString& folder, const RegisterShape& shape, Random& random)
{
    TableFile file(folder, "client.csv",
                   "CLIENT_NO,LICENCEE,TRADING_NAME,ACN,ABN,POSTAL_STREET,POSTAL_SUBURB,POSTAL_STATE,POSTAL_POSTCODE,"
                   "CAT_ID,CLIENT_TYPE_ID,FEE_STATUS_ID",
                   12);
    for (size_t i = 0; i < shape.Clients; ++i) {
        const Region& region = Regions[PickRegion(random)];
        std::string name;
        std::string trading;
        // 0 to 4 (half) a company, 5 to 7 a person, 8 a council, 9 a department.
        const size_t form = random.Below(10);
        // Row 0 is always the LargestLicensee company, with ACN and ABN, whatever form was drawn.
        if (i == 0) {
            name = std::string(LargestLicensee) + " LIMITED";
            trading = MixedCase(LargestLicensee);
        } else if (form < 5) {
            name = std::string(random.Pick(Words)) + " " + random.Pick(Trades) + " " + random.Pick(Forms);
            if (random.Chance(0.5))
                trading = MixedCase(std::string(random.Pick(Words)) + " " + random.Pick(Trades));
        } else if (form < 8) {
            // "SURNAME, GIVEN" holds a comma, so Name quotes it; persons have no trading name, and
            // its empty string becomes an empty field.
            name = std::string(random.Pick(Surnames)) + ", " + random.Pick(Givens);
        } else if (form < 9) {
            // Town names are mixed case, so the whole name is raised to capitals by ASCII
            // arithmetic.
            name = std::string(random.Pick(region.towns)) + " CITY COUNCIL";
            for (char& c : name)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        } else {
            name = std::string("DEPARTMENT OF ") + random.Pick(Trades);
            trading = MixedCase(std::string(random.Pick(Words)) + " Services");
        }
        Row row(file.Line());
        row.Int(ClientNumber(i)).Name(name).Name(trading);
        // Only companies and row 0 get an ACN (9 digits) and ABN (11 digits); the others keep the
        // column count with two empty fields.
        if (form < 5 || i == 0)
            row.Int(random.Between(100000000, 999999999)).Int(random.Between(10000000000LL, 99999999999LL));
        else
            row.Empty(2);
        // Always contains a comma, so POSTAL_STREET is always quoted.
        char street[96];
        std::snprintf(street, sizeof street, "PO Box %d, %d %s St", static_cast<int>(random.Between(1, 9999)),
                      static_cast<int>(random.Between(1, 300)), random.Pick(Streets));
        row.Name(street)
            .Name(random.Pick(region.towns))
            .Text(region.state)
            .Int(region.postcode + static_cast<long long>(random.Below(99)))
            .Int(random.Between(1, 6))
            .Int(random.Between(1, 4))
            .Int(random.Between(1, 3));
        file.Commit(row);
    }
    return file.Close();
}

// Sixteen columns. The licence list is the return value, so the byte count goes back through
// bytes; WriteDevices needs the list to attach devices to licences.
std::vector<Licence> WriteLicences(const wxString& folder, const RegisterShape& shape, Random& random, uint64_t& bytes)
{
    TableFile file(folder, "licence.csv",
                   "LICENCE_NO,CLIENT_NO,SV_ID,SS_ID,LICENCE_TYPE_NAME,LICENCE_CATEGORY_NAME,DATE_ISSUED,"
                   "DATE_OF_EFFECT,DATE_OF_EXPIRY,STATUS,STATUS_TEXT,AP_ID,AP_PRJ_IDENT,SHIP_NAME,BSL_NO,AWL_TYPE",
                   16);
    std::vector<Licence> licences;
    licences.reserve(shape.Licences);
    // Numbers rise by 1 to 7 per new licence, so they are unique and increasing, e.g. 1000003,
    // 1000009.
    long long number = 1000000;
    for (size_t i = 0; i < shape.Licences; ++i) {
        Licence licence;
        // About 3 % of the numbers carry a second licence, n/2 after n/1.
        if (i > 0 && licences.back().sub == 1 && random.Chance(0.03)) {
            licence.number = licences.back().number;
            licence.sub = 2;
            licence.kind = licences.back().kind;
        } else {
            number += random.Between(1, 7);
            licence.number = number;
            licence.sub = 1;
            licence.kind = PickKind(random);
        }
        licences.push_back(licence);
        const DeviceKind& kind = Kinds[licence.kind];
        // A few licensees hold many licences, most hold one or two.
        const size_t client = random.Skewed(shape.Clients, 3.0);
        std::string ship;
        // Service 10 is the ship kind, the only one given a SHIP_NAME.
        if (kind.serviceId == 10)
            ship = std::string("MV ") + random.Pick(Words) + " " + random.Pick(Hills);
        Row row(file.Line());
        row.Text(std::to_string(licence.number) + "/" + std::to_string(licence.sub))
            .Int(ClientNumber(client))
            .Int(kind.serviceId)
            .Int(kind.subserviceId)
            .Name(kind.typeName)
            .Name(kind.categoryName);
        // DATE_ISSUED and DATE_OF_EFFECT share one draw; expiry comes from 2024 to 2034, so it
        // always follows them.
        const std::string issued = Date(random, 1995, 2023);
        row.Text(issued).Text(issued).Text(Date(random, 2024, 2034)).Text("Granted").Empty().Int(random.Between(1, 99999));
        // Quoted although the text holds no comma or quote, where Name would have left it bare.
        if (random.Chance(0.1))
            row.Quoted("PRJ-" + std::to_string(random.Between(1000, 9999)));
        else
            row.Empty();
        row.Name(ship);
        if (random.Chance(0.2))
            row.Int(random.Between(100000, 999999));
        else
            row.Empty();
        // AWL_TYPE, the sixteenth field, is always empty.
        row.Empty();
        file.Commit(row);
    }
    bytes = file.Close();
    return licences;
}

// 54 columns, and by far the most rows at full size; also stores the row count in
// files.DeviceRows.
uint64_t WriteDevices(const wxString& folder, const RegisterShape& shape, const std::vector<Licence>& licences,
                      Random& random, RegisterFiles& files)
{
    TableFile file(folder, "device_details.csv",
                   "SDD_ID,LICENCE_NO,DEVICE_REGISTRATION_IDENTIFIER,FORMER_DEVICE_IDENTIFIER,AUTHORISATION_DATE,"
                   "CERTIFICATION_METHOD,GROUP_FLAG,SITE_RADIUS,FREQUENCY,BANDWIDTH,CARRIER_FREQ,EMISSION,"
                   "DEVICE_TYPE,TRANSMITTER_POWER,TRANSMITTER_POWER_UNIT,SITE_ID,ANTENNA_ID,POLARISATION,AZIMUTH,"
                   "HEIGHT,TILT,FEEDER_LOSS,LEVEL_OF_PROTECTION,EIRP,EIRP_UNIT,SV_ID,SS_ID,EFL_ID,EFL_FREQ_IDENT,"
                   "EFL_SYSTEM,LEQD_MODE,RECEIVER_THRESHOLD,AREA_AREA_ID,CALL_SIGN,AREA_DESCRIPTION,AP_ID,"
                   "CLASS_OF_STATION_CODE,SUPPLIMENTAL_FLAG,EQ_FREQ_RANGE_MIN,EQ_FREQ_RANGE_MAX,"
                   "NATURE_OF_SERVICE_ID,HOURS_OF_OPERATION,SA_ID,RELATED_EFL_ID,EQP_ID,ANTENNA_MULTI_MODE,"
                   "POWER_IND,LPON_CENTER_LONGITUDE,LPON_CENTER_LATITUDE,TCS_ID,TECH_SPEC_ID,DROPTHROUGH_ID,"
                   "STATION_NAME,STATION_TYPE",
                   54);
    // The licences of each kind, so a device gets a licence of its own service.
    std::vector<std::vector<size_t>> byKind(KindCount);
    // Indexes are pushed in licence order, so within a pool earlier licences come first, and
    // Skewed below favours them.
    for (size_t i = 0; i < licences.size(); ++i)
        byKind[licences[i].kind].push_back(i);
    const char* const polarisations[] = {"V", "H", "X", ""};
    const char* const powerIndicators[] = {"Peak", "Mean", "PEP", ""};
    const char* const stations[] = {"Hut 3, rear", "North tower", "Stn \"B\"", "Comms room, level 2"};
    long long previousLink = 0;
    for (size_t i = 0; i < shape.Devices; ++i) {
        size_t kindIndex = PickKind(random);
        // With few licences some kinds may have none; the kind of a random licence is then used,
        // and that kind's pool holds at least that licence.
        if (byKind[kindIndex].empty())
            kindIndex = licences[random.Below(licences.size())].kind;
        const DeviceKind& kind = Kinds[kindIndex];
        const std::vector<size_t>& pool = byKind[kindIndex];
        // Power 2: half the draws land in the first quarter of the pool.
        const Licence& licence = licences[pool[random.Skewed(pool.size(), 2.0)]];

        const Band& band = kind.bands[random.Below(kind.bands.size())];
        const long long lowHz = std::llround(band.loMHz * 1e6);
        // The band width over the raster gives the channel count, at least one: 403 to 420 MHz at
        // 12500 Hz gives 1360 channels, so frequencies run from 403000000 to 419987500 Hz.
        const long long channels = std::max(1LL, std::llround((band.hiMHz - band.loMHz) * 1e6 / kind.rasterHz));
        const long long frequency = lowHz + static_cast<long long>(random.Below(static_cast<size_t>(channels))) * static_cast<long long>(kind.rasterHz);
        const char* emission = random.Pick(kind.emissions);

        // Link kinds split T and R evenly; modes 1 kinds give T/R 10 % of the time, then T 54 %
        // and R 36 %; the rest only transmit.
        const char* mode;
        if (kind.modes == 0)
            mode = random.Chance(0.5) ? "T" : "R";
        else if (kind.modes == 1)
            mode = random.Chance(0.1) ? "T/R" : (random.Chance(0.6) ? "T" : "R");
        else
            mode = "T";
        // True for "T" and "T/R", which both fill power and EIRP and leave RECEIVER_THRESHOLD
        // empty.
        const bool transmits = mode[0] == 'T';
        const bool areaWide = random.Chance(kind.areaWide);

        Row row(file.Line());
        row.Int(static_cast<long long>(i) + 1)
            .Text(std::to_string(licence.number) + "/" + std::to_string(licence.sub));
        // Only the service-100 kind gets a DEVICE_REGISTRATION_IDENTIFIER, "D" plus 2000000 + i,
        // so each is unique.
        if (kindIndex == 4)
            row.Text("D" + std::to_string(2000000 + i));
        else
            row.Empty();
        if (random.Chance(0.6))
            row.Text(std::to_string(random.Between(1, 999999)) + "-" + std::to_string(random.Between(1, 9)));
        else
            row.Empty();
        // AUTHORISATION_DATE, then CERTIFICATION_METHOD, GROUP_FLAG and SITE_RADIUS empty.
        row.Text(Date(random, 1990, 2024)).Empty(3);
        // A few devices give only the carrier frequency.
        if (random.Chance(0.005))
            row.Empty();
        else
            row.Int(frequency);
        // BANDWIDTH is 12500, 25000, 37500 or 50000, drawn apart from the emission.
        row.Int(static_cast<long long>(random.Between(1, 4)) * 12500);
        if (random.Chance(0.7))
            row.Int(frequency);
        else
            row.Empty();
        // EMISSION is empty for 2 % of devices; DEVICE_TYPE holds the mode.
        row.Text(random.Chance(0.02) ? "" : emission).Text(mode);
        if (transmits)
            row.Fixed(kind.powerW * (0.2 + 1.6 * random.Uniform()), 3).Text("W");
        else
            row.Empty(2);
        // SITE_ID is empty for area-wide devices and otherwise favours early sites. In ANTENNA_ID,
        // 99999999 is above every full-size AntennaId key (the last is 96097), so it names no
        // antenna.
        if (areaWide)
            row.Empty();
        else
            row.Int(SiteId(random.Skewed(shape.Sites, 1.6)));
        // Now and then an antenna the table does not hold.
        if (random.Chance(0.05))
            row.Empty();
        else
            row.Int(random.Chance(0.01) ? 99999999 : AntennaId(random.Skewed(shape.Antennas, 1.5)));
        // POLARISATION may be empty.
        row.Text(random.Pick(polarisations));
        // AZIMUTH is "ND" for 30 % of devices, else 0.0 to 359.9 degrees.
        if (random.Chance(0.3))
            row.Text("ND");
        else
            row.Fixed(random.Below(3600) / 10.0, 1);
        // HEIGHT is 2 to 150; TILT is 0 for 80 %, else 0 to -4.9, and a drawn -0.0 still prints
        // "0".
        row.Int(random.Between(2, 150)).Fixed(random.Chance(0.8) ? 0 : -(random.Below(50) / 10.0), 1);
        // FEEDER_LOSS 0.0 to 5.9, then LEVEL_OF_PROTECTION empty.
        row.Fixed(random.Below(60) / 10.0, 1).Empty();
        // EIRP is 1 to 31 times the kind's typical power, drawn apart from TRANSMITTER_POWER (0.2
        // to 1.8 times), so the two need not agree.
        if (transmits)
            row.Fixed(kind.powerW * (1 + 30 * random.Uniform()), 3).Text("W");
        else
            row.Empty(2);
        row.Int(kind.serviceId).Int(kind.subserviceId);
        // EFL_ID, EFL_FREQ_IDENT and EFL_SYSTEM. An odd device index reuses previousLink, the
        // EFL_SYSTEM last written here, while an even one draws a new number, so devices 6 and 7,
        // both link ends, share their EFL_SYSTEM.
        if (kind.modes == 0) {
            // Link ends come in pairs that share the link number.
            const long long link = (i % 2 == 1) ? previousLink : random.Between(100000, 999999);
            previousLink = link;
            row.Int(random.Between(1, 999999)).Text("A" + std::to_string(random.Between(1, 9))).Int(link);
        } else {
            row.Empty(3);
        }
        row.Empty();
        // RECEIVER_THRESHOLD only for receivers, -60.0 to -109.9.
        if (transmits)
            row.Empty();
        else
            row.Fixed(-(600 + static_cast<double>(random.Below(500))) / 10.0, 1);
        // AREA_AREA_ID is an AccessAreaId, the values WriteSmallTables writes as AREA_ID; the
        // description names a town of a separately drawn region and is written with Quoted.
        if (areaWide) {
            const size_t area = random.Below(shape.AccessAreas);
            const Region& region = Regions[PickRegion(random)];
            row.Int(AccessAreaId(area)).Empty();
            row.Quoted(std::string("Within ") + std::to_string(random.Between(5, 80)) + " km of " + random.Pick(region.towns) + ", " + region.state);
        } else {
            // Sited devices: no area, a VK call sign for 10 %, no description.
            row.Empty();
            if (random.Chance(0.1))
                row.Text("VK" + std::to_string(random.Between(1, 8)) + static_cast<char>('A' + random.Below(26))
                         + static_cast<char>('A' + random.Below(26)) + static_cast<char>('A' + random.Below(26)));
            else
                row.Empty();
            row.Empty();
        }
        // AP_ID, CLASS_OF_STATION_CODE, three empty fields, then NATURE_OF_SERVICE_ID and
        // HOURS_OF_OPERATION, the same in every row.
        row.Int(random.Between(1, 99999)).Text(kind.stationClass).Empty(3).Text("CP").Text("H24");
        // SA_ID only for satellite kinds; WriteRegister has checked that Satellites is not zero.
        if (kind.satellite)
            row.Int(SatelliteId(random.Below(shape.Satellites)));
        else
            row.Empty();
        // RELATED_EFL_ID empty, EQP_ID, ANTENNA_MULTI_MODE empty, POWER_IND possibly empty, then
        // the five columns LPON_CENTER_LONGITUDE to DROPTHROUGH_ID empty.
        row.Empty().Int(random.Between(1, 300000)).Empty().Text(random.Pick(powerIndicators)).Empty(5);
        // Three of the four station names hold a comma or quote and come out quoted.
        if (random.Chance(0.08))
            row.Name(random.Pick(stations));
        else
            row.Empty();
        // STATION_TYPE, the 54th field, always empty.
        row.Empty();
        file.Commit(row);
    }
    // Rows counts committed rows only and is unchanged by Close, so reading it first gives the
    // final count.
    files.DeviceRows = file.Rows();
    return file.Close();
}

uint64_t WriteAntennas(const wxString& folder, const RegisterShape& shape, Random& random)
{
    TableFile file(folder, "antenna.csv",
                   "ANTENNA_ID,GAIN,FRONT_TO_BACK,H_BEAMWIDTH,V_BEAMWIDTH,BAND_MIN_FREQ,BAND_MIN_FREQ_UNIT,"
                   "BAND_MAX_FREQ,BAND_MAX_FREQ_UNIT,ANTENNA_SIZE,ANTENNA_TYPE,MODEL,MANUFACTURER",
                   13);
    const char* const types[] = {"Parabolic", "Yagi", "Omni", "Panel", "Dipole", "Horn"};
    const char* const makers[] = {"Corvane", "Tessaro", "Ambrel", "Noxwell", "Hartfield, Radio Division"};
    for (size_t i = 0; i < shape.Antennas; ++i) {
        const char* type = random.Pick(types);
        // Tests only the first two letters, so both "Parabolic" and "Panel" take the dish values.
        const bool dish = type[0] == 'P' && type[1] == 'a';
        // Dishes start between 1400 and 37399 MHz, the rest between 30 and 929 MHz; BAND_MAX_FREQ
        // is 1.15 times that, rounded, so 1400 gives 1610.
        const double lowMHz = dish ? 1400.0 + static_cast<double>(random.Below(36000)) : 30.0 + static_cast<double>(random.Below(900));
        Row row(file.Line());
        // Other antennas: gain 0.0 to 16.9, front-to-back 0 to 24, beamwidths 30 to 360 and 10 to
        // 69, size "0"; the maker name with a comma is quoted.
        row.Int(AntennaId(i))
            .Fixed(dish ? 25 + random.Below(250) / 10.0 : random.Below(170) / 10.0, 1)
            .Fixed(dish ? 30 + random.Below(40) : random.Below(25), 0)
            .Fixed(dish ? 0.5 + random.Below(60) / 10.0 : 30 + random.Below(331), 1)
            .Fixed(dish ? 0.5 + random.Below(60) / 10.0 : 10 + random.Below(60), 1)
            .Fixed(lowMHz, 0)
            .Text("MHz")
            .Fixed(lowMHz * 1.15, 0)
            .Text("MHz")
            .Fixed(dish ? 0.3 + random.Below(40) / 10.0 : 0, 1)
            .Text(type)
            .Text(std::string(dish ? "VHP" : "AY") + std::to_string(random.Between(1, 12)) + "-" + std::to_string(random.Between(1, 80)) + "W")
            .Name(random.Pick(makers));
        file.Commit(row);
    }
    return file.Close();
}

// Three tables, each in its own block so one file is closed before the next is opened; returns
// their summed bytes.
uint64_t WriteSmallTables(const wxString& folder, const RegisterShape& shape, Random& random)
{
    uint64_t bytes = 0;
    {
        TableFile file(folder, "licensing_area.csv", "LICENSING_AREA_ID,DESCRIPTION", 2);
        for (size_t i = 0; i < shape.LicensingAreas; ++i) {
            // Areas cycle through Regions and their towns: area 1 uses the first region's first
            // town, and area 21 the first region again with town index 20 % 4 = 0.
            const Region& region = Regions[i % (sizeof Regions / sizeof Regions[0])];
            Row row(file.Line());
            row.Int(static_cast<long long>(i) + 1).Name(std::string(region.towns[i % 4]) + " Area " + std::to_string(i + 1));
            file.Commit(row);
        }
        bytes += file.Close();
    }
    {
        // AREA_CODE is 3000 + i, so area key 1 has code 3000.
        TableFile file(folder, "access_area.csv", "AREA_ID,AREA_CODE,AREA_NAME,AREA_CATEGORY", 4);
        for (size_t i = 0; i < shape.AccessAreas; ++i) {
            const Region& region = Regions[PickRegion(random)];
            Row row(file.Line());
            // Device rows carry the area's code (column 2), not its key.
            row.Int(AccessAreaId(i)).Int(3000 + static_cast<long long>(i));
            // Key 1 is always "Australia Wide"; later names end in ", state" and are quoted.
            if (i == 0)
                row.Text("Australia Wide");
            else
                row.Name(std::string(random.Pick(region.towns)) + " Area " + std::to_string(i) + ", " + region.state);
            row.Int(random.Between(1, 5));
            file.Commit(row);
        }
        bytes += file.Close();
    }
    {
        // SA_SAT_LONG_NOM is -180.0 to 179.9 for 80 %, SA_SAT_INCEXC 0 to 0.09, SA_SAT_GEO_POS "G"
        // or "N", and the merit always empty.
        TableFile file(folder, "satellite.csv",
                       "SA_ID,SA_SAT_NAME,SA_SAT_LONG_NOM,SA_SAT_INCEXC,SA_SAT_GEO_POS,SA_SAT_MERIT_G_T", 6);
        for (size_t i = 0; i < shape.Satellites; ++i) {
            Row row(file.Line());
            row.Int(SatelliteId(i)).Text(std::string(random.Pick(Words)) + "SAT " + std::to_string(random.Between(1, 20)));
            if (random.Chance(0.8))
                row.Fixed(-180 + random.Below(3600) / 10.0, 1);
            else
                row.Empty();
            row.Fixed(random.Below(10) / 100.0, 2).Text(random.Chance(0.8) ? "G" : "N").Empty();
            file.Commit(row);
        }
        bytes += file.Close();
    }
    return bytes;
}

// Rounds count × fraction, never below least: 130000 sites at 0.0001 give 13, while 32000 antennas
// give 3, raised to 5.
size_t ScaleCount(size_t count, double fraction, size_t least)
{
    return std::max(least, static_cast<size_t>(std::llround(static_cast<double>(count) * fraction)));
}

} // namespace

// Seed is not set here.
RegisterShape FullSize()
{
    RegisterShape shape;
    shape.Devices = 2150000;
    shape.Sites = 130000;
    shape.Licences = 164000;
    shape.Clients = 14000;
    shape.Antennas = 32000;
    shape.LicensingAreas = 120;
    shape.AccessAreas = 1800;
    shape.Satellites = 900;
    return shape;
}

// Only the five large tables scale; licensing areas, access areas and satellites keep full counts.
// Scaled(0.001) gives 2150 devices, 130 sites, 164 licences, 14 clients and 32 antennas; tiny
// fractions stop at 20, 10, 10, 5 and 5.
RegisterShape Scaled(double fraction)
{
    RegisterShape shape = FullSize();
    shape.Devices = ScaleCount(shape.Devices, fraction, 20);
    shape.Sites = ScaleCount(shape.Sites, fraction, 10);
    shape.Licences = ScaleCount(shape.Licences, fraction, 10);
    shape.Clients = ScaleCount(shape.Clients, fraction, 5);
    shape.Antennas = ScaleCount(shape.Antennas, fraction, 5);
    return shape;
}

// Any zero count throws invalid_argument before the folder is touched.
RegisterFiles WriteRegister(const wxString& folder, const RegisterShape& shape)
{
    if (shape.Devices == 0 || shape.Sites == 0 || shape.Licences == 0 || shape.Clients == 0 || shape.Antennas == 0
        || shape.LicensingAreas == 0 || shape.AccessAreas == 0 || shape.Satellites == 0)
        throw std::invalid_argument("RegisterFixtures: every table needs rows");
    // A missing folder is created with its parents.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        throw std::runtime_error("RegisterFixtures: cannot create " + std::string(folder.utf8_str()));
    // One stream per table, so a change in one table leaves the others' bytes alone.
    Random sites(shape.Seed * 8 + 1);
    // Seed 0 gives streams 1 to 6 and seed 1 gives 9 to 14; within one seed no two tables share a
    // stream.
    Random clients(shape.Seed * 8 + 2);
    Random licences(shape.Seed * 8 + 3);
    Random devices(shape.Seed * 8 + 4);
    Random antennas(shape.Seed * 8 + 5);
    Random small(shape.Seed * 8 + 6);
    RegisterFiles files;
    files.TotalBytes += WriteSites(folder, shape, sites);
    files.TotalBytes += WriteClients(folder, shape, clients);
    uint64_t licenceBytes = 0;
    // Licences come before devices, whose rows are drawn from this list.
    const std::vector<Licence> licenceList = WriteLicences(folder, shape, licences, licenceBytes);
    files.TotalBytes += licenceBytes;
    // Device bytes are also reported on their own; TotalBytes sums every table, headers included.
    files.DeviceBytes = WriteDevices(folder, shape, licenceList, devices, files);
    files.TotalBytes += files.DeviceBytes;
    files.TotalBytes += WriteAntennas(folder, shape, antennas);
    files.TotalBytes += WriteSmallTables(folder, shape, small);
    return files;
}

// Reads the whole file, then rewrites it without its final line ends and with the last row cut at
// its middle comma.
void CutInsideLastRow(const wxString& path)
{
    std::string bytes;
    {
        std::FILE* file = wxFopen(path, "rb");
        if (!file)
            throw std::runtime_error("RegisterFixtures: cannot read " + std::string(path.utf8_str()));
        char buffer[1 << 16];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    // Trailing CR and LF go first, so the last row is the last non-empty line.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    // The row starts after the last remaining CR or LF, or at 0 for a single line; with only a
    // header, the header is the row cut.
    const size_t rowStart = bytes.find_last_of("\r\n") == std::string::npos ? 0 : bytes.find_last_of("\r\n") + 1;
    std::vector<size_t> commas;
    for (size_t i = rowStart; i < bytes.size(); ++i) {
        if (bytes[i] == ',')
            commas.push_back(i);
    }
    // Nothing can be cut without a comma, so this throws invalid_argument and leaves the file as
    // it was.
    if (commas.empty())
        throw std::invalid_argument("RegisterFixtures: the last row has a single field");
    // Up to the middle comma: the row keeps half its fields, the rest is gone.
    bytes.resize(commas[commas.size() / 2]);
    // A 54-field row with no comma inside quotes has 53 commas; cutting at index 26 keeps 27
    // fields. Commas inside quoted fields count too, so the cut can end inside quotes. Reopening
    // with "wb" discards the old contents.
    std::FILE* file = wxFopen(path, "wb");
    if (!file)
        throw std::runtime_error("RegisterFixtures: cannot write " + std::string(path.utf8_str()));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A failed close counts as a failed write, since the last bytes may only reach the file then.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("RegisterFixtures: cannot write " + std::string(path.utf8_str()));
}

} // namespace RegisterFixtures
