#include "assignments/EmissionDesignators.h"

#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <set>
#include <string>

// Designators as ITU Radio Regulations Appendix 1 writes them (16K0F3E, 2K70J3E, 400HA1A,
// 1M25G7W), plus the program's own rules for odd ones.
TEST(EmissionDesignators, BandwidthFromTheFirstFourCharacters)
{
    const struct {
        const char* designator;
        bool decoded;
        double hz;
    } cases[] = {
        {"16K0F3E", true, 16000},
        {"2K70J3E", true, 2700},
        {"400HA1A", true, 400},
        {"1M25G7W", true, 1250000},
        {"25M0", true, 25000000},
        {"100G", true, 100e9},
        {"16k0f3e", true, 16000},       // the bandwidth part is case-insensitive
        {"H002", true, 0.002},          // a leading letter is not a multiplier
        {"K002", true, 0.002},
        {"0K00", true, 0},              // decodes, to nothing
        {"1K5", true, 1500},            // shorter than four characters
        {"1M2", true, 1200000},
        {"12K5F1D", true, 12500},
        {"1600", false, 0},             // no bandwidth letter
        {"", false, 0},
        {"16X0K3E", false, 0},          // the K is the fifth character, not a bandwidth letter
        {"\xC3\xA9K00", true, 0},       // a non-ASCII character counts as one character
        {"1K5\xC3\xA9", true, 1050},    // the fraction "5é" is divided by 10 once per character
        {"5K\xC3\xA9" "0", true, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designator);
        const std::optional<double> hz = EmissionBandwidthHz(c.designator);
        ASSERT_EQ(hz.has_value(), c.decoded);
        if (c.decoded) {
            EXPECT_NEAR(*hz, c.hz, std::fabs(c.hz) * 1e-15);
        }
    }
}

TEST(EmissionDesignators, SymbolTextsByPosition)
{
    const struct {
        const char* designator;
        const char* texts[5];
    } cases[] = {
        {"16K0F3E",
         {"Frequency modulation", "Single channel containing analogue information",
          "Telephony (including sound broadcasting)", "", ""}},
        {"16K0F3EJN",
         {"Frequency modulation", "Single channel containing analogue information",
          "Telephony (including sound broadcasting)", "Sound of commercial quality", "None"}},
        {"2K70J3E",
         {"Amplitude-modulated Single-sideband, suppressed carrier", "Single channel containing analogue information",
          "Telephony (including sound broadcasting)", "", ""}},
        {"400HA1A",
         {"Amplitude-modulated Double-sideband",
          "Single channel containing quantized or digital information without the use of a modulating sub-carrier",
          "Telegraphy  for aural reception", "", ""}},
        {"1M25G7WEF",
         {"Phase modulation", "Multiple channels containing quantized or digital information",
          "Combination of information types",
          "Multi-condition code in which each condition represents a signal element (of one or more bits)",
          "Frequency-division multiplex "}},
        // Symbols are case-sensitive: lower-case f and e are in no map, 3 is.
        {"16k0f3e", {"", "Single channel containing analogue information", "", "", ""}},
        // Six characters have no symbol texts at all.
        {"16K0F3", {"", "", "", "", ""}},
        {"16K0Z3E", {"", "Single channel containing analogue information", "Telephony (including sound broadcasting)", "", ""}},
        // A designator longer than nine characters still has five symbols.
        {"16K0F3EJNXX", {"Frequency modulation", "Single channel containing analogue information",
                         "Telephony (including sound broadcasting)", "Sound of commercial quality", "None"}},
        // Characters, not bytes, are counted: the é is one character.
        {"\xC3\xA9" "6K0F3E",
         {"Frequency modulation", "Single channel containing analogue information",
          "Telephony (including sound broadcasting)", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designator);
        const std::array<std::string_view, 5> texts = EmissionSymbolTexts(c.designator);
        for (int position = 1; position <= 5; ++position) {
            SCOPED_TRACE(position);
            EXPECT_EQ(std::string(EmissionSymbolText(c.designator, position)), c.texts[position - 1]);
            EXPECT_EQ(std::string(texts[static_cast<size_t>(position - 1)]), c.texts[position - 1]);
        }
    }
    EXPECT_EQ(EmissionSymbolText("16K0F3EJN", 0), "");
    EXPECT_EQ(EmissionSymbolText("16K0F3EJN", 6), "");
}

// Every map, symbol by symbol, against the program's wording, blanks included.
TEST(EmissionDesignators, MapsHoldExactlyTheirSymbols)
{
    const struct {
        int position;
        size_t count;
        const char* symbols;
        char probe;
        const char* text;
    } cases[] = {
        {1, 18, "NAHRJBCFGDPKLMQVWX", 'Q',
         "Sequence of pulses in which the carrier is angle-modulated during the angle-period of the pulse"},
        {2, 8, "0123789X", '9', "Composite system with multiple channels of both digital and analogue information"},
        {3, 9, "NABCDEFWX", 'B', "Telegraphy  for automatic reception"},
        {4, 15, "ABCDEFGHJKLMNWX", 'L',
         "Sound of commercial quality with separate frequency-modulated signals to control the level of demodulated "
         "signal"},
        {5, 6, "NCFTWX", 'W', "Combination of frequency- and time-division multiplex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const EmissionMap* map = EmissionMapAt(c.position);
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->Count, c.count);
        const std::string symbols = c.symbols;
        std::set<char> seen;
        for (size_t i = 0; i < map->Count; ++i) {
            EXPECT_EQ(map->Entries[i].Symbol, symbols[i]);
            EXPECT_TRUE(seen.insert(map->Entries[i].Symbol).second);
        }
        EXPECT_STREQ(map->Find(c.probe), c.text);
        for (const char symbol : symbols) {
            if (symbol >= 'A' && symbol <= 'Z') {
                EXPECT_EQ(map->Find(static_cast<char>(symbol - 'A' + 'a')), nullptr) << symbol;
            }
        }
        EXPECT_STREQ(map->Find('X'), "Other");
    }
    EXPECT_EQ(EmissionMapAt(0), nullptr);
    EXPECT_EQ(EmissionMapAt(6), nullptr);
    EXPECT_STREQ(EmissionClassMap.Find('R'), "Amplitude-modulated Single-sideband, reduced or variable level carrier");
    EXPECT_STREQ(EmissionInfoMap.Find('A'), "Telegraphy  for aural reception");
    EXPECT_STREQ(EmissionMultiplexMap.Find('F'), "Frequency-division multiplex ");
    EXPECT_STREQ(EmissionDetailMap.Find('N'), "Colour");
    EXPECT_STREQ(EmissionSignalMap.Find('0'), "No modulating signal");
}
