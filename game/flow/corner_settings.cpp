/*
 * Keeps the parents' choices in the stored settings and carries language and sound on to the
 * translation table and the audio groups. The setters write and save; those for language and sound
 * then also apply the choice at once. The getters read the store afresh on each call, so no copy
 * here can fall out of step. Both ApplyStored and SetLanguage switch language through Pin. The
 * play limit is only stored and read back here.
 */
#include "game/flow/corner_settings.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "toolkit/translation/translation.h"
#include "toolkit/translation/translation_asset.h"

namespace StudioWorbel::WorbelColors::CornerSettings {

namespace {
// Tells the application and the table alike: ActiveLanguage asks the table whenever there is one
// and turns to the application only without it.
void Pin(Engine::SystemLanguage language) {
    Engine::Application::SetSystemLanguage(language);
    if (Tools::TranslationAsset* table = Tools::TranslationAsset::LoadBuiltIn())
        table->SetCachedLang(language);
}
}  // namespace

void ApplyStored(bool language) {
    // With false, or with no usable stored name, the language already in force is left alone.
    if (language)
        if (auto stored = StoredLanguage()) Pin(*stored);
    // The store holds "on" and the group takes "muted", hence the negation.
    Engine::AudioSource::SetGroupMuted(Engine::AudioGroup::Music, !Music());
    Engine::AudioSource::SetGroupMuted(Engine::AudioGroup::Sounds, !Sounds());
}

std::optional<Engine::SystemLanguage> StoredLanguage() {
    const std::string name = Engine::StoredSettings::GetString(LANGUAGE);
    // Only the table's own languages are compared, so without a table the list is empty and no
    // stored name matches.
    for (Engine::SystemLanguage l : Languages())
        if (name == Engine::kSystemLanguageNames[static_cast<size_t>(l)]) return l;
    return std::nullopt;  // none stored, or one the table does not have
}

Engine::SystemLanguage ActiveLanguage() {
    Tools::TranslationAsset* table = Tools::TranslationAsset::LoadBuiltIn();
    return table ? table->GetActiveLang() : Engine::Application::SystemLanguage();
}

std::vector<Engine::SystemLanguage> Languages() {
    Tools::TranslationAsset* table = Tools::TranslationAsset::LoadBuiltIn();
    return table ? table->Langs() : std::vector<Engine::SystemLanguage>{};
}

void SetLanguage(Engine::SystemLanguage language) {
    Engine::StoredSettings::SetString(LANGUAGE, Engine::kSystemLanguageNames[static_cast<size_t>(language)]);
    Engine::StoredSettings::Save();
    // The switch has to come before the labels are enabled again below, since they fill themselves
    // at that moment.
    Pin(language);
    // Labels fill themselves when enabled; those shown now are filled again at once.
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent())
        for (Engine::GameObject* go : runtime->AllObjects())
            if (go->activeInHierarchy())
                for (Tools::Translation* t : go->GetComponents<Tools::Translation>()) t->Reenable();
}

bool Music() {
    // A missing value counts as on, and so does any number other than 0.
    return Engine::StoredSettings::GetInt(MUSIC, 1) != 0;
}

void SetMusic(bool on) {
    Engine::StoredSettings::SetInt(MUSIC, on ? 1 : 0);
    Engine::StoredSettings::Save();
    Engine::AudioSource::SetGroupMuted(Engine::AudioGroup::Music, !on);
}

bool Sounds() {
    return Engine::StoredSettings::GetInt(SOUNDS, 1) != 0;
}

void SetSounds(bool on) {
    Engine::StoredSettings::SetInt(SOUNDS, on ? 1 : 0);
    Engine::StoredSettings::Save();
    Engine::AudioSource::SetGroupMuted(Engine::AudioGroup::Sounds, !on);
}

int PlayLimitMinutes() {
    const int stored = Engine::StoredSettings::GetInt(PLAY_LIMIT, 0);
    // A stored number that is not among kPlayLimits reads as no limit: 30 stays 30, but 20 gives
    // 0.
    return std::find(kPlayLimits.begin(), kPlayLimits.end(), stored) != kPlayLimits.end() ? stored : 0;
}

void SetPlayLimitMinutes(int minutes) {
    Engine::StoredSettings::SetInt(PLAY_LIMIT, minutes);
    Engine::StoredSettings::Save();
}

std::string Text(const std::string& category, const std::string& english) {
    Tools::TranslationAsset* table = Tools::TranslationAsset::LoadBuiltIn();
    if (!table) return english;
    const int c = table->IndexOfCategory(category);
    if (c < 0) return english;
    const int e = table->Categories()[static_cast<size_t>(c)].IndexOfEntry(english);
    auto text = table->GetText(c, e);
    // An empty translation counts as missing, so the English shows instead of a blank label.
    return text && !text->empty() ? *text : english;
}

}  // namespace StudioWorbel::WorbelColors::CornerSettings
