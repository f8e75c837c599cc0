// Drawing the path profile picture. The path window redraws it once per size change, so
// while the user drags the window's edge this is what each step waits for: a 2,000-point
// profile on a 1600 x 1000 panel, fonts scaled as the window scales them, per call, on a
// flat and on a 4/3 earth. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/halvorix_bench --benchmark_filter=DrawProfile
#include "BenchToolkit.h"
#include "pathwindow/PathPanel.h"
#include "SyntheticProfile.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

constexpr int ProfilePoints = 2000;

// A trans-horizon 120 km path over a 900 m ridge, so every element is drawn: terrain,
// masts, the dashed beam and the diffraction point.
SyntheticProfile BenchProfile()
{
    SyntheticProfile profile = SyntheticProfile::Ridge(120, ProfilePoints, 50, 900);
    profile.Results.htg = 30;
    profile.Results.hrg = 20;
    profile.Results.lineOfSight = false;
    profile.Results.dlt = 60;
    profile.Results.horizonHeight = 900;
    return profile;
}

// The view settings the path window copies in, with its default fonts.
void SetUpAsThePathWindow(PathPanel& panel)
{
    panel.FontTitle = PlotPanel::DefaultFont(16, true);
    panel.FontLabels = PlotPanel::DefaultFont(16, true);
    panel.FontAxis = PlotPanel::DefaultFont(16, true);
    panel.FontLegend = PlotPanel::DefaultFont(16);
    panel.ScaleFont(1.7, panel.FontTitle);
    panel.ScaleFont(1.3, panel.FontLabels);
    panel.ScaleFont(0.9, panel.FontAxis);
    panel.ScaleFont(0.9, panel.FontLegend);
    panel.Title = "Path Profile";
    panel.Subtitle = "From: Alpha (-33.8688 N, 151.2093 E)  -  To: Beta (-34.5 N, 150 E)";
    panel.VersionText = "Halvorix version 2.7";
    panel.FreeSpaceLoss = 146.1;
    panel.PathLoss = 171.4;
}

} // namespace

// Arg: the CurvatureMode (0 flat earth, 2 the 4/3 earth).
static void BM_DrawProfile(benchmark::State& state)
{
    if (!BenchToolkit::Start()) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    const SyntheticProfile profile = BenchProfile();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* panel = new PathPanel(new wxPanel(frame));
    panel->SetSize(0, 0, 1600, 1000);
    panel->ResetBuffer();
    SetUpAsThePathWindow(*panel);
    panel->Curvature = static_cast<CurvatureMode>(state.range(0));
    panel->Profile = &profile;
    for (auto _ : state)
        panel->DrawProfile();
    state.SetItemsProcessed(state.iterations() * ProfilePoints);
    state.SetLabel(panel->Curvature == CurvatureMode::Flat ? "flat earth" : "4/3 earth");
    delete frame;
}
BENCHMARK(BM_DrawProfile)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
