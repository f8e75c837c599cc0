// The carrier conversions' readers on any bytes. The first byte chooses the input: an
// extraction file or a single-site PFD file; the rest is the file. A file either is
// refused whole (not of its kind) or read, and every carrier read holds finite numbers
// only, so no carrier file or JSON ever says "inf" or null.
#include "FuzzSupport.h"
#include "conversions/CarrierConversion.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    if (size == 0)
        return 0;
    const bool extraction = data[0] % 2 == 0;
    const wxString path = FuzzSupport::WriteInput(extraction ? "in.extraction.csv" : "in.pfd.csv", data + 1, size - 1);
    CCarrierList list;
    const CarrierConversion::ReadStatus status =
        extraction ? CarrierConversion::ReadExtraction(path, list) : CarrierConversion::ReadPfd(path, list);
    FuzzSupport::Check(status == CarrierConversion::ReadStatus::Read || list.empty(),
                       "a refused file left carriers in the list");
    for (const CCarrier& carrier : list) {
        FuzzSupport::Check(std::isfinite(carrier.FrequencyMHz), "a frequency that is not finite");
        FuzzSupport::Check(std::isfinite(carrier.BandwidthMHz * 1e6), "a bandwidth not finite in Hz");
        FuzzSupport::Check(std::isfinite(carrier.ActualEIRP), "an EIRP that is not finite");
        FuzzSupport::Check(std::isfinite(carrier.SymbolRateMsps) && std::isfinite(carrier.SymbolratekSps),
                           "a symbol rate that is not finite");
    }
    FuzzSupport::Check(std::isfinite(list.SpanStartMHz) && std::isfinite(list.SpanEndMHz), "a span not finite");
    return 0;
}
