/*
 * Holds the installed cursor in one file-local pointer; Get falls back to the stock hourglass when
 * none is installed or it is unusable.
 */
#include "widgets/BusyCursor.h"

#include <wx/cursor.h>
#include <wx/gdicmn.h>

namespace BusyCursor {

namespace {

const wxCursor* Installed = nullptr;

} // namespace

const wxCursor* Get()
{
    return Installed && Installed->IsOk() ? Installed : wxHOURGLASS_CURSOR;
}

void Install(const wxCursor* cursor)
{
    Installed = cursor;
}

} // namespace BusyCursor
