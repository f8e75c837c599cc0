// Carrier lists from extraction files and from single-site PFD files in all four layouts.
#include "conversions/CarrierConversion.h"

#include "assignments/Assignment.h"
#include "ConversionFixtures.h"
#include "FailingAllocations.h"
#include "base/ReleaseThread.h"
#include "pfd/SitePFDFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

using ConversionFixtures::PfdLayoutKind;

namespace {

// The extraction tests below expect these colours by mode: Red for "T" and "T/R", Blue for a
// receiver such as "R".
const wxColour Red(255, 0, 0);
const wxColour Blue(0, 0, 255);

// Checks what every converted carrier shares, whichever reader made it: kind B, entered by its
// bandwidth and roll-off exactly 1. Callers then check only frequency, bandwidth, level and label.
void ExpectBandwidthCarrier(const CCarrier& carrier)
{
    EXPECT_EQ(carrier.Kind, CarrierKind::B);
    EXPECT_EQ(carrier.RateEntry, CarrierRateEntry::Bandwidth);
    EXPECT_EQ(carrier.Rolloff, 1.0);
    // Derived from the bandwidth with roll-off 1.
    EXPECT_DOUBLE_EQ(carrier.SymbolRateMsps, carrier.BandwidthMHz);
}

// The three carriers of a single-site PFD file of the fixture's transmitters, in file
// order, whether the file is a fixture's or the program's own; levels within eirpTolerance.
void ExpectPfdCarriers(const CCarrierList& list, double eirpTolerance)
{
    // Asserted rather than expected, so the walk below never steps past the list's end when a
    // reader gives too few carriers.
    ASSERT_EQ(list.size(), 3u);
    const struct {
        double freqMHz;
        double bandwidthMHz;
        double eirp;
        const char* label;
    } expected[] = {
        // -150 dBW/m²/Hz over 25 kHz; the tab and the double blank become one blank
        // each; the quote and the comma of the licensee survive.
        {7250, 0.025, -150 + 10 * std::log10(25000.0), "North Ridge Hill\tAcme \"Radio\", Pty"},
        // "N/A" or -999: no PFD was computed, so no level.
        {7300, 0.025, -999, "Mt Nowhere\tNation Net"},
        // No bandwidth: no finite level.
        {7400, 0, -999, "Zero Width\tNation Net"},
    };
    // The iterator advances in step with the expected table, so each entry is checked against the
    // carrier at the same position in file order.
    auto carrier = list.begin();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.label);
        EXPECT_DOUBLE_EQ(carrier->FrequencyMHz, e.freqMHz);
        EXPECT_DOUBLE_EQ(carrier->BandwidthMHz, e.bandwidthMHz);
        // Worked level for the first row: -150 + 10·log10(25000) = -150 + 43.9794 = -106.0206. A
        // file that holds the PFD with three decimals stays within 0.0005 of it.
        EXPECT_NEAR(carrier->ActualEIRP, e.eirp, eirpTolerance);
        // The expected bytes are UTF-8, so they are made into a wxString the same way before
        // comparing. The label is the location, a tab, then the licensee.
        EXPECT_EQ(carrier->Label, wxString::FromUTF8(e.label));
        ++carrier;
    }
}

} // namespace

TEST(CarrierConversion, ExtractionRowsBecomeColouredCarriersWithoutLevel)
{
    TestSupport::TempDir folder;
    const wxString path = folder.File("Perth north.extraction.csv");
    // MapRows gives the fixture's rows in the extraction layout. The assert stops the test if the
    // file could not be written.
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, ConversionFixtures::MapRows()));

    CCarrierList list;
    // ReadExtraction adds to the given list and reports through ReadStatus; only Read means
    // carriers were taken.
    ASSERT_EQ(CarrierConversion::ReadExtraction(path, list), CarrierConversion::ReadStatus::Read);
    // Every row, receivers and rows without a position included, in file order.
    ASSERT_EQ(list.size(), 7u);
    const struct {
        double freqMHz;
        const char* label;
        wxColour colour;
    } expected[] = {
        {7250, "\t  Acme \t Radio  ", Blue},
        {450, "Perth  CBD\tPerth Radio", Red},
        {7250, "Sydney Tower\tAcme Radio", Red},
        {451, "Perth East\tPerth Radio", Red}, // "T/R" is no receiver
        {460, "Australia Wide Tx\tNation Net", Red},
        {461, "Australia Wide Rx\tNation Net", Blue},
        {470, "On the line\tEdge Co", Red},
    };
    auto carrier = list.begin();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.label);
        EXPECT_DOUBLE_EQ(carrier->FrequencyMHz, e.freqMHz);
        // The same 0.025 MHz for every row, which the span check below relies on.
        EXPECT_DOUBLE_EQ(carrier->BandwidthMHz, 0.025);
        // An extraction holds no PFD, so each carrier gets -999, the value these tests use for no
        // level.
        EXPECT_EQ(carrier->ActualEIRP, -999);
        EXPECT_EQ(carrier->Label, e.label);
        EXPECT_TRUE(carrier->ColourSet);
        EXPECT_EQ(carrier->Colour, e.colour);
        ExpectBandwidthCarrier(*carrier);
        ++carrier;
    }
    // The span runs from half a bandwidth below the lowest carrier to half above the highest: 450
    // - 0.025/2 = 449.9875 MHz and 7250 + 0.0125 = 7250.0125 MHz.
    EXPECT_NEAR(list.SpanStartMHz, 450 - 0.0125, 1e-9);
    EXPECT_NEAR(list.SpanEndMHz, 7250 + 0.0125, 1e-9);
    // With every level at -999, the list's EIRP density is marked not valid.
    EXPECT_FALSE(list.EIRPDensityValid);
}

// A row whose designator states no bandwidth gave a carrier of 0.000 kHz where the
// extraction holds the register's bandwidth in column 66: the carrier takes it, and a
// designator that states one still wins.
TEST(CarrierConversion, ExtractionCarriersTakeTheWrittenBandwidthWithoutDesignator)
{
    TestSupport::TempDir folder;
    const wxString path = folder.File("written.extraction.csv");
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(1, 0, "T", 473.775e6, -30, 150, "A", "B"));
    // An empty designator leaves only column 66, so 11000 Hz gives 0.011 MHz.
    rows.back().emission = "";
    rows.back().emission_bandwidth = 11000;
    rows.push_back(ConversionFixtures::Row(2, 0, "R", 474e6, -30, 150, "C", "D"));
    // "F3E" states a class but no bandwidth, so column 66's 7600 Hz gives 0.0076 MHz.
    rows.back().emission = "F3E";
    rows.back().emission_bandwidth = 7600;
    rows.push_back(ConversionFixtures::Row(3, 0, "T", 475e6, -30, 150, "E", "F"));
    // Only column 66 is set here, so the fixture's own designator stays in place.
    rows.back().emission_bandwidth = 7600;
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, rows));

    CCarrierList list;
    ASSERT_EQ(CarrierConversion::ReadExtraction(path, list), CarrierConversion::ReadStatus::Read);
    ASSERT_EQ(list.size(), 3u);
    auto carrier = list.begin();
    EXPECT_DOUBLE_EQ((carrier++)->BandwidthMHz, 0.011);
    EXPECT_DOUBLE_EQ((carrier++)->BandwidthMHz, 0.0076);
    // 25K0F3E: the designator's 25 kHz, whatever column 66 says.
    EXPECT_DOUBLE_EQ((carrier++)->BandwidthMHz, 0.025);

    TestSupport::CapturingLog log;
    // Saved with empty header and generator texts. The lines below are searched for anywhere in
    // the file.
    ASSERT_TRUE(list.SaveCarrierFile(folder.File("written.carriers"), "", ""));
    const std::string text = TestSupport::ReadBytes(folder.File("written.carriers"));
    // Each carrier line starts with the frequency in MHz to six decimals and the bandwidth in kHz
    // to three, so 0.011 MHz is written 11.000.
    for (const char* line : {"473.775000,11.000,", "474.000000,7.600,", "475.000000,25.000,"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(CarrierConversion, ExtractionReadKeepsALastLineWithoutLineEnd)
{
    TestSupport::TempDir folder;
    const wxString path = folder.File("two.extraction.csv");
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(1, 0, "T", 100e6, -30, 150, "A", "B"));
    rows.push_back(ConversionFixtures::Row(2, 0, "R", 200e6, -30, 150, "C", "D"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, rows));
    // The writer ends each row with CR LF. Replacing the last one with two adds a blank line after
    // the last row, which must give no carrier.
    std::string bytes = TestSupport::ReadBytes(path);
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    TestSupport::WriteBytes(path, bytes.substr(0, bytes.size() - 2) + "\r\n\r\n");
    CCarrierList withBlank;
    ASSERT_EQ(CarrierConversion::ReadExtraction(path, withBlank), CarrierConversion::ReadStatus::Read);
    EXPECT_EQ(withBlank.size(), 2u);

    // Dropping the final CR LF leaves the last row unterminated. It must still be read, as the 200
    // MHz carrier at the back shows.
    TestSupport::WriteBytes(path, bytes.substr(0, bytes.size() - 2));
    CCarrierList list;
    ASSERT_EQ(CarrierConversion::ReadExtraction(path, list), CarrierConversion::ReadStatus::Read);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back().FrequencyMHz, 200);
}

TEST(CarrierConversion, ExtractionHeaderAloneGivesNoCarrier)
{
    TestSupport::TempDir folder;
    const wxString path = folder.File("empty.extraction.csv");
    // An AssignList with no rows gives a file of only the header line.
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, AssignList()));
    CCarrierList list;
    // A header alone is still a file of its kind: the status is Read and the list stays empty.
    EXPECT_EQ(CarrierConversion::ReadExtraction(path, list), CarrierConversion::ReadStatus::Read);
    EXPECT_TRUE(list.empty());
    // The same list is reused here. A missing file gives OpenFailed from both readers, apart from
    // NotOfItsKind, which needs a file that opened.
    EXPECT_EQ(CarrierConversion::ReadExtraction(folder.File("missing.csv"), list),
              CarrierConversion::ReadStatus::OpenFailed);
    EXPECT_EQ(CarrierConversion::ReadPfd(folder.File("missing.pfd.csv"), list),
              CarrierConversion::ReadStatus::OpenFailed);
}

TEST(CarrierConversion, PfdFilesOfAllFourLayouts)
{
    // Each layout states which optional column groups its header holds. The reader must find the
    // same flags from the header alone.
    const struct {
        const char* name;
        PfdLayoutKind kind;
        bool altitude;
        bool azimuth;
    } layouts[] = {
        {"the program's layout", PfdLayoutKind::Current, true, true},
        {"no altitude", PfdLayoutKind::NoAltitude, false, true},
        {"no azimuth", PfdLayoutKind::NoAzimuth, true, false},
        {"neither (oldest)", PfdLayoutKind::NoAltitudeAzimuth, false, false},
    };
    TestSupport::TempDir folder;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string text = ConversionFixtures::PfdFile(layout.kind);
        // Skips the first three bytes of the fixture's text and stops before the first CR LF, so
        // LayoutOf sees only the title line.
        const wxString header = wxString::FromUTF8(text.substr(3, text.find("\r\n") - 3));
        // LayoutOf gives no value for a header it does not know. Its flags tell whether the
        // altitude and azimuth columns are present.
        const std::optional<CarrierConversion::PfdLayout> read = CarrierConversion::LayoutOf(header);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->AltitudeColumns, layout.altitude);
        EXPECT_EQ(read->AzimuthColumns, layout.azimuth);

        const wxString path = folder.File("site.pfd.csv");
        // The same path is overwritten for each layout, and each read goes into a fresh list.
        TestSupport::WriteBytes(path, text);
        CCarrierList list;
        ASSERT_EQ(CarrierConversion::ReadPfd(path, list), CarrierConversion::ReadStatus::Read);
        // The receive-site row and the parameter block give none; the last row counts
        // also without its line end.
        ASSERT_EQ(list.size(), 3u);
        ExpectPfdCarriers(list, 1e-9);
        for (const auto& carrier : list) {
            SCOPED_TRACE(carrier.Label.utf8_string());
            // PFD carriers carry no colour: the flag is unset and the colour itself is not valid,
            // unlike extraction carriers.
            EXPECT_FALSE(carrier.ColourSet);
            EXPECT_FALSE(carrier.Colour.IsOk());
            ExpectBandwidthCarrier(carrier);
        }
        // The first row's -150 dBW/m²/Hz over 0.025 MHz gives -150 + 43.9794 = -106.0206 dBW.
        EXPECT_NEAR(list.front().ActualEIRP, -106.021, 0.0005);
        EXPECT_TRUE(list.EIRPDensityValid);
    }
}

TEST(CarrierConversion, PfdFileOfTheProgramsOwnWriterRoundTrips)
{
    AssignList list;
    // Builds one assignment per call, with the bandwidth turned from MHz into Hz. Distance,
    // azimuth and altitude are filled so every column of the program's layout gets a value.
    const auto transmitter = [&](const char* mode, const char* location, const char* licensee, double freqMHz,
                                 double bandwidthMHz, double pfd) {
        Assignment a = ConversionFixtures::Row(1, 0, mode, freqMHz * 1e6, -33.8, 151.1, location, licensee, 30);
        a.emission_bandwidth = bandwidthMHz * 1e6;
        a.pfd = pfd;
        a.distance = 12.5;
        a.azimuth = 45;
        a.altitude = 120;
        list.push_back(a);
    };
    // The tab and double blank in the location, and the quote and comma in the licensee, test
    // cleaning and quoting on their way through the file.
    transmitter("T", "North\tRidge  Hill", "Acme \"Radio\", Pty", 7250, 0.025, -150);
    transmitter("R", "Receiver only", "Nobody", 7260, 0.025, -140); // a receiver has no row
    transmitter("T/R", "Mt Nowhere", "Nation Net", 7300, 0.025, -999); // no PFD computed
    // Zero bandwidth: its PFD is written, but no finite EIRP comes back.
    transmitter("T", "Zero Width", "Nation Net", 7400, 0, -140);

    TestSupport::TempDir folder;
    const wxString path = folder.File("Perth north.pfd.csv");
    SitePFDFile writer;
    // Write takes the receive site, a level, the assignments and two paths. The PFD file goes to
    // path, which is then read back.
    ASSERT_TRUE(writer.Write({-33.8688, 151.2093, 50, "Test Site"}, -150, list, folder.File("in.extraction.csv"),
                             path));
    CCarrierList carriers;
    ASSERT_EQ(CarrierConversion::ReadPfd(path, carriers), CarrierConversion::ReadStatus::Read);
    // Four assignments go in and three carriers come out, since the receiver gets no row.
    ASSERT_EQ(carriers.size(), 3u);
    // The file holds the PFD with three decimals.
    ExpectPfdCarriers(carriers, 0.0005);
}

// A KML picked as an extraction gave a map of circles and carriers of 0 MHz; any file
// whose first line is not a header of its kind is now refused, and keeps the list as it was.
TEST(CarrierConversion, FilesOfAnotherKindAreRefused)
{
    TestSupport::TempDir folder;
    // A KML document whose first line is an XML declaration, not a CSV header.
    const std::string kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml><Document><Placemark><Point>"
                            "<coordinates>151.2,-33.8</coordinates></Point></Placemark></Document></kml>\n";
    const std::string pfd = ConversionFixtures::PfdFile(PfdLayoutKind::Current);
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(1, 0, "T", 100e6, -30, 150, "A", "B"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(folder.File("real.extraction.csv"), rows));
    // The bytes of a real one-row extraction from the fixture writer, used as input for both
    // readers.
    const std::string extraction = TestSupport::ReadBytes(folder.File("real.extraction.csv"));
    const struct {
        const char* name;
        std::string bytes;
        bool asExtraction;
        CarrierConversion::ReadStatus status;
    } cases[] = {
        {"KML as extraction", kml, true, CarrierConversion::ReadStatus::NotOfItsKind},
        {"PFD file as extraction", pfd, true, CarrierConversion::ReadStatus::NotOfItsKind},
        {"empty file as extraction", "", true, CarrierConversion::ReadStatus::NotOfItsKind},
        {"extraction as PFD file", extraction, false, CarrierConversion::ReadStatus::NotOfItsKind},
        {"KML as PFD file", kml, false, CarrierConversion::ReadStatus::NotOfItsKind},
        {"empty file as PFD file", "", false, CarrierConversion::ReadStatus::NotOfItsKind},
        {"extraction", extraction, true, CarrierConversion::ReadStatus::Read},
        {"PFD file", pfd, false, CarrierConversion::ReadStatus::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = folder.File("input.csv");
        TestSupport::WriteBytes(path, c.bytes);
        CCarrierList list;
        // The list starts with one carrier, so a refused read can be seen to leave it untouched.
        list.AddCarrier(CarrierConversion::BandwidthCarrier(1000, 1, -999, "already there"));
        const CarrierConversion::ReadStatus status =
            c.asExtraction ? CarrierConversion::ReadExtraction(path, list) : CarrierConversion::ReadPfd(path, list);
        EXPECT_EQ(status, c.status);
        // A refused read keeps exactly the carrier that was there. A successful read adds to the
        // list, so the one-row extraction gives more than one carrier.
        if (status != CarrierConversion::ReadStatus::Read) {
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list.front().Label, "already there");
        }
        else {
            EXPECT_GT(list.size(), 1u);
        }
    }
}

TEST(CarrierConversion, PfdHeadersOfNoLayoutAreRefused)
{
    // The title line of the program's own layout, with altitude, antenna height and both azimuth
    // columns.
    const std::string current =
        "\"Latitude\",\"Longitude\",\"Altitude\",\"Antenna Height\",\"Location\",\"Licensee\",\"Licence Type\","
        "\"Category\",\"Frequency(MHz)\",\"Bandwidth(MHz)\",\"Distance(km)\",\"Azimuth(True)\",\"Azimuth(magnetic)\","
        "\"PFD at receive site from each transmitter (dBW/Hz/m2)).\"";
    // Returns the current header with the first occurrence of part erased. Each part passed below
    // is in the header, so find succeeds.
    auto without = [&current](const std::string& part) {
        std::string header = current;
        header.erase(header.find(part), part.size());
        return header;
    };
    // In "a title renamed", the erase joins the frequency and bandwidth titles into one, so a
    // column title is lost. "a title more" adds a column no layout has. Unquoted titles of the
    // oldest layout are still accepted.
    const struct {
        const char* name;
        std::string header;
        bool layout;
    } cases[] = {
        {"the program's own", current, true},
        // An older file may name its PFD column otherwise.
        {"another PFD title", without("at receive site from each transmitter "), true},
        {"unquoted titles",
         "Latitude,Longitude,Location,Licensee,Licence Type,Category,Frequency(MHz),Bandwidth(MHz),Distance(km),PFD",
         true},
        {"one of a pair missing", without("\"Antenna Height\","), false},
        {"an azimuth missing", without("\"Azimuth(True)\","), false},
        {"a title renamed", without("(MHz)\",\"Bandwidth"), false},
        {"no PFD title", without(",\"PFD at receive site from each transmitter (dBW/Hz/m2)).\""), false},
        {"a title more", current + ",\"Note\"", false},
        {"the extraction header", ExtractHeader, false},
        {"XML", "<?xml version=\"1.0\"?>", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only whether some layout is found is checked here; its flags are checked in
        // PfdFilesOfAllFourLayouts.
        EXPECT_EQ(CarrierConversion::LayoutOf(wxString::FromUTF8(c.header)).has_value(), c.layout);
    }
}

// A quoted line break in a location made the row two carriers, one of them at 0 MHz.
TEST(CarrierConversion, ExtractionRowsKeepAQuotedLineBreakInTheirField)
{
    TestSupport::TempDir folder;
    const wxString path = folder.File("breaks.extraction.csv");
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(1, 0, "T", 450e6, -30, 150, "Hill", "Acme"));
    rows.push_back(ConversionFixtures::Row(2, 0, "T", 460e6, -30, 150, "Tower", "Beta"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, rows));
    std::string bytes = TestSupport::ReadBytes(path);
    // The writer never writes one, but files edited elsewhere hold them.
    bytes.replace(bytes.find("\"Hill\""), 6, "\"Hill\r\nTop\"");
    TestSupport::WriteBytes(path, bytes);
    CCarrierList list;
    ASSERT_EQ(CarrierConversion::ReadExtraction(path, list), CarrierConversion::ReadStatus::Read);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list.front().FrequencyMHz, 450);
    // The CR LF inside the quotes comes back as one LF in the label, and the row stays one
    // carrier.
    EXPECT_EQ(list.front().Label, "Hill\nTop\tAcme");
    EXPECT_DOUBLE_EQ(list.back().FrequencyMHz, 460);
}

// Such numbers gave "inf" in the carrier file and null in its JSON.
TEST(CarrierConversion, PfdNumbersThatAreNotFiniteGiveNoValue)
{
    // With neither altitude nor azimuth columns, a row is latitude, longitude, four quoted texts,
    // then frequency, bandwidth, distance and PFD.
    const CarrierConversion::PfdLayout oldest{false, false};
    const struct {
        const char* name;
        const char* numbers; // frequency, bandwidth, distance and PFD
        double freqMHz;
        double bandwidthMHz;
        double eirp; // -999: none
    } cases[] = {
        {"finite", "7250,0.025,12.3,-150.000", 7250, 0.025, -150 + 10 * std::log10(25000.0)},
        {"PFD beyond the double range", "7250,0.025,12.3,1e999", 7250, 0.025, -999},
        {"PFD far below it", "7250,0.025,12.3,-1e999", 7250, 0.025, -999},
        {"frequency beyond the range", "1e400,0.025,12.3,-150", 0, 0.025, -150 + 10 * std::log10(25000.0)},
        {"bandwidth beyond the range", "7250,1e400,12.3,-150", 7250, 0, -999},
        // Finite in MHz, beyond the range in Hz: its EIRP overflowed.
        {"bandwidth too large for Hz", "7250,1e305,12.3,-150", 7250, 0, -999},
    };
    // Traced cases: 1e999 as PFD is no finite double, so the level is -999. 1e400 as frequency
    // gives 0 MHz while the level is still computed from the bandwidth. 1e305 MHz is finite, but
    // times 1e6 for Hz it overflows, giving bandwidth 0 and no level.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // FromPfdRow converts one row text with the given layout, without any file.
        const CCarrier carrier =
            CarrierConversion::FromPfdRow(wxString("-33.8,151.1,\"L\",\"P\",\"T\",\"C\",") + c.numbers, oldest);
        EXPECT_EQ(carrier.FrequencyMHz, c.freqMHz);
        EXPECT_EQ(carrier.BandwidthMHz, c.bandwidthMHz);
        EXPECT_EQ(carrier.ActualEIRP, c.eirp);
        // Whatever was refused, the derived symbol rates and the bandwidth in kHz stay finite.
        EXPECT_TRUE(std::isfinite(carrier.SymbolRateMsps));
        EXPECT_TRUE(std::isfinite(carrier.SymbolratekSps));
        EXPECT_TRUE(std::isfinite(carrier.BandwidthMHz * 1000));
    }
}

// Locations and licensees holding line breaks came back as two carriers of 0 MHz each.
TEST(CarrierConversion, PfdFileWhoseNamesHoldLineBreaksConvertsRowForRow)
{
    AssignList list;
    // The location holds CR LF and the licensee a lone LF; the writer turns each break into one
    // blank.
    Assignment a = ConversionFixtures::Row(1, 0, "T", 450e6, -33.8, 151.1, "Mt\r\nTop", "Acme\nRadio", 30);
    a.pfd = -150;
    list.push_back(a);
    // A lone CR in the location.
    Assignment b = ConversionFixtures::Row(2, 0, "T", 460e6, -33.9, 151.2, "Low\rSite", "Beta", 30);
    b.pfd = -140;
    list.push_back(b);
    TestSupport::TempDir folder;
    const wxString path = folder.File("breaks.pfd.csv");
    // The receive site's name also holds a break, yet the reader still gives exactly one carrier
    // per transmitter row.
    ASSERT_TRUE(SitePFDFile().Write({-33.8688, 151.2093, 50, "Rx\nSite"}, -140, list,
                                    folder.File("in.extraction.csv"), path));
    CCarrierList carriers;
    ASSERT_EQ(CarrierConversion::ReadPfd(path, carriers), CarrierConversion::ReadStatus::Read);
    ASSERT_EQ(carriers.size(), 2u);
    EXPECT_DOUBLE_EQ(carriers.front().FrequencyMHz, 450);
    // "Mt\r\nTop" becomes "Mt Top": a CR LF pair gives a single blank.
    EXPECT_EQ(carriers.front().Label, "Mt Top\tAcme Radio");
    EXPECT_DOUBLE_EQ(carriers.back().FrequencyMHz, 460);
    EXPECT_EQ(carriers.back().Label, "Low Site\tBeta");
}

// A transmitter whose position is unreadable has its position, distance and azimuths
// empty in the PFD file, where they were the zeros of an assignment without a position;
// its row still becomes its own carrier, each value read from its place.
TEST(CarrierConversion, PfdRowsOfUnreadablePositionsConvertAsEveryRow)
{
    AssignList list;
    Assignment damaged = ConversionFixtures::Row(1, 0, "T", 450e6, 0, 0, "Typo Hill", "Acme", 30);
    // Marked unreadable with a position of zeros; the writer leaves its position, distance and
    // azimuths empty.
    damaged.position_unreadable = true;
    damaged.emission_bandwidth = 25e3;
    // No run gives such a row a PFD; one written there is read from its place.
    damaged.pfd = -150;
    list.push_back(damaged);
    // The same assignment again, with no PFD and another frequency, so two rows share a label but
    // not a frequency.
    damaged.pfd = NoPFD;
    damaged.freq_ass = 455e6;
    list.push_back(damaged);
    Assignment sited = ConversionFixtures::Row(2, 0, "T", 460e6, -33.9, 151.2, "Low Site", "Beta", 30);
    sited.emission_bandwidth = 25e3;
    sited.pfd = -140;
    list.push_back(sited);
    TestSupport::TempDir folder;
    const wxString path = folder.File("typo.pfd.csv");
    ASSERT_TRUE(SitePFDFile().Write({-33.8688, 151.2093, 50, "Rx Site"}, -140, list, folder.File("in.extraction.csv"),
                                    path));
    CCarrierList carriers;
    ASSERT_EQ(CarrierConversion::ReadPfd(path, carriers), CarrierConversion::ReadStatus::Read);
    ASSERT_EQ(carriers.size(), 3u);
    const struct {
        double freqMHz;
        double eirp;
        const char* label;
    } expected[] = {
        {450, -150 + 10 * std::log10(25000.0), "Typo Hill\tAcme"},
        {455, -999, "Typo Hill\tAcme"},
        {460, -140 + 10 * std::log10(25000.0), "Low Site\tBeta"},
    };
    // Expected levels: at 450 MHz, -150 + 43.979 = -106.021; at 460 MHz, -140 + 43.979 = -96.021.
    // The 455 MHz row has none.
    auto carrier = carriers.begin();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.freqMHz);
        EXPECT_DOUBLE_EQ(carrier->FrequencyMHz, e.freqMHz);
        EXPECT_DOUBLE_EQ(carrier->BandwidthMHz, 0.025);
        EXPECT_NEAR(carrier->ActualEIRP, e.eirp, 0.0005);
        EXPECT_EQ(carrier->Label, e.label);
        ++carrier;
    }
}

TEST(CarrierConversion, PfdTextCleaningIsOnePass)
{
    // A tab becomes a blank, and a pair of blanks becomes one.
    EXPECT_EQ(CarrierConversion::CleanPfdText("a\tb"), "a b");
    EXPECT_EQ(CarrierConversion::CleanPfdText("a  b"), "a b");
    // The tab counts as a blank, and that pair of blanks collapses in the same pass.
    EXPECT_EQ(CarrierConversion::CleanPfdText("a\t b"), "a b");
    // Three blanks give two: only the first pair collapses, and the result is not cleaned again.
    EXPECT_EQ(CarrierConversion::CleanPfdText("a   b"), "a  b");
    EXPECT_EQ(CarrierConversion::CleanPfdText("plain"), "plain");
}

TEST(CarrierConversion, EirpFromPfd)
{
    // EIRP is the PFD plus 10·log10 of the bandwidth in Hz: -150 + 10·log10(25000) = -106.0206.
    EXPECT_NEAR(CarrierConversion::EirpFromPfd(-150, 0.025), -106.0206, 1e-4);
    // -160 + 10·log10(1e6) = -160 + 60 = -100.
    EXPECT_NEAR(CarrierConversion::EirpFromPfd(-160, 1), -100, 1e-12);
    // Zero, negative or NaN bandwidth, a NaN PFD, and a bandwidth that overflows in Hz all give
    // -999.
    EXPECT_EQ(CarrierConversion::EirpFromPfd(-150, 0), -999);
    EXPECT_EQ(CarrierConversion::EirpFromPfd(-150, -1), -999);
    EXPECT_EQ(CarrierConversion::EirpFromPfd(-150, std::nan("")), -999);
    EXPECT_EQ(CarrierConversion::EirpFromPfd(std::nan(""), 1), -999);
    EXPECT_EQ(CarrierConversion::EirpFromPfd(-150, 1e305), -999);
}

TEST(CarrierConversion, PfdNumbersIgnoreACommaLocale)
{
    // de_DE writes a comma as the decimal separator. The test is skipped where that locale cannot
    // be set.
    TestSupport::ScopedLocale german("de_DE.UTF-8");
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const CCarrier carrier = CarrierConversion::FromPfdRow(
        "-33.8,151.1,\"L\",\"P\",\"T\",\"C\",7250.5,0.025,12.3,-150.000", CarrierConversion::PfdLayout{false, false});
    // The row's dot decimals still read as 7250.5 and -150, so parsing does not follow the active
    // locale.
    EXPECT_DOUBLE_EQ(carrier.FrequencyMHz, 7250.5);
    EXPECT_NEAR(carrier.ActualEIRP, -106.0206, 1e-4);
}

TEST(CarrierConversion, ExtractionCarrierOfOneAssignment)
{
    Assignment receiver = ConversionFixtures::Row(1, 0, "R", 7250e6, -30, 150, "Mt A", "Lic B");
    // 28e6 Hz gives 28 MHz, and with roll-off 1 the symbol rate is 28 Msps, which is 28000 kSps.
    receiver.emission_bandwidth = 28e6;
    const CCarrier carrier = CarrierConversion::FromAssignment(receiver);
    // Mode "R" gives blue; changing only the mode to "T" gives red.
    EXPECT_EQ(carrier.Colour, Blue);
    EXPECT_EQ(carrier.Label, "Mt A\tLic B");
    EXPECT_DOUBLE_EQ(carrier.BandwidthMHz, 28);
    EXPECT_DOUBLE_EQ(carrier.SymbolratekSps, 28000);
    receiver.mode = "T";
    EXPECT_EQ(CarrierConversion::FromAssignment(receiver).Colour, Red);
}

// An assignment whose assigned frequency is 0 was found by its carrier frequency: its
// carrier stands there, not at 0 MHz.
TEST(CarrierConversion, ACarrierTakesTheCarrierFrequencyWhenNoneIsAssigned)
{
    const struct {
        const char* name;
        double freqAssHz;
        double freqCarHz;
        double carrierMHz;
    } rows[] = {
        {"assigned frequency", 455e6, 455.0125e6, 455},
        {"assigned 0: the carrier frequency", 0, 455.0125e6, 455.0125},
        {"assigned below 0: the carrier frequency", -1, 455.0125e6, 455.0125},
        {"neither: 0", 0, 0, 0},
    };
    // The assigned frequency is used when it is above 0, otherwise the carrier frequency, and 0
    // when both are 0. For example, 455.0125e6 Hz gives 455.0125 MHz.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Assignment a = ConversionFixtures::Row(1, 0, "T", row.freqAssHz, -30, 150, "Mt A", "Lic B");
        a.freq_car = row.freqCarHz;
        EXPECT_DOUBLE_EQ(CarrierConversion::FromAssignment(a).FrequencyMHz, row.carrierMHz);
    }
}

// A read the user cancelled keeps nothing of the file, whatever the list held before. The
// carriers read go to the release thread: freed where the reading stopped, those of a
// register-wide extraction held the cancel up for over a second.
TEST(CarrierConversion, ACancelledReadKeepsNothing)
{
    TestSupport::TempDir folder;
    const wxString extraction = folder.File("many.extraction.csv");
    AssignList rows;
    // Three times the check interval, so the cancel callback is asked at least twice before the
    // end.
    for (size_t i = 0; i < 3 * CarrierConversion::CancelCheckRows; ++i)
        rows.push_back(ConversionFixtures::Row(static_cast<int>(i), 0, "T", 400e6 + 25e3 * i, -30, 150, "A", "B"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(extraction, rows));
    const wxString pfd = folder.File("many.pfd.csv");
    std::string text = ConversionFixtures::PfdFile(PfdLayoutKind::Current);
    // A row in the program's layout: fourteen fields, with altitude, antenna height and two
    // azimuths around the PFD.
    const std::string row = "-33.8,151.1,100,20,\"L\",\"P\",\"T\",\"C\",7250.5,0.025,12.3,45.0,33.0,-150.000\r\n";
    for (size_t i = 0; i < 3 * CarrierConversion::CancelCheckRows; ++i)
        text += row;
    TestSupport::WriteBytes(pfd, text);

    for (const bool fromExtraction : {true, false}) {
        SCOPED_TRACE(fromExtraction ? "extraction" : "PFD file");
        CCarrierList list;
        list.AddCarrier(CarrierConversion::BandwidthCarrier(100, 1, -999, "kept"));
        int asked = 0;
        // Answers true on its second question only, so the read stops partway through the file.
        const auto cancelled = [&asked]() { return ++asked == 2; };
        const CarrierConversion::ReadStatus status = fromExtraction
                                                         ? CarrierConversion::ReadExtraction(extraction, list, cancelled)
                                                         : CarrierConversion::ReadPfd(pfd, list, cancelled);
        EXPECT_EQ(status, CarrierConversion::ReadStatus::Cancelled);
        // Exactly two questions: the reader stops at the first true answer.
        EXPECT_EQ(asked, 2);
        // Only the carrier placed before the read remains; none of those read before the cancel
        // are kept.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().Label, "kept");
        // Asked, never cancelled: the whole file.
        CCarrierList whole;
        EXPECT_EQ(fromExtraction ? CarrierConversion::ReadExtraction(extraction, whole, [] { return false; })
                                 : CarrierConversion::ReadPfd(pfd, whole, [] { return false; }),
                  CarrierConversion::ReadStatus::Read);
        // At least, not exactly, since the PFD fixture's own rows come before the added ones.
        EXPECT_GE(whole.size(), 3 * CarrierConversion::CancelCheckRows);
    }
}

// Both readers tell the bytes read of the file's size as they go (the reading of a
// register-wide extraction showed a pulsing bar for a minute), ending at the whole file.
TEST(CarrierConversion, AReadTellsTheShareOfTheFileRead)
{
    TestSupport::TempDir folder;
    const wxString extraction = folder.File("many.extraction.csv");
    AssignList rows;
    // Two full check intervals and a remainder, so progress is told at the start, twice in between
    // and at the end.
    for (size_t i = 0; i < 2 * CarrierConversion::CancelCheckRows + 100; ++i)
        rows.push_back(ConversionFixtures::Row(static_cast<int>(i), 0, "T", 400e6 + 25e3 * i, -30, 150, "A", "B"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(extraction, rows));
    const wxString pfd = folder.File("many.pfd.csv");
    std::string text = ConversionFixtures::PfdFile(PfdLayoutKind::Current);
    const std::string row = "-33.8,151.1,100,20,\"L\",\"P\",\"T\",\"C\",7250.5,0.025,12.3,45.0,33.0,-150.000\r\n";
    for (size_t i = 0; i < 2 * CarrierConversion::CancelCheckRows + 100; ++i)
        text += row;
    TestSupport::WriteBytes(pfd, text);

    for (const bool fromExtraction : {true, false}) {
        SCOPED_TRACE(fromExtraction ? "extraction" : "PFD file");
        const wxString path = fromExtraction ? extraction : pfd;
        // The total told must be the file's size in bytes.
        const uint64_t size = TestSupport::ReadBytes(path).size();
        std::vector<std::pair<uint64_t, uint64_t>> told;
        // ProgressReport takes bytes done and the total, and each report is kept for the checks
        // below. The {} passed with it means no cancel callback.
        const ProgressReport progress = [&told](uint64_t done, uint64_t total) { told.emplace_back(done, total); };
        CCarrierList list;
        EXPECT_EQ(fromExtraction ? CarrierConversion::ReadExtraction(path, list, {}, progress)
                                 : CarrierConversion::ReadPfd(path, list, {}, progress),
                  CarrierConversion::ReadStatus::Read);
        // At the start, after 4,096 and 8,192 rows, at the end.
        ASSERT_EQ(told.size(), 4u);
        for (size_t i = 0; i < told.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(told[i].second, size);
            if (i > 0) {
                EXPECT_GT(told[i].first, told[i - 1].first);
            }
        }
        // After the first interval, 4096 of the 8292 rows are read, so the bytes done are near
        // that share of the file. The tolerance covers the header and unequal row lengths.
        EXPECT_NEAR(static_cast<double>(told[1].first) / static_cast<double>(size), 4096.0 / 8292, 0.01);
        // The last report is the whole file.
        EXPECT_EQ(told.back().first, size);
    }
}

// The carrier file's write told only its elapsed time. Through the conversion it tells the
// carriers passed of the list's from none on, never back and never past the list, as the
// map writers tell their items, and writes the bytes of the list's own save. The text
// writer asks after each CancelCheckEntries carriers; the JSON writer's questions are its
// own.
TEST(CarrierConversion, ASaveTellsTheCarriersPassed)
{
    const uint64_t each = CCarrierList::CancelCheckEntries;
    // For the text writer: 10 carriers give only the report at 0, and exactly one interval gives 0
    // and each. A cancel at the first question still lets the report at each through before the
    // save stops.
    const struct {
        const char* name;
        uint64_t carriers;
        bool cancelled;               // at the first question
        std::vector<uint64_t> told;   // what the text writer tells
    } cases[] = {
        {"fewer than between two questions", 10, false, {0}},
        {"as many as between two questions", each, false, {0, each}},
        {"two questions and some", 2 * each + 100, false, {0, each, 2 * each}},
        {"cancelled", 2 * each + 100, true, {0, each}},
    };
    TestSupport::TempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCarrierList list;
        for (uint64_t i = 0; i < c.carriers; ++i)
            list.AddCarrier(CarrierConversion::BandwidthCarrier(400 + 0.025 * static_cast<double>(i), 0.025, -999, "Site"));
        // The extension selects the writer: .carriers for text, .carrierjson for JSON.
        for (const wxString name : {"out.carriers", "out.carrierjson"}) {
            SCOPED_TRACE(name);
            const wxString path = folder.File(name);
            std::vector<uint64_t> told;
            // The conversion's save takes the list, the path, the header and generator texts, a
            // cancel callback and a progress callback.
            const bool saved = CarrierConversion::SaveCarrierFile(
                list, path, "header", "generator", [&c]() { return c.cancelled; },
                [&told, &c](uint64_t done, uint64_t total) {
                    // The total told is always the number of carriers in the list.
                    EXPECT_EQ(total, c.carriers);
                    told.push_back(done);
                });
            EXPECT_EQ(saved, !c.cancelled);
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told.front(), 0u);
            for (size_t i = 1; i < told.size(); ++i) {
                EXPECT_GE(told[i], told[i - 1]);
                EXPECT_LE(told[i], c.carriers);
            }
            // Only the text writer's reports are fixed exactly; the JSON writer is held only to
            // the rules above.
            if (name == "out.carriers") {
                EXPECT_EQ(told, c.told);
            }
            if (c.cancelled) {
                // A cancelled save leaves no file at its path.
                EXPECT_FALSE(TestSupport::Exists(path));
                continue;
            }
            const wxString plain = folder.File("plain-" + name);
            // The list's own save, without callbacks, is the reference that the callback save must
            // match byte for byte.
            EXPECT_TRUE(list.SaveCarrierFile(plain, "header", "generator"));
            EXPECT_EQ(TestSupport::ReadBytes(path), TestSupport::ReadBytes(plain));
            // Removed so a later cancelled case can check that its save left no file behind.
            wxRemoveFile(path);
        }
    }
}

// A read that runs out of memory (a register-wide input on a machine short of it, which
// ended the program) keeps nothing of its file and says so; the next read goes on.
TEST(CarrierConversion, AReadOutOfMemoryKeepsNothingOfItsFile)
{
    TestSupport::TempDir folder;
    const wxString extraction = folder.File("sites.extraction.csv");
    // Both files are read in full when memory is there, as the last read below shows.
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(extraction, ConversionFixtures::MapRows()));
    const wxString pfd = folder.File("site.pfd.csv");
    TestSupport::WriteBytes(pfd, ConversionFixtures::PfdFile(PfdLayoutKind::Current));
    for (const bool fromExtraction : {true, false}) {
        SCOPED_TRACE(fromExtraction ? "extraction" : "PFD file");
        const auto read = [&](CCarrierList& list) {
            return fromExtraction ? CarrierConversion::ReadExtraction(extraction, list)
                                  : CarrierConversion::ReadPfd(pfd, list);
        };
        CCarrierList list;
        // A carrier placed before the read, which must outlive the failed read.
        list.AddCarrier(CarrierConversion::BandwidthCarrier(100, 1, -999, "kept"));
        {
            CarrierConversion::ReadStatus status = CarrierConversion::ReadStatus::Read;
            // While this object lives, allocations may be refused. Refused counts them, and more
            // than zero shows the read met at least one.
            TestSupport::FailingAllocations failing;
            // The read runs on its own thread and is joined inside the block, before failing goes
            // out of scope.
            std::thread reader([&]() { status = read(list); });
            reader.join();
            EXPECT_GT(failing.Refused(), 0);
            EXPECT_EQ(status, CarrierConversion::ReadStatus::OutOfMemory);
        }
        // After the block, the list still holds only the carrier from before.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().Label, "kept");
        // A read right after succeeds and adds to the kept carrier.
        EXPECT_EQ(read(list), CarrierConversion::ReadStatus::Read);
        EXPECT_GT(list.size(), 1u);
    }
}
