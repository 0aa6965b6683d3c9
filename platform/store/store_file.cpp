#include "platform/store/store_file.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"

namespace platform::store_file {
namespace fs = std::filesystem;
namespace {

// Marks our files in the database header, so another program's database is not mistaken for
// an empty store.
constexpr int kApplicationId = 0x43435354;  // "CCST"
constexpr int kSchemaVersion = 1;
// Compared verbatim with what SQLite keeps in sqlite_master, so keep it byte-identical.
constexpr std::string_view kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value NOT NULL) WITHOUT ROWID";
// A second copy of the game may hold a short write lock; wait for it rather than fail.
constexpr int kBusyTimeoutMs = 2000;
// A hard limit against a pathological name clash; nobody has this many broken files.
constexpr int kMaxCorruptIndex = 100000;

std::string text(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!bytes) return {};
    return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs sql and hands every result row to onRow. Returns an SQLite result code; on failure the
// reason holds SQLite's message.
int query(sqlite3* db, const char* sql, std::string& reason,
          const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && onRow) onRow(statement);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) reason = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, int& value, std::string& reason) {
    value = 0;
    return query(db, sql, reason, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 0); });
}

// Turns one row of the entries table into an entry; false if the row makes no sense.
bool decode(sqlite3_stmt* row, Store::Entry& entry) {
    entry.key = text(row, 0);
    const int tag = sqlite3_column_int(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (tag == kTagString) {
        if (storage != SQLITE_TEXT) return false;
        entry.type = Store::Entry::Type::String;
        entry.s = text(row, 2);
        return true;
    }
    if (storage != SQLITE_INTEGER) return false;
    const sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (tag == kTagInt) {
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        entry.type = Store::Entry::Type::Int;
        entry.i = static_cast<int>(v);
        return true;
    }
    if (tag == kTagFloat) {
        if (v < 0 || v > std::numeric_limits<uint32_t>::max()) return false;
        entry.type = Store::Entry::Type::Float;
        entry.f = std::bit_cast<float>(static_cast<uint32_t>(v));
        return true;
    }
    return false;
}

// Checks that db is a store (or an empty database) and loads its entries. Only reads, so a
// file that fails here is left exactly as it was found.
int check(sqlite3* db, const fs::path& file, bool& fresh, std::vector<Store::Entry>& entries,
          std::string& reason) {
    int applicationId = 0;
    int version = 0;
    if (int rc = queryInt(db, "PRAGMA application_id", applicationId, reason)) return rc;
    if (int rc = queryInt(db, "PRAGMA user_version", version, reason)) return rc;

    struct Object {
        std::string type, name, sql;
    };
    std::vector<Object> objects;
    int rc = query(db, "SELECT type, name, sql FROM sqlite_master", reason, [&](sqlite3_stmt* s) {
        objects.push_back({text(s, 0), text(s, 1), text(s, 2)});
    });
    if (rc) return rc;

    fresh = objects.empty();
    if (fresh) return SQLITE_OK;
    if (applicationId != kApplicationId) {
        reason = "it is another program's database";
        return SQLITE_CORRUPT;
    }
    if (version != kSchemaVersion) {
        reason = "unknown store version " + std::to_string(version);
        return SQLITE_CORRUPT;
    }
    if (objects.size() != 1 || objects[0].type != "table" || objects[0].name != "entries" ||
        objects[0].sql != kCreateTable) {
        reason = "unexpected table layout";
        return SQLITE_CORRUPT;
    }

    // Damage in pages the queries above did not touch only shows up in a full check.
    std::string firstProblem;
    rc = query(db, "PRAGMA quick_check", reason, [&](sqlite3_stmt* s) {
        if (firstProblem.empty()) firstProblem = text(s, 0);
    });
    if (rc) return rc;
    if (firstProblem != "ok") {
        reason = "damaged database: " + firstProblem;
        return SQLITE_CORRUPT;
    }

    // A row that makes no sense (edited by hand, or by a newer game) loses only that entry.
    return query(db, "SELECT key, type, value FROM entries", reason, [&](sqlite3_stmt* s) {
        Store::Entry entry;
        if (decode(s, entry)) {
            entries.push_back(std::move(entry));
        } else {
            log::error("store: " + file.string() + ": ignoring unreadable entry \"" + entry.key +
                       "\"");
        }
    });
}

int initialise(sqlite3* db, std::string& reason) {
    const std::string sql = "BEGIN; " + std::string(kCreateTable) +
                            "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            "; COMMIT;";
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        reason = message ? message : sqlite3_errstr(rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_free(message);
    return rc;
}

// Rejects a file that is not SQLite's before SQLite sees it: SQLite would tidy up (truncate,
// delete) side files that we want to keep with the bad file.
bool looksLikeDatabase(const fs::path& file, std::string& reason) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    char header[sizeof kMagic] = {};
    const ssize_t n = ::read(fd, header, sizeof header);
    const int readError = errno;
    ::close(fd);
    if (n < 0) {
        reason = std::string("cannot read it: ") + std::strerror(readError);
        return false;
    }
    // An empty file is an empty database.
    if (n > 0 && (n < static_cast<ssize_t>(sizeof header) ||
                  std::memcmp(header, kMagic, sizeof header) != 0)) {
        reason = "file is not a database";
        return false;
    }
    return true;
}

// Whether an error says the file itself is bad, rather than its surroundings (locked by
// another program, no room for the side files, out of memory...).
bool damaged(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return true;
        case SQLITE_IOERR:
            return rc == SQLITE_IOERR || rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
        default:
            return false;
    }
}

// Whether an error says the file or its folder may not be written (the file may still be read).
bool deniedWriting(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

bool occupied(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(fs::path p, std::string_view suffix) {
    p += suffix;
    return p;
}

// An SQLite URI for the file with the given query ("mode=ro"): every byte outside the plainest
// characters is percent-encoded, so no file name can be read as part of the query.
std::string uriOf(const fs::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// Opens the file for reading only and checks it. With "mode=ro" SQLite still needs the -shm
// side file of a WAL database, which a read-only folder cannot give it; "immutable=1" reads
// the file as it lies, without any lock or side file.
int openForReading(const fs::path& file, std::string_view query, sqlite3*& db,
                   std::vector<Store::Entry>& entries, std::string& reason) {
    db = nullptr;
    entries.clear();
    int rc = sqlite3_open_v2(uriOf(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    if (rc != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        bool fresh = false;
        rc = check(db, file, fresh, entries, reason);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
        entries.clear();
    }
    return rc;
}

}  // namespace

Opened open(const fs::path& file) {
    Opened out;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        out.failure = Failure::Unusable;
        out.reason = fs::is_directory(status) ? "a directory is in the way" : "not a regular file";
        return out;
    }
    if (existed && !looksLikeDatabase(file, out.reason)) {
        out.failure = Failure::Unusable;
        return out;
    }
    // A missing folder is made here; if that fails, opening the file reports it.
    if (!existed && file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool fresh = false;
    if (rc != SQLITE_OK) {
        out.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Until the file has passed the checks, closing must not fold its -wal into it: a bad
        // file is moved aside as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_extended_result_codes(db, 1);
        rc = check(db, file, fresh, out.entries, out.reason);
    }
    const bool checked = rc == SQLITE_OK;
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
        // Worth keeping: the entries load; the store refuses the writes.
        out.readOnly = true;
    } else if (rc == SQLITE_OK) {
        // WAL with synchronous=NORMAL: a commit is a single write() into the -wal file, with no
        // fsync. It is in the OS once the call returns, so it survives the process being killed,
        // but a power cut or OS crash may lose the newest writes (never corrupt the file).
        std::string mode;
        rc = query(db, "PRAGMA journal_mode = WAL", out.reason,
                   [&](sqlite3_stmt* s) { mode = text(s, 0); });
        if (rc == SQLITE_OK && mode != "wal") {
            log::info("store: " + file.string() + " cannot use WAL; journal mode is " + mode);
        }
        if (rc == SQLITE_OK) rc = query(db, "PRAGMA synchronous = NORMAL", out.reason);
        if (rc == SQLITE_OK && fresh) rc = initialise(db, out.reason);
    }

    if (rc == SQLITE_OK) {
        // A clean close checkpoints and removes the -wal again.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        out.db = db;
        return out;
    }
    sqlite3_close_v2(db);
    out.entries.clear();
    // A file that passed the checks is good however the rest went (a full disk, say).
    const bool fileToBlame = existed && !checked && damaged(rc);
    out.failure = fileToBlame ? Failure::Unusable : Failure::Unavailable;
    if (existed && !fileToBlame && deniedWriting(rc)) {
        // It may still be read where it cannot be written (a read-only file or folder): the
        // saved progress is worth more than the writes.
        std::string why;
        for (std::string_view query : {"mode=ro", "immutable=1"}) {
            if (openForReading(file, query, db, out.entries, why) == SQLITE_OK) {
                out.db = db;
                out.readOnly = true;
                out.failure = Failure::None;
                out.reason.clear();
                return out;
            }
        }
    }
    return out;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    static constexpr std::string_view kSideFiles[] = {"-wal", "-shm"};
    for (int n = 1; n <= kMaxCorruptIndex; ++n) {
        const fs::path target = withSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = occupied(target);
        for (std::string_view side : kSideFiles) {
            taken = taken || occupied(withSuffix(target, side));
        }
        if (taken) continue;

        std::error_code ec;
        fs::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        for (std::string_view side : kSideFiles) {
            const fs::path from = withSuffix(file, side);
            if (!occupied(from)) continue;
            fs::rename(from, withSuffix(target, side), ec);
            // A stale -wal left next to the fresh file would be replayed into it: if it cannot
            // go with the file, it must go.
            if (ec) fs::remove(from, ec);
            if (ec) {
                error = "cannot move " + from.string() + ": " + ec.message();
                return std::nullopt;
            }
        }
        return target;
    }
    error = "no free name for the moved file";
    return std::nullopt;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

}  // namespace platform::store_file
