#pragma once
// CC_ENUM(Name, A, B = 3, C) declares `enum class Name { A, B = 3, C }` together with the table
// of its names that TypeRegistry::enumType reads, so the names cannot drift from the
// enumerators. Use it at namespace scope.

#include <span>
#include <string_view>

namespace platform {

struct EnumEntry {
    std::string_view name;
    int value;
};

namespace detail {

// "B = 3" names B.
constexpr std::string_view enumeratorName(std::string_view text) {
    text = text.substr(0, text.find('='));
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    return text;
}

// `(EnumValue)Name::B = 3` reads the enumerator B and ignores the assignment, so an entry with
// an initialiser still yields its value.
struct EnumValue {
    template <class E>
    constexpr explicit EnumValue(E e) : value(static_cast<int>(e)) {}
    constexpr const EnumValue& operator=(int) const { return *this; }
    int value;
};

}  // namespace detail
}  // namespace platform

// Applies macro(Name, entry) to every entry (up to 256).
#define CC_ENUM_PARENS ()
#define CC_ENUM_EXPAND(...) CC_ENUM_EXPAND3(CC_ENUM_EXPAND3(CC_ENUM_EXPAND3(CC_ENUM_EXPAND3(__VA_ARGS__))))
#define CC_ENUM_EXPAND3(...) CC_ENUM_EXPAND2(CC_ENUM_EXPAND2(CC_ENUM_EXPAND2(CC_ENUM_EXPAND2(__VA_ARGS__))))
#define CC_ENUM_EXPAND2(...) CC_ENUM_EXPAND1(CC_ENUM_EXPAND1(CC_ENUM_EXPAND1(CC_ENUM_EXPAND1(__VA_ARGS__))))
#define CC_ENUM_EXPAND1(...) __VA_ARGS__
#define CC_ENUM_FOR_EACH(macro, Name, ...) __VA_OPT__(CC_ENUM_EXPAND(CC_ENUM_FOR_EACH_STEP(macro, Name, __VA_ARGS__)))
#define CC_ENUM_FOR_EACH_STEP(macro, Name, entry, ...) \
    macro(Name, entry) __VA_OPT__(CC_ENUM_FOR_EACH_AGAIN CC_ENUM_PARENS(macro, Name, __VA_ARGS__))
#define CC_ENUM_FOR_EACH_AGAIN() CC_ENUM_FOR_EACH_STEP

#define CC_ENUM_ENTRY(Name, entry)                                    \
    ::platform::EnumEntry{::platform::detail::enumeratorName(#entry), \
                          ((::platform::detail::EnumValue)Name::entry).value},

#define CC_ENUM(Name, ...)                                                                \
    enum class Name { __VA_ARGS__ };                                                      \
    [[maybe_unused]] inline std::span<const ::platform::EnumEntry> ccEnumEntries(Name*) { \
        static constexpr ::platform::EnumEntry entries[] = {                              \
            CC_ENUM_FOR_EACH(CC_ENUM_ENTRY, Name, __VA_ARGS__)};                          \
        return entries;                                                                   \
    }
