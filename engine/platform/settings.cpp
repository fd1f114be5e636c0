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
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace Engine {
namespace {

// The variant index is the kind column of the table: 0 int, 1 float, 2 string.
using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "settings.sqlite";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

struct Store {
    bool opened = false;
    sqlite3* db = nullptr;  // null after open means memory only for this session
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::optional<Value>, std::less<>> pending;  // nullopt: delete
    bool clearAll = false;

    ~Store() {
        if (db) sqlite3_close_v2(db);
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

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
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

enum class OpenOutcome { Ok, Corrupt, Unavailable };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Ok;
    std::string reason;
};

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Faults of the file's content (or of reading it at all) mean the file is unusable; a busy lock or a
// folder we cannot write to says nothing about the file and must not get it moved aside.
OpenResult Classify(int rc, sqlite3* db, bool fileExisted) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int primary = rc & 0xff;
    bool contentFault = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
                        (fileExisted && (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
                                         primary == SQLITE_IOERR || primary == SQLITE_AUTH));
    return {contentFault ? OpenOutcome::Corrupt : OpenOutcome::Unavailable, reason};
}

std::optional<Value> ReadValue(sqlite3_stmt* row) {
    int kind = sqlite3_column_int(row, 1);
    switch (kind) {
        case 0: {
            sqlite3_int64 number = sqlite3_column_int64(row, 2);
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
    sqlite3_busy_timeout(db, 1000);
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
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(Classify(rc, db, existed));
    std::map<std::string, Value, std::less<>> values;
    {
        Statement select(db, "SELECT key, kind, value FROM settings");
        // A database with a "settings" table of another shape is not ours to read or to change.
        if (!select.Ok()) {
            int primary = select.PrepareResult() & 0xff;
            if (primary == SQLITE_ERROR) return fail({OpenOutcome::Corrupt, "not a settings store"});
            return fail(Classify(select.PrepareResult(), db, existed));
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
        if (rc != SQLITE_DONE) return fail(Classify(rc, db, existed));
    }
    store.db = db;
    store.values = std::move(values);
    return {};
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves the store and its journal files aside, keeping them together so the kept copy stays consistent and
// a stale journal can never be applied to the fresh store. Returns the new name, empty on failure.
std::string MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int n = 2; FileExists(aside) || FileExists(aside + "-journal") || FileExists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code error;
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

Store& Opened() {
    Store& store = TheStore();
    if (store.opened) return store;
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
        result = TryOpen(store);
    }
    if (result.outcome != OpenOutcome::Ok)
        Log::Error("Stored settings: cannot open \"" + store.path + "\" (" + result.reason +
                   "); settings are kept in memory only");
    return store;
}

void Change(std::string_view key, std::optional<Value> value) {
    Store& store = Opened();
    if (value)
        store.values.insert_or_assign(std::string(key), *value);
    else if (auto found = store.values.find(key); found != store.values.end())
        store.values.erase(found);
    store.pending.insert_or_assign(std::string(key), std::move(value));
}

template <typename T>
const T* Find(std::string_view key) {
    Store& store = Opened();
    auto found = store.values.find(key);
    return found == store.values.end() ? nullptr : std::get_if<T>(&found->second);
}

// Returns the reason when the changes could not be written, empty on success.
std::string WritePending(Store& store) {
    sqlite3* db = store.db;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    bool ok = true;
    if (store.clearAll) ok = sqlite3_exec(db, "DELETE FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK;
    Statement upsert(db,
                     "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    Statement remove(db, "DELETE FROM settings WHERE key = ?1");
    ok = ok && upsert.Ok() && remove.Ok();
    for (auto entry = store.pending.begin(); ok && entry != store.pending.end(); ++entry) {
        const auto& [key, value] = *entry;
        sqlite3_stmt* stmt = value ? upsert.Get() : remove.Get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        (value ? upsert : remove).BindText(1, key);
        if (value) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
            if (const int* number = std::get_if<0>(&*value)) sqlite3_bind_int(stmt, 3, *number);
            if (const float* number = std::get_if<1>(&*value)) sqlite3_bind_double(stmt, 3, *number);
            if (const std::string* text = std::get_if<2>(&*value)) upsert.BindText(3, *text);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return {};
    std::string reason = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return reason;
}

}  // namespace

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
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
    return Opened().values.contains(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

void StoredSettings::DeleteAll() {
    Store& store = Opened();
    store.values.clear();
    store.pending.clear();
    store.clearAll = true;
}

bool StoredSettings::Save() {
    Store& store = TheStore();
    if (!store.opened || (store.pending.empty() && !store.clearAll)) return true;
    // Memory-only sessions were reported when the store was opened.
    if (!store.db) return false;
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
    Save();
    if (store.db) sqlite3_close_v2(store.db);
    store.db = nullptr;
    store.opened = false;
    store.path.clear();
    store.values.clear();
    store.pending.clear();
    store.clearAll = false;
}

}  // namespace Engine
