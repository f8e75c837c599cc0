// The ITU-R global topography of Recommendation ITU-R P.1511-2: heights in metres on a
// 1/12-degree grid of 2164 rows (row 0 at latitude +90.125, each next row 1/12 degree
// further south) by 4324 columns (column 0 at longitude -180.125, eastward), read from
// "ITURTopo2019.dat" (ITURDataFile: the program folder, then the per-user data folder) and
// answered by bicubic interpolation.
// The 18.7 MB grid lives on the heap: the object itself is small, cannot be copied, only
// moved.
// Thread safety: load on one thread before sharing; once loaded the object is read-only
// and any number of threads may query it at the same time.
#pragma once

#include <cstddef>
#include <memory>

class ITURTopo {
public:
    static constexpr int Rows = 2164;
    static constexpr int Columns = 4324;
    // The exact size of the data file; a shorter file is refused, further bytes ignored.
    static constexpr std::size_t FileBytes = 18714272;
    static constexpr const char* FileName = "ITURTopo2019.dat";

    ITURTopo() = default;
    ITURTopo(const ITURTopo&) = delete;
    ITURTopo& operator=(const ITURTopo&) = delete;
    ITURTopo(ITURTopo&&) noexcept = default;
    ITURTopo& operator=(ITURTopo&&) noexcept = default;

    // Reads "ITURTopo2019.dat" (ITURDataFile::Load: the program folder, then the per-user
    // data folder); returns whether the grid is loaded afterwards. A missing, unopenable
    // or short file is reported once through the toolkit's error log and leaves the object
    // unloaded (an earlier grid is dropped).
    bool LoadTopo();
    bool IsLoaded() const { return m_grid != nullptr; }

    // The height in km at lat, lon (degrees), rounded to whole metres: cubic convolution
    // over the 4 x 4 samples around the point, along each row and then down the column.
    // Latitudes beyond the poles are taken as the pole and longitudes are reduced modulo
    // 360 into -180..180, so every sample read lies inside the grid. 0 when not loaded;
    // NaN for NaN or infinite coordinates.
    double HeightAt(double lat, double lon) const;

    // A coarse sea test: true when more than one of the 3 x 3 samples around the point is
    // 0 m or lower. Coordinates as for HeightAt; false when not loaded or for NaN.
    bool IsSea(double lat, double lon) const;

    // Cubic convolution of four equally spaced samples p0..p3 at position x (x = 1 at p1,
    // 2 at p2): the kernel of R. G. Keys, "Cubic convolution interpolation for digital
    // image processing", IEEE Trans. ASSP 29 (1981), with a = -0.5. It
    // reproduces quadratics exactly; at x = 1.5 the weights are (-1, 9, 9, -1) / 16.
    static double CubicInterpolate(double p0, double p1, double p2, double p3, double x);

private:
    // The sample in metres; row and column must lie inside the grid.
    int Sample(int row, int column) const;
    // The fractional grid position of a finite point, latitude clamped and longitude
    // reduced as HeightAt describes.
    static void GridPosition(double lat, double lon, double& row, double& column);

    std::unique_ptr<unsigned char[]> m_grid;
};

// The topography the terrain profile and the path loss read: loaded once by the first
// PathProfile, kept until exit.
extern ITURTopo GlobalITURTopo;
