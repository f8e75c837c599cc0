// Carrier lists from extraction files and from single-site PFD files in all four layouts.
#include "conversions/CarrierConversion.h"

#include "assignments/Assignment.h"
#include "ConversionFixtures.h"
#include "pfd/SitePFDFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

using ConversionFixtures::PfdLayoutKind;

namespace {

const wxColour Red(255, 0, 0);
const wxColour Blue(0, 0, 255);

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
    auto carrier = list.begin();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.label);
        EXPECT_DOUBLE_EQ(carrier->FrequencyMHz, e.freqMHz);
        EXPECT_DOUBLE_EQ(carrier->BandwidthMHz, e.bandwidthMHz);
        EXPECT_NEAR(carrier->ActualEIRP, e.eirp, eirpTolerance);
        EXPECT_EQ(carrier->Label, wxString::FromUTF8(e.label));
        ++carrier;
    }
}

} // namespace

TEST(CarrierConversion, ExtractionRowsBecomeColouredCarriersWithoutLevel)
{
    TestSupport::TempDir folder;
    const wxString path = folder.File("Perth north.extraction.csv");
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, ConversionFixtures::MapRows()));

    CCarrierList list;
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
        EXPECT_DOUBLE_EQ(carrier->BandwidthMHz, 0.025);
        EXPECT_EQ(carrier->ActualEIRP, -999);
        EXPECT_EQ(carrier->Label, e.label);
        EXPECT_TRUE(carrier->ColourSet);
        EXPECT_EQ(carrier->Colour, e.colour);
        ExpectBandwidthCarrier(*carrier);
        ++carrier;
    }
    EXPECT_NEAR(list.SpanStartMHz, 450 - 0.0125, 1e-9);
    EXPECT_NEAR(list.SpanEndMHz, 7250 + 0.0125, 1e-9);
    EXPECT_FALSE(list.EIRPDensityValid);
}

TEST(CarrierConversion, ExtractionReadKeepsALastLineWithoutLineEnd)
{
    TestSupport::TempDir folder;
    const wxString path = folder.File("two.extraction.csv");
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(1, 0, "T", 100e6, -30, 150, "A", "B"));
    rows.push_back(ConversionFixtures::Row(2, 0, "R", 200e6, -30, 150, "C", "D"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, rows));
    std::string bytes = TestSupport::ReadBytes(path);
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    TestSupport::WriteBytes(path, bytes.substr(0, bytes.size() - 2) + "\r\n\r\n");
    CCarrierList withBlank;
    ASSERT_EQ(CarrierConversion::ReadExtraction(path, withBlank), CarrierConversion::ReadStatus::Read);
    EXPECT_EQ(withBlank.size(), 2u);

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
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, AssignList()));
    CCarrierList list;
    EXPECT_EQ(CarrierConversion::ReadExtraction(path, list), CarrierConversion::ReadStatus::Read);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(CarrierConversion::ReadExtraction(folder.File("missing.csv"), list),
              CarrierConversion::ReadStatus::OpenFailed);
    EXPECT_EQ(CarrierConversion::ReadPfd(folder.File("missing.pfd.csv"), list),
              CarrierConversion::ReadStatus::OpenFailed);
}

TEST(CarrierConversion, PfdFilesOfAllFourLayouts)
{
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
        const wxString header = wxString::FromUTF8(text.substr(3, text.find("\r\n") - 3));
        const CarrierConversion::PfdLayout read = CarrierConversion::LayoutOf(header);
        EXPECT_EQ(read.AltitudeColumns, layout.altitude);
        EXPECT_EQ(read.AzimuthColumns, layout.azimuth);

        const wxString path = folder.File("site.pfd.csv");
        TestSupport::WriteBytes(path, text);
        CCarrierList list;
        ASSERT_EQ(CarrierConversion::ReadPfd(path, list), CarrierConversion::ReadStatus::Read);
        // The receive-site row and the parameter block give none; the last row counts
        // also without its line end.
        ASSERT_EQ(list.size(), 3u);
        ExpectPfdCarriers(list, 1e-9);
        for (const auto& carrier : list) {
            SCOPED_TRACE(carrier.Label.utf8_string());
            EXPECT_FALSE(carrier.ColourSet);
            EXPECT_FALSE(carrier.Colour.IsOk());
            ExpectBandwidthCarrier(carrier);
        }
        EXPECT_NEAR(list.front().ActualEIRP, -106.021, 0.0005);
        EXPECT_TRUE(list.EIRPDensityValid);
    }
}

TEST(CarrierConversion, PfdFileOfTheProgramsOwnWriterRoundTrips)
{
    AssignList list;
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
    transmitter("T", "North\tRidge  Hill", "Acme \"Radio\", Pty", 7250, 0.025, -150);
    transmitter("R", "Receiver only", "Nobody", 7260, 0.025, -140); // a receiver has no row
    transmitter("T/R", "Mt Nowhere", "Nation Net", 7300, 0.025, -999); // no PFD computed
    transmitter("T", "Zero Width", "Nation Net", 7400, 0, -140);

    TestSupport::TempDir folder;
    const wxString path = folder.File("Perth north.pfd.csv");
    SitePFDFile writer;
    ASSERT_TRUE(writer.Write({-33.8688, 151.2093, 50, "Test Site"}, -150, list, folder.File("in.extraction.csv"),
                             path));
    CCarrierList carriers;
    ASSERT_EQ(CarrierConversion::ReadPfd(path, carriers), CarrierConversion::ReadStatus::Read);
    ASSERT_EQ(carriers.size(), 3u);
    // The file holds the PFD with three decimals.
    ExpectPfdCarriers(carriers, 0.0005);
}

TEST(CarrierConversion, PfdTextCleaningIsOnePass)
{
    EXPECT_EQ(CarrierConversion::CleanPfdText("a\tb"), "a b");
    EXPECT_EQ(CarrierConversion::CleanPfdText("a  b"), "a b");
    EXPECT_EQ(CarrierConversion::CleanPfdText("a\t b"), "a b");
    EXPECT_EQ(CarrierConversion::CleanPfdText("a   b"), "a  b");
    EXPECT_EQ(CarrierConversion::CleanPfdText("plain"), "plain");
}

TEST(CarrierConversion, EirpFromPfd)
{
    EXPECT_NEAR(CarrierConversion::EirpFromPfd(-150, 0.025), -106.0206, 1e-4);
    EXPECT_NEAR(CarrierConversion::EirpFromPfd(-160, 1), -100, 1e-12);
    EXPECT_EQ(CarrierConversion::EirpFromPfd(-150, 0), -999);
    EXPECT_EQ(CarrierConversion::EirpFromPfd(-150, -1), -999);
    EXPECT_EQ(CarrierConversion::EirpFromPfd(-150, std::nan("")), -999);
}

TEST(CarrierConversion, PfdNumbersIgnoreACommaLocale)
{
    TestSupport::ScopedLocale german("de_DE.UTF-8");
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const CCarrier carrier = CarrierConversion::FromPfdRow(
        "-33.8,151.1,\"L\",\"P\",\"T\",\"C\",7250.5,0.025,12.3,-150.000", CarrierConversion::PfdLayout{false, false});
    EXPECT_DOUBLE_EQ(carrier.FrequencyMHz, 7250.5);
    EXPECT_NEAR(carrier.ActualEIRP, -106.0206, 1e-4);
}

TEST(CarrierConversion, ExtractionCarrierOfOneAssignment)
{
    Assignment receiver = ConversionFixtures::Row(1, 0, "R", 7250e6, -30, 150, "Mt A", "Lic B");
    receiver.emission_bandwidth = 28e6;
    const CCarrier carrier = CarrierConversion::FromAssignment(receiver);
    EXPECT_EQ(carrier.Colour, Blue);
    EXPECT_EQ(carrier.Label, "Mt A\tLic B");
    EXPECT_DOUBLE_EQ(carrier.BandwidthMHz, 28);
    EXPECT_DOUBLE_EQ(carrier.SymbolratekSps, 28000);
    receiver.mode = "T";
    EXPECT_EQ(CarrierConversion::FromAssignment(receiver).Colour, Red);
}
