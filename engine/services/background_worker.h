#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Runs slow work (network requests) off the main thread and hands each answer back to the main
// thread, where `DeliverCompleted` runs it during the frame. A job returns the step to run on the
// main thread; jobs watch `stopping` so that shutting down never waits for a slow peer.
class BackgroundWorker {
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion(const std::atomic<bool>& stopping)>;

    explicit BackgroundWorker(int threads = 1);
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void Post(Job job);
    // Queues an answer found without any waiting, so that it still arrives like the others.
    void PostCompleted(Completion completion);
    // Runs, on the calling (main) thread, the completions of every job finished so far.
    void DeliverCompleted();
    // Jobs posted and not yet delivered.
    int Outstanding() const { return outstanding_; }

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Completion> done_;
    std::atomic<bool> stopping_{false};
    int outstanding_ = 0;  // main thread only
    std::vector<std::thread> threads_;
};

}  // namespace engine
