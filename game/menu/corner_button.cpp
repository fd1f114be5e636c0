/*
 * Turns one setting, chosen by `kind`, into a label and a click action. Act changes the stored
 * setting or moves a confirmation or export on, then calls Show, which writes label() into the
 * text or greys the button. Work that takes time goes through Update: it steps a running photo
 * export and takes an unanswered delete question back. A change that touches other buttons' labels
 * or greying reaches them through ShowOthers.
 */
#include "game/menu/corner_button.h"

#include <algorithm>
#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/files.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/flow/corner_settings.h"
#include "game/photos/album.h"
#include "game/save/colouring_save.h"
#include "toolkit/translation/translation_asset.h"

template <>
struct Engine::EnumNames<StudioWorbel::WorbelColors::CornerButton::Kind> {
    // In the order of Kind's values, 0 to 6; a new kind needs its name at the same position.
    static constexpr std::array<const char*, 7> names{"Language",     "Music",      "Sounds",    "PlayLimit",
                                                      "DeletePhotos", "ResetWorld", "SavePhotos"};
};

namespace StudioWorbel::WorbelColors {

template <class V>
void CornerButton::Fields(V& v) {
    Base::Fields(v);
    v("kind", kind);
    v("world", world);
    v("languageNames", languageNames);
}

namespace {
std::string Tr(const std::string& english) {
    return CornerSettings::Text("Corner", english);
}

// Replaces the first {0} and the first {1}, wherever a translation puts them; a text without one
// is left as it is. "Saving photos: {0} of {1}" with 3 and 12 reads "Saving photos: 3 of 12".
std::string Fill(std::string text, const std::string& value, const std::string& second = {}) {
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    if (size_t at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, second);
    return text;
}

// With the error code, a file system error in the check counts as no save instead of throwing.
bool HasSave(const std::string& world) {
    std::error_code ec;
    return !world.empty() && std::filesystem::exists(ColouringSave::Path(world), ec);
}
}  // namespace

// Without an album folder the count is 0. A photo that fails to delete is left out of the count
// and the rest are still tried.
int CornerButton::DeleteAllPhotos() {
    std::string why;
    const auto folder = Album::Folder(why);
    if (!folder) return 0;
    int deleted = 0;
    for (const auto& photo : Album::ListPhotos(*folder))
        if (std::string error; Album::DeletePhoto(photo, error)) ++deleted;
    return deleted;
}

std::string CornerButton::Value() const {
    switch (kind) {
        case Kind::Language: {
            const auto langs = CornerSettings::Languages();
            const auto at = std::find(langs.begin(), langs.end(), CornerSettings::ActiveLanguage());
            const size_t i = static_cast<size_t>(at - langs.begin());
            // Names are matched by position, so `languageNames` must keep the table's order; a
            // list that is too short falls back to the engine's name for the language.
            return i < languageNames.size()
                       ? languageNames[i]
                       : Engine::kSystemLanguageNames[static_cast<size_t>(CornerSettings::ActiveLanguage())];
        }
        case Kind::PlayLimit:
            return std::to_string(CornerSettings::PlayLimitMinutes());
        default:
            return {};
    }
}

std::string CornerButton::label() const {
    switch (kind) {
        case Kind::Language:
            return Fill(Tr("Language: {0}"), Value());
        case Kind::Music:
            return Tr(CornerSettings::Music() ? "Music: on" : "Music: off");
        case Kind::Sounds:
            return Tr(CornerSettings::Sounds() ? "Sounds: on" : "Sounds: off");
        case Kind::PlayLimit:
            return CornerSettings::PlayLimitMinutes() == 0 ? Tr("Play time: no limit")
                                                           : Fill(Tr("Play time: {0} min"), Value());
        case Kind::DeletePhotos:
            // Tested before the questions; Act clears `_deleted` before it counts a new press, so
            // the two never compete.
            if (_deleted) return Tr("Photos deleted");
            if (_asking == 1) return Tr("Delete every photo?");
            if (_asking == 2) return Tr("Really? They cannot come back");
            return Tr("Delete all photos");
        case Kind::ResetWorld:
            return {};
        case Kind::SavePhotos:
            // A running export hides the result of an earlier one, which `_saved` still holds.
            if (_saving)
                return Fill(Tr("Saving photos: {0} of {1}"), std::to_string(_saving->done()),
                            std::to_string(_saving->total()));
            if (_saved == Saved::Failed) return Tr("The photos could not be saved");
            if (_saved == Saved::Here)
                return _savedIn.empty() ? Tr("Photos downloaded") : Fill(Tr("Saved in {0}"), _savedIn);
            return Tr("Save the photos");
    }
    return {};
}

// ResetWorld only has its button greyed or enabled and its text is left alone, which is why
// label() has nothing for it. SavePhotos gets both.
void CornerButton::Show() {
    if (kind == Kind::ResetWorld) {
        if (auto* button = GetComponent<Engine::Button>()) button->SetInteractable(HasSave(world));
        return;
    }
    if (kind == Kind::SavePhotos)
        if (auto* button = GetComponent<Engine::Button>()) button->SetInteractable(PhotoExport::HasPhotos());
    if (auto* text = gameObject()->GetComponentInChildren<Engine::Text>(true)) {
        text->text = label();
        // In the font the table names for the language (Chinese and Japanese need their own).
        if (Tools::TranslationAsset* table = Tools::TranslationAsset::LoadBuiltIn())
            text->fontPath = table->GetActiveFont();
    }
}

void CornerButton::Act() {
    // Every press restarts the wait, so the confirmation time counts from the last tap, not the
    // first.
    _idle = 0.0f;
    switch (kind) {
        case Kind::Language: {
            const auto langs = CornerSettings::Languages();
            if (langs.empty()) break;
            auto at = std::find(langs.begin(), langs.end(), CornerSettings::ActiveLanguage());
            // The last language wraps to the first: of three, index 2 gives (2 + 1) % 3 = 0. An
            // active language missing from the table also goes to the first.
            const size_t next =
                at == langs.end() ? 0 : static_cast<size_t>(at - langs.begin() + 1) % langs.size();
            CornerSettings::SetLanguage(langs[next]);
            ShowOthers();  // every setting's label speaks the new language at once
            break;
        }
        case Kind::Music:
            CornerSettings::SetMusic(!CornerSettings::Music());
            break;
        case Kind::Sounds:
            CornerSettings::SetSounds(!CornerSettings::Sounds());
            break;
        case Kind::PlayLimit: {
            const auto& limits = CornerSettings::kPlayLimits;
            auto at = std::find(limits.begin(), limits.end(), CornerSettings::PlayLimitMinutes());
            // A stored limit that is not in the list counts as the first entry, so the press moves
            // to the second.
            const size_t i = at == limits.end() ? 0 : static_cast<size_t>(at - limits.begin());
            CornerSettings::SetPlayLimitMinutes(limits[(i + 1) % limits.size()]);
            break;
        }
        case Kind::DeletePhotos:
            _deleted = false;
            // Presses one and two only change the question; the third deletes and returns to 0, so
            // 3 is never left behind for label().
            if (++_asking == 3) {
                _asking = 0;
                DeleteAllPhotos();
                _deleted = true;
                ShowOthers();  // nothing left to save
            }
            break;
        case Kind::SavePhotos:
            // A press during an export changes nothing. The job is only created here; Update does
            // the stepping.
            if (!_saving) _saving = std::make_unique<PhotoExport::Job>();
            break;
        case Kind::ResetWorld:
            ColouringSave::Erase(world);
            break;
    }
    Show();
}

// Walks every object in the runtime, so it is kept to language changes and deletions. It calls
// Show, not Act, so buttons cannot set each other off.
void CornerButton::ShowOthers() {
    for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects())
        for (CornerButton* b : go->GetComponents<CornerButton>())
            if (b != this) b->Show();
}

// A half-answered question or an old result does not survive closing and reopening.
void CornerButton::OnEnable() {
    _asking = 0;
    _deleted = false;
    _saved = Saved::No;
    Show();
}

// An export cut short ends through Finish, as a completed one does in SaveSome; with the job gone,
// Update has nothing left to step.
void CornerButton::OnDisable() {
    if (_saving) _saving->Finish();
    _saving.reset();
}

// Photos for a few milliseconds (at least one), then the frame goes on.
void CornerButton::SaveSome() {
    // The clock is read between steps, so one slow photo can overrun the 15 ms.
    constexpr auto kBudget = std::chrono::milliseconds(15);
    const auto start = std::chrono::steady_clock::now();
    bool more = true;
    // `more` tells the two ways out apart: false when the job has run dry, true when only the time
    // ran out and the next frame goes on.
    while ((more = _saving->Step()) && std::chrono::steady_clock::now() - start < kBudget) {
    }
    if (!more) {
        _saving->Finish();
        // One failed photo is enough for the failure label, even if the others were saved.
        _saved = _saving->result().failed > 0 ? Saved::Failed : Saved::Here;
        // Must be read before the reset below destroys the job and its result.
        _savedIn = PhotoExport::Shown(_saving->result().folder);
        _saving.reset();
    }
    Show();
}

void CornerButton::Update() {
    if (_saving) SaveSome();
    // The timer runs only while a question or "Photos deleted" is showing; both fall back to the
    // resting label after kConfirmSeconds.
    if (_asking == 0 && !_deleted) return;
    _idle += Engine::Time::unscaledDeltaTime();
    if (_idle < kConfirmSeconds) return;
    _asking = 0;
    _deleted = false;
    Show();
}

ENGINE_REGISTER(CornerButton) {
    type.Method("Act", &CornerButton::Act);
}

}  // namespace StudioWorbel::WorbelColors
