// WebRequest: HTTP GET of text, raw bytes or an image, advanced by the frame loop.
//
//     auto r = WebRequest::Get(base + "/manifest.json");
//     co_await WaitForRequest(r);                    // or WaitUntil([r] { return r->isDone(); })
//     if (!r->succeeded()) { Log::Warning(r->error()); co_return; }
//     Parse(r->text());
//
// Transfers run on libcurl's multi interface, pumped without blocking once per frame (the frame's first
// phase), so no thread is involved and completion is seen by frame tasks. Any number may run at once.
// Only http and https URLs are fetched, for redirects too; anything else fails at once without touching the
// network. A request fails, with an error text, on a connection or TLS error, a timeout, a status of 400 or
// above, a body over `maxBytes`, and (images) a body that does not decode as an image. The text form is the
// body exactly as received.
//
// The runtime's request system keeps a request alive until it completes; requests still running when the
// runtime shuts down fail with "aborted".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace Engine {

class Texture2D;

class WebRequest {
public:
    enum class Kind { Data, Image };
    struct Options {
        long timeoutMs = 30000;  // whole transfer
        long connectTimeoutMs = 10000;
        size_t maxBytes = 16u << 20;  // body cap
        int maxRedirects = 5;
    };

    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Get(const std::string& url, const Options& options);
    // The body is decoded into a texture when it arrives.
    static std::shared_ptr<WebRequest> GetTexture(const std::string& url);
    static std::shared_ptr<WebRequest> GetTexture(const std::string& url, const Options& options);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }
    bool isDone() const { return done_; }
    // Done without an error.
    bool succeeded() const { return done_ && error_.empty(); }
    // Empty unless the request failed.
    const std::string& error() const { return error_; }
    // The HTTP status; 0 before a response arrived.
    long responseCode() const { return responseCode_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    const std::vector<uint8_t>& bytes() const { return body_; }
    // The decoded image of a GetTexture request that succeeded, else nullptr. It is owned by the resource
    // cache, like a loaded asset, and lives as long as the runtime.
    Texture2D* texture() const { return texture_.Get(); }

    // Gives up now; the request fails with "aborted".
    void Abort();

private:
    friend class WebRequestSystem;
    WebRequest(std::string url, Kind kind, Options options);
    static std::shared_ptr<WebRequest> Start(const std::string& url, Kind kind, const Options& options);
    // The transport's part of starting: prepares the transfer before the system takes it, false with the
    // reason when it cannot. The desktop's is in web_request.cpp (curl), the browser's in
    // web_request_web.cpp.
    bool OpenTransfer(std::string& error);
    // "http" or "https" (any case) before "://", and nothing a request line cannot carry.
    static bool IsWebUrl(const std::string& url);
    void Finish(std::string error);
    void CloseTransfer();  // the transport's: ends and frees the running transfer, if any
    static size_t Write(char* data, size_t size, size_t count, void* self);

    std::string url_;
    Kind kind_;
    Options options_;
    bool done_ = false;
    bool oversize_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> body_;
    Ref<Texture2D> texture_;
    void* easy_ = nullptr;  // the transfer while it runs
    char curlError_[256] = {};
};

// Awaitable: resumes the task once the request is done.
// Takes the request by reference so that `co_await WaitForRequest(r)` makes no temporary copy (see task.h).
inline WaitUntil WaitForRequest(const std::shared_ptr<WebRequest>& request) {
    auto done = [request] { return !request || request->isDone(); };
    return WaitUntil(done);
}

}  // namespace Engine
