// CornerSettings: what a parent sets in the parents' corner, kept in the stored settings so that it comes
// back after a restart.
//
//     "language"          the language's name ("French"); missing: the device's language
//     "music", "sounds"   1 on (the default), 0 off; off mutes the Music or the Sounds group of every
//                         AudioSource (engine/audio/audio_source.h), whatever plays in it later
//     "playLimitMinutes"  0 (the default) for no limit, else the minutes of play before goodnight
//
//     CornerSettings::ApplyStored();          // at start: language (unless a --language pinned one), audio
//     CornerSettings::SetMusic(false);        // stores and mutes at once
//     CornerSettings::SetLanguage(SystemLanguage::French);   // stores, switches, refreshes the shown labels
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/system_language.h"

namespace StudioWorbel::WorbelColors::CornerSettings {

constexpr const char* LANGUAGE = "language";
constexpr const char* MUSIC = "music";
constexpr const char* SOUNDS = "sounds";
constexpr const char* PLAY_LIMIT = "playLimitMinutes";
// The choices of the play-time button, in minutes; 0 is no limit.
inline const std::vector<int> kPlayLimits{0, 15, 30, 45, 60};

// Language (when `language` is true) and the two sound switches, from the stored settings.
void ApplyStored(bool language = true);

std::optional<Engine::SystemLanguage> StoredLanguage();
// The language labels show now.
Engine::SystemLanguage ActiveLanguage();
void SetLanguage(Engine::SystemLanguage language);
// The languages of the shipped table, in its order.
std::vector<Engine::SystemLanguage> Languages();

bool Music();
void SetMusic(bool on);
bool Sounds();
void SetSounds(bool on);

int PlayLimitMinutes();
void SetPlayLimitMinutes(int minutes);

// A text of the shipped table by its category and English entry name; the English itself when missing.
std::string Text(const std::string& category, const std::string& english);

}  // namespace StudioWorbel::WorbelColors::CornerSettings
