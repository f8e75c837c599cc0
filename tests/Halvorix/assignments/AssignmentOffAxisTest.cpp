// An assignment's EIRP toward a bearing: which power and which antenna branch, the
// off-axis angle from azimuth and tilt, the frequency it falls back to, and the messages
// for a transmitter without power.
#include "assignments/Assignment.h"

#include "propagation/ITURPropagation.h"
#include "PFDFixtures.h"
#include "base/RunWarnings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using TestSupport::CapturingLog;

namespace {

// Sums of a few logarithms and one gain; off-axis angles pass through the program's
// rounded pi (3.14159265358979), a few 1e-13 of a degree (dB).
constexpr double EirpTolerance = 1e-9;

// Turns a power ratio into decibels. For example, the fixture's tx_power of 2 becomes DB(2), about
// 3.0103.
double DB(double x)
{
    return 10.0 * std::log10(x);
}

// A dish at 7 GHz: 38 dBi, 1.2 m, pointing 120 degrees, 2 W into the antenna.
Assignment Dish()
{
    // Builds on the PFD fixture transmitter. eirp is cleared so that tx_power alone feeds the
    // power branch unless a case sets eirp. Azimuth, tilt and size are text that OffAxisEIRP has
    // to read as numbers.
    Assignment a = PFDFixtures::Transmitter(-33.0, 151.0);
    a.freq_ass = 7e9;
    a.ant_bw = 1.8;
    a.ant_gain = 38;
    a.ant_size = "1.2";
    a.ant_az = "120";
    a.ant_tilt = "0";
    a.tx_power = 2;
    a.eirp = 0;
    return a;
}

double Gain(double offAxisDeg, double sizeM, double freqGHz)
{
    // The expected gains come from the same ITURPropagation::OffAxisGain, with the 38 dBi
    // boresight fixed. Only the angle, dish size and frequency vary between cases.
    return ITURPropagation::OffAxisGain(offAxisDeg, sizeM, 38.0, freqGHz);
}

} // namespace

TEST(AssignmentOffAxis, PowerBranchAndOffAxisAngle)
{
    // Each case edits a fresh Dish() and is checked against values worked out by hand. For
    // "bearing past 360 wraps", 510 minus the 120 azimuth is 390, which is 30 degrees. For "tilted
    // 60, 60 off", cos 60 times cos 60 is 0.25, so theta is acos(0.25), about 75.5 degrees. With
    // tx_power 0, the eirp of 5000 gives DB(5000), about 36.99; taking off the 38 dBi leaves the
    // antenna input. A freqGHz of 0 means no frequency is given. The value -999 is the result for
    // a receiver, a mode other than exactly "T" or "T/R", or no frequency at all.
    const struct {
        const char* name;
        std::function<void(Assignment&)> set;
        double bearing;
        double freqGHz;
        double expected;
    } cases[] = {
        {"on boresight: the full gain", [](Assignment&) {}, 120, 0, DB(2) + 38},
        {"90 degrees off", [](Assignment&) {}, 210, 0, DB(2) + Gain(90, 1.2, 7)},
        {"bearing past 360 wraps", [](Assignment&) {}, 120 + 360 + 30, 0, DB(2) + Gain(30, 1.2, 7)},
        // cos(theta) = cos(bearing - azimuth) cos(tilt): on the azimuth the tilt alone.
        {"tilted 5 degrees, on the azimuth", [](Assignment& a) { a.ant_tilt = "-5"; }, 120, 0, DB(2) + Gain(5, 1.2, 7)},
        {"tilted 60 degrees, 60 off the azimuth", [](Assignment& a) { a.ant_tilt = "60"; }, 60, 0,
         DB(2) + Gain(std::acos(0.25) * 180.0 / 3.14159265358979, 1.2, 7)},
        {"tx_power before eirp", [](Assignment& a) { a.eirp = 5000; }, 120, 0, DB(2) + 38},
        {"eirp without tx_power: less the boresight gain", [](Assignment& a) { a.tx_power = 0; a.eirp = 5000; }, 210, 0,
         DB(5000) - 38 + Gain(90, 1.2, 7)},
        {"the numbers at the start of the texts", [](Assignment& a) { a.ant_az = "  30deg"; a.ant_size = " 2.4 m"; },
         30, 0, DB(2) + 38},
        {"a text that is not a number reads 0", [](Assignment& a) { a.ant_az = "East"; a.ant_size = "n/a"; }, 90, 0,
         DB(2) + Gain(90, 0, 7)},
        {"the frequency given overrides the record's", [](Assignment&) {}, 210, 2.0, DB(2) + Gain(90, 1.2, 2)},
        {"no frequency given: the carrier when none is assigned",
         [](Assignment& a) { a.freq_ass = 0; a.freq_car = 2e9; }, 210, 0, DB(2) + Gain(90, 1.2, 2)},
        {"mode T/R transmits", [](Assignment& a) { a.mode = "T/R"; }, 120, 0, DB(2) + 38},
        {"beamwidth 0: omni, eirp first", [](Assignment& a) { a.ant_bw = 0; a.eirp = 5000; }, 210, 0, DB(5000)},
        {"beamwidth 360: omni, tx_power plus gain", [](Assignment& a) { a.ant_bw = 360; }, 210, 0, DB(2) + 38},
        {"no direction: omni", [](Assignment& a) { a.ant_az = "ND"; }, 210, 0, DB(2) + 38},
        {"receiver", [](Assignment& a) { a.mode = "R"; }, 120, 0, -999},
        {"lower-case mode", [](Assignment& a) { a.mode = "t"; }, 120, 0, -999},
        {"mode with a blank", [](Assignment& a) { a.mode = "T "; }, 120, 0, -999},
        {"no frequency at all", [](Assignment& a) { a.freq_ass = 0; }, 120, 0, -999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder and the log are made inside the loop, so each case starts with its own folder
        // and an empty log.
        TestSupport::ScopedUserDataFolder data;
        CapturingLog log;
        Assignment a = Dish();
        c.set(a);
        EXPECT_NEAR(a.OffAxisEIRP(c.bearing, c.freqGHz), c.expected, EirpTolerance);
        // No case may log an error, including those that return -999. Only a transmitter with no
        // power reports, as the next test checks.
        EXPECT_TRUE(log.Errors().empty());
    }
}

// With a RunWarnings, the no-power message is logged once over the three bearings. With nullptr,
// each call logs it, so there are three copies. Omni is beamwidth 360 here, and it adds "Omni" to
// the message.
TEST(AssignmentOffAxis, NoPowerIsReportedOncePerRun)
{
    TestSupport::ScopedUserDataFolder data;
    const struct {
        const char* name;
        double beamwidth;
        const char* message;
    } cases[] = {
        {"directional", 1.8, "No off-axis calcs for this case yet!!\nTransmitter with eirp and tx_power both zero!"},
        {"omni", 360, "No off-axis calcs for this case yet!!\nOmni Transmitter with eirp and tx_power both zero!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = Dish();
        a.ant_bw = c.beamwidth;
        a.tx_power = 0;
        for (bool withRun : {true, false}) {
            CapturingLog log;
            // A new RunWarnings for each pass, so the single message expected with it is not held
            // back by an earlier pass.
            RunWarnings run;
            for (double bearing : {0.0, 90.0, 180.0})
                EXPECT_EQ(a.OffAxisEIRP(bearing, 0, withRun ? &run : nullptr), -999);
            // The expected list holds 1 copy of the message with a run and 3 copies without one,
            // one for each bearing.
            EXPECT_EQ(log.Errors(), std::vector<wxString>(withRun ? 1 : 3, c.message));
        }
    }
}
