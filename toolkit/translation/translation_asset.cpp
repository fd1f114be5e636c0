/*
 * Resolves category and entry indices to text in the active language and edits the table behind
 * them. Lookups go from GetActiveLang to a position in `langs`, and that position selects the slot
 * in an entry's `texts`. The authoring methods find categories by name and refuse by returning
 * false, or -1 from CheckMerge, when the name is unknown. Adding or removing a language touches
 * `langs` and every entry together, because slots are matched to languages by position alone.
 */
#include "toolkit/translation/language_field.h"
// (the language names must be known before the field list below is instantiated)
#include "toolkit/translation/translation_asset.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/platform/application.h"
#include "engine/ui/layout_mirror.h"

namespace StudioWorbel::Tools {

// The new slot goes last because AddLanguage also appends to `langs`, which leaves the existing
// positions unchanged.
void TranslationEntry::AddLanguageSlot() {
    std::vector<std::string> copy = texts;
    copy.emplace_back();
    texts = std::move(copy);
}

void TranslationEntry::RemoveLanguageSlot(int index) {
    // An entry with fewer texts than languages may have no such slot; it is then left as it is.
    if (index < 0 || index >= NbLang()) return;
    std::vector<std::string> copy;
    for (int i = 0; i < NbLang(); ++i)
        if (i != index) copy.push_back(texts[static_cast<size_t>(i)]);
    texts = std::move(copy);
}

int TranslationCategory::IndexOfEntry(const std::string& entry) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == entry) return static_cast<int>(i);
    return -1;
}

// Counts elements of `given`, so a name that appears twice there and exists here counts twice.
int TranslationCategory::CountExisting(const std::vector<TranslationEntry>& given) const {
    int n = 0;
    for (const TranslationEntry& e : given) n += ContainsEntry(e.name) ? 1 : 0;
    return n;
}

// A soft merge keeps existing entries and adds only new names; a hard merge erases the old entry
// and appends the given one. With A, B, C here and B given, hard leaves A, C, B, so C moves from
// index 2 to 1, which matters to whatever stores entry indices. Each name is looked up afresh, so
// of duplicates in `given` a soft merge keeps the first and a hard merge the last.
void TranslationCategory::Merge(const std::vector<TranslationEntry>& given, bool hardMerge) {
    for (const TranslationEntry& e : given) {
        const int existing = IndexOfEntry(e.name);
        if (existing >= 0 && !hardMerge) continue;
        if (existing >= 0) entries.erase(entries.begin() + existing);
        entries.push_back(e);
    }
}

TranslationAsset* TranslationAsset::LoadBuiltIn() {
    if (auto* asset = Engine::Resources::Load<TranslationAsset>(RESOURCE_PATH)) return asset;
    return Engine::Resources::Load<TranslationAsset>(FALLBACK_PATH);
}

// Forced and automatic choices both pass through here, so the layout direction changes along with
// the cached language.
void TranslationAsset::SetCachedLang(SystemLanguage lang) {
    cachedLang = lang;
    cached = true;
    // The screens read in the direction of the language they show.
    Engine::LayoutMirror::SetRightToLeft(Engine::IsRightToLeft(lang));
}

SystemLanguage TranslationAsset::GetActiveLang() {
    // Unknown counts as not cached, so storing it makes the next call consult the device again.
    if (cached && cachedLang != SystemLanguage::Unknown) return cachedLang;
    const SystemLanguage device = Engine::Application::SystemLanguage();
    auto listed = [this](SystemLanguage l) {
        return std::find(langs.begin(), langs.end(), l) != langs.end();
    };
    SystemLanguage chosen = SystemLanguage::English;
    if (listed(device))
        chosen = device;
    else if (listed(SystemLanguage::Chinese) &&
             (device == SystemLanguage::ChineseSimplified || device == SystemLanguage::ChineseTraditional))
        chosen = SystemLanguage::Chinese;
    else if (listed(SystemLanguage::ChineseSimplified) && device == SystemLanguage::Chinese)
        chosen = SystemLanguage::ChineseSimplified;
    // Caching the choice means later changes to `langs` do not alter the active language until it
    // is set again.
    SetCachedLang(chosen);
    return chosen;
}

// Gives -1 when the active language is not listed, which happens when English is chosen as last
// resort or an unlisted language is forced.
int TranslationAsset::GetActiveLangIndex() {
    const SystemLanguage active = GetActiveLang();
    auto it = std::find(langs.begin(), langs.end(), active);
    return it == langs.end() ? -1 : static_cast<int>(it - langs.begin());
}

// The plain lookup: no fallback and no warning. Signs are checked first because a negative int
// cast to size_t would become a huge index.
std::optional<std::string> TranslationAsset::GetText(int category, int entry, int lang) const {
    if (category < 0 || entry < 0 || lang < 0) return std::nullopt;
    if (static_cast<size_t>(category) >= categories.size()) return std::nullopt;
    const auto& entries = categories[static_cast<size_t>(category)].entries;
    if (static_cast<size_t>(entry) >= entries.size()) return std::nullopt;
    const auto& texts = entries[static_cast<size_t>(entry)].texts;
    if (static_cast<size_t>(lang) >= texts.size()) return std::nullopt;
    return texts[static_cast<size_t>(lang)];
}

std::optional<std::string> TranslationAsset::GetText(int category, int entry) {
    const int lang = GetActiveLangIndex();
    std::optional<std::string> text = GetText(category, entry, lang);
    // Without a listed language there is no slot to report as missing, so nullopt goes back
    // without trying English.
    if (lang < 0 || (text && !text->empty())) return text;
    // From here on the text is absent or empty. These checks separate a bad index, returned as
    // nullopt, from an existing entry that lacks a translation; they also guard the names read for
    // the warning.
    if (category < 0 || entry < 0 || static_cast<size_t>(category) >= categories.size()) return text;
    const TranslationCategory& owner = categories[static_cast<size_t>(category)];
    if (static_cast<size_t>(entry) >= owner.entries.size()) return text;

    // The entry exists but lacks this language (an empty slot, or fewer texts than languages): English
    // rather than a blank label, and the designer is told once.
    const auto english = std::find(langs.begin(), langs.end(), SystemLanguage::English);
    std::optional<std::string> fallback;
    // With English and French listed and French active, `lang` is 1; an entry holding only "Play"
    // has no slot 1, so slot 0 supplies "Play".
    if (english != langs.end())
        fallback = GetText(category, entry, static_cast<int>(english - langs.begin()));
    const bool usable = fallback && !fallback->empty();
    // insert reports true only for a new triple, so labels refilled on every enable do not repeat
    // the warning.
    if (_warnedMissing.insert({category, entry, lang}).second)
        Engine::Log::Warning("Translation: entry \"" +
                             Engine::Log::Clip(owner.entries[static_cast<size_t>(entry)].name) +
                             "\" of category \"" + Engine::Log::Clip(owner.name) + "\" has no text in " +
                             std::string(Engine::SystemLanguageName(langs[static_cast<size_t>(lang)])) +
                             (usable ? "; the English text is shown" : "; it stays empty"));
    if (usable) return fallback;
    // A missing slot becomes an empty string, so the caller can still tell an existing entry from
    // an invalid index.
    return text ? text : std::optional<std::string>(std::string());
}

std::string TranslationAsset::GetActiveFont() {
    const SystemLanguage active = GetActiveLang();
    for (const LanguageFont& f : fonts)
        if (f.lang == active) return f.path;
    return {};
}

int TranslationAsset::IndexOfCategory(const std::string& name) const {
    for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].name == name) return static_cast<int>(i);
    return -1;
}

bool TranslationAsset::AddCategory(std::string name) {
    // Unnamed categories share this default name, so a second unnamed one is refused as a
    // duplicate until the first is renamed or removed.
    if (name.empty()) name = "Category";
    if (IndexOfCategory(name) >= 0) return false;
    categories.push_back(TranslationCategory{name, {}});
    return true;
}

bool TranslationAsset::RemoveCategory(const std::string& name) {
    const int i = IndexOfCategory(name);
    if (i < 0) return false;
    categories.erase(categories.begin() + i);
    return true;
}

// Returns -1 for an unknown category, while 0 means that none of the given names would collide.
int TranslationAsset::CheckMerge(const std::string& name,
                                 const std::vector<TranslationEntry>& entries) const {
    const int i = IndexOfCategory(name);
    return i < 0 ? -1 : categories[static_cast<size_t>(i)].CountExisting(entries);
}

bool TranslationAsset::MergeCategory(const std::string& name, const std::vector<TranslationEntry>& entries,
                                     bool hardMerge) {
    // All entries are checked before any is merged, so a refusal leaves the category untouched.
    // Each must carry exactly one text per listed language.
    for (const TranslationEntry& e : entries)
        if (e.texts.size() != langs.size()) return false;
    const int i = IndexOfCategory(name);
    if (i < 0) return false;
    categories[static_cast<size_t>(i)].Merge(entries, hardMerge);
    return true;
}

bool TranslationAsset::ClearCategory(const std::string& name) {
    const int i = IndexOfCategory(name);
    if (i < 0) return false;
    categories[static_cast<size_t>(i)].entries.clear();
    return true;
}

bool TranslationAsset::RenameCategory(const std::string& oldName, const std::string& newName) {
    // Also refuses renaming a category to its own current name.
    if (IndexOfCategory(newName) >= 0) return false;
    // The test reads `i` before decrementing it, so the body runs from size - 1 down to 0 and an
    // empty list is skipped without unsigned wraparound.
    for (size_t i = categories.size(); i-- > 0;)
        if (categories[i].name == oldName) {
            categories[i].name = newName;
            return true;
        }
    return false;
}

bool TranslationAsset::AddLanguage(SystemLanguage newL) {
    if (std::find(langs.begin(), langs.end(), newL) != langs.end()) return false;
    langs.push_back(newL);
    for (TranslationCategory& c : categories)
        for (TranslationEntry& e : c.entries) e.AddLanguageSlot();
    return true;
}

bool TranslationAsset::RemoveLanguage(SystemLanguage newL) {
    auto it = std::find(langs.begin(), langs.end(), newL);
    if (it == langs.end()) return false;
    // The position is taken before anything is erased, since the same index must be dropped from
    // every entry.
    const int index = static_cast<int>(it - langs.begin());
    for (TranslationCategory& c : categories)
        for (TranslationEntry& e : c.entries) e.RemoveLanguageSlot(index);
    langs.erase(it);
    return true;
}

std::optional<std::string> TranslationData::ToString() const {
    TranslationAsset* asset = reference.Get();
    if (!asset) return std::string("No translation file found");
    return asset->GetText(category, entry);
}

ENGINE_REGISTER(TranslationAsset) {}

}  // namespace StudioWorbel::Tools
