#include "pfd/GridPFDThread.h"

#include "assignments/CancelCheck.h"
#include "base/AppIdentity.h"
#include "base/ByteAmount.h"
#include "base/ComLog.h"
#include "workers/MainFrameIds.h"
#include "geo/MapArray.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/OutOfMemoryText.h"
#include "base/PartFile.h"
#include "base/ReleaseThread.h"
#include "pfd/GridPointCalculator.h"
#include "pfd/GridPointQueue.h"
#include "pfd/GridPointThread.h"
#include "base/TextFileWriter.h"
#include "base/ThreadsOrProcessors.h"
#include "workers/ThreadLogBuffer.h"
#include "workers/WorkerHost.h"
#include "base/vowxFileCommon.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <set>
#include <utility>

namespace {

// The percentage a stage of the run shows for done of total: 1 to 99, as every stage of a
// worker, since the dialog takes a falling share for a new stage; 1 while total is not
// known.
int StagePercent(uint64_t done, uint64_t total)
{
    return total == 0 ? 1 : static_cast<int>(std::clamp<uint64_t>(done * 100 / total, 1, 99));
}

// The messages the calculators kept with their pieces, in list order point by point, each
// text once.
std::vector<GridPointCalculator::PieceMessage>
MessagesInRunOrder(std::vector<std::vector<GridPointCalculator::PieceMessage>> byCalculator)
{
    // What a one-thread run raises once (a run's warning, a tile that does not load), each
    // thread raises once: the first, at the earliest piece, stands for all.
    std::set<wxString> seen;
    std::vector<GridPointCalculator::PieceMessage> messages;
    for (auto& message : GridPointCalculator::InRunOrder(std::move(byCalculator))) {
        if (seen.insert(message.text).second)
            messages.push_back(std::move(message));
    }
    return messages;
}

// Whether any cell of the grid holds a PFD; cells not computed hold -999.
bool HoldsAnyPFD(const MapArray& grid)
{
    for (int column = 0; column < grid.NumCols; ++column) {
        const double* cells = grid.Data[column];
        if (std::any_of(cells, cells + grid.NumRows, [](double pfd) { return pfd > NoPFD; }))
            return true;
    }
    return false;
}

} // namespace

GridPFDThread::GridPFDThread(WorkerHost* frame) : Frame(frame)
{
}

GridPFDThread::~GridPFDThread() = default;

wxThread::ExitCode GridPFDThread::Entry()
{
    // Made before the run: when the whole report cannot be built for want of memory, this
    // short one, which needs only its copies on the way to the window, still ends the run,
    // or the window would wait for its end for ever.
    wxString shortReport;
    wxString writtenReport;
    std::exception_ptr error;
    try {
        KeptLine = PartFile::KeptLine(OutputFile);
        WrittenLine = WrittenFileLine;
        shortReport = OutOfMemoryReport(KeptLine);
        writtenReport = OutOfMemoryReport(WrittenLine);
        ThreadLogBuffer log;
        RunEnd end = RunEnd::Failed;
        try {
            end = Work();
        } catch (...) {
            // On this thread or on a computing thread (GridPointThread hands it over).
            EndOnError(std::current_exception());
        }
        ReleaseModel();
        ComLog().LogMessage("GridPFDThread Ends: " + Report);
        Frame->FinishWork(log.FinalReport(Report, ErrorsTitle), ID_GRIDPFD_THREAD, end);
        return 0;
    } catch (...) {
        error = std::current_exception();
    }
    // The file being written went with the writer; the earlier one stays, unless the
    // run's whole file had taken its place.
    try {
        ReleaseModel();
    } catch (...) {
    }
    // Memory that ran out has its report made already; any other failure is told as it is,
    // when memory lets.
    wxString failedReport;
    try {
        const wxString cause = FailureText(error, OutOfMemoryRunName);
        if (!cause.empty()) {
            ComLog().LogMessage(cause);
            failedReport = ThreadLogBuffer::ComposeReport(wxString(), ErrorsTitle, ThreadLogBuffer::FoldMessage(cause));
        }
    } catch (...) {
    }
    Frame->FinishWork(!failedReport.empty() ? failedReport : OutputWritten ? writtenReport : shortReport,
                      ID_GRIDPFD_THREAD, RunEnd::Failed);
    return 0;
}

RunEnd GridPFDThread::Work()
{
    if (!GridParametersValid()) {
        ComLog().LogError("Error: invalid grid parameters?\n");
        return RunEnd::Failed;
    }
    if (InputFile.empty() || OutputFile.empty()) {
        ComLog().LogError("Error: empty file name?\n");
        return RunEnd::Failed;
    }
    ComLog().LogMessage("Start Calculation");
    Prepare();
    if (CancelledWhile == Preparation::None && !Failed) {
        ComLog().LogMessage("Do Calculation");
        DoCalculation();
    }
    if (CancelledWhile != Preparation::None) {
        // The user's own doing, told as information: nothing was calculated or written.
        Report = PreparationCancelledText();
        return RunEnd::Completed;
    }
    // A written file is the run's result: what the transmitters raised are warnings.
    if (Failed)
        return RunEnd::Failed;
    return NoPFDAnywhere ? RunEnd::Warned : RunEnd::Completed;
}

void GridPFDThread::ReleaseModel()
{
    // However the run ended, the model it was lent goes now, before the memory of the
    // run is given back (WorkerThread): its tiles are the largest part of it.
    if (Profile)
        Profile->ClearDEM();
}

void GridPFDThread::ReleaseRun()
{
    Grid.reset();
    std::vector<Assignment*>().swap(Transmitters);
    Released.splice(Released.end(), Assignments);
}

const wxString& GridPFDThread::FileLine() const
{
    return OutputWritten ? WrittenLine : KeptLine;
}

void GridPFDThread::EndOnError(const std::exception_ptr& error)
{
    // What the run holds goes first: the report needs memory. The file being written was
    // discarded on the way out.
    ReleaseRun();
    // What the points raised before the failure, as a run on one thread had raised them.
    RaisePointMessages();
    wxString cause = FailureText(error, OutOfMemoryRunName);
    if (cause.empty())
        cause = OutOfMemoryText(OutOfMemoryRunName, OutputFile, FileLine());
    // Said once, under the report's title, where it goes to the activity log too.
    ComLog().LogError(cause);
    Report.clear();
}

wxString GridPFDThread::OutOfMemoryReport(const wxString& fileLine) const
{
    return ThreadLogBuffer::ComposeReport(
        wxString(), ErrorsTitle,
        ThreadLogBuffer::FoldMessage(OutOfMemoryText(OutOfMemoryRunName, OutputFile, fileLine)));
}

wxString GridPFDThread::PreparationCancelledText() const
{
    const char* const stage = CancelledWhile == Preparation::Reading     ? "while reading"
                              : CancelledWhile == Preparation::Sorting   ? "while sorting the transmitters by location"
                              : CancelledWhile == Preparation::Checking  ? "while checking the transmitters"
                                                                         : "before the first grid point was complete";
    return wxString(RunName) + " cancelled " + stage + ":\n" + InputFile + KeptLine;
}

bool GridPFDThread::GridParametersValid() const
{
    // Infinite values would give a grid without a size; NaN fails the comparisons.
    for (double value : {TopLat, LeftLon, BotLat, RightLon, LatStep, LonStep}) {
        if (!std::isfinite(value))
            return false;
    }
    return TopLat > BotLat && RightLon > LeftLon && LatStep > 0.0 && LonStep > 0.0;
}

PFDCalcs GridPFDThread::MakeCalcs()
{
    PFDCalcs calcs;
    calcs.Ant = Ant;
    calcs.Percent = Percent;
    calcs.Extra = Extra;
    calcs.Freq = UseExtract ? 0.0 : Freq;
    calcs.ProfileDem = Profile ? Profile->GetDemKind() : DemKind::ITUR;
    calcs.Profile = Profile;
    calcs.Warnings = &Warnings;
    return calcs;
}

void GridPFDThread::Prepare()
{
    Failed = false;
    NoPFDAnywhere = false;
    NoPFDText.clear();
    PointsDone = 0;
    NumTransmitters = 0;
    NumWithoutPosition = 0;
    PositionUnreadableNote.clear();
    LossRangeNote.clear();
    NoPositionAggregate.clear();
    Transmitters.clear();
    Warnings.Clear();

    // Every profile would come out empty: a grid of -999 is no result.
    if (!Profile || !Profile->IsDEMReady(Profile->GetDemKind())) {
        ComLog().LogError("Error: the elevation model is not ready.\n");
        Failed = true;
        return;
    }
    // In 64 bits and before any allocation: a tiny step over a wide box gives a count
    // beyond int that would otherwise wrap into a small, wrong grid. Told before the
    // extraction is read: a register-wide one took seconds to read and check first.
    const int columns = MapArray::CountAlong(LeftLon, RightLon, LonStep);
    const int rows = MapArray::CountAlong(TopLat, BotLat, LatStep);
    const long long cells = static_cast<long long>(columns) * static_cast<long long>(rows);
    if (columns < 1 || rows < 1 || cells > MapArray::MaxCells) {
        ComLog().LogError("Error: the grid is too large: more than " + FormatThousands(MapArray::MaxCells) +
                          " points.\n");
        Failed = true;
        return;
    }
    // Reading, sorting and checking a million transmitters takes seconds: the dialog shows
    // how far each stage is, and a cancel meanwhile ends the run at once, without a file.
    CancelledWhile = Preparation::None;
    Preparing = Preparation::Reading;
    const std::function<bool()> stop = [this] {
        if (StopRequested())
            CancelledWhile = Preparing;
        return CancelledWhile != Preparation::None;
    };
    const wxString reading = "Reading the extraction file:\n" + InputFile + "\n";
    const ProgressReport progress = [this, &reading](uint64_t done, uint64_t total) {
        Frame->SetThreadMessage(reading + ReadAmountText(done, total) + "\n", StagePercent(done, total));
    };
    // The window's copy of the list, read for its tile check, is still being freed on the
    // release thread: its memory goes back to the system before this one is read, or the
    // run would hold both.
    ReleaseThread::WaitUntilIdle();
    // Memory that runs out is told as at every later stage: with the output and what
    // stands there.
    const bool loaded = Assignments.LoadFromFileThrowingOutOfMemory(InputFile, false, stop, progress);
    // Ends the preparation when a cancel came; true then.
    const auto endIfCancelled = [this] {
        if (CancelledWhile == Preparation::None)
            return false;
        ReleaseRun();
        return true;
    };
    if (endIfCancelled())
        return;
    if (!loaded) {
        ComLog().LogError("Error: Failed loading Extraction file:\n" + InputFile + "\n");
        Failed = true;
        return;
    }
    SortAndCheck(stop);
    if (endIfCancelled() || Failed)
        return;

    TotalPoints = static_cast<int>(cells);
    Grid = std::make_unique<MapArray>(columns, rows);
    if (!Grid->HasData()) {
        ComLog().LogError("Error: Failed to reserve memory for " + FormatDecimals(TotalPoints, 3) +
                          " grid points.\n");
        Failed = true;
        return;
    }
    Grid->TopLat = TopLat;
    Grid->BotLat = BotLat;
    Grid->LatStep = LatStep;
    Grid->LeftLon = LeftLon;
    Grid->RightLon = RightLon;
    Grid->LonStep = LonStep;
    // Asked once more while the checking's last count is what the dialog shows: a cancel
    // clicked then ends the checking, without a file, rather than the points' run before
    // its first point.
    stop();
    endIfCancelled();
}

void GridPFDThread::SortAndCheck(const std::function<bool()>& stop)
{
    const wxString sorting = "Sorting the transmitters by location:\n" + InputFile + "\n";
    Preparing = Preparation::Sorting;
    Frame->SetThreadMessage(sorting, StagePercent(0, 0));
    if (!Assignments.RemoveReceivers(stop))
        return;
    if (Assignments.empty()) {
        ComLog().LogError("Extraction file contains no transmitters:\n" + InputFile + "\n");
        Failed = true;
        return;
    }
    NumTransmitters = static_cast<int>(Assignments.size());
    const wxString count = FormatThousands(NumTransmitters) + " transmitters\n";
    // A count, so taken while the records still lie in the order they were read, one
    // after the other in memory: in the order of their sites they lie all over it.
    const PFDCalcs calcs = MakeCalcs();
    LossRangeNote = calcs.LossRangeNote(Assignments);
    PositionUnreadableNote = PFDCalcs::PositionUnreadableNote(Assignments);
    // The entries of one site follow each other and share one profile per grid point.
    const bool sorted = Assignments.SortByLocation(stop, [&](uint64_t done, uint64_t total) {
        Frame->SetThreadMessage(sorting + count, StagePercent(done, total));
    });
    if (!sorted)
        return;

    // Each checked once, in list order, so that what they raise is reported here, once
    // each, rather than at the first of many grid points.
    const wxString checking = "Checking the transmitters:\n" + InputFile + "\n";
    Preparing = Preparation::Checking;
    Transmitters.reserve(Assignments.size());
    // The count told is that of the transmitter being checked when the host is asked.
    size_t checked = 0;
    const auto tell = [&] {
        Frame->SetThreadMessage(checking + FormatThousands(static_cast<double>(checked)) + " of " + count,
                                StagePercent(checked, Assignments.size()));
    };
    tell();
    // What the transmitters without a position add to an aggregate, the same at every point.
    double noPositionPFD = NoPFD;
    CancelCheck check(stop, tell);
    for (Assignment& a : Assignments) {
        ++checked;
        if (check())
            return;
        calcs.CheckAssignment(a);
        if (PFDCalcs::IsWithoutPosition(a)) {
            ++NumWithoutPosition;
            // Checked just now, so computed without a message; without a position the
            // receive point counts for nothing.
            if (Type == PfdResultType::PowerSum)
                noPositionPFD = PFDCalcs::Combined(noPositionPFD, calcs.PFDOf(a, 0.0, 0.0, HeightNoData),
                                                   PfdResultType::PowerSum);
        }
        Transmitters.push_back(&a);
    }
    tell();
    NoPositionAggregate = PFDCalcs::NoPositionAggregateNote(NumWithoutPosition, noPositionPFD);
}

bool GridPFDThread::StopRequested()
{
    return Frame->IsCancelled() || TestDestroy();
}

int GridPFDThread::ThreadCount(uint64_t pieces) const
{
    return static_cast<int>(std::min(static_cast<uint64_t>(ThreadsOrProcessors(Threads)), pieces));
}

void GridPFDThread::DoCalculation()
{
    const auto start = std::chrono::steady_clock::now();
    ComputePoints();
    RaisePointMessages();
    // Cancelled before any point was complete: a grid of -999 would only replace the
    // user's earlier file, so the run ends as a cancel while it prepared does.
    if (PointsDone == 0) {
        CancelledWhile = Preparation::FirstPoint;
        ReleaseRun();
        return;
    }
    // Told while the grid and the transmitters are still there.
    NoPFDAnywhere = PointsDone > 0 && !HoldsAnyPFD(*Grid);
    if (NoPFDAnywhere)
        NoPFDText = MakeCalcs().NoPFDNote(Assignments, PointsDone < TotalPoints ? "at the grid points calculated"
                                                                                : "at any grid point");

    ComLog().LogMessage("Write to output file.");
    WriteOutput();

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    Report += CFormat("Total elapsed time: %4.1f seconds.\n", elapsed.count());
}

void GridPFDThread::RaisePointMessages()
{
    for (const GridPointCalculator::PieceMessage& message : MessagesInRunOrder(std::exchange(PointMessages, {})))
        GridPointCalculator::Raise(message);
}

void GridPFDThread::ComputePoints()
{
    GridPointQueue queue(TotalPoints, Transmitters.size());
    const PFDCalcs settings = MakeCalcs();
    const MapArray& grid = *Grid;
    // -9999: every profile takes the grid point's ground from the elevation model.
    const GridPointCalculator::PlaceOf place = [&grid](int point) {
        return GridPointCalculator::Place{grid.RowLatitude(point / grid.NumCols),
                                          grid.ColumnLongitude(point % grid.NumCols), HeightNoData};
    };
    std::vector<std::unique_ptr<GridPointCalculator>> calculators;
    const int threads = ThreadCount(queue.Pieces());
    for (int t = 0; t < threads; ++t)
        calculators.push_back(std::make_unique<GridPointCalculator>(settings, Transmitters, Type, place, queue));
    // Room for every calculator's messages, so that keeping them after a failure needs no
    // memory.
    PointMessages.clear();
    PointMessages.reserve(calculators.size());
    const auto keepMessages = [this, &calculators]() noexcept {
        for (const auto& calculator : calculators)
            PointMessages.push_back(calculator->TakeMessages());
    };
    try {
        GridPointThread::Team helpers(calculators, queue);

        ReportProgress(queue);
        GridPointCalculator& own = *calculators.front();
        // Within a piece the host is asked every CancelPollTransmitters transmitters, and the
        // share done told when it has moved. The other threads stop at their next transmitter
        // once the queue is stopped.
        const GridPointCalculator::GoOn goOn = [this, &queue](size_t done) {
            if (done % CancelPollTransmitters == 0) {
                if (StopRequested())
                    queue.Stop();
                ReportProgress(queue);
            }
            return !queue.Stopped();
        };
        GridPointQueue::Piece piece;
        while (queue.PiecesLeft()) {
            // The host is asked before every row and every piece, as a run on one thread
            // always asked it before every row and point.
            if ((queue.NextStartsRow(Grid->NumCols) && StopRequested()) || StopRequested()) {
                queue.Stop();
                break;
            }
            if (!queue.Take(piece))
                break;
            own.Compute(piece, goOn);
            StoreComputed(queue);
        }
        while (queue.WaitWhileComputing(100)) {
            StoreComputed(queue);
            if (StopRequested())
                queue.Stop();
        }
        // A computing thread's failure reaches this thread here, once every thread has stopped.
        helpers.Join();
    } catch (...) {
        // Every thread has stopped: the team waits for them before the failure gets here.
        keepMessages();
        throw;
    }
    keepMessages();
    StoreComputed(queue);
    KeepFirstPoints(queue.FirstIncomplete());
}

void GridPFDThread::KeepFirstPoints(int firstIncomplete)
{
    // Every point before the first incomplete one was computed; a later one that another
    // thread finished is dropped, so that the file holds the first points in grid order,
    // as a run on one thread leaves it.
    for (int point = firstIncomplete; point < TotalPoints; ++point)
        Grid->Data[point % Grid->NumCols][point / Grid->NumCols] = NoPFD;
    PointsDone = firstIncomplete;
}

void GridPFDThread::StoreComputed(GridPointQueue& queue)
{
    for (const GridPointQueue::Point& done : queue.TakeDone()) {
        double value = NoPFD;
        for (const double piece : done.pieces)
            value = PFDCalcs::Combined(value, piece, Type);
        Grid->Data[done.point % Grid->NumCols][done.point / Grid->NumCols] = value;
    }
    ReportProgress(queue);
}

void GridPFDThread::ReportProgress(const GridPointQueue& queue)
{
    // The first point not complete is being computed: a later one may be complete already.
    const int point = queue.FirstIncomplete();
    if (point >= TotalPoints)
        return;
    const int percent = StagePercent(queue.TransmittersDone(), queue.Work());
    const auto now = std::chrono::steady_clock::now();
    if (point == ReportedPoint && percent == ReportedPercent && now - ReportedAt < std::chrono::seconds(1))
        return;
    ReportedPoint = point;
    ReportedPercent = percent;
    ReportedAt = now;
    Frame->SetThreadMessage(CFormat("Grid point %i of %i\nLatitude: %6.4f\nLongitude: %6.4f\n", point, TotalPoints,
                                    Grid->RowLatitude(point / Grid->NumCols),
                                    Grid->ColumnLongitude(point % Grid->NumCols)),
                            percent);
}

wxString GridPFDThread::ParameterBlock() const
{
    wxString block;
    block << "\"" << voFileCommon::GetFileNamePart(OutputFile) << "\"\n";
    block << "\"Grid PFD Calculation (dBW/m2.Hz).\"\n";
    block << "\"Input Extraction File:\",\"" << voFileCommon::GetFileNamePart(InputFile) << "\"\n";
    block << CFormat("\"Percent Time:\",%5.3f,\"%%\"\n", Percent);
    block << CFormat("\"Rx Antenna Height:\",%5.3f,\"m\"\n", Ant);
    if (UseExtract)
        block << "\"Frequency:\",\"Using Assignment frequencies.\"\n";
    else
        block << CFormat("\"Frequency:\",%5.3f,\"GHz\"\n", Freq / 1000.0);
    block << CFormat("\"Extra Losses:\",%5.3f,\"dB\"\n", Extra);
    block << "\"Calculation Type:\","
          << (Type == PfdResultType::PowerSum ? "\"Aggregate Sum of all PFD levels.\"\n"
                                              : "\"Maximum Single PFD level.\"\n");
    block << "\"Digital Elevation Model:\",\"" << DemKindName(DEMtype) << ".\"\n";
    block << "\"Generator:\",\"" << AppIdentity::VersionLine << "\"\n";
    // Last, so that every line above stays where readers of the file expect it.
    if (PointsDone < TotalPoints)
        block << CFormat("\"Incomplete:\",\"Calculation cancelled after %i of %i grid points; the points not "
                         "calculated hold -999.\"\n",
                         PointsDone, TotalPoints);
    return block;
}

void GridPFDThread::WriteOutput()
{
    TextFileWriter file;
    if (!file.Open(OutputFile)) {
        ComLog().LogError("Error - Failed to open file: " + OutputFile + file.ReportLines());
        Failed = true;
    } else if (!Grid->WriteText(file)) {
        // A grid cut short is no result: the earlier file stays.
        file.Discard();
        ComLog().LogError("Error saving map grid data to file: " + OutputFile + file.ReportLines());
        Failed = true;
    } else {
        file.Write("\n\n" + ParameterBlock());
        OutputWritten = file.Close();
        if (!OutputWritten) {
            ComLog().LogError("Error Writing to File: " + OutputFile + file.ReportLines());
            Failed = true;
        }
    }

    ReleaseRun();
    Profile->ClearDEM();

    if (Failed) {
        Report = "Calculation terminated before completion.\n\n" + Report;
    } else if (StopRequested()) {
        // A cancel is the user's own doing, not an error: the report keeps no empty line,
        // so it is shown as information, and says what the file holds.
        Report = "Calculation cancelled before completion.\n \n" + Calculated() +
                 "Grid points not calculated hold -999 in the output file.\n";
    } else {
        Report = Calculated();
        Report = "Calculation completed succesfully.\n \n" + Report;
    }
}

wxString GridPFDThread::Calculated() const
{
    return CFormat("Calculated PFD from %i transmitters at %i grid points.\n", NumTransmitters, PointsDone) +
           TransmitterNotes();
}

wxString GridPFDThread::TransmitterNotes() const
{
    return PFDCalcs::NoPositionNote(NumWithoutPosition) + NoPositionAggregate + PositionUnreadableNote +
           LossRangeNote + NoPFDText;
}
