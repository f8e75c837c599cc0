// Emission designators on any text: a decoded bandwidth is finite (its users take only
// one above 0), and a designator the decoder calls valid has a bandwidth and a class of
// emission.
#include "FuzzSupport.h"
#include "assignments/EmissionDecoding.h"
#include "assignments/EmissionDesignators.h"
#include "base/TextDecoding.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> bandwidth = EmissionBandwidthHz(text);
    if (bandwidth)
        FuzzSupport::Check(std::isfinite(*bandwidth), "a bandwidth is not finite");
    EmissionSymbolTexts(text);
    const EmissionDecoding decoding = EmissionDecoding::Decode(TextDecoding::Decode(text.data(), text.size()));
    if (decoding)
        FuzzSupport::Check(!decoding.Bandwidth.empty() && !decoding.Modulation.empty(),
                           "a valid designator without bandwidth or class");
    return 0;
}
