#pragma once
// A small reader over one command line: words, quoted strings, numbers, bracketed lists.

#include <stdexcept>
#include <string>
#include <string_view>

namespace scenario {

// A script line that cannot be understood; the runner reports it with file and line.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}

    bool atEnd();
    void skipSpaces();
    // The next run of non-space characters.
    std::string word();
    // A "quoted string" with \" \\ \n escapes; the cursor must be at the opening quote.
    std::string quoted();
    // A word or a quoted string.
    std::string wordOrQuoted();
    // Everything from here to the end of the line, trimmed.
    std::string rest();
    bool peek(char c);
    bool consume(char c);
    void expect(char c);
    // Text up to the bracket that closes the one at the cursor ('(' or '['), quotes honoured.
    std::string bracketed();
    size_t position() const { return pos_; }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace scenario
