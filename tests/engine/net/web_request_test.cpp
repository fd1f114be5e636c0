/*
 * Runs web requests against a real HTTP server on the loopback address, which the fixture starts
 * on its own thread for each test. Requests are started on the test thread and finish as frames
 * are run, so the tests pump frames until a request is done and then read its result. Covered are
 * plain downloads, waiting inside a frame task, failures, refused URLs, image decoding, and ending
 * requests early.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace WebTest {

// Waits for a request inside a frame task, as game code does.
class Fetcher : public Component {
    ENGINE_OBJECT(Fetcher, Component)
public:
    // Kept as a field so the test can follow the request while the task is suspended.
    std::shared_ptr<WebRequest> request;
    bool resumed = false;
    // The URL is taken by value so the coroutine frame owns it; a reference to the caller's
    // temporary could dangle once the task is suspended.
    Task Fetch(std::string url) {
        request = WebRequest::Get(url);
        co_await WaitForRequest(request);
        resumed = true;
    }
};
ENGINE_REGISTER(Fetcher) {}

}  // namespace WebTest

// Owns the server, its thread and the port. The routes are registered before the thread starts,
// and the thread must be joined before the members are destroyed.
class Web : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("h\xC3\xA9llo\r\nworld", "text/plain");
        });
        server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length is needed because the data begins with a zero byte, which would
            // otherwise end the string at once.
            res.set_content(std::string("\0\1\2\xff", 4), "application/octet-stream");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The offset grows by 500 with each write, so ten writes produce 5000 bytes before
                // the stream is closed. No total length is announced to the client.
                if (offset >= 5000)
                    sink.done();
                else
                    sink.write(std::string(500, 'y').data(), 500);
                return true;
            });
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the reply for up to 300 * 10 ms = 3 s, but lets go early once TearDown sets
            // the flag, so stopping the server need not wait the full time.
            for (int i = 0; i < 300 && !released; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server.Get("/png", [](const httplib::Request&, httplib::Response& res) {
            // Width and height differ, so swapping them would be noticed.
            Texture2D texture(3, 2);
            std::vector<uint8_t> png = texture.EncodeToPNG();
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // Binding happens here and not on the thread, so the port is known before any test builds
        // a URL.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // Gives the thread up to about one second to start listening; without the wait a first
        // request could be refused.
        for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(server.is_running());
    }
    void TearDown() override {
        // The order matters: release the slow handlers, drop the client side, stop the server,
        // then join. Destroying a thread that is still joinable would terminate the process.
        released = true;
        runtime.reset();  // closes the kept-alive connections, so the server stops at once
        server.stop();
        thread.join();
        EngineTest::TearDown();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Frames until the request is done (bounded in wall time).
    void Await(const std::shared_ptr<WebRequest>& r) {
        auto until = std::chrono::steady_clock::now() + 10s;
        // Each pass runs one frame, since requests complete there, and the short sleep leaves time
        // for the server thread to answer.
        while (!r->isDone() && std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::sleep_for(1ms);
        }
        // A fatal assertion returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(r->isDone()) << r->url();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Atomic because the test thread writes it while server threads poll it.
    std::atomic<bool> released{false};
};

TEST_F(Web, TextAndBytesArriveUnchanged) {
    auto text = WebRequest::Get(Url("/text"));
    auto bytes = WebRequest::Get(Url("/bytes"));
    EXPECT_FALSE(text->isDone()) << "a request completes in the frame loop, not in Get";
    Await(text);
    Await(bytes);
    ASSERT_TRUE(text->succeeded()) << text->error();
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->text(), "h\xC3\xA9llo\r\nworld");
    ASSERT_TRUE(bytes->succeeded()) << bytes->error();
    EXPECT_EQ(bytes->bytes(), (std::vector<uint8_t>{0, 1, 2, 0xff}));
    EXPECT_EQ(WebRequestSystem::Current()->activeCount(), 0u);
}

TEST_F(Web, FrameTasksWaitForRequests) {
    auto* fetcher = GameObject::Create("F")->AddComponent<WebTest::Fetcher>();
    fetcher->StartTask(fetcher->Fetch(Url("/text")));
    // The request must already exist here, so StartTask has to run Fetch up to its first wait
    // without needing a frame.
    ASSERT_TRUE(fetcher->request);
    Await(fetcher->request);
    Frame();  // the task resumes in the after-update pass
    EXPECT_TRUE(fetcher->resumed);
    EXPECT_TRUE(fetcher->request->succeeded());
}

TEST_F(Web, FailuresCarryAnErrorText) {
    WebRequest::Options small;
    // Both big routes send 5000 bytes. One announces its length and the other does not, so the
    // limit must also hold for data counted as it arrives.
    small.maxBytes = 1000;
    WebRequest::Options quick;
    // Far below the 3 s that the slow route can hold its reply, so the timeout comes first.
    quick.timeoutMs = 200;
    struct Case {
        const char* what;
        std::string url;
        WebRequest::Options options;
        std::string errorPart;
        long status;
    };
    std::vector<Case> cases = {
        {"404", Url("/missing"), {}, "404", 404},
        {"500", Url("/error"), {}, "500", 500},
        {"oversize with a length", Url("/big"), small, "larger than 1000", -1},
        {"oversize chunked", Url("/big-chunked"), small, "larger than 1000", -1},
        {"timeout", Url("/slow"), quick, "timed out", -1},
        {"redirect to a file", Url("/redirect-file"), {}, "", -1},
        {"refused connection", "http://127.0.0.1:1/", {}, "", 0},
    };
    std::vector<std::shared_ptr<WebRequest>> requests;
    // All requests are started before the first wait, so they overlap instead of running one after
    // another.
    for (const Case& c : cases) requests.push_back(WebRequest::Get(c.url, c.options));
    for (size_t i = 0; i < cases.size(); ++i) {
        Await(requests[i]);
        const auto& r = requests[i];
        EXPECT_FALSE(r->succeeded()) << cases[i].what;
        EXPECT_FALSE(r->error().empty()) << cases[i].what;
        EXPECT_NE(r->error().find(cases[i].errorPart), std::string::npos)
            << cases[i].what << ": " << r->error();
        // A negative status marks cases where the response code is left unchecked.
        if (cases[i].status >= 0) {
            EXPECT_EQ(r->responseCode(), cases[i].status) << cases[i].what;
        }
    }
}

TEST_F(Web, OnlyHttpAndHttpsAreFetched) {
    for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://a", "127.0.0.1/text", "",
                            "http://", "http://127.0.0.1/a b", "javascript:alert(1)"}) {
        auto r = WebRequest::Get(url);
        // No frame has run since Get, so the refusal must happen inside the call itself.
        EXPECT_TRUE(r->isDone()) << url << " is refused at once";
        EXPECT_FALSE(r->succeeded()) << url;
        EXPECT_NE(r->error().find("only http and https"), std::string::npos) << url << ": " << r->error();
    }
    EXPECT_EQ(WebRequestSystem::Current()->activeCount(), 0u);
    // The scheme is matched without regard to case.
    auto upper = WebRequest::Get("HTTP://127.0.0.1:" + std::to_string(port) + "/text");
    Await(upper);
    EXPECT_TRUE(upper->succeeded()) << upper->error();
}

TEST_F(Web, ImagesDecodeOrFail) {
    auto good = WebRequest::GetTexture(Url("/png"));
    // This download works as HTTP, but its body is not an image, so decoding turns the request
    // into a failure with no texture.
    auto bad = WebRequest::GetTexture(Url("/text"));
    Await(good);
    Await(bad);
    ASSERT_TRUE(good->succeeded()) << good->error();
    ASSERT_NE(good->texture(), nullptr);
    EXPECT_EQ(good->texture()->width(), 3);
    EXPECT_EQ(good->texture()->height(), 2);
    EXPECT_FALSE(bad->succeeded());
    EXPECT_EQ(bad->texture(), nullptr);
    EXPECT_NE(bad->error().find("image"), std::string::npos) << bad->error();
}

TEST_F(Web, ShutdownAndAbortEndRunningRequests) {
    auto slow = WebRequest::Get(Url("/slow"));
    auto aborted = WebRequest::Get(Url("/slow"));
    Frame();
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "aborted");
    // Destroying the runtime must finish the request still in flight; the shared pointer keeps the
    // request readable afterwards.
    runtime.reset();
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->error(), "aborted");
    runtime = std::make_unique<Runtime>();
}
