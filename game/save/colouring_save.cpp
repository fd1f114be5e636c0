/*
 * Stores each world's ColouringState as one JSON file and hands it back only when every check
 * passes. Write wraps the state with a format name, a version and a hash; Read unwraps it in the
 * order folder, file, JSON, format, version, hash and world name, stopping at the first mismatch.
 * Nothing is kept in memory between calls: each one works out the paths again from the persistent
 * data path. Reasons go back to the caller through `why`, while the cleanup of temporaries logs
 * its own failures.
 */
#include "game/save/colouring_save.h"

#include <filesystem>
#include <system_error>

#include "engine/core/json_utility.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/platform/application.h"
#include "engine/platform/data_file.h"
#include "engine/platform/files.h"
#include "engine/platform/hash128.h"

namespace StudioWorbel::WorbelColors {

namespace {

// The state is nested so that the hash can cover it alone; a hash cannot include itself.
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

// Hashes the state serialised afresh, not the bytes on disk, so the layout of the file does not
// matter. Changing the fields of ColouringState changes this text, and older saves then stop
// matching; raising VERSION along with it makes Read report them as another version instead of
// damaged.
std::string CheckOf(const ColouringState& state) {
    return Engine::Hash128::Compute(Engine::JsonUtility::ToJson(state)).ToString();
}

}  // namespace

std::string ColouringSave::Path(const std::string& world) {
    return Engine::Application::PersistentDataPath() + "/saves/" + world + ".json";
}

std::optional<std::filesystem::path> ColouringSave::Folder(std::string& why) {
    const std::string root = Engine::Application::PersistentDataPath();
    const std::filesystem::path saves = std::filesystem::path(root) / "saves";
    std::optional<std::filesystem::path> folder = Engine::FolderInside(saves, root);
    if (!folder) why = "the saves folder \"" + saves.string() + "\" leads out of the data folder";
    return folder;
}

bool ColouringSave::Write(const ColouringState& state, std::string& why) {
    // The folder is made first and resolved afterwards; the file is then written under the
    // resolved path, not under the one from Path().
    const std::filesystem::path saves = std::filesystem::path(Path(state.world)).parent_path();
    if (!Engine::EnsureDirectory(saves)) {
        why = "the folder \"" + saves.string() + "\" cannot be made";
        return false;
    }
    const std::optional<std::filesystem::path> folder = Folder(why);
    if (!folder) return false;
    const std::filesystem::path path = *folder / (state.world + ".json");
    // Aggregate initialisation: the values must follow the member order of SaveFile.
    SaveFile file{FORMAT, VERSION, CheckOf(state), state};
    if (Engine::WriteAllTextAtomic(path, Engine::JsonUtility::ToJson(file, true))) return true;
    why = "\"" + path.string() + "\" cannot be written";
    return false;
}

std::optional<ColouringState> ColouringSave::Read(const std::string& world, std::string& why) {
    const std::optional<std::filesystem::path> folder = Folder(why);
    if (!folder) return std::nullopt;
    const Engine::DataFileRead text =
        Engine::ReadDataFile(*folder / (world + ".json"), Engine::DataFileLimit::kSave);
    if (!text) {
        // A missing file is the normal case for a world not coloured yet, so it gets its own short
        // wording.
        why = text.fault == Engine::DataFileFault::Missing ? "no save" : "the save " + text.error;
        return std::nullopt;
    }
    std::string error;
    std::optional<SaveFile> file = Engine::JsonUtility::FromJson<SaveFile>(text.bytes, &error);
    if (!file) {
        why = "unreadable: " + error;
        return std::nullopt;
    }
    if (file->format != FORMAT) {
        why = "not a colouring save";
        return std::nullopt;
    }
    // Tested before the hash, because another version may serialise its state differently and
    // would otherwise be called damaged.
    if (file->version != VERSION) {
        why = "saved by version " + std::to_string(file->version) + ", this is version " +
              std::to_string(VERSION);
        return std::nullopt;
    }
    if (file->check != CheckOf(file->state)) {
        why = "damaged (its check does not match)";
        return std::nullopt;
    }
    // The hash proves only that the state is intact, not that it belongs here: a save of "Beach"
    // renamed to Forest.json passes it and is refused at this step.
    if (file->state.world != world) {
        why = "belongs to world \"" + Engine::Log::Clip(file->state.world) + "\"";
        return std::nullopt;
    }
    // A member of a local optional is not moved implicitly on return; without std::move the whole
    // state would be copied.
    return std::move(file->state);
}

void ColouringSave::Erase(const std::string& world) {
    // Only a regular file of a saves folder inside the data folder: never through a link out of it.
    const std::filesystem::path path = Path(world);
    // A failed removal is not reported to the caller.
    std::string ignored;
    Engine::RemoveFileIn(path.parent_path(), Engine::Application::PersistentDataPath(),
                         path.filename().string(), ignored);
}

int ColouringSave::RemoveAbandonedTemporaries() {
    std::string why;
    const std::optional<std::filesystem::path> folder = Folder(why);
    if (!folder) return 0;
    // Names are collected first and removed afterwards, so the folder does not change while it is
    // being iterated.
    std::vector<std::string> abandoned;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened, such as one not made yet, gives an empty loop
    // instead of an exception.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(*folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Both conditions are needed: the temporary must stand for a .json file, and its writer
        // must have abandoned it.
        if (Engine::AtomicWriteTarget(name).ends_with(".json") && Engine::IsAbandonedTemporary(name))
            abandoned.push_back(name);
    }
    int removed = 0;
    for (const std::string& name : abandoned) {
        std::string error;
        // One failure does not stop the rest and is not counted: of three names with one refused,
        // the result is 2.
        if (Engine::RemoveFileIn(*folder, Engine::Application::PersistentDataPath(), name, error))
            ++removed;
        else
            Engine::Log::Warning("Colouring saves: the unfinished save " + name +
                                 " cannot be removed: " + error);
    }
    return removed;
}

}  // namespace StudioWorbel::WorbelColors
