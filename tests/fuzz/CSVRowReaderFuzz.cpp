// The register's CSV rows on any bytes: rows never hold a lone line end of the file
// except inside a quoted field, every field of a row can be read in turn, numbers read
// from fields are finite, whole or not, at most one row is where the file ends inside a
// row, and no row that ends the file is blank.
#include "FuzzSupport.h"
#include "assignments/CSVFieldCursor.h"
#include "assignments/CSVRowReader.h"

#include <cmath>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    const wxString path = FuzzSupport::WriteInput("in.csv", data, size);
    CSVRowReader reader;
    FuzzSupport::Check(reader.Open(path), "an existing file did not open");
    std::string_view row;
    int cutRows = 0;
    int blankRows = 0;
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
        CSVFieldCursor whole(row);
        while (!whole.AtEnd()) {
            const std::optional<double> value = whole.WholeReal();
            FuzzSupport::Check(!value || std::isfinite(*value), "a whole field read as a number that is not finite");
        }
        // The lines that end a file holding only blanks and control characters are no row.
        if (CSVRowReader::IsBlankLine(row)) {
            ++blankRows;
        } else {
            blankRows = 0;
        }
    }
    FuzzSupport::Check(blankRows == 0, "a blank line at the end of the file was given as a row");
    FuzzSupport::Check(cutRows <= 1, "more than one row where the file ends");
    FuzzSupport::Check(!reader.Failed(), "reading failed");
    return 0;
}
