// Screenshots and photos: a frame or one camera's render saved as an upright PNG.
//
// The main thread only renders and fences: a capture draws into a capture target of its own (a camera's
// render, or a GPU copy of the frame), alternating between targets so that a capture never waits for the
// previous one, and a fence follows. The pixels are read once that fence has signalled (at a later
// frame's render, or in Wait), so neither a photo nor a screenshot stalls a frame on the rasteriser.
// Encoding and writing run on a worker thread, and the file is written atomically (temporary file,
// flush, rename), so a crash never leaves a truncated image and a failed write leaves no file. The
// returned job tells when it is done and how it went:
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
class RenderTexture;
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
    // Saves what was just rendered into `source` (a camera's target texture), by the same fenced
    // read-back; `readable`, when given, receives a copy of the pixels once they are read.
    static std::shared_ptr<PhotoJob> SaveRenderTexture(RenderTexture& source, const std::string& path,
                                                       Texture2D* readable = nullptr);
    static void WaitForPendingWrites();
    // Hands finished read-backs to their workers; the render system calls it every frame.
    static void CollectReadBacks();
};

}  // namespace Engine
