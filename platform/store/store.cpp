/*
 * Keeps typed key-value pairs in memory and, where possible, in a SQLite file. Opening reads the
 * rows into values_, and from then on reads are answered from that map alone. A change goes to the
 * map first and then straight to the database through a prepared statement, so a failed write
 * costs persistence but not the value for this run. Without a database, or with a read-only one,
 * the same calls work on the map only. The functions at the end hold the one store that the
 * program shares.
 */
#include "platform/store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/store/store_file.h"

namespace platform {
namespace {

// sqlite3_bind_text binds SQL NULL for a null pointer, which an empty string_view may carry.
const char* nonNull(std::string_view s) {
    return s.data() ? s.data() : "";
}

// Passes the length, so the view need not end in a zero byte. The pointer stays bound after the
// reset, so each caller must bind again before the next step.
void bindText(sqlite3_stmt* statement, int index, std::string_view s) {
    // SQLITE_STATIC: the statement is stepped and reset before the caller's string goes away.
    sqlite3_bind_text(statement, index, nonNull(s), static_cast<int>(s.size()), SQLITE_STATIC);
}

// Callers always get a usable store: one without a database, whose setters stop after updating the
// map.
std::unique_ptr<Store> memoryFallback(const std::filesystem::path& file, const std::string& why) {
    log::error("store: cannot use " + file.string() + " (" + why +
               "); settings and progress are kept in memory only for this run");
    return Store::inMemory();
}

}  // namespace

std::unique_ptr<Store> Store::inMemory() {
    return std::unique_ptr<Store>(new Store());
}

// Does not return null. The result is backed by the file, by a fresh file after the old one was
// moved aside, or by memory alone.
std::unique_ptr<Store> Store::open(const std::filesystem::path& file) {
    using store_file::Failure;
    store_file::Opened opened = store_file::open(file);
    // Only an unusable file is moved. Any other failure leaves it in place and falls through to
    // the memory store below.
    if (opened.failure == Failure::Unusable) {
        std::string error;
        std::optional<std::filesystem::path> movedTo = store_file::moveAside(file, error);
        if (!movedTo) {
            return memoryFallback(file, opened.reason + "; moving it aside failed: " + error);
        }
        log::error("store: " + file.string() + " is unusable (" + opened.reason +
                   "); moved it to " + movedTo->string() + " and started an empty store");
        // Tried once more only; if the new file cannot be opened either, the next check falls back
        // to memory.
        opened = store_file::open(file);
    }
    if (opened.failure != Failure::None) return memoryFallback(file, opened.reason);

    std::unique_ptr<Store> s(new Store());
    s->file_ = file;
    // From here the store owns the handle, so its destructor closes it on the early return below
    // as well.
    s->db_ = opened.db;
    if (opened.readOnly) {
        s->readOnly_ = true;
        log::error("store: " + file.string() + " is read-only; its settings and progress are read, but changes " +
                   "are kept in memory for this run only and not saved");
    }
    // OR REPLACE makes one statement serve new and existing keys, and overwrites the stored type
    // along with the value.
    s->put_ = store_file::prepare(
        s->db_, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)");
    s->erase_ = store_file::prepare(s->db_, "DELETE FROM entries WHERE key = ?1");
    s->eraseAll_ = store_file::prepare(s->db_, "DELETE FROM entries");
    if (!s->put_ || !s->erase_ || !s->eraseAll_) {
        // The message is copied into a string before s is destroyed and its database closed.
        // Statements that failed to prepare are null, which sqlite3_finalize ignores.
        return memoryFallback(file, sqlite3_errmsg(s->db_));
    }

    s->values_.reserve(opened.entries.size());
    for (Entry& e : opened.entries) {
        switch (e.type) {
            case Entry::Type::Int:
                s->values_.emplace(std::move(e.key), e.i);
                break;
            case Entry::Type::Float:
                s->values_.emplace(std::move(e.key), e.f);
                break;
            case Entry::Type::String:
                s->values_.emplace(std::move(e.key), std::move(e.s));
                break;
        }
    }
    log::info("store: opened " + file.string() + (s->readOnly_ ? " read-only (" : " (") +
              std::to_string(s->values_.size()) + " entries)");
    return s;
}

// Statements are finalized before the connection closes. The SQLite calls accept null, so a
// memory-only store needs no special case.
Store::~Store() {
    sqlite3_finalize(put_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(eraseAll_);
    sqlite3_close_v2(db_);
}

// Null means either that the key is missing or that it holds another type; the getters treat both
// the same. The pointer is good only until the entry is changed or removed.
template <class T>
const T* Store::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

// Values are not converted between types: after setFloat("volume", 0.5f), getInt("volume", 7)
// returns 7.
int Store::getInt(std::string_view key, int defaultValue) const {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}

float Store::getFloat(std::string_view key, float defaultValue) const {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}

std::string Store::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

// True for a value of any type, so a getter of another type can still return its default for this
// key.
bool Store::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// A key has one value of one type, so setting a string over an int drops the int. A key string is
// built only for a new entry.
void Store::remember(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

bool Store::writable() const {
    return db_ && !readOnly_;
}

// Resets the statement even after a failure so that it can be used again; rc is saved first
// because it decides the outcome. These statements return no rows, so SQLITE_DONE is the only
// success. Nothing is undone in the map on failure.
void Store::run(sqlite3_stmt* statement, std::string_view key) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) return;
    const std::string what = statement == eraseAll_ ? std::string("delete all entries in ")
                                                    : "write \"" + std::string(key) + "\" to ";
    log::error("store: could not " + what + file_.string() + ": " + sqlite3_errmsg(db_) +
               "; the change is kept in memory for this run");
}

void Store::setInt(std::string_view key, int value) {
    remember(key, value);
    if (!writable()) return;
    bindText(put_, 1, key);
    sqlite3_bind_int(put_, 2, store_file::kTagInt);
    sqlite3_bind_int64(put_, 3, value);
    run(put_, key);
}

// 1.0f, for example, is stored as the integer 1065353216, and the type tag tells it from an int
// entry.
void Store::setFloat(std::string_view key, float value) {
    remember(key, value);
    if (!writable()) return;
    bindText(put_, 1, key);
    sqlite3_bind_int(put_, 2, store_file::kTagFloat);
    // The bit pattern, not a REAL: SQLite turns NaN into NULL, and the bits read back exactly.
    sqlite3_bind_int64(put_, 3, std::bit_cast<uint32_t>(value));
    run(put_, key);
}

void Store::setString(std::string_view key, std::string_view value) {
    remember(key, std::string(value));
    if (!writable()) return;
    bindText(put_, 1, key);
    sqlite3_bind_int(put_, 2, store_file::kTagString);
    bindText(put_, 3, value);
    run(put_, key);
}

// Deleting an unknown key is not an error: the statement then removes no rows and still ends with
// SQLITE_DONE.
void Store::deleteKey(std::string_view key) {
    // Erase through the iterator: unordered_map::erase has no heterogeneous overload in C++20.
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (!writable()) return;
    bindText(erase_, 1, key);
    run(erase_, key);
}

// Has no key to bind; run recognises the statement and words its error without one.
void Store::deleteAll() {
    values_.clear();
    if (!writable()) return;
    run(eraseAll_, {});
}

// Returns copies, with the field that matches type filled in for each.
std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry e;
        e.key = key;
        if (const int* i = std::get_if<int>(&value)) {
            e.type = Entry::Type::Int;
            e.i = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e.type = Entry::Type::Float;
            e.f = *f;
        } else {
            e.type = Entry::Type::String;
            e.s = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    // The map has no defined order, so sorting gives callers the same list for the same content.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

namespace {
std::unique_ptr<Store>& installed() {
    static std::unique_ptr<Store> s;
    return s;
}
}  // namespace

// Creates a memory store on first use if none was set, so callers need no null check. The
// reference is valid until setStore replaces the store.
Store& store() {
    std::unique_ptr<Store>& s = installed();
    if (!s) s = Store::inMemory();
    return *s;
}

// The old store is closed when previous goes out of scope, which ends the references that store()
// gave out. Passing null makes the next store() call start an empty memory store.
void setStore(std::unique_ptr<Store> s) {
    // Close the old store only after the new one is in place, so nothing sees a gap.
    std::unique_ptr<Store> previous = std::move(installed());
    installed() = std::move(s);
}

}  // namespace platform
