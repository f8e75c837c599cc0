// Register rows on any bytes. The first byte chooses the table (a detail kind, the
// device table, or the older CD register's "assign.csv"); the rest is one row. The keys a
// search reads ahead of a record must be the keys the record gets; a CD row has finite
// numbers; every record's position is a place or none; and the record's extraction row has
// no line end and, once read back, reads back to the same row.
#include "FuzzSupport.h"
#include "assignments/Assignment.h"

#include <cmath>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    if (size == 0)
        return 0;
    const std::string_view row(reinterpret_cast<const char*>(data) + 1, size - 1);
    Assignment record;
    const unsigned table = data[0] % (DetailKindCount + 2);
    if (table == DetailKindCount + 1) {
        record.ParseCSVLine(true, false, row);
        FuzzSupport::Check(std::isfinite(record.freq_ass) && std::isfinite(record.freq_car),
                           "a CD row read a number that is not finite");
    }
    else if (table == DetailKindCount) {
        record.ParseRRLDevice(row, false);
        FuzzSupport::Check(record.DetailKeys() == Assignment::ReadRRLDeviceKeys(row),
                           "device keys read ahead differ from the record's");
    }
    else {
        const DetailKind kind = static_cast<DetailKind>(table);
        RrlDetailKeys keys = record.DetailKeys();
        Assignment::ReadRRLDetailKeys(kind, row, keys);
        record.ParseRRLDetail(kind, row);
        FuzzSupport::Check(record.DetailKeys() == keys, "detail keys read ahead differ from the record's");
    }
    FuzzSupport::Check(Assignment::IsPlace(record.latitude, record.longitude), "a row read a position off the Earth");
    std::string row1;
    record.FormatCSVLine(row1);
    FuzzSupport::Check(row1.find_first_of("\r\n") == std::string::npos, "an extraction row holds a line end");
    // The first row may still settle a text (a line break written as a blank); the row of
    // what it reads back is a fixed point.
    Assignment once;
    once.ParseCSVLine(true, false, row1);
    std::string row2;
    once.FormatCSVLine(row2);
    Assignment twice;
    twice.ParseCSVLine(true, false, row2);
    std::string row3;
    twice.FormatCSVLine(row3);
    FuzzSupport::CheckEqual(row2, row3, "an extraction row did not read back to itself");
    return 0;
}
