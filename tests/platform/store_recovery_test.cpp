// What the store does when things go wrong: the process killed mid-run, a damaged or foreign
// file, a folder where no file can be made, and writes failing at run time.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/store/store.h"
#include "tests/platform/store_test_support.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using platform::Store;
using store_test::bits;
using store_test::LogCapture;
using store_test::readFile;
using store_test::StoreTest;
using store_test::withSuffix;
using store_test::writeFile;

// A forked child that reports a string over a pipe. A child left running when the test ends
// (by a failed assertion too) is killed.
class Child {
public:
    // The child's ends of the two pipes: report carries text to the parent, hold exists to be
    // waited on.
    struct Channel {
        int report;
        int hold;
        void send(std::string_view text) const {
            // write may take only part of the text, so the loop drops what was sent and goes on;
            // an error ends it silently.
            while (!text.empty()) {
                ssize_t n = ::write(report, text.data(), text.size());
                if (n <= 0) return;
                text.remove_prefix(static_cast<size_t>(n));
            }
        }
        // Blocks until the parent kills this process (or itself goes away).
        void block() const {
            char c;
            // The parent never writes to hold, so read sleeps until the last write end closes and
            // then returns 0.
            while (::read(hold, &c, 1) > 0) {
            }
        }
    };

    // Forks, and runs body in the child only. What body captures by reference is the child's copy
    // of the memory, so results have to come back through the channel.
    explicit Child(const std::function<void(const Channel&)>& body) {
        int report[2];
        int hold[2];
        // pid_ stays -1 here, so started() is false and the destructor has nothing to kill.
        if (pipe(report) != 0 || pipe(hold) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(report[0]);
            // If the child kept this write end, its own copy would hold the pipe open and block()
            // would not notice the parent going away.
            close(hold[1]);
            body(Channel{report[1], hold[0]});
            // _exit skips the destructors and exit handlers copied from the test runner, and stops
            // the child from running on into the remaining tests.
            _exit(0);
        }
        // Without closing the parent's copy of the write end, readAll() would wait forever after
        // the child has ended.
        close(report[1]);
        close(hold[0]);
        report_ = report[0];
        hold_ = hold[1];
    }
    ~Child() {
        // After an earlier finish() pid_ is -1, so an already reaped process id is not signalled
        // again.
        if (pid_ > 0) kill(pid_, SIGKILL);
        finish();
    }

    bool started() const { return pid_ > 0; }

    // Reads exactly n bytes of report (fewer if the child ends first).
    std::string read(size_t n) {
        std::string out(n, '\0');
        size_t got = 0;
        while (got < n) {
            ssize_t r = ::read(report_, out.data() + got, n - got);
            // Stops at the end of the pipe or on an error; resize then cuts the string to what
            // arrived.
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        out.resize(got);
        return out;
    }
    std::string readAll() {
        std::string out;
        // read(4096) comes back empty only when nothing more arrives, so this gathers the report
        // until the child's end closes.
        for (std::string chunk; !(chunk = read(4096)).empty();) out += chunk;
        return out;
    }
    void kill9() {
        // Keeps pid_, because the killed child still has to be reaped by finish().
        if (pid_ > 0) kill(pid_, SIGKILL);
    }
    // Waits for the child to end; returns its wait status.
    int finish() {
        // Waits before it closes hold_, so a child sitting in block() must be killed first. A
        // second call finds the fields reset, does nothing and returns -1.
        int status = -1;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        if (report_ >= 0) close(report_);
        if (hold_ >= 0) close(hold_);
        report_ = hold_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int report_ = -1;
    int hold_ = -1;
};

// Works on the file through SQLite directly, behind the store's back, to build contents the store
// would not write itself.
void sql(const fs::path& file, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK) << error;
    // error is null when the statements succeed, and sqlite3_free accepts null.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(StoreTest, WritesSurviveTheProcessBeingKilled) {
    {
        // Saves two entries and closes: one for the child to delete, one it leaves alone. The
        // store is also closed before the fork, as SQLite connections must not be carried into a
        // child.
        auto s = Store::open(path_);
        s->setInt("doomed", 1);
        s->setString("kept", "yes");
    }
    Child child([&](const Child::Channel& channel) {
        auto s = Store::open(path_);
        s->setInt("coins", 1200);
        // The same key is written twice, so the file must hold the later value, 1250.
        s->setInt("coins", 1250);
        s->setFloat("volume", 0.35f);
        s->setString("name", "Jürgen \"Diesel\" O'Neil");
        s->deleteKey("doomed");
        // One byte sent after the last write: "w" for a store with a file, "m" for one in memory.
        channel.send(s->file().empty() ? "m" : "w");
        // Keeps the store open until the kill, so no destructor gets to flush or close it.
        channel.block();
    });
    ASSERT_TRUE(child.started());
    // Waiting for the byte makes sure the writes have returned before the child is killed.
    const std::string report = child.read(1);
    child.kill9();
    const int status = child.finish();
    ASSERT_EQ(report, "w") << "the child had no file-backed store";
    // Confirms the child died from the kill and did not exit in an orderly way.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCapture log;
    auto s = reopen();
    EXPECT_EQ(s->getInt("coins"), 1250);
    // Compares the bit patterns, so the float must come back exactly and not just nearly equal.
    EXPECT_EQ(bits(s->getFloat("volume")), bits(0.35f));
    EXPECT_EQ(s->getString("name"), "Jürgen \"Diesel\" O'Neil");
    EXPECT_FALSE(s->hasKey("doomed"));
    EXPECT_EQ(s->getString("kept"), "yes");
    EXPECT_TRUE(log.lines.empty()) << log.text();
}

// A store file with enough entries to span many pages.
void makeStore(const fs::path& file, int entries) {
    // Closed on return, so callers can cut or alter the file straight away.
    auto s = Store::open(file);
    for (int i = 0; i < entries; ++i) {
        // Each value is 200 copies of one letter, going round the alphabet: entry 0 holds 'a',
        // entry 25 'z' and entry 26 'a' again.
        s->setString("entry " + std::to_string(i),
                     std::string(200, static_cast<char>('a' + i % 26)));
    }
}

// One way to spoil the store's path: make builds it there, and reason is text the log line must
// contain.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // part of the logged reason
};

// Test names carry the printed parameter: keep it stable between test discovery and the run.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class BadFileTest : public StoreTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsMovedAsideAndAnEmptyStoreTakesItsPlace) {
    GetParam().make(path_);
    const bool isDirectory = fs::is_directory(path_);
    // A directory cannot be read as a file, so a file inside it stands for its contents.
    const fs::path probe = isDirectory ? path_ / "inside.txt" : path_;
    const std::string before = readFile(probe);
    // With nothing to compare, the later check that the contents were kept would pass for no
    // reason.
    ASSERT_FALSE(before.empty());

    LogCapture log;
    auto s = Store::open(path_);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->file(), path_);
    EXPECT_TRUE(s->entries().empty());
    const fs::path aside = withSuffix(path_, ".corrupt-1");
    EXPECT_TRUE(log.hasLine({path_.string(), aside.string(), GetParam().reason})) << log.text();

    // The bad file is kept as it was, for someone to look at.
    EXPECT_EQ(fs::is_directory(aside), isDirectory);
    const fs::path movedProbe = isDirectory ? aside / "inside.txt" : aside;
    EXPECT_EQ(readFile(movedProbe), before);

    // The replacement is a real file, not a memory-only stand-in.
    s->setInt("fresh", 1);
    // Closes the store first, so the value read next comes from the file and not from this
    // object's memory.
    s.reset();
    EXPECT_EQ(reopen()->getInt("fresh"), 1);
}

// Gives the same bytes for the same size on every call, so a test can rebuild them for comparison.
// The unsigned arithmetic wraps at 32 bits and the top byte is taken: the first x becomes
// 3554416254, which gives byte 211.
std::string garbage(size_t size) {
    std::string out(size, '\0');
    uint32_t x = 12345;
    for (char& c : out) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Store, BadFileTest,
    testing::Values(BadFile{"Garbage", [](const fs::path& p) { writeFile(p, garbage(10000)); },
                            "not a database"},
                    BadFile{"Truncated",
                            [](const fs::path& p) {
                                makeStore(p, 300);
                                // The first half keeps SQLite's file header, so the file still
                                // passes for a database but lacks pages it refers to.
                                fs::resize_file(p, fs::file_size(p) / 2);
                            },
                            "malformed"},
                    BadFile{"ForeignTables",
                            [](const fs::path& p) {
                                // A sound SQLite file with someone else's table: it opens without
                                // error, so the store has to look at the tables to refuse it.
                                sql(p,
                                    "CREATE TABLE settings (name TEXT, value TEXT);"
                                    "INSERT INTO settings VALUES ('volume', 'loud');");
                            },
                            "another program"},
                    BadFile{"ChangedTableLayout",
                            [](const fs::path& p) {
                                makeStore(p, 3);
                                // The entries are still intact here; the additional column alone
                                // makes the store turn the file away.
                                sql(p, "ALTER TABLE entries ADD COLUMN note TEXT;");
                            },
                            "layout"},
                    BadFile{"Directory",
                            [](const fs::path& p) {
                                fs::create_directory(p);
                                writeFile(p / "inside.txt", "keep me");
                            },
                            "directory"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, MovedAsideFileTakesTheFirstFreeNameWithItsSideFiles) {
    // Takes the first name, so the move has to go on to .corrupt-2 without overwriting this file.
    writeFile(withSuffix(path_, ".corrupt-1"), "an older casualty");
    writeFile(path_, garbage(5000));
    // SQLite pairs a database with -wal and -shm files by name, so leftovers must move too or they
    // would sit beside the new database.
    writeFile(withSuffix(path_, "-wal"), "stale log");
    writeFile(withSuffix(path_, "-shm"), "stale index");

    LogCapture log;
    auto s = Store::open(path_);
    EXPECT_TRUE(log.hasLine({path_.string(), ".corrupt-2"})) << log.text();
    EXPECT_EQ(readFile(withSuffix(path_, ".corrupt-1")), "an older casualty");
    // Generates the 5000 bytes again instead of keeping a copy; garbage() is repeatable.
    EXPECT_EQ(readFile(withSuffix(path_, ".corrupt-2")), garbage(5000));
    EXPECT_EQ(readFile(withSuffix(path_, ".corrupt-2-wal")), "stale log");
    EXPECT_EQ(readFile(withSuffix(path_, ".corrupt-2-shm")), "stale index");
    EXPECT_FALSE(s->file().empty());
    EXPECT_TRUE(s->entries().empty());
}

TEST_F(StoreTest, UnreadableEntriesAreSkippedAndTheRestKept) {
    makeStore(path_, 2);
    // The columns are key, type and value, where type 0 is an int and 1 the bits of a float.
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold.
    sql(path_,
        "INSERT INTO entries VALUES ('unknown type', 7, 1);"
        "INSERT INTO entries VALUES ('text as int', 0, 'seven');"
        "INSERT INTO entries VALUES ('int too large', 0, 4294967296);"
        "INSERT INTO entries VALUES ('float bits too large', 1, 4294967296);");

    LogCapture log;
    auto s = Store::open(path_);
    // Six rows are in the file, four of them unreadable, which leaves the two from makeStore.
    EXPECT_EQ(s->entries().size(), 2u);
    EXPECT_TRUE(s->hasKey("entry 0"));
    for (const char* key :
         {"unknown type", "text as int", "int too large", "float bits too large"}) {
        EXPECT_FALSE(s->hasKey(key)) << key;
        EXPECT_TRUE(log.hasLine({path_.string(), key})) << log.text();
    }
    // Bad rows alone do not condemn the file: it stays in place.
    EXPECT_FALSE(fs::exists(withSuffix(path_, ".corrupt-1")));
}

TEST_F(StoreTest, WithoutAUsableFolderTheStoreRunsInMemory) {
    // A file where the folder should be cannot be fixed by creating folders.
    const fs::path blocker = dir_ / "blocker";
    writeFile(blocker, "a file, not a folder");
    const fs::path file = blocker / "store.db";

    LogCapture log;
    auto s = Store::open(file);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(log.hasLine({file.string(), "memory"})) << log.text();
    // An empty file() is how a store says that it lives in memory.
    EXPECT_TRUE(s->file().empty());
    s->setString("still", "works");
    EXPECT_EQ(s->getString("still"), "works");
    EXPECT_EQ(readFile(blocker), "a file, not a folder");
}

// Permission bits stop only an unprivileged user: these run as one, root or not.
TEST_F(StoreTest, ReadOnlyFolderGivesAnInMemoryStore) {
    // Leaves out the write bit: the folder can be listed and entered, but no file can be made in
    // it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    const auto openAsAUser = [&] {
        LogCapture log;
        auto s = Store::open(path_);
        EXPECT_TRUE(log.hasLine({path_.string()})) << log.text();
        EXPECT_TRUE(s->file().empty());
        s->setInt("k", 3);
        EXPECT_EQ(s->getInt("k"), 3);
    };
    EXPECT_TRUE(testsupport::runUnprivileged(openAsAUser, {dir_}));
    // Checked in the parent, after the user's run has ended.
    EXPECT_FALSE(fs::exists(path_)) << "no file was made in the read-only folder";
}

TEST_F(StoreTest, UnreadableFileIsMovedAside) {
    makeStore(path_, 3);
    const std::string before = readFile(path_);
    // The move still works without access to the file, since renaming needs write permission on
    // the folder, not on the file.
    fs::permissions(path_, fs::perms::none);
    const fs::path aside = withSuffix(path_, ".corrupt-1");

    const auto openAsAUser = [&] {
        LogCapture log;
        auto s = Store::open(path_);
        EXPECT_TRUE(log.hasLine({path_.string(), aside.string(), "cannot read"})) << log.text();
        EXPECT_FALSE(s->file().empty());
        EXPECT_TRUE(s->entries().empty());
    };
    EXPECT_TRUE(testsupport::runUnprivileged(openAsAUser, {dir_}));
    // The file kept its empty permissions when it was moved, so reading has to be allowed again
    // before comparing.
    fs::permissions(aside, fs::perms::owner_read);
    EXPECT_EQ(readFile(aside), before);
}

TEST_F(StoreTest, FailedWriteIsLoggedAndKeptInMemory) {
    // In a child, so the file size limit that makes the write fail cannot hurt the test runner.
    Child child([&](const Child::Channel& channel) {
        // The capture must live in the child, where the store logs; its lines reach the parent
        // through the report.
        LogCapture log;
        auto s = Store::open(path_);
        s->setInt("before", 1);
        // Past this size a write fails with EFBIG, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // Reads the current limits first, so that just the soft limit changes and the hard limit
        // is passed back as it was.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);

        // 4 << 20 is 4194304 bytes, sixteen times the 262144 allowed, so this value cannot fit in
        // the file.
        const std::string big(4 << 20, 'b');
        s->setString("big", big);
        // The report opens with whether the value can still be read, followed by the logged lines.
        std::string report = s->getString("big") == big ? "kept\n" : "lost\n";
        for (const std::string& line : log.lines) report += line + "\n";
        channel.send(report);
    });
    ASSERT_TRUE(child.started());
    // Read before waiting: a child with a report larger than the pipe's buffer would block in send
    // and never exit.
    const std::string report = child.readAll();
    const int status = child.finish();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    // "kept\n" is five characters long, so this looks at the first line alone.
    EXPECT_EQ(report.substr(0, 5), "kept\n") << report;
    EXPECT_NE(report.find("\"big\""), std::string::npos) << report;
    EXPECT_NE(report.find(path_.string()), std::string::npos) << report;

    // The failed write left the file whole, holding what was saved before it.
    LogCapture log;
    auto s = reopen();
    EXPECT_TRUE(log.lines.empty()) << log.text();
    EXPECT_EQ(s->getInt("before"), 1);
    // The value was readable during the run but never saved, so a fresh store does not know it.
    EXPECT_FALSE(s->hasKey("big"));
}

TEST_F(StoreTest, RemovedFileDoesNotStopTheGame) {
    LogCapture log;  // whatever gets logged, the game carries on
    auto s = Store::open(path_);
    s->setInt("a", 1);
    // Takes the folder away under an open store, so the calls below run with no file at its path.
    fs::remove_all(dir_);
    s->setInt("a", 2);
    s->setString("b", "x");
    s->deleteAll();
    // Written after deleteAll, so c must be present at the end while a is gone.
    s->setFloat("c", 0.5f);
    EXPECT_EQ(s->getFloat("c"), 0.5f);
    EXPECT_FALSE(s->hasKey("a"));
}

}  // namespace
