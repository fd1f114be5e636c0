// StoredSettings: the game's persistent key-value store of ints, floats and strings.
//
//   StoredSettings::SetInt("countState", 3);
//   int count = StoredSettings::GetInt("countState", 0);
//   StoredSettings::Save();
//
// The store is the file "settings.sqlite" in Application::PersistentDataPath(), opened on first use.
// Reads and writes work on an in-memory copy; Save() writes the changes since the last save in one
// transaction, and costs nothing when there are none. Close() saves and closes the file (the frame loop
// calls it at quit); the next call reopens it, from the data folder current at that time. Changes not
// saved when the process dies are lost.
//
// A value keeps its kind: GetInt on a key stored with SetFloat or SetString returns the default, as does
// any getter on a missing key. Keys are arbitrary text, stored verbatim.
//
// A store file that cannot be read, is not a database or fails its integrity check is reported once with
// Log::Error, kept beside the store as "settings.sqlite.corrupt-<UTC timestamp>", and replaced by an empty
// store. Opening also checks that the store can be written (a write that changes nothing, and the
// statements Save uses, prepared) and that it holds exactly a settings table: a read-only file or folder
// keeps its values readable, a database of anything else (other tables, a "settings" view or trigger, a
// table of another shape) is left untouched, and in both cases the settings live in memory for the run,
// with one Log::Error line that says why. So does a store no file can be made for.
//
// Two copies of the game on one data folder share the store: each writes only the keys it changed, and a
// statement that meets the other's transaction waits for it (up to 5 s) instead of failing with
// "database is locked"; a save that still cannot get the lock keeps its changes for the next Save (and
// the one at quit), and opening a busy store still uses it. So nothing is lost; of two copies changing
// the same key, the later save wins.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

class StoredSettings {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes pending changes. False if they could not be written (reported with Log::Error); they then
    // stay pending for the next Save.
    static bool Save();
    static void Close();
};

}  // namespace Engine
