#include "game/save/colouring_save.h"

#include <filesystem>
#include <system_error>

#include "engine/core/json_utility.h"
#include "engine/core/reflect.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/hash128.h"

namespace StudioWorbel::WorbelColors {

namespace {

struct SaveFile {
    std::string format;
    int version = 0;
    std::string check;
    ColouringState state;

    template <class V>
    void Fields(V& v) {
        v("format", format);
        v("version", version);
        v("check", check);
        v("state", state);
    }
};

std::string CheckOf(const ColouringState& state) {
    return Engine::Hash128::Compute(Engine::JsonUtility::ToJson(state)).ToString();
}

}  // namespace

std::string ColouringSave::Path(const std::string& world) {
    return Engine::Application::PersistentDataPath() + "/saves/" + world + ".json";
}

bool ColouringSave::Write(const ColouringState& state) {
    const std::filesystem::path path = Path(state.world);
    if (!Engine::EnsureDirectory(path.parent_path())) return false;
    SaveFile file{FORMAT, VERSION, CheckOf(state), state};
    return Engine::WriteAllTextAtomic(path, Engine::JsonUtility::ToJson(file, true));
}

std::optional<ColouringState> ColouringSave::Read(const std::string& world, std::string& why) {
    const std::optional<std::string> text = Engine::ReadAllText(Path(world));
    if (!text) {
        why = "no save";
        return std::nullopt;
    }
    std::string error;
    std::optional<SaveFile> file = Engine::JsonUtility::FromJson<SaveFile>(*text, &error);
    if (!file) {
        why = "unreadable: " + error;
        return std::nullopt;
    }
    if (file->format != FORMAT) {
        why = "not a colouring save";
        return std::nullopt;
    }
    if (file->version != VERSION) {
        why = "saved by version " + std::to_string(file->version) + ", this is version " +
              std::to_string(VERSION);
        return std::nullopt;
    }
    if (file->check != CheckOf(file->state)) {
        why = "damaged (its check does not match)";
        return std::nullopt;
    }
    if (file->state.world != world) {
        why = "belongs to world \"" + file->state.world + "\"";
        return std::nullopt;
    }
    return std::move(file->state);
}

void ColouringSave::Erase(const std::string& world) {
    // Only a regular file of a saves folder inside the data folder: never through a link out of it.
    const std::filesystem::path path = Path(world);
    std::string ignored;
    Engine::RemoveFileIn(path.parent_path(), Engine::Application::PersistentDataPath(),
                         path.filename().string(), ignored);
}

}  // namespace StudioWorbel::WorbelColors
