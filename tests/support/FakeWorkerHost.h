// A stand-in for the main window in worker tests: records every call a worker makes, in
// order, lets the test cancel (at once or after a number of polls) and waits for the end
// the worker marks, without an event loop, so worker tests run in the GUI-free suite.
//
//   FakeWorkerHost host;
//   auto* thread = new ExtractThread(&host);   // detached, deletes itself
//   ... fill the request ...
//   thread->Create(); thread->Run();
//   ASSERT_TRUE(host.WaitForEnd());
//   EXPECT_EQ(host.FinalReport(), "...");
//   EXPECT_EQ(host.EndEvents()[0].id, ID_EXTRACT_THREAD);
//   EXPECT_TRUE(host.EndEvents()[0].reportGiven);
//   EXPECT_EQ(host.EndEvents()[0].end, RunEnd::Completed);
//
// Thread safety: every member may be called from any thread (one lock guards the record).
#pragma once

#include "workers/WorkerHost.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace TestSupport {

class FakeWorkerHost : public WorkerHost {
public:
    // One call of SetThreadMessage.
    struct Message {
        wxString text;
        int percent = 0;
    };
    // One end marked by the worker.
    struct EndEvent {
        int id = 0;
        // How the worker said its run ended.
        RunEnd end = RunEnd::Failed;
        // Whether its report was handed over.
        bool reportGiven = false;
        // Number of messages handed over before the end was marked.
        size_t messagesBefore = 0;
    };

    FakeWorkerHost();
    ~FakeWorkerHost() override;
    FakeWorkerHost(const FakeWorkerHost&) = delete;
    FakeWorkerHost& operator=(const FakeWorkerHost&) = delete;

    void SetThreadMessage(wxString text, int percent) override;
    bool IsCancelled() const override;
    void MarkEnd(int threadId, RunEnd end, bool reportGiven) noexcept override;
    void MarkWaitingForMemory() noexcept override;

    // Sets the cancel flag now.
    void Cancel();
    // Sets the cancel flag once IsCancelled has been asked this many more times (the
    // answer to that last poll is already true).
    void CancelAfterPolls(int polls);
    // Sets the cancel flag as a message of exactly this text is handed over: a user who
    // cancels while the dialog shows it.
    void CancelOnMessage(const wxString& text);
    // Makes room for count messages now, so that recording them takes no large block on
    // the worker's thread: a test that refuses those blocks would refuse the record.
    void ReserveMessages(size_t count);
    int PollCount() const;
    // How many times the worker said it waits for memory.
    int WaitsForMemory() const;

    std::vector<Message> Messages() const;
    // The text of the last message handed over with 100; empty when there is none.
    wxString FinalReport() const;
    std::vector<EndEvent> EndEvents() const;
    // Waits until the end has been marked; false when the time runs out.
    bool WaitForEnd(int timeoutMs = 30000) const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_ended;
    std::vector<Message> m_messages;
    std::vector<EndEvent> m_events;
    mutable bool m_cancelled = false;
    mutable int m_polls = 0;
    mutable int m_cancelAtPoll = -1;
    wxString m_cancelOnMessage;
    int m_waitsForMemory = 0;
};

} // namespace TestSupport
