/*
 * Looks up a text asset by path and returns its text by value, so callers hold no asset pointer.
 */
#include "toolkit/ui/text_resource.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

std::string TextResource::Read(const std::string& resourcePath) {
    auto* resource = Engine::Resources::Load<TextResource>(resourcePath);
    return resource ? resource->text : std::string();
}

ENGINE_REGISTER(TextResource) {}

}  // namespace StudioWorbel::Tools
