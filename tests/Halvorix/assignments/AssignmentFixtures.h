// Records shared by the extraction-file suites: one with every member set, and a
// member-by-member comparison that names the member that differs.
#pragma once

#include "assignments/Assignment.h"

#include <gtest/gtest.h>

namespace AssignmentFixtures {

// Every member set to a value that survives nothing by accident: numbers that round,
// texts with commas, quotes and non-ASCII letters, an exponent-form power.
inline Assignment Full()
{
    Assignment a;
    // Members FullRow() has no field for (pfd, distance, azimuth, altitude, licence_sub, sat_id,
    // row) still get values, so FullReadBack() can show each one coming back as its cleared value
    // instead of matching by luck.
    a.pfd = -150.5;
    a.distance = 12.5;
    a.azimuth = 45;
    a.altitude = 120;
    a.lic_type = "Fixed";
    a.lic_category = "Point to Point";
    a.access_id = 123456;
    a.freq_ass = 7250000000;
    // The .4 is dropped on writing: the row carries 7250000000, the same as freq_ass.
    a.freq_car = 7250000000.4;
    a.mode = "T";
    a.link_id = 98765;
    a.emission = "28M0G7W";
    a.emission_bandwidth = 28000000;
    // Written in exponent form as 5.000000e-04; it reads back exactly as 0.0005, so FullReadBack()
    // keeps it.
    a.eirp = 0.0005;
    a.tx_power = 1.25;
    a.pwr_ind = "M";
    // Written as 45, so the fraction is lost and FullReadBack() sets 45.
    a.ant_hgt = 45.4;
    a.ant_az = "123.5";
    a.ant_pol = "V";
    a.ant_tilt = "-1.5";
    // Rounded to three decimals on writing: 12.3456 becomes 12.346.
    a.lvl_prot = 12.3456;
    a.crt_len = 3.14;
    a.stn_class = "FX";
    // Empty texts are still written as a quoted "" rather than a bare empty field.
    a.spc_cond = "";
    // The inner quotes are doubled in the row, as "He said ""go""", and must undouble on reading.
    a.user_text = "He said \"go\"";
    a.date_app = "2019-07-01";
    a.client_no = 20001234;
    a.licence_no = 1234567;
    a.licence_sub = 2;
    a.licensee = "Acme, Pty \"Ltd\"";
    a.lic_bw = 28000000;
    a.lic_area = "Sydney";
    a.coverage = "";
    a.area_id = 4;
    a.site_id = 9001;
    a.location = "Mt Ku-ring-gai \xC3\xA9";
    a.latitude = -33.856784;
    a.longitude = 151.215297;
    // Zone, east and north appear in the row only as empty fields between longitude and "NSW".
    a.zone = 56;
    a.east = 334000;
    a.north = 6250000;
    a.site_state = "NSW";
    a.ant_id = 777;
    a.ant_gain = 38.2;
    a.ant_fb = 40;
    a.ant_bw = 1.1;
    a.ant_band = "7 GHz";
    a.ant_size = "1.2";
    a.ant_type = "Parabolic";
    a.ant_code = "P12";
    a.ant_manuf = "Andrew";
    a.ant_model = "VHLP4-7W";
    a.sys_ass_no = 11;
    a.sys_dev_id = 22;
    a.sys_lt_id = 7;
    a.sys_lc_id = 16;
    a.sys_la_id = 33;
    a.sys_iic_sp = "I";
    a.sys_g_spc = "G";
    a.sys_ag_id = 44;
    a.postcode = "2000";
    a.feeder_los = 2.5;
    a.rx_thresh = -75.25;
    a.thresh_cri = 3;
    a.atpc = "Y";
    a.pt_coord = 0.125;
    // Written as 1.234568e+07, which keeps seven significant digits, so it reads back as 12345680.
    a.pt_max = 12345678.9;
    a.sup_device = 1;
    a.access_area_name = "Sydney Area";
    a.sat_id = 5;
    a.row = 31;
    a.satellite = "Optus D1 (160.0E)";
    a.call_sign = "VKX123";
    return a;
}

// The row Full() is written as.
inline const char* FullRow()
{
    // Text members are quoted and numbers are bare, except pwr_ind, ant_size, the sys_ codes,
    // postcode and atpc, which appear unquoted. After call_sign come 28000000, matching
    // emission_bandwidth, and texts describing the emission, which have no member in Full().
    return "123456,7250000000,7250000000,\"T\",98765,\"28M0G7W\",5.000000e-04,1.25,M,45,123.5,V,-1.5,12.346,3.1,"
           "\"FX\",\"\",\"He said \"\"go\"\"\",2019-07-01,20001234,1234567,\"Acme, Pty \"\"Ltd\"\"\",28000000,"
           "\"Sydney\",\"\",4,9001,\"Mt Ku-ring-gai \xC3\xA9\",-33.856784,151.215297,,,,\"NSW\",777,38.2,40.0,1.1,"
           "\"7 GHz\",1.2,\"Parabolic\",\"P12\",\"Andrew\",\"VHLP4-7W\",11,22,7,16,33,I,G,44,2000,2.5,-75.25,3,Y,"
           "0.125,1.234568e+07,1,\"Fixed\",\"Point to Point\",\"Sydney Area\",\"Optus D1 (160.0E)\",\"VKX123\","
           "28000000,\"Phase modulation\",\"Multiple channels containing quantized or digital information\","
           "\"Combination of information types\",\"\",\"\"";
}

// Full() as it reads back from its row: the unwritten members cleared (row the one given,
// as a file's reader numbers it), the numbers as the file rounds them, the bandwidth
// decoded from the designator.
inline Assignment FullReadBack(int row = 0)
{
    // Starts from Full() so any member not reset here must survive the round trip unchanged.
    Assignment a = Full();
    a.pfd = -999;
    a.distance = 0;
    a.azimuth = 0;
    a.altitude = -9999;
    a.licence_sub = 0;
    a.sat_id = 0;
    // Defaults to 0; a suite passes the number its reader assigns to the row it parsed.
    a.row = row;
    a.zone = 0;
    a.east = 0;
    a.north = 0;
    a.freq_car = 7250000000;
    a.ant_hgt = 45;
    a.lvl_prot = 12.346;
    a.crt_len = 3.1;
    // 1.234568e+07 parsed back; the other digits of 12345678.9 are gone.
    a.pt_max = 12345680;
    return a;
}

// Relies on the arguments being named a and b; the streamed #m puts the member's name into the
// failure message.
#define EXPECT_MEMBER(m) EXPECT_EQ(a.m, b.m) << #m
// Doubles are compared with EXPECT_EQ, so exactly equal values are needed; this is why
// FullReadBack() holds the rounded numbers rather than Full()'s. Text members are compared through
// View(). Each member is checked separately, so one mismatch does not hide the others.
inline void ExpectSame(const Assignment& a, const Assignment& b)
{
    EXPECT_MEMBER(pfd);
    EXPECT_MEMBER(distance);
    EXPECT_MEMBER(azimuth);
    EXPECT_MEMBER(altitude);
    EXPECT_MEMBER(lic_type.View());
    EXPECT_MEMBER(lic_category.View());
    EXPECT_MEMBER(access_id);
    EXPECT_MEMBER(freq_ass);
    EXPECT_MEMBER(freq_car);
    EXPECT_MEMBER(mode.View());
    EXPECT_MEMBER(link_id);
    EXPECT_MEMBER(emission.View());
    EXPECT_MEMBER(emission_bandwidth);
    EXPECT_MEMBER(eirp);
    EXPECT_MEMBER(tx_power);
    EXPECT_MEMBER(pwr_ind.View());
    EXPECT_MEMBER(ant_hgt);
    EXPECT_MEMBER(ant_az.View());
    EXPECT_MEMBER(ant_pol.View());
    EXPECT_MEMBER(ant_tilt.View());
    EXPECT_MEMBER(lvl_prot);
    EXPECT_MEMBER(crt_len);
    EXPECT_MEMBER(stn_class.View());
    EXPECT_MEMBER(spc_cond.View());
    EXPECT_MEMBER(user_text.View());
    EXPECT_MEMBER(date_app.View());
    EXPECT_MEMBER(client_no);
    EXPECT_MEMBER(licence_no);
    EXPECT_MEMBER(licence_sub);
    EXPECT_MEMBER(licensee.View());
    EXPECT_MEMBER(lic_bw);
    EXPECT_MEMBER(lic_area.View());
    EXPECT_MEMBER(coverage.View());
    EXPECT_MEMBER(area_id);
    EXPECT_MEMBER(site_id);
    EXPECT_MEMBER(location.View());
    EXPECT_MEMBER(latitude);
    EXPECT_MEMBER(longitude);
    EXPECT_MEMBER(zone);
    EXPECT_MEMBER(east);
    EXPECT_MEMBER(north);
    EXPECT_MEMBER(site_state.View());
    EXPECT_MEMBER(ant_id);
    EXPECT_MEMBER(ant_gain);
    EXPECT_MEMBER(ant_fb);
    EXPECT_MEMBER(ant_bw);
    EXPECT_MEMBER(ant_band.View());
    EXPECT_MEMBER(ant_size.View());
    EXPECT_MEMBER(ant_type.View());
    EXPECT_MEMBER(ant_code.View());
    EXPECT_MEMBER(ant_manuf.View());
    EXPECT_MEMBER(ant_model.View());
    EXPECT_MEMBER(sys_ass_no);
    EXPECT_MEMBER(sys_dev_id);
    EXPECT_MEMBER(sys_lt_id);
    EXPECT_MEMBER(sys_lc_id);
    EXPECT_MEMBER(sys_la_id);
    EXPECT_MEMBER(sys_iic_sp.View());
    EXPECT_MEMBER(sys_g_spc.View());
    EXPECT_MEMBER(sys_ag_id);
    EXPECT_MEMBER(postcode.View());
    EXPECT_MEMBER(feeder_los);
    EXPECT_MEMBER(rx_thresh);
    EXPECT_MEMBER(thresh_cri);
    EXPECT_MEMBER(atpc.View());
    EXPECT_MEMBER(pt_coord);
    EXPECT_MEMBER(pt_max);
    EXPECT_MEMBER(sup_device);
    EXPECT_MEMBER(access_area_name.View());
    EXPECT_MEMBER(sat_id);
    EXPECT_MEMBER(row);
    EXPECT_MEMBER(satellite.View());
    EXPECT_MEMBER(call_sign.View());
}
#undef EXPECT_MEMBER

} // namespace AssignmentFixtures
