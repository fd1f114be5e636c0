// Loads image files in the frames after the first one, a few per frame, so that a screen shown later
// (the menu's buttons, a level's icons) does not decode and upload them when it opens, and the first
// frame does not wait for pictures it does not show.
//
//   { "type": "TexturePreload", "textures": ["icons/home.png", "icons/ball.png"], "perFrame": 2 }
//
// Paths are asset paths (below the assets folder). Each texture is loaded through Resources (cached for
// the runtime's life, so later references find it) and sent to the GPU when a context exists; a file
// that fails to load is reported by Resources and skipped. Nothing is loaded in the frame the component
// starts in, so a preload on the first screen never delays that screen's first frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {

class Texture;

class TexturePreload : public Component {
    ENGINE_OBJECT(TexturePreload, Component)
public:
    std::vector<std::string> textures;
    int perFrame = 2;

    // How many of `textures` were handled (loaded or failed); all of them once done().
    size_t handled() const { return next_; }
    bool done() const { return next_ >= textures.size(); }

    void Update() override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("textures", textures);
        v("perFrame", perFrame);
    }

private:
    bool firstFrameSeen_ = false;
    size_t next_ = 0;
    std::vector<Ref<Texture>> loaded_;
};

}  // namespace Engine
