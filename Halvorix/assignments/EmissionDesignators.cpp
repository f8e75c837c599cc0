/*
 * Holds the five constant symbol tables and answers lookups by symbol position, the bandwidth
 * value of a designator's first four characters, and the symbol texts found at character indices 4
 * to 8. Tables are wrapped as EmissionMap views whose counts come from the array sizes. Both
 * designator functions count characters as UTF-8 code points with a lenient lead-byte rule, so a
 * malformed byte still counts as one character and never stops the scan.
 */
#include "assignments/EmissionDesignators.h"

#include "base/NumberText.h"

#include <array>
#include <string>

namespace {

// The texts are the program's own wording of the Appendix's terms; blanks are part of
// them (two after "Telegraphy", one trailing after "Frequency-division multiplex").
const EmissionSymbol ClassSymbols[] = {
    {'N', "Unmodulated carrier"},
    {'A', "Amplitude-modulated Double-sideband"},
    {'H', "Amplitude-modulated Single-sideband, full carrier"},
    {'R', "Amplitude-modulated Single-sideband, reduced or variable level carrier"},
    {'J', "Amplitude-modulated Single-sideband, suppressed carrier"},
    {'B', "Amplitude-modulated Independent sidebands"},
    {'C', "Amplitude-modulated Vestigial sideband"},
    {'F', "Frequency modulation"},
    {'G', "Phase modulation"},
    {'D', "Amplitude and Phase/Frequency modulated"},
    {'P', "Sequence of unmodulated pulses"},
    {'K', "Sequence of pulses modulated in amplitude"},
    {'L', "Sequence of pulses modulated in width/duration"},
    {'M', "Sequence of pulses modulated in position/phase"},
    {'Q', "Sequence of pulses in which the carrier is angle-modulated during the angle-period of the pulse"},
    {'V', "Sequence of pulses produced by combination of modulation types or by other means"},
    {'W', "Carrier modulated in a combination of amplitude, angle and/or pulse"},
    {'X', "Other"},
};

// Digits 4 to 6 have no entry, so Find gives nullptr for them and their position shows an empty
// text.
const EmissionSymbol SignalSymbols[] = {
    {'0', "No modulating signal"},
    {'1', "Single channel containing quantized or digital information without the use of a modulating sub-carrier"},
    {'2', "Single channel containing quantized or digital information with the use of a modulating sub-carrier"},
    {'3', "Single channel containing analogue information"},
    {'7', "Multiple channels containing quantized or digital information"},
    {'8', "Multiple channels containing analogue information"},
    {'9', "Composite system with multiple channels of both digital and analogue information"},
    {'X', "Other"},
};

const EmissionSymbol InfoSymbols[] = {
    {'N', "No information transmitted"},
    {'A', "Telegraphy  for aural reception"},
    {'B', "Telegraphy  for automatic reception"},
    {'C', "Facsimile"},
    {'D', "Data transmission, telemetry, telecommand"},
    {'E', "Telephony (including sound broadcasting)"},
    {'F', "Television (video)"},
    {'W', "Combination of information types"},
    {'X', "Other"},
};

const EmissionSymbol DetailSymbols[] = {
    {'A', "Two-condition code with elements of differing numbers and/or durations"},
    {'B', "Two-condition code with elements of the same number and duration without error-correction"},
    {'C', "Two-condition code with elements of the same number and duration with error-correction"},
    {'D', "Four-condition code in which each condition represents a signal element (of one or more bits)"},
    {'E', "Multi-condition code in which each condition represents a signal element (of one or more bits)"},
    {'F', "Multi-condition code in which each condition or combination of conditions represents a character"},
    {'G', "Sound of broadcasting quality (monophonic)"},
    {'H', "Sound of broadcasting quality (stereophonic or quadraphonic)"},
    {'J', "Sound of commercial quality"},
    {'K', "Sound of commercial quality with the use of frequency inversion or band-splitting"},
    {'L', "Sound of commercial quality with separate frequency-modulated signals to control the level of demodulated signal"},
    {'M', "Monochrome"},
    {'N', "Colour"},
    {'W', "Combination of signal types"},
    {'X', "Other"},
};

const EmissionSymbol MultiplexSymbols[] = {
    {'N', "None"},
    {'C', "Code-division multiplex"},
    {'F', "Frequency-division multiplex "},
    {'T', "Time-division multiplex"},
    {'W', "Combination of frequency- and time-division multiplex"},
    {'X', "Other"},
};

// N is deduced from the array itself, so Count always matches its table and adding an entry needs
// no count change.
template <size_t N>
constexpr EmissionMap MapOf(const EmissionSymbol (&entries)[N])
{
    return EmissionMap{entries, N};
}

// The byte length of the UTF-8 sequence that starts with lead (1 for a stray byte, so a
// malformed text still advances).
size_t SequenceLength(unsigned char lead)
{
    // F0 to F7 give 4; F8 to FF fall through to the next test and give 1; E0 to EF give 3; C0 to
    // DF give 2; continuation bytes 80 to BF and ASCII give 1. For "é" (C3 A9) the result is 2.
    // Continuation bytes are not checked.
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Byte offsets of the first code points of text: starts[i] is where code point i begins;
// returns how many code points (up to maxPoints) there are. starts[count] is the end of
// the last one counted.
size_t CodePointStarts(std::string_view text, size_t maxPoints, size_t* starts)
{
    // starts must have room for maxPoints + 1 entries. For "16K0F3E" with maxPoints 4, starts
    // becomes 0, 1, 2, 3, 4 and 4 is returned.
    size_t at = 0;
    size_t count = 0;
    while (count < maxPoints && at < text.size()) {
        starts[count++] = at;
        at += SequenceLength(static_cast<unsigned char>(text[at]));
        // A sequence cut off by the end of the text is clamped, so no offset ever passes
        // text.size() and later substr calls stay in range.
        if (at > text.size())
            at = text.size();
    }
    starts[count] = at;
    return count;
}

// The longest leading decimal of text (leading white space allowed), 0 when none.
double LeadingNumber(std::string_view text)
{
    double value = 0.0;
    // Any parse failure, including no digits at all, reads as 0.
    if (!ParseDecimalPrefix(text.data(), text.data() + text.size(), value))
        return 0.0;
    return value;
}

double LetterFactor(char letter)
{
    switch (letter) {
    case 'H':
        return 1.0;
    case 'K':
        return 1000.0;
    case 'M':
        return 1000000.0;
    // The only other letter the caller passes is 'G'.
    default:
        return 1000000000.0;
    }
}

} // namespace

const EmissionMap EmissionClassMap = MapOf(ClassSymbols);
const EmissionMap EmissionSignalMap = MapOf(SignalSymbols);
const EmissionMap EmissionInfoMap = MapOf(InfoSymbols);
const EmissionMap EmissionDetailMap = MapOf(DetailSymbols);
const EmissionMap EmissionMultiplexMap = MapOf(MultiplexSymbols);

const char* EmissionMap::Find(char symbol) const
{
    // A linear scan in table order; the tables hold at most 18 entries.
    for (size_t i = 0; i < Count; ++i) {
        if (Entries[i].Symbol == symbol)
            return Entries[i].Text;
    }
    return nullptr;
}

const EmissionMap* EmissionMapAt(int position)
{
    switch (position) {
    case 1:
        return &EmissionClassMap;
    case 2:
        return &EmissionSignalMap;
    case 3:
        return &EmissionInfoMap;
    case 4:
        return &EmissionDetailMap;
    case 5:
        return &EmissionMultiplexMap;
    default:
        return nullptr;
    }
}

std::optional<double> EmissionBandwidthHz(std::string_view designatorUTF8)
{
    // The empty designator is the one case without a value before any character is read; a
    // four-character part lacking a letter is the other.
    if (designatorUTF8.empty())
        return std::nullopt;
    // Room for four code points plus the end offset.
    size_t starts[5];
    const size_t points = CodePointStarts(designatorUTF8, 4, starts);
    // The bandwidth part: the first four characters, ASCII letters upper-cased.
    std::string part(designatorUTF8.substr(0, starts[points]));
    // Only ASCII letters change case, and that keeps every byte length, so the offsets in starts
    // still index part.
    for (char& c : part) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    size_t letterAt = points;
    // The first single-byte H, K, M or G wins; a multi-byte character that starts with one of
    // those bytes is skipped.
    for (size_t i = 0; i < points; ++i) {
        const char c = part[starts[i]];
        if (starts[i + 1] - starts[i] == 1 && (c == 'H' || c == 'K' || c == 'M' || c == 'G')) {
            letterAt = i;
            break;
        }
    }
    if (letterAt == points)
        return std::nullopt;

    const std::string_view whole(part);
    const std::string_view afterLetter = whole.substr(starts[letterAt + 1]);
    // A leading letter gives thousandths whatever the letter: "K002" reads 2 after it, and 2 /
    // 1000 = 0.002.
    if (letterAt == 0)
        return LeadingNumber(afterLetter) / 1000.0;
    // The number stops at the letter: "1M25" gives 1, "16K0" gives 16.
    double value = LeadingNumber(whole);
    // With the letter at index 3 there is no fraction: "400H" is 400 × 1 = 400 Hz.
    if (letterAt < 3) {
        // The digits after the letter are the fraction: one division by 10 per character.
        double fraction = LeadingNumber(afterLetter);
        // "1M25": fraction 25, two characters follow the letter, so 25 / 10 / 10 = 0.25; the value
        // is 1.25 × 1000000 = 1250000 Hz. A short part such as "1M2" divides once, giving 1.2 MHz.
        for (size_t i = letterAt + 1; i < points; ++i)
            fraction /= 10.0;
        value += fraction;
    }
    return value * LetterFactor(part[starts[letterAt]]);
}

std::string_view EmissionSymbolText(std::string_view designatorUTF8, int position)
{
    // Checked before indexing, so an out-of-range position cannot reach the array.
    if (position < 1 || position > 5)
        return {};
    // All five texts are computed and one is picked.
    return EmissionSymbolTexts(designatorUTF8)[static_cast<size_t>(position - 1)];
}

std::array<std::string_view, 5> EmissionSymbolTexts(std::string_view designatorUTF8)
{
    std::array<std::string_view, 5> texts{};
    // Nine code points reach index 8 (position 5); the tenth slot is the end offset.
    size_t starts[10];
    const size_t points = CodePointStarts(designatorUTF8, 9, starts);
    // Below seven characters no position is filled, even position 1 at index 4. A seven-character
    // designator fills positions 1 to 3 at most.
    if (points < 7)
        return texts;
    for (int position = 1; position <= 5; ++position) {
        // "16K0F3E": position 1 reads index 4 'F', giving Frequency modulation; position 2 reads
        // '3'; position 3 reads 'E'.
        const size_t index = static_cast<size_t>(position) + 3;
        // A symbol is one ASCII character; anything longer is never in a map.
        if (index >= points || starts[index + 1] - starts[index] != 1)
            continue;
        // EmissionMapAt never returns nullptr for positions 1 to 5, so the call needs no check.
        if (const char* text = EmissionMapAt(position)->Find(designatorUTF8[starts[index]]))
            texts[static_cast<size_t>(position - 1)] = text;
    }
    return texts;
}
