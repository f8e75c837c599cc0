// Longitude normalisation and bilinear blending shared by the terrain and climate grids, so
// that any longitude a caller passes lands inside a grid's columns and every grid blends its
// four neighbours alike. Pure inline functions, safe on any thread.
#pragma once

#include <cmath>

// The longitude in -180..180: values already in that range are returned unchanged (both
// -180 and +180 stay as they are); others are reduced modulo 360 into (-180, 180), with
// an exact multiple landing on +180 or -180 by its sign. NaN and infinities give NaN.
inline double LongitudeTo180(double lon)
{
    if (lon >= -180.0 && lon <= 180.0)
        return lon;
    double reduced = std::fmod(lon, 360.0);
    if (reduced > 180.0)
        reduced -= 360.0;
    else if (reduced < -180.0)
        reduced += 360.0;
    return reduced;
}

// An angle reduced modulo 360 into 0 <= x < 360 (values in that range unchanged; -0 stays
// -0). NaN and infinities give NaN.
inline double WrapTo360(double x)
{
    double reduced = std::fmod(x, 360.0);
    if (reduced < 0.0)
        reduced += 360.0;
    // A tiny negative remainder plus 360 rounds to 360 itself.
    if (reduced >= 360.0)
        reduced -= 360.0;
    return reduced;
}

// The bilinear blend of the four samples around a point: vRC is the sample at row offset R
// and column offset C, fr and fc the point's fractions (0..1) of a row and a column.
inline double BilinearBlend(double v00, double v10, double v01, double v11, double fr, double fc)
{
    return v00 * (1.0 - fr) * (1.0 - fc) + v10 * fr * (1.0 - fc) + v01 * (1.0 - fr) * fc + v11 * fr * fc;
}
