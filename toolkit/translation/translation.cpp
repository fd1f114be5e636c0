/*
 * Puts table texts on labels and picks a sprite by device language, both on enable. Translation
 * gathers its label list in StartUp, and Fill then writes one text and font to each live label.
 * Reenable repeats both steps, and Set goes through it after copying new indices.
 */
#include "toolkit/translation/translation.h"

#include "engine/core/reflect.h"
#include "engine/platform/application.h"
#include "toolkit/translation/language_field.h"

namespace StudioWorbel::Tools {

void Translation::OnCreate() {
    StartUp();
}

void Translation::StartUp() {
    // Only an unset reference falls back to the built-in table, so Set with data lacking a
    // reference ends up there too.
    if (!translations) translations = TranslationAsset::LoadBuiltIn();
    _texts.clear();
    for (Engine::Text* t : GetComponents<Engine::Text>()) _texts.emplace_back(t);
    _gathered = true;
}

void Translation::OnEnable() {
    Fill();
}

void Translation::Fill() {
    TranslationAsset* asset = translations.Get();
    if (!asset || entry < 0 || category < 0 || !_gathered) return;
    const std::string text = asset->GetText(category, entry).value_or("");
    const std::string font = asset->GetActiveFont();
    for (const auto& label : _texts)
        if (Engine::Text* t = label.Get()) {
            t->text = text;
            if (!font.empty()) t->fontPath = font;
        }
}

void Translation::Reenable() {
    StartUp();
    // While inactive only the label list is rebuilt; OnEnable does the filling later.
    if (isActiveAndEnabled()) Fill();
}

void Translation::Set(const TranslationData& data) {
    translations = data.reference;
    category = data.category;
    catName = data.catName;
    entry = data.entry;
    entName = data.entName;
    Reenable();
}

void ImageSwap::OnEnable() {
    if (!init) {
        refer = GetComponent<Engine::Image>();
        init = true;
    }
    Engine::Image* image = refer.Get();
    if (!image || Traduction.empty()) return;
    const SystemLanguage device = Engine::Application::SystemLanguage();
    int english = -1;
    for (size_t i = 0; i < Traduction.size(); ++i) {
        if (Traduction[i].lang == device) {
            image->sprite = Traduction[i].sprite;
            return;
        }
        // Overwritten on each match, so the last English element wins: for a French device and
        // German, English, Italian, index 1 is used.
        if (Traduction[i].lang == SystemLanguage::English) english = static_cast<int>(i);
    }
    image->sprite = Traduction[static_cast<size_t>(english >= 0 ? english : 0)].sprite;
}

ENGINE_REGISTER(Translation) {
    type.Method("Reenable", &Translation::Reenable);
}
ENGINE_REGISTER(ImageSwap) {}

}  // namespace StudioWorbel::Tools
