#pragma once
// The characters a typewriter appends one at a time: a UTF-8 sequence stays whole, so a
// half-typed message never shows a broken letter.

#include <string>
#include <vector>

inline std::vector<std::string> typedCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t k = 0; k < text.size();) {
        size_t n = 1;
        while (k + n < text.size() && (static_cast<unsigned char>(text[k + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(k, n));
        k += n;
    }
    return out;
}
