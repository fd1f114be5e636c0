#include "engine/platform/settings.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/platform/application.h"
#include "engine/platform/log.h"

namespace Engine {
namespace {

// The variant index is the kind column of the table: 0 int, 1 float, 2 string.
using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "settings.sqlite";
// How long a statement waits for another process's transaction on the store (a second copy of the game,
// tests side by side) before it gives up. A write takes milliseconds; a loaded machine's fsync can take
// longer than a second.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

class Statement;

// `values` is what getters see and `pending` is what the file still lacks; Change() updates both.
// `opened` with a null `db` is the memory-only state, so the two fields must be tested separately.
struct Store {
    bool opened = false;
    sqlite3* db = nullptr;  // null after open means memory only for this session
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::optional<Value>, std::less<>> pending;  // nullopt: delete
    // Set by DeleteAll(): the rows in the file go first, then `pending` is applied on top.
    bool clearAll = false;
    // Prepared when the store opens: a store they cannot be prepared on is not used at all.
    std::unique_ptr<Statement> upsert, remove, clear;

    // Defined after Statement, because destroying the unique_ptr members needs the complete type.
    ~Store();
    void CloseDatabase();
};

Store& TheStore() {
    static Store store;
    return store;
}

// Owns one prepared statement. The constructor keeps the result code instead of throwing, so check
// Ok() before stepping. After a failed prepare the pointer is null, which sqlite3_finalize
// accepts.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK; }
    int PrepareResult() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }
    void BindText(int index, std::string_view text) const {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the view may end after the call. The
        // explicit length means it needs no terminating zero.
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Closes without saving: queued changes reach the file only through Save() or Close().
Store::~Store() {
    CloseDatabase();
}

void Store::CloseDatabase() {
    // The statements belong to the connection and are finalized before it is closed. Clearing `db`
    // afterwards makes a second call harmless.
    upsert.reset();
    remove.reset();
    clear.reset();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

// The message of the call that just failed, read before a later call can replace it.
std::string ErrorOf(sqlite3* db, int rc) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite says "not an error" when the connection's last call succeeded; the text for the code
    // itself is then more useful.
    if (message == "not an error" || message.empty()) message = sqlite3_errstr(rc);
    return message;
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Replaces the kind along with the value, since a key may be set again with another type.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kRemove = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM settings";

// Foreign: a database that is not a settings store; it is neither read, moved nor changed.
enum class OpenOutcome { Ok, Corrupt, Foreign, Unavailable };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Ok;
    std::string reason;
};

bool FileExists(const std::string& path) {
    // lstat also finds a link whose target is missing, so such a name counts as taken.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Faults of the file's content (or of reading it at all) mean the file is unusable; a busy lock or a
// folder we cannot write to says nothing about the file and must not get it moved aside.
OpenResult Classify(int rc, sqlite3* db, bool fileExisted) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Extended codes keep the primary code in the low eight bits: SQLITE_IOERR_READ, 266, gives
    // 10, SQLITE_IOERR.
    int primary = rc & 0xff;
    // The codes in the second group point to the file only if it was there before opening. With no
    // file they speak of the folder, and there is nothing to move aside.
    bool contentFault = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
                        (fileExisted && (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
                                         primary == SQLITE_IOERR || primary == SQLITE_AUTH));
    return {contentFault ? OpenOutcome::Corrupt : OpenOutcome::Unavailable, reason};
}

// Expects the column order of ReadAll's query: kind at 1, value at 2. nullopt makes ReadAll leave
// the row out.
std::optional<Value> ReadValue(sqlite3_stmt* row) {
    int kind = sqlite3_column_int(row, 1);
    switch (kind) {
        case 0: {
            sqlite3_int64 number = sqlite3_column_int64(row, 2);
            // The range is tested on 64 bits before narrowing: a stored 3000000000 is rejected,
            // not wrapped to a negative number.
            if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || number < std::numeric_limits<int>::min() ||
                number > std::numeric_limits<int>::max())
                return std::nullopt;
            return Value(std::in_place_index<0>, static_cast<int>(number));
        }
        case 1:
            // SQLite stores NaN as NULL.
            if (sqlite3_column_type(row, 2) == SQLITE_NULL)
                return Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
            return Value(std::in_place_index<1>, static_cast<float>(sqlite3_column_double(row, 2)));
        case 2: {
            // Text before size: the text call may convert the value, and the size then counts the
            // converted bytes. A NULL gives a null pointer and size 0, read as an empty string.
            const unsigned char* text = sqlite3_column_text(row, 2);
            int size = sqlite3_column_bytes(row, 2);
            return Value(std::in_place_index<2>,
                         std::string(reinterpret_cast<const char*>(
                                         text ? text : reinterpret_cast<const unsigned char*>("")),
                                     static_cast<size_t>(size)));
        }
        default:
            return std::nullopt;
    }
}

enum class Shape { Empty, Ours, Foreign };

// What the database holds: nothing yet, exactly a settings store (the table and its key index), or
// something else, described in `what`. A failed read leaves its code in `rc` (the caller classifies it).
Shape ShapeOf(sqlite3* db, std::string& what, int& rc) {
    // Ordered by rowid so that the first unexpected object reported is the same each time.
    Statement schema(db, "SELECT type, name, tbl_name FROM sqlite_master ORDER BY rowid");
    if (!schema.Ok()) {
        rc = schema.PrepareResult();
        // The shape means nothing when `rc` holds an error, so the caller must test `rc` first.
        return Shape::Foreign;
    }
    bool table = false, empty = true;
    std::string stranger;  // the first object that is not part of a settings store
    while ((rc = sqlite3_step(schema.Get())) == SQLITE_ROW) {
        empty = false;
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(schema.Get(), column);
            return std::string(value ? reinterpret_cast<const char*>(value) : "");
        };
        // SQLite itself creates the index sqlite_autoindex_settings_1 for the text primary key, so
        // that one is accepted beside the table.
        const std::string type = text(0), name = text(1), owner = text(2);
        if (type == "table" && name == "settings") {
            table = true;
        } else if (name == "settings") {
            stranger = "\"settings\" is a " + type;  // what a reader of the file would look for first
        } else if (!(type == "index" && name == "sqlite_autoindex_settings_1" && owner == "settings") &&
                   stranger.empty()) {
            stranger = "it holds a " + type + " named \"" + name + "\"";
        }
    }
    if (rc != SQLITE_DONE) return Shape::Foreign;
    rc = SQLITE_OK;
    if (empty) return Shape::Empty;
    if (!stranger.empty() || !table) {
        what = stranger.empty() ? "it holds no settings table" : stranger;
        return Shape::Foreign;
    }
    // The columns, in order: key TEXT, the primary key, NOT NULL; kind INTEGER NOT NULL; value.
    Statement columns(db,
                      "SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings') ORDER BY cid");
    std::string found;
    while (columns.Ok() && sqlite3_step(columns.Get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(columns.Get(), 0);
        const unsigned char* type = sqlite3_column_text(columns.Get(), 1);
        // Each column adds its name, type, and the not-null and primary-key digits: the key column
        // gives "key TEXT 11;". The value column has no declared type, hence the two spaces in the
        // expected text.
        found += std::string(name ? reinterpret_cast<const char*>(name) : "") + " " +
                 (type ? reinterpret_cast<const char*>(type) : "") + " " +
                 std::to_string(sqlite3_column_int(columns.Get(), 2)) +
                 std::to_string(sqlite3_column_int(columns.Get(), 3)) + ";";
    }
    if (found != "key TEXT 11;kind INTEGER 10;value  00;") {
        what = "its settings table has another shape";
        return Shape::Foreign;
    }
    return Shape::Ours;
}

// A write that changes nothing: the journal must be creatable and the file writable, or every Save would
// fail.
std::string ProbeWrite(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Another copy of the game still writing after the busy wait says nothing about this file: it is
    // used, and a Save that meets the lock again keeps its changes for the next one.
    if (IsBusy(rc)) return {};
    if (rc != SQLITE_OK) return ErrorOf(db, rc);
    int version = 0;
    {
        Statement read(db, "PRAGMA user_version");
        if (read.Ok() && sqlite3_step(read.Get()) == SQLITE_ROW) version = sqlite3_column_int(read.Get(), 0);
    }
    // Setting the same version dirties the header page, which needs the journal.
    rc = sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr, nullptr,
                      nullptr);
    std::string reason = rc == SQLITE_OK ? std::string() : ErrorOf(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return reason;
}

// On an error `rc` holds its code and the map may be partly filled, so the caller must discard it.
std::map<std::string, Value, std::less<>> ReadAll(sqlite3* db, int& rc) {
    std::map<std::string, Value, std::less<>> values;
    Statement select(db, "SELECT key, kind, value FROM settings");
    if (!select.Ok()) {
        rc = select.PrepareResult();
        return values;
    }
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select.Get(), 0);
        if (!key) continue;
        std::optional<Value> value = ReadValue(select.Get());
        if (value)
            values.emplace(std::string(reinterpret_cast<const char*>(key),
                                       static_cast<size_t>(sqlite3_column_bytes(select.Get(), 0))),
                           std::move(*value));
    }
    if (rc != SQLITE_DONE) return values;
    rc = SQLITE_OK;
    return values;
}

OpenResult TryOpen(Store& store) {
    bool existed = FileExists(store.path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(store.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenResult result) {
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(Classify(rc, db, existed));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    {
        Statement check(db, "PRAGMA integrity_check(1)");
        if (!check.Ok()) return fail(Classify(check.PrepareResult(), db, existed));
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return fail(Classify(rc, db, existed));
        const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
        std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (text != "ok") {
            std::replace(text.begin(), text.end(), '\n', ' ');  // one log line
            return fail({OpenOutcome::Corrupt, "integrity check: " + text});
        }
    }
    std::string what;
    const Shape shape = ShapeOf(db, what, rc);
    if (rc != SQLITE_OK) return fail(Classify(rc, db, existed));
    if (shape == Shape::Foreign) return fail({OpenOutcome::Foreign, what});
    std::string reason;
    if (shape == Shape::Ours) {
        store.values = ReadAll(db, rc);
        if (rc != SQLITE_OK) {
            store.values.clear();
            return fail(Classify(rc, db, existed));
        }
        reason = ProbeWrite(db);
    } else if (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        reason = ErrorOf(db, rc);
    }
    if (!reason.empty()) return fail({OpenOutcome::Unavailable, reason});
    store.upsert = std::make_unique<Statement>(db, kUpsert);
    store.remove = std::make_unique<Statement>(db, kRemove);
    store.clear = std::make_unique<Statement>(db, kClear);
    for (const Statement* statement : {store.upsert.get(), store.remove.get(), store.clear.get()})
        if (!statement->Ok()) {
            reason = ErrorOf(db, statement->PrepareResult());
            store.upsert.reset();
            store.remove.reset();
            store.clear.reset();
            return fail({OpenOutcome::Unavailable, reason});
        }
    store.db = db;
    return {};
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // Fixed width from year to second, so the kept copies sort by age as text.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves the store and its journal files aside, keeping them together so the kept copy stays consistent and
// a stale journal can never be applied to the fresh store. Returns the new name, empty on failure.
std::string MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string aside = base;
    // A second move within the same second gets "-2", the next "-3". Journal names are tested too,
    // so the moved file is never paired with an older copy's journal.
    for (int n = 2; FileExists(aside) || FileExists(aside + "-journal") || FileExists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code error;
    // The main file goes first: if it cannot be moved, its journals stay with it.
    std::filesystem::rename(path, aside, error);
    if (error) return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (!FileExists(path + suffix)) continue;
        std::filesystem::rename(path + suffix, aside + suffix, error);
        // A journal left behind would be rolled back into the fresh store; removing it is the lesser loss.
        if (error) std::filesystem::remove(path + suffix, error);
    }
    return aside;
}

// The way in for reads and changes: opens the store on first use and returns it in either state,
// with a database or memory only. Problems are logged here once, not at each access.
Store& Opened() {
    Store& store = TheStore();
    if (store.opened) return store;
    // Set before the attempt, so a failed open is not repeated by later calls. Close() resets it.
    store.opened = true;
    store.path = Application::PersistentDataPath() + "/" + kFileName;
    OpenResult result = TryOpen(store);
    if (result.outcome == OpenOutcome::Corrupt) {
        std::string aside = MoveAside(store.path);
        if (aside.empty()) {
            Log::Error("Stored settings: \"" + store.path + "\" is unreadable or corrupt (" + result.reason +
                       ") and cannot be moved aside; settings are kept in memory only");
            return store;
        }
        Log::Error("Stored settings: \"" + store.path + "\" is unreadable or corrupt (" + result.reason +
                   "); kept as \"" + aside + "\" and replaced by an empty store");
        // The path is free now, so this normally creates an empty store. If it fails as well, the
        // second result is the one reported below.
        result = TryOpen(store);
    }
    if (result.outcome == OpenOutcome::Foreign)
        Log::Error("Stored settings: \"" + store.path + "\" is not a settings store (" + result.reason +
                   "); it is left as it is and settings are kept in memory for this run");
    else if (result.outcome != OpenOutcome::Ok)
        Log::Error("Stored settings: cannot write to \"" + store.path + "\" (" + result.reason + "); " +
                   (store.values.empty() ? "" : "its values are read but ") +
                   "settings are kept in memory for this run");
    return store;
}

// A value sets the key, nullopt deletes it. The map gets a copy first, because the last line moves
// the value into the queue.
void Change(std::string_view key, std::optional<Value> value) {
    Store& store = Opened();
    if (value)
        store.values.insert_or_assign(std::string(key), *value);
    else if (auto found = store.values.find(key); found != store.values.end())
        store.values.erase(found);
    // One entry per key, the latest winning: setting a key to 3 and then 5 writes only 5. A delete
    // is queued even if the key is not in the map.
    store.pending.insert_or_assign(std::string(key), std::move(value));
}

// Null when the key is absent or holds another type, with no conversion between types. The pointer
// aims into the map and ends with the next change that removes or replaces the value.
template <typename T>
const T* Find(std::string_view key) {
    Store& store = Opened();
    auto found = store.values.find(key);
    return found == store.values.end() ? nullptr : std::get_if<T>(&found->second);
}

// Runs one prepared statement to its end; the error (read from this call) goes to `reason`.
bool Run(sqlite3* db, sqlite3_stmt* statement, std::string& reason) {
    // These statements return no rows, so a single step completes them.
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) reason = ErrorOf(db, rc);
    // Makes the statement ready for its next use, after a failure as well, and comes after the
    // message has been read.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

// Returns the reason when the changes could not be written, empty on success.
std::string WritePending(Store& store) {
    sqlite3* db = store.db;
    std::string reason;
    if (int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return ErrorOf(db, rc);
    // The clear must run before the queue: DeleteAll() followed by SetInt() has to leave the new
    // row in the file.
    bool ok = !store.clearAll || Run(db, store.clear->Get(), reason);
    for (auto entry = store.pending.begin(); ok && entry != store.pending.end(); ++entry) {
        const auto& [key, value] = *entry;
        Statement& statement = value ? *store.upsert : *store.remove;
        sqlite3_stmt* stmt = statement.Get();
        // A reset keeps the old bindings; this drops those of the previous entry.
        sqlite3_clear_bindings(stmt);
        statement.BindText(1, key);
        if (value) {
            // The index is stored and later selects the case in ReadValue(), so reordering the
            // variant's types would misread existing files.
            sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
            if (const int* number = std::get_if<0>(&*value)) sqlite3_bind_int(stmt, 3, *number);
            // Widening to double is exact, so the narrowing in ReadValue() gives back the same
            // float.
            if (const float* number = std::get_if<1>(&*value)) sqlite3_bind_double(stmt, 3, *number);
            if (const std::string* text = std::get_if<2>(&*value)) statement.BindText(3, *text);
        }
        ok = Run(db, stmt, reason);
    }
    if (ok) {
        if (int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            reason = ErrorOf(db, rc);
            ok = false;
        }
    }
    // Some errors make SQLite roll back by itself. Autocommit is off only while a transaction is
    // still open, and only then is there something to undo.
    if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok ? std::string() : reason;
}

}  // namespace

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    // A key stored as a float or string yields the default, just like a missing one.
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int value) {
    Change(key, Value(std::in_place_index<0>, value));
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    Change(key, Value(std::in_place_index<1>, value));
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    Change(key, Value(std::in_place_index<2>, std::string(value)));
}

bool StoredSettings::HasKey(std::string_view key) {
    // True for a value of whichever type, so it can hold where GetInt() still returns its default.
    return Opened().values.contains(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

void StoredSettings::DeleteAll() {
    Store& store = Opened();
    store.values.clear();
    // Queued changes are dropped because the clear would wipe them anyway. Those made after this
    // call are queued anew and survive it.
    store.pending.clear();
    store.clearAll = true;
}

bool StoredSettings::Save() {
    // Not Opened(): saving untouched settings must not create a file.
    Store& store = TheStore();
    if (!store.opened || (store.pending.empty() && !store.clearAll)) return true;
    // Memory-only sessions were reported when the store was opened.
    if (!store.db) return false;
    // On failure the queue and the clear flag stay as they are, so the next Save() tries the same
    // changes again.
    if (std::string reason = WritePending(store); !reason.empty()) {
        Log::Error("Stored settings: cannot save to \"" + store.path + "\" (" + reason + ")");
        return false;
    }
    store.pending.clear();
    store.clearAll = false;
    return true;
}

void StoredSettings::Close() {
    Store& store = TheStore();
    if (!store.opened) return;
    // Must come before the database is closed. Its result is not used: the maps are emptied below
    // either way.
    Save();
    store.CloseDatabase();
    // The next access opens the store afresh and asks for the data path again, so a changed folder
    // takes effect then.
    store.opened = false;
    store.path.clear();
    store.values.clear();
    store.pending.clear();
    store.clearAll = false;
}

}  // namespace Engine
