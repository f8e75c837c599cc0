/*
 * Checks the PageRules functions that decide whether each main window page may run, returning the
 * first reason it cannot, or an empty string. Pages are plain structs of FieldReading values and
 * flags. Each test starts from a runnable page built by the helpers below, changes one thing in a
 * lambda and compares the reason, which carries the field's label in front of the FieldRules
 * wording. Site positions shared by several pages go through PositionReason, which must give the
 * same words as each page's own rule.
 */
#include "mainframe/PageRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using FieldRules::FieldReading;
using Text = FieldReading::Text;

// A FieldReading pairs a number with how its text was read; Number gives a field whose text read
// cleanly as value.
FieldReading Number(double value)
{
    return {value, Text::Number};
}

// A field whose text is not a number, holding the number read before it.
FieldReading Blank(double before = 1)
{
    // The earlier number defaults to 1, which would pass the rules these fields are checked with,
    // so an "empty" reason can only come from the text state.
    return {before, Text::Empty};
}

FieldReading Unreadable(double before = 1)
{
    return {before, Text::Unreadable};
}

// The box has a top of -33, left 150, bottom -35 and right 152, at 0.1 degree steps; the box cases
// below change Top, Right and LonStep against these values.
PageRules::GridBox RunnableBox()
{
    return {Number(-33), Number(150), Number(-35), Number(152), Number(0.1), Number(0.1)};
}

PageRules::PFDParameters RunnableParameters()
{
    return {Number(2), Number(50), false, Number(4000), Number(0)};
}

PageRules::ExtractionPage RunnableExtraction()
{
    // This is register type 1 with its folder set, and only the frequency filter ticked, from 3625
    // to 4200. Latitude, longitude and range are filled in, but their filter stays unticked, so
    // the cases that tick it test those values.
    PageRules::ExtractionPage page;
    page.DBtype = 1;
    page.RRL_PATH = "/data/rrl";
    page.Freqsearch = true;
    page.Lofreq = Number(3625);
    page.Hifreq = Number(4200);
    page.Lat = Number(-34);
    page.Lon = Number(151);
    page.Range = Number(100);
    return page;
}

PageRules::PathProfilePage RunnablePath()
{
    // The transmit site is at -34,151 with altitude 20 and the receive site at -33.5,151 with
    // altitude 30. Both antennas are 10, and the loss is ticked with frequency 4000. The default
    // model needs no folder.
    return {{}, {Number(-34), Number(151), Number(20)}, Number(10), {Number(-33.5), Number(151), Number(30)},
            Number(10), true, Number(4000)};
}

} // namespace

TEST(PageRules, TheExtractionPageNamesTheFirstFilterAtFault)
{
    // Checks follow the page: register type and folder, whether any filter is ticked, then each
    // ticked filter's fields, stopping at the first problem. For the frequency ends, the text is
    // read first, then Low must not be negative, High must be above 0 and High must not be below
    // Low, so equal ends of 4200 pass as one frequency.
    const struct {
        const char* name;
        std::function<void(PageRules::ExtractionPage&)> change;
        const char* reason;
    } cases[] = {
        {"runnable", [](auto&) {}, ""},
        {"no register folder", [](auto& p) { p.RRL_PATH.clear(); }, "SPECTRA register folder is not set (Data Sources)"},
        {"no CD folder", [](auto& p) { p.DBtype = 0; }, "Old-Style CD register folder is not set (Data Sources)"},
        {"unknown register", [](auto& p) { p.DBtype = 2; }, "Unknown register type (Data Sources)"},
        {"no filter", [](auto& p) { p.Freqsearch = false; }, "No filter is ticked"},
        {"blank low end", [](auto& p) { p.Lofreq = Blank(); }, "Low Freq is empty"},
        {"unreadable high end", [](auto& p) { p.Hifreq = Unreadable(); }, "High Freq is not a number"},
        {"negative low end", [](auto& p) { p.Lofreq = Number(-1); }, "Low Freq must not be negative"},
        {"high end 0", [](auto& p) { p.Hifreq = Number(0); }, "High Freq must be above 0"},
        {"ends crossed", [](auto& p) { p.Lofreq = Number(4201); }, "High Freq must not be below Low Freq"},
        {"one frequency", [](auto& p) { p.Lofreq = Number(4200); }, ""},
        // A blank field of a filter that is not ticked is not read.
        {"blank range unticked", [](auto& p) { p.Range = Blank(); }, ""},
        {"range 0",
         [](auto& p) {
             p.Locsearch = true;
             p.Range = Number(0);
         },
         "Range must be above 0"},
        {"latitude beyond the pole",
         [](auto& p) {
             p.Locsearch = true;
             p.Lat = Number(-91);
         },
         "Latitude must be from -90 to 90"},
        {"site name empty", [](auto& p) { p.Sitesearch = true; }, "Site Name is empty"},
        // A name of blanks passed as a name and searched for blanks.
        {"site name of blanks",
         [](auto& p) {
             // Blanks and tabs alone count as empty, while a name with blanks around its text
             // passes.
             p.Sitesearch = true;
             p.Site = "  \t ";
         },
         "Site Name is empty"},
        {"site name with blanks around",
         [](auto& p) {
             p.Sitesearch = true;
             p.Site = " Hill ";
         },
         ""},
        {"licensee empty", [](auto& p) { p.Clientsearch = true; }, "Licensee is empty"},
        {"licensee of blanks",
         [](auto& p) {
             p.Clientsearch = true;
             p.Client = "   ";
         },
         "Licensee is empty"},
        {"no state", [](auto& p) { p.Statesearch = true; }, "No Site State is ticked"},
        {"blank state ticked",
         [](auto& p) {
             p.Statesearch = true;
             // Ticking entry 12 alone is enough to pass the state filter.
             p.StatesList[12] = true;
         },
         ""},
        {"no area", [](auto& p) { p.Areasearch = true; }, "No access area is selected"},
        {"no service", [](auto& p) { p.Servicesearch = true; }, "No service is selected"},
        // The frequency filter comes first on the page.
        {"two faults",
         [](auto& p) {
             p.Hifreq = Number(0);
             p.Servicesearch = true;
         },
         "High Freq must be above 0"},
    };
    // Each case starts from a fresh runnable page, so the change it makes is the only thing wrong
    // with the page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageRules::ExtractionPage page = RunnableExtraction();
        c.change(page);
        EXPECT_EQ(PageRules::ExtractionReason(page), c.reason);
    }
}

TEST(PageRules, ThePathProfilePageNamesItsSitesAndTheirEnds)
{
    // Site fields are reported with "Transmit Site " or "Receive Site " in front. The loss
    // frequency is read only while the loss is ticked, and the ends must not be the same point.
    const struct {
        const char* name;
        std::function<void(PageRules::PathProfilePage&)> change;
        const char* reason;
    } cases[] = {
        {"runnable", [](auto&) {}, ""},
        {"SRTM without a folder", [](auto& p) { p.Model.DEMtype = 2; }, "SRTM folder is not set (Data Sources)"},
        {"transmit latitude blank", [](auto& p) { p.Tx.Lat = Blank(); }, "Transmit Site Latitude is empty"},
        {"receive altitude unreadable", [](auto& p) { p.Rx.Alt = Unreadable(); }, "Receive Site Altitude is not a number"},
        {"transmit antenna below ground", [](auto& p) { p.TxAnt = Number(-1); },
         "Transmit Site Antenna Height must not be negative"},
        {"loss frequency blank", [](auto& p) { p.PFreq = Blank(); }, "Frequency is empty"},
        {"loss frequency blank, no loss",
         [](auto& p) {
             // With the loss unticked, PFreq is not read, so a blank frequency passes.
             p.Calcloss = false;
             p.PFreq = Blank();
         },
         ""},
        {"same place", [](auto& p) { p.Rx.Lat = Number(-34); }, "Transmit and receive sites are the same point"},
        // Longitudes 151 and -209 are one meridian.
        {"same place a turn apart",
         [](auto& p) {
             // -209 + 360 = 151, the transmit longitude, so the two ends coincide.
             p.Rx.Lat = Number(-34);
             p.Rx.Lon = Number(-209);
         },
         "Transmit and receive sites are the same point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageRules::PathProfilePage page = RunnablePath();
        c.change(page);
        EXPECT_EQ(PageRules::PathProfileReason(page), c.reason);
    }
}

TEST(PageRules, TheGridAndPFDPagesShareTheirBoxAndSettingsRules)
{
    using PageRules::DataMapGridPage;
    using PageRules::PFDMapGridPage;
    using PageRules::PFDSingleSitePage;
    const PageRules::Site site{Number(-34), Number(151), Number(0)};
    const struct {
        const char* name;
        std::function<wxString()> reason;
        const char* expected;
    } cases[] = {
        {"data grid runnable", [] { return PageRules::DataMapGridReason({{}, 0, RunnableBox()}); }, ""},
        {"data grid altitude without contours",
         [] { return PageRules::DataMapGridReason({{3, "", "", ""}, 0, RunnableBox()}); },
         "Contour file is not set (Data Sources)"},
        {"data grid temperature without contours",
         [] { return PageRules::DataMapGridReason({{3, "", "", ""}, 1, RunnableBox()}); }, ""},
        {"top below bottom",
         [] {
             DataMapGridPage page{{}, 0, RunnableBox()};
             // -36 lies below the bottom of -35.
             page.Box.Top = Number(-36);
             return PageRules::DataMapGridReason(page);
         },
         "Top Left Latitude must be above Bottom Right Latitude"},
        {"right of left",
         [] {
             DataMapGridPage page{{}, 0, RunnableBox()};
             // A right edge equal to the left edge of 150 is refused: the right must be strictly
             // greater, so a box of no width cannot run.
             page.Box.Right = Number(150);
             return PageRules::DataMapGridReason(page);
         },
         "Bottom Right Longitude must be above Top Left Longitude"},
        {"step blank",
         [] {
             DataMapGridPage page{{}, 0, RunnableBox()};
             // Blank keeps 0.1, a valid step, so only the empty text can be blamed.
             page.Box.LonStep = Blank(0.1);
             return PageRules::DataMapGridReason(page);
         },
         "Longitude step size is empty"},
        {"single site runnable", [&] { return PageRules::PFDSingleSiteReason({{}, site, RunnableParameters()}); }, ""},
        {"single site without AusDEM",
         [&] { return PageRules::PFDSingleSiteReason({{1, "", "", ""}, site, RunnableParameters()}); },
         "AusDEM folder is not set (Data Sources)"},
        {"single site longitude blank",
         [&] {
             PFDSingleSitePage page{{}, site, RunnableParameters()};
             page.Rx.Lon = Blank();
             return PageRules::PFDSingleSiteReason(page);
         },
         "Longitude is empty"},
        {"percentage above 50",
         [&] {
             PFDSingleSitePage page{{}, site, RunnableParameters()};
             page.Parameters.Percent = Number(90);
             return PageRules::PFDSingleSiteReason(page);
         },
         "Percent Time must be above 0 and at most 50"},
        {"frequency unused with the extraction's own",
         [&] {
             PFDSingleSitePage page{{}, site, RunnableParameters()};
             // With UseExtract ticked, the page's frequency is not read, so a blank one passes.
             page.Parameters.UseExtract = true;
             page.Parameters.Freq = Blank();
             return PageRules::PFDSingleSiteReason(page);
         },
         ""},
        {"grid runnable", [] { return PageRules::PFDMapGridReason({{}, RunnableBox(), RunnableParameters()}); }, ""},
        {"grid of an unknown model",
         [] { return PageRules::PFDMapGridReason({{7, "", "", ""}, RunnableBox(), RunnableParameters()}); },
         "Unknown elevation model (Data Sources)"},
        {"grid antenna below ground",
         [] {
             PFDMapGridPage page{{}, RunnableBox(), RunnableParameters()};
             // Labels differ between pages: this page says "Antenna height" where the path page
             // says "Transmit Site Antenna Height".
             page.Parameters.Ant = Number(-1);
             return PageRules::PFDMapGridReason(page);
         },
         "Antenna height must not be negative"},
        {"grid extra loss unreadable",
         [] {
             PFDMapGridPage page{{}, RunnableBox(), RunnableParameters()};
             page.Parameters.Extra = Unreadable();
             return PageRules::PFDMapGridReason(page);
         },
         "Extra Loss is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reason(), c.expected);
    }
}

TEST(PageRules, ASitesPositionIsRefusedAsItsPageRefusesIt)
{
    // Check DEM read a blank or unreadable latitude as the last number it held and offered
    // that place's altitude, while EXECUTE refused the field.
    const struct {
        const char* name;
        FieldReading lat, lon;
        const char* reason; // after the site's label
    } fields[] = {
        {"valid", Number(-34), Number(151), ""},
        {"latitude blank", Blank(-34), Number(151), "Latitude is empty"},
        {"latitude unreadable", Unreadable(-34), Number(151), "Latitude is not a number"},
        {"latitude beyond the pole", Number(-91), Number(151), "Latitude must be from -90 to 90"},
        {"longitude blank", Number(-34), Blank(151), "Longitude is empty"},
        {"longitude unreadable", Number(-34), Unreadable(151), "Longitude is not a number"},
        {"longitude beyond a turn", Number(-34), Number(361), "Longitude must be from -360 to 360"},
        {"both blank: the latitude first", Blank(), Blank(), "Latitude is empty"},
        {"too many digits after the point", {-34, Text::TooManyDecimals, 6}, Number(151),
         "Latitude takes at most 6 digits after the point"},
    };
    // Each site Check DEM serves, with the reason its page's rule gives for the same fields.
    const struct {
        const char* name;
        wxString label;
        std::function<wxString(FieldReading, FieldReading)> pageReason;
    } sites[] = {
        {"transmit site", PageRules::TransmitSiteLabel(),
         [](FieldReading lat, FieldReading lon) {
             PageRules::PathProfilePage page = RunnablePath();
             page.Tx.Lat = lat;
             page.Tx.Lon = lon;
             return PageRules::PathProfileReason(page);
         }},
        {"receive site", PageRules::ReceiveSiteLabel(),
         [](FieldReading lat, FieldReading lon) {
             PageRules::PathProfilePage page = RunnablePath();
             page.Rx.Lat = lat;
             page.Rx.Lon = lon;
             // Without this, the valid case at -34,151 would match the transmit site and be
             // refused as the same point.
             page.Tx.Lat = Number(-30); // apart from the receive site whatever it holds
             return PageRules::PathProfileReason(page);
         }},
        {"PFD site", wxString(),
         [](FieldReading lat, FieldReading lon) {
             return PageRules::PFDSingleSiteReason({{}, {lat, lon, Number(0)}, RunnableParameters()});
         }},
    };
    for (const auto& site : sites) {
        for (const auto& c : fields) {
            SCOPED_TRACE(testing::Message() << site.name << ", " << c.name);
            // *c.reason tests for an empty C string, so a valid pair expects an empty reason
            // rather than the bare label.
            const wxString expected = *c.reason ? site.label + c.reason : wxString();
            EXPECT_EQ(PageRules::PositionReason(site.label, c.lat, c.lon), expected);
            EXPECT_EQ(site.pageReason(c.lat, c.lon), expected);
        }
    }
    // Each label ends in a space so that a field name can follow it directly.
    EXPECT_EQ(PageRules::TransmitSiteLabel(), "Transmit Site ");
    EXPECT_EQ(PageRules::ReceiveSiteLabel(), "Receive Site ");
}

// PathEndsApart measures along the geodesic. A gap of 2e-6 degrees of latitude, about 0.2 m,
// counts as the same point while ten times that does not, so the limit lies between them. A NaN
// coordinate gives false.
TEST(PageRules, PathEndsApartAlongTheGeodesic)
{
    const struct {
        const char* name;
        double lat1, lon1, lat2, lon2;
        bool apart;
    } cases[] = {
        {"same point", -34, 151, -34, 151, false},
        {"0.2 m apart", -34, 151, -34.000002, 151, false},
        {"2 m apart", -34, 151, -34.00002, 151, true},
        {"one meridian a turn apart", -34, 151, -34, -209, false},
        {"both at the south pole", -90, 0, -90, 120, false},
        {"across the antimeridian", -17, 179.9, -17, -179.9, true},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 151, -34, 151, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // -17,179.9 and -17,-179.9 are 0.2 degrees apart across the antimeridian, and two points
        // at the pole coincide whatever their longitudes.
        EXPECT_EQ(PageRules::PathEndsApart(c.lat1, c.lon1, c.lat2, c.lon2), c.apart);
    }
}
