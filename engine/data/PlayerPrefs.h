#pragma once
// The key-value preferences store: ints, floats and strings by key, kept in an SQLite
// database ("prefs.sqlite3") in the data folder. Every write is its own committed
// transaction with synchronous=FULL, so it survives a crash or power cut the moment the
// call returns; there is no save call. A key holds one type: reading it as another
// type gives the caller's default. Keys and values reach SQLite only as bound
// parameters.
//
// A damaged database (not a database, corrupt, or not this store's layout) is renamed
// aside with a timestamp ("prefs.sqlite3.damaged-20250101-120000"), never deleted; the
// store starts again from an empty database and logs why. When no database can be
// opened at all, the store keeps its values in memory for the run and every write
// reports false.
//
// PrefsStore is a World service (one per run); PlayerPrefs is the static facade over
// the current World's store that game code calls. Main thread only.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/event/Event.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class World;

class PrefsStore {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    explicit PrefsStore(World& world);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The current World's store.
    static PrefsStore& Current();

    // The stored value, or `defaultValue` when the key is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    bool HasKey(std::string_view key);

    // Stores `value` under `key`, replacing whatever the key held (of any type), and
    // raises `changed`. Returns false when the write did not reach the disk (logged);
    // the value still holds for this run.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // Removes `key`; raises `changed` with an empty value when the key existed.
    bool DeleteKey(std::string_view key);
    // Removes every key; raises `changed` with an empty value once per removed key, in
    // key order.
    bool DeleteAll();

    // True when writes reach the database (false while working from memory only).
    bool durable();

    // Raised after every write: (key, value as text). Ints in decimal, floats in the
    // shortest text that reads back to the same float, strings as stored; a deleted key
    // reports an empty value.
    Event<const std::string&, const std::string&> changed;

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, Damaged, Unavailable };

    void EnsureOpen();
    OpenResult TryOpen(std::string& why);
    bool MoveAside();
    void Close();
    bool Store(std::string_view key, const Value& value);
    bool Exec(sqlite3_stmt* statement, std::string_view what);
    static std::string Text(const Value& value);

    World& world_;
    bool opened_ = false;
    std::string file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
};

// Static access to the current World's preferences, in the vocabulary game code uses.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
    static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
    static bool DeleteAll() { return Store().DeleteAll(); }

private:
    static PrefsStore& Store() { return PrefsStore::Current(); }
};

}  // namespace engine
