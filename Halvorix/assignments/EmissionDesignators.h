// ITU emission designators (Radio Regulations, Appendix 1), such as 16K0F3E: four
// characters of necessary bandwidth, then up to five classification symbols. The five
// symbol maps are constant tables, read-only and safe to read from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// One symbol of a map and its description.
struct EmissionSymbol {
    char Symbol;      // an ASCII letter or digit, case-sensitive
    const char* Text; // the description, ASCII
};

// One symbol position's lookup table.
struct EmissionMap {
    const EmissionSymbol* Entries;
    size_t Count;

    // The description of the symbol (compared exactly, no case folding); nullptr when the
    // map does not hold it.
    const char* Find(char symbol) const;
};

// Position 1: class of emission (type of modulation of the main carrier), 18 symbols.
extern const EmissionMap EmissionClassMap;
// Position 2: nature of the signal modulating the main carrier, 8 symbols.
extern const EmissionMap EmissionSignalMap;
// Position 3: type of information transmitted, 9 symbols.
extern const EmissionMap EmissionInfoMap;
// Position 4: details of signal, 15 symbols.
extern const EmissionMap EmissionDetailMap;
// Position 5: nature of multiplexing, 6 symbols.
extern const EmissionMap EmissionMultiplexMap;

// The map of symbol position 1 to 5; nullptr for any other position.
const EmissionMap* EmissionMapAt(int position);

// The necessary bandwidth in Hz that the designator's first four characters (upper-cased)
// state, or no value when the designator is empty or has no H, K, M or G among them.
// The letter's place sets the decimal point: "16K0" 16 kHz, "1M25" 1.25 MHz, "400H"
// 400 Hz, "100G" 100 GHz. A leading letter is not a multiplier: "H002" and "K002" both
// give 0.002 Hz. The value may be 0 ("0K00"); numbers are read in the C locale.
std::optional<double> EmissionBandwidthHz(std::string_view designatorUTF8);

// The description of the designator's symbol at position 1 to 5 (its character at index
// position + 3), or an empty text when the designator has fewer than 7 characters, has no
// character at that index, the position is outside 1..5 or the map lacks the symbol.
// Characters are counted as code points; the texts are ASCII.
std::string_view EmissionSymbolText(std::string_view designatorUTF8, int position);
// The descriptions of the symbols at positions 1 to 5, each as EmissionSymbolText gives
// it, from one pass over the designator.
std::array<std::string_view, 5> EmissionSymbolTexts(std::string_view designatorUTF8);
