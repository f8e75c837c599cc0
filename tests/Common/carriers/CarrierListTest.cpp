/*
 * Tests CCarrierList. It checks that Clear leaves a list equal to a new one, and how UpdateRange
 * derives the frequency span and the EIRP density range. It also checks that SaveCarrierFile and
 * SaveJSONFile write exact bytes. The text format is pinned byte for byte by a fixture list and
 * its expected file; the JSON format is pinned both by a literal file and by a reference the JSON
 * library builds from the whole list. Further cases cover the choice of format by extension,
 * failing saves with the errors they log, and saves cancelled through a callback, with files kept
 * in a TempDir and errors collected by CapturingLog.
 */
#include "carriers/CarrierList.h"

#include "base/AppIdentity.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/filename.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::Exists;
using TestSupport::ReadBytes;
using TestSupport::TempDir;

namespace {

// Bytes that every saved file, text or JSON, starts with; each expected file below is built as Bom
// followed by its content.
const std::string Bom = "\xEF\xBB\xBF";

// A bandwidth carrier as the conversions build it: defaults, the entered values, Calculate.
CCarrier Bandwidth(double frequencyMHz, double bandwidthMHz, double rolloff, double eirp, const wxString& label = "")
{
    // SetDefaults comes first so that fields not set here hold known values. Calculate comes last,
    // after kind B, bandwidth entry and roll-off are in place, so it can derive the symbol rate:
    // 0.0125 MHz at roll-off 1.0 gives 12.5 kS/s.
    CCarrier c;
    c.SetDefaults();
    c.Kind = CarrierKind::B;
    c.RateEntry = CarrierRateEntry::Bandwidth;
    c.FrequencyMHz = frequencyMHz;
    c.BandwidthMHz = bandwidthMHz;
    c.Rolloff = rolloff;
    c.ActualEIRP = eirp;
    c.Label = label;
    c.Calculate();
    return c;
}

// Takes the carrier by value and returns it marked as coloured. ColourSet is what makes the
// writers emit a colour at all, so an invalid wxColour with ColourSet still gets one, written red.
CCarrier Coloured(CCarrier c, const wxColour& colour)
{
    c.Colour = colour;
    c.ColourSet = true;
    return c;
}

// Every feature of the text file: a title and a label with line breaks, a label with
// quotes, the EIRP column switched on by the second entry, colour changes, "no colour"
// lines and a roll-off change.
CCarrierList TextFixture()
{
    CCarrierList list;
    // The CRLF in the title becomes one tab inside the quoted first line of the file.
    list.Title = "Perth\r\nnorth";
    // Blue at roll-off 1.0 opens the entries with X0,0,255 and R,1.0000. The EIRP of -999 is no
    // level, so this entry has no EIRP column yet.
    list.AddCarrier(Coloured(Bandwidth(100.5, 0.0125, 1.0, -999, "Site A\tClient A"), wxColour(0, 0, 255)));
    // An EIRP of 30.5 brings the L line, and from then on every entry has an EIRP column, -999.000
    // where there is no level. The quotes are doubled and the line break becomes a tab.
    list.AddCarrier(Coloured(Bandwidth(101, 0.025, 1.0, 30.5, "Say \"hi\"\r\nthere"), wxColour(0, 0, 255)));
    // Green at roll-off 1.25 gives a new X line and R,1.2500; an empty label is still written as a
    // pair of quotes.
    list.AddCarrier(Coloured(Bandwidth(102, 1, 1.25, -999), wxColour(0, 255, 0)));
    // Not coloured, so it is written after a bare X line; its roll-off matches the previous entry,
    // so no R line.
    list.AddCarrier(Bandwidth(103.25, 2, 1.25, 20, "Rx only"));
    // Also uncoloured, yet the bare X line is written again before it, as the expected bytes show.
    list.AddCarrier(Bandwidth(104, 2, 1.25, -999, "Again"));
    // Coloured without a valid colour: written red.
    list.AddCarrier(Coloured(Bandwidth(105, 0.0125, 1.25, 12.345, "Unset colour"), wxColour()));
    return list;
}

// Expected text file. It holds the quoted title and a blank line, then the generator and the
// header as // lines, each followed by a blank line. Then come X (colour), R (roll-off) and L
// (EIRP column) lines before entries of frequency in MHz with six decimals, bandwidth in kHz with
// three, optional EIRP and the quoted label, and finally two blank lines.
const std::string TextFixtureBytes = Bom +
                                     "\"Perth\tnorth\"\r\n\r\n"
                                     "//Carrier file created by Halvorix version 2.7 \r\n\r\n"
                                     "//Created from Halvorix extraction file: Perth north.extraction.csv\r\n\r\n"
                                     "\r\nX0,0,255\r\n"
                                     "R,1.0000\r\n"
                                     "100.500000,12.500,\"Site A\tClient A\"\r\n"
                                     "\r\nL\r\n"
                                     "101.000000,25.000,30.500,\"Say \"\"hi\"\"\tthere\"\r\n"
                                     "\r\nX0,255,0\r\n"
                                     "R,1.2500\r\n"
                                     "102.000000,1000.000,-999.000,\"\"\r\n"
                                     "\r\nX\r\n"
                                     "103.250000,2000.000,20.000,\"Rx only\"\r\n"
                                     "\r\nX\r\n"
                                     "104.000000,2000.000,-999.000,\"Again\"\r\n"
                                     "\r\nX255,0,0\r\n"
                                     "105.000000,12.500,12.345,\"Unset colour\"\r\n"
                                     "\r\n\r\n";

// Passed without // marks; the text writer adds the marks itself.
const wxString FixtureHeader = "Created from Halvorix extraction file: Perth north.extraction.csv";

} // namespace

TEST(CCarrierList, ClearResetsEveryMember)
{
    CCarrierList list;
    EXPECT_TRUE(list.empty());
    CCarrier c = Bandwidth(100, 10, 1, -999, "first");
    list.AddCarrier(c);
    // AddCarrier stores a copy: changing c after the first add leaves the first stored label as
    // "first".
    c.Label = "changed after adding";
    list.AddCarrier(c);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().Label, "first");
    EXPECT_EQ(list.back().Label, "changed after adding");

    // Moves every member away from its default so that Clear has something to reset.
    list.ListKind = CarrierListKind::MODCODs;
    list.Title = "Title";
    list.StartFreqMHz = 1;
    list.EndFreqMHz = 2;
    list.SpanStartMHz = 3;
    list.SpanEndMHz = 4;
    list.EIRPDensityMin = 5;
    list.EIRPDensityMax = 6;
    list.EIRPDensityValid = true;
    list.CurrentRolloff = 1.0;
    list.Clear();

    // A default-constructed list is the reference. After Clear both must read the same, including
    // the -999 density bounds and the writer's starting roll-off of 1.35.
    const CCarrierList fresh;
    for (const CCarrierList* l : std::vector<const CCarrierList*>{&list, &fresh}) {
        SCOPED_TRACE(l == &list ? "cleared" : "new");
        EXPECT_TRUE(l->empty());
        EXPECT_EQ(l->ListKind, CarrierListKind::Carriers);
        EXPECT_EQ(l->Title, "");
        EXPECT_EQ(l->StartFreqMHz, 0);
        EXPECT_EQ(l->EndFreqMHz, 0);
        EXPECT_EQ(l->SpanStartMHz, 0);
        EXPECT_EQ(l->SpanEndMHz, 0);
        EXPECT_EQ(l->EIRPDensityMin, -999);
        EXPECT_EQ(l->EIRPDensityMax, -999);
        EXPECT_FALSE(l->EIRPDensityValid);
        EXPECT_EQ(l->CurrentRolloff, 1.35);
    }
}

TEST(CCarrierList, UpdateRange)
{
    struct Entry {
        double frequencyMHz;
        double bandwidthMHz;
        double eirp;
    };
    // Each row lists carriers as frequency, bandwidth and EIRP, all at roll-off 1.0, with the span
    // and density range UpdateRange must give. A carrier covers its centre plus or minus half its
    // bandwidth, and the lower edge is clamped at 0: for example, 2 MHz wide 10 covers -3 to 7, so
    // the span is 0 to 7.
    const struct {
        const char* name;
        std::vector<Entry> entries;
        double spanStartMHz;
        double spanEndMHz;
        bool densityValid;
        double densityMin;
        double densityMax;
    } cases[] = {
        {"empty list", {}, 0, 0, false, -999, -999},
        {"two carriers without EIRP", {{100, 10, -999}, {200, 20, -999}}, 95, 210, false, -999, -999},
        {"lower edge below 0", {{2, 10, -999}}, 0, 7, false, -999, -999},
        {"one zero-width carrier has no span", {{100, 0, -999}}, 0, 0, false, -999, -999},
        // 50 dBW over 10 MS/s (40 dB(kS/s)) and 30 dBW over 1 MS/s (30 dB(kS/s)).
        {"density range", {{100, 10, 50}, {300, 1, 30}, {200, 2, -999}}, 95, 300.5, true, 0, 10},
        {"density at -999 or below is no level", {{100, 10000, -990}}, 0, 5100, false, -999, -999},
        // A zero symbol rate made the density EIRP - 10 log10(0) = +inf.
        {"zero bandwidth has no density", {{100, 0, 30}, {50, 2, 20}}, 49, 100, true, 20 - 33.010299956639813,
         20 - 33.010299956639813},
        // A fixed starting edge of 99999.9 MHz became the span's start above 100 GHz.
        {"above 100 GHz", {{150000, 100, -999}}, 149950, 150050, false, -999, -999},
    };
    // Density is EIRP minus 10 log10 of the symbol rate in kS/s. In the "density range" row, 50 -
    // 40 = 10 and 30 - 30 = 0, and the spans 95-105, 299.5-300.5 and 199-201 give 95 to 300.5. At
    // 10000 MHz, -990 - 70 = -1060, which is -999 or below and so no level.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CCarrierList list;
        for (const Entry& e : row.entries)
            list.AddCarrier(Bandwidth(e.frequencyMHz, e.bandwidthMHz, 1.0, e.eirp));
        // Left-overs of an earlier run must not survive.
        list.SpanStartMHz = 1;
        list.SpanEndMHz = 2;
        list.EIRPDensityMin = -3;
        list.EIRPDensityMax = 99;
        list.EIRPDensityValid = true;
        // UpdateRange must overwrite every one of these values. That includes setting
        // EIRPDensityValid back to false and the bounds back to -999 when no carrier has a level.
        list.UpdateRange();
        EXPECT_EQ(list.SpanStartMHz, row.spanStartMHz);
        EXPECT_EQ(list.SpanEndMHz, row.spanEndMHz);
        EXPECT_EQ(list.EIRPDensityValid, row.densityValid);
        // Densities go through one logarithm: 1e-12 dB is far below any printed digit.
        EXPECT_NEAR(list.EIRPDensityMin, row.densityMin, 1e-12);
        EXPECT_NEAR(list.EIRPDensityMax, row.densityMax, 1e-12);
    }
}

TEST(CCarrierList, TextFileExactBytes)
{
    TempDir dir;
    CCarrierList list = TextFixture();
    const wxString path = dir.File("Perth_north.carriers");
    CapturingLog log;
    // AppIdentity::VersionLine supplies the generator text that appears in the "//Carrier file
    // created by" line.
    ASSERT_TRUE(list.SaveCarrierFile(path, FixtureHeader, AppIdentity::VersionLine));
    EXPECT_EQ(ReadBytes(path), TextFixtureBytes);
    // A save leaves CurrentRolloff at the last roll-off it wrote, 1.25 from the fixture's later
    // entries.
    EXPECT_EQ(list.CurrentRolloff, 1.25);

    // The writer state starts afresh on every save, so a second save writes the same bytes.
    ASSERT_TRUE(list.SaveCarrierFile(path, FixtureHeader, AppIdentity::VersionLine));
    EXPECT_EQ(ReadBytes(path), TextFixtureBytes);
    EXPECT_TRUE(log.Errors().empty());

    // A user whose locale writes decimal commas gets the same file.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // setlocale can return null; falling back to "C" gives the restore call below a real name.
    const std::string saved = previous ? previous : "C";
    // Where the locale is not installed the check is skipped rather than failed.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    const bool savedInGerman = list.SaveCarrierFile(dir.File("de.carriers.txt"), FixtureHeader, AppIdentity::VersionLine);
    // The locale is restored before any assertion can return early, so later tests do not run
    // under the decimal-comma locale.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(savedInGerman);
    EXPECT_EQ(ReadBytes(dir.File("de.carriers.txt")), TextFixtureBytes);
}

TEST(CCarrierList, TextFileHeadLines)
{
    // The default carrier's roll-off equals the writer's starting 1.35: no R line; no
    // entry has an EIRP: no L line and no EIRP column.
    const std::string entry = "6000.000000,1350.000,\"\"\r\n\r\n\r\n";
    // Each row gives a title, a header and a generator, and the exact head the text writer must
    // produce. A header of several lines becomes one // line per line, whatever line ends split
    // it.
    const struct {
        const char* name;
        wxString title;
        wxString header;
        wxString generator;
        std::string head;
    } cases[] = {
        {"neither comment nor generator", "", "", "", "\"\"\r\n\r\n"},
        {"generator only", "T", "", "Halvorix version 2.7",
         "\"T\"\r\n\r\n//Carrier file created by Halvorix version 2.7 \r\n\r\n"},
        // A comment of several lines wrote its later lines as carrier lines.
        {"comment of three lines", "T", "first\nsecond\r\nthird", "",
         "\"T\"\r\n\r\n//first\r\n//second\r\n//third\r\n\r\n"},
        {"title with both line ends", "a\nb\r\nc", "", "", "\"a\tb\tc\"\r\n\r\n"},
        // A lone CR was written as it was, and split the title line for every reader.
        {"title with a lone carriage return", "a\rb", "", "", "\"a\tb\"\r\n\r\n"},
        {"comment with a lone carriage return", "T", "first\rsecond", "",
         "\"T\"\r\n\r\n//first\r\n//second\r\n\r\n"},
    };
    TempDir dir;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CCarrierList list;
        list.Title = row.title;
        // A default carrier of kind B: Calculate at 1.35 MHz and roll-off 1.35 gives the single
        // entry of 6000 MHz and 1350.000 kHz.
        CCarrier c;
        c.Kind = CarrierKind::B;
        c.Calculate();
        list.AddCarrier(c);
        const wxString path = dir.File("head.carriers");
        ASSERT_TRUE(list.SaveCarrierFile(path, row.header, row.generator));
        // Only the head differs between rows; every file is the shared opening bytes, the row's
        // head and the one entry.
        EXPECT_EQ(ReadBytes(path), Bom + row.head + entry);
    }
}

TEST(CCarrierList, JSONFileExactBytes)
{
    CCarrierList list;
    list.Title = "Perth\nnorth";
    // The label holds non-ASCII characters, quotes and a CRLF. In JSON the CRLF becomes one \t
    // escape, the quotes are escaped, and the non-ASCII characters stay as UTF-8 bytes.
    list.AddCarrier(Coloured(Bandwidth(100.5, 0.0125, 1.0, 30.5, wxString::FromUTF8("K\xC3\xA4re \"Site\"\r\nClient")),
                             wxColour(0, 0, 255)));
    // A colour kept from an earlier record but not set is not written; neither are an
    // empty label, a missing EIRP or a threshold ratio that has no exponent.
    CCarrier plain = Bandwidth(102, 1, 1.25, -999);
    plain.Colour = wxColour(0, 0, 255);
    // A ThresholdBER of 0 has no log10, so no ThresholdBERExponent member is written; the default
    // 1e-7 elsewhere gives -7.0.
    plain.ThresholdBER = 0;
    plain.Threshold1dB = 6.5;
    list.AddCarrier(plain);
    // 18, 171 and 205 are written as two upper-case hex digits each: #12ABCD.
    list.AddCarrier(Coloured(Bandwidth(103, 2, 1.0, -999, "hex"), wxColour(18, 171, 205)));
    // ColourSet with an invalid colour falls back to red, written #FF0000.
    list.AddCarrier(Coloured(Bandwidth(104, 2, 1.0, -999), wxColour()));

    TempDir dir;
    const wxString path = dir.File("Perth_north.carrierjson");
    CapturingLog log;
    // This header arrives with its // marks, which the JSON writer drops from the "//" member.
    ASSERT_TRUE(list.SaveCarrierFile(path, "//Created from Halvorix extraction file: a.extraction.csv",
                                     AppIdentity::VersionLine));
    EXPECT_TRUE(log.Errors().empty());
    // Three-space indent, CRLF line ends, whole numbers with .0, bandwidth in kHz, members left
    // out where the list above says, and no line end after the closing brace.
    EXPECT_EQ(ReadBytes(path), Bom + "{\r\n"
                                     "   \"type\": \"CarrierList\",\r\n"
                                     "   \"Title\": \"Perth\\nnorth\",\r\n"
                                     "   \"//\": \"Created from Halvorix extraction file: a.extraction.csv\",\r\n"
                                     "   \"Generator\": \"Halvorix version 2.7\",\r\n"
                                     "   \"Carriers\": [\r\n"
                                     "      {\r\n"
                                     "         \"type\": \"B\",\r\n"
                                     "         \"Rolloff\": 1.0,\r\n"
                                     "         \"FrequencyMHz\": 100.5,\r\n"
                                     "         \"BandwidthkHz\": 12.5,\r\n"
                                     "         \"ThresholdType\": 1,\r\n"
                                     "         \"ThresholdBERExponent\": -7.0,\r\n"
                                     "         \"ThresholddB\": 10.0,\r\n"
                                     "         \"ActualEIRP\": 30.5,\r\n"
                                     "         \"Label\": \"K\xC3\xA4re \\\"Site\\\"\\tClient\",\r\n"
                                     "         \"Colour\": \"#0000FF\"\r\n"
                                     "      },\r\n"
                                     "      {\r\n"
                                     "         \"type\": \"B\",\r\n"
                                     "         \"Rolloff\": 1.25,\r\n"
                                     "         \"FrequencyMHz\": 102.0,\r\n"
                                     "         \"BandwidthkHz\": 1000.0,\r\n"
                                     "         \"ThresholdType\": 1,\r\n"
                                     "         \"ThresholddB\": 6.5\r\n"
                                     "      },\r\n"
                                     "      {\r\n"
                                     "         \"type\": \"B\",\r\n"
                                     "         \"Rolloff\": 1.0,\r\n"
                                     "         \"FrequencyMHz\": 103.0,\r\n"
                                     "         \"BandwidthkHz\": 2000.0,\r\n"
                                     "         \"ThresholdType\": 1,\r\n"
                                     "         \"ThresholdBERExponent\": -7.0,\r\n"
                                     "         \"ThresholddB\": 10.0,\r\n"
                                     "         \"Label\": \"hex\",\r\n"
                                     "         \"Colour\": \"#12ABCD\"\r\n"
                                     "      },\r\n"
                                     "      {\r\n"
                                     "         \"type\": \"B\",\r\n"
                                     "         \"Rolloff\": 1.0,\r\n"
                                     "         \"FrequencyMHz\": 104.0,\r\n"
                                     "         \"BandwidthkHz\": 2000.0,\r\n"
                                     "         \"ThresholdType\": 1,\r\n"
                                     "         \"ThresholdBERExponent\": -7.0,\r\n"
                                     "         \"ThresholddB\": 10.0,\r\n"
                                     "         \"Colour\": \"#FF0000\"\r\n"
                                     "      }\r\n"
                                     "   ]\r\n"
                                     "}");
}

namespace {

// The carrier JSON file as the JSON library wrote it from the whole document, which the
// writer once made: the reference for the file written as it is made.
std::string DocumentBytes(const CCarrierList& list, const wxString& header, const wxString& generator)
{
    using Json = nlohmann::ordered_json;
    // Every text member goes to the library as UTF-8 bytes.
    const auto utf8 = [](const wxString& text) { return std::string(text.utf8_str()); };
    // CRLF is replaced first so that it becomes one tab rather than two; lone LF and lone CR
    // follow.
    const auto withTabs = [](wxString text) {
        text.Replace("\r\n", "\t");
        text.Replace("\n", "\t");
        text.Replace("\r", "\t");
        return text;
    };
    // ordered_json keeps members in insertion order, and that order is what the writer's output
    // must match.
    Json root = Json::object();
    root["type"] = "CarrierList";
    // The title skips withTabs: its line breaks stay and the library escapes them as \n.
    if (!list.Title.empty())
        root["Title"] = utf8(list.Title);
    if (!header.empty()) {
        // Every // in the header is removed, not only a leading one. A header of only // still
        // gives an empty "//" member, because the emptiness check is made before the removal.
        wxString comment = header;
        comment.Replace("//", "");
        root["//"] = utf8(comment);
    }
    if (!generator.empty())
        root["Generator"] = utf8(generator);
    Json carriers = Json::array();
    for (const CCarrier& carrier : list) {
        Json entry = Json::object();
        entry["type"] = "B";
        entry["Rolloff"] = carrier.Rolloff;
        entry["FrequencyMHz"] = carrier.FrequencyMHz;
        // Bandwidth in kHz: 0.0125 MHz gives 12.5.
        entry["BandwidthkHz"] = carrier.BandwidthMHz * 1000;
        entry["ThresholdType"] = carrier.ThresholdType;
        // log10 is taken only of a positive ratio: 0 gets no member, 1 gives 0.0 and 1e-300 gives
        // -300.0.
        if (carrier.ThresholdBER > 0)
            entry["ThresholdBERExponent"] = std::log10(carrier.ThresholdBER);
        entry["ThresholddB"] = carrier.Threshold1dB;
        // An EIRP of -999 or below, -infinity included, is left out; -998.999 and +infinity are
        // kept.
        if (carrier.ActualEIRP > -999)
            entry["ActualEIRP"] = carrier.ActualEIRP;
        const wxString label = withTabs(carrier.Label);
        if (!label.empty())
            entry["Label"] = utf8(label);
        if (carrier.ColourSet) {
            // Red is the fallback, so an invalid colour that is marked set is written #FF0000.
            // Only red, green and blue reach the text; alpha does not.
            const wxColour colour = carrier.GetColour(wxColour(255, 0, 0));
            char text[8];
            std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
            entry["Colour"] = text;
        }
        carriers.push_back(std::move(entry));
    }
    root["Carriers"] = std::move(carriers);
    // Starts with the same opening bytes as the writer's file.
    std::string bytes = Bom;
    // An indent of 3 and strict error handling, which throws on text that is not valid UTF-8. A CR
    // is put before each LF the library writes, giving the CRLF line ends.
    for (const char c : root.dump(3, ' ', false, Json::error_handler_t::strict)) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

} // namespace

// The carrier JSON file is written as it is made, byte for byte as the JSON library wrote
// the whole document: the members in its order, numbers in its own form (".0" after a
// whole number, null for one not finite, -0.0), texts escaped as it escapes them, over
// blocks of any length.
TEST(CCarrierList, JSONFileIsTheDocumentTheLibraryWrites)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    CCarrierList odd;
    // Quotes, a backslash, a three-byte UTF-8 character, control bytes, a slash, DEL and a CRLF
    // test that each is escaped exactly as the library escapes it.
    odd.Title = wxString::FromUTF8("Tx \"north\"\\ \xE2\x80\x94 \x01\x1F/\x7F\r\nnext");
    CCarrier c = Bandwidth(100.5, 0.0125, 1.0, 30.5, wxString::FromUTF8("K\xC3\xA4re\r\n\x08\x0C\"\\\xF0\x9F\x93\xA1"));
    odd.AddCarrier(c);
    // Extreme numbers: 1e300, the smallest subnormal, a roll-off of negative zero and an infinite
    // EIRP, which is above -999 and so is written, as null.
    c = Bandwidth(1e300, 5e-324, -0.0, infinity, "tiny");
    c.ThresholdBER = 1;
    c.Threshold1dB = -0.0;
    // A negative ThresholdType is written as it stands.
    c.ThresholdType = -2;
    odd.AddCarrier(Coloured(c, wxColour(1, 2, 3, 4)));
    // A NaN frequency becomes null. -998.999 is above -999 and so is kept, and a lone-CR label
    // becomes a single tab.
    c = Bandwidth(notANumber, 0.1, 1.35, -998.999, "\r");
    c.ThresholdBER = 1e-300;
    c.Threshold1dB = notANumber;
    odd.AddCarrier(c);
    // Sums and quotients without short decimal forms test the library's own digits; -infinity
    // below then drops ActualEIRP.
    c = Bandwidth(0.1 + 0.2, 1.0 / 3, 1.25, -999);
    c.ThresholdBER = 0;
    c.ActualEIRP = -infinity;
    odd.AddCarrier(Coloured(c, wxColour()));

    CCarrierList plain;
    plain.AddCarrier(Bandwidth(7.5, 0.003, 1.0, -999));

    // Blocks of the file end in many places among the carriers.
    CCarrierList large;
    // 3000 carriers, every third without EIRP, with labels holding a line break and 0 to 16 x's,
    // and the red channel wrapping through 0 to 255. The file is long enough that blocks end at
    // many points within carriers.
    for (int i = 0; i < 3000; ++i)
        large.AddCarrier(Coloured(Bandwidth(400 + 0.0125 * i, 0.0125, 1.0, i % 3 ? 10.0 + i : -999,
                                            wxString::Format("Site %d\n%s", i, wxString('x', i % 17))),
                                  wxColour(static_cast<unsigned char>(i), 0, 255)));
    large.Title = "Large";

    const struct {
        const char* name;
        const CCarrierList* list;
        wxString header;
        wxString generator;
    } cases[] = {
        {"odd values and texts", &odd, "//Created from\n//a file", wxString::FromUTF8("Halvorix \xC3\xA9")},
        {"a header of nothing but its marks", &odd, "//", ""},
        {"no title, header or generator", &plain, "", ""},
        {"many carriers", &large, "//header", "generator"},
    };
    TempDir dir;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const wxString path = dir.File("out.carrierjson");
        CapturingLog log;
        // SaveJSONFile is called directly here, so the extension plays no part.
        ASSERT_TRUE(row.list->SaveJSONFile(path, row.header, row.generator));
        EXPECT_TRUE(log.Errors().empty()) << log.AllText();
        EXPECT_EQ(ReadBytes(path), DocumentBytes(*row.list, row.header, row.generator));
    }
}

TEST(CCarrierList, SaveCarrierFileChoosesTheFormatByExactExtension)
{
    const std::string json = Bom + "{\r\n"
                                   "   \"type\": \"CarrierList\",\r\n"
                                   "   \"Carriers\": [\r\n"
                                   "      {\r\n"
                                   "         \"type\": \"B\",\r\n"
                                   "         \"Rolloff\": 1.0,\r\n"
                                   "         \"FrequencyMHz\": 7.5,\r\n"
                                   "         \"BandwidthkHz\": 3.0,\r\n"
                                   "         \"ThresholdType\": 1,\r\n"
                                   "         \"ThresholdBERExponent\": -7.0,\r\n"
                                   "         \"ThresholddB\": 10.0\r\n"
                                   "      }\r\n"
                                   "   ]\r\n"
                                   "}";
    // Text form of the same one-carrier list: an empty quoted title, R,1.0000 since 1.0 differs
    // from the starting 1.35, and 0.003 MHz as 3.000 kHz. With no EIRP there is no L line and no
    // EIRP column.
    const std::string text = Bom + "\"\"\r\n\r\nR,1.0000\r\n7.500000,3.000,\"\"\r\n\r\n\r\n";
    const struct {
        const char* name;
        const std::string* bytes;
    } cases[] = {
        {"a.carrierjson", &json}, {"a.carriers", &text}, {"a.carriers.txt", &text},
        {"a.CarrierJSON", &text}, {"a.carrierjson.txt", &text}, {"a.txt", &text},
    };
    TempDir dir;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CCarrierList list;
        list.AddCarrier(Bandwidth(7.5, 0.003, 1.0, -999));
        ASSERT_TRUE(list.SaveCarrierFile(dir.File(row.name), "", ""));
        EXPECT_EQ(ReadBytes(dir.File(row.name)), *row.bytes);
    }
}

TEST(CCarrierList, SaveFailures)
{
    TempDir dir;
    const wxString missingText = dir.File("no/such/out.carriers");
    const wxString missingJSON = dir.File("no/such/out.carrierjson");
    // For a missing folder the message names the folder and the system's error text, and says that
    // nothing was written.
    const wxString missingLines =
        "\nFolder " + dir.File("no/such") + ": No such file or directory.\nNo file was written.";
    const wxString fullLines = "\nNo space left on device.";
    // The full-disk rows need /dev/full, which opens but fails every write; where it does not
    // exist those rows are not run.
    const bool haveFull = wxFileName::Exists("/dev/full");
    enum class Call { CarrierFile, JSONFile };
    struct Case {
        const char* name;
        bool withEntries;
        Call call;
        wxString path;
        std::vector<wxString> errors;
    };
    // An empty list fails before the path is used; SaveCarrierFile's message ends in two spaces
    // and SaveJSONFile's in none. An empty path with entries fails and logs nothing. A JSON save
    // that fails logs the open or write error and then two more lines.
    std::vector<Case> cases = {
        {"empty list, text file", false, Call::CarrierFile, dir.File("empty.carriers"), {"Found no data to save!  "}},
        {"empty list, JSON by extension", false, Call::CarrierFile, dir.File("empty.carrierjson"),
         {"Found no data to save!  "}},
        {"empty list, JSON file", false, Call::JSONFile, dir.File("empty.carrierjson"), {"Found no data to save!"}},
        {"empty list and empty path", false, Call::CarrierFile, "", {"Found no data to save!  "}},
        {"empty path", true, Call::CarrierFile, "", {}},
        {"empty path, JSON file", true, Call::JSONFile, "", {}},
        {"missing folder, text file", true, Call::CarrierFile, missingText,
         {"Error - Failed to open file:\n" + missingText + missingLines}},
        {"missing folder, JSON file", true, Call::CarrierFile, missingJSON,
         {"Error - Failed to open file:\n" + missingJSON + missingLines, "Error saving to JSON file:\n" + missingJSON,
          "Failed to save JSON output file."}},
    };
    if (haveFull) {
        cases.push_back({"full disk, text file", true, Call::CarrierFile, "/dev/full",
                         {"Error Writing to File:\n/dev/full" + fullLines}});
        cases.push_back({"full disk, JSON file", true, Call::JSONFile, "/dev/full",
                         {"Error Writing to File:\n/dev/full" + fullLines, "Error saving to JSON file:\n/dev/full",
                          "Failed to save JSON output file."}});
    }
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CCarrierList list;
        if (row.withEntries)
            list.AddCarrier(Bandwidth(100, 1, 1.0, 10, "x"));
        CapturingLog log;
        // Both calls get the same header and generator; the row chooses only the entry point.
        const bool saved = row.call == Call::CarrierFile ? list.SaveCarrierFile(row.path, "comment", "generator")
                                                         : list.SaveJSONFile(row.path, "comment", "generator");
        EXPECT_FALSE(saved);
        EXPECT_EQ(log.Errors(), row.errors);
        // Only paths inside the temporary folder are checked for existence, since /dev/full exists
        // whatever the save does.
        if (row.path.StartsWith(dir.Path())) {
            EXPECT_FALSE(Exists(row.path));
        }
    }
    // No failed save created any of the missing folders.
    EXPECT_FALSE(wxFileName::DirExists(dir.File("no")));
}

// A save the user cancelled leaves no unfinished file and reports nothing: an earlier file
// of that name stays as it was. Asked and never cancelled, a save writes the same bytes as
// one that is not asked.
TEST(CCarrierList, ACancelledSaveLeavesNoUnfinishedFile)
{
    CCarrierList list;
    // Three check intervals' worth of carriers, so the callback is asked several times while
    // carriers are written.
    for (size_t i = 0; i < 3 * CCarrierList::CancelCheckEntries; ++i)
        list.AddCarrier(Bandwidth(400 + 0.025 * static_cast<double>(i), 0.025, 1.0, -999, "Site"));
    TempDir dir;
    for (const char* name : {"out.carriers", "out.carrierjson"}) {
        SCOPED_TRACE(name);
        const wxString path = dir.File(name);
        // An earlier file at the target path, which a cancelled save must leave as it was.
        TestSupport::WriteBytes(path, "an earlier file");
        CapturingLog log;
        int asked = 0;
        // Asked as the carriers are written: the JSON writer asked while it checked the
        // texts, its count at the end before a byte was written.
        const size_t filesBefore = TestSupport::FileNamesIn(dir.Path()).size();
        bool writing = false;
        EXPECT_FALSE(list.SaveCarrierFile(path, "header", "generator", [&]() {
            // Counts the files in the folder at each ask; more than before means the save has
            // already created a file there.
            writing = TestSupport::FileNamesIn(dir.Path()).size() > filesBefore;
            // Returning true cancels, here at the second ask.
            return ++asked == 2;
        }));
        EXPECT_EQ(asked, 2);
        // The cancel came after writing had begun, yet the target still holds the earlier bytes
        // and nothing was logged.
        EXPECT_TRUE(writing);
        EXPECT_EQ(ReadBytes(path), "an earlier file");
        EXPECT_TRUE(log.Errors().empty());

        const wxString goneOn = dir.File(wxString("asked-") + name);
        const wxString plain = dir.File(wxString("plain-") + name);
        // A callback that never cancels must not change a single byte of the output.
        EXPECT_TRUE(list.SaveCarrierFile(goneOn, "header", "generator", [] { return false; }));
        EXPECT_TRUE(list.SaveCarrierFile(plain, "header", "generator"));
        EXPECT_EQ(ReadBytes(goneOn), ReadBytes(plain));
    }
    // Cancelled at the question after the last carrier is written: no file either.
    const wxString late = dir.File("late.carrierjson");
    size_t asked = 0;
    // size / CancelCheckEntries is 3, so the callback returns true only at the 4th ask, the
    // question after the last carrier is written.
    const size_t checks = list.size() / CCarrierList::CancelCheckEntries;
    EXPECT_FALSE(list.SaveJSONFile(late, "", "", [&]() { return ++asked > checks; }));
    EXPECT_FALSE(Exists(late));
}
