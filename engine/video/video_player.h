// VideoPlayer: plays a video file into its own texture.
//
// This build has no video decoder: Prepare() checks that `url` names a readable local file and then reports,
// once per player, that the video cannot be played; isPrepared() stays false, Play() does nothing and
// frame() stays -1. Code that polls isPrepared() (a promotion panel waiting for its clip) therefore waits
// forever without harm, and shows its placeholder. The interface is the one a decoding player would have.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace Engine {

class Texture;

class VideoPlayer : public Component {
    ENGINE_OBJECT(VideoPlayer, Component)
public:
    std::string url;  // local file path, or "file://" + path
    bool isLooping = false;
    bool playOnAwake = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("url", url);
        v("isLooping", isLooping);
        v("playOnAwake", playOnAwake);
    }

    VideoPlayer() { SetWantsUpdates(false); }

    void Prepare();
    bool isPrepared() const { return prepared_; }
    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    // The frame shown, -1 before the first. Setting it seeks (a prepared player only).
    int64_t frame() const { return frame_; }
    void SetFrame(int64_t frame);
    // What the video draws into; nullptr until prepared.
    Texture* texture() const { return nullptr; }
    // The last error text, empty when none.
    const std::string& error() const { return error_; }

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    bool prepared_ = false;
    bool playing_ = false;
    int64_t frame_ = -1;
    std::string error_;
    std::string reportedUrl_;
};

}  // namespace Engine
