#include "pfd/GridPointCalculator.h"

#include "assignments/Assignment.h"
#include "base/ComLog.h"
#include "base/RaiseMessage.h"

#include <wx/thread.h>

#include <algorithm>
#include <iterator>
#include <utility>

// The calling thread's log while a piece is computed: each message kept with its level,
// its own text and whether its line of the activity log was deferred. Status lines and
// verbose information are no message of the run's.
class GridPointCalculator::Capture : public wxLog {
public:
    struct Message {
        wxLogLevel level;
        wxString text;
        bool toActivityLog;
    };
    std::vector<Message> Held;

    // Takes the log of the calling thread until Release.
    void Hold()
    {
        // The toolkit forbids a thread target on the main thread, where the active target
        // plays that part.
        m_onMainThread = wxThread::IsMain();
        m_previous = m_onMainThread ? wxLog::SetActiveTarget(this) : wxLog::SetThreadActiveTarget(this);
    }
    void Release()
    {
        if (m_onMainThread)
            wxLog::SetActiveTarget(m_previous);
        else
            wxLog::SetThreadActiveTarget(m_previous);
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override
    {
        if (level != wxLOG_Status && level <= wxLOG_Info)
            Held.push_back({level, msg, ComLog::IsDeferred(info)});
    }

private:
    wxLog* m_previous = nullptr;
    bool m_onMainThread = false;
};

GridPointCalculator::GridPointCalculator(const PFDCalcs& settings, const std::vector<Assignment*>& transmitters,
                                         PfdResultType type, PlaceOf place, GridPointQueue& queue, double* values)
    : m_profile(PathProfile::ShareModelOf{*settings.Profile}),
      m_transmitters(transmitters),
      m_calcs(settings),
      m_type(type),
      m_place(std::move(place)),
      m_queue(queue),
      m_values(values),
      m_capture(std::make_unique<Capture>())
{
    m_calcs.Profile = &m_profile;
    // Without the run's warnings every message is raised every time, as on one thread.
    if (settings.Warnings) {
        m_warnings = *settings.Warnings;
        m_calcs.Warnings = &m_warnings;
    }
}

GridPointCalculator::~GridPointCalculator() = default;

bool GridPointCalculator::Compute(const GridPointQueue::Piece& piece, const GoOn& goOn)
{
    const Place at = m_place(piece.point);
    double combined = NoPFD;
    bool stopped = false;
    try {
        const struct Holding {
            Capture& capture;
            explicit Holding(Capture& c) : capture(c) { capture.Hold(); }
            ~Holding() { capture.Release(); }
        } holding(*m_capture);
        // Each thread's copy of the run's warnings lets a text through once on that thread:
        // its line of the activity log waits for the merge, which writes it once.
        const ComLog::Deferral deferral;
        for (size_t i = piece.first; i < piece.end; ++i) {
            Assignment& a = *m_transmitters[i];
            double pfd = NoPFD;
            if (m_values) {
                pfd = m_calcs.CalcPFD(a, at.lat, at.lon, at.altitude);
                m_values[i] = pfd;
            } else {
                pfd = m_calcs.PFDOf(a, at.lat, at.lon, at.altitude);
            }
            combined = PFDCalcs::Combined(combined, pfd, m_type);
            m_queue.TransmitterDone();
            if (i + 1 < piece.end && !goOn(i + 1 - piece.first)) {
                stopped = true;
                break;
            }
        }
    } catch (...) {
        // What was raised before the failure is still the run's to report; the failure
        // itself goes on, whatever keeping them meets.
        try {
            KeepHeld(piece);
        } catch (...) {
        }
        throw;
    }
    KeepHeld(piece);
    if (stopped)
        return false;
    m_queue.Done(piece, combined);
    return true;
}

void GridPointCalculator::KeepHeld(const GridPointQueue::Piece& piece)
{
    for (auto& held : std::exchange(m_capture->Held, {}))
        m_messages.push_back({piece.point, piece.first, held.level, std::move(held.text), held.toActivityLog});
}

void GridPointCalculator::ComputeAll()
{
    const GoOn untilStopped = [this](size_t) { return !m_queue.Stopped(); };
    GridPointQueue::Piece piece;
    while (m_queue.Take(piece))
        Compute(piece, untilStopped);
}

std::vector<GridPointCalculator::PieceMessage>
GridPointCalculator::InRunOrder(const std::vector<std::unique_ptr<GridPointCalculator>>& calculators)
{
    std::vector<std::vector<PieceMessage>> byCalculator;
    for (const auto& calculator : calculators)
        byCalculator.push_back(calculator->Messages());
    return InRunOrder(std::move(byCalculator));
}

std::vector<GridPointCalculator::PieceMessage>
GridPointCalculator::InRunOrder(std::vector<std::vector<PieceMessage>> byCalculator)
{
    std::vector<PieceMessage> messages;
    for (auto& kept : byCalculator)
        messages.insert(messages.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    // Each piece was computed by one thread, which kept its messages in the order raised.
    std::stable_sort(messages.begin(), messages.end(), [](const PieceMessage& a, const PieceMessage& b) {
        return a.point != b.point ? a.point < b.point : a.first < b.first;
    });
    return messages;
}

void GridPointCalculator::Raise(const PieceMessage& message)
{
    if (message.toActivityLog)
        ComLog().LogError(message.text);
    else
        RaiseMessage(message.level, message.text);
}
