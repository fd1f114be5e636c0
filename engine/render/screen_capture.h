// Screenshots and photos: a frame or one camera's render saved as an upright PNG.
//
// The main thread only renders and starts the read-back; a camera photo's pixels are collected once the GPU
// has them (at a later frame's render, or in Wait), and encoding and writing run on a worker thread,
// and the file is written atomically (temporary file, flush, rename), so a crash never leaves a truncated
// image and a failed write leaves no file. The returned job tells when it is done and how it went:
//
//   auto job = ScreenCapture::CaptureCamera(*camera, folder + "/photo.png");
//   co_await WaitUntil([job] { return job->isDone(); });
//   if (!job->succeeded()) Log::Error(job->error());
//
// SavePNG takes a copy of a readable texture's pixels, so the texture may change right after the call.
// WaitForPendingWrites blocks until every job finished (the render system calls it at shutdown).
#pragma once

#include <memory>
#include <string>

namespace Engine {

class Camera;
class Texture2D;

class PhotoJob {
public:
    virtual ~PhotoJob() = default;
    virtual bool isDone() const = 0;
    // Meaningful once done.
    virtual bool succeeded() const = 0;
    virtual std::string error() const = 0;
    virtual const std::string& path() const = 0;
    virtual void Wait() = 0;
};

class ScreenCapture {
public:
    // Draws the whole frame now (cameras, then overlays) and saves it.
    static std::shared_ptr<PhotoJob> CaptureScreenshot(const std::string& path);
    // Renders `camera` once into a render texture of the screen's size and saves it (no overlay).
    static std::shared_ptr<PhotoJob> CaptureCamera(Camera& camera, const std::string& path);
    static std::shared_ptr<PhotoJob> SavePNG(const Texture2D& texture, const std::string& path);
    static void WaitForPendingWrites();
    // Hands finished read-backs to their workers; the render system calls it every frame.
    static void CollectReadBacks();
};

}  // namespace Engine
