// The PFD of one assignment and of a list, over the flat sea of the ITU-R fixture maps,
// where a short path at 50 % of the time has the free-space loss plus a little gas: the
// PFD is then the textbook EIRP / (4 pi d²) per hertz.
#include "pfd/PFDCalcs.h"

#include "assignments/AssignList.h"
#include "AusDemProgramFolder.h"
#include "geo/Geodesy.h"
#include "propagation/ITURPropagation.h"
#include "PFDFixtures.h"
#include "base/RunWarnings.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using TestSupport::CapturingLog;

namespace {

constexpr double Pi = 3.14159265358979323846;
// Gases over sea (water vapour 10 g/m3) absorb well under 0.01 dB/km up to 4 GHz
// (ITU-R P.676): the free-space PFD minus at most this per km of path.
constexpr double GasDBPerKm = 0.01;
// Two PFDs over the same path and frequency differ by exactly their EIRPs: the loss is the
// same sum of the same terms (dB).
constexpr double SamePathTolerance = 1e-9;

const double TxLat = -33.5;
const double TxLon = 40.0;

double DB(double x)
{
    return 10.0 * std::log10(x);
}

using Point = TerrainFixtures::GeoPoint;

// distKm from the transmitter along azimuthDeg.
Point FromTransmitter(double azimuthDeg, double distKm)
{
    return TerrainFixtures::Destination({TxLat, TxLon}, azimuthDeg, distKm);
}

class PFDCalcsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PFDFixtures::LoadFlatSeaMaps(); }

    void SetUp() override
    {
        m_profile = std::make_unique<PathProfile>();
        m_calcs.Ant = 20;
        m_calcs.Percent = 50;
        m_calcs.Extra = 0;
        m_calcs.Freq = 0;
        m_calcs.ProfileDem = DemKind::ITUR;
        m_calcs.Profile = m_profile.get();
    }

    // The PFD of a at the point distKm north of the transmitter.
    double PfdNorth(Assignment& a, double distKm)
    {
        const Point rx = FromTransmitter(0.0, distKm);
        return m_calcs.CalcPFD(a, rx.lat, rx.lon, HeightNoData);
    }

    TestSupport::ScopedUserDataFolder m_data;
    AusDemProgramFolder m_program{HALVORIX_ESHEIGHT_FILE};
    std::unique_ptr<PathProfile> m_profile;
    PFDCalcs m_calcs;
};

} // namespace

TEST_F(PFDCalcsTest, FreeSpaceOverFlatSeaByHand)
{
    // PFD = EIRP - Lbf - Extra + 20 log f + 21.45 - 10 log B, and with the free-space loss
    // Lbf = 20 log(4 pi d / lambda), lambda = 0.3 / f, that is EIRP - 10 log(4 pi d²) -
    // Extra - 10 log B, plus what the aperture term's 21.45 rounds off 10 log(4 pi / 0.09).
    const double apertureRounding = 21.45 - DB(4.0 * Pi / 0.09);
    const struct {
        const char* name;
        double distKm;
        double freqHz;
        double eirpW;
        double bandwidthHz;
        double extraDB;
    } cases[] = {
        {"1 km, 1 GHz, 10 W, 1 MHz", 1.0, 1e9, 10, 1e6, 0},
        {"2 km, 4 GHz, 100 W, 10 MHz, 3 dB extra", 2.0, 4e9, 100, 10e6, 3},
        {"500 m, 450 MHz, 5 W, 12.5 kHz", 0.5, 450e6, 5, 12.5e3, 0},
        // A grid point on the transmitter: the 1 m free-space loss, never +infinity.
        {"co-sited, 1 GHz, 10 W, 1 MHz", 0.0, 1e9, 10, 1e6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = PFDFixtures::Transmitter(TxLat, TxLon);
        a.freq_ass = c.freqHz;
        a.eirp = c.eirpW;
        a.emission_bandwidth = c.bandwidthHz;
        m_calcs.Extra = c.extraDB;
        const Point rx = FromTransmitter(0.0, c.distKm);
        const double pfd = m_calcs.CalcPFD(a, rx.lat, rx.lon, HeightNoData);

        const double distM = std::max(c.distKm * 1000.0, 1.0);
        const double freeSpace =
            DB(c.eirpW) - DB(4.0 * Pi * distM * distM) - c.extraDB - DB(c.bandwidthHz) + apertureRounding;
        EXPECT_LE(pfd, freeSpace);
        EXPECT_GE(pfd, freeSpace - GasDBPerKm * std::max(c.distKm, 0.001));
        EXPECT_EQ(a.pfd, pfd);
        EXPECT_NEAR(a.distance, c.distKm, 1e-9);
        // The bearing of the transmitter seen from the point: due south (or 0 on top of it).
        EXPECT_NEAR(a.azimuth, c.distKm > 0 ? 180.0 : 0.0, 1e-9);
        EXPECT_EQ(a.altitude, 0.0);
    }
}

TEST_F(PFDCalcsTest, AntennaBranchesChangeOnlyTheEIRP)
{
    // The receive point lies 1 km due north: bearing 0 from the transmitter.
    const double f = 1.0;
    Assignment omni = PFDFixtures::Transmitter(TxLat, TxLon); // 10 W: 10 dBW
    const double reference = PfdNorth(omni, 1.0);
    const struct {
        const char* name;
        std::function<void(Assignment&)> set;
        double eirpDBW;
    } cases[] = {
        {"omni (beamwidth 0) takes eirp before tx_power",
         [](Assignment& a) { a.tx_power = 50; }, 10.0},
        {"omni (beamwidth 360) without eirp: tx_power plus gain",
         [](Assignment& a) { a.ant_bw = 360; a.ant_az = "30"; a.eirp = 0; a.tx_power = 2; },
         DB(2) + 6.0},
        {"no direction (ND) with a beamwidth is omni",
         [](Assignment& a) { a.ant_bw = 3; a.ant_az = "ND"; a.tx_power = 2; }, 10.0},
        {"directional on boresight: tx_power plus the full gain",
         [](Assignment& a) { a.ant_bw = 2.5; a.ant_az = "0"; a.ant_gain = 30; a.ant_size = "1.2"; a.tx_power = 2; },
         DB(2) + 30.0},
        {"directional pointing away",
         [](Assignment& a) { a.ant_bw = 2.5; a.ant_az = "180"; a.ant_gain = 30; a.ant_size = "1.2"; a.tx_power = 2; },
         DB(2) + ITURPropagation::OffAxisGain(180.0, 1.2, 30.0, f)},
        {"directional tilted 10 degrees on the azimuth",
         [](Assignment& a) {
             a.ant_bw = 2.5; a.ant_az = "0"; a.ant_tilt = "10"; a.ant_gain = 30; a.ant_size = "1.2"; a.tx_power = 2;
         },
         DB(2) + ITURPropagation::OffAxisGain(10.0, 1.2, 30.0, f)},
        {"directional without tx_power: eirp less boresight gain plus off-axis gain",
         [](Assignment& a) { a.ant_bw = 2.5; a.ant_az = "90"; a.ant_gain = 30; a.ant_size = "1.2"; a.eirp = 1000; },
         DB(1000) - 30.0 + ITURPropagation::OffAxisGain(90.0, 1.2, 30.0, f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = PFDFixtures::Transmitter(TxLat, TxLon);
        c.set(a);
        EXPECT_NEAR(PfdNorth(a, 1.0), reference + c.eirpDBW - 10.0, SamePathTolerance);
    }
}

TEST_F(PFDCalcsTest, TransmitAntennaOfNoHeightStandsAt20Metres)
{
    // 60 km over the sea to a 2 m antenna lies beyond the horizon, where the height counts.
    m_calcs.Ant = 2;
    const auto pfdAt = [&](double heightM) {
        Assignment a = PFDFixtures::Transmitter(TxLat, TxLon);
        a.ant_hgt = heightM;
        return PfdNorth(a, 60.0);
    };
    const double at20 = pfdAt(20);
    EXPECT_EQ(pfdAt(0), at20);
    EXPECT_EQ(pfdAt(-3), at20);
    EXPECT_LT(pfdAt(10), at20 - 0.1);
    EXPECT_GT(pfdAt(30), at20 + 0.1);
}

TEST_F(PFDCalcsTest, FixedFrequencyOverridesEachAssignment)
{
    const auto pfdWith = [&](double calcFreqMHz, double freqAssHz, double freqCarHz) {
        Assignment a = PFDFixtures::Transmitter(TxLat, TxLon);
        a.freq_ass = freqAssHz;
        a.freq_car = freqCarHz;
        m_calcs.Freq = calcFreqMHz;
        return PfdNorth(a, 3.0);
    };
    const double at4GHz = pfdWith(0, 4e9, 0);
    const double at1GHz = pfdWith(0, 1e9, 0);
    ASSERT_GT(std::fabs(at4GHz - at1GHz), 0.001);
    CapturingLog log;
    const struct {
        const char* name;
        double freqMHz, freqAss, freqCar, expected;
    } cases[] = {
        {"Freq 4000 over an assignment at 1 GHz", 4000, 1e9, 0, at4GHz},
        {"Freq 4000 over an assignment at 7 GHz", 4000, 7e9, 0, at4GHz},
        {"Freq 4000 over an assignment without any frequency", 4000, 0, 0, at4GHz},
        {"Freq 0: the assignment's own", 0, 1e9, 2e9, at1GHz},
        {"Freq below 0: the assignment's own", -5, 1e9, 0, at1GHz},
        // The register search keeps devices with a carrier frequency only.
        {"freq_ass 0: the carrier frequency", 0, 0, 4e9, at4GHz},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pfdWith(c.freqMHz, c.freqAss, c.freqCar), c.expected);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PFDCalcsTest, NoFrequencyOrBandwidthGivesNoPFDAndOneMessagePerRun)
{
    // Both used to reach 20 log10 0 or 10 log10 0 and put +infinity into the grid.
    const struct {
        const char* name;
        double freqAss, freqCar, bandwidth;
        const char* message;
    } cases[] = {
        {"no assigned or carrier frequency", 0, 0, 1e6,
         "No PFD for assignment 1001/1 at Test Site: its frequency is 0 or less."},
        {"negative frequency", -1e9, 0, 1e6, "No PFD for assignment 1001/1 at Test Site: its frequency is 0 or less."},
        {"no bandwidth", 1e9, 0, 0, "No PFD for assignment 1001/1 at Test Site: its emission bandwidth is 0 or less."},
        {"negative bandwidth", 1e9, 0, -25e3,
         "No PFD for assignment 1001/1 at Test Site: its emission bandwidth is 0 or less."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = PFDFixtures::Transmitter(TxLat, TxLon);
        a.freq_ass = c.freqAss;
        a.freq_car = c.freqCar;
        a.emission_bandwidth = c.bandwidth;
        for (bool withRun : {true, false}) {
            CapturingLog log;
            RunWarnings run;
            m_calcs.Warnings = withRun ? &run : nullptr;
            for (int point = 0; point < 3; ++point) {
                a.pfd = 0;
                EXPECT_EQ(PfdNorth(a, 1.0 + point), NoPFD);
                EXPECT_EQ(a.pfd, NoPFD);
            }
            // The geometry is still filled in.
            EXPECT_NEAR(a.distance, 3.0, 1e-9);
            EXPECT_EQ(log.Errors(), std::vector<wxString>(withRun ? 1 : 3, c.message));
        }
    }
}

// Records without a device key or location were both named "assignment 0/0 at : ", and
// a run said it once for the two: each is named by its licensee, frequency and row.
TEST_F(PFDCalcsTest, MessagesTellRecordsWithoutKeyOrLocationApart)
{
    CapturingLog log;
    RunWarnings run;
    m_calcs.Warnings = &run;
    std::vector<Assignment> records;
    for (const int row : {5, 9}) {
        Assignment a = PFDFixtures::Transmitter(TxLat, TxLon);
        a.access_id = 0;
        a.sys_dev_id = 0;
        a.location = "";
        a.licensee = "Acme Radio";
        a.freq_ass = 473775000;
        a.emission_bandwidth = 0;
        a.row = row;
        records.push_back(a);
    }
    for (int point = 0; point < 2; ++point) {
        for (Assignment& a : records)
            EXPECT_EQ(PfdNorth(a, 1.0 + point), NoPFD);
    }
    EXPECT_EQ(log.Errors(),
              (std::vector<wxString>{
                  "No PFD for assignment of Acme Radio on 473.775 MHz (row 5): its emission bandwidth is 0 or less.",
                  "No PFD for assignment of Acme Radio on 473.775 MHz (row 9): its emission bandwidth is 0 or less."}));
}

TEST_F(PFDCalcsTest, ReceiversOtherModesAndUnpositionedAssignments)
{
    const auto withResults = [](Assignment a) {
        a.distance = 77;
        a.azimuth = 66;
        a.altitude = 123;
        return a;
    };
    const Point rx = FromTransmitter(0.0, 1.0);

    // A receiver changes nothing but its PFD.
    Assignment receiver = withResults(PFDFixtures::Transmitter(TxLat, TxLon));
    receiver.mode = "R";
    EXPECT_EQ(m_calcs.CalcPFD(receiver, rx.lat, rx.lon, HeightNoData), NoPFD);
    EXPECT_EQ(receiver.pfd, NoPFD);
    EXPECT_EQ(receiver.distance, 77);
    EXPECT_EQ(receiver.azimuth, 66);
    EXPECT_EQ(receiver.altitude, 123);

    // Another mode gets its geometry but no PFD.
    for (const char* mode : {"t", "T ", "X", ""}) {
        SCOPED_TRACE(mode);
        Assignment other = withResults(PFDFixtures::Transmitter(TxLat, TxLon));
        other.mode = mode;
        EXPECT_EQ(m_calcs.CalcPFD(other, rx.lat, rx.lon, HeightNoData), NoPFD);
        EXPECT_NEAR(other.distance, 1.0, 1e-9);
        EXPECT_NEAR(other.azimuth, 180.0, 1e-9);
        EXPECT_EQ(other.altitude, 0.0);
    }

    // Without a position: no path loss, so EIRP - Extra + K - 10 log B; with 100 W (20 dBW)
    // at 1 GHz (K = 21.45 dB) over 1 MHz and 3 dB extra that is -21.55.
    for (double longitude : {0.0, -150.0}) {
        SCOPED_TRACE(longitude);
        Assignment loose = withResults(PFDFixtures::Transmitter(-33.5, longitude));
        loose.eirp = 100;
        m_calcs.Extra = 3;
        EXPECT_NEAR(m_calcs.CalcPFD(loose, rx.lat, rx.lon, HeightNoData), -21.55, 1e-12);
        EXPECT_EQ(loose.distance, 0);
        EXPECT_EQ(loose.azimuth, 0);
        EXPECT_EQ(loose.altitude, 123);
    }
}

TEST_F(PFDCalcsTest, TransmitterWithoutPowerGivesNoPFD)
{
    const struct {
        const char* name;
        double beamwidth;
        const char* message;
    } cases[] = {
        {"directional", 2.5, "No off-axis calcs for this case yet!!\nTransmitter with eirp and tx_power both zero!"},
        {"omni", 0, "No off-axis calcs for this case yet!!\nOmni Transmitter with eirp and tx_power both zero!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingLog log;
        RunWarnings run;
        m_calcs.Warnings = &run;
        Assignment a = PFDFixtures::Transmitter(TxLat, TxLon);
        a.ant_bw = c.beamwidth;
        a.ant_az = "10";
        a.eirp = 0;
        a.tx_power = 0;
        EXPECT_EQ(PfdNorth(a, 1.0), NoPFD);
        EXPECT_EQ(PfdNorth(a, 2.0), NoPFD);
        EXPECT_FALSE(m_calcs.CheckAssignment(a));
        EXPECT_EQ(log.Errors(), std::vector<wxString>{c.message});
    }
}

TEST_F(PFDCalcsTest, CheckAssignmentReportsBeforeARun)
{
    CapturingLog log;
    RunWarnings run;
    m_calcs.Warnings = &run;
    Assignment good = PFDFixtures::Transmitter(TxLat, TxLon);
    Assignment silent = good;
    silent.emission_bandwidth = 0;
    Assignment receiver = good;
    receiver.mode = "R";
    receiver.eirp = 0;
    EXPECT_TRUE(m_calcs.CheckAssignment(good));
    EXPECT_FALSE(m_calcs.CheckAssignment(receiver));
    EXPECT_FALSE(m_calcs.CheckAssignment(silent));
    // Reported already: the run's calculations stay quiet.
    EXPECT_EQ(PfdNorth(silent, 1.0), NoPFD);
    EXPECT_EQ(log.Errors(),
              std::vector<wxString>{"No PFD for assignment 1001/1 at Test Site: its emission bandwidth is 0 or less."});
}

TEST_F(PFDCalcsTest, ListLargestAndPowerSum)
{
    const Point rx = FromTransmitter(0.0, 5.0);
    // Two co-sited assignments (one profile serves both) and one 10 km east.
    Assignment near1 = PFDFixtures::Transmitter(TxLat, TxLon);
    Assignment near2 = near1;
    near2.freq_ass = 2e9;
    near2.eirp = 40;
    const Point east = FromTransmitter(90.0, 10.0);
    Assignment far = PFDFixtures::Transmitter(east.lat, east.lon);
    far.eirp = 1000;
    Assignment receiver = near1;
    receiver.mode = "R";

    // Each alone, on a fresh profile.
    const auto alone = [&](Assignment a) {
        PathProfile fresh;
        PFDCalcs calcs = m_calcs;
        calcs.Profile = &fresh;
        return calcs.CalcPFD(a, rx.lat, rx.lon, HeightNoData);
    };
    const double p1 = alone(near1);
    const double p2 = alone(near2);
    const double p3 = alone(far);

    const auto powerSum = [&](std::initializer_list<double> values) {
        double sum = 0.0;
        for (double v : values)
            sum += std::pow(10.0, v / 10.0);
        return 10.0 * std::log10(sum);
    };
    const struct {
        const char* name;
        std::vector<Assignment> list;
        PfdResultType type;
        double expected;
    } cases[] = {
        {"empty, largest", {}, PfdResultType::Largest, NoPFD},
        {"empty, power sum", {}, PfdResultType::PowerSum, NoPFD},
        {"only -999 entries, largest", {receiver, receiver}, PfdResultType::Largest, NoPFD},
        // A sum without any PFD came out as -999 + 10 log10(n + 1), a level in the file.
        {"one -999 entry, power sum", {receiver}, PfdResultType::PowerSum, NoPFD},
        {"two -999 entries, power sum", {receiver, receiver}, PfdResultType::PowerSum, NoPFD},
        {"three transmitters, largest", {near1, near2, far}, PfdResultType::Largest, std::max({p1, p2, p3})},
        {"three transmitters and a receiver, power sum", {near1, receiver, near2, far}, PfdResultType::PowerSum,
         powerSum({p1, p2, p3})},
        {"one transmitter among receivers, power sum", {receiver, far, receiver}, PfdResultType::PowerSum, p3},
        {"any type but 1 is the largest", {near1, far}, static_cast<PfdResultType>(7), std::max(p1, p3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        list.assign(c.list.begin(), c.list.end());
        EXPECT_NEAR(m_calcs.CalcListPFD(list, c.type, HeightNoData, rx.lat, rx.lon), c.expected, 1e-9);
    }

    // Every entry keeps its own results, and the progress counts each entry once, in order.
    AssignList list;
    list.assign({near1, near2, far});
    std::vector<std::pair<size_t, size_t>> reported;
    m_calcs.CalcListPFD(list, PfdResultType::Largest, HeightNoData, rx.lat, rx.lon,
                        [&](size_t done, size_t total) {
                            reported.emplace_back(done, total);
                            return true;
                        });
    EXPECT_EQ(reported, (std::vector<std::pair<size_t, size_t>>{{1, 3}, {2, 3}, {3, 3}}));
    const double expectedPfd[] = {p1, p2, p3};
    size_t i = 0;
    for (const Assignment& a : list) {
        SCOPED_TRACE(i);
        double azimuth;
        double back;
        double distance;
        VincentyInverse(rx.lat, rx.lon, a.latitude, a.longitude, azimuth, back, distance);
        EXPECT_EQ(a.pfd, expectedPfd[i]);
        EXPECT_EQ(a.distance, distance);
        EXPECT_EQ(a.azimuth, azimuth);
        ++i;
    }

    // A list left as it is, each entry computed on a scratch record: the same results, for
    // each type, and the same stop.
    for (const PfdResultType type : {PfdResultType::Largest, PfdResultType::PowerSum}) {
        AssignList shared;
        shared.assign({near1, receiver, near2, far});
        const AssignList before = shared;
        AssignList own = shared;
        Assignment scratch;
        EXPECT_EQ(m_calcs.CalcListPFD(static_cast<const AssignList&>(shared), scratch, type, HeightNoData, rx.lat,
                                      rx.lon),
                  m_calcs.CalcListPFD(own, type, HeightNoData, rx.lat, rx.lon));
        EXPECT_EQ(scratch.pfd, own.back().pfd);
        EXPECT_EQ(shared.back().pfd, before.back().pfd) << "the shared list is not written";
        EXPECT_EQ(shared.front().distance, before.front().distance);
        size_t asked = 0;
        EXPECT_EQ(m_calcs.CalcListPFD(static_cast<const AssignList&>(shared), scratch, type, HeightNoData, rx.lat,
                                      rx.lon,
                                      [&](size_t, size_t) {
                                          ++asked;
                                          return false;
                                      }),
                  m_calcs.CalcListPFD(own, type, HeightNoData, rx.lat, rx.lon, [](size_t, size_t) { return false; }));
        EXPECT_EQ(asked, 1u);
    }

    // A progress that says stop after the second entry: the third is not calculated, and
    // the result is the first two's.
    AssignList stopped;
    stopped.assign({near1, near2, far});
    reported.clear();
    const double firstTwo =
        m_calcs.CalcListPFD(stopped, PfdResultType::PowerSum, HeightNoData, rx.lat, rx.lon,
                            [&](size_t done, size_t total) {
                                reported.emplace_back(done, total);
                                return done < 2;
                            });
    EXPECT_EQ(reported, (std::vector<std::pair<size_t, size_t>>{{1, 3}, {2, 3}}));
    EXPECT_NEAR(firstTwo, powerSum({p1, p2}), 1e-9);
    EXPECT_EQ(stopped.back().pfd, far.pfd);
    EXPECT_EQ(stopped.back().distance, far.distance);
}

TEST(PFDCalcsNoPosition, CountedAndTold)
{
    // A longitude of 0 or less is no position, whatever the latitude says.
    Assignment sited = PFDFixtures::Transmitter(-33.5, 151.0);
    Assignment nowhere = PFDFixtures::Transmitter(0.0, 0.0);
    Assignment latitudeOnly = PFDFixtures::Transmitter(-33.5, 0.0);
    Assignment west = PFDFixtures::Transmitter(-33.5, -0.5);
    const struct {
        const char* name;
        std::vector<Assignment> list;
        int count;
        const char* note;
    } cases[] = {
        {"empty", {}, 0, ""},
        {"all with a position", {sited, sited}, 0, ""},
        {"one without", {sited, nowhere}, 1,
         "1 transmitter has no position (Australia-wide assignments have none): it is taken at the receive point "
         "itself, with no path loss.\n"},
        {"three without", {nowhere, latitudeOnly, sited, west}, 3,
         "3 transmitters have no position (Australia-wide assignments have none): they are taken at the receive "
         "point itself, with no path loss.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        list.assign(c.list.begin(), c.list.end());
        EXPECT_EQ(PFDCalcs::CountWithoutPosition(list), c.count);
        EXPECT_EQ(PFDCalcs::NoPositionNote(c.count), c.note);
    }
}

TEST(PFDCalcsNoPFD, EachRecordsCauseIsCountedAndTold)
{
    // A run in which no transmitter gave a PFD said only "Calculated PFD ... for 26
    // Assignments", and nothing of why.
    const Assignment fine = PFDFixtures::Transmitter(-33.5, 151.0);
    Assignment other = fine;
    other.mode = "X";
    Assignment noFrequency = fine;
    noFrequency.freq_ass = 0;
    Assignment carrierOnly = noFrequency;
    carrierOnly.freq_car = 450e6;
    Assignment noBandwidth = fine;
    noBandwidth.emission_bandwidth = 0;
    Assignment noPower = fine;
    noPower.eirp = 0;
    noPower.tx_power = 0;
    Assignment directionalNoPower = noPower;
    directionalNoPower.ant_az = "90";
    directionalNoPower.ant_bw = 10;
    Assignment powerOnly = noPower;
    powerOnly.tx_power = 5;
    const struct {
        const char* name;
        Assignment record;
        double freqMHz; // the run's fixed frequency; 0: the record's own
        NoPfdCause cause;
    } records[] = {
        {"a transmitter with all it needs", fine, 0, NoPfdCause::None},
        {"a mode other than T and T/R", other, 0, NoPfdCause::NotTransmitting},
        {"no frequency", noFrequency, 0, NoPfdCause::NoFrequency},
        {"no frequency of its own, but the run's", noFrequency, 4000, NoPfdCause::None},
        {"the carrier frequency in place of the assigned one", carrierOnly, 0, NoPfdCause::None},
        {"no bandwidth", noBandwidth, 0, NoPfdCause::NoBandwidth},
        {"no power, omnidirectional", noPower, 0, NoPfdCause::NoPower},
        {"no power, directional", directionalNoPower, 0, NoPfdCause::NoPower},
        {"transmitter power alone", powerOnly, 0, NoPfdCause::None},
    };
    for (const auto& c : records) {
        SCOPED_TRACE(c.name);
        PFDCalcs calcs;
        calcs.Freq = c.freqMHz;
        EXPECT_EQ(calcs.CauseOfNoPFD(c.record), c.cause);
    }

    const struct {
        const char* name;
        std::vector<Assignment> list;
        const char* note;
    } notes[] = {
        {"one cause for all", {noPower, noPower, directionalNoPower},
         "None of the 3 transmitters gave a PFD at the site:\n3 have neither eirp nor tx_power.\n"},
        {"every cause once, in order", {fine, noPower, noBandwidth, noFrequency, other},
         "None of the 5 transmitters gave a PFD at the site:\n1 has a mode other than T and T/R.\n1 has a frequency "
         "of 0 or less.\n1 has an emission bandwidth of 0 or less.\n1 has neither eirp nor tx_power.\nThe path loss "
         "of 1 could not be computed.\n"},
        {"a single transmitter", {other}, "The transmitter gave no PFD at the site:\n1 has a mode other than T and "
                                          "T/R.\n"},
        {"records that allow one", {fine, fine}, "None of the 2 transmitters gave a PFD at the site:\nThe path loss "
                                                 "of 2 could not be computed.\n"},
    };
    for (const auto& c : notes) {
        SCOPED_TRACE(c.name);
        AssignList list;
        list.assign(c.list.begin(), c.list.end());
        EXPECT_EQ(PFDCalcs().NoPFDNote(list, "at the site"), c.note);
    }
}

TEST_F(PFDCalcsTest, AFrequencyOutsideTheLossMethodsRangeGivesAPFDAndANote)
{
    Assignment fm = PFDFixtures::Transmitter(TxLat, TxLon);
    fm.freq_ass = 88e6;
    Assignment inside = fm;
    inside.freq_ass = 450e6;
    Assignment high = fm;
    high.freq_ass = 50.001e9;
    Assignment nowhere = PFDFixtures::Transmitter(0.0, 0.0);
    nowhere.freq_ass = 88e6;
    Assignment receiver = fm;
    receiver.mode = "R";
    Assignment noFrequency = fm;
    noFrequency.freq_ass = 0;
    noFrequency.freq_car = 0;
    const wxString range = "100 to 50000 MHz, the range of the path loss method (ITU-R P.452)";
    const struct {
        const char* name;
        std::vector<Assignment> list;
        double freqMHz; // 0: each one's own
        wxString note;
    } cases[] = {
        {"all inside", {inside, inside}, 0, ""},
        {"one at 88 MHz", {inside, fm}, 0, "1 transmitter has a frequency outside " + range
                                                + ": its path loss is extrapolated.\n"},
        {"below and above", {fm, inside, high}, 0, "2 transmitters have frequencies outside " + range
                                                         + ": their path losses are extrapolated.\n"},
        // Without a position or a frequency, or as a receiver, no loss is computed at all.
        {"no loss computed", {nowhere, receiver, noFrequency}, 0, ""},
        {"100 MHz set", {fm, high}, 100, ""},
        {"50000 MHz set", {fm, high}, 50000, ""},
        {"99.9 MHz set", {inside}, 99.9, "The frequency, 99.9 MHz, lies outside " + range
                                             + ": the path losses are extrapolated.\n"},
        {"50001 MHz set", {inside}, 50001, "The frequency, 50001 MHz, lies outside " + range
                                               + ": the path losses are extrapolated.\n"},
        {"1 MHz set, nothing positioned", {nowhere}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        list.assign(c.list.begin(), c.list.end());
        m_calcs.Freq = c.freqMHz;
        EXPECT_EQ(m_calcs.LossRangeNote(list), c.note);
    }

    // Computed all the same: a PFD at each frequency from 1 MHz up, without a message.
    m_calcs.Freq = 0;
    for (const double freqMHz : {1.0, 30.0, 88.0, 99.9, 100.0, 50000.0, 50001.0, 1e6}) {
        SCOPED_TRACE(freqMHz);
        CapturingLog log;
        RunWarnings warnings;
        m_calcs.Warnings = &warnings;
        Assignment a = fm;
        a.freq_ass = freqMHz * 1e6;
        const double pfd = PfdNorth(a, 10.0);
        // At 1000 GHz 10 km of air absorbs some thousands of dB: a level, however low.
        EXPECT_TRUE(std::isfinite(pfd));
        EXPECT_NE(pfd, NoPFD);
        EXPECT_TRUE(log.Messages().empty()) << log.AllText();
    }
    m_calcs.Warnings = nullptr;
}
