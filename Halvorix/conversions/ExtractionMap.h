// The map of an extraction file: its assignments as a map list for GIS tools. Positioned
// assignments become red points, joined into one line per link (consecutive assignments
// with the same access_id and the same non-zero link_id); each assignment without a
// position becomes a circle around the middle of Australia, 2100 km for a transmitter in
// red, 2200 km for a receiver ("R") in blue. The receivers (blue) and the other positioned
// assignments (red) follow as lists of separate points. The circles are computed once and
// shared by every assignment without a position (CompactMap), so a large extraction's map
// costs little to build and hold. Pure functions, safe on any thread for lists of its own.
#pragma once

#include "assignments/CancelCheck.h"
#include "maps/CompactMap.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>

class AssignList;
struct Assignment;

class ExtractionMap {
public:
    ExtractionMap() = delete;

    // Centre and radii of the circles of assignments without a position (km).
    static constexpr double AustraliaLatitude = -27.5;
    static constexpr double AustraliaLongitude = 134.0;
    static constexpr double TransmitterRadiusKm = 2100;
    static constexpr double ReceiverRadiusKm = 2200;

    // Sorts list by link (AssignList::SortByLink) and builds the map described above, with
    // the items a MapList built point by point and circle by circle would hold. A longitude
    // of 5 or less means no position. Points carry ant_hgt above ground when it is above 0,
    // else no altitude. Without labels every label is empty. cancelled, when given, is
    // asked now and then whether the user cancelled: the map is then left unfinished (the
    // caller, having asked, throws it away). progress, when given, is told the assignments
    // done of the list's before the sort, at the same moments and at the end.
    static CompactMap Build(AssignList& list, bool withLabels, const std::function<bool()>& cancelled = {},
                            const ProgressReport& progress = {});
    // How reading an extraction file into its map ended.
    enum class ReadEnd : int {
        Read = 0,
        NotRead = 1,     // the file was refused or could not be read (raised through the
                         // activity log), or the user cancelled
        OutOfMemory = 2, // memory ran out (a register-wide file on a machine short of it);
                         // nothing is kept, and the caller tells
    };
    // Reads the extraction file at path (refused unless IsExtractionHeader takes its
    // header) and builds its map into map, which is changed only when the result is Read.
    // cancelled as for AssignList::LoadFromFile and Build; once the user has cancelled,
    // what was read and built is freed on a thread of its own (ReleaseThread), so that the
    // call ends at once. reading, when given, is told the bytes read of the file, then
    // building the assignments of the map built (Build).
    static ReadEnd Read(const wxString& path, bool withLabels, CompactMap& map,
                        const std::function<bool()>& cancelled = {}, const ProgressReport& reading = {},
                        const ProgressReport& building = {});
    // Build asks whether the user cancelled after each this many assignments.
    static constexpr size_t CancelCheckRows = CancelCheck::Rows;
    // The label of an assignment: its location, blanks and control characters collapsed;
    // the licensee the same way when that is empty; empty without labels.
    static wxString Label(const Assignment& assignment, bool withLabels);
    // The comment that heads a saved map: "//File created by <version line>, from ACMA RRL
    // Assignments".
    static wxString FileHeader();
};
