/*
 * Checks a default KMLStyle and how KMLStyleList resolves an id. AddStyle stores entries in order.
 * FindStyle follows each entry's target to another id until it reaches one with an empty target,
 * returns Found, Missing or Loop, and fills the output style. Clear empties the list so that the
 * same ids can be added again.
 */
#include "maps/KMLStyleList.h"

#include <gtest/gtest.h>

namespace {

// Sets only id, target and line colour, so every other field keeps the defaults that
// DefaultsOfAStyle checks.
KMLStyle Style(const wxString& id, const wxString& target, const wxColour& line)
{
    KMLStyle style;
    style.id = id;
    style.target = target;
    style.lineColour = line;
    return style;
}

} // namespace

TEST(KMLStyleList, DefaultsOfAStyle)
{
    const KMLStyle style;
    EXPECT_TRUE(style.id.empty());
    EXPECT_TRUE(style.target.empty());
    EXPECT_EQ(style.lineColour, wxColour(255, 0, 0));
    EXPECT_EQ(style.labelColour, wxColour(255, 0, 0));
    EXPECT_EQ(style.polygonColour, wxColour(255, 255, 255));
}

TEST(KMLStyleList, ResolvesIdsThroughStyleMapTargets)
{
    const wxColour blue(0, 0, 255);
    const wxColour green(0, 255, 0);
    KMLStyleList styles;
    // Only "plain" has an empty target and a blue line, so every Found row must end on blue; the
    // green maps in between show that the output is the end of the chain, not the entry asked for.
    styles.AddStyle(Style("plain", "", blue));
    styles.AddStyle(Style("map", "plain", green));
    styles.AddStyle(Style("mapOfMap", "map", green));
    // "dangling" names an id that is never added, so resolution stops with Missing and leaves this
    // entry in the output.
    styles.AddStyle(Style("dangling", "absent", green));
    styles.AddStyle(Style("plain", "", green)); // a later duplicate id is never found
    // "self" targets itself and "ping" and "pong" target each other, both cycles that FindStyle
    // has to report as Loop rather than follow without end.
    styles.AddStyle(Style("self", "self", green));
    styles.AddStyle(Style("ping", "pong", green));
    styles.AddStyle(Style("pong", "ping", green));

    struct Row {
        const char* id;
        KMLStyleList::FindResult result;
        const char* lastId; // the entry left in the output; "" when it is untouched
    };
    const Row rows[] = {
        {"plain", KMLStyleList::FindResult::Found, "plain"},
        {"map", KMLStyleList::FindResult::Found, "plain"},
        {"mapOfMap", KMLStyleList::FindResult::Found, "plain"},
        {"Plain", KMLStyleList::FindResult::Missing, ""}, // ids are case-sensitive
        {"dangling", KMLStyleList::FindResult::Missing, "dangling"},
        {"self", KMLStyleList::FindResult::Loop, "self"},
        {"ping", KMLStyleList::FindResult::Loop, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        KMLStyle found;
        EXPECT_EQ(styles.FindStyle(row.id, found), row.result);
        // Rows with an empty lastId leave the output's id unchecked.
        if (*row.lastId != '\0') {
            EXPECT_EQ(found.id, row.lastId);
        }
        if (row.result == KMLStyleList::FindResult::Found) {
            // Blue here shows that the chain ended on the first "plain", not the green duplicate
            // added later.
            EXPECT_EQ(found.lineColour, blue);
        }
    }
}

TEST(KMLStyleList, ClearForgetsEveryStyle)
{
    KMLStyleList styles;
    styles.AddStyle(Style("a", "", wxColour(1, 2, 3)));
    styles.Clear();
    KMLStyle found;
    EXPECT_TRUE(styles.empty());
    EXPECT_EQ(styles.FindStyle("a", found), KMLStyleList::FindResult::Missing);
    // After Clear the same id resolves to the new entry's colour, so nothing of the cleared entry
    // is found.
    styles.AddStyle(Style("a", "", wxColour(4, 5, 6)));
    EXPECT_EQ(styles.FindStyle("a", found), KMLStyleList::FindResult::Found);
    EXPECT_EQ(found.lineColour, wxColour(4, 5, 6));
}
