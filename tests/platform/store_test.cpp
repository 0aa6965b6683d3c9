// Values, keys and types of the store, checked both live and after reopening the file.

#include "platform/store/store.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/store_test_support.h"

namespace {

using platform::Store;
using store_test::bits;
using store_test::LogCapture;
using store_test::StoreTest;
using Type = Store::Entry::Type;

// Writes fixed tables of ints, floats and strings to a store and reads them back, then probes
// absent keys, letter case, type changes, deletion, awkward text, listing order and the global
// store. Checks on persistence open path_ a second time through reopen(), so what they read must
// have come from the file and not from the first store's memory. The fixture gives each test a
// fresh path_, so no file passes between tests. The global store does outlive a test, so the test
// that uses it resets it at both ends.
struct IntValue {
    const char* key;
    int value;
};
struct FloatValue {
    const char* key;
    float value;
};
struct StringValue {
    const char* key;
    std::string value;
};

// A key holds one entry whatever its type, so keys must differ across all three tables. A key used
// twice would overwrite an earlier value and break the count in expectAll.
const IntValue kInts[] = {
    {"zero", 0},
    {"one", 1},
    {"minusOne", -1},
    {"max", std::numeric_limits<int>::max()},
    {"min", std::numeric_limits<int>::min()},
};
// Values that a careless round trip would change: the sign of zero, a denormal flushed to zero, or
// a NaN that compares unequal even to itself.
const FloatValue kFloats[] = {
    {"volume", 0.35f},
    {"negativeZero", -0.0f},
    {"denormal", std::numeric_limits<float>::denorm_min()},
    {"largest", std::numeric_limits<float>::max()},
    {"minusInfinity", -std::numeric_limits<float>::infinity()},
    {"nan", std::numeric_limits<float>::quiet_NaN()},
};
// The empty string must come back as a present value, not as an absent key. The mixed line endings
// catch newline translation, and the 100000 characters catch truncation.
const StringValue kStrings[] = {
    {"empty", ""},
    {"plain", "Crude Courier"},
    {"lines", "line 1\nline 2\r\n\tindented"},
    {"long", std::string(100000, 'x')},
};

void writeAll(Store& s) {
    for (const auto& [key, value] : kInts) s.setInt(key, value);
    for (const auto& [key, value] : kFloats) s.setFloat(key, value);
    for (const auto& [key, value] : kStrings) s.setString(key, value);
}

// The defaults 12345, 9.f and "default" occur in none of the tables, so a lost or wrongly typed
// entry fails here instead of matching by luck.
void expectAll(const Store& s) {
    for (const auto& [key, value] : kInts) EXPECT_EQ(s.getInt(key, 12345), value) << key;
    // Compare bits, so that -0.0f and NaN count too.
    for (const auto& [key, value] : kFloats) {
        // With plain ==, -0.0f would match 0.0f although the sign bit was lost, and NaN would fail
        // even when stored correctly.
        EXPECT_EQ(bits(s.getFloat(key, 9.f)), bits(value)) << key;
    }
    for (const auto& [key, value] : kStrings) {
        EXPECT_TRUE(s.hasKey(key)) << key;
        EXPECT_EQ(s.getString(key, "default"), value) << key;
    }
    // 5 ints + 6 floats + 4 strings = 15. The exact count catches stray entries that lookups by
    // key would not notice.
    EXPECT_EQ(s.entries().size(), std::size(kInts) + std::size(kFloats) + std::size(kStrings));
}

TEST_F(StoreTest, EveryTypeRoundTripsAndSurvivesReopening) {
    // Declared outside the inner block so that it also hears anything logged while the first store
    // closes and the second opens.
    LogCapture log;
    {
        auto s = Store::open(path_);
        EXPECT_EQ(s->file(), path_);
        writeAll(*s);
        expectAll(*s);
    }
    auto again = reopen();
    expectAll(*again);
    EXPECT_TRUE(log.lines.empty()) << log.text();
}

TEST_F(StoreTest, InMemoryStoreHoldsValuesWithoutAFile) {
    auto s = Store::inMemory();
    EXPECT_TRUE(s->file().empty());
    writeAll(*s);
    expectAll(*s);
    // Nothing in this test opens path_, so a single file in the folder would mean the in-memory
    // store touched the disk there.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(StoreTest, ReadsFallBackToTheDefaultForAbsentOrOtherTypedKeys) {
    {
        auto s = Store::open(path_);
        s->setInt("int", 7);
        s->setFloat("float", 1.5f);
        s->setString("string", "12");
    }
    // One row gives what all three getters return for one key. Only the getter of the stored type
    // sees the value: "float" holds 1.5f, yet getInt returns its default -99, not 1. hasKey
    // ignores the type, so a true result does not mean that a given getter will find something.
    struct Case {
        const char* key;
        bool present;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Defaults are -99, -9.5f and "dflt"; a string holding digits is still not an int.
    const Case cases[] = {
        {"int", true, 7, -9.5f, "dflt"},    {"float", true, -99, 1.5f, "dflt"},
        {"string", true, -99, -9.5f, "12"}, {"absent", false, -99, -9.5f, "dflt"},
        {"INT", false, -99, -9.5f, "dflt"}, {"", false, -99, -9.5f, "dflt"},
    };
    // Reading from the reopened file shows that the type of each entry is stored along with its
    // value.
    auto s = reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s->hasKey(c.key), c.present);
        EXPECT_EQ(s->getInt(c.key, -99), c.asInt);
        EXPECT_EQ(s->getFloat(c.key, -9.5f), c.asFloat);
        EXPECT_EQ(s->getString(c.key, "dflt"), c.asString);
    }
    // With no default argument the getters fall back to 0, 0.0f and the empty string.
    EXPECT_EQ(s->getInt("absent"), 0);
    EXPECT_EQ(s->getFloat("absent"), 0.0f);
    EXPECT_EQ(s->getString("absent"), "");
}

TEST_F(StoreTest, KeysAreCaseSensitive) {
    {
        auto s = Store::open(path_);
        s->setInt("Tutorial", 1);
        s->setInt("tutorial", 2);
        s->setString("TUTORIAL", "three");
        s->deleteKey("tutoriaL");  // matches nothing
    }
    auto s = reopen();
    EXPECT_EQ(s->getInt("Tutorial"), 1);
    EXPECT_EQ(s->getInt("tutorial"), 2);
    EXPECT_EQ(s->getString("TUTORIAL"), "three");
    EXPECT_EQ(s->entries().size(), 3u);

    s->deleteKey("tutorial");
    // The first store is still open here, so the delete must reach the file at once and not wait
    // for closing.
    auto again = reopen();
    EXPECT_EQ(again->getInt("Tutorial"), 1);
    EXPECT_FALSE(again->hasKey("tutorial"));
    EXPECT_TRUE(again->hasKey("TUTORIAL"));
}

// The steps build on each other: each one overwrites what the previous step left under "k". Their
// order covers changes between types and one overwrite within the same type.
TEST_F(StoreTest, AWriteReplacesAnEntryOfAnyType) {
    // The fields i, f and s are what each getter should return. -1, -1.f and "-" are the defaults
    // passed below and mean "not this type", so a step must not write those values itself.
    struct Step {
        const char* what;
        std::function<void(Store&)> write;
        Type type;
        int i;
        float f;
        const char* s;
    };
    const Step steps[] = {
        {"int", [](Store& s) { s.setInt("k", 3); }, Type::Int, 3, -1.f, "-"},
        {"string", [](Store& s) { s.setString("k", "three"); }, Type::String, -1, -1.f, "three"},
        {"float", [](Store& s) { s.setFloat("k", 3.25f); }, Type::Float, -1, 3.25f, "-"},
        {"same type", [](Store& s) { s.setFloat("k", -2.f); }, Type::Float, -1, -2.f, "-"},
        {"int again", [](Store& s) { s.setInt("k", -3); }, Type::Int, -3, -1.f, "-"},
    };
    auto s = Store::open(path_);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write(*s);
        auto fromFile = reopen();
        // The same checks run on the live store and on a second one opened from the file after the
        // write, so neither view may lag behind.
        for (const Store* view : {s.get(), fromFile.get()}) {
            // Stops the test on a wrong count, since the next line indexes the first entry.
            ASSERT_EQ(view->entries().size(), 1u);
            EXPECT_EQ(view->entries()[0].type, step.type);
            EXPECT_EQ(view->getInt("k", -1), step.i);
            EXPECT_EQ(view->getFloat("k", -1.f), step.f);
            EXPECT_EQ(view->getString("k", "-"), step.s);
        }
    }
}

TEST_F(StoreTest, DeletesArePersisted) {
    LogCapture log;
    {
        auto s = Store::open(path_);
        s->setInt("a", 1);
        s->setFloat("b", 2.f);
        s->setString("c", "3");
        s->deleteKey("b");
        // Deleting an absent key is a quiet no-op: the log must still be empty at the end of the
        // test.
        s->deleteKey("never written");
        EXPECT_FALSE(s->hasKey("b"));
    }
    {
        auto s = reopen();
        EXPECT_TRUE(s->hasKey("a"));
        EXPECT_FALSE(s->hasKey("b"));
        EXPECT_EQ(s->getFloat("b", 7.f), 7.f);
        EXPECT_TRUE(s->hasKey("c"));
        s->deleteAll();
        EXPECT_TRUE(s->entries().empty());
    }
    {
        auto s = reopen();
        EXPECT_TRUE(s->entries().empty());
        // Still a working store after being emptied.
        s->setInt("a", 10);
    }
    EXPECT_EQ(reopen()->getInt("a"), 10);
    EXPECT_TRUE(log.lines.empty()) << log.text();
}

TEST_F(StoreTest, AnyTextWorksAsKeyAndValue) {
    // Anything pasted into SQL would break or run on these.
    const std::string texts[] = {
        "it's",
        "say \"hi\"",
        "a; b; c;",
        "x'); DELETE FROM entries; --",
        "?1 :name @p $v %s",
        "ünïcødé 日本語 🚚",
        "two\nlines",
        "  padded  ",
        "",
    };
    {
        auto s = Store::open(path_);
        for (const std::string& t : texts) {
            s->setString(t, t);
            // The prefix keeps this entry apart from the string stored under t; without it the int
            // would replace that string. The value is the length in bytes, not in characters.
            s->setInt("int:" + t, static_cast<int>(t.size()));
        }
        // A default-constructed view has no data pointer at all.
        s->setString("no data", std::string_view{});
    }
    auto s = reopen();
    for (const std::string& t : texts) {
        EXPECT_EQ(s->getString(t, "missing"), t) << t;
        EXPECT_EQ(s->getInt("int:" + t, -1), static_cast<int>(t.size())) << t;
    }
    // A view with a null pointer must be stored as an empty string. hasKey tells that apart from
    // an entry that was dropped.
    EXPECT_TRUE(s->hasKey("no data"));
    EXPECT_EQ(s->getString("no data", "missing"), "");
    // Nine texts with two entries each, plus "no data", make 19.
    EXPECT_EQ(s->entries().size(), 2 * std::size(texts) + 1);
}

TEST_F(StoreTest, EntriesListsEveryEntrySortedByKey) {
    auto s = Store::open(path_);
    s->setString("m", "middle");
    s->setFloat("b", 0.35f);
    s->setInt("z", -5);
    s->setInt("B", 1);  // upper case sorts first
    s->deleteKey("m");
    // Written last but expected third, so the order comes from the key and not from the time of
    // writing.
    s->setString("m", "again");

    // The temporary store is gone after this statement, so the entries are kept in a vector of
    // their own.
    const std::vector<Store::Entry> e = reopen()->entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].key, "B");
    EXPECT_EQ(e[0].type, Type::Int);
    EXPECT_EQ(e[0].i, 1);
    EXPECT_EQ(e[1].key, "b");
    EXPECT_EQ(e[1].type, Type::Float);
    EXPECT_EQ(bits(e[1].f), bits(0.35f));
    EXPECT_EQ(e[2].key, "m");
    EXPECT_EQ(e[2].type, Type::String);
    EXPECT_EQ(e[2].s, "again");
    EXPECT_EQ(e[3].key, "z");
    EXPECT_EQ(e[3].i, -5);
}

TEST_F(StoreTest, GlobalStoreIsUsableBeforeInstallAndReplacedOnInstall) {
    // Clears whatever was installed before, so the next lines meet the state with no store set.
    platform::setStore(nullptr);
    platform::store().setInt("early", 1);  // must not crash
    EXPECT_EQ(platform::store().getInt("early"), 1);

    platform::setStore(Store::open(path_));
    EXPECT_EQ(platform::store().file(), path_);
    // Installing a store carries nothing over from the one used before it.
    EXPECT_FALSE(platform::store().hasKey("early"));
    platform::store().setInt("saved", 2);

    platform::setStore(Store::inMemory());
    EXPECT_FALSE(platform::store().hasKey("saved"));
    // Replacing the global store does not lose what it had written: the value is read back from
    // the file.
    EXPECT_EQ(reopen()->getInt("saved"), 2);
    platform::setStore(nullptr);
}

}  // namespace
