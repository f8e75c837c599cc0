// The register's CSV rows on any bytes: rows never hold a lone line end of the file
// except inside a quoted field, every field of a row can be read in turn, and numbers read
// from fields are finite.
#include "FuzzSupport.h"
#include "assignments/CSVFieldCursor.h"
#include "assignments/CSVRowReader.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    const wxString path = FuzzSupport::WriteInput("in.csv", data, size);
    CSVRowReader reader;
    FuzzSupport::Check(reader.Open(path), "an existing file did not open");
    std::string_view row;
    while (reader.ReadRow(row)) {
        FuzzSupport::Check(row.find('\r') == std::string_view::npos, "a row holds a carriage return");
        CSVFieldCursor texts(row);
        size_t fields = 0;
        while (!texts.AtEnd()) {
            texts.Text();
            FuzzSupport::Check(++fields <= row.size(), "more fields than characters");
        }
        CSVFieldCursor numbers(row);
        while (!numbers.AtEnd()) {
            FuzzSupport::Check(std::isfinite(numbers.Real()), "a field read as a number that is not finite");
            numbers.Integer();
        }
    }
    FuzzSupport::Check(!reader.Failed(), "reading failed");
    return 0;
}
