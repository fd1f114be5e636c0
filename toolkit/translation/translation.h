// Translation: fills the text labels of its object with one entry of the translation table, in the
// active language, every time it is enabled.
//
//     { "type": "Translation", "category": 0, "catName": "Menu", "entry": 2, "entName": "Play" }
//
// Without `translations` the shipped table is used (TranslationAsset::LoadBuiltIn). A label bound to no
// category or entry (-1), or without a table, is left as authored; an index out of range, or an active
// language the table does not list, empties it. When the table names a font for the active language, the
// labels switch to it. Labels already shown are not refreshed when the language is forced later; call
// Reenable() after changing the table, category or entry from code.
//
// ImageSwap shows the sprite meant for the device language (not the table's active language): the first
// element whose `lang` matches, else the last English one, else the first; an empty list leaves the image.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "toolkit/translation/translation_asset.h"

namespace StudioWorbel::Tools {

class Translation : public Engine::Component {
    ENGINE_OBJECT(Translation, Engine::Component)
public:
    Engine::Ref<TranslationAsset> translations;
    int category = -1;
    std::string catName;
    int entry = -1;
    std::string entName;

    Translation() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("translations", translations);
        v("category", category);
        v("catName", catName);
        v("entry", entry);
        v("entName", entName);
    }

    void Reenable();
    // Binds to the data's table and indices and refreshes.
    void Set(const TranslationData& data);
    const std::vector<Engine::Ref<Engine::Text>>& texts() const { return _texts; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void StartUp();
    void Fill();
    std::vector<Engine::Ref<Engine::Text>> _texts;
    bool _gathered = false;
};

struct ImgLang {
    Engine::Ref<Engine::Sprite> sprite;
    SystemLanguage lang = SystemLanguage::English;
    template <class V>
    void Fields(V& v) {
        v("sprite", sprite);
        v("lang", lang);
    }
};

class ImageSwap : public Engine::Component {
    ENGINE_OBJECT(ImageSwap, Engine::Component)
public:
    std::vector<ImgLang> Traduction;

    ImageSwap() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("Traduction", Traduction);
    }

protected:
    void OnEnable() override;

private:
    Engine::Ref<Engine::Image> refer;
    bool init = false;
};

}  // namespace StudioWorbel::Tools
