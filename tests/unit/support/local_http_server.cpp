/*
 * Runs an httplib server on a background thread so that tests can make real requests over
 * loopback. Each registering method installs one GET handler, and the server thread answers with
 * it later. The handlers copy their arguments, because the caller's strings may be gone by the
 * time a request arrives.
 */
#include "tests/unit/support/local_http_server.h"

#include <thread>

#include <httplib.h>
#include <stb_image_write.h>

namespace test {

struct LocalHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
    // Binding happens here, before the thread starts, so `Url` and `Port` give the real port as
    // soon as the constructor returns.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
}

LocalHttpServer::~LocalHttpServer() {
    // `stop` makes the listening call return; without it the join would wait for ever.
    impl_->server.stop();
    impl_->thread.join();
}

void LocalHttpServer::Serve(const std::string& path, const std::string& body, const std::string& contentType) {
    impl_->server.Get(path, [body, contentType](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, contentType);
    });
}

void LocalHttpServer::ServeSlowly(const std::string& path, const std::string& body, std::chrono::milliseconds delay) {
    impl_->server.Get(path, [body, delay](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(delay);
        response.set_content(body, "text/plain");
    });
}

void LocalHttpServer::ServeChunked(const std::string& path, size_t bytes) {
    impl_->server.Get(path, [bytes](const httplib::Request&, httplib::Response& response) {
        // `sent` lives in the provider, which is made anew for each request, so a repeated request
        // gets the whole body again. For 10000 bytes the chunks are 4096, 4096 and 1808.
        response.set_chunked_content_provider("text/plain", [bytes, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
            const std::string chunk(std::min<size_t>(4096, bytes - sent), 'x');
            sent += chunk.size();
            if (!sink.write(chunk.data(), chunk.size())) return false;
            if (sent >= bytes) sink.done();
            return true;
        });
    });
}

void LocalHttpServer::ServeTrickle(const std::string& path, size_t bytes, std::chrono::milliseconds gap) {
    impl_->server.Get(path, [bytes, gap](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [bytes, gap, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
            // The pause comes before each byte, the first included: 20 bytes with a 50 ms gap take
            // at least a second.
            std::this_thread::sleep_for(gap);
            if (!sink.write("x", 1)) return false;
            if (++sent >= bytes) sink.done();
            return true;
        });
    });
}

void LocalHttpServer::Redirect(const std::string& path, const std::string& to) {
    impl_->server.Get(path, [to](const httplib::Request&, httplib::Response& response) { response.set_redirect(to); });
}

void LocalHttpServer::Fail(const std::string& path, int status) {
    impl_->server.Get(path, [status](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content("error page", "text/plain");
    });
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string MakePng(int width, int height) {
    std::string png;
    // Three bytes a pixel, hence the row stride of `width * 3` below.
    const std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 200);
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &png, width, height, 3, pixels.data(), width * 3);
    return png;
}

}  // namespace test
