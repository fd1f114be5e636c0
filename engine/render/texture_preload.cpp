/*
 * Loads the listed textures in small batches, one batch per update after the first, and keeps a
 * Ref to each one that loads; next_ advances before the load, so a failing path is never retried.
 */
#include "engine/render/texture_preload.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"

namespace Engine {

ENGINE_REGISTER(TexturePreload) {}

void TexturePreload::Update() {
    if (done()) return;
    if (!firstFrameSeen_) {
        firstFrameSeen_ = true;  // this frame is drawn first
        return;
    }
    // A perFrame of zero or less still handles one path per update.
    for (int n = 0; n < std::max(1, perFrame) && !done(); ++n) {
        const std::string& path = textures[next_++];
        if (auto* texture = dynamic_cast<Texture*>(Resources::LoadAsset(path, &Texture::StaticType()))) {
            texture->NativeHandle();  // uploads when a GL context exists
            loaded_.emplace_back(texture);
        }
    }
}

}  // namespace Engine
