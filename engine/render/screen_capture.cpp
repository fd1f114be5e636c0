#include "engine/render/screen_capture.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/window/gl_context.h"
#include "engine/window/gl_device.h"

namespace Engine {

namespace {

class Job final : public PhotoJob {
public:
    explicit Job(std::string path) : path_(std::move(path)) {}
    ~Job() override {
        if (worker_.joinable()) worker_.join();
    }
    bool isDone() const override { return done_.load(std::memory_order_acquire); }
    bool succeeded() const override { return isDone() && ok_; }
    std::string error() const override {
        if (!isDone()) return {};
        std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }
    const std::string& path() const override { return path_; }
    void Wait() override {
        Collect(true);
        std::lock_guard<std::mutex> lock(joinMutex_);
        if (worker_.joinable()) worker_.join();
    }

    // Starts an asynchronous read-back of `framebuffer` into a pixel buffer; Collect hands the pixels to
    // the worker once the GPU is done, so the main thread never waits for rasterisation.
    void BeginReadBack(GLuint framebuffer, int width, int height) {
        width_ = width;
        height_ = height;
        glGenBuffers(1, &pbo_);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr, GL_STREAM_READ);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }

    // True when nothing is left to collect. With `block`, waits for the GPU.
    bool Collect(bool block) {
        if (!pbo_) return true;
        if (!GlContext::IsCurrent()) {
            // The context is gone: the pixels cannot be read any more.
            pbo_ = 0;
            fence_ = nullptr;
            Fail("the photo was lost with the display: " + path_);
            return true;
        }
        GLenum status = glClientWaitSync(fence_, GL_SYNC_FLUSH_COMMANDS_BIT, block ? GLuint64(5'000'000'000) : 0);
        if (status == GL_TIMEOUT_EXPIRED && !block) return false;
        glDeleteSync(fence_);
        fence_ = nullptr;
        std::vector<uint8_t> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
        const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(px.size()), GL_MAP_READ_BIT);
        bool ok = mapped != nullptr;
        if (ok) std::memcpy(px.data(), mapped, px.size());
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glDeleteBuffers(1, &pbo_);
        pbo_ = 0;
        if (!ok) Fail("the photo could not be read back: " + path_);
        else Start(std::move(px), width_, height_);
        return true;
    }
    bool pending() const { return pbo_ != 0; }

    void Fail(std::string why) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            error_ = std::move(why);
        }
        ok_ = false;
        done_.store(true, std::memory_order_release);
    }

    // Encodes bottom-up RGBA pixels and writes them, on a worker thread.
    void Start(std::vector<uint8_t> pixels, int width, int height) {
        worker_ = std::thread([this, px = std::move(pixels), width, height] {
            std::vector<uint8_t> png = ImageCodec::EncodePNG(px.data(), width, height, true);
            if (png.empty()) return Fail("the image could not be encoded: " + path_);
            if (!WriteAllBytesAtomic(path_, png)) return Fail("the image could not be written: " + path_);
            ok_ = true;
            done_.store(true, std::memory_order_release);
        });
    }

private:
    std::string path_;
    GLuint pbo_ = 0;
    GLsync fence_ = nullptr;
    int width_ = 0, height_ = 0;
    std::thread worker_;
    std::atomic<bool> done_{false};
    bool ok_ = false;
    mutable std::mutex mutex_;
    std::mutex joinMutex_;
    std::string error_;
};

std::mutex gPendingMutex;
std::vector<std::shared_ptr<Job>> gPending;

std::shared_ptr<PhotoJob> Launch(std::vector<uint8_t> pixels, int width, int height,
                                 const std::string& path) {
    auto job = std::make_shared<Job>(path);
    job->Start(std::move(pixels), width, height);
    std::lock_guard<std::mutex> lock(gPendingMutex);
    std::erase_if(gPending, [](const std::shared_ptr<Job>& j) { return j->isDone(); });
    gPending.push_back(job);
    return job;
}

std::shared_ptr<PhotoJob> LaunchReadBack(GLuint framebuffer, int width, int height, const std::string& path) {
    auto job = std::make_shared<Job>(path);
    job->BeginReadBack(framebuffer, width, height);
    std::lock_guard<std::mutex> lock(gPendingMutex);
    std::erase_if(gPending, [](const std::shared_ptr<Job>& j) { return j->isDone(); });
    gPending.push_back(job);
    return job;
}

std::shared_ptr<PhotoJob> Failed(const std::string& path, const std::string& why) {
    auto job = std::make_shared<Job>(path);
    job->Fail(why);
    Log::Error(why);
    return job;
}

std::vector<uint8_t> Bytes(const Texture2D& tex) {
    const auto& px = tex.GetPixels32();
    const auto* p = reinterpret_cast<const uint8_t*>(px.data());
    return std::vector<uint8_t>(p, p + px.size() * 4);
}

RenderSystem* System() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSystem<RenderSystem>() : nullptr;
}

}  // namespace

std::shared_ptr<PhotoJob> ScreenCapture::SavePNG(const Texture2D& texture, const std::string& path) {
    return Launch(Bytes(texture), texture.width(), texture.height(), path);
}

// Reads a whole framebuffer straight into the bytes the encoder takes (bottom row first).
std::vector<uint8_t> ReadBack(GLuint framebuffer, int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return px;
}

std::shared_ptr<PhotoJob> ScreenCapture::CaptureScreenshot(const std::string& path) {
    RenderSystem* rs = System();
    if (!rs || !Display::EnsureContext()) return Failed(path, "Screenshot failed: no display: " + path);
    rs->RenderFrame();
    const int w = Screen::width(), h = Screen::height();
    return Launch(ReadBack(GpuDevice::FrameFramebuffer(), w, h), w, h, path);
}

std::shared_ptr<PhotoJob> ScreenCapture::CaptureCamera(Camera& camera, const std::string& path) {
    RenderSystem* rs = System();
    if (!rs || !Display::EnsureContext()) return Failed(path, "Photo failed: no display: " + path);
    // One target reused across photos (it lives as long as the runtime's assets).
    static Ref<RenderTexture> target;
    if (!target) target = Resources::CreateInMemory<RenderTexture>();
    target->SetSize(Screen::width(), Screen::height());
    Ref<RenderTexture> keep = camera.targetTexture;
    camera.targetTexture = target;
    rs->RenderCamera(camera);
    camera.targetTexture = keep;
    if (!target->IsCreated()) return Failed(path, "Photo failed: no render target: " + path);
    return LaunchReadBack(target->framebuffer(), target->width(), target->height(), path);
}

void ScreenCapture::CollectReadBacks() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard<std::mutex> lock(gPendingMutex);
        for (auto& j : gPending)
            if (j->pending()) jobs.push_back(j);
    }
    for (auto& j : jobs) j->Collect(false);
}

void ScreenCapture::WaitForPendingWrites() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard<std::mutex> lock(gPendingMutex);
        jobs.swap(gPending);
    }
    for (auto& j : jobs) j->Wait();
}

}  // namespace Engine
