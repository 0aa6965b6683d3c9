#pragma once
// The SQLite side of the store: opening and checking a store file, and moving a bad one out of
// the way. Internal to platform/store.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/store.h"

namespace platform::store_file {

// Column values of the "type" column.
enum TypeTag : int { kTagInt = 0, kTagFloat = 1, kTagString = 2 };

enum class Failure {
    None,
    Unusable,     // the file itself is bad: move it aside
    Unavailable,  // no file can be used for now (locked, no room, no folder...): leave it be
};

struct Opened {
    sqlite3* db = nullptr;  // owned by the caller when failure is None
    bool readOnly = false;  // the file can be read but not written
    std::vector<Store::Entry> entries;
    Failure failure = Failure::None;
    std::string reason;
};

// Opens the file, checks that it is a store, loads every entry and switches it to WAL mode. A
// store file that can only be read (a read-only file or folder) is opened read-only.
Opened open(const std::filesystem::path& file);

// Renames the file to "<file>.corrupt-<N>" (first free N) and its -wal/-shm side files
// alongside. Returns the new name, or nothing (with the reason in error) if the file could
// not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string& error);

// Prepares a statement that lives as long as the connection; null on failure.
sqlite3_stmt* prepare(sqlite3* db, const char* sql);

}  // namespace platform::store_file
