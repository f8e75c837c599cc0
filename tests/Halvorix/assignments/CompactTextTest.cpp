#include "assignments/CompactText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Lengths around the inline limit of 7 bytes and beyond, each assigned, copied, moved and
// appended, so both representations and the switches between them are exercised.
TEST(CompactText, KeepsEveryLengthAcrossCopyMoveAndAppend)
{
    const std::vector<std::string> texts = {
        "", "T", "T/R", "16K0F3E", "2001-05-23", "NSW", std::string("a\0b", 3), "\xC3\xA9t\xC3\xA9",
        std::string(300, 'x'), "SYDNEY (TELSTRA TOWER, BLACK MOUNTAIN) \"main\"",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CompactText a(text);
        EXPECT_EQ(a.View(), text);
        EXPECT_EQ(a.size(), text.size());
        EXPECT_EQ(a.empty(), text.empty());

        CompactText copy(a);
        EXPECT_EQ(copy, a);
        CompactText moved(std::move(copy));
        EXPECT_EQ(moved.View(), text);
        EXPECT_TRUE(copy.empty());

        for (const std::string& other : texts) {
            CompactText b(other);
            b = a;
            EXPECT_EQ(b.View(), text);
            CompactText c(other);
            c = CompactText(text);
            EXPECT_EQ(c.View(), text);
            CompactText d(other);
            d.Append(text);
            EXPECT_EQ(d.View(), other + text);
        }

        // Assigning a text its own bytes (or a part of them) keeps them.
        CompactText self(text);
        self = self.View();
        EXPECT_EQ(self.View(), text);
        self.Assign(self.View().substr(self.size() / 2));
        EXPECT_EQ(self.View(), text.substr(text.size() / 2));
        self = static_cast<const CompactText&>(self);
        EXPECT_EQ(self.View(), text.substr(text.size() / 2));

        a.clear();
        EXPECT_TRUE(a.empty());
        EXPECT_EQ(a.View(), "");
    }
}

TEST(CompactText, ConvertsToAndFromToolkitStrings)
{
    const wxString wide = wxString::FromUTF8("Mt Ku-ring-gai \xE2\x80\x93 \xC3\xA9");
    CompactText text(wide);
    EXPECT_EQ(text.View(), "Mt Ku-ring-gai \xE2\x80\x93 \xC3\xA9");
    EXPECT_EQ(text.ToWx(), wide);
    text = wxString("R");
    EXPECT_TRUE(text == "R");
    EXPECT_TRUE(text != "T/R");
    // Bytes that are not UTF-8 read as Windows-1252 rather than vanishing.
    text = std::string_view("caf\xE9 \x80");
    EXPECT_EQ(text.ToWx(), wxString::FromUTF8("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(text.ToStd(), "caf\xE9 \x80");
}
