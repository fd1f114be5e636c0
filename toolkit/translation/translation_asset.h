// TranslationAsset: every translated text of the screens, as languages x categories x entries.
//
// A data asset ("resources/Translations/TranslationsAsset.json"):
//     { "type": "TranslationAsset",
//       "langs": ["English", "French"],                       // language names or numbers
//       (system_language.h) "fonts": [ { "lang": "Japanese", "path": "/usr/share/fonts/.../Cjk.ttf" } ],
//       "categories": [ { "name": "Menu",
//                         "entries": [ { "name": "Play", "texts": ["Play", "Jouer"] } ] } ] }
// texts[i] is the entry's text in langs[i]; an empty text (or a missing one) is a missing translation,
// shown in English with one warning. Categories and entries
// are addressed by index at run time, by name by the authoring operations.
//
// The active language is chosen once, on first use, from the device language: that language when it is
// listed, else Chinese for a Simplified or Traditional device when only Chinese is listed, else
// ChineseSimplified for a generic Chinese device, else English (listed or not). Setting CachedLang forces
// it; setting it to Unknown makes the next use choose again. The choice sets the UI's reading direction
// (LayoutMirror::SetRightToLeft): right to left for Arabic and Hebrew.
//
//     std::optional<std::string> t = asset->GetText(category, entry);   // nullopt when out of range
//
// `fonts` names the font that labels use in a language whose glyphs the default font lacks; it is read only
// when that language is active, so the font file is loaded only then.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/system_language.h"
#include "toolkit/override/scriptable_override.h"

namespace StudioWorbel::Tools {

using Engine::SystemLanguage;

class TranslationEntry {
public:
    std::string name;
    std::vector<std::string> texts;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("texts", texts);
    }
    const std::string& Name() const { return name; }
    int NbLang() const { return static_cast<int>(texts.size()); }
    const std::vector<std::string>& Text() const { return texts; }
    // A copy one longer, the new slot empty at the end.
    void AddLanguageSlot();
    // A copy one shorter, the slot at `index` dropped, order kept.
    void RemoveLanguageSlot(int index);
};

class TranslationCategory {
public:
    std::string name;
    std::vector<TranslationEntry> entries;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("entries", entries);
    }
    const std::string& Name() const { return name; }
    int NbEntries() const { return static_cast<int>(entries.size()); }
    const std::vector<TranslationEntry>& Entries() const { return entries; }
    int IndexOfEntry(const std::string& entry) const;
    bool ContainsEntry(const std::string& entry) const { return IndexOfEntry(entry) >= 0; }
    // How many of `given` are already here, by name.
    int CountExisting(const std::vector<TranslationEntry>& given) const;
    void Merge(const std::vector<TranslationEntry>& given, bool hardMerge);
};

struct LanguageFont {
    SystemLanguage lang = SystemLanguage::Unknown;
    std::string path;
    template <class V>
    void Fields(V& v) {
        v("lang", lang);
        v("path", path);
    }
};

class TranslationAsset : public ScriptableOverride<TranslationAsset> {
    ENGINE_OBJECT(TranslationAsset, ScriptableOverride<TranslationAsset>)
public:
    static constexpr const char* RESOURCE_PATH = "Translations/TranslationsAsset";
    static constexpr const char* FALLBACK_PATH = "TranslationsAsset";

    std::vector<TranslationCategory> categories;
    std::vector<SystemLanguage> langs;
    std::vector<LanguageFont> fonts;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("categories", categories);
        v("langs", langs);
        v("fonts", fonts);
    }

    // The shipped table ("Translations/TranslationsAsset", else "TranslationsAsset"); nullptr when neither.
    static TranslationAsset* LoadBuiltIn();

    const std::vector<SystemLanguage>& Langs() const { return langs; }
    const std::vector<TranslationCategory>& Categories() const { return categories; }
    SystemLanguage CachedLang() const { return cached ? cachedLang : SystemLanguage::Unknown; }
    void SetCachedLang(SystemLanguage lang);
    SystemLanguage GetActiveLang();
    int GetActiveLangIndex();
    std::optional<std::string> GetText(int category, int entry, int lang) const;
    // In the active language. An entry that lacks it (an empty text, or fewer texts than languages) gives
    // its English text instead, with one warning per entry and language naming both; without an English
    // text it gives an empty one.
    std::optional<std::string> GetText(int category, int entry);
    // The font labels use in the active language; empty for the default font.
    std::string GetActiveFont();
    void Init() override {}

    // ---- authoring (each answers whether it changed the asset) ----
    bool AddCategory(std::string name);
    bool RemoveCategory(const std::string& name);
    int CheckMerge(const std::string& name, const std::vector<TranslationEntry>& entries) const;
    bool MergeCategory(const std::string& name, const std::vector<TranslationEntry>& entries, bool hardMerge);
    bool ClearCategory(const std::string& name);
    bool RenameCategory(const std::string& oldName, const std::string& newName);
    bool AddLanguage(SystemLanguage newL);
    bool RemoveLanguage(SystemLanguage newL);

    int IndexOfCategory(const std::string& name) const;

private:
    SystemLanguage cachedLang = SystemLanguage::Unknown;
    bool cached = false;
    std::set<std::tuple<int, int, int>> _warnedMissing;  // (category, entry, language) already reported
};

// A translated text held in another component's field; at run time only the indices count.
struct TranslationData {
    Engine::Ref<TranslationAsset> reference;
    int category = -1;
    std::string catName;
    int entry = -1;
    std::string entName;

    template <class V>
    void Fields(V& v) {
        v("reference", reference);
        v("category", category);
        v("catName", catName);
        v("entry", entry);
        v("entName", entName);
    }
    // "No translation file found" without an asset; else the text in the active language, or nullopt.
    std::optional<std::string> ToString() const;
};

}  // namespace StudioWorbel::Tools
