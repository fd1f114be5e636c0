/*
 * Checks that the url names a readable file and keeps the reason why playback cannot start. Play
 * falls back to Prepare while the player is unprepared, and OnEnable leads into Play when
 * playOnAwake is set.
 */
#include "engine/video/video_player.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace Engine {

ENGINE_REGISTER(VideoPlayer) {
    type.Method("Prepare", &VideoPlayer::Prepare);
    type.Method("Play", &VideoPlayer::Play);
    type.Method("Pause", &VideoPlayer::Pause);
    type.Method("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::Prepare() {
    if (prepared_) return;
    std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
    std::string message;
    if (path.empty())
        message = "no video file set";
    else if (!std::ifstream(path, std::ios::binary))
        message = "cannot read the video file " + path;
    else
        message = "video playback is not available in this build: " + path;
    // Set on each unprepared call, even when the warning below is held back.
    error_ = message;
    // Callers poll Prepare/isPrepared; one line per file is enough.
    if (reportedUrl_ != url) {
        reportedUrl_ = url;
        Log::Warning("VideoPlayer: " + message);
    }
}

void VideoPlayer::Play() {
    if (!prepared_) {
        Prepare();
        return;
    }
    playing_ = true;
}

void VideoPlayer::Pause() {
    playing_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    if (prepared_) frame_ = -1;
}

void VideoPlayer::SetFrame(int64_t frame) {
    if (prepared_) frame_ = frame < 0 ? 0 : frame;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

}  // namespace Engine
