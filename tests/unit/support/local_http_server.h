#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace test {

// An HTTP server on 127.0.0.1 at an ephemeral port, running on its own thread for one test.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Serve(const std::string& path, const std::string& body, const std::string& contentType = "text/plain");
    // Answers only after `delay`.
    void ServeSlowly(const std::string& path, const std::string& body, std::chrono::milliseconds delay);
    // A chunked body of `bytes` bytes, which carries no length up front.
    void ServeChunked(const std::string& path, size_t bytes);
    // `bytes` bytes, one at a time with `gap` between them: a server that trickles.
    void ServeTrickle(const std::string& path, size_t bytes, std::chrono::milliseconds gap);
    void Redirect(const std::string& path, const std::string& to);
    void Fail(const std::string& path, int status);

    std::string Url(const std::string& path) const;
    int Port() const { return port_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// A PNG of the given size, one flat colour.
std::string MakePng(int width, int height);

}  // namespace test
