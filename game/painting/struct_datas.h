// The colour records a level's palette is made of (set by designers on the Painter).
//
//     "enumeration": [ { "color": [1, 0, 0, 1], "name": "Red" } ]
//     "result":      [ { "iresult": "Purple", "iprimary": "Red", "isecondary": "Blue" } ]
//     "variations":  [ { "main": "Red", "variants": ["Crimson", "Pink"] } ]
//
// Colour names are compared exactly (case-sensitive). A ColorResult mixes both ways: painting iprimary
// over isecondary and isecondary over iprimary both give iresult.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

struct ColorEnumeration {
    Engine::Rgba color = Engine::Rgba::White;
    std::string name;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("name", name);
    }
};

struct ColorResult {
    std::string iresult;
    std::string iprimary;
    std::string isecondary;

    template <class V>
    void Fields(V& v) {
        v("iresult", iresult);
        v("iprimary", iprimary);
        v("isecondary", isecondary);
    }
};

struct ColorVariation {
    std::string main;
    std::vector<std::string> variants;  // names that may stand in for `main` on a spawned copy

    template <class V>
    void Fields(V& v) {
        v("main", main);
        v("variants", variants);
    }
};

}  // namespace StudioWorbel::WorbelColors
