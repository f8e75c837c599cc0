#include "widgets/DelayedProgress.h"

#include "base/ByteAmount.h"
#include "base/Maths.h"
#include "widgets/AppResources.h"
#include "widgets/StagedProgressDialog.h"

#include <wx/evtloop.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace {

// The dialog's range, a percentage. Never reached: at its maximum the generic dialog waits
// in a modal loop of its own.
constexpr int PercentRange = 100;
constexpr int MaxPercent = 99;

// How often Run looks whether its job has ended: a short job keeps the caller waiting
// hardly longer than itself.
constexpr int RunPollMs = 20;

// The percentage of done out of total, short of the maximum, not rounded: the estimate of
// the time left takes it finer than the bar's whole steps. -1 when total is not known.
// Multiplied before it is divided, so that a whole percentage comes out whole: the share
// first made 290 MB of 1.00 GB 28.999... %, and the bar stood at 28 beside it.
double PercentOf(uint64_t done, uint64_t total)
{
    if (total == 0)
        return -1;
    const double percent = static_cast<double>(std::min(done, total)) * PercentRange / static_cast<double>(total);
    return std::min(percent, static_cast<double>(MaxPercent));
}

} // namespace

DelayedProgress::DelayedProgress(wxWindow* parent, const wxString& title, int delayMs, Cancel cancel)
    : m_parent(parent)
    , m_title(title)
    , m_start(std::chrono::steady_clock::now())
    , m_delay(delayMs)
    , m_cancel(cancel)
{
    // The windows are drawn again at once (input waits): a chooser closed just before would
    // otherwise leave its image on them until the dialog appears.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI);
}

DelayedProgress::~DelayedProgress()
{
    // Deleted at once, not at idle time: the windows it disabled must take input again
    // before the caller goes on (to a file chooser, say). No call of the dialog's own is
    // under way here.
    delete m_dialog;
}

bool DelayedProgress::Due(const wxString& message, bool withShare)
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (!m_dialog) {
        if (now - m_start < m_delay)
            return false;
        m_dialog = new StagedProgressDialog(m_title, message, PercentRange, m_parent,
                                            wxPD_APP_MODAL | wxPD_ELAPSED_TIME |
                                                (withShare ? wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME : 0) |
                                                (m_cancel == Cancel::Offered ? wxPD_CAN_ABORT : 0));
        m_dialog->SetIcon(AppResources::ProgramIcon());
        // Noted at the press (Escape presses Cancel too) or the close, not at the next
        // redraw: a job that ends meanwhile is still taken as cancelled.
        if (m_cancel == Cancel::Offered) {
            m_dialog->Bind(
                wxEVT_BUTTON,
                [this](wxCommandEvent& event) {
                    m_cancelled = true;
                    event.Skip();
                },
                wxID_CANCEL);
            m_dialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
                m_cancelled = true;
                event.Skip();
            });
        }
        m_lastRefresh = now;
        return true;
    }
    if (now - m_lastRefresh < std::chrono::milliseconds(RefreshMs))
        return false;
    m_lastRefresh = now;
    return true;
}

bool DelayedProgress::Update(size_t done, size_t total, const wxString& message)
{
    const double percent = PercentOf(done, total);
    if (Due(message, percent >= 0))
        Redraw(percent, message);
    // Asked at every report, not only at a redraw: the job stops at its next report.
    NoteCancel();
    return !m_cancelled;
}

void DelayedProgress::SetShare(uint64_t done, uint64_t total)
{
    const double percent = PercentOf(done, total);
    std::lock_guard<std::mutex> guard(m_runLock);
    m_runPercent = percent;
}

void DelayedProgress::SetStage(const wxString& message, uint64_t done, uint64_t total)
{
    const double percent = PercentOf(done, total);
    std::lock_guard<std::mutex> guard(m_runLock);
    m_runMessage = message;
    m_runPercent = percent;
}

std::function<void(uint64_t done, uint64_t total)> DelayedProgress::ShareReport(const wxString& message)
{
    return [this, message](uint64_t done, uint64_t total) { SetStage(message, done, total); };
}

std::function<void(uint64_t done, uint64_t total)> DelayedProgress::ReadReport(const wxString& message)
{
    return [this, message](uint64_t done, uint64_t total) {
        SetStage(message + "\n" + ReadAmountText(done, total), done, total);
    };
}

std::function<void(uint64_t done, uint64_t total)> DelayedProgress::CountReport(const wxString& message,
                                                                                const wxString& unit)
{
    return [this, message, unit](uint64_t done, uint64_t total) {
        SetStage(message + "\n" + FormatThousands(static_cast<double>(done)) + " of " +
                     FormatThousands(static_cast<double>(total)) + " " + unit,
                 done, total);
    };
}

wxString DelayedProgress::RunState(const wxString& given, double& percent)
{
    std::lock_guard<std::mutex> guard(m_runLock);
    percent = m_runPercent;
    return m_runMessage.empty() ? given : m_runMessage;
}

void DelayedProgress::Redraw(double percent, const wxString& message)
{
    if (percent < 0)
        m_dialog->Pulse(message);
    else
        m_dialog->UpdateWithPercent(static_cast<int>(percent), percent, message);
}

void DelayedProgress::NoteCancel()
{
    if (m_dialog && m_dialog->WasCancelled())
        m_cancelled = true;
}

void DelayedProgress::Run(const std::function<void()>& job, const wxString& message)
{
    std::atomic<bool> ended{false};
    std::exception_ptr failure;
    std::thread thread([&]() {
        try {
            job();
        }
        catch (...) {
            failure = std::current_exception();
        }
        ended = true;
    });
    while (!ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(RunPollMs));
        // Also once cancelled: the windows stay painted until the job has stopped.
        double percent = -1;
        const wxString shown = RunState(message, percent);
        if (!ended && Due(shown, percent >= 0))
            Redraw(percent, shown);
        NoteCancel();
    }
    thread.join();
    // The job has ended: its dialog goes, and what it logged, which waits for the main
    // thread, is shown now, before the caller reports anything of its own.
    delete m_dialog;
    m_dialog = nullptr;
    wxLog::FlushActive();
    if (failure)
        std::rethrow_exception(failure);
}

void DelayedProgress::RunHere(const std::function<void()>& job)
{
    std::exception_ptr failure;
    try {
        job();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        return;
    delete m_dialog;
    m_dialog = nullptr;
    std::rethrow_exception(failure);
}
