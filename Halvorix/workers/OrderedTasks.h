// Numbered tasks run on several threads at once and handed back, in their order, to the
// thread that waits for them: a worker reads a large file or writes a long list in pieces
// on every processor, and still meets the pieces in file order, as one thread would.
//
//   OrderedTasks tasks(threads, count, ahead, [&](size_t task) { ...fill result[task]... });
//   size_t task;
//   while (tasks.Next(task, keepGoing))
//       ...use result[task], in order 0, 1, 2...
//
// With threads of 2 or more, that many threads (no more than there are tasks) run the
// tasks, at most ahead tasks beyond the one Next handed back last, so the results waiting
// to be used stay few. With 1, for a single task, or when the system refuses every
// thread, each task runs on the waiting thread inside Next.
// A task runs only once the task ahead + 1 before it was handed back and Next was asked
// for the one after that: results kept in ahead + 1 places, task % (ahead + 1), are
// never in use twice at once, so their buffers can serve task after task.
// A task that is running when the run stops (Stop, or keepGoing saying no) is finished
// by its thread but never handed back; work polls Stopped() to end a long task early.
// work must raise no message: a thread of its own has no log target (see
// ThreadLogBuffer); a task notes what it would raise, and the waiting thread raises it.
// An exception that leaves a task (std::bad_alloc on a machine short of memory) would end
// the program on a thread of its own: it is caught there, stops the run, and is thrown
// again on the waiting thread by Next, once, so the worker can end with a report.
// The constructor throws std::bad_alloc when it finds no memory for its threads, once
// those it started have stopped and been joined.
//
// Thread safety: the object is made, asked for tasks (Next), stopped and destroyed on one
// thread, the waiting one; work runs on any of the task threads; Stopped() may be called
// from any thread. The destructor stops the run and waits for every task thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class OrderedTasks {
public:
    // threads: the threads that run tasks (1 or less: the waiting thread alone); count:
    // tasks 0 to count - 1; ahead: tasks run beyond the last handed back, at least 1.
    OrderedTasks(int threads, size_t count, size_t ahead, std::function<void(size_t task)> work);
    ~OrderedTasks();
    OrderedTasks(const OrderedTasks&) = delete;
    OrderedTasks& operator=(const OrderedTasks&) = delete;

    // The next task in order, once it has run; false when every task was handed back or
    // the run stopped. keepGoing is asked before each task is handed back and while
    // waiting (every PollMs at least); false stops the run. Throws what a task threw (the
    // first, when several did), after which the run is stopped.
    bool Next(size_t& task, const std::function<bool()>& keepGoing);
    // Hands out no further task.
    void Stop();
    bool Stopped() const;

    // The longest wait between two questions to keepGoing, ms.
    static constexpr int PollMs = 50;

private:
    void RunTasks();
    // Waits for every task thread to end (after Stop).
    void JoinThreads();

    const size_t m_count;
    const size_t m_ahead;
    const std::function<void(size_t)> m_work;
    std::vector<std::thread> m_threads;

    std::mutex m_lock;
    std::condition_variable m_taskDone;  // a task finished or failed
    std::condition_variable m_roomAhead; // a task was handed back, or the run stopped
    // Guarded by m_lock.
    std::vector<bool> m_done;
    size_t m_nextToRun = 0;
    size_t m_nextToHand = 0;
    // What a task threw, until Next throws it again.
    std::exception_ptr m_error;
    // Set under m_lock, read without it: work polls it often.
    std::atomic<bool> m_stopped{false};
};
