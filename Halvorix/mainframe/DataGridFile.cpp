#include "mainframe/DataGridFile.h"

#include "base/AppIdentity.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"
#include "geo/MapArray.h"
#include "propagation/PathProfile.h"

wxString DataGridFile::ParameterBlock(const wxString& path, const wxString& title, int demType)
{
    wxString block;
    block << "\"" << voFileCommon::GetFileNamePart(path) << "\"\n";
    block << "\"" << title << "\"\n";
    block << "\"Digital Elevation Model:\",\"" << DemKindName(static_cast<DemKind>(demType)) << ".\"\n";
    block << "\"Generator:\",\"" << AppIdentity::VersionLine << "\"\n";
    return block;
}

DataGridFile::Result DataGridFile::Write(const MapArray& grid, const wxString& path, const wxString& title,
                                         int demType, wxString* reportLines)
{
    TextFileWriter file;
    Result result = Result::Written;
    if (!file.Open(path)) {
        result = Result::OpenFailed;
    } else if (!grid.WriteText(file)) {
        file.Discard();
        result = Result::GridFailed;
    } else {
        file.Write("\n\n" + ParameterBlock(path, title, demType));
        if (!file.Close())
            result = Result::WriteFailed;
    }
    if (reportLines)
        *reportLines = result == Result::Written ? wxString() : file.ReportLines();
    return result;
}
