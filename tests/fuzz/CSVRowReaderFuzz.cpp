// The register's CSV rows on any bytes: rows never hold a lone line end of the file
// except inside a quoted field, every field of a row can be read in turn, numbers read
// from fields are finite, whole or not, and at most one row is where the file ends
// inside a row.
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
    int cutRows = 0;
    while (reader.ReadRow(row)) {
        if (reader.RowCut())
            ++cutRows;
        FuzzSupport::Check(CSVRowReader::FieldCount(row) <= row.size() + 1, "more fields than separators allow");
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
        CSVFieldCursor whole(row, CSVFieldCursor::Numbers::Whole);
        while (!whole.AtEnd())
            FuzzSupport::Check(std::isfinite(whole.Real()), "a whole field read as a number that is not finite");
    }
    FuzzSupport::Check(cutRows <= 1, "more than one row where the file ends");
    FuzzSupport::Check(!reader.Failed(), "reading failed");
    return 0;
}
