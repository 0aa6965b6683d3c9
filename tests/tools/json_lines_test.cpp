// Generator messages name the line of the place they point at: JSON pointers into objects and
// arrays, nested and with escaped keys, are found in the description text; a place that is not
// there leaves the message as it was; a parse error's position becomes a line too; and the
// shared command line prints the line for a real generator's refusal.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/expander/expander_main.h"
#include "tools/expander/json_lines.h"
#include "tools/level_gen/level_gen.h"

namespace {

// Each value starts on its own line, so its line number says which one the scanner found.
const std::string kText = R"({
  "roadWidth":
    12,
  "levels": [
    {
      "legs": [
        [0, 50],
        [
          90,
          40]
      ]
    },
    {"a/b": 1,
     "m~n": 2,
     "say \"hi\"": 3,
     "\u00e9t\u00e9": 4,
     "dup": 5,
     "dup": 6
    }
  ],
  "ok": "]}[{ \" , :"
  ,"after": 7
}
)";

TEST(JsonLinesTest, APointerIsFoundWhereItsValueStarts) {
    struct Case {
        const char* pointer;
        int line;
    };
    const Case cases[] = {
        {"", 1},
        {"/", 1},
        {"/roadWidth", 3},                  // the value, not its key
        {"/levels", 4},
        {"/levels/0", 5},
        {"/levels/0/legs/0", 7},
        {"/levels/0/legs/1", 8},
        {"/levels/0/legs/1/1", 10},
        {"/levels/1/a~1b", 13},             // "~1" is "/"
        {"/levels/1/m~0n", 14},             // "~0" is "~"
        {"/levels/1/say \"hi\"", 15},       // the key's escapes undone
        {"/levels/1/\xc3\xa9t\xc3\xa9", 16},  // \u escapes as UTF-8
        {"/levels/1/dup", 18},              // the parser keeps the last copy
        {"/after", 22},                     // past a string full of delimiters
        {"/levels/2", 0},
        {"/levels/0/legs/01", 0},           // not an index
        {"/levels/0/nope", 0},
        {"/roadWidth/0", 0},                // below a number
        {"/levels/a~1", 0},
        {"levels", 0},                      // not a pointer
    };
    for (const Case& c : cases) EXPECT_EQ(json_lines::lineOfPointer(kText, c.pointer), c.line) << c.pointer;
}

TEST(JsonLinesTest, TextThatIsNotJsonHasNoLines) {
    EXPECT_EQ(json_lines::lineOfPointer("{\"a\": [1, 2", "/b"), 0);
    EXPECT_EQ(json_lines::lineOfPointer("{\"a\": [1, 2", "/a/2"), 0);
    EXPECT_EQ(json_lines::lineOfPointer("{\"a\" 1}", "/a"), 0);
    EXPECT_EQ(json_lines::lineOfPointer("", ""), 0);
    // Whatever came before the broken part is still found.
    EXPECT_EQ(json_lines::lineOfPointer("{\n\"a\": 1,\n\"b\": [", "/a"), 2);
}

TEST(JsonLinesTest, MessagesGetTheLineAfterTheFileName) {
    struct Case {
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"m.json: /levels/0/legs/1/1: expected a number", "m.json:10: /levels/0/legs/1/1: expected a number"},
        {"m.json: /: no levels", "m.json:1: /: no levels"},
        {"m.json: /levels/9: no such level", "m.json: /levels/9: no such level"},
        {"other.json: /levels: x", "other.json: /levels: x"},
        {"m.json: no place given", "m.json: no place given"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_lines::withLine(c.message, "m.json", kText), c.expected);
}

TEST(JsonLinesTest, AParseErrorNamesItsLine) {
    const std::string text = "{\n  \"levels\": [\n    {\"env\": 0,}\n  ]\n}\n";
    std::string message;
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        ADD_FAILURE() << doc.dump();
    } catch (const nlohmann::json::parse_error& e) {
        message = std::string("m.json: ") + e.what();
    }
    ASSERT_FALSE(message.empty());
    const std::string out = json_lines::withLine(message, "m.json", text);
    EXPECT_EQ(out.rfind("m.json:3: parse error", 0), 0u) << out;
    EXPECT_EQ(out.find("[json.exception"), std::string::npos) << out;
    // An older parser's byte position.
    EXPECT_EQ(json_lines::withLine("m.json: [json.exception.parse_error.101] parse error at byte 21: bad", "m.json",
                                   text),
              "m.json:3: parse error at byte 21: bad");
}

TEST(JsonLinesTest, TheCommandLinePrintsTheLineOfARefusedValue) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "json_lines_test";
    std::filesystem::create_directories(dir);
    const std::string in = (dir / "missions.json").string();
    const std::string out = (dir / "out.json").string();
    std::ofstream(in) << "{\n  \"roadWidth\":\n    \"wide\",\n  \"levels\": []\n}\n";
    std::string arg0 = "level_gen", arg1 = in, arg2 = out;
    char* argv[] = {arg0.data(), arg1.data(), arg2.data()};
    testing::internal::CaptureStderr();
    const int rc = runExpander(3, argv, "level_gen", [](const std::string& text, const std::string& source) {
        return expandMissions(text, source);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(err, "level_gen: " + in + ":3: /roadWidth: expected a number\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
