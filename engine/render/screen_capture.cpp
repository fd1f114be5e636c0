/*
 * Saves screenshots, camera photos and textures as PNG files without stalling the frame. A capture
 * draws or copies into a reserved target and sets a fence; CollectReadBacks, called each frame,
 * reads the pixels once the fence has signalled, and a worker thread encodes and writes them.
 * Texture2D pixels are already in memory and go straight to the worker. The pending list is
 * guarded by a mutex, but the target list and fences are not, so capturing and collecting belong
 * on the thread that owns the GL context.
 */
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
#include "engine/gpu/display.h"
#include "engine/gpu/gl_context.h"
#include "engine/gpu/gpu_device.h"
#include "engine/gpu/screen.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace Engine {

namespace {

// Capture targets: a photo or screenshot renders (or copies) into a free one, and it stays reserved until
// its pixels are read, so the next capture never waits for the previous one's read-back. They live as
// long as the runtime's in-memory assets.
struct CaptureTarget {
    Ref<RenderTexture> texture;
    bool busy = false;
};
// Jobs hold an index, not a pointer, because growing the vector may move its elements. Slots are
// never removed, so an index stays valid.
std::vector<CaptureTarget> gTargets;

// Takes the first slot that is idle or whose texture is gone, and adds one only when all are in
// flight: with slots 0 and 1 busy, the new one is 2.
int ReserveTarget(int width, int height) {
    size_t i = 0;
    while (i < gTargets.size() && gTargets[i].texture && gTargets[i].busy) ++i;
    if (i == gTargets.size()) gTargets.emplace_back();
    CaptureTarget& t = gTargets[i];
    if (!t.texture) t.texture = Resources::CreateInMemory<RenderTexture>();
    t.texture->SetSize(width, height);
    t.busy = true;
    return static_cast<int>(i);
}

// Accepts -1, which marks a job that reserved no target.
void FreeTarget(int index) {
    if (index >= 0 && static_cast<size_t>(index) < gTargets.size())
        gTargets[static_cast<size_t>(index)].busy = false;
}

// One save in progress. It begins with Start (pixels at hand) or with Await followed by Collect,
// and ends by setting done_, either from the worker or through Fail.
class Job final : public PhotoJob {
public:
    explicit Job(std::string path) : path_(std::move(path)) {}
    ~Job() override {
        // The worker uses this object, so it must finish before the members go; destroying a
        // joinable std::thread would also end the process.
        if (worker_.joinable()) worker_.join();
        if (fence_ && GlContext::IsCurrent() && fenceGeneration_ == GlContext::Generation())
            GpuDevice::DeleteFence(fence_);
        FreeTarget(target_);
    }
    // Pairs with the release stores in Start and Fail: whoever sees true also sees the final ok_
    // and error_.
    bool isDone() const override { return done_.load(std::memory_order_acquire); }
    // ok_ is a plain bool, so it may be read only after isDone() has returned true.
    bool succeeded() const override { return isDone() && ok_; }
    std::string error() const override {
        if (!isDone()) return {};
        std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }
    const std::string& path() const override { return path_; }
    void Wait() override {
        // Must come before the join, since this call may be what starts the worker.
        Collect(true);
        std::lock_guard<std::mutex> lock(joinMutex_);
        if (worker_.joinable()) worker_.join();
    }

    // Fences what was just drawn into `source`; Collect reads it once the fence has signalled, so the main
    // thread never waits for the rasteriser. `target` is the reserved capture target (or -1), `readable`
    // a texture that receives a copy of the pixels.
    void Await(RenderTexture& source, int target, Texture2D* readable) {
        source_ = &source;
        target_ = target;
        readable_ = readable;
        // Remembered so Collect can tell if the texture was resized in the meantime.
        width_ = source.width();
        height_ = source.height();
        fence_ = GpuDevice::InsertFence();
        fenceGeneration_ = GlContext::Generation();
    }

    // True when nothing is left to collect. With `block`, waits for the GPU.
    bool Collect(bool block) {
        // No fence means the job started from pixels or was collected before.
        if (!fence_) return true;
        // A fence belongs to the context that made it; after a context change the drawn image is
        // gone as well.
        if (!GlContext::IsCurrent() || fenceGeneration_ != GlContext::Generation()) {
            Release();
            Fail("the photo was lost with the display: " + path_);
            return true;
        }
        const GpuFenceWait status = GpuDevice::WaitFence(fence_, block ? 10'000'000'000ull : 0);
        // Still pending, so the next frame asks again. A blocking wait that times out goes on to
        // the failure below instead.
        if (status == GpuFenceWait::TimedOut && !block) return false;
        RenderTexture* source = source_.Get();
        if (status != GpuFenceWait::Signalled || !source || !source->IsCreated() ||
            source->width() != width_ || source->height() != height_) {
            Release();
            Fail("the photo could not be read back: " + path_);
            return true;
        }
        // Four bytes per pixel, 3,686,400 for 1280x720. Casting before multiplying keeps large
        // sizes from overflowing int.
        std::vector<uint8_t> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        GpuDevice::ReadPixels(source->framebuffer(), 0, 0, width_, height_, width_, px.data());
        // Has to happen before px is moved into Start.
        if (Texture2D* readable = readable_.Get()) CopyInto(*readable, px);
        // The pixels are in memory now, so the target can serve another capture while this one is
        // still being encoded.
        Release();
        Start(std::move(px), width_, height_);
        return true;
    }
    bool pending() const { return fence_ != nullptr; }

    // Runs on the calling thread or the worker. The message is stored before done_, so a finished
    // job has its reason ready.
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
        auto work = [this, px = std::move(pixels), width, height] {
            std::vector<uint8_t> png = ImageCodec::EncodePNG(px.data(), width, height, true);
            if (png.empty()) return Fail("the image could not be encoded: " + path_);
            if (!WriteAllBytesAtomic(path_, png)) return Fail("the image could not be written: " + path_);
            ok_ = true;
            done_.store(true, std::memory_order_release);
        };
#ifdef __EMSCRIPTEN__
        // The job is therefore already done when Start returns.
        work();  // the browser build has no threads
#else
        worker_ = std::thread(std::move(work));
#endif
    }

private:
    // The texture's CPU pixels become the photo's (both bottom row first); it uploads them when next used.
    void CopyInto(Texture2D& readable, const std::vector<uint8_t>& px) {
        if (readable.width() != width_ || readable.height() != height_)
            readable.Reinitialize(width_, height_);
        std::vector<Rgba8> pixels(px.size() / 4);
        // Relies on Rgba8 being exactly four bytes in RGBA order.
        std::memcpy(pixels.data(), px.data(), px.size());
        readable.SetPixels32(std::move(pixels));
    }
    void Release() {
        if (fence_ && GlContext::IsCurrent() && fenceGeneration_ == GlContext::Generation())
            GpuDevice::DeleteFence(fence_);
        fence_ = nullptr;
        FreeTarget(target_);
        // Forgetting the index keeps the destructor from freeing a slot that a later capture has
        // reserved since.
        target_ = -1;
    }

    std::string path_;
    GpuFence fence_ = nullptr;
    uint64_t fenceGeneration_ = 0;
    // Refs, so a texture destroyed during the wait reads as null in Collect.
    Ref<RenderTexture> source_;
    Ref<Texture2D> readable_;
    int target_ = -1;
    int width_ = 0, height_ = 0;
    std::thread worker_;
    std::atomic<bool> done_{false};
    bool ok_ = false;
    mutable std::mutex mutex_;
    // Separate from mutex_, which the worker takes in Fail: joining while holding mutex_ could
    // deadlock. It also keeps two waiting threads from joining the same worker.
    std::mutex joinMutex_;
    std::string error_;
};

std::mutex gPendingMutex;
// Keeps jobs alive when the caller drops the returned pointer. Finished ones are removed at the
// next launch.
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

std::shared_ptr<PhotoJob> LaunchReadBack(RenderTexture& source, int target, Texture2D* readable,
                                         const std::string& path) {
    auto job = std::make_shared<Job>(path);
    job->Await(source, target, readable);
    std::lock_guard<std::mutex> lock(gPendingMutex);
    std::erase_if(gPending, [](const std::shared_ptr<Job>& j) { return j->isDone(); });
    gPending.push_back(job);
    return job;
}

// Returns a job that is already done, so callers handle failure the same way as success. It never
// enters the pending list.
std::shared_ptr<PhotoJob> Failed(const std::string& path, const std::string& why) {
    auto job = std::make_shared<Job>(path);
    job->Fail(why);
    Log::Error(why);
    return job;
}

// A copy, so the texture may change or go away while the worker encodes.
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

std::shared_ptr<PhotoJob> ScreenCapture::CaptureScreenshot(const std::string& path) {
    RenderSystem* rs = System();
    if (!rs || !Display::EnsureContext()) return Failed(path, "Screenshot failed: no display: " + path);
    // Draws the frame afresh, overlays included, without presenting it.
    rs->RenderFrame();
    // The frame target is drawn again next frame: the GPU copies it into a capture target first.
    const int w = Screen::width(), h = Screen::height();
    const int target = ReserveTarget(w, h);
    RenderTexture& copy = *gTargets[static_cast<size_t>(target)].texture;
    if (!copy.Create()) {
        // Without this the slot would stay reserved, as no job exists to free it.
        FreeTarget(target);
        return Failed(path, "Screenshot failed: no render target: " + path);
    }
    GpuDevice::CopyFramebuffer(GpuDevice::FrameFramebuffer(), copy.framebuffer(), w, h);
    GpuDevice::BindFramebuffer(GpuDevice::FrameFramebuffer());
    return LaunchReadBack(copy, target, nullptr, path);
}

std::shared_ptr<PhotoJob> ScreenCapture::CaptureCamera(Camera& camera, const std::string& path) {
    RenderSystem* rs = System();
    if (!rs || !Display::EnsureContext()) return Failed(path, "Photo failed: no display: " + path);
    const int target = ReserveTarget(Screen::width(), Screen::height());
    RenderTexture& into = *gTargets[static_cast<size_t>(target)].texture;
    // The Ref keeps the camera's own target alive while it is swapped out. It is put back before
    // the check below, so a failed photo leaves the camera unchanged.
    Ref<RenderTexture> keep = camera.targetTexture;
    camera.targetTexture = &into;
    rs->RenderCamera(camera);
    camera.targetTexture = keep;
    // RenderCamera reports no result; a texture that was not created is the sign that it could not
    // draw.
    if (!into.IsCreated()) {
        FreeTarget(target);
        return Failed(path, "Photo failed: no render target: " + path);
    }
    return LaunchReadBack(into, target, nullptr, path);
}

std::shared_ptr<PhotoJob> ScreenCapture::SaveRenderTexture(RenderTexture& source, const std::string& path,
                                                           Texture2D* readable) {
    if (!GlContext::IsCurrent() || !source.IsCreated())
        return Failed(path, "Photo failed: the render texture holds no image: " + path);
    // The source belongs to the caller, hence -1. It must keep its size and stay alive until
    // collected, or the job fails.
    return LaunchReadBack(source, -1, readable, path);
}

void ScreenCapture::CollectReadBacks() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        // Only the copying is done under the lock; the read-backs run without it.
        std::lock_guard<std::mutex> lock(gPendingMutex);
        for (auto& j : gPending)
            if (j->pending()) jobs.push_back(j);
    }
    for (auto& j : jobs) j->Collect(false);
}

// Takes over the whole list, then finishes each job in turn, waiting for the GPU where pixels are
// still to be read. A failure stays in its job and does not stop the others.
void ScreenCapture::WaitForPendingWrites() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard<std::mutex> lock(gPendingMutex);
        jobs.swap(gPending);
    }
    for (auto& j : jobs) j->Wait();
}

}  // namespace Engine
