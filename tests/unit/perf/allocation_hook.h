#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// What one count saw. An allocation is ours when the first caller outside the C++ runtime is
// in this test binary (engine, game and the standard templates they instantiate); otherwise it
// belongs to the shared library that asked (the GL driver, its compiler, SDL).
struct AllocationReport {
    size_t ours = 0;
    size_t libraries = 0;
    size_t otherThreads = 0;  // any kind, on threads other than the counting one
    std::vector<std::pair<std::string, size_t>> byLibrary;
    // Ours by where they came from (the first caller outside the standard library), each with
    // the symbolised stack of its first allocation.
    std::vector<std::pair<size_t, std::string>> sites;

    std::string Describe() const;
};

// Counts every operator new on the thread that made it, from construction until Stop. One count
// runs at a time.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    AllocationReport Stop();

private:
    bool running_ = true;
};

}  // namespace testsupport
