// The sites of the records a register search writes whose position is unreadable
// (Assignment::position_unreadable: a site row whose position fields hold neither a
// position nor the register's none), for the search's report: each site once, in the
// order of its first record, with its fields as read and the count of its records. A
// register with eight such sites wrote their 1 354 records as Australia-wide ones, without
// a word; the report now names the sites, so that their rows can be mended.
//
// A record without a site (site_id 0, a row of the older CD form) is a site of its own,
// named as the record (Assignment::MessageName).
//
// A search reading or writing on several threads gathers one set per piece and appends
// the pieces in file order, which gives the set one thread gathers.
// Thread safety: one object belongs to one thread at a time.
#pragma once

#include "assignments/CompactText.h"

#include <wx/string.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

struct Assignment;

class UnreadableSites {
public:
    // Counts record, whose position is unreadable, at its site (site_id), which it names
    // (location, position_text) when it is the site's first.
    void Add(const Assignment& record);
    // Adds the sites of later, a set gathered after this one's, in their order; later is
    // left empty.
    void Append(UnreadableSites&& later);
    void Clear();
    bool Empty() const { return m_sites.empty(); }

    // What the report says of them, one line each for the first MaxNamed sites: "Site
    // <id> (<location>): position unreadable (<fields as read>); its <n> records have no
    // position.\n" (without the parentheses for a site without a name; "its record has"
    // for one), for a record without a site "<Assignment ...>: position unreadable
    // (<fields as read>); it has no position.\n", then for the rest "<n> more sites:
    // position unreadable; their <m> records have no position.\n". Empty for none.
    wxString Note() const;
    // How many sites Note names, as the PFD reports name records: a register-wide search's
    // report stays readable.
    static constexpr size_t MaxNamed = 10;

private:
    struct Site {
        int id = 0;        // 0: a record without a site
        wxString name;     // the location of the site's first record, or the record's name
        CompactText position;
        long long records = 0;
    };

    // Adds records to the site id already held; false for a new site, or a record without
    // a site (id 0), which is one of its own.
    bool Counted(int id, long long records);
    // Holds a new site, indexed by its id but 0.
    void Push(Site&& site);

    std::vector<Site> m_sites;
    // Where each site id but 0 is in m_sites.
    std::unordered_map<int, size_t> m_index;
};
