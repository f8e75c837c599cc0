// The grid PFD worker: reads an extraction file, drops the receivers, computes the PFD of
// the transmitters (PFDCalcs::CalcListPFD) at every point of a latitude/longitude grid and
// writes the grid PFD file: the map-array text of the grid (MapArray::WriteText), two
// empty lines and a block of quoted parameter lines, UTF-8 with byte-order mark, CR LF.
// A detached thread that deletes itself when it ends (WorkerThread).
//
// The grid points are computed on Threads threads at once, the worker's own among them
// (GridPointCalculator, GridPointThread), each on a profile of its own that shares the
// elevation model of the profile given. The worker's own thread alone supervises: it
// reports progress after every point computed (on any thread), asks the host whether to
// stop before every row and point of its own, every CancelPollTransmitters transmitters
// within them and while it waits for the other threads,
// writes the file and the report, and queues the end event. Each cell is computed by the
// same arithmetic whichever thread takes it, so the file is the same, byte for byte, on
// any number of threads; the messages raised at the points are reported once each, in
// the order of the points, as on one thread.
//
// While it reads the extraction file it reports the share read ("Reading the extraction
// file:" and the path); a cancel then ends the run within a few thousand rows, before any
// point, without a file: "Grid PFD calculation cancelled while reading:\n<path>\nNo file
// was written." (information). Once the points are computed the run stops at the next
// transmitter on every thread when the user cancels and still writes the file: the first
// points in grid order hold their values, the others -999, and a last parameter line says
// so ("Incomplete:", the points calculated of the grid's).
// It clears the elevation model of the profile it was given once the file is written, or
// when it ends without one.
// Final reports:
//   "Calculation completed succesfully.\n \nCalculated PFD from <n> transmitters at <m>
//   grid points.\n", how many transmitters have no position and are taken at each grid
//   point itself (PFDCalcs::NoPositionNote; none when all have one), which path losses
//   are computed outside the frequencies the loss method is published for
//   (PFDCalcs::LossRangeNote; none when all lie inside), when no point got a PFD why not
//   (PFDCalcs::NoPFDNote), "Total elapsed time: <t> seconds.\n" (information: no empty
//   line); after a cancel "Calculation cancelled before completion.\n \n" and the same
//   lines, "Grid points not calculated hold -999 in the output file.\n" before the time
//   (information too); or "Calculation terminated before completion.\n\n..." after a
//   failed write;
// followed, when messages were raised during the run, by "\n\n" and those messages;
// a run that fails before calculating reports "Errors during Grid PFD Calc" and them.
// The run ends as RunEnd::Failed when it wrote no whole file (but for a cancel while it
// read), as RunEnd::Warned when no point got a PFD, else as RunEnd::Completed: the
// transmitters' messages are warnings.
//
// Thread safety: the host fills the public members before Run and does not touch them, or
// the profile, afterwards; everything else runs on the worker's own thread, which joins
// every computing thread it starts before it writes the file.
#pragma once

#include "assignments/AssignList.h"
#include "pfd/PFDCalcs.h"
#include "propagation/PathProfile.h"
#include "base/RunWarnings.h"
#include "workers/WorkerThread.h"

#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

class GridPointQueue;
class MapArray;
class WorkerHost;

class GridPFDThread : public WorkerThread {
public:
    // The run's name in what it says.
    static constexpr const char* RunName = "Grid PFD calculation";

    // frame: the window that supervises the run; not owned.
    explicit GridPFDThread(WorkerHost* frame);
    ~GridPFDThread() override;

    // The host's profile with the elevation model loaded; not owned.
    PathProfile* Profile = nullptr;
    wxString InputFile;  // the extraction file
    wxString OutputFile; // the grid PFD file to write
    // The selected elevation model; only named in the file.
    DemKind DEMtype = DemKind::ITUR;
    double Ant = 0.0;       // receive antenna height above ground, m
    double Percent = 50.0;  // percentage of time
    double Extra = 0.0;     // extra loss, dB
    double Freq = 0.0;      // MHz, used when UseExtract is false
    bool UseExtract = true; // each assignment's own frequency
    PfdResultType Type = PfdResultType::Largest;
    // The grid box and steps, degrees: rows from TopLat south by LatStep, columns from
    // LeftLon east by LonStep, both edges included.
    double TopLat = 0.0;
    double LeftLon = 0.0;
    double BotLat = 0.0;
    double RightLon = 0.0;
    double LatStep = 0.0;
    double LonStep = 0.0;
    // Computing threads, the worker's own included; 0 or less: one per processor. Never
    // more than the grid has points.
    int Threads = 0;

    // How many transmitters of a point the worker's own thread computes between two
    // questions to the host whether to stop: each costs a profile at most, so a cancel
    // takes effect within a fraction of a second however many transmitters there are.
    static constexpr size_t CancelPollTransmitters = 16;

protected:
    ExitCode Entry() override;

private:
    bool GridParametersValid() const;
    // The calculator of this run, on Profile and Warnings.
    PFDCalcs MakeCalcs();
    // Loads and sorts the transmitters, checks each once, sizes and reserves the grid;
    // sets Failed on any failure (reported), CancelledWhileReading on a cancel.
    void Prepare();
    // Every grid point, handed out row by row from the north, until done or cancelled;
    // then WriteOutput, then the elapsed time.
    void DoCalculation();
    // Computes the points on every thread and reports their progress; returns the messages
    // raised at the points, each once, in point order.
    std::vector<wxString> ComputePoints();
    // Reports each point the queue has handed back since the last call.
    void ReportComputed(GridPointQueue& queue);
    // After a stop: keeps the points before the first one abandoned (none: every point
    // taken was computed) and clears the cells of the rest.
    void KeepFirstPoints(int firstAbandoned);
    int ThreadCount() const;
    // The point last calculated (the grid's first before any) and the share done.
    void ReportProgress(int pointsDone, double lat, double lon);
    // Writes the file, releases the grid, empties the list, clears the elevation model and
    // sets the report.
    void WriteOutput();
    // The quoted parameter lines after the grid.
    wxString ParameterBlock() const;
    bool StopRequested();

    WorkerHost* Frame;
    int NumTransmitters = 0;
    // Transmitters without a position, each taken at every grid point itself.
    int NumWithoutPosition = 0;
    // What the report says of path losses computed outside the frequencies the loss
    // method is published for (PFDCalcs::LossRangeNote); empty for none.
    wxString LossRangeNote;
    int PointsDone = 0;
    int TotalPoints = 0;
    bool Failed = false;
    // Points were computed and none gave a PFD: the report says why (NoPFDText), as a
    // warning.
    bool NoPFDAnywhere = false;
    wxString NoPFDText;
    // Cancelled while the transmitters were read or checked: no point is computed and no
    // file written.
    bool CancelledWhileReading = false;
    AssignList Assignments;
    // The transmitters once the file is written, freed when the thread object is.
    AssignList Released;
    std::unique_ptr<MapArray> Grid;
    wxString Report;
    RunWarnings Warnings;
};
