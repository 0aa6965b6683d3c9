#pragma once
// A read-only JSON tree for content files. nlohmann-json reads the text (through its SAX
// interface); the tree lives in one arena, so building and freeing a large scene file costs a
// few big allocations instead of one per value.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct JsonMember;

class JsonNode {
public:
    enum class value_t : uint8_t { null, boolean, number_integer, number_unsigned, number_float, string, array, object };

    value_t type() const { return type_; }
    bool is_null() const { return type_ == value_t::null; }
    bool is_boolean() const { return type_ == value_t::boolean; }
    bool is_number_integer() const { return type_ == value_t::number_integer || type_ == value_t::number_unsigned; }
    bool is_number() const { return is_number_integer() || type_ == value_t::number_float; }
    bool is_string() const { return type_ == value_t::string; }
    bool is_array() const { return type_ == value_t::array; }
    bool is_object() const { return type_ == value_t::object; }

    // Elements of an array or members of an object; 0 for other values.
    size_t size() const { return is_array() || is_object() ? size_ : 0; }
    // An array element (the caller checks the index against size()).
    const JsonNode& operator[](size_t index) const;
    // An object member, or null when there is none.
    const JsonNode* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // An object member that the caller knows is there (contains() first).
    const JsonNode& operator[](std::string_view key) const { return *find(key); }
    const JsonNode& operator[](const char* key) const { return *find(key); }

    std::string_view string() const { return {str_, size_}; }
    bool boolean() const { return b_; }
    int64_t integer() const { return type_ == value_t::number_float ? static_cast<int64_t>(d_) : i_; }
    double number() const { return type_ == value_t::number_float ? d_ : static_cast<double>(i_); }

    template <class T>
    T get() const;

    // Iteration over an object's members: it.key(), it.value().
    class iterator {
    public:
        explicit iterator(const JsonMember* m) : m_(m) {}
        std::string key() const;
        std::string_view keyView() const;
        const JsonNode& value() const;
        iterator& operator++();
        bool operator!=(const iterator& o) const { return m_ != o.m_; }
        const iterator& operator*() const { return *this; }

    private:
        const JsonMember* m_;
    };
    iterator begin() const;
    iterator end() const;

private:
    friend class JsonDocument;
    friend class JsonBuilder;
    value_t type_ = value_t::null;
    uint32_t size_ = 0;
    union {
        bool b_;
        int64_t i_;
        double d_;
        const char* str_;
        const JsonNode* elements_;
        const JsonMember* members_;
    };

public:
    JsonNode() : i_(0) {}
};

struct JsonMember {
    std::string_view key;
    JsonNode value;
};

template <>
inline std::string JsonNode::get<std::string>() const {
    return std::string(string());
}
template <>
inline bool JsonNode::get<bool>() const {
    return b_;
}
template <>
inline int64_t JsonNode::get<int64_t>() const {
    return integer();
}
template <>
inline int JsonNode::get<int>() const {
    return static_cast<int>(integer());
}
template <>
inline double JsonNode::get<double>() const {
    return number();
}
template <>
inline float JsonNode::get<float>() const {
    return static_cast<float>(number());
}

inline std::string JsonNode::iterator::key() const { return std::string(m_->key); }
inline std::string_view JsonNode::iterator::keyView() const { return m_->key; }
inline JsonNode::iterator& JsonNode::iterator::operator++() {
    ++m_;
    return *this;
}
inline const JsonNode& JsonNode::iterator::value() const { return m_->value; }

class JsonDocument {
public:
    // Parses text; throws std::runtime_error with "invalid JSON at line L, column C: ...".
    static std::shared_ptr<const JsonDocument> parse(const std::string& text);
    const JsonNode& root() const { return root_; }
    // How many JSON objects the text holds (a size hint for readers).
    size_t objectCount() const { return objectCount_; }
    // The bytes its tree holds on to.
    size_t bytesHeld() const { return held_; }

    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

private:
    friend class JsonBuilder;
    void* allocate(size_t bytes);

    JsonNode root_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = 0;
    size_t capacity_ = 0;
    size_t firstBlock_ = 256 * 1024;
    size_t held_ = 0;
    size_t objectCount_ = 0;
};

}  // namespace platform
