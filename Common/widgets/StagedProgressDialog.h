// The toolkit's generic progress dialog for a job that runs in stages, each reporting its
// own percentage: the elapsed time is the toolkit's, the estimated and remaining times are
// the current stage's (StageTimeEstimate), shown as "unknown" until that stage's first
// estimate, and then at every update until the stage ends. The toolkit would estimate them
// from the percentage as if it measured the whole job, and showed minutes at the start of
// a stage that took a second; it is never asked for them, so the dialog holds no label of
// an estimate but those shown. A caller that knows done of total gives the estimate the
// percentage finer than the bar's steps (UpdateWithPercent).
//
// Made with the toolkit's flags; the estimated and remaining times are shown, in rows
// under the elapsed time, only when wxPD_ESTIMATED_TIME and wxPD_REMAINING_TIME are among
// them. The estimated time is the elapsed time plus the time left in the current stage;
// the time left of a stage with work left is never 0:00:00. The two change together, when
// the time left shown changes: the estimated time, rounded afresh at every update, came
// and went by a second on its own, so that a screen reader told a total with the time
// left of another moment. While the stage stands still its time left holds, and the
// estimated time alone moves on once the elapsed time reaches it: held too, it fell behind
// it (an estimated 0:00:04 beside an elapsed 0:00:08 while a map file closed).
//
// A message of more lines than the one before (a stage that adds its amount under its
// path) grows the dialog: the toolkit grows it only for a wider one, and the lines it
// gained were drawn over the bar.
//
// Thread safety: a window; main thread only.
#pragma once

#include "base/StageTimeEstimate.h"

#include <wx/progdlg.h>

#include <chrono>
#include <optional>

class wxStaticText;

class StagedProgressDialog : public wxGenericProgressDialog {
public:
    StagedProgressDialog(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style);

    // As the toolkit's, with the estimates of the value's stage; time is taken now.
    bool Update(int value, const wxString& newmsg = wxEmptyString, bool* skip = nullptr) override;
    using wxGenericProgressDialog::Update;
    // Update, the estimate taking percent (0..100) of the stage done in place of the
    // bar's value.
    bool UpdateWithPercent(int value, double percent, const wxString& newmsg = wxEmptyString);
    bool Pulse(const wxString& newmsg = wxEmptyString, bool* skip = nullptr) override;

    // The texts shown beside "Estimated time:" and "Remaining time:"; empty without them.
    wxString GetEstimatedText() const;
    wxString GetRemainingText() const;

protected:
    // Update at a given number of seconds since the dialog was made.
    bool UpdateAt(double seconds, int value, const wxString& newmsg, bool* skip);
    // UpdateWithPercent at a given number of seconds since the dialog was made.
    bool UpdateAt(double seconds, int value, double percent, const wxString& newmsg, bool* skip);

private:
    // Adds a row of the caption and a value of ours to the toolkit's rows of times,
    // returning the value; none when the dialog has no such rows.
    wxStaticText* AddTimeRow(const wxString& caption);
    void ShowEstimates(double seconds, double percent);
    // Grows the dialog to what it needs when its message has more lines than before.
    void FitLongerMessage(size_t linesBefore);

    std::chrono::steady_clock::time_point m_start;
    StageTimeEstimate m_estimate;
    // The whole seconds left and the estimated total on show; none while "unknown" shows.
    std::optional<long> m_shownLeft;
    std::optional<long> m_shownTotal;
    wxStaticText* m_estimated = nullptr;
    wxStaticText* m_remaining = nullptr;
};
