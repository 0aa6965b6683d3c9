// A store file the game may read but not write: the saved progress is still there, the writes
// of the run stay in memory behind one logged line, and the file is left exactly as it was.
// The store is opened in an unprivileged child, since root writes through permission bits.

#include <gtest/gtest.h>

#include <string>

#include "platform/store/store.h"
#include "tests/platform/store_test_support.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using platform::Store;
using store_test::LogCapture;
using store_test::readFile;
using store_test::StoreTest;
using store_test::withSuffix;

// Runs one test body over three mixes of file and folder permissions. A store is filled while the
// folder is writable, the permissions are cut, and an unprivileged child reads and changes the
// store. The parent then restores the permissions, compares the file byte for byte with its
// earlier copy, and opens it again. ReadOnlyCase carries the permissions and the name that shows
// up in the test's name.
struct ReadOnlyCase {
    const char* name;
    fs::perms folder;
    fs::perms file;
};

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// On a folder the execute bits allow reaching the files inside; without them the store could not
// even be read.
constexpr fs::perms kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr fs::perms kOpen = fs::perms::all;
constexpr fs::perms kWritable = kReadOnly | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// Prints just the name, so the parameter does not show up as raw bytes with pointers that change
// between runs.
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyStoreTest : public StoreTest, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, ReadsTheProgressAndKeepsWritesInMemoryWithOneLine) {
    {
        // The inner scope closes the store before the file is copied and its permissions change.
        auto s = Store::open(path_);
        s->setInt("coins", 250);
        s->setFloat("volume", 0.5f);
        s->setString("player", "Alice");
    }
    const std::string before = readFile(path_);
    ASSERT_FALSE(before.empty());
    fs::permissions(path_, GetParam().file);
    fs::permissions(dir_, GetParam().folder);

    EXPECT_TRUE(testsupport::runUnprivileged([&] {
        LogCapture log;
        auto s = Store::open(path_);
        EXPECT_TRUE(s->readOnly());
        EXPECT_EQ(s->file(), path_);
        EXPECT_EQ(s->getInt("coins"), 250);
        EXPECT_EQ(s->getFloat("volume"), 0.5f);
        EXPECT_EQ(s->getString("player"), "Alice");
        s->setInt("coins", 900);
        s->setString("fresh", "kept");
        s->deleteKey("player");
        // With the three changes above, this makes 23 changes to the store, yet the log must hold
        // a single line.
        for (int k = 0; k < 20; ++k) s->setInt("level" + std::to_string(k), k);
        EXPECT_EQ(s->getInt("coins"), 900) << "the run goes on with what it wrote";
        EXPECT_EQ(s->getString("fresh"), "kept");
        EXPECT_FALSE(s->hasKey("player"));
        EXPECT_EQ(s->getInt("level19"), 19);
        // Asserted so that the log text is checked only when there is exactly one line.
        ASSERT_EQ(log.size(), 1u) << log.text();
        EXPECT_TRUE(log.hasLine({"store: " + path_.string() + " is read-only", "not saved"})) << log.text();
    }));

    // Nothing reached the file, and nothing was moved aside.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    // Sets the exact mode, so the store opened below can write again in each of the cases.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(path_), before);
    EXPECT_FALSE(fs::exists(withSuffix(path_, ".corrupt-1")));
    LogCapture log;
    auto s = Store::open(path_);
    EXPECT_TRUE(log.empty()) << log.text();
    EXPECT_FALSE(s->readOnly());
    EXPECT_EQ(s->getInt("coins"), 250);
    EXPECT_EQ(s->getString("player"), "Alice");
    EXPECT_FALSE(s->hasKey("fresh"));
}

// FolderOnly counts as read-only although the file itself is writable: SQLite creates its journal
// files beside the database, which this folder forbids.
INSTANTIATE_TEST_SUITE_P(Permissions, ReadOnlyStoreTest,
                         testing::Values(ReadOnlyCase{"FileAndFolder", kReadOnlyFolder, kReadOnly},
                                         ReadOnlyCase{"FileOnly", kOpen, kReadOnly},
                                         ReadOnlyCase{"FolderOnly", kReadOnlyFolder, kWritable}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) { return std::string(info.param.name); });

}  // namespace
