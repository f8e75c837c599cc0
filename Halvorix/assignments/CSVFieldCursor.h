// Reads the comma-separated fields of one row from left to right, as register rows and
// extraction rows are read. A field ends at a comma outside double quotes; a double quote
// toggles quoting and is dropped, and a doubled one inside quotes gives one quote (the
// program's common CSV field rule). Numbers are read field by field in the C locale, so a
// field that is not a number reads 0 and never shifts the fields after it.
// The cursor only points into the row, which must outlive it; nothing is allocated
// except, for a field that must be unquoted, one scratch buffer reused for every field.
// One object belongs to one thread.
#pragma once

#include <string>
#include <string_view>

class CompactText;

class CSVFieldCursor {
public:
    // How Integer() and Real() take a field.
    enum class Numbers {
        Leading, // the number at the start of the field, the rest of it ignored
        Whole,   // 0 unless the whole field is one decimal number (blanks around allowed)
                 // or empty
    };

    explicit CSVFieldCursor(std::string_view row, Numbers numbers = Numbers::Leading)
        : m_at(row.data()), m_end(row.data() + row.size()), m_numbers(numbers)
    {
    }

    // True when nothing is left of the row (the last field and its comma were read).
    bool AtEnd() const { return m_at == m_end; }
    // How many fields Integer() and Real() have read as 0 because Numbers::Whole refused
    // them.
    int Refusals() const { return m_refusals; }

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
    // With Numbers::Whole, also 0 when the field is not a decimal number as a whole
    // ("12x"; "12.5" gives 12 either way).
    int Integer();
    // The leading decimal of the next field (white space, sign, point and exponent
    // allowed); 0 when the field does not start with one. "nan", "inf" and hexadecimal
    // are not numbers, and a value beyond the double range reads 0. With Numbers::Whole,
    // also 0 when anything but blanks follows the number ("-35.2x").
    double Real();

    // What Integer() and Real() read from a field's text once unquoted.
    static int IntegerOf(std::string_view field);
    static double RealOf(std::string_view field);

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

    // Whether the rule refuses the field, which is then read as no number (counted).
    bool Refused(std::string_view field);

    const char* m_at;
    const char* m_end;
    Numbers m_numbers;
    int m_refusals = 0;
    std::string m_scratch;
};
