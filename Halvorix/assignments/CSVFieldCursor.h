// Reads the comma-separated fields of one row from left to right, as register rows and
// extraction rows are read. A field ends at a comma outside double quotes; a double quote
// toggles quoting and is dropped, and a doubled one inside quotes gives one quote (the
// program's common CSV field rule). Numbers are read field by field in the C locale, so a
// field that is not a number reads 0 and never shifts the fields after it.
// The cursor only points into the row, which must outlive it; nothing is allocated
// except, for a field that must be unquoted, one scratch buffer reused for every field.
// One object belongs to one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CompactText;

class CSVFieldCursor {
public:
    explicit CSVFieldCursor(std::string_view row) : m_at(row.data()), m_end(row.data() + row.size()) {}

    // True when nothing is left of the row (the last field and its comma were read).
    bool AtEnd() const { return m_at == m_end; }

    // Reads past count fields.
    void Skip(int count = 1);
    // The next field as text, unquoted; empty at the end of the row. The view is valid
    // until the next read (it may point into the scratch buffer).
    std::string_view Text();
    void Text(CompactText& out);
    void Text(std::string& out);
    // The leading integer of the next field (white space and a sign allowed), as its
    // absolute value; 0 when the field does not start with one. Values beyond the int
    // range are clamped to it (so the absolute value of the lowest int is the highest).
    int Integer();
    // The leading decimal of the next field (white space, sign, point and exponent
    // allowed), the rest of the field ignored ("455000000x" reads 455000000); 0 when the
    // field does not start with one. "nan", "inf" and hexadecimal are not numbers, and a
    // value beyond the double range reads 0.
    double Real();
    // The next field when it is one finite decimal number as a whole (blanks around it
    // allowed): the value Real() reads. None for a field without any number (empty or
    // blanks), holding more than a number ("-35.2x") or a number beyond the double range
    // ("1e999").
    std::optional<double> WholeReal();

    // What Integer(), Real() and WholeReal() read from a field's text once unquoted.
    static int IntegerOf(std::string_view field);
    static double RealOf(std::string_view field);
    static std::optional<double> WholeRealOf(std::string_view field);

    // Takes the leading integer off text as the program's integer popping does: white
    // space and a sign allowed, signed and clamped to int, then one more character (the
    // separator) dropped when any is left; with no digits, 0 and the first character
    // dropped.
    static int PopInteger(std::string_view& text);
    // The absolute value of an integer without overflow (the lowest int gives the highest).
    static int Magnitude(int value);

private:
    // The field's span, without copying when it needs no unquoting.
    std::string_view NextField();
    std::string_view UnquoteField(const char* start);

    const char* m_at;
    const char* m_end;
    std::string m_scratch;
};
