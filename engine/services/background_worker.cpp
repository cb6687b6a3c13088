/*
 * Runs queued jobs on worker threads and collects the completions they return, which the main
 * thread runs by calling DeliverCompleted. One mutex guards both queues and is released while a
 * job or completion runs. Destruction drops waiting jobs and undelivered completions but joins
 * running jobs, so a long job must watch the stop flag.
 */
#include "engine/services/background_worker.h"

namespace engine {

BackgroundWorker::BackgroundWorker(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker between testing the wait condition and falling asleep
        // cannot miss the wake-up.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void BackgroundWorker::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    ++outstanding_;
    wake_.notify_one();
}

void BackgroundWorker::PostCompleted(Completion completion) {
    {
        std::lock_guard lock(mutex_);
        done_.push_back(std::move(completion));
    }
    ++outstanding_;
}

void BackgroundWorker::DeliverCompleted() {
    std::vector<Completion> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping lets completions run unlocked; one that posts would otherwise lock a mutex its
        // own thread already holds.
        ready.swap(done_);
    }
    // A completion may post more work; that lands in the next delivery, never in this one.
    for (auto& completion : ready) {
        --outstanding_;
        if (completion) completion();
    }
}

void BackgroundWorker::Work() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Completion completion = job(stopping_);
        std::lock_guard lock(mutex_);
        done_.push_back(std::move(completion));
    }
}

}  // namespace engine
