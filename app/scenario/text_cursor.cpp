/*
 * Reads one command line from left to right through a single position that no call moves back. The
 * readers skip blanks first, so even atEnd and peek move the cursor, though only past spaces and
 * tabs. Malformed input ends in a ScriptError, and the cursor may have moved by then. The text is
 * held as a view, so the characters behind it must outlive the cursor.
 */
#include "app/scenario/text_cursor.h"

namespace scenario {

void TextCursor::skipSpaces() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
}

bool TextCursor::atEnd() {
    skipSpaces();
    return pos_ >= text_.size();
}

std::string TextCursor::word() {
    skipSpaces();
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t') ++pos_;
    // An exhausted line throws, so a returned word is never empty; callers ask atEnd first when a
    // word is optional.
    if (start == pos_) throw ScriptError("expected more words at the end of the line");
    return std::string(text_.substr(start, pos_ - start));
}

std::string TextCursor::quoted() {
    skipSpaces();
    if (pos_ >= text_.size() || text_[pos_] != '"') throw ScriptError("expected a \"quoted text\"");
    ++pos_;
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
        char c = text_[pos_++];
        // A backslash as the very last character is kept as it is, and the missing closing quote
        // is then reported below.
        if (c == '\\' && pos_ < text_.size()) {
            char e = text_[pos_++];
            c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
        out += c;
    }
    if (pos_ >= text_.size()) throw ScriptError("a quoted text is not closed");
    ++pos_;
    return out;
}

std::string TextCursor::wordOrQuoted() {
    skipSpaces();
    if (pos_ < text_.size() && text_[pos_] == '"') return quoted();
    return word();
}

std::string TextCursor::rest() {
    skipSpaces();
    std::string r(text_.substr(pos_));
    pos_ = text_.size();
    while (!r.empty() && (r.back() == ' ' || r.back() == '\t')) r.pop_back();
    return r;
}

bool TextCursor::peek(char c) {
    skipSpaces();
    return pos_ < text_.size() && text_[pos_] == c;
}

bool TextCursor::consume(char c) {
    if (!peek(c)) return false;
    ++pos_;
    return true;
}

void TextCursor::expect(char c) {
    if (!consume(c)) throw ScriptError(std::string("expected '") + c + "'");
}

std::string TextCursor::bracketed() {
    skipSpaces();
    if (pos_ >= text_.size() || (text_[pos_] != '(' && text_[pos_] != '['))
        throw ScriptError("expected '(' or '['");
    const char open = text_[pos_];
    const char close = open == '(' ? ')' : ']';
    // The scan starts on the opening bracket itself, so for (a (b) c) the depth goes 1, 2, 1, 0
    // and the result is a (b) c. Only the kind that opened is counted: a ] inside ( ) is plain
    // text.
    int depth = 0;
    bool inQuote = false;
    const size_t start = pos_ + 1;
    for (; pos_ < text_.size(); ++pos_) {
        const char c = text_[pos_];
        if (inQuote) {
            // Steps over the escaped character, so \" does not end the quote. The escapes stay
            // undecoded in the result.
            if (c == '\\') ++pos_;
            else if (c == '"') inQuote = false;
            continue;
        }
        if (c == '"') inQuote = true;
        else if (c == open) ++depth;
        else if (c == close && --depth == 0) {
            std::string inside(text_.substr(start, pos_ - start));
            ++pos_;
            return inside;
        }
    }
    throw ScriptError(std::string("'") + open + "' is not closed");
}

}  // namespace scenario
