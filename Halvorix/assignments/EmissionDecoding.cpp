/*
 * Fills the decoder's result through a scratch Assignment: the designator becomes its emission,
 * the bandwidth is decoded first, then the five symbol texts are read by position.
 */
#include "assignments/EmissionDecoding.h"

#include "assignments/Assignment.h"
#include "base/Maths.h"

EmissionDecoding EmissionDecoding::Decode(const wxString& designator)
{
    EmissionDecoding result;
    // Empty input returns before the message is built, so nothing entered is never reported as
    // invalid.
    if (designator.empty())
        return result;
    const wxString invalid = "Invalid emission code: " + designator;

    Assignment decoder;
    decoder.emission = designator;
    if (!decoder.DecodeBandwidth()) {
        result.Message = invalid;
        return result;
    }
    result.Bandwidth = FormatThousands(decoder.emission_bandwidth);
    result.Modulation = decoder.EmissionSymbolText(1);
    // A missing class symbol still keeps the bandwidth already set, alongside the message.
    if (result.Modulation.empty()) {
        result.Message = invalid;
        return result;
    }
    result.Signal = decoder.EmissionSymbolText(2);
    result.Information = decoder.EmissionSymbolText(3);
    result.Details = decoder.EmissionSymbolText(4);
    result.Multiplexing = decoder.EmissionSymbolText(5);
    result.Valid = true;
    return result;
}
