// The PFD of one assignment and of a list, over the flat sea of the ITU-R fixture maps,
// where a short path at 50 % of the time has the free-space loss plus a little gas: the
// PFD is then the textbook EIRP / (4 pi d²) per hertz.
#include "pfd/PFDCalcs.h"

#include "assignments/AssignList.h"
#include "base/ComLog.h"
#include "base/Maths.h"
#include "pfd/GridPointQueue.h"
#include "AusDemProgramFolder.h"
#include "ChildTrial.h"
#include "FailingAllocations.h"
#include "geo/Geodesy.h"
#include "propagation/ITURPropagation.h"
#include "PFDFixtures.h"
#include "base/RunWarnings.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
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

    // The messages of a run over a copy of list at rx on that many threads, with the run's
    // warnings (each text once) or without them (each text every time).
    std::vector<TestSupport::LoggedMessage> RunOnThreads(const AssignList& list, const Point& rx, int threads,
                                                         bool withRun)
    {
        RunWarnings run;
        m_calcs.Warnings = withRun ? &run : nullptr;
        m_calcs.Threads = threads;
        AssignList copy = list;
        CapturingLog log;
        m_calcs.CalcListPFD(copy, PfdResultType::Largest, HeightNoData, rx.lat, rx.lon);
        m_calcs.Warnings = nullptr;
        return log.Messages();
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

// A typo in an edited row's position ("abc", "1e999", a blank latitude beside a good
// longitude) made it an assignment without a position, taken at the receive point with no
// path loss: one raised an aggregate by tens of dB. It gives no PFD, raises nothing, and is
// not without a position; two zeros or two blanks, the register's none, are as before.
TEST_F(PFDCalcsTest, APositionUnreadableGivesNoPFDWithoutAMessage)
{
    const Point rx = FromTransmitter(0.0, 5.0);
    // 100 W (20 dBW) at 1 GHz (K = 21.45 dB) over 1 MHz: -18.55 without a position.
    Assignment base = PFDFixtures::Transmitter(TxLat, TxLon);
    base.eirp = 100;
    const double withoutPosition = -18.55;
    struct Case {
        std::string name;
        std::string latitude;
        std::string longitude;
        bool unreadable;
    };
    std::vector<Case> cases;
    for (const PFDFixtures::TypedPosition& typed : PFDFixtures::UnreadablePositions())
        cases.push_back({typed.name, typed.latitude, typed.longitude, true});
    cases.push_back({"two zeros", "0", "0", false});
    cases.push_back({"two blanks", "", " ", false});
    CapturingLog log;
    RunWarnings run;
    m_calcs.Warnings = &run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = PFDFixtures::ReadRow(PFDFixtures::RowWithPosition(base, c.latitude, c.longitude));
        ASSERT_EQ(a.position_unreadable, c.unreadable);
        a.distance = 77;
        a.azimuth = 66;
        a.altitude = 123;
        EXPECT_FALSE(PFDCalcs::HasPosition(a));
        EXPECT_EQ(PFDCalcs::IsWithoutPosition(a), !c.unreadable);
        EXPECT_EQ(m_calcs.CheckAssignment(a), !c.unreadable);
        EXPECT_EQ(m_calcs.CauseOfNoPFD(a), c.unreadable ? NoPfdCause::PositionUnreadable : NoPfdCause::None);
        const double pfdOf = m_calcs.PFDOf(a, rx.lat, rx.lon, HeightNoData);
        const double pfd = m_calcs.CalcPFD(a, rx.lat, rx.lon, HeightNoData);
        EXPECT_EQ(pfdOf, pfd);
        if (c.unreadable)
            EXPECT_EQ(pfd, NoPFD);
        else
            EXPECT_NEAR(pfd, withoutPosition, 1e-12);
        EXPECT_EQ(a.pfd, pfd);
        EXPECT_EQ(a.distance, 0);
        EXPECT_EQ(a.azimuth, 0);
        EXPECT_EQ(a.altitude, 123);
    }
    // Its other faults are not raised either: the report names it once.
    Assignment silent = PFDFixtures::ReadRow(PFDFixtures::RowWithPosition(base, "-35.2x", "151.0"));
    silent.freq_ass = 0;
    silent.eirp = 0;
    EXPECT_FALSE(m_calcs.CheckAssignment(silent));
    EXPECT_EQ(m_calcs.CalcPFD(silent, rx.lat, rx.lon, HeightNoData), NoPFD);
    EXPECT_TRUE(log.Messages().empty()) << log.AllText();

    // In a list, the aggregate is that of the others, whichever the type.
    Assignment near = PFDFixtures::Transmitter(TxLat, TxLon);
    Assignment nowhere = PFDFixtures::ReadRow(PFDFixtures::RowWithPosition(base, "0", "0"));
    AssignList clean;
    clean.assign({near, nowhere});
    AssignList typed;
    typed.push_back(near);
    for (const PFDFixtures::TypedPosition& position : PFDFixtures::UnreadablePositions()) {
        const std::string row = PFDFixtures::RowWithPosition(base, position.latitude, position.longitude);
        typed.push_back(PFDFixtures::ReadRow(row));
    }
    typed.push_back(nowhere);
    EXPECT_EQ(PFDCalcs::CountWithoutPosition(typed), 1);
    EXPECT_EQ(PFDCalcs::CountPositionUnreadable(typed), 5);
    EXPECT_EQ(PFDCalcs::CountPositionUnreadable(clean), 0);
    for (const PfdResultType type : {PfdResultType::Largest, PfdResultType::PowerSum}) {
        SCOPED_TRACE(static_cast<int>(type));
        AssignList expected = clean;
        AssignList computed = typed;
        EXPECT_EQ(m_calcs.CalcListPFD(computed, type, HeightNoData, rx.lat, rx.lon),
                  m_calcs.CalcListPFD(expected, type, HeightNoData, rx.lat, rx.lon));
    }
    EXPECT_TRUE(log.Messages().empty()) << log.AllText();
    m_calcs.Warnings = nullptr;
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

    // PFDOf: the value CalcPFD gives, with the record left as it is.
    for (const Assignment& a : {near1, receiver, far}) {
        SCOPED_TRACE(a.access_id);
        Assignment computed = a;
        EXPECT_EQ(m_calcs.PFDOf(a, rx.lat, rx.lon, HeightNoData),
                  m_calcs.CalcPFD(computed, rx.lat, rx.lon, HeightNoData));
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
    Assignment unreadable = PFDFixtures::ReadRow(PFDFixtures::RowWithPosition(sited, "abc", "151.0"));
    const struct {
        const char* name;
        std::vector<Assignment> list;
        int count;
        const char* note;
    } cases[] = {
        {"empty", {}, 0, ""},
        // A typo in a position made a transmitter one without a position.
        {"a position unreadable is not without one", {unreadable, sited, unreadable}, 0, ""},
        {"one without beside a position unreadable", {nowhere, unreadable}, 1,
         "1 transmitter has no position (Australia-wide assignments have none): it is taken at the receive point "
         "itself, with no path loss.\n"},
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

// Each record whose position is unreadable is named apart from those without a position,
// in list order; a register-wide run names the first few and counts the rest.
TEST(PFDCalcsNoPosition, PositionsUnreadableAreNamedUpToACap)
{
    const auto unreadable = [](int accessId) {
        Assignment a = PFDFixtures::Transmitter(-33.5, 151.0);
        a.access_id = accessId;
        a.position_unreadable = true;
        return a;
    };
    const auto named = [](int first, int count) {
        wxString lines;
        for (int id = first; id < first + count; ++id)
            lines += CFormat("No PFD for assignment %i/1 at Test Site: position unreadable.\n", id);
        return lines;
    };
    const Assignment sited = PFDFixtures::Transmitter(-33.5, 151.0);
    const Assignment nowhere = PFDFixtures::Transmitter(0.0, 0.0);
    const int cap = PFDCalcs::MaxNamedUnreadable;
    const struct {
        const char* name;
        int unreadable;
        wxString note;
    } cases[] = {
        {"none", 0, ""},
        {"one", 1, named(5000, 1)},
        {"as many as are named", cap, named(5000, cap)},
        {"one more", cap + 1, named(5000, cap) + "No PFD for 1 more transmitter: position unreadable.\n"},
        {"many more", cap + 2000,
         named(5000, cap) + "No PFD for 2000 more transmitters: position unreadable.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        list.push_back(sited);
        for (int i = 0; i < c.unreadable; ++i) {
            list.push_back(unreadable(5000 + i));
            list.push_back(nowhere);
        }
        EXPECT_EQ(PFDCalcs::PositionUnreadableNote(list), c.note);
        EXPECT_EQ(PFDCalcs::CountPositionUnreadable(list), c.unreadable);
        EXPECT_EQ(PFDCalcs::CountWithoutPosition(list), c.unreadable);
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
    Assignment unreadable = fine;
    unreadable.position_unreadable = true;
    Assignment unreadableNoFrequency = noFrequency;
    unreadableNoFrequency.position_unreadable = true;
    Assignment unreadableOther = other;
    unreadableOther.position_unreadable = true;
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
        // A typo in a position is no failure of the path loss.
        {"a position unreadable", unreadable, 0, NoPfdCause::PositionUnreadable},
        {"a position unreadable and no frequency", unreadableNoFrequency, 0, NoPfdCause::PositionUnreadable},
        {"a position unreadable and a mode other than T and T/R", unreadableOther, 0, NoPfdCause::NotTransmitting},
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
        {"positions unreadable", {unreadable, fine, unreadableNoFrequency, other},
         "None of the 4 transmitters gave a PFD at the site:\n1 has a mode other than T and T/R.\n2 have their "
         "position unreadable.\nThe path loss of 1 could not be computed.\n"},
        {"a single transmitter, its position unreadable", {unreadable},
         "The transmitter gave no PFD at the site:\n1 has its position unreadable.\n"},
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

namespace {

// sites x 4 transmitters scattered 2 to 60 km around the transmitter point, in location
// order: at each site an omni at 1 GHz, one at 450 MHz, a dish and a low-gain directional
// antenna below 1 GHz, which raises the pattern's warning.
AssignList ManyTransmitters(int sites)
{
    AssignList list;
    for (int s = 0; s < sites; ++s) {
        const Point site = FromTransmitter(s * 137.0, 2.0 + (s * 7919 % 58));
        for (int k = 0; k < 4; ++k) {
            Assignment a = PFDFixtures::Transmitter(site.lat, site.lon);
            a.access_id = 10 * s + k;
            a.ant_hgt = 10 + s % 40;
            if (k == 1)
                a.freq_ass = 450e6;
            if (k == 2) {
                a.freq_ass = 4e9;
                a.ant_bw = 2;
                a.ant_az = std::to_string(s * 29 % 360);
                a.ant_gain = 30;
                a.ant_size = "1.2";
                a.tx_power = 1;
            }
            if (k == 3) {
                a.freq_ass = 800e6;
                a.ant_bw = 60;
                a.ant_az = "90";
                a.ant_gain = 2;
                a.tx_power = 1;
            }
            list.push_back(a);
        }
    }
    list.sort(CompareByLocation);
    return list;
}

void ExpectSameResults(const AssignList& actual, const AssignList& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    size_t i = 0;
    for (auto a = actual.begin(), b = expected.begin(); a != actual.end(); ++a, ++b, ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(a->pfd, b->pfd);
        EXPECT_EQ(a->distance, b->distance);
        EXPECT_EQ(a->azimuth, b->azimuth);
        EXPECT_EQ(a->altitude, b->altitude);
    }
}

} // namespace

// 127,927 transmitters took 3 min 50 s at one site on one processor of eight. A list of
// several pieces is computed on several threads, and gives every entry, and the list, the
// values of one thread, bit for bit.
TEST_F(PFDCalcsTest, ALongListOnSeveralThreadsGivesTheResultsOfOne)
{
    const Point rx = FromTransmitter(45.0, 20.0);
    const AssignList list = ManyTransmitters(250);
    ASSERT_GT(GridPointQueue::PiecesOf(list.size()), 3u);
    RunWarnings quiet;
    m_calcs.Warnings = &quiet;
    CapturingLog log;
    for (const PfdResultType type : {PfdResultType::Largest, PfdResultType::PowerSum}) {
        SCOPED_TRACE(static_cast<int>(type));
        AssignList one = list;
        m_calcs.Threads = 1;
        const double expected = m_calcs.CalcListPFD(one, type, HeightNoData, rx.lat, rx.lon);
        ASSERT_GT(expected, NoPFD);
        for (const int threads : {2, 3, 8, 0}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            AssignList many = list;
            m_calcs.Threads = threads;
            EXPECT_EQ(m_calcs.CalcListPFD(many, type, HeightNoData, rx.lat, rx.lon), expected);
            ExpectSameResults(many, one);
        }
    }
}

TEST_F(PFDCalcsTest, OnSeveralThreadsProgressIsToldOnTheCallingThreadAndCanStop)
{
    const Point rx = FromTransmitter(45.0, 20.0);
    const AssignList list = ManyTransmitters(250);
    const size_t total = list.size();
    // The antenna warnings are not this test's.
    CapturingLog log;
    AssignList reference = list;
    m_calcs.Threads = 1;
    m_calcs.CalcListPFD(reference, PfdResultType::PowerSum, HeightNoData, rx.lat, rx.lon);
    m_calcs.Threads = 4;

    AssignList all = list;
    std::vector<std::pair<size_t, size_t>> told;
    bool onTheCaller = true;
    const std::thread::id caller = std::this_thread::get_id();
    m_calcs.CalcListPFD(all, PfdResultType::PowerSum, HeightNoData, rx.lat, rx.lon, [&](size_t done, size_t size) {
        told.emplace_back(done, size);
        onTheCaller = onTheCaller && std::this_thread::get_id() == caller;
        return true;
    });
    EXPECT_TRUE(onTheCaller);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::make_pair(total, total));
    for (size_t i = 1; i < told.size(); ++i) {
        EXPECT_LE(told[i - 1].first, told[i].first) << i;
        EXPECT_EQ(told[i].second, total);
    }
    ExpectSameResults(all, reference);

    // Stopped after 100 entries: no entry is begun after the stop, the entries done keep
    // their results, the others what they held, and the result combines the former.
    constexpr double Untouched = 77.0;
    AssignList stopped = list;
    for (Assignment& a : stopped)
        a.pfd = Untouched;
    size_t stoppedAt = 0;
    const double result = m_calcs.CalcListPFD(stopped, PfdResultType::PowerSum, HeightNoData, rx.lat, rx.lon,
                                              [&](size_t done, size_t) {
                                                  stoppedAt = done;
                                                  return done < 100;
                                              });
    double expected = NoPFD;
    size_t computed = 0;
    for (auto a = stopped.begin(), b = reference.begin(); a != stopped.end(); ++a, ++b) {
        if (a->pfd == Untouched)
            continue;
        EXPECT_EQ(a->pfd, b->pfd);
        EXPECT_EQ(a->distance, b->distance);
        expected = PFDCalcs::Combined(expected, a->pfd, PfdResultType::PowerSum);
        ++computed;
    }
    EXPECT_EQ(result, expected);
    EXPECT_GE(computed, stoppedAt);
    EXPECT_GE(stoppedAt, 100u);
    EXPECT_LT(computed, total);
}

TEST_F(PFDCalcsTest, OnSeveralThreadsEachMessageComesOnceInListOrder)
{
    const Point rx = FromTransmitter(45.0, 20.0);
    AssignList list = ManyTransmitters(250);
    // Every 7th without power (one text for all), every 50th without a bandwidth (a text of
    // its own), so that each piece raises some.
    size_t i = 0;
    for (Assignment& a : list) {
        if (i % 7 == 3) {
            a.eirp = 0;
            a.tx_power = 0;
        }
        if (i % 50 == 10)
            a.emission_bandwidth = 0;
        ++i;
    }
    const auto raised = [&](int threads, bool withRun) {
        std::vector<std::pair<int, wxString>> messages;
        for (const auto& message : RunOnThreads(list, rx, threads, withRun))
            messages.emplace_back(static_cast<int>(message.level), message.text);
        return messages;
    };
    for (const bool withRun : {true, false}) {
        SCOPED_TRACE(withRun ? "each once in the run" : "every time");
        const auto one = raised(1, withRun);
        // The antenna and the power texts, once each or once per transmitter, and the
        // bandwidths of 20.
        ASSERT_GE(one.size(), withRun ? 22u : 100u);
        for (const int threads : {3, 8}) {
            SCOPED_TRACE(threads);
            EXPECT_EQ(raised(threads, withRun), one);
        }
    }
}

// Each computing thread wrote a text to the activity log the first time it met it, from its
// own copy of the run's warnings: two records of one key without a frequency, at the two
// ends of a list on 4 threads, put "No PFD for assignment 77/7 ..." in the log twice. The
// log takes the lines one thread writes: each text once in a run, in list order, or every
// time without the run's warnings.
TEST_F(PFDCalcsTest, OnSeveralThreadsTheActivityLogTakesTheLinesOfOne)
{
    const Point rx = FromTransmitter(45.0, 20.0);
    AssignList list = ManyTransmitters(250);
    ASSERT_GE(GridPointQueue::PiecesOf(list.size()), 4u);
    for (Assignment* a : {&list.front(), &list.back()}) {
        a->access_id = 77;
        a->sys_dev_id = 7;
        a->freq_ass = 0;
        a->freq_car = 0;
    }
    const std::string line = ComLog::QuoteMessage(
        "No PFD for assignment 77/7 at Test Site: its frequency is 0 or less.").ToStdString();
    const auto logged = [&](int threads, bool withRun) {
        if (wxFileExists(ComLog().GetFullPath()))
            wxRemoveFile(ComLog().GetFullPath());
        RunOnThreads(list, rx, threads, withRun);
        return TestSupport::ActivityLogLines();
    };
    for (const bool withRun : {true, false}) {
        SCOPED_TRACE(withRun ? "each once in the run" : "every time");
        const std::vector<std::string> one = logged(1, withRun);
        EXPECT_EQ(one, std::vector<std::string>(withRun ? 1 : 2, line));
        for (const int threads : {4, 8}) {
            SCOPED_TRACE(threads);
            EXPECT_EQ(logged(threads, withRun), one);
        }
    }
}

#ifndef _WIN32
using PFDCalcsDeathTest = PFDCalcsTest;

// A std::bad_alloc on a computing thread ended that thread unseen, and the calling thread
// waited for it for ever: 4 of 12 trials over 1,200 transmitters on 4 threads hung. One on
// the calling thread as it started the threads left them computing with calculators it
// freed. Each trial, in a child process of its own bounded in time, refuses one allocation,
// or every one from a point on, of the computing threads or of the calling thread, at
// points spread through the run: the list's PFD throws std::bad_alloc to its caller, or,
// when no refusal reached the run, gives the value of one thread.
TEST_F(PFDCalcsDeathTest, MemoryThatRunsOutOnAnyThreadReachesTheCaller)
{
    using TestSupport::FailingAllocations;
    const Point rx = FromTransmitter(45.0, 20.0);
    const AssignList list = ManyTransmitters(300);
    const auto run = [&](int threads) {
        PFDCalcs calcs = m_calcs;
        RunWarnings warnings;
        calcs.Warnings = &warnings;
        calcs.Threads = threads;
        AssignList entries = list;
        CapturingLog quiet;
        return calcs.CalcListPFD(entries, PfdResultType::PowerSum, HeightNoData, rx.lat, rx.lon);
    };
    const double expected = run(1);
    ASSERT_GT(expected, NoPFD);
    constexpr int Threads = 4;
    constexpr int Trials = 10;
    const struct {
        const char* name;
        FailingAllocations::Counted counted;
        bool fromThen; // every allocation from the one refused on
    } rows[] = {
        {"an allocation of a computing thread", FailingAllocations::Counted::OtherThreads, false},
        {"the computing threads' allocations from one on", FailingAllocations::Counted::OtherThreads, true},
        {"an allocation of the calling thread, which starts them", FailingAllocations::Counted::ThisThread, false},
        {"the calling thread's allocations from one on", FailingAllocations::Counted::ThisThread, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        long allocations = 0;
        {
            FailingAllocations counting(INT_MAX, 0, row.counted);
            EXPECT_EQ(run(Threads), expected);
            allocations = counting.Allocations();
        }
        ASSERT_GE(allocations, Trials);
        for (int trial = 0; trial < Trials; ++trial) {
            const int spared = static_cast<int>(allocations * trial / Trials);
            SCOPED_TRACE(testing::Message() << "allocation " << spared + 1 << " of " << allocations);
            EXPECT_EXIT(TestSupport::EndWithTrial([&] {
                            bool threw = false;
                            double result = NoPFD;
                            int refused = 0;
                            {
                                FailingAllocations failing(spared, row.fromThen ? INT_MAX : 1, row.counted);
                                try {
                                    result = run(Threads);
                                } catch (const std::bad_alloc&) {
                                    threw = true;
                                }
                                refused = failing.Refused();
                            }
                            TestSupport::TrialChecks checks;
                            checks.Expect(!threw || refused > 0, "std::bad_alloc only once memory is refused");
                            checks.Expect(threw || result == expected, "the value of one thread when not thrown");
                            return checks.Failures;
                        }),
                        testing::ExitedWithCode(0), "");
        }
    }
}
#endif

TEST(PFDCalcsNoPosition, TheAggregatesWithAndWithoutAPositionAreToldApart)
{
    // Assignments without a position swamped the aggregate: +28.0 dBW/m2.Hz at the site,
    // where those with a position summed to -78.6.
    Assignment sited = PFDFixtures::Transmitter(-33.5, 151.0);
    sited.pfd = -80.0;
    Assignment sited2 = sited;
    sited2.pfd = -90.0;
    Assignment none = sited;
    none.pfd = NoPFD;
    // Without a position: 100 W (20 dBW) at 1 GHz (K = 21.45 dB) over 1 MHz and 3 dB extra
    // give -21.55 wherever the receive point is.
    Assignment nowhere = PFDFixtures::Transmitter(-33.5, 0.0);
    nowhere.eirp = 100;
    nowhere.pfd = 5.0;
    Assignment silent = nowhere;
    silent.mode = "X";
    const struct {
        const char* name;
        std::vector<Assignment> list;
        double positioned;
        double noPosition;
    } cases[] = {
        {"empty", {}, NoPFD, NoPFD},
        {"with a position only", {sited, none, sited2}, PowerSumDB(-80.0, -90.0), NoPFD},
        {"without a position only", {nowhere, nowhere}, NoPFD, PowerSumDB(-21.55, -21.55)},
        {"both", {nowhere, sited, silent, sited2, nowhere}, PowerSumDB(-80.0, -90.0), PowerSumDB(-21.55, -21.55)},
        {"none gives a PFD", {none, silent}, NoPFD, NoPFD},
    };
    PFDCalcs calcs;
    calcs.Extra = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        list.assign(c.list.begin(), c.list.end());
        std::vector<double> storedBefore;
        for (const Assignment& a : list)
            storedBefore.push_back(a.pfd);
        EXPECT_NEAR(PFDCalcs::PositionedPFD(list, PfdResultType::PowerSum), c.positioned, 1e-12);
        // Those without a position give one aggregate wherever the receive point is, which
        // the grid worker adds at every point.
        for (const Point& rx : {Point{0.0, 0.0}, Point{-20.0, 140.0}}) {
            double noPosition = NoPFD;
            for (const Assignment& a : list) {
                if (!PFDCalcs::HasPosition(a))
                    noPosition = PFDCalcs::Combined(noPosition, calcs.PFDOf(a, rx.lat, rx.lon, HeightNoData),
                                                    PfdResultType::PowerSum);
            }
            EXPECT_NEAR(noPosition, c.noPosition, 1e-12);
        }
        // Nothing is stored.
        std::vector<double> storedAfter;
        for (const Assignment& a : list)
            storedAfter.push_back(a.pfd);
        EXPECT_EQ(storedAfter, storedBefore);
    }

    const struct {
        const char* name;
        int withPosition;
        int withoutPosition;
        double positioned;
        double combined;
        const char* note;
    } siteNotes[] = {
        {"both", 2194, 127, -78.6, 28.0,
         "The aggregate of the 2194 transmitters with a position alone is -78.600 dBW/m2.Hz, beside the file's "
         "28.000, which includes the 127 without one.\n"},
        {"one of each", 1, 1, -78.6, 28.0,
         "The aggregate of the transmitter with a position alone is -78.600 dBW/m2.Hz, beside the file's 28.000, "
         "which includes the 1 without one.\n"},
        {"those with a position give none", 3, 2, NoPFD, 28.0,
         "None of the 3 transmitters with a position gave a PFD: the file's aggregate, 28.000 dBW/m2.Hz, is that of "
         "the 2 without one.\n"},
        {"the one with a position gives none", 1, 2, NoPFD, 28.0,
         "The transmitter with a position gave no PFD: the file's aggregate, 28.000 dBW/m2.Hz, is that of the 2 "
         "without one.\n"},
        {"all with a position", 5, 0, -78.6, -78.6, ""},
        {"none with a position", 0, 5, NoPFD, 28.0, ""},
        {"no PFD at all", 3, 2, NoPFD, NoPFD, ""},
    };
    for (const auto& c : siteNotes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PFDCalcs::PositionedAggregateNote(c.withPosition, c.withoutPosition, c.positioned, c.combined),
                  c.note);
    }

    const struct {
        const char* name;
        int count;
        double pfd;
        const char* note;
    } gridNotes[] = {
        {"several", 120, 73.1, "The 120 transmitters without a position add an aggregate of 73.100 dBW/m2.Hz at "
                               "every grid point.\n"},
        {"one", 1, -21.55, "The transmitter without a position adds -21.550 dBW/m2.Hz at every grid point.\n"},
        {"none", 0, NoPFD, ""},
        {"none gives a PFD", 4, NoPFD, ""},
    };
    for (const auto& c : gridNotes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PFDCalcs::NoPositionAggregateNote(c.count, c.pfd), c.note);
    }
}
