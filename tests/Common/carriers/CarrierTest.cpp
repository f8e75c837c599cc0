/*
 * Tests CCarrier: the values a new carrier holds, which members SetDefaults resets and which it
 * keeps, how Calculate turns an entered bandwidth and roll-off into symbol rates, and how
 * GetColour falls back for an invalid colour. ExpectDefaults serves both of the first two tests,
 * so a default is checked in one place.
 */
#include "carriers/Carrier.h"

#include <gtest/gtest.h>

namespace {

// Every member that SetDefaults resets, against the documented defaults.
void ExpectDefaults(const CCarrier& c)
{
    // Threshold2dB, Colour and ColourSet are left out of this list because SetDefaults keeps them;
    // the tests check those three on their own.
    EXPECT_EQ(c.Label, "");
    EXPECT_EQ(c.MODCODLabel, "");
    EXPECT_EQ(c.MODCODFilename, "");
    EXPECT_EQ(c.ActualEIRP, -999);
    EXPECT_EQ(c.BWResolution, 1);
    EXPECT_EQ(c.ActivityFactor, 100);
    EXPECT_EQ(c.TargetAvailability, 99.95);
    EXPECT_EQ(c.MinSymbolRate, 0);
    EXPECT_EQ(c.MaxSymbolRate, 0);
    EXPECT_EQ(c.Spectralefficiency, 1);
    EXPECT_EQ(c.ThresholdBER, 1e-7);
    EXPECT_EQ(c.Threshold1dB, 10);
    EXPECT_EQ(c.ThresholdType, 1);
    EXPECT_EQ(c.RateEntry, CarrierRateEntry::Bandwidth);
    EXPECT_EQ(c.Kind, CarrierKind::F);
    EXPECT_EQ(c.SymbolRateMsps, 1);
    EXPECT_EQ(c.BandwidthMHz, 1.35);
    EXPECT_EQ(c.Rolloff, 1.35);
    EXPECT_EQ(c.FrequencyMHz, 6000);
    EXPECT_EQ(c.Dataratekbps, 1000);
    EXPECT_EQ(c.Overheadkbps, 0);
    EXPECT_EQ(c.RS1, 1);
    EXPECT_EQ(c.RS2, 1);
    EXPECT_EQ(c.FEC, 0.5);
    EXPECT_EQ(c.Modulation, 4u);
    EXPECT_EQ(c.SymbolratekSps, 1000);
}

} // namespace

TEST(CCarrier, NewCarrierHoldsTheDefaults)
{
    // A new carrier holds the shared defaults, plus a Threshold2dB of -999 and an invalid, unset
    // colour.
    const CCarrier c;
    ExpectDefaults(c);
    EXPECT_EQ(c.Threshold2dB, -999);
    EXPECT_FALSE(c.Colour.IsOk());
    EXPECT_FALSE(c.ColourSet);
}

// A carrier reused for several records keeps the derived threshold and its colour.
TEST(CCarrier, SetDefaultsKeepsThresholdAndColour)
{
    CCarrier c;
    c.Label = "Site\tClient";
    c.MODCODLabel = "QPSK";
    c.MODCODFilename = "modcods.txt";
    c.ActualEIRP = 40;
    c.BWResolution = 2;
    c.ActivityFactor = 50;
    c.TargetAvailability = 99;
    c.MinSymbolRate = 1;
    c.MaxSymbolRate = 2;
    c.Spectralefficiency = 3;
    c.ThresholdBER = 1e-6;
    c.Threshold1dB = 7;
    c.Threshold2dB = 7;
    c.ThresholdType = 2;
    c.RateEntry = CarrierRateEntry::SymbolRate;
    c.Kind = CarrierKind::B;
    c.SymbolRateMsps = 20;
    c.BandwidthMHz = 25;
    c.Rolloff = 1.25;
    c.FrequencyMHz = 100;
    c.Dataratekbps = 5;
    c.Overheadkbps = 6;
    c.RS1 = 204;
    c.RS2 = 188;
    c.FEC = 0.75;
    c.Modulation = 16;
    c.SymbolratekSps = 20000;
    c.Colour = wxColour(0, 0, 255);
    c.ColourSet = true;

    // SetDefaults must reset every member ExpectDefaults checks, yet leave Threshold2dB at 7 and
    // keep the blue colour with ColourSet.
    c.SetDefaults();
    ExpectDefaults(c);
    EXPECT_EQ(c.Threshold2dB, 7);
    EXPECT_EQ(c.Colour, wxColour(0, 0, 255));
    EXPECT_TRUE(c.ColourSet);
}

TEST(CCarrier, Calculate)
{
    // Only kind B with bandwidth entered and a positive roll-off derives rates, as bandwidth /
    // roll-off: 25 / 1.25 = 20 MS/s = 20000 kS/s. kS/s is rounded to 0.001, so 1/3 MS/s gives
    // 333.333 and 2000.0005 rounds up to 2000.001. Every other row keeps 1 MS/s and 1000 kS/s.
    // Threshold2dB is 10 in every kind-B bandwidth row, zero roll-off included, and -999
    // otherwise.
    const struct {
        const char* name;
        CarrierKind kind;
        CarrierRateEntry entry;
        double bandwidthMHz;
        double rolloff;
        double symbolRateMsps;
        double symbolRatekSps;
        double threshold2dB;
    } cases[] = {
        {"bandwidth 25 MHz, roll-off 1.25", CarrierKind::B, CarrierRateEntry::Bandwidth, 25, 1.25, 20, 20000, 10},
        {"12.5 kHz channel, roll-off 1", CarrierKind::B, CarrierRateEntry::Bandwidth, 0.0125, 1, 0.0125, 12.5, 10},
        {"thirds rounded to 0.001 kS/s", CarrierKind::B, CarrierRateEntry::Bandwidth, 1, 3, 1.0 / 3, 333.333, 10},
        {"exact half rounds up", CarrierKind::B, CarrierRateEntry::Bandwidth, 2.0000005, 1, 2.0000005, 2000.001, 10},
        // Rounding through int clamped symbol rates above 2147 MS/s to 2147483.647 kS/s.
        {"3 GHz wide", CarrierKind::B, CarrierRateEntry::Bandwidth, 3000, 1, 3000, 3000000, 10},
        {"zero bandwidth", CarrierKind::B, CarrierRateEntry::Bandwidth, 0, 1, 0, 0, 10},
        // A roll-off of 0 divided by zero; the rates now stay as they were.
        {"roll-off 0", CarrierKind::B, CarrierRateEntry::Bandwidth, 25, 0, 1, 1000, 10},
        {"negative roll-off", CarrierKind::B, CarrierRateEntry::Bandwidth, 25, -1, 1, 1000, 10},
        {"symbol rate entered", CarrierKind::B, CarrierRateEntry::SymbolRate, 25, 1.25, 1, 1000, -999},
        {"kind F", CarrierKind::F, CarrierRateEntry::Bandwidth, 25, 1.25, 1, 1000, -999},
        {"kind S", CarrierKind::S, CarrierRateEntry::Bandwidth, 25, 1.25, 1, 1000, -999},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CCarrier c;
        c.Kind = row.kind;
        c.RateEntry = row.entry;
        c.BandwidthMHz = row.bandwidthMHz;
        c.Rolloff = row.rolloff;
        c.Calculate();
        // The symbol rate is one division: exact to the last bit for these inputs.
        EXPECT_EQ(c.SymbolRateMsps, row.symbolRateMsps);
        EXPECT_EQ(c.SymbolratekSps, row.symbolRatekSps);
        EXPECT_EQ(c.Threshold2dB, row.threshold2dB);
        // Calculate never changes the entered bandwidth or roll-off.
        EXPECT_EQ(c.BandwidthMHz, row.bandwidthMHz);
        EXPECT_EQ(c.Rolloff, row.rolloff);
    }
}

TEST(CCarrier, GetColourFallsBackForAnUnsetColour)
{
    const wxColour red(255, 0, 0);
    const struct {
        const char* name;
        wxColour colour;
        wxColour expected;
    } cases[] = {
        {"unset", wxColour(), red},
        {"blue", wxColour(0, 0, 255), wxColour(0, 0, 255)},
        {"black is a colour", wxColour(0, 0, 0), wxColour(0, 0, 0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CCarrier c;
        c.Colour = row.colour;
        // An invalid colour returns the fallback; black is a valid colour and is returned as it
        // is.
        EXPECT_EQ(c.GetColour(red), row.expected);
    }
}
