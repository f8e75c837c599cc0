// The styles a KML file defines, in document order, kept while the file is read so that
// placemarks can take their colours from a style URL. Lookups go through an index of the
// first style of each id, so a file with a style per placemark reads in linear time.
// Thread safety: one thread at a time (the list belongs to one MapList load).
#pragma once

#include "maps/KMLStyle.h"

#include <string>
#include <unordered_map>
#include <vector>

class KMLStyleList : private std::vector<KMLStyle> {
public:
    // How a style id resolved (FindStyle).
    enum class FindResult : int {
        Found = 0,   // a style with colours was reached
        Missing = 1, // the id, or a StyleMap target on the way, names no style
        Loop = 2,    // the StyleMap targets lead back to a style already passed
    };

    KMLStyleList() = default;
    virtual ~KMLStyleList();

    using std::vector<KMLStyle>::begin;
    using std::vector<KMLStyle>::empty;
    using std::vector<KMLStyle>::end;
    using std::vector<KMLStyle>::size;
    const KMLStyle& operator[](size_t index) const { return std::vector<KMLStyle>::operator[](index); }

    void AddStyle(const KMLStyle& style);
    void Clear();

    // Resolves id: the first style of that id (case-sensitive), then, while the style
    // found is a StyleMap entry, the first style of its target id. style receives the last
    // entry reached (unchanged when id itself is missing); only Found means that entry is
    // an ordinary style. A chain that comes back to an id already passed gives Loop
    // instead of running forever.
    FindResult FindStyle(const wxString& id, KMLStyle& style) const;

private:
    std::unordered_map<std::wstring, size_t> m_firstOfId;
};
