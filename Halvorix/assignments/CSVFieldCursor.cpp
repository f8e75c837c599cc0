#include "assignments/CSVFieldCursor.h"

#include "assignments/CompactText.h"
#include "base/NumberText.h"

#include <climits>
#include <cmath>
#include <cstdint>

std::string_view CSVFieldCursor::NextField()
{
    const char* start = m_at;
    if (start == m_end)
        return {};
    // Register fields are a few bytes long: one plain pass beats library searches here.
    if (*start == '"') {
        // The common quoted field: one pair of quotes around the whole field, none inside.
        const char* close = start + 1;
        while (close < m_end && *close != '"')
            ++close;
        if (close < m_end && (close + 1 == m_end || close[1] == ',')) {
            m_at = close + 1 == m_end ? m_end : close + 2;
            return std::string_view(start + 1, static_cast<size_t>(close - start - 1));
        }
        return UnquoteField(start);
    }
    const char* p = start;
    for (; p < m_end; ++p) {
        if (*p == ',')
            break;
        if (*p == '"')
            return UnquoteField(start);
    }
    m_at = p == m_end ? m_end : p + 1;
    return std::string_view(start, static_cast<size_t>(p - start));
}

std::string_view CSVFieldCursor::UnquoteField(const char* start)
{
    m_scratch.clear();
    bool inQuotes = false;
    char previous = ' ';
    const char* p = start;
    while (p < m_end) {
        const char c = *p++;
        if (c == '"') {
            // A quote right after a closing quote is a doubled quote: keep one.
            if (!inQuotes && previous == '"')
                m_scratch += '"';
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            break;
        } else {
            m_scratch += c;
        }
        previous = c;
    }
    m_at = p;
    return m_scratch;
}

void CSVFieldCursor::Skip(int count)
{
    for (int i = 0; i < count && m_at != m_end; ++i)
        NextField();
}

std::string_view CSVFieldCursor::Text()
{
    return NextField();
}

void CSVFieldCursor::Text(CompactText& out)
{
    out.Assign(NextField());
}

void CSVFieldCursor::Text(std::string& out)
{
    const std::string_view field = NextField();
    out.assign(field.data(), field.size());
}

int CSVFieldCursor::Integer()
{
    return IntegerOf(NextField());
}

int CSVFieldCursor::IntegerOf(std::string_view field)
{
    int value = 0;
    if (!ParseIntegerPrefix(field.data(), field.data() + field.size(), value))
        return 0;
    return Magnitude(value);
}

namespace {

// Exact powers of ten, each a double without rounding.
const double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The register's numbers are nearly all short plain decimals ("455000000", "12.5"). With
// at most 15 digits the digits form an exact integer and one division by an exact power
// of ten rounds correctly, so the result equals the full conversion's. Anything else
// (sign, blanks, exponent, more digits) is left to it.
bool ParsePlainDecimal(std::string_view field, double& value)
{
    uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (const char c : field) {
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    // "." alone, or a point without digits after it, takes the long road.
    if (count == 0 || decimals == 0)
        return false;
    value = static_cast<double>(digits);
    if (decimals > 0)
        value /= PowersOfTen[decimals];
    return true;
}

} // namespace

double CSVFieldCursor::Real()
{
    return RealOf(NextField());
}

std::optional<double> CSVFieldCursor::WholeReal()
{
    return WholeRealOf(NextField());
}

std::optional<double> CSVFieldCursor::WholeRealOf(std::string_view field)
{
    double value = 0.0;
    // A plain decimal is one number as a whole, as the row's longitudes are.
    if (ParsePlainDecimal(field, value))
        return value;
    if (!ParseDecimal(field, value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double CSVFieldCursor::RealOf(std::string_view field)
{
    double value = 0.0;
    if (ParsePlainDecimal(field, value))
        return value;
    if (!ParseDecimalPrefix(field.data(), field.data() + field.size(), value))
        return 0.0;
    return std::isfinite(value) ? value : 0.0;
}

int CSVFieldCursor::PopInteger(std::string_view& text)
{
    int value = 0;
    const char* end = ParseIntegerPrefix(text.data(), text.data() + text.size(), value);
    if (!end) {
        if (!text.empty())
            text.remove_prefix(1);
        return 0;
    }
    size_t used = static_cast<size_t>(end - text.data());
    if (used < text.size())
        ++used;
    text.remove_prefix(used);
    return value;
}

int CSVFieldCursor::Magnitude(int value)
{
    if (value == INT_MIN)
        return INT_MAX;
    return value < 0 ? -value : value;
}
