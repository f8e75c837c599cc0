// The text file reader on any bytes: every line comes out as valid UTF-8 without a line
// end, and a UTF-8 file is consumed to its last byte.
#include "FuzzSupport.h"
#include "base/TextDecoding.h"
#include "base/TextFileReader.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    const wxString path = FuzzSupport::WriteInput("in.txt", data, size);
    TextFileReader reader;
    FuzzSupport::Check(reader.Open(path), "an existing file did not open");
    std::string_view line;
    while (reader.ReadLine(line)) {
        FuzzSupport::Check(TextDecoding::IsValidUTF8(line.data(), line.size()), "a line is not UTF-8");
        FuzzSupport::Check(line.find_first_of("\r\n") == std::string_view::npos, "a line holds a line end");
    }
    FuzzSupport::Check(!reader.Failed(), "reading failed");
    FuzzSupport::Check(reader.Size() == size, "the size is wrong");
    if (reader.GetEncoding() == TextFileReader::Encoding::UTF8)
        FuzzSupport::Check(reader.Position() == size, "a UTF-8 file was not consumed to its end");
    else
        FuzzSupport::Check(reader.Position() <= size, "more consumed than the file holds");
    return 0;
}
