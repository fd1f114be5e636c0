/*
 * Runs HTTP transfers through libcurl, which is opened at run time and reached through a table of
 * function pointers. OpenTransfer creates and configures an easy handle, Add puts it on a shared
 * multi handle, and Poll drives that multi handle, with Write gathering the body as bytes arrive.
 * Each request owns its easy handle and the system owns the multi handle. An easy handle must
 * leave the multi handle before it is freed, so removal comes before Finish. Requests store their
 * own address in the easy handle, which is how callbacks and completion messages lead back to
 * them.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>

#include "engine/net/web_request_system.h"

namespace Engine {

namespace {

// libcurl is opened the first time a request needs it, not linked in: with it, libcurl and the ~25
// libraries it needs (TLS, Kerberos, LDAP...) were loaded and initialised at every start, and each of them
// made every later symbol lookup slower, above all the display driver's when the window opens. Most runs
// make no web request at all.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    void (*easy_cleanup)(CURL* easy);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    const char* (*multi_strerror)(CURLMcode code);
    CURLMcode (*multi_cleanup)(CURLM* multi);
};

// The soname of libcurl's ABI since 7.16.
constexpr const char* kSoname = "libcurl.so.4";

// Outcome of the single load attempt. A failure is kept as well, so later requests fail with the
// same text and no second attempt is made.
struct LoadedCurl {
    CurlLibrary api{};
    std::string error;
    bool ok = false;
};

// F is deduced from the slot, so the untyped address from dlsym is cast to exactly the signature
// declared in CurlLibrary.
template <class F>
bool Resolve(void* handle, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot) error = std::string(kSoname) + " has no " + name;
    return slot != nullptr;
}

LoadedCurl LoadCurl() {
    LoadedCurl l;
    // RTLD_NOW binds symbols here, so an unresolvable dependency shows up as a load error and not
    // in the middle of a call. RTLD_LOCAL keeps libcurl's symbols out of later global lookups.
    void* h = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        l.error = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown error");
        return l;
    }
    CurlLibrary& a = l.api;
    // The chain stops at the first missing symbol, so the error names that one. The slots after it
    // stay null, which is why api may be used only when ok is true.
    l.ok = Resolve(h, "curl_global_init", a.global_init, l.error) &&
           Resolve(h, "curl_easy_init", a.easy_init, l.error) &&
           Resolve(h, "curl_easy_setopt", a.easy_setopt, l.error) &&
           Resolve(h, "curl_easy_getinfo", a.easy_getinfo, l.error) &&
           Resolve(h, "curl_easy_strerror", a.easy_strerror, l.error) &&
           Resolve(h, "curl_easy_cleanup", a.easy_cleanup, l.error) &&
           Resolve(h, "curl_multi_init", a.multi_init, l.error) &&
           Resolve(h, "curl_multi_add_handle", a.multi_add_handle, l.error) &&
           Resolve(h, "curl_multi_remove_handle", a.multi_remove_handle, l.error) &&
           Resolve(h, "curl_multi_perform", a.multi_perform, l.error) &&
           Resolve(h, "curl_multi_info_read", a.multi_info_read, l.error) &&
           Resolve(h, "curl_multi_strerror", a.multi_strerror, l.error) &&
           Resolve(h, "curl_multi_cleanup", a.multi_cleanup, l.error);
    // Runs inside the initialisation of the static in Library(), so it happens once and before the
    // first easy_init.
    if (l.ok && a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.ok = false;
        l.error = "libcurl could not be initialised";
    }
    // Never closed: handles and the library's global state live until the process ends.
    return l;
}

const LoadedCurl& Library() {
    static const LoadedCurl loaded = LoadCurl();  // thread-safe, once
    return loaded;
}

// Loads the library and runs curl_global_init, once; nullptr (and why) when it cannot be loaded.
const CurlLibrary* LoadedLibrary(std::string& error) {
    const LoadedCurl& l = Library();
    if (!l.ok) {
        error = l.error;
        return nullptr;
    }
    return &l.api;
}

// Every handle below was made by a loaded library.
const CurlLibrary& Curl() {
    return Library().api;
}

}  // namespace

WebRequest::~WebRequest() {
    // CloseTransfer nulls easy_, so this frees only a handle that Finish has not already released.
    if (easy_) Curl().easy_cleanup(static_cast<CURL*>(easy_));
}

// On false, easy_ is still null and error holds the reason. On true, the handle is configured but
// idle until Add puts it on the multi handle.
bool WebRequest::OpenTransfer(std::string& error) {
    const CurlLibrary* curl = LoadedLibrary(error);
    if (!curl) return false;
    CURL* easy = curl->easy_init();
    if (!easy) {
        error = "cannot create the transfer";
        return false;
    }
    easy_ = easy;
    curl->easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsWebUrl sees only the first URL, so the limit on redirect targets has to be set on the
    // handle.
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // To curl, -1 means unlimited redirects. The clamp turns a negative setting into 0, which
    // follows none.
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options_.maxRedirects)));
    // Zero would switch curl's overall timeout off, so 0 and negative values become 1 ms.
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, options_.timeoutMs));
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options_.connectTimeoutMs));
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Lets curl refuse a body whose announced length is too large. Write applies the same cap to
    // the bytes that actually arrive.
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::Write);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // curl writes up to CURL_ERROR_SIZE (256) bytes here, so the buffer must keep that size and
    // outlive the handle.
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_);
    curl->easy_setopt(easy, CURLOPT_PRIVATE, this);
    return true;
}

size_t WebRequest::Write(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    size_t n = size * count;
    // A chunk that would cross the cap is dropped whole: with maxBytes 100 and 90 bytes stored, 20
    // more give 110 and are refused, while 10 more give exactly 100 and are kept.
    if (r->body_.size() + n > r->options_.maxBytes) {
        r->oversize_ = true;
        return 0;  // makes curl end the transfer with a write error
    }
    r->body_.insert(r->body_.end(), data, data + n);
    return n;
}

void WebRequest::Abort() {
    if (done_) return;
    if (WebRequestSystem* system = WebRequestSystem::Current(); system && easy_) system->Remove(*this);
    Finish("aborted");
}

void WebRequest::CloseTransfer() {
    if (!easy_) return;
    Curl().easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
}

// ---- system ----

void WebRequestSystem::CloseTransport() {
    // A null multi_ means no transfer was ever added, and skipping Curl() then avoids loading
    // libcurl just to shut down.
    if (multi_) Curl().multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

// OpenTransfer must have succeeded first, since Curl() relies on a loaded library. On failure the
// request is not listed as active, and the caller finishes it with the error.
bool WebRequestSystem::Add(const std::shared_ptr<WebRequest>& request, std::string& error) {
    if (!multi_) {
        multi_ = Curl().multi_init();
        if (!multi_) {
            error = "cannot start the transfer engine";
            return false;
        }
    }
    CURLMcode code = Curl().multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
    if (code != CURLM_OK) {
        error = Curl().multi_strerror(code);
        return false;
    }
    active_.push_back(request);
    return true;
}

void WebRequestSystem::Remove(WebRequest& request) {
    if (multi_ && request.easy_)
        Curl().multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
    active_.erase(
        std::remove_if(active_.begin(), active_.end(), [&](const auto& r) { return r.get() == &request; }),
        active_.end());
}

void WebRequestSystem::Poll() {
    if (!multi_ || active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    Curl().multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Copied out now because removing the handle from the multi, as Remove does below,
        // invalidates the message.
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        WebRequest* raw = nullptr;
        Curl().easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        if (!raw) continue;
        // Keep it alive past its removal from the active list.
        std::shared_ptr<WebRequest> request;
        for (const auto& r : active_)
            if (r.get() == raw) request = r;
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &raw->responseCode_);
        std::string error;
        // Tested first because a refusal by Write reaches curl as a plain write error, whose text
        // would not mention the size limit.
        if (raw->oversize_ || result == CURLE_FILESIZE_EXCEEDED) {
            error = "the response is larger than " + std::to_string(raw->options_.maxBytes) + " bytes";
        } else if (result != CURLE_OK) {
            // The buffer holds the detailed text for this transfer; the generic text for the code
            // is used when curl left it empty.
            error =
                raw->curlError_[0] ? std::string(raw->curlError_) : std::string(Curl().easy_strerror(result));
            if (result == CURLE_OPERATION_TIMEDOUT) error = "timed out: " + error;
        } else if (raw->responseCode_ >= 400) {
            // curl counts a 404 as a successful transfer, so the status is checked here. The body
            // received with it stays readable.
            error = "HTTP error " + std::to_string(raw->responseCode_);
        }
        Remove(*raw);
        raw->Finish(std::move(error));
    }
}

void WebRequestSystem::OnShutdown() {
    std::vector<std::shared_ptr<WebRequest>> pending;
    // Emptying active_ first means a second call, such as the one from the destructor, finds
    // nothing left to abort.
    pending.swap(active_);
    for (auto& r : pending) {
        if (multi_ && r->easy_)
            Curl().multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r->easy_));
        r->Finish("aborted");
    }
}

}  // namespace Engine
