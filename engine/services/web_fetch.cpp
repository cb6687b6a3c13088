/*
 * Turns a link into a body, and for pictures a decoded image, within the bounds of FetchLimits.
 * Fetch hands web links to a background worker and reads file links on the calling thread; both go
 * through FetchNow, which picks the reader by scheme and decodes pictures. The answer is then
 * wrapped in a completion that traces any error and calls the callback, and it waits there until
 * DeliverCompleted is called.
 */
#include "engine/services/web_fetch.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <system_error>

#include <curl/curl.h>

#include "engine/core/trace.h"
#include "engine/services/picture_decoder.h"

namespace engine {
namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

FetchResult Failure(std::string why) {
    FetchResult result;
    result.error = std::move(why);
    return result;
}

// Paths are compared part by part, not as text, so /data/assets2 is not inside /data/assets. Both
// must already be canonical, or a ".." part would be compared as a plain name.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

FetchResult ReadFileLink(const std::string& link, size_t limit, const std::filesystem::path& fileRoot) {
    std::string rest = link.substr(std::string_view("file:").size());
    std::filesystem::path path;
    if (rest.rfind("///", 0) == 0) path = rest.substr(2);
    else if (rest.rfind("//", 0) == 0) return Failure("file links name no host");
    else path = fileRoot / rest;

    std::error_code error;
    const auto root = std::filesystem::canonical(fileRoot, error);
    if (error) return Failure("the assets folder cannot be resolved");
    // Symbolic links and ".." are resolved before the test, so neither leads out of the folder.
    const auto target = std::filesystem::canonical(path, error);
    if (error) return Failure("no such file");
    if (!IsInside(target, root)) return Failure("file links reach only the assets folder");
    if (!std::filesystem::is_regular_file(target, error)) return Failure("not a file");
    const auto size = std::filesystem::file_size(target, error);
    if (error) return Failure("unreadable file");
    // The size is tested before reading, so an oversized file is never loaded into memory.
    if (size > limit) return Failure("larger than " + std::to_string(limit) + " bytes");
    std::ifstream in(target, std::ios::binary);
    FetchResult result;
    result.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail state set without end-of-file, and is caught
    // here.
    if (!in.good() && !in.eof()) return Failure("unreadable file");
    return result;
}

// Shared by the two curl callbacks through their user pointer. It lives on ReadWebLink's stack,
// which is long enough because the transfer finishes inside that call.
struct Download {
    std::string body;
    size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stopping = nullptr;
};

// Returning fewer bytes than were offered makes curl abort the transfer. With a limit of 65536 and
// 60000 bytes held, a chunk of 8000 would make 68000, so none of it is kept; a body of exactly
// 65536 passes.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& download = *static_cast<Download*>(user);
    const size_t bytes = size * count;
    // Counted here, because a chunked body carries no length for curl's own limit to test.
    if (download.body.size() + bytes > download.limit) {
        download.tooLarge = true;
        return 0;
    }
    download.body.append(data, bytes);
    return bytes;
}

// A non-zero answer makes curl abort, which lets a stop request end a transfer before its
// time-out.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Download*>(user)->stopping->load() ? 1 : 0;
}

FetchResult ReadWebLink(const std::string& link, size_t limit, const FetchLimits& limits,
                        const std::atomic<bool>& stopping) {
    static std::once_flag initialised;
    // Fetches may start on different threads, and the global set-up must run just once, before the
    // first handle is made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return Failure("the HTTP client could not start");

    Download download;
    download.limit = limit;
    download.stopping = &stopping;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, link.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    // Keeps curl from using signals for its time-outs, which is needed when transfers run on
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Makes HTTP statuses of 400 and above fail, so an error page is not returned as a body.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");  // no proxy from the environment: links go where they say
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &download);
    // Curl skips the progress callback unless this is switched off, and stop requests would then
    // go unseen.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &download);

    const CURLcode code = curl_easy_perform(c);
    // Tested before the general code, because an abort from OnBody would otherwise be reported as
    // a plain write error.
    if (download.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return Failure("larger than " + std::to_string(limit) + " bytes");
    if (code != CURLE_OK) return Failure(curl_easy_strerror(code));
    FetchResult result;
    result.body = std::move(download.body);
    return result;
}

// A body that is not a picture still counts as an arrived download; one whose stated size is
// beyond the limit is refused before any pixel is decoded.
void DecodeBody(FetchResult& result, int maxSide) {
    DecodedPicture decoded = DecodePicture(result.body, maxSide);
    if (decoded.tooLarge) {
        // Replacing the whole result also drops the downloaded body.
        result = Failure(decoded.error);
        return;
    }
    // For other refusals the body stays, picture is null and error holds the reason, so an error
    // does not by itself mean an empty body.
    result.picture = std::move(decoded.picture);
    result.error = std::move(decoded.error);
}

}  // namespace

FetchResult FetchNow(const std::string& link, FetchKind kind, const FetchLimits& limits,
                     const std::filesystem::path& fileRoot, const std::atomic<bool>& stopping) {
    const size_t limit = kind == FetchKind::Text ? limits.maxTextBytes : limits.maxPictureBytes;
    FetchResult result;
    if (StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://"))
        result = ReadWebLink(link, limit, limits, stopping);
    else if (StartsWithNoCase(link, "file:"))
        result = ReadFileLink(link, limit, fileRoot);
    else
        result = Failure("only http, https and file links are fetched");
    // A failed read has an empty body, so skipping it keeps the first reason from being
    // overwritten by a decoding error.
    if (kind == FetchKind::Picture && !result.body.empty()) DecodeBody(result, limits.maxPictureSide);
    return result;
}

WebFetch::WebFetch(std::filesystem::path fileRoot, Trace& trace, FetchLimits limits)
    : fileRoot_(std::move(fileRoot)), trace_(trace), limits_(limits) {}

void WebFetch::Fetch(const std::string& link, FetchKind kind, Done done) {
    // The result is shared so that copying the completion does not copy the body. Tracing waits
    // for delivery too, which keeps trace_ off the worker's threads.
    auto deliver = [this, link, done = std::move(done)](std::shared_ptr<FetchResult> result) {
        return BackgroundWorker::Completion([this, link, result, done] {
            if (!result->error.empty()) trace_.Write("fetch " + link + ": " + result->error);
            done(std::move(*result));
        });
    };
    // A bundled file is read at once: small, local, and it arrives in the same frame on every
    // run, which keeps headless runs repeatable.
    if (StartsWithNoCase(link, "file:")) {
        const std::atomic<bool> running{false};
        worker_.PostCompleted(deliver(std::make_shared<FetchResult>(FetchNow(link, kind, limits_, fileRoot_, running))));
        return;
    }
    // The link is captured by value, since the caller's string may be gone when the job runs.
    worker_.Post([this, link, kind, deliver](const std::atomic<bool>& stopping) {
        return deliver(std::make_shared<FetchResult>(FetchNow(link, kind, limits_, fileRoot_, stopping)));
    });
}

}  // namespace engine
