// The entry lists of the access-area and service choosers, built from lookup files
// written for the test in both register forms, and their failures.
#include "register/RegisterLookups.h"

#include "LookupFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <vector>

using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// Collects each entry's Text in the order the result holds them, so a test compares the offered
// list as one vector and a change of order fails it as surely as a changed text.
std::vector<wxString> TextsOf(const LookupResult& result)
{
    std::vector<wxString> texts;
    for (const LookupEntry& entry : result.Entries)
        texts.push_back(entry.Text);
    return texts;
}

} // namespace

// Both register forms are written into one folder; the first argument of AreaFile picks the form,
// and the folder of that form is the second argument for form 1 and the third for form 0, the
// other left empty.
TEST(RegisterLookups, AreasOfBothFormsKeepTheirRowsKeysAndLines)
{
    TempDir dir;
    LookupFixtures::WriteRrlLookups(dir.Path());
    LookupFixtures::WriteCdLookups(dir.Path());
    // Each case pairs a read result with the fixture's expected offers, so both forms go through
    // the same checks below.
    const struct {
        const char* name;
        LookupResult result;
        std::vector<LookupFixtures::AreaOffer> offers;
    } cases[] = {
        {"current dump", RegisterLookups::ReadRrlAreas(RegisterLookups::AreaFile(1, dir.Path(), "")),
         LookupFixtures::RrlAreaOffers()},
        {"CD form", RegisterLookups::ReadCdAreas(RegisterLookups::AreaFile(0, "", dir.Path())),
         LookupFixtures::CdAreaOffers()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the case at once on a failed read and shows its Error, since the entry checks that
        // follow would index into an empty list.
        ASSERT_TRUE(c.result) << c.result.Error;
        ASSERT_EQ(c.result.Entries.size(), c.offers.size());
        for (size_t i = 0; i < c.offers.size(); ++i) {
            SCOPED_TRACE(c.offers[i].text);
            EXPECT_EQ(c.result.Entries[i].Text, c.offers[i].text);
            // "NORTH" once took the key of the earlier "NORTH COAST" row, which holds it.
            EXPECT_EQ(c.result.Entries[i].Key, c.offers[i].key);
            // Area entries carry a single id, so every one of them has sub-key 0; only the service
            // entries below carry a second id.
            EXPECT_EQ(c.result.Entries[i].SubKey, 0);
            // The entry keeps the number of the file line it came from, checked separately from
            // the text and key.
            EXPECT_EQ(c.result.Entries[i].Line, c.offers[i].line);
        }
    }
}

// A DOS end-of-file byte (0x1A) that ends a lookup file was offered as an entry.
TEST(RegisterLookups, BlankLinesAreNoEntries)
{
    TempDir dir;
    LookupFixtures::WriteRrlLookups(dir.Path());
    const wxString areas = RegisterLookups::AreaFile(1, dir.Path(), "");
    // The clean file is read first: its offers are the reference that each ending below must leave
    // unchanged.
    const std::vector<wxString> offered = TextsOf(RegisterLookups::ReadRrlAreas(areas));
    ASSERT_FALSE(offered.empty());
    // The two endings are the end-of-file byte alone, and the byte among blank, whitespace-only
    // and empty lines.
    for (const std::string ending : {"\x1A", "\r\n \t\r\n\x1A\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(ending));
        // The fixtures are rewritten on each round so that the previous round's ending is not
        // still in the file when the next one is appended.
        LookupFixtures::WriteRrlLookups(dir.Path());
        WriteBytes(areas, TestSupport::ReadBytes(areas) + ending);
        const LookupResult result = RegisterLookups::ReadRrlAreas(areas);
        ASSERT_TRUE(result) << result.Error;
        EXPECT_EQ(TextsOf(result), offered);
    }
}

TEST(RegisterLookups, ServicesAndSubservicesOfBothFormsSortTogether)
{
    TempDir dir;
    LookupFixtures::WriteRrlLookups(dir.Path());
    LookupFixtures::WriteCdLookups(dir.Path());
    const LookupResult rrl = RegisterLookups::ReadRrlServices(RegisterLookups::ServiceFile(1, dir.Path(), ""),
                                                              RegisterLookups::SubserviceFile(1, dir.Path(), ""));
    ASSERT_TRUE(rrl) << rrl.Error;
    EXPECT_EQ(TextsOf(rrl), LookupFixtures::RrlServiceOffers());
    const LookupResult cd = RegisterLookups::ReadCdServices(RegisterLookups::ServiceFile(0, "", dir.Path()),
                                                            RegisterLookups::SubserviceFile(0, "", dir.Path()));
    ASSERT_TRUE(cd) << cd.Error;
    EXPECT_EQ(TextsOf(cd), LookupFixtures::CdServiceOffers());
    // The two sub-service files hold their ids in opposite order; both give service 7,
    // sub-service 25.
    for (const LookupResult* result : {&rrl, &cd}) {
        // Entry 6 of the current-dump list and entry 1 of the CD list are the same point-to-point
        // choice, because the two fixtures offer their services in a different order.
        const LookupEntry& pointToPoint = result->Entries[result == &rrl ? 6 : 1];
        EXPECT_EQ(pointToPoint.Key, 7);
        EXPECT_EQ(pointToPoint.SubKey, 25);
    }
}

TEST(RegisterLookups, FilesAreFoundWithoutRegardToCase)
{
    TempDir dir;
    const wxString cdAreas = LookupFixtures::WriteCdLookups(dir.Path());
    // The CD files are found under their case in the folder, such as LicType.csv and LISUBTYP.CSV,
    // not only under the lower-case names the program asks for.
    EXPECT_EQ(RegisterLookups::AreaFile(0, "", dir.Path()), cdAreas);
    EXPECT_EQ(RegisterLookups::ServiceFile(0, "", dir.Path()), dir.File("LicType.csv"));
    EXPECT_EQ(RegisterLookups::SubserviceFile(0, "", dir.Path()), dir.File("LISUBTYP.CSV"));
    // Files that are not there are named in the folder as the program asks for them.
    TempDir empty;
    // When no file matches, the path is built in the folder of the requested form, under the name
    // asked for; for the form-0 area file that name includes the BREVAN subfolder.
    const struct {
        wxString found;
        wxString expected;
    } missing[] = {
        {RegisterLookups::AreaFile(0, dir.Path(), empty.Path()), empty.File("BREVAN/accsarea.csv")},
        {RegisterLookups::AreaFile(1, empty.Path(), dir.Path()), empty.File("access_area.csv")},
        {RegisterLookups::ServiceFile(1, empty.Path(), dir.Path()), empty.File("licence_service.csv")},
        {RegisterLookups::SubserviceFile(1, empty.Path(), dir.Path()), empty.File("licence_subservice.csv")},
        {RegisterLookups::ServiceFile(0, dir.Path(), empty.Path()), empty.File("lictype.csv")},
    };
    for (const auto& m : missing)
        EXPECT_EQ(m.found, m.expected);
}

TEST(RegisterLookups, FailuresGiveOneMessageAndNoEntries)
{
    TempDir dir;
    WriteBytes(dir.File("header.csv"), "AREA_ID,AREA_NUMBER,AREA_NAME\r\n");
    WriteBytes(dir.File("blank.csv"), "AREA_ID,AREA_NUMBER,AREA_NAME\r\n\r\n \t\r\n\x1A");
    WriteBytes(dir.File("empty.csv"), "");
    WriteBytes(dir.File("services.csv"), LookupFixtures::RrlServices);
    WriteBytes(dir.File("subservices.csv"), LookupFixtures::RrlSubservices);
    // A folder in the file's place exists but does not open as a file, whoever runs this.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("folder.csv")));
    // The missing file and the folder stand in for both the area readers and the service readers,
    // so each failure kind is checked through more than one function.
    const wxString missing = dir.File("missing.csv");
    const wxString folder = dir.File("folder.csv");
    const struct {
        const char* name;
        LookupResult result;
        wxString error;
    } cases[] = {
        {"area file missing", RegisterLookups::ReadRrlAreas(missing), "Error - File not found: " + missing},
        {"area file a folder", RegisterLookups::ReadCdAreas(folder), "Error - Failed to open file: " + folder},
        {"area header only", RegisterLookups::ReadRrlAreas(dir.File("header.csv")),
         "Error reading data from file:\n" + dir.File("header.csv")},
        {"area header and blank lines", RegisterLookups::ReadCdAreas(dir.File("blank.csv")),
         "Error reading data from file:\n" + dir.File("blank.csv")},
        {"area file empty", RegisterLookups::ReadRrlAreas(dir.File("empty.csv")),
         "Error reading data from file:\n" + dir.File("empty.csv")},
        {"service file missing", RegisterLookups::ReadRrlServices(missing, dir.File("subservices.csv")),
         "Error - File not found: " + missing},
        // The sub-service file is not read then: its own fault is not reported.
        {"service header only", RegisterLookups::ReadCdServices(dir.File("header.csv"), missing),
         "Error reading data from file:\n" + dir.File("header.csv")},
        // The services were read, but nothing is offered.
        {"sub-service file missing", RegisterLookups::ReadRrlServices(dir.File("services.csv"), missing),
         "Error - File not found: " + missing},
        {"sub-service file a folder", RegisterLookups::ReadCdServices(dir.File("services.csv"), folder),
         "Error - Failed to open file: " + folder},
    };
    // Every failure gives a false result, exactly one message as the case expects, and no partial
    // list of entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.result);
        EXPECT_EQ(c.result.Error, c.error);
        EXPECT_TRUE(c.result.Entries.empty());
    }

    // A sub-service file without rows is none: the services alone are offered.
    const LookupResult services = RegisterLookups::ReadRrlServices(dir.File("services.csv"), dir.File("header.csv"));
    ASSERT_TRUE(services) << services.Error;
    EXPECT_EQ(TextsOf(services), (std::vector<wxString>{"  0,   0, UNASSIGNED", "  2,   0, BROADCASTING",
                                                        "  7,   0, FIXED", "  7,   0, SECOND FIXED"}));
}

// ParseServiceEntry strips the leading blanks and tabs from the stored text and reads both ids
// from the first two fields; for example "\t 123, 456, A, B" gives the text "123, 456, A, B",
// service 123 and sub-service 456, and an empty third field as in " 44,   9, , ORPHAN" is allowed.
TEST(RegisterLookups, ServiceEntryTextGivesItsIds)
{
    const struct {
        wxString text;
        wxString stored;
        int service;
        int subservice;
    } cases[] = {
        {"  7,  25, FIXED, POINT TO POINT", "7,  25, FIXED, POINT TO POINT", 7, 25},
        {"  7,   0, FIXED", "7,   0, FIXED", 7, 0},
        {" 44,   9, , ORPHAN", "44,   9, , ORPHAN", 44, 9},
        {"\t 123, 456, A, B", "123, 456, A, B", 123, 456},
        {"  0,   4, , ZERO", "0,   4, , ZERO", 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The entry text here has the same layout the service readers put in each entry's Text, so
        // the ids can be read back from what a chooser shows.
        const ServiceChoice choice = RegisterLookups::ParseServiceEntry(c.text);
        EXPECT_EQ(choice.Text, c.stored);
        EXPECT_EQ(choice.ServiceTypeId, c.service);
        EXPECT_EQ(choice.ServiceSubtypeId, c.subservice);
    }
}
