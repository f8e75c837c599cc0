// The progress of a long job that the main window runs without a worker (a conversion of a
// large file): a progress dialog that appears only once the job has run for a while, so a
// short job shows nothing, and that then keeps the windows painted until the job ends. A
// dialog made with Cancel offered has a Cancel button; a job that can stop asks whether
// the user pressed it and ends early, and its caller says what was left undone.
//
// Two ways to report: a job on the main thread calls Update now and then (a writer's
// progress callback); a job handed to Run runs on a thread of its own and tells how far it
// is through SetShare, or not at all, and the dialog then pulses. While the share done is
// known the dialog shows it with the time left, as the workers' dialog does
// (StagedProgressDialog): a share that falls starts a new stage of the job, whose time
// left is its own. A job of several stages names the one it is in through ShareReport; a
// job that reads a file tells the bytes read through ReadReport, which the dialog shows
// under the message ("412 MB of 1.11 GB"), and one that counts what it does (carriers
// written) tells the count through CountReport ("4,096 of 12,000 carriers").
// Main thread only (Run's job, SetShare, the functions of ShareReport, ReadReport and
// CountReport, and Cancelled excepted).
#pragma once

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

class StagedProgressDialog;
class wxWindow;

class DelayedProgress {
public:
    // How long a job runs before the dialog appears, and how often it is redrawn.
    static constexpr int DefaultDelayMs = 500;
    static constexpr int RefreshMs = 100;

    // Whether the dialog has a Cancel button.
    enum class Cancel {
        NotOffered,
        Offered,
    };

    // title: the dialog's title; delayMs: see DefaultDelayMs (0 shows the dialog at the
    // first report).
    DelayedProgress(wxWindow* parent, const wxString& title, int delayMs = DefaultDelayMs,
                    Cancel cancel = Cancel::NotOffered);
    ~DelayedProgress();
    DelayedProgress(const DelayedProgress&) = delete;
    DelayedProgress& operator=(const DelayedProgress&) = delete;

    // Reports done out of total (total 0: nothing known) with message. False once the
    // user has pressed Cancel: the job is to stop.
    bool Update(size_t done, size_t total, const wxString& message);
    // Runs job on a thread of its own and returns when it has ended, the dialog showing
    // message meanwhile and closed at the end. job touches no window and nothing the main
    // thread uses while it runs; what it logs is shown once it has ended. An exception it
    // throws is thrown here. A job that can stop asks Cancelled now and then; one that
    // knows how far it is tells SetShare.
    void Run(const std::function<void()>& job, const wxString& message);
    // Runs job on this thread, which reports through Update. An exception it throws is
    // thrown on once the dialog has gone: destroyed by the unwinding, the dialog made the
    // toolkit allocate again, and a refusal there ended the program.
    void RunHere(const std::function<void()>& job);
    // Tells, from Run's job, that it has done done out of total (bytes of a file, records);
    // total 0 (not known, as for a pipe) lets the dialog pulse. Safe on any thread.
    void SetShare(uint64_t done, uint64_t total);
    // SetShare, with message shown from now on in place of the one given to Run (the job
    // has begun another stage), as one function to hand to a stage of the job.
    std::function<void(uint64_t done, uint64_t total)> ShareReport(const wxString& message);
    // The same for a stage that reads a file, done and total being its bytes: message is
    // shown with a line of how much is read under it (ReadAmountText).
    std::function<void(uint64_t done, uint64_t total)> ReadReport(const wxString& message);
    // The same for a stage that counts done of total in unit ("carriers"): message is shown
    // with a line "done of total unit" under it, the numbers in groups of thousands.
    std::function<void(uint64_t done, uint64_t total)> CountReport(const wxString& message, const wxString& unit);
    // Whether the user has pressed Cancel. Safe on any thread.
    bool Cancelled() const { return m_cancelled; }

    // Whether the dialog is on screen.
    bool Shown() const { return m_dialog != nullptr; }

private:
    // Tells, from Run's job, the message to show from now on in place of the one given to
    // Run together with the share done it speaks of: the two are shown together, the bar
    // never from one report beside the text of another. Safe on any thread.
    void SetStage(const wxString& message, uint64_t done, uint64_t total);
    // Shows the dialog with message once the delay has passed, with the time left when
    // withShare (the share done is known); false before. Then true at most every
    // RefreshMs, when it is due for redrawing.
    bool Due(const wxString& message, bool withShare);
    // The message Run's job told last, or given while it has told none, and the
    // percentage it told last (-1 while not known), as one report left them.
    wxString RunState(const wxString& given, double& percent);
    // Redraws the dialog at the percentage done, or pulsing when that is below 0.
    void Redraw(double percent, const wxString& message);
    // Takes note when the user has pressed the dialog's Cancel.
    void NoteCancel();

    wxWindow* m_parent;
    wxString m_title;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastRefresh;
    std::chrono::milliseconds m_delay;
    Cancel m_cancel;
    StagedProgressDialog* m_dialog = nullptr;
    std::atomic<bool> m_cancelled{false};
    // What Run's job has told: the percentage (SetShare, SetStage; -1 while not known) and
    // the message (SetStage; empty while it has told none), guarded by m_runLock.
    std::mutex m_runLock;
    double m_runPercent = -1;
    wxString m_runMessage;
};
