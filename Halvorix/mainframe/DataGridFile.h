// The data grid file: the grid's map-array text, two empty lines, then four quoted
// parameter lines (the file's own name, the quantity's title, the elevation model and the
// generator), UTF-8 after the byte-order mark, every line ending CR LF.
// Window-free: it writes and tells what failed; the caller reports it. Any thread.
#pragma once

#include <wx/string.h>

class MapArray;

class DataGridFile {
public:
    enum class Result {
        Written,     // every write, the flush and the close succeeded
        OpenFailed,  // nothing written
        GridFailed,  // the map-array text could not be written; the earlier file is kept
        WriteFailed, // a later write, the flush or the close failed; the earlier file is kept
    };

    // The lines after the grid, each ending "\n": "\"<name of path>\"", "\"<title>\"",
    // "\"Digital Elevation Model:\",\"<name of the model demType>.\"" and
    // "\"Generator:\",\"<version line>\"". A model number outside the table names none.
    static wxString ParameterBlock(const wxString& path, const wxString& title, int demType);

    // Writes the file, which replaces an earlier file at path only once it is whole.
    // reportLines, when given, receives the lines a report of a failure adds after the path
    // (TextFileWriter::ReportLines: the cause, and what became of the earlier file).
    static Result Write(const MapArray& grid, const wxString& path, const wxString& title, int demType,
                        wxString* reportLines = nullptr);
};
