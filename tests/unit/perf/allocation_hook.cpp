// The test binary's own global operator new and delete: every allocation of the process goes
// through here, so a count can tell a frame that allocates from one that does not.

#include "tests/unit/perf/allocation_hook.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>

namespace testsupport {

namespace {

// Frames past this depth are cut off, so two stacks that differ only farther out share one entry.
constexpr int kDepth = 32;
constexpr size_t kStackSlots = 4096;
constexpr int kSiteFramesShown = 8;

// One distinct call stack seen while counting. Telling ours from a library's needs the symbols,
// which are slow to look up, so that waits until the count stops.
struct Stack {
    // Zero marks an unused slot, which is why HashOf does not return it.
    uint64_t hash = 0;
    size_t count = 0;
    std::array<void*, kDepth> frames;
    int depth = 0;
};

std::atomic<bool> counting{false};
std::atomic<size_t> otherThreads{0};
// Touched only by the counting thread while a count runs.
std::array<Stack, kStackSlots> stacks;
size_t unrecorded = 0;  // stacks beyond the table, counted as ours

// Set by the constructor and cleared by Stop on whichever thread calls them, so both have to run
// on the same thread.
thread_local bool countingThread = false;
// Taking a backtrace may itself allocate, which enters Record again. This flag turns that inner
// call away, so it neither recurses nor counts.
thread_local bool inHook = false;

uint64_t HashOf(const std::array<void*, kDepth>& frames, int depth) {
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) hash = (hash ^ reinterpret_cast<uintptr_t>(frames[size_t(i)])) * 1099511628211ull;
    return hash == 0 ? 1 : hash;
}

// Kept out of line, as are the two allocating functions, so that they fill frames 0 and 1. Readers
// of a stack start at frame 2 and would otherwise skip a real caller.
[[gnu::noinline]] void Record() {
    if (!counting.load(std::memory_order_relaxed)) return;
    // The table has no lock, so other threads only raise the atomic counter and leave.
    if (!countingThread) {
        otherThreads.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (inHook) return;
    inHook = true;
    std::array<void*, kDepth> frames;
    const int depth = backtrace(frames.data(), kDepth);
    const uint64_t hash = HashOf(frames, depth);
    for (size_t probe = 0; probe < kStackSlots; ++probe) {
        // Probing starts at the hash's own slot and wraps, so slot 4095 is followed by 0. Entries
        // are not removed while a count runs, so reaching an empty slot proves the stack is new.
        Stack& slot = stacks[(hash + probe) % kStackSlots];
        if (slot.hash == 0) {
            slot.hash = hash;
            slot.frames = frames;
            slot.depth = depth;
        }
        if (slot.hash == hash) {
            ++slot.count;
            inHook = false;
            return;
        }
    }
    ++unrecorded;
    inHook = false;
}

[[gnu::noinline]] void* Allocate(std::size_t size) {
    Record();
    // malloc may return null for size 0, which would read as a failure, so an empty request takes
    // one byte. Going to malloc also keeps this from coming back through operator new.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

[[gnu::noinline]] void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Record();
    void* p = nullptr;
    // posix_memalign refuses an alignment smaller than a pointer, so a request for 4 is raised to
    // 8 on a 64-bit platform.
    const size_t align = std::max(static_cast<size_t>(alignment), sizeof(void*));
    if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
    return p;
}

bool IsRuntime(const char* file) {
    return file != nullptr && (std::strstr(file, "libstdc++") != nullptr ||
                               std::strstr(file, "libgcc_s") != nullptr ||
                               std::strstr(file, "libasan") != nullptr ||
                               std::strstr(file, "libubsan") != nullptr);
}

// The symbols are still mangled here: _Znw begins the names of operator new and _Zna those of
// operator new[]. Matching the prefix takes in the aligned and nothrow forms as well.
bool IsOperatorNew(const char* symbol) {
    return symbol != nullptr && (std::strncmp(symbol, "_Znw", 4) == 0 || std::strncmp(symbol, "_Zna", 4) == 0);
}

// In mangled form these begin the members of std, its const members, its free functions, and the
// names in __gnu_cxx.
bool IsStandardLibrary(const char* symbol) {
    return symbol != nullptr && (std::strncmp(symbol, "_ZNSt", 5) == 0 || std::strncmp(symbol, "_ZNKSt", 6) == 0 ||
                                 std::strncmp(symbol, "_ZSt", 4) == 0 || std::strncmp(symbol, "_ZN9__gnu_cxx", 13) == 0);
}

// Frames 0 and 1 are Record and Allocate; the layers of the allocator, the C++ runtime and the
// standard library's templates are not where an allocation comes from.
bool IsAllocatorLayer(const Dl_info& info) {
    return IsRuntime(info.dli_fname) || IsOperatorNew(info.dli_sname) || IsStandardLibrary(info.dli_sname);
}

std::string Symbolise(const Stack& stack) {
    std::ostringstream out;
    int shown = 0;
    for (int i = 2; i < stack.depth && shown < kSiteFramesShown; ++i) {
        void* frame = stack.frames[size_t(i)];
        Dl_info info{};
        const bool known = dladdr(frame, &info) != 0;
        if (known && IsAllocatorLayer(info)) continue;
        ++shown;
        out << "      ";
        // Stays nonzero when there is no symbol to demangle, so the output falls back to the bare
        // address. A symbol that is not a C++ name also leaves it nonzero and is printed raw.
        int status = -1;
        char* name = known && info.dli_sname != nullptr
                         ? abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status)
                         : nullptr;
        if (status == 0 && name != nullptr)
            out << name;
        else if (known && info.dli_sname != nullptr)
            out << info.dli_sname;
        else
            out << frame;
        std::free(name);
        // The offset is taken from where the file was loaded: a frame at 0x7f0000001234 in a
        // library loaded at 0x7f0000000000 prints as +0x1234.
        out << " (" << (known && info.dli_fname != nullptr ? info.dli_fname : "?") << "+0x" << std::hex
            << reinterpret_cast<uintptr_t>(frame) - reinterpret_cast<uintptr_t>(info.dli_fbase) << std::dec
            << ")\n";
    }
    return out.str();
}

}  // namespace

AllocationCount::AllocationCount() {
    // The unwinder loads itself and allocates on its first use: before the count, not in it.
    std::array<void*, 4> warm;
    backtrace(warm.data(), int(warm.size()));
    stacks = {};
    unrecorded = 0;
    otherThreads = 0;
    countingThread = true;
    // Switched on last, once the table and counters left by an earlier count have been cleared.
    counting = true;
}

AllocationCount::~AllocationCount() {
    // Ends a count whose scope was left before Stop, so that the hook does not go on recording.
    // The report is dropped.
    if (running_) Stop();
}

AllocationReport AllocationCount::Stop() {
    // Switched off before anything else, because building the report allocates and would change
    // the table being read.
    counting = false;
    countingThread = false;
    running_ = false;
    Dl_info self{};
    // The address of Record tells where this test binary was loaded, and a frame with the same
    // base is therefore ours.
    dladdr(reinterpret_cast<void*>(&Record), &self);
    AllocationReport report;
    // Stacks that found no slot enter the total without a site, so the sites can add up to less
    // than ours.
    report.ours = unrecorded;
    report.otherThreads = otherThreads;
    std::vector<std::pair<void*, size_t>> siteOf;  // the first frame of ours, and its entry in report.sites
    for (const Stack& stack : stacks) {
        if (stack.count == 0) continue;
        const char* library = nullptr;
        void* site = nullptr;
        // The first frame that can be resolved and is not an allocator layer decides the owner.
        // With operator new at frame 2, a std::vector member at 3 and an engine function at 4,
        // frame 4 becomes the site. If no frame qualifies, both pointers stay null and the stack
        // goes to an unknown caller.
        for (int i = 2; i < stack.depth; ++i) {
            Dl_info info{};
            if (dladdr(stack.frames[size_t(i)], &info) == 0 || IsAllocatorLayer(info)) continue;
            if (info.dli_fbase == self.dli_fbase)
                site = stack.frames[size_t(i)];
            else
                library = info.dli_fname;
            break;
        }
        if (site == nullptr) {
            report.libraries += stack.count;
            const std::string file = library != nullptr ? library : "an unknown caller";
            auto it = std::find_if(report.byLibrary.begin(), report.byLibrary.end(),
                                   [&](const auto& entry) { return entry.first == file; });
            if (it == report.byLibrary.end()) it = report.byLibrary.insert(it, {file, 0});
            it->second += stack.count;
            continue;
        }
        report.ours += stack.count;
        // Sites are return addresses, so two allocating calls within one function are listed
        // apart.
        auto it = std::find_if(siteOf.begin(), siteOf.end(), [&](const auto& entry) { return entry.first == site; });
        if (it == siteOf.end()) {
            siteOf.emplace_back(site, report.sites.size());
            report.sites.emplace_back(stack.count, Symbolise(stack));
        } else {
            report.sites[it->second].first += stack.count;
        }
    }
    return report;
}

std::string AllocationReport::Describe() const {
    std::ostringstream out;
    out << ours << " of ours, " << libraries << " by libraries, " << otherThreads
        << " on other threads\n";
    for (const auto& [file, count] : byLibrary) out << "  " << count << " by " << file << '\n';
    for (const auto& [count, backtrace] : sites) out << "  " << count << " of ours from\n" << backtrace;
    return out.str();
}

}  // namespace testsupport

void* operator new(std::size_t size) { return testsupport::Allocate(size); }
void* operator new[](std::size_t size) { return testsupport::Allocate(size); }
// Allocate reports failure by throwing, which this form has to turn into null because it is
// noexcept.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return testsupport::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Passing through the single-object form adds one more operator new frame to the stack, which
// IsOperatorNew filters out.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return testsupport::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return testsupport::AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return testsupport::AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}

// Every form of delete ends in std::free, which releases memory from both malloc and
// posix_memalign and accepts null, so size and alignment can be ignored. Replacing operator new
// without these would leave the pairing of allocation and release to the library's own versions.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
