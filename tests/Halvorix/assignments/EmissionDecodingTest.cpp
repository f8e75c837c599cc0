#include "assignments/EmissionDecoding.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* designator;
    const char* bandwidth;
    const char* modulation;
    const char* signal;
    const char* information;
    const char* details;
    const char* multiplexing;
    bool valid;
    const char* message;
};

// Texts: the symbol tables of ITU Radio Regulations Appendix 1 in the program's wording.
const DecodeCase DecodeCases[] = {
    {"16K0F3E", "16,000", "Frequency modulation", "Single channel containing analogue information",
     "Telephony (including sound broadcasting)", "", "", true, ""},
    // The leading letter is no multiplier: 0.002 Hz, shown in whole hertz.
    {"H002A1A", "0", "Amplitude-modulated Double-sideband",
     "Single channel containing quantized or digital information without the use of a modulating sub-carrier",
     "Telegraphy  for aural reception", "", "", true, ""},
    {"16K0F3EJN", "16,000", "Frequency modulation", "Single channel containing analogue information",
     "Telephony (including sound broadcasting)", "Sound of commercial quality", "None", true, ""},
    {"1M25G7W", "1,250,000", "Phase modulation", "Multiple channels containing quantized or digital information",
     "Combination of information types", "", "", true, ""},
    // The bandwidth reads in either case, the symbols only in capitals.
    {"16k0f3e", "16,000", "", "", "", "", "", false, "Invalid emission code: 16k0f3e"},
    {"16K0F3", "16,000", "", "", "", "", "", false, "Invalid emission code: 16K0F3"},
    {"0K00F3E", "", "", "", "", "", "", false, "Invalid emission code: 0K00F3E"},
    {"1600F3E", "", "", "", "", "", "", false, "Invalid emission code: 1600F3E"},
    // Taken exactly as typed: a leading blank shifts every symbol.
    {" 16K0F3E", "16,000", "", "", "", "", "", false, "Invalid emission code:  16K0F3E"},
    {"", "", "", "", "", "", "", false, ""},
};

} // namespace

TEST(EmissionDecoding, DecodeGivesTheSixTextsOrTheMessage)
{
    for (const DecodeCase& c : DecodeCases) {
        SCOPED_TRACE(c.designator);
        const EmissionDecoding result = EmissionDecoding::Decode(c.designator);
        EXPECT_EQ(result.Bandwidth, c.bandwidth);
        EXPECT_EQ(result.Modulation, c.modulation);
        EXPECT_EQ(result.Signal, c.signal);
        EXPECT_EQ(result.Information, c.information);
        EXPECT_EQ(result.Details, c.details);
        EXPECT_EQ(result.Multiplexing, c.multiplexing);
        EXPECT_EQ(static_cast<bool>(result), c.valid);
        EXPECT_EQ(result.Message, c.message);
    }
}
