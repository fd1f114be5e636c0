/*
 * Exercises StoredSettings against a real settings.sqlite in a throw-away folder, checking the
 * values read back, the errors logged and the files left on disk. Each test makes a
 * ScopedDataFolder before it touches the store, because the store is state shared by the whole
 * process and its path has to be redirected first. Values are then set, written by Save or Close,
 * and read again; Close matters because the next access has to open the file anew. Where errors
 * are counted, LogCapture is made only after the setup, so the count covers just the steps under
 * test.
 */
#include "engine/platform/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "platform_test_support.h"

namespace Engine {
namespace {

using PlatformTest::ScopedDataFolder;

// Matches by prefix, so a test needn't know how the rest of the name is formed. Directory order is
// unspecified and subfolders are not searched, so index the result only after checking its size.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("settings.sqlite.corrupt-")) found.push_back(entry.path());
    }
    return found;
}

// Nothing is saved here: the reads must see values that were set but not yet written.
TEST(StoredSettings, DefaultsForMissingKeysAndOtherKinds) {
    ScopedDataFolder data;
    EXPECT_EQ(StoredSettings::GetInt("missing", 7), 7);
    EXPECT_EQ(StoredSettings::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(StoredSettings::GetString("missing", "none"), "none");
    EXPECT_FALSE(StoredSettings::HasKey("missing"));

    StoredSettings::SetInt("count", 3);
    StoredSettings::SetFloat("volume", 0.25f);
    StoredSettings::SetString("name", "Lou");
    // Kinds are never converted, not even int to float: "count" holds 3, yet GetFloat gives the
    // default -1. Each default differs from the stored value, so a conversion would show.
    EXPECT_EQ(StoredSettings::GetFloat("count", -1.0f), -1.0f);
    EXPECT_EQ(StoredSettings::GetString("count", "d"), "d");
    EXPECT_EQ(StoredSettings::GetInt("volume", -1), -1);
    EXPECT_EQ(StoredSettings::GetInt("name", -1), -1);
    EXPECT_TRUE(StoredSettings::HasKey("volume"));

    // Changing the kind of a key replaces the value.
    StoredSettings::SetString("count", "three");
    EXPECT_EQ(StoredSettings::GetInt("count", -1), -1);
    EXPECT_EQ(StoredSettings::GetString("count"), "three");
}

// Covers the full round trip, including values that are easily lost on the way: the int limits,
// NaN, an embedded zero byte, an empty string and a deleted key.
TEST(StoredSettings, ValuesSurviveCloseAndReopen) {
    ScopedDataFolder data;
    EXPECT_TRUE(StoredSettings::Save()) << "nothing to save";
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "settings.sqlite"))
        << "an empty Save opened the store";

    // The limits catch a detour through a narrower type or a float, which cannot hold 2147483647
    // exactly.
    StoredSettings::SetInt("min", std::numeric_limits<int>::min());
    StoredSettings::SetInt("max", std::numeric_limits<int>::max());
    StoredSettings::SetFloat("pi", 3.14159274f);
    // SQLite turns a NaN double into NULL, so this value survives only if the store allows for
    // that. NaN also differs from itself, hence the isnan check below instead of EXPECT_EQ.
    StoredSettings::SetFloat("nan", std::nanf(""));
    // The length is given because the text holds a zero byte: 3 letters, 2 bytes for the accented
    // one, the zero and 4 more letters make 10. Without it the string would end after 5 bytes.
    StoredSettings::SetString("text", std::string("caf\xc3\xa9\0tail", 10));
    StoredSettings::SetString("empty", "");
    StoredSettings::SetInt("gone", 1);
    ASSERT_TRUE(StoredSettings::Save());
    // "gone" is already in the file from the Save above, so Close has to carry the deletion there,
    // not just drop a pending value.
    StoredSettings::DeleteKey("gone");
    StoredSettings::SetInt("late", 9);  // saved by Close
    StoredSettings::Close();
    ASSERT_TRUE(std::filesystem::exists(data.Path() / "settings.sqlite"));

    // No call reopens the store; the first getter after Close does it.
    EXPECT_EQ(StoredSettings::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(StoredSettings::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(StoredSettings::GetFloat("pi"), 3.14159274f);
    EXPECT_TRUE(std::isnan(StoredSettings::GetFloat("nan")));
    EXPECT_EQ(StoredSettings::GetString("text"), std::string("caf\xc3\xa9\0tail", 10));
    // An empty string is a stored value, distinct from a missing key, so the default must not be
    // returned for it.
    EXPECT_TRUE(StoredSettings::HasKey("empty"));
    EXPECT_EQ(StoredSettings::GetString("empty", "default"), "");
    EXPECT_FALSE(StoredSettings::HasKey("gone"));
    EXPECT_EQ(StoredSettings::GetInt("late"), 9);

    // The order within one unsaved batch counts: clearing after the write would lose "after", and
    // not clearing the file would bring "min" back once the store is reopened.
    StoredSettings::DeleteAll();
    StoredSettings::SetInt("after", 1);
    StoredSettings::Close();
    EXPECT_FALSE(StoredSettings::HasKey("min"));
    EXPECT_EQ(StoredSettings::GetInt("after"), 1);
}

TEST(StoredSettings, KeysWithSqlCharactersAreStoredVerbatim) {
    ScopedDataFolder data;
    // Quotes, a statement separator, a comment, LIKE wildcards and a parameter marker: each would
    // change the meaning of a statement or pattern if keys were pasted into it.
    const std::string keys[] = {"it's", "\"quoted\"", "a;b", "'); DROP TABLE settings; --", "%_*", "?1"};
    StoredSettings::SetInt("plain", 1);
    // Every value is its own key plus "!", so a row returned for the wrong key is noticed.
    for (size_t i = 0; i < std::size(keys); ++i) StoredSettings::SetString(keys[i], keys[i] + "!");
    StoredSettings::Close();

    EXPECT_EQ(StoredSettings::GetInt("plain"), 1);
    for (const std::string& key : keys) EXPECT_EQ(StoredSettings::GetString(key), key + "!") << key;
    // These are the parts of "it's" and "a;b" before the special character; finding one would mean
    // a key had been cut there.
    EXPECT_FALSE(StoredSettings::HasKey("it"));
    EXPECT_FALSE(StoredSettings::HasKey("a"));
}

TEST(StoredSettings, GarbageStoreIsReportedOnceKeptAsideAndReplaced) {
    ScopedDataFolder data;
    std::filesystem::path store = data.Path() / "settings.sqlite";
    const std::string garbage = "this is not a database, just some bytes \x01\x02\x03";
    ASSERT_TRUE(WriteAllTextAtomic(store, garbage));

    LogCapture log;
    // The store opens on first access, so this read meets the garbage. It has to give the default
    // and leave a working store behind for the Set and Save that follow.
    EXPECT_EQ(StoredSettings::GetInt("count", 5), 5);
    StoredSettings::SetInt("count", 6);
    EXPECT_EQ(StoredSettings::GetInt("count", 5), 6);
    EXPECT_TRUE(StoredSettings::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, store.string()));

    std::vector<std::filesystem::path> copies = CorruptCopies(data.Path());
    ASSERT_EQ(copies.size(), 1u);
    // The copy set aside must hold the original bytes, so nothing the user had is destroyed.
    EXPECT_EQ(ReadAllText(copies[0]), garbage);

    StoredSettings::Close();
    // The replacement is an ordinary store: it reopens with the saved 6 and adds no second error.
    EXPECT_EQ(StoredSettings::GetInt("count", 5), 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(StoredSettings, DamagedPagesFailTheIntegrityCheck) {
    ScopedDataFolder data;
    // 400 values of 40 bytes are 16000 bytes before keys and overhead, enough to pass the 3 * 4096
    // = 12288 check below and leave several pages to damage.
    for (int i = 0; i < 400; ++i) StoredSettings::SetString("key" + std::to_string(i), std::string(40, 'v'));
    StoredSettings::Close();

    std::filesystem::path store = data.Path() / "settings.sqlite";
    std::optional<std::string> bytes = ReadAllText(store);
    ASSERT_TRUE(bytes && bytes->size() > 3 * 4096u);
    // Starting at 4104 leaves the 100-byte SQLite header at the front intact, so the file still
    // looks like a database and only a check of its contents finds the damage. The step of 97 does
    // not divide 4096, so the hits fall at different offsets from page to page.
    for (size_t i = 4096 + 8; i < bytes->size() - 100; i += 97) (*bytes)[i] = static_cast<char>(0xA5);
    ASSERT_TRUE(WriteAllTextAtomic(store, *bytes));

    LogCapture log;
    // "key1" was stored, but the damaged file is moved aside and replaced by an empty store, so
    // the key is gone.
    EXPECT_FALSE(StoredSettings::HasKey("key1"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(CorruptCopies(data.Path()).size(), 1u);
    StoredSettings::SetInt("fresh", 1);
    StoredSettings::Close();
    EXPECT_EQ(StoredSettings::GetInt("fresh"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(StoredSettings, FailedSaveKeepsChangesForTheNextSave) {
    ScopedDataFolder data;
    // This first Save opens the store while writing still works, so the failure below hits a Save
    // on an open store, not the opening.
    StoredSettings::SetInt("saved", 1);
    ASSERT_TRUE(StoredSettings::Save());

    // A folder where the store's journal goes makes every write transaction fail, even for root.
    std::filesystem::path journal = data.Path() / "settings.sqlite-journal";
    std::filesystem::create_directory(journal);
    LogCapture log;
    StoredSettings::SetInt("pending", 2);
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.sqlite"));
    // "not an error" is SQLite's text for a success code. It would turn up if the message were
    // fetched after a later call, such as a rollback, had reset the error state.
    EXPECT_FALSE(log.Contains("not an error")) << "the message is the failed call's own";

    std::filesystem::remove(journal);
    // Nothing is set again before this call, so "pending" reaches the file only if the failed Save
    // kept it.
    EXPECT_TRUE(StoredSettings::Save());
    StoredSettings::Close();
    EXPECT_EQ(StoredSettings::GetInt("pending"), 2);
    EXPECT_EQ(StoredSettings::GetInt("saved"), 1);
    // A failed write is no sign of corruption, so the file must not have been set aside.
    EXPECT_TRUE(CorruptCopies(data.Path()).empty());
}

// A database made with `sql`, as another program would leave it where the store goes.
void MakeDatabase(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from this helper only; the calling test carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_exec allocates the message, so it has to be released with sqlite3_free, which
    // accepts null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(StoredSettings, AForeignDatabaseIsLeftAsItIsAndSettingsLiveInMemory) {
    // A settings table of this shape is not what the last case is refused for; the expected reason
    // there is the extra table beside it.
    const std::string ours =
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
    // `sql` builds the file, `reason` is text the logged error must contain, and `what` labels the
    // failure trace.
    struct Case {
        const char* what;
        std::string sql;
        const char* reason;
    };
    const Case cases[] = {
        {"settings of another shape", "CREATE TABLE settings (name TEXT, v BLOB);", "another shape"},
        {"a view named settings",
         "CREATE TABLE t (a); CREATE VIEW settings AS SELECT a AS key, 0 AS kind, a AS value FROM t;",
         "\"settings\" is a view"},
        {"a trigger named settings",
         "CREATE TABLE t (a); CREATE TRIGGER settings AFTER INSERT ON t BEGIN SELECT 1; END;",
         "\"settings\" is a trigger"},
        {"another program's tables", "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine');",
         "table named \"notes\""},
        {"a trigger on a settings table",
         ours + "CREATE TABLE spied (k); CREATE TRIGGER spy AFTER INSERT ON settings BEGIN "
                "INSERT INTO spied VALUES (new.key); END;",
         "table named \"spied\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedDataFolder data;
        const std::filesystem::path store = data.Path() / "settings.sqlite";
        MakeDatabase(store, c.sql);
        const std::optional<std::string> before = ReadAllText(store);

        LogCapture log;
        StoredSettings::SetInt("countState", 4);
        EXPECT_EQ(StoredSettings::GetInt("countState"), 4) << "the run still has its settings";
        // Save returns false although the value can be read, so a caller can tell that it did not
        // reach the disk.
        EXPECT_FALSE(StoredSettings::Save());
        StoredSettings::Close();
        // Counted after Close, so one line has to cover opening, the failed Save and closing
        // together.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, store.string() + "\" is not a settings store"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory for this run"));
        EXPECT_EQ(ReadAllText(store), before) << "not one byte of it changed";
        EXPECT_TRUE(CorruptCopies(data.Path()).empty()) << "nor was it moved aside";
    }
}

// Whether this process can write `path` (a file, or a new file in a folder) despite its permissions (root
// can). Tried rather than asked: access() answers from the modes alone where the C library emulates the
// file system (the browser build's tests under node), while the real process writes anyway.
bool WritableAnyway(const std::filesystem::path& path) {
    const bool folder = std::filesystem::is_directory(path);
    const std::filesystem::path target = folder ? path / "write-probe" : path;
    // There is no O_TRUNC, so probing an existing file leaves its content alone. O_EXCL makes the
    // open fail if the probe file already exists, so the unlink below removes only what this call
    // created.
    const int fd = ::open(target.c_str(), folder ? O_WRONLY | O_CREAT | O_EXCL : O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    if (folder) ::unlink(target.c_str());
    return true;
}

TEST(StoredSettings, AStoreThatCannotBeWrittenIsReadAndTheRunKeepsChangesInMemory) {
    enum class Block { JournalSlot, ReadOnlyFile, ReadOnlyFolder };
    for (Block block : {Block::JournalSlot, Block::ReadOnlyFile, Block::ReadOnlyFolder}) {
        SCOPED_TRACE(static_cast<int>(block));
        ScopedDataFolder data;
        const std::filesystem::path store = data.Path() / "settings.sqlite";
        // The store is created and closed before the block is set up, so the next access has to
        // open it with the block in place.
        StoredSettings::SetInt("saved", 7);
        StoredSettings::Close();
        const std::optional<std::string> before = ReadAllText(store);
        namespace fs = std::filesystem;
        if (block == Block::JournalSlot) {
            // A journal that cannot be created makes every write fail, even for root.
            fs::create_symlink(data.Path() / "no-such-folder" / "journal",
                               data.Path() / "settings.sqlite-journal");
        } else if (block == Block::ReadOnlyFile) {
            fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            if (WritableAnyway(store)) {
                fs::permissions(store, fs::perms::owner_all);
                continue;  // root ignores file modes; the journal case covers the path
            }
        } else {
            // Execute permission stays so that files inside can still be reached; without write
            // permission no journal can be created beside the store.
            fs::permissions(data.Path(), fs::perms::owner_read | fs::perms::owner_exec);
            if (WritableAnyway(data.Path())) {
                // Write permission has to come back before `continue`, since the folder is deleted
                // at the end of this pass.
                fs::permissions(data.Path(), fs::perms::owner_all);
                continue;
            }
        }

        LogCapture log;
        EXPECT_EQ(StoredSettings::GetInt("saved"), 7) << "its values are still read";
        StoredSettings::SetInt("saved", 8);
        EXPECT_FALSE(StoredSettings::Save());
        EXPECT_EQ(StoredSettings::GetInt("saved"), 8);
        // Close comes while the block still stands, so its own attempt to write is part of the
        // test. Permissions are restored only afterwards, in time for the folder to be removed.
        StoredSettings::Close();
        fs::permissions(data.Path(), fs::perms::owner_all);
        fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line at open, none for each Save";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write to \"" + store.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory for this run"));
        EXPECT_FALSE(log.Contains("not an error"));
        EXPECT_EQ(ReadAllText(store), before);
        EXPECT_TRUE(CorruptCopies(data.Path()).empty());
    }
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Another copy of the game on the same data folder, in the middle of a slow write: it holds the store's
// write lock for `hold` and then commits a value of its own.
std::thread OtherCopyWriting(const std::filesystem::path& store, std::chrono::milliseconds hold,
                             bool& locked) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and on the calling thread, so the lock is
    // already held when this function returns. The settings table must exist by then. Kind 2 is
    // read back as a string, and OR REPLACE lets a second call write the same key.
    locked = sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO settings VALUES ('theirs', 2, 'yes');",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
    // The thread takes over the connection and closes it; the caller has to join the thread.
    return std::thread([db, hold] {
        std::this_thread::sleep_for(hold);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
}

// Two copies of the game on one data folder (a second launch, tests run side by side): a copy that finds
// the store busy waits for the other's write instead of failing with "database is locked" or falling
// back to memory for the run, and neither copy's values are lost.
TEST(StoredSettings, TwoCopiesOnOneStoreWaitForEachOtherAndLoseNothing) {
    ScopedDataFolder data;
    // Saving first creates the table the other copy inserts into, and closing makes the next read
    // open the store while the lock is held.
    StoredSettings::SetInt("mine", 1);
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::Close();
    const std::filesystem::path store = data.Path() / "settings.sqlite";
    LogCapture log;
    bool locked = false;

    // Opened while the other copy writes: the store is still used (not memory only).
    std::thread other = OtherCopyWriting(store, std::chrono::milliseconds(1500), locked);
    ASSERT_TRUE(locked);
    EXPECT_EQ(StoredSettings::GetInt("mine"), 1);
    StoredSettings::SetInt("mine", 2);
    EXPECT_TRUE(StoredSettings::Save());
    // Joined before `other` is assigned again: assigning to a std::thread that is still joinable
    // ends the program.
    other.join();

    // Saving while the other copy writes waits for it.
    other = OtherCopyWriting(store, std::chrono::milliseconds(1500), locked);
    ASSERT_TRUE(locked);
    StoredSettings::SetInt("later", 3);
    EXPECT_TRUE(StoredSettings::Save());
    other.join();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    StoredSettings::Close();
    EXPECT_EQ(StoredSettings::GetInt("mine"), 2);
    EXPECT_EQ(StoredSettings::GetInt("later"), 3);
    EXPECT_EQ(StoredSettings::GetString("theirs"), "yes");

    // Two processes saving as fast as they can: every save of each lands.
    StoredSettings::Close();
    // The store was closed before forking because an SQLite connection must not be carried into a
    // child process. Each child opens its own.
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child reports through its exit code, as a failed EXPECT in it would not reach the
        // parent. It leaves by _exit so that no destructor runs, since that of `data` would delete
        // the folder the other child is using.
        if (children[c] == 0) {
            bool ok = true;
            for (int i = 0; i < 100; ++i) {
                StoredSettings::SetInt("copy" + std::to_string(c) + "-" + std::to_string(i), i);
                // Save stands on the left of && so that it still runs after an earlier failure.
                ok = StoredSettings::Save() && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    // Both children must have finished before the parent reads, or late saves would be missed.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    // The keys run from "copy0-0" to "copy1-99", so the children never overwrite each other. The
    // default -1 lies outside 0 to 99 and marks a lost save.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(StoredSettings::GetInt("copy" + std::to_string(c) + "-" + std::to_string(i), -1), i);
}

}  // namespace
}  // namespace Engine
