// TextResource: a built-in text shipped as data ("resources/mailinfo.json", "resources/version.json").
//
//     { "type": "TextResource", "text": "Worbel Colors 1.0" }
//     std::string info = TextResource::Read("mailinfo");   // "" when the resource is missing
#pragma once

#include <string>

#include "engine/core/resources.h"

namespace StudioWorbel::Tools {

class TextResource : public Engine::DataAsset {
    ENGINE_OBJECT(TextResource, Engine::DataAsset)
public:
    std::string text;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("text", text);
    }
    static std::string Read(const std::string& resourcePath);
};

}  // namespace StudioWorbel::Tools
