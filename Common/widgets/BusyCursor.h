// The cursor every busy stretch of the program shows (wxBeginBusyCursor, wxBusyCursor):
// the one the application installs at start-up, else the toolkit's stock wait cursor (a
// test program installs none). Windows below the application take it from here.
// Thread safety: main thread only.
#pragma once

class wxCursor;

namespace BusyCursor {

// The cursor for the toolkit's busy-cursor calls; never null.
const wxCursor* Get();
// Makes cursor the busy cursor; null returns to the stock one. The caller keeps the
// cursor alive while it is installed.
void Install(const wxCursor* cursor);

} // namespace BusyCursor
