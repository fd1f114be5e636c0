// ColouringSave: the stored colouring of one world, so that a child who leaves (or whose device kills the
// app) comes back to the world as it was.
//
//     ColouringState state = ...;                       // what the keeper read off the scene
//     ColouringSave::Write(state);                      // "<data>/saves/<world>.json", atomically
//     std::string why;
//     std::optional<ColouringState> back = ColouringSave::Read("Forest", why);   // nullopt: `why` says
//     ColouringSave::Erase("Forest");                   // the world was finished: next time starts fresh
//
// The file is JSON: a format name, a version, the state and a 128-bit hash of the state's own JSON. A file
// that is missing, of another format or version, not JSON, truncated, or whose hash does not match reads
// as nothing, and `why` names the reason in a few words. Writes go through a temporary file that is
// flushed and renamed over the old one, so a process killed at any moment leaves either the previous save
// or the new one, never a mix. Whether the names in a state still fit the scene is the keeper's check.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace StudioWorbel::WorbelColors {

struct SavedPart {
    std::string name;
    std::string color;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("color", color);
    }
};

struct SavedObject {
    std::string name;
    bool finished = false;
    std::vector<SavedPart> parts;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("finished", finished);
        v("parts", parts);
    }
};

struct ColouringState {
    std::string world;
    std::string current;  // the object being painted
    std::vector<SavedObject> objects;

    template <class V>
    void Fields(V& v) {
        v("world", world);
        v("current", current);
        v("objects", objects);
    }
};

class ColouringSave {
public:
    static constexpr const char* FORMAT = "worbel-colors colouring";
    static constexpr int VERSION = 1;

    // "<persistent data>/saves/<world>.json".
    static std::string Path(const std::string& world);
    // The saves folder with its links resolved, or nullopt (with `why`) when it leads out of the data
    // folder: a "saves" that links elsewhere is neither read nor written, so a stale save there that
    // Erase may not delete is never resumed either.
    static std::optional<std::filesystem::path> Folder(std::string& why);
    // False, with the reason, when the folder or the file cannot be written (the old save, if any, stays).
    static bool Write(const ColouringState& state, std::string& why);
    static bool Write(const ColouringState& state) {
        std::string ignored;
        return Write(state, ignored);
    }
    // A save larger than DataFileLimit::kSave (1 MiB; a real one is a few kilobytes), or anything that is
    // not a regular file, is refused unread and `why` says so.
    static std::optional<ColouringState> Read(const std::string& world, std::string& why);
    static void Erase(const std::string& world);
    // Removes the ".<world>.json.tmp-<pid>-<n>" files that writers killed mid-write left in the saves
    // folder (those of running processes stay); returns how many.
    static int RemoveAbandonedTemporaries();
};

}  // namespace StudioWorbel::WorbelColors
