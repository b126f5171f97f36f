/*
 * Keeps preferences in a map that answers reads, with an SQLite table behind it that receives the
 * writes. The first getter, setter or delete goes through EnsureOpen, which has TryOpen check the
 * file, load its rows into values_ and prepare the write statements. A write changes values_
 * first, then runs its prepared statement if db_ is set, then raises changed. A null db_ after
 * EnsureOpen means memory-only operation. A damaged file is closed, moved aside by MoveAside and
 * opened afresh once.
 */
#include "engine/data/PlayerPrefs.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Column `type` of the table: which alternative of the value a row holds.
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr int kBusyTimeoutMs = 2000;

// Extended result codes keep the primary code in their low byte, so the mask catches the variants
// too: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}
}  // namespace

PrefsStore::PrefsStore(World& world) : world_(world) {}

PrefsStore::~PrefsStore() { Close(); }

PrefsStore& PrefsStore::Current() { return World::Current().Service<PrefsStore>(); }

void PrefsStore::Close() {
    // Finalizing a null statement does nothing, so this also works after a TryOpen that stopped
    // halfway. Nulling the members makes a second Close harmless.
    for (sqlite3_stmt** s : {&upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Runs from opening the file to preparing the writes, and stops at the first failure with the
// reason in `why`. It leaves db_ and any prepared statements as they are on failure; the caller
// must Close before trying again.
PrefsStore::OpenResult PrefsStore::TryOpen(std::string& why) {
    // sqlite3_open_v2 usually hands back a handle even when it fails, and that handle has the more
    // precise message. Without one, only the code's generic text is left.
    auto fail = [&](int rc) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    // A healthy database gives a single row reading "ok"; otherwise the rows describe problems.
    // The text belongs to the statement, so it is compared before the finalize.
    bool healthy = rc == SQLITE_ROW && sqlite3_column_type(check, 0) == SQLITE_TEXT &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    // A step that gives no row is an error of its own: SQLITE_NOTADB becomes Damaged, while a lock
    // that outlasts the busy timeout becomes Unavailable and leaves the file in place.
    if (rc != SQLITE_ROW) return fail(rc);
    if (!healthy) {
        why = "integrity check failed";
        return OpenResult::Damaged;
    }

    // The value column has no declared type, so SQLite converts nothing on the way in: the text
    // "5" stays text and the integer 5 stays an integer. The type checks during loading depend on
    // that. An existing table is left as it is, whatever its columns.
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs("
                      "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A "prefs" table of another layout: not a store this code can use.
        OpenResult r = fail(rc);
        // A missing column is reported as plain SQLITE_ERROR, which IsDamage does not count, so it
        // is turned into Damaged here. Other codes, such as a busy database, keep the result from
        // fail.
        return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Damaged : r;
    }
    values_.clear();
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) continue;
        // Taking the length from SQLite rather than from a terminator keeps keys with embedded
        // zero bytes whole.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int type = sqlite3_column_int(select, 1);
        const int valueType = sqlite3_column_type(select, 2);
        // Rows that do not match their declared type (edited by hand, or a NaN float,
        // which SQLite keeps as NULL) read as absent.
        if (type == kInt && valueType == SQLITE_INTEGER) {
            // SQLite integers have 64 bits. A value such as 2147483648, one above the int maximum,
            // is skipped rather than wrapped to a negative number.
            sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                values_.insert_or_assign(std::move(key), Value(static_cast<int>(v)));
        } else if (type == kFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            values_.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(select, 2))));
        } else if (type == kString && valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            values_.insert_or_assign(std::move(key),
                                     Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 2)))));
        }
    }
    sqlite3_finalize(select);
    // The loop ends on anything but a row, and only SQLITE_DONE means the whole table was read. A
    // partly filled map is dropped so that it cannot pass for the full set.
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail(rc);
    }

    // These are prepared once and reused for each write. They need the table to exist, so they
    // come after its creation; if one fails, Close releases those already made.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll_, "DELETE FROM prefs"},
    };
    for (auto& [slot, sql] : statements) {
        rc = sqlite3_prepare_v2(db_, sql, -1, slot, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

// Expects the database to be closed already. Returns false if the main file could not be renamed,
// in which case the caller must not open that path again.
bool PrefsStore::MoveAside() {
    const std::string stamp = UtcStamp();
    std::string aside = file_ + ".damaged-" + stamp;
    std::error_code ec;
    // rename replaces an existing target silently, so a free name is looked for first. A second
    // damaged file within the same second gets "-2" at the end, the next "-3".
    for (int n = 2; fs::exists(aside, ec); ++n) aside = file_ + ".damaged-" + stamp + "-" + std::to_string(n);
    if (std::rename(file_.c_str(), aside.c_str()) != 0) {
        Log::Error("PlayerPrefs: cannot move the damaged " + file_ + " aside: " +
                   std::system_category().message(errno));
        return false;
    }
    // A journal left beside the damaged file must go with it, or SQLite would replay it
    // into the fresh database.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        const std::string from = file_ + companion;
        if (fs::exists(from, ec)) std::rename(from.c_str(), (aside + companion).c_str());
    }
    Log::Error("PlayerPrefs: the damaged store was kept as " + aside);
    return true;
}

void PrefsStore::EnsureOpen() {
    if (opened_) return;
    // Set before the attempt, so a failed open is not repeated: the store stays in memory until it
    // is destroyed.
    opened_ = true;
    auto file = world_.Service<DataFolder>().File(kFileName);
    // Without a usable file (a name refused, a link out of the data folder) the
    // preferences live in memory for this run: never somewhere else on the disk.
    if (!file) Log::Error("PlayerPrefs: no usable preferences file; preferences are kept for this run only");
    file_ = file ? file->string() : std::string(":memory:");

    std::string why;
    OpenResult result = TryOpen(why);
    if (result == OpenResult::Damaged) {
        // The handle must go before the rename, since an open connection would stay attached to
        // the moved file. Rows may already have been loaded when a later step failed, so the map
        // is emptied as well.
        Close();
        values_.clear();
        Log::Error("PlayerPrefs: " + file_ + " is damaged (" + why + "); starting from defaults");
        // One retry only, now on a path with no file, where SQLite creates an empty database. If
        // the move failed, the damaged file is not touched again.
        result = MoveAside() ? TryOpen(why) : OpenResult::Unavailable;
    }
    if (result != OpenResult::Ok) {
        // Leaves db_ null, which the write methods test before using a statement.
        Close();
        values_.clear();
        Log::Error("PlayerPrefs: cannot open " + file_ + " (" + why + "); preferences last only for this run");
    }
}

bool PrefsStore::durable() {
    EnsureOpen();
    return db_ != nullptr;
}

// Runs a statement whose parameters are already bound. Deleting a key that has no row also ends in
// SQLITE_DONE, so it counts as success.
bool PrefsStore::Exec(sqlite3_stmt* statement, std::string_view what) {
    int rc = sqlite3_step(statement);
    // The reset ends the execution and makes the statement ready for reuse. Bindings survive a
    // reset, so they are cleared separately to keep an old key or value out of the next call.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("PlayerPrefs: " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
    return false;
}

std::string PrefsStore::Text(const Value& value) {
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }
    return std::get<std::string>(value);
}

// Shared path of the three setters. The map is updated before the database, so the new value can
// be read even when the write fails; the result speaks for the database write alone.
bool PrefsStore::Store(std::string_view key, const Value& value) {
    EnsureOpen();
    std::string keyText(key);
    values_.insert_or_assign(keyText, value);
    bool ok = false;
    if (db_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 2, kInt);
            sqlite3_bind_int64(upsert_, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert_, 2, kFloat);
            // Widening a float to double is exact, so the cast back during loading gives the same
            // float.
            sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert_, 2, kString);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        ok = Exec(upsert_, "writing \"" + keyText + "\"");
    }
    // Raised last, and also after a failed write. A listener that reads the key sees the new
    // value, and one that stores another finds the statement already reset.
    changed.Invoke(keyText, Text(value));
    return ok;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    EnsureOpen();
    // The map's std::less<> lets it search by string_view without building a string.
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    EnsureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    EnsureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) {
    EnsureOpen();
    return values_.find(key) != values_.end();
}

bool PrefsStore::SetInt(std::string_view key, int value) { return Store(key, Value(value)); }
bool PrefsStore::SetFloat(std::string_view key, float value) { return Store(key, Value(value)); }
bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Store(key, Value(std::string(value)));
}

// The result tells whether the DELETE ran, not whether the key existed: an absent key gives true
// with a database open, but raises no event.
bool PrefsStore::DeleteKey(std::string_view key) {
    EnsureOpen();
    auto it = values_.find(key);
    const bool existed = it != values_.end();
    if (existed) values_.erase(it);
    std::string keyText(key);
    bool ok = false;
    if (db_) {
        // Runs even when the map lacks the key, because a row skipped during loading may still be
        // in the table.
        sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ok = Exec(remove_, "deleting \"" + keyText + "\"");
    }
    if (existed) changed.Invoke(keyText, std::string());
    return ok;
}

bool PrefsStore::DeleteAll() {
    EnsureOpen();
    // The names are copied out first, so the events are raised from a separate list and listeners
    // may change values_ meanwhile.
    std::vector<std::string> removed;
    removed.reserve(values_.size());
    for (auto& [key, value] : values_) removed.push_back(key);
    values_.clear();
    bool ok = db_ && Exec(removeAll_, "deleting every preference");
    for (const std::string& key : removed) changed.Invoke(key, std::string());
    return ok;
}

}  // namespace engine
