// The grid PFD worker: reads an extraction file, drops the receivers, computes the PFD of
// the transmitters (PFDCalcs::CalcListPFD) at every point of a latitude/longitude grid and
// writes the grid PFD file: the map-array text of the grid (MapArray::WriteText), two
// empty lines and a block of quoted parameter lines, UTF-8 with byte-order mark, CR LF.
// A detached thread that deletes itself when it ends (WorkerThread).
//
// The grid points are computed on Threads threads at once, the worker's own among them
// (GridPointCalculator, GridPointThread), each on a profile of its own that shares the
// elevation model of the profile given. Each point's transmitters are shared among the
// threads in pieces (GridPointQueue), so that every processor computes however few the
// points are; the PFDs of a point's pieces are combined in list order. The worker's own
// thread alone supervises: it reports progress (the point being computed and the share of
// points x transmitters done) whenever that share moves by 1 % and every second at least,
// asks the host whether to stop before every row and piece of its own, every
// CancelPollTransmitters transmitters within them and while it waits for the other
// threads, writes the file and the report, and marks its end. How a point is cut
// into pieces does not depend on the threads, so the file is the same, byte for byte, on
// any number of threads; the messages raised at the points are reported once each, in
// the order of the points and transmitters, as on one thread.
//
// While it reads the extraction file it reports the share read ("Reading the extraction
// file:" and the path); a cancel then ends the run within a few thousand rows, before any
// point, without a file: "Grid PFD calculation cancelled while reading:\n<path>" and what
// stands at the output path (PartFile::KeptLine: "The earlier file was left as it was."
// or "No file was written."; information). So does a cancel while it sorts the
// transmitters or checks them, told in that stage's words ("... cancelled while sorting
// the transmitters by location:", "... cancelled while checking the transmitters:"), up
// to a last question once the checking's last count is told and the grid reserved, and a
// cancel while the points are computed before the first of them is complete ("...
// cancelled before the first grid point was complete:"): a grid of -999 would only have
// replaced the earlier file. Once the points are computed the run stops at the next
// transmitter on every thread when the user cancels, and once the first point is complete
// it writes the file: the first points in grid order hold their values, the others -999,
// and a last parameter line says so ("Incomplete:", the points calculated of the grid's).
// It clears the elevation model of the profile it was given once the file is written, or
// when it ends without one.
// Final reports:
//   "Calculation completed succesfully.\n \nCalculated PFD from <n> transmitters at <m>
//   grid points.\n", how many transmitters have no position and are taken at each grid
//   point itself (PFDCalcs::NoPositionNote; none when all have one), for an aggregate what
//   those add at every point (PFDCalcs::NoPositionAggregateNote), the transmitters whose
//   position is unreadable, which give no PFD (PFDCalcs::PositionUnreadableNote), which
//   path losses are computed outside the frequencies the loss method is published for
//   (PFDCalcs::LossRangeNote; none when all lie inside), when no point got a PFD why not
//   (PFDCalcs::NoPFDNote), "Total elapsed time: <t> seconds.\n" (information: no empty
//   line); after a cancel "Calculation cancelled before completion.\n \n" and the same
//   lines, "Grid points not calculated hold -999 in the output file.\n" before the time
//   (information too); or "Calculation terminated before completion.\n\n..." after a
//   failed write;
// followed, when messages were raised during the run, by "\n\n" and those messages;
// a run that fails before calculating reports "Errors during Grid PFD Calc" and them.
// An exception that reaches the run, on its thread or on a computing thread (std::bad_alloc
// on a machine short of memory; the read of the extraction file too), ends it so too,
// after the messages the points computed raised, with the cause last among the messages:
// OutOfMemoryText naming the output and what stands there (the earlier file, kept; no
// file; or "The file was written." once the run's file had taken its name), or for any
// other exception "Error - The grid PFD calculation failed: " and what it says. When memory
// is too short even for that report, a short one made before the run, the cause alone,
// still ends it.
// The run ends as RunEnd::Failed when it wrote no whole file (but for a cancel before its
// first point was complete), as RunEnd::Warned when no point got a PFD, else as
// RunEnd::Completed: the transmitters' messages are warnings.
//
// Thread safety: the host fills the public members before Run and does not touch them, or
// the profile, afterwards; everything else runs on the worker's own thread, which joins
// every computing thread it starts before it writes the file.
#pragma once

#include "assignments/AssignList.h"
#include "pfd/GridPointCalculator.h"
#include "pfd/PFDCalcs.h"
#include "propagation/PathProfile.h"
#include "base/RunWarnings.h"
#include "workers/WorkerHost.h"
#include "workers/WorkerThread.h"

#include <wx/string.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class GridPointQueue;
class MapArray;

class GridPFDThread : public WorkerThread {
public:
    // The run's name in what it says.
    static constexpr const char* RunName = "Grid PFD calculation";
    // The summary of a run that failed before its report had one.
    static constexpr const char* ErrorsTitle = "Errors during Grid PFD Calc";
    // The run's name in the report of memory that ran out, as the window names it.
    static constexpr const char* OutOfMemoryRunName = "grid PFD calculation";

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
    // more than the run has pieces of points.
    int Threads = 0;

    // How many transmitters of a piece the worker's own thread computes between two
    // questions to the host whether to stop (and reports of its progress): each costs a
    // profile at most, so a cancel takes effect within a fraction of a second however many
    // transmitters there are.
    static constexpr size_t CancelPollTransmitters = 16;

protected:
    ExitCode Entry() override;

private:
    // The stages before the first grid point is complete, which a cancel ends without a
    // file.
    enum class Preparation : int {
        None = 0,       // no stage: not cancelled before the first point was complete
        Reading = 1,    // the extraction file is read
        Sorting = 2,    // the transmitters are sorted by location
        Checking = 3,   // each transmitter is checked, and the grid reserved
        FirstPoint = 4, // the points are computed, none complete yet
    };

    // The run itself, within Entry's log and report: the checks of the parameters, Prepare
    // and DoCalculation; how it ended.
    RunEnd Work();
    // Ends the run on an exception that reached Entry (std::bad_alloc above all): what it
    // holds is released, the messages the points raised are raised, and then the cause
    // (OutOfMemoryText with the output and what stands there), with no summary.
    void EndOnError(const std::exception_ptr& error);
    // The whole report of memory that ran out, fileLine saying what stands at the output.
    wxString OutOfMemoryReport(const wxString& fileLine) const;
    // Clears the elevation model of Profile, however the run ended.
    void ReleaseModel();
    // Lets go of the grid and the transmitters' order, and hands the transmitters to
    // Released, freed with the thread after the end event: freeing a register-wide list
    // here kept a run from ending for seconds.
    void ReleaseRun();
    // What stands at the output now: "The file was written." once the run's file took its
    // name, KeptLine before.
    const wxString& FileLine() const;
    // What a run cancelled before its first point was complete says: the stage, the input
    // and what stands at the output.
    wxString PreparationCancelledText() const;
    bool GridParametersValid() const;
    // The calculator of this run, on Profile and Warnings.
    PFDCalcs MakeCalcs();
    // Loads and sorts the transmitters, checks each once, sizes and reserves the grid;
    // sets Failed on any failure (reported), CancelledWhile on a cancel. Loads once what
    // was handed to the release thread is freed (ReleaseThread::WaitUntilIdle).
    void Prepare();
    // Drops the receivers of the list read, sorts the transmitters by location and checks
    // each once, telling how far each stage is and asking stop as the sort does
    // (AssignList::SortByLocation) and every CancelCheck::Rows transmitters checked; sets
    // Failed when there are none (reported).
    void SortAndCheck(const std::function<bool()>& stop);
    // Every grid point, handed out row by row from the north, until done or cancelled;
    // then WriteOutput, then the elapsed time. Sets CancelledWhile, and writes nothing,
    // when the cancel came before the first point was complete.
    void DoCalculation();
    // Computes the points on every thread and reports their progress; keeps the messages
    // raised at the points in PointMessages, also when a thread fails.
    void ComputePoints();
    // Raises the messages kept in PointMessages, each once, in point order, and lets go of
    // them.
    void RaisePointMessages();
    // Stores the points the queue has completed since the last call in their cells, and
    // reports the progress.
    void StoreComputed(GridPointQueue& queue);
    // Keeps the points before the first incomplete one (the grid's size when all are
    // complete) and clears the cells of the rest.
    void KeepFirstPoints(int firstIncomplete);
    // The computing threads for a run of pieces.
    int ThreadCount(uint64_t pieces) const;
    // Reports the point being computed and the share of the work done (points x
    // transmitters) when either has changed since the last report or a second has passed.
    void ReportProgress(const GridPointQueue& queue);
    // Writes the file, releases the grid, empties the list, clears the elevation model and
    // sets the report.
    void WriteOutput();
    // The report's line of the transmitters and points calculated, with the notes of the
    // transmitters.
    wxString Calculated() const;
    // The report's notes of the transmitters (those without a position, what they add at
    // each point, those whose position is unreadable, the frequencies outside the loss
    // method's range, why no point got a PFD), each ending with a line feed; empty for
    // none.
    wxString TransmitterNotes() const;
    // The quoted parameter lines after the grid.
    wxString ParameterBlock() const;
    bool StopRequested();

    WorkerHost* Frame;
    int NumTransmitters = 0;
    // Transmitters without a position, each taken at every grid point itself; those whose
    // position is unreadable are not among them.
    int NumWithoutPosition = 0;
    // The transmitters whose position is unreadable, named in file order
    // (PFDCalcs::PositionUnreadableNote); empty for none.
    wxString PositionUnreadableNote;
    // What the report says of path losses computed outside the frequencies the loss
    // method is published for (PFDCalcs::LossRangeNote); empty for none.
    wxString LossRangeNote;
    // What the transmitters without a position add to an aggregate at every point
    // (PFDCalcs::NoPositionAggregateNote); empty for none.
    wxString NoPositionAggregate;
    int PointsDone = 0;
    int TotalPoints = 0;
    bool Failed = false;
    // Points were computed and none gave a PFD: the report says why (NoPFDText), as a
    // warning.
    bool NoPFDAnywhere = false;
    wxString NoPFDText;
    // The stage of the preparation under way, and the one a cancel ended (None when none
    // did): no point is then computed and no file written.
    Preparation Preparing = Preparation::None;
    Preparation CancelledWhile = Preparation::None;
    // The run's file has taken its name.
    bool OutputWritten = false;
    // What stood at the output path before the run (PartFile::KeptLine), told when the
    // run fails without writing: found before the run, as finding it then needs memory
    // and the toolkit's name conversion does not survive an allocation it is refused.
    wxString KeptLine;
    // WrittenFileLine, made with KeptLine.
    wxString WrittenLine;
    AssignList Assignments;
    // Assignments in list order, as the computing threads take them by index.
    std::vector<Assignment*> Transmitters;
    // The messages each computing thread raised at the points, until they are raised.
    std::vector<std::vector<GridPointCalculator::PieceMessage>> PointMessages;
    // The transmitters once the file is written, freed when the thread object is.
    AssignList Released;
    std::unique_ptr<MapArray> Grid;
    wxString Report;
    RunWarnings Warnings;
    // The last progress reported, and when.
    int ReportedPoint = -1;
    int ReportedPercent = 0;
    std::chrono::steady_clock::time_point ReportedAt;
};
