/*
 * Turns places in a JSON text into line numbers and puts them into error messages. withLine
 * recognises the kind of message: one with a pointer goes through lineOfPointer, a parse error
 * supplies its own line or byte. lineOfPointer splits the pointer into tokens and lets
 * PointerScanner walk the text by recursive descent, which yields a byte offset; lineOfOffset then
 * counts the newlines before it. The scanner's methods share one read position that only moves
 * forward, and each returns false as soon as the text cannot be followed.
 */
#include "tools/expander/json_lines.h"

#include <cstdlib>
#include <vector>

namespace json_lines {

namespace {

// Reads the text as JSON, following the pointer's tokens down; remembers the start of the value
// the whole pointer names. Gives up (no line) on anything that is not JSON.
class PointerScanner {
public:
    // The text is held by reference and must outlive the scanner; the tokens are its own copy.
    PointerScanner(const std::string& text, std::vector<std::string> tokens)
        : text_(text), tokens_(std::move(tokens)) {}

    // The offset where the value starts, or npos.
    size_t find() {
        // What was found before a fault further on still counts.
        size_t found = std::string::npos;
        // The result of the scan is ignored on purpose: false only means the text broke off
        // somewhere, perhaps after the wanted value.
        value(0, true, found);
        return found;
    }

private:
    void space() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // A value at `depth` tokens down; `onPath` when every token above matched.
    bool value(size_t depth, bool onPath, size_t& found) {
        space();
        if (pos_ >= text_.size()) return false;
        // Noted before the value is read, so a fault inside it does not lose its start. For /a/1
        // in {"a":[1,2]}, key a matches at depth 0 and index 1 at depth 1, so the 2 is reached at
        // depth 2 and found becomes 8.
        if (onPath && depth == tokens_.size()) found = pos_;
        // Once the pointer is used up nothing deeper is followed, which keeps nested values from
        // overwriting the offset and tokens_[depth] within range.
        const bool follow = onPath && depth < tokens_.size();
        const char c = text_[pos_];
        if (c == '{') return object(depth, follow, found);
        if (c == '[') return array(depth, follow, found);
        if (c == '"') {
            std::string ignored;
            return string(ignored);
        }
        return scalar();
    }

    bool object(size_t depth, bool follow, size_t& found) {
        ++pos_;
        space();
        if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
        for (;;) {
            space();
            std::string key;
            // A key is required after each comma too, so {"a":1,} ends the scan here.
            if (pos_ >= text_.size() || text_[pos_] != '"' || !string(key)) return false;
            space();
            if (pos_ >= text_.size() || text_[pos_] != ':') return false;
            ++pos_;
            // A later copy of the key replaces an earlier one.
            const bool match = follow && key == tokens_[depth];
            size_t inner = std::string::npos;
            const bool ok = value(depth + 1, match, inner);
            // Copied before the ok test, so that an offset found inside a broken value still
            // reaches the caller.
            if (match && inner != std::string::npos) found = inner;
            if (!ok) return false;
            space();
            if (pos_ >= text_.size()) return false;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (text_[pos_] != '}') return false;
            ++pos_;
            return true;
        }
    }

    bool array(size_t depth, bool follow, size_t& found) {
        ++pos_;
        space();
        if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
        for (size_t index = 0;; ++index) {
            // Indexes are compared as decimal text, so a token such as "01" or "-" matches no
            // element.
            const bool match = follow && tokens_[depth] == std::to_string(index);
            // After a trailing comma the value read here is the closing bracket, which scalar()
            // refuses as empty.
            if (!value(depth + 1, match, found)) return false;
            space();
            if (pos_ >= text_.size()) return false;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (text_[pos_] != ']') return false;
            ++pos_;
            return true;
        }
    }

    // Appends a code point as one to four UTF-8 bytes, since keys are compared with the tokens
    // byte by byte. 0xE9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    static void utf8(unsigned code, std::string& out) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Reads exactly four hex digits, most significant first, and leaves pos_ after them; "00e9"
    // gives 0xE9.
    bool hex4(unsigned& code) {
        if (pos_ + 4 > text_.size()) return false;
        code = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = text_[pos_++];
            code <<= 4;
            if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
            else return false;
        }
        return true;
    }

    // A string, its escapes undone (keys are compared with the pointer's tokens).
    bool string(std::string& out) {
        // Expects pos_ on the opening quote and leaves it after the closing one. Text that ends
        // before that quote is a failure.
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return false;
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!hex4(code)) return false;
                    if (code >= 0xD800 && code < 0xDC00 && pos_ + 1 < text_.size() && text_[pos_] == '\\' &&
                        text_[pos_ + 1] == 'u') {
                        pos_ += 2;
                        unsigned low = 0;
                        if (!hex4(low)) return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    utf8(code, out);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    // A number or a literal: everything up to the next delimiter.
    bool scalar() {
        const size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r') break;
            ++pos_;
        }
        // The delimiter stays unread for the enclosing object or array to check. The characters
        // themselves are not validated, but at least one is needed.
        return pos_ > start;
    }

    const std::string& text_;
    std::vector<std::string> tokens_;
    size_t pos_ = 0;
};

// The pointer's reference tokens, unescaped; false for a pointer that does not start with "/".
bool tokensOf(const std::string& pointer, std::vector<std::string>& tokens) {
    if (pointer.empty() || pointer == "/") return true;
    if (pointer[0] != '/') return false;
    std::string token;
    // Runs one step past the end so that the last token is pushed as well; "/a~1b/0" gives "a/b"
    // and "0".
    for (size_t k = 1; k <= pointer.size(); ++k) {
        if (k == pointer.size() || pointer[k] == '/') {
            tokens.push_back(token);
            token.clear();
        } else if (pointer[k] == '~' && k + 1 < pointer.size() && (pointer[k + 1] == '0' || pointer[k + 1] == '1')) {
            // Both characters of an escape are consumed in one pass, so "~01" becomes "~1" and is
            // not unescaped again into "/".
            token += pointer[++k] == '0' ? '~' : '/';
        } else {
            token += pointer[k];
        }
    }
    return true;
}

}  // namespace

int lineOfPointer(const std::string& text, const std::string& pointer) {
    std::vector<std::string> tokens;
    if (!tokensOf(pointer, tokens)) return 0;
    const size_t at = PointerScanner(text, std::move(tokens)).find();
    return at == std::string::npos ? 0 : lineOfOffset(text, at);
}

int lineOfOffset(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t k = 0; k < offset && k < text.size(); ++k)
        if (text[k] == '\n') ++line;
    return line;
}

std::string withLine(const std::string& message, const std::string& file, const std::string& text) {
    const std::string prefix = file + ": ";
    // The file name must stand at the very front; any other message goes back as it came.
    if (message.rfind(prefix, 0) != 0) return message;
    const std::string rest = message.substr(prefix.size());
    if (rest.rfind('/', 0) == 0) {
        const size_t colon = rest.find(": ");
        if (colon == std::string::npos) return message;
        const int line = lineOfPointer(text, rest.substr(0, colon));
        return line > 0 ? file + ":" + std::to_string(line) + ": " + rest : message;
    }
    // A parse error: "[json.exception.parse_error.N] parse error at line L, column C: ..." (or
    // "at byte B" from an older parser); the line goes up front, the library's tag away.
    const std::string tag = "[json.exception.parse_error.";
    if (rest.rfind(tag, 0) != 0) return message;
    const size_t close = rest.find("] ");
    if (close == std::string::npos) return message;
    const std::string body = rest.substr(close + 2);
    int line = 0;
    if (const size_t at = body.find(" at line "); at != std::string::npos) {
        // The 9 is the length of " at line " (and of " at byte " below); atoi stops at the comma
        // after the number.
        line = std::atoi(body.c_str() + at + 9);
    } else if (const size_t byte = body.find(" at byte "); byte != std::string::npos) {
        const long b = std::atol(body.c_str() + byte + 9);
        // The parser counts bytes from 1 and lineOfOffset from 0, hence b - 1; byte 0 names no
        // place and leaves the line unknown.
        if (b > 0) line = lineOfOffset(text, static_cast<size_t>(b - 1));
    }
    return line > 0 ? file + ":" + std::to_string(line) + ": " + body : message;
}

}  // namespace json_lines
