#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/background_worker.h"
#include "engine/services/picture_library.h"

namespace engine {

class Trace;

enum class FetchKind { Text, Picture };

// What any one fetch may take. Outside input is bounded here, before the game sees it.
struct FetchLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 5;
    size_t maxTextBytes = 64 * 1024;
    size_t maxPictureBytes = 4 * 1024 * 1024;
    int maxPictureSide = 4096;
};

// The answer to one fetch. A failure of any kind (refused link, network error, HTTP error status,
// time-out, too large, undecodable picture size) is an empty body and a reason.
struct FetchResult {
    std::string body;
    std::shared_ptr<const Picture> picture;  // with FetchKind::Picture, when the body decoded
    std::string error;
};

// Fetches one link where it stands: http and https through libcurl (TLS verified, redirects
// within http and https only), and file: links only for files inside `fileRoot` (the shipped
// sample feeds; "file:promo/x.txt" is relative to it, "file:///..." must resolve into it).
FetchResult FetchNow(const std::string& link, FetchKind kind, const FetchLimits& limits,
                     const std::filesystem::path& fileRoot, const std::atomic<bool>& stopping);

// Fetches web links off the main thread; each answer is delivered on the main thread, during the
// frame (from the session's end-of-frame hook), to its callback. Bundled file links are read at
// once and delivered the same way, at the end of the frame. Failures are traced on delivery.
class WebFetch {
public:
    using Done = std::function<void(FetchResult)>;

    WebFetch(std::filesystem::path fileRoot, Trace& trace, FetchLimits limits = {});

    void Fetch(const std::string& link, FetchKind kind, Done done);
    void DeliverCompleted() { worker_.DeliverCompleted(); }
    int Outstanding() const { return worker_.Outstanding(); }

private:
    std::filesystem::path fileRoot_;
    Trace& trace_;
    FetchLimits limits_;
    BackgroundWorker worker_{3};
};

}  // namespace engine
