#pragma once
// Persistent key-value store for settings and progress. Every entry is mirrored in memory so
// reads are a hash lookup; writes go straight through to an SQLite file.
//
// Not thread-safe: use it from the main thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Store {
public:
    // Opens or creates the store file (and its folder). A file that cannot be used (not a
    // database, damaged, another program's tables, a directory in the way...) is moved aside
    // to "<file>.corrupt-<N>" together with its -wal/-shm side files, an error is logged and
    // the store starts empty. If no file can be created at all, an error is logged and the
    // store lives in memory only for this run (file() is then empty). Never throws.
    //
    // A store file that can be read but not written (a read-only file, or a read-only folder
    // where SQLite cannot make its side files) is opened read-only: its entries are read, one
    // error line says that changes are not saved, and from then on every write changes the
    // value in memory for this run only, without a line of its own: a player wants their
    // progress and one notice, not a notice per setting. Such a file is never moved aside.
    static std::unique_ptr<Store> open(const std::filesystem::path& file);
    // A store that lives in memory only (for tests and tools).
    static std::unique_ptr<Store> inMemory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Typed reads: the default is returned when the key is absent or holds another type.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;

    // Writes create or replace the entry, whatever type it had. When a write returns it has
    // reached the file: it survives the process being killed. A write that fails is logged
    // and the value is kept in memory for this run (read-only stores: see open()).
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Empty for in-memory stores.
    const std::filesystem::path& file() const { return file_; }
    // True when changes are not saved to file() (see open()).
    bool readOnly() const { return readOnly_; }

    // Every entry, sorted by key (for tools and debugging).
    struct Entry {
        std::string key;
        enum class Type { Int, Float, String } type = Type::Int;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    std::vector<Entry> entries() const;

private:
    using Value = std::variant<int, float, std::string>;

    // Lets find() take a string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    Store() = default;

    void remember(std::string_view key, Value value);
    template <class T>
    const T* find(std::string_view key) const;
    // Runs one prepared write statement; logs a failure naming the key (empty for all keys).
    void run(sqlite3_stmt* statement, std::string_view key);
    bool writable() const;

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    bool readOnly_ = false;
};

// The store the game uses; installed by the application at start-up (and by tests).
// Until one is installed, store() hands out an in-memory store so callers never crash.
Store& store();
// Replaces (and closes) the previous store.
void setStore(std::unique_ptr<Store> s);

}  // namespace platform
