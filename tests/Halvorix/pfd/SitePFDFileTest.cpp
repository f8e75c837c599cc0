// The single-site PFD file byte for byte: the header, the receive-site row with and without
// a result, the transmitter rows (receivers skipped, "N/A", an unpositioned transmitter,
// quotes doubled), the parameter block for each result type and frequency choice, the
// magnetic azimuth, the epoch capped at the model's last year, the write failures and the
// proposed output names.
#include "pfd/SitePFDFile.h"

#include "assignments/AssignList.h"
#include "base/AppClock.h"
#include "PFDFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::ReadBytes;
using TestSupport::TempDir;

namespace {

// The receive site of the fixtures, in Sydney.
SitePFDFile::ReceiveSite Sydney()
{
    return {-33.8688, 151.2093, 25, "Rx Site"};
}

SitePFDFile Settings(PfdResultType type, bool useExtract)
{
    SitePFDFile file;
    file.Ant = 2;
    file.Percent = 10;
    file.Extra = 1.5;
    file.FreqMHz = 1500.25;
    file.UseExtract = useExtract;
    file.Type = type;
    file.Model = DemKind::SRTM;
    return file;
}

Assignment Record(const char* mode, double lat, double lon, const char* location)
{
    Assignment a = PFDFixtures::Transmitter(lat, lon);
    a.mode = mode;
    a.location = location;
    return a;
}

// The list as the PFD run leaves it: a transmitter whose location holds a quote and a
// comma, a receiver, a transmit-receive entry without a PFD and a transmitter without a
// position.
AssignList ResultList()
{
    const struct {
        const char* mode;
        double lat, lon;
        const char* location;
        int altitude, antennaHeight;
        const char* licensee;
        const char* type;
        const char* category;
        double frequency, bandwidth, distance, azimuth, pfd;
    } rows[] = {
        {"T", -33.45, 151.3, "Mount \"Top\", North", 120, 30, "Acme Radio Pty Ltd", "Fixed", "Point to Point", 1e9,
         1e6, 12.3456, 45, -123.4567},
        {"R", -33.5, 151.4, "Receiver", -9999, 30, "", "", "", 1e9, 1e6, 0, 0, -100},
        {"T/R", -33.6, 151.6, "Far Site", -9999, 20, "Far Licensee", "Land Mobile", "Base", 450e6, 25e3, 30.1, 135.5,
         -999},
        {"T", 0, 0, "Australia Wide", -9999, 0, "Sat Co", "Space", "Earth Station", 1500.25e6, 36e6, 0, 0, -140.25},
    };
    AssignList list;
    for (const auto& row : rows) {
        Assignment a = Record(row.mode, row.lat, row.lon, row.location);
        a.altitude = row.altitude;
        a.ant_hgt = row.antennaHeight;
        a.licensee = row.licensee;
        a.lic_type = row.type;
        a.lic_category = row.category;
        a.freq_ass = row.frequency;
        a.emission_bandwidth = row.bandwidth;
        a.distance = row.distance;
        a.azimuth = row.azimuth;
        a.pfd = row.pfd;
        list.push_back(a);
    }
    return list;
}

// The WMM-2020 declination at the Sydney fixture site in 2025 is 12.844 degrees east (the
// model's suite checks it against the published test values), so the magnetic azimuths
// are 45 - 12.844, 135.5 - 12.844 and 0 - 12.844.
const std::string Header = "\"Latitude\",\"Longitude\",\"Altitude\",\"Antenna Height\",\"Location\",\"Licensee\","
                           "\"Licence Type\",\"Category\",\"Frequency(MHz)\",\"Bandwidth(MHz)\",\"Distance(km)\","
                           "\"Azimuth(True)\",\"Azimuth(magnetic)\","
                           "\"PFD at receive site from each transmitter (dBW/Hz/m2)).\"\n";
const std::string SiteRowStart = "-33.86880,151.20930,25,2,\"Rx Site\",\"RECEIVE SITE\",\"-\",\"-\",1500.250000,"
                                 "\"-\",\"-\",\"-\",\"-\",";
const std::string TransmitterRows =
    "-33.45000,151.30000,120,30,\"Mount \"\"Top\"\", North\",\"Acme Radio Pty Ltd\",\"Fixed\",\"Point to Point\","
    "1000.000000,1.000000,12.346,45.0,32.2,-123.457\n"
    "-33.60000,151.60000,-9999,20,\"Far Site\",\"Far Licensee\",\"Land Mobile\",\"Base\","
    "450.000000,0.025000,30.100,135.5,122.7,\"N/A\"\n"
    "0.00000,0.00000,-9999,0,\"Australia Wide\",\"Sat Co\",\"Space\",\"Earth Station\","
    "1500.250000,36.000000,0.000,0.0,-12.8,-140.250\n";

std::string ParameterLines(const std::string& frequencyLine, const std::string& typeLine)
{
    return "\"out.pfd.csv\"\n"
           "\"Single Site PFD Calculation (dBW/m2.Hz).\"\n"
           "\"Input Extraction File:\",\"in.extraction.csv\"\n"
           "\"Percent Time:\",10.000,\"%\"\n"
           "\"Rx Antenna Height:\",2.000,\"m\"\n"
           "\"Rx Site Magnetic Declination:\",12.8,\"Epoch:\",2025,\"(WMM-2020)\"\n" +
           frequencyLine + "\"Extra Losses:\",1.500,\"dB\"\n" + "\"Calculation Type:\"," + typeLine +
           "\"Digital Elevation Model:\",\"SRTM .hgt DEM Files.\"\n"
           "\"Generator:\",\"Halvorix version 2.7\"\n";
}

const std::string UsingAssignments = "\"Frequency:\",\"Using Assignment frequencies.\"\n";
// The entered frequency in MHz: three decimals keep its kHz.
const std::string Entered = "\"Frequency:\",1500.250,\"MHz\"\n";
const std::string LargestLine = "\"Maximum Single PFD level.\"\n";
const std::string PowerSumLine = "\"Aggregate Sum of all PFD levels.\"\n";

class SitePFDFileTest : public testing::Test {
protected:
    TestSupport::ScopedUserDataFolder m_data;
    TempDir m_dir;
};

} // namespace

TEST_F(SitePFDFileTest, GoldenBytes)
{
    struct Case {
        const char* name;
        PfdResultType type;
        bool useExtract;
        double combined;
        std::string siteResult;
        std::string frequencyLine;
        std::string typeLine;
    };
    const Case cases[] = {
        {"largest, assignment frequencies", PfdResultType::Largest, true, -120.1234,
         "-120.123,\"Maximum Single PFD level\"", UsingAssignments, LargestLine},
        {"power sum, assignment frequencies", PfdResultType::PowerSum, true, -118.5,
         "-118.500,\"Aggregate Sum of all PFD levels\"", UsingAssignments, PowerSumLine},
        {"largest, entered frequency", PfdResultType::Largest, false, -120.1234,
         "-120.123,\"Maximum Single PFD level\"", Entered, LargestLine},
        {"power sum, entered frequency", PfdResultType::PowerSum, false, -118.5,
         "-118.500,\"Aggregate Sum of all PFD levels\"", Entered, PowerSumLine},
        // No result: "N/A" without a result-type title, for either type.
        {"largest, no result", PfdResultType::Largest, true, -999, "\"N/A\"", UsingAssignments, LargestLine},
        {"power sum, below no result", PfdResultType::PowerSum, false, -1200, "\"N/A\"", Entered, PowerSumLine},
    };
    // Years after the model's last one evaluate it, and date it, at 2025.
    const AppClock::FixedScope in2030(wxDateTime(15, wxDateTime::Jun, 2030, 12));
    const AssignList list = ResultList();
    const wxString output = m_dir.File("out.pfd.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingLog log;
        ASSERT_TRUE(Settings(c.type, c.useExtract)
                        .Write(Sydney(), c.combined, list, "/data/in.extraction.csv", output));
        EXPECT_EQ(ReadBytes(output),
                  PFDFixtures::FileBytes(Header + SiteRowStart + c.siteResult + "\n" + TransmitterRows + "\n\n" +
                                         ParameterLines(c.frequencyLine, c.typeLine)));
        EXPECT_TRUE(log.Messages().empty());
    }
}

// A transmitter whose position fields hold no position (a typo in an edited row) was
// computed as one without a position. Computed now, it has no PFD ("N/A"). Its row held
// 0, 0 and the distance and azimuths 0, as the row of an assignment without a position
// (or the place read, for a negative longitude): they are empty now.
TEST_F(SitePFDFileTest, ATransmitterWhosePositionIsUnreadableHasNoPFD)
{
    const Assignment sited = PFDFixtures::Transmitter(-33.45, 151.3);
    for (const PFDFixtures::TypedPosition& typed : PFDFixtures::UnreadablePositions()) {
        SCOPED_TRACE(typed.name);
        Assignment a = PFDFixtures::ReadRow(PFDFixtures::RowWithPosition(sited, typed.latitude, typed.longitude));
        // Nothing of a path is needed: no profile.
        EXPECT_EQ(PFDCalcs().CalcPFD(a, Sydney().Lat, Sydney().Lon, Sydney().AltM), NoPFD);
        AssignList list;
        list.push_back(a);
        const wxString text = Settings(PfdResultType::PowerSum, true)
                                  .Text(Sydney(), NoPFD, list, "/data/in.extraction.csv", "/data/out.pfd.csv", 12.844,
                                        2025);
        EXPECT_EQ(text.utf8_string(),
                  Header + SiteRowStart + "\"N/A\"\n" +
                      ",,-9999,30,\"Test Site\",\"\",\"\",\"\",1000.000000,1.000000,,,,\"N/A\"\n\n\n" +
                      ParameterLines(UsingAssignments, PowerSumLine));
    }
}

// A line break inside a field split its row: the conversion read a 450 MHz transmitter
// back as two carriers of 0 MHz. Each is written as a blank.
TEST_F(SitePFDFileTest, LineBreaksInsideFieldsAreWrittenAsBlanks)
{
    const struct {
        const char* name;
        const char* text;
        const char* written;
    } cases[] = {
        {"CR LF", "Mt\r\nTop", "Mt Top"},
        {"LF", "Mt\nTop", "Mt Top"},
        {"lone CR", "Mt\rTop", "Mt Top"},
        {"two breaks", "a\n\nb", "a  b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        Assignment a = Record("T", -33.6, 151.6, c.text);
        a.licensee = c.text;
        a.lic_type = c.text;
        a.lic_category = c.text;
        list.push_back(a);
        SitePFDFile::ReceiveSite site = Sydney();
        site.Name = c.text;
        const wxString text = Settings(PfdResultType::Largest, true)
                                  .Text(site, -999, list, "/data/in\nput.extraction.csv",
                                        "/data/out\r\nfile.pfd.csv", 0, 2025);
        const std::string utf8 = text.utf8_string();
        // Header, receive site, one transmitter, two empty lines, eleven parameter lines.
        EXPECT_EQ(std::count(utf8.begin(), utf8.end(), '\n'), 16);
        EXPECT_EQ(std::count(utf8.begin(), utf8.end(), '\r'), 0);
        const std::string quoted = std::string("\"") + c.written + "\"";
        EXPECT_NE(utf8.find(quoted + ",\"RECEIVE SITE\""), std::string::npos);
        EXPECT_NE(utf8.find(quoted + "," + quoted + "," + quoted + "," + quoted + ","), std::string::npos);
        EXPECT_NE(utf8.find("\"out file.pfd.csv\"\n"), std::string::npos);
        EXPECT_NE(utf8.find("\"Input Extraction File:\",\"in put.extraction.csv\"\n"), std::string::npos);
    }
}

// The rows, made a block at a time without the toolkit's formatting, keep printf's formats
// to the byte: at rounding ties, for -0, tiny and huge values, and for values that are
// not finite, which printf pads to the field's width.
TEST_F(SitePFDFileTest, TransmitterRowsKeepPrintfsFormats)
{
    const double values[] = {0.0,   -0.0,     0.5,    1.5,        2.5,     -0.5,    1e-7,
                             -1e-7, 0.000005, 0.0625, 12.3456785, 359.95,  -9999,   1e20,
                             -1e300, std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL};
    const double declination = 0.25;
    for (const double v : values) {
        SCOPED_TRACE(v);
        Assignment a = Record("T", v, v, "Site");
        a.altitude = v;
        a.ant_hgt = v;
        a.freq_ass = v * 1e6;
        a.freq_car = v * 1e6;
        a.emission_bandwidth = v * 1e6;
        a.distance = v;
        a.azimuth = v;
        a.pfd = v;
        AssignList list;
        list.push_back(a);
        const wxString text = Settings(PfdResultType::Largest, true)
                                  .Text(Sydney(), -120, list, "/d/in.extraction.csv", "/d/out.pfd.csv", declination,
                                        2025);
        const wxString row = text.AfterFirst('\n').AfterFirst('\n').BeforeFirst('\n');
        EXPECT_EQ(row, CFormat("%7.5f,%7.5f,%1.0f,%1.0f,", v, v, v, v) + "\"Site\",\"\",\"\",\"\"," +
                           CFormat("%8.6f,%8.6f,%5.3f,%3.1f,%3.1f,", a.FrequencyHz() / 1e6, a.emission_bandwidth / 1e6,
                                   v, v, v - declination) +
                           (v <= NoPFD ? wxString("\"N/A\"") : CFormat("%5.3f", v)));
    }
}

// A text is quoted with its quotes doubled and each line break a blank, and bytes that are
// not UTF-8 are taken as Windows-1252, as the toolkit's decoding of a record's text takes
// them.
TEST_F(SitePFDFileTest, TransmitterTextsAreQuotedAsTheToolkitDecodesThem)
{
    const struct {
        const char* name;
        const char* text;
        const char* written;
    } cases[] = {
        {"quotes and a comma", "Mt \"Top\", North", "\"Mt \"\"Top\"\", North\""},
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC", "\"Caf\xC3\xA9 \xE2\x82\xAC\""},
        {"Windows-1252", "Caf\xE9 \x80", "\"Caf\xC3\xA9 \xE2\x82\xAC\""},
        {"LF then CR", "a\n\rb", "\"a  b\""},
        {"CR LF then a quote", "a\r\n\"", "\"a \"\"\""},
        {"empty", "", "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = Record("T", -33.45, 151.3, c.text);
        a.licensee = c.text;
        a.lic_type = c.text;
        a.lic_category = c.text;
        AssignList list;
        list.push_back(a);
        const std::string utf8 = Settings(PfdResultType::Largest, true)
                                     .Text(Sydney(), -120, list, "/d/in.extraction.csv", "/d/out.pfd.csv", 0, 2025)
                                     .utf8_string();
        const std::string written = c.written;
        EXPECT_NE(utf8.find(",30," + written + "," + written + "," + written + "," + written + ","), std::string::npos)
            << utf8;
    }
}

// The whole text of a register-wide list was made before any of it was written: a
// gigabyte more and seconds in which the window neither painted nor showed progress. The
// rows are written a block at a time, the same bytes, and the share written is told after
// each block and at the end; a full disk stops the writing at the first block.
TEST_F(SitePFDFileTest, TheFileIsWrittenABlockAtATimeTellingHowFarItIs)
{
    const AppClock::FixedScope in2030(wxDateTime(15, wxDateTime::Jun, 2030, 12));
    AssignList list;
    for (int i = 0; i < 30000; ++i) {
        Assignment a = Record(i % 10 == 3 ? "R" : "T", -33 - i * 1e-4, 151 + i * 1e-4, "A Site Of Some Length");
        a.licensee = "A Licensee Of Some Length Pty Ltd";
        a.pfd = -100 - i * 1e-3;
        list.push_back(a);
    }
    const SitePFDFile file = Settings(PfdResultType::PowerSum, true);
    const std::string expected = PFDFixtures::FileBytes(
        file.Text(Sydney(), -90, list, "/d/in.extraction.csv", m_dir.File("out.pfd.csv"),
                  SitePFDFile::DeclinationAt(Sydney(), 2025), 2025)
            .utf8_string());
    // Larger than three blocks.
    ASSERT_GT(expected.size(), 3u << 20);
    const struct {
        const char* name;
        wxString path;
        bool written;
    } cases[] = {
        {"written", m_dir.File("out.pfd.csv"), true},
        {"full device", "/dev/full", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.written && !wxFileName::Exists(c.path))
            continue;
        std::vector<std::pair<uint64_t, uint64_t>> told;
        CapturingLog log;
        EXPECT_EQ(file.Write(Sydney(), -90, list, "/d/in.extraction.csv", c.path,
                             [&](uint64_t done, uint64_t total) { told.emplace_back(done, total); }),
                  c.written);
        if (c.written) {
            EXPECT_EQ(ReadBytes(c.path), expected);
            EXPECT_TRUE(log.Messages().empty());
            ASSERT_GE(told.size(), 4u);
            for (size_t i = 0; i < told.size(); ++i) {
                EXPECT_EQ(told[i].second, list.size());
                if (i > 0) {
                    EXPECT_GT(told[i].first, told[i - 1].first);
                }
            }
            EXPECT_EQ(told.back().first, list.size());
        } else {
            EXPECT_EQ(log.Errors(), std::vector<wxString>{"Error Writing to File: /dev/full\nNo space left on device."});
            ASSERT_EQ(told.size(), 1u);
            EXPECT_LT(told[0].first, list.size() / 3);
        }
    }
}

TEST_F(SitePFDFileTest, NumbersIgnoreTheUserLocale)
{
    const TestSupport::ScopedLocale german("de_DE.UTF-8");
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const AppClock::FixedScope in2030(wxDateTime(15, wxDateTime::Jun, 2030, 12));
    const wxString output = m_dir.File("out.pfd.csv");
    ASSERT_TRUE(Settings(PfdResultType::Largest, false).Write(Sydney(), -120.1234, ResultList(), "/d/in.extraction.csv",
                                                               output));
    EXPECT_EQ(ReadBytes(output),
              PFDFixtures::FileBytes(Header + SiteRowStart + "-120.123,\"Maximum Single PFD level\"\n" +
                                     TransmitterRows + "\n\n" + ParameterLines(Entered, LargestLine)));
}

TEST_F(SitePFDFileTest, MagneticAzimuthIsTrueAzimuthMinusTheDeclination)
{
    // Not brought back into 0..360.
    struct Case {
        double azimuth;
        double declination;
        const char* magnetic;
    };
    const Case cases[] = {
        {5.0, 12.0, "-7.0"},
        {358.0, -3.0, "361.0"},
        {180.0, 0.0, "180.0"},
        // An unpositioned transmitter (azimuth 0) gets the negated declination.
        {0.0, 12.3, "-12.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magnetic);
        Assignment a = Record("T", -33.45, 151.3, "Site");
        a.azimuth = c.azimuth;
        AssignList list;
        list.push_back(a);
        const wxString text = Settings(PfdResultType::Largest, true)
                                  .Text(Sydney(), -120, list, "/d/in.extraction.csv", "/d/out.pfd.csv",
                                        c.declination, 2025);
        const wxString row = text.AfterFirst('\n').AfterFirst('\n').BeforeFirst('\n');
        const wxArrayString fields = wxSplit(row, ',', 0);
        ASSERT_EQ(fields.size(), 14u) << row;
        EXPECT_EQ(fields[11], wxString::Format("%.1f", c.azimuth));
        EXPECT_EQ(fields[12], c.magnetic);
        EXPECT_TRUE(text.Contains(wxString::Format("\"Rx Site Magnetic Declination:\",%.1f,", c.declination)));
    }
}

// The row gives the frequency the PFD was computed at: a transmitter without an assigned
// frequency was computed at its carrier frequency, and wrote 0.000000 MHz.
TEST_F(SitePFDFileTest, TheFrequencyIsTheCarrierFrequencyWhenNoneIsAssigned)
{
    const struct {
        const char* name;
        double freqAssHz;
        double freqCarHz;
        const char* frequency;
    } cases[] = {
        {"assigned", 455e6, 455.0125e6, "455.000000"},
        {"assigned 0", 0, 455.0125e6, "455.012500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = Record("T", -33.45, 151.3, "Site");
        a.freq_ass = c.freqAssHz;
        a.freq_car = c.freqCarHz;
        AssignList list;
        list.push_back(a);
        const wxString text = Settings(PfdResultType::Largest, true)
                                  .Text(Sydney(), -120, list, "/d/in.extraction.csv", "/d/out.pfd.csv", 0, 2025);
        const wxString row = text.AfterFirst('\n').AfterFirst('\n').BeforeFirst('\n');
        const wxArrayString fields = wxSplit(row, ',', 0);
        ASSERT_EQ(fields.size(), 14u) << row;
        EXPECT_EQ(fields[8], c.frequency);
    }
}

TEST_F(SitePFDFileTest, DeclinationYearIsCappedAtTheModelsLastYear)
{
    struct Case {
        int year;
        int evaluated;
    };
    const Case cases[] = {{2021, 2021}, {2024, 2024}, {2025, 2025}, {2026, 2025}, {2030, 2025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(SitePFDFile::DeclinationYear(wxDateTime(31, wxDateTime::Dec, c.year, 23, 59)), c.evaluated);
    }
    EXPECT_EQ(SitePFDFile::MagneticModelName(), "WMM-2020");
    // The fixture's declination, as the golden file prints it.
    EXPECT_NEAR(SitePFDFile::DeclinationAt(Sydney(), 2025), 12.844, 0.001);
}

TEST_F(SitePFDFileTest, WriteFailuresAreReportedWithThePath)
{
    struct Case {
        const char* name;
        wxString path;
        wxString error;
    };
    const wxString missingFolder = m_dir.File("no-such-folder/out.pfd.csv");
    const Case cases[] = {
        {"cannot be opened", missingFolder,
         "Error - Failed to open file: " + missingFolder + "\nFolder " + m_dir.File("no-such-folder") +
             ": No such file or directory.\nNo file was written."},
        // A full disk shows only when the buffered text is flushed.
        {"full device", "/dev/full", "Error Writing to File: /dev/full\nNo space left on device."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingLog log;
        EXPECT_FALSE(Settings(PfdResultType::Largest, true).Write(Sydney(), -120, ResultList(), "/d/in.extraction.csv",
                                                                  c.path));
        EXPECT_EQ(log.Errors(), std::vector<wxString>{c.error});
    }
}

TEST_F(SitePFDFileTest, SiteNameAndProposedOutputName)
{
    EXPECT_EQ(SitePFDFile::SiteName(""), "Test Site");
    EXPECT_EQ(SitePFDFile::SiteName("  \t "), "Test Site");
    EXPECT_EQ(SitePFDFile::SiteName(" Rx "), " Rx ");
    EXPECT_EQ(SitePFDFile::SiteName("Rx \"A\", B"), "Rx \"A\", B");

    struct Case {
        wxString site;
        DemKind model;
        wxString input;
        wxString proposed;
    };
    const Case cases[] = {
        {"Test Site", DemKind::SRTM, "/data/sites.extraction.csv", "Test_Site-SRTM-sites.pfd.csv"},
        {"Test Site", DemKind::ITUR, "/data/sites.extraction", "Test_Site-ITUR-sites.pfd.csv"},
        {"Mt. Foo", DemKind::AusDEM, "/data/run.csv", "Mt__Foo-AusDEM-run_csv.pfd.csv"},
        // The whole name is made safe, the site name's separators and quotes included.
        {"North/South \"A\"", DemKind::Contours, "/data/a b.extraction.csv", "North-South_-A--Contours-a_b.pfd.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(SitePFDFile::ProposedName(c.site, c.model, c.input), c.proposed);
    }
}
