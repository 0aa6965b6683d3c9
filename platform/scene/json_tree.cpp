#include "platform/scene/json_tree.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace platform {

const JsonNode& JsonNode::operator[](size_t index) const { return elements_[index]; }

const JsonNode* JsonNode::find(std::string_view key) const {
    if (!is_object()) return nullptr;
    // Content objects have few members: a linear scan beats hashing. Of a repeated key the
    // last one counts, as it does where the loader walks the members in order.
    for (uint32_t k = size_; k-- > 0;)
        if (members_[k].key == key) return &members_[k].value;
    return nullptr;
}

JsonNode::iterator JsonNode::begin() const { return iterator(is_object() ? members_ : nullptr); }
JsonNode::iterator JsonNode::end() const { return iterator(is_object() ? members_ + size_ : nullptr); }

void* JsonDocument::allocate(size_t bytes) {
    bytes = (bytes + 7) & ~size_t(7);
    // An empty container may be the first thing stored ("{}"): there is no block yet.
    if (blocks_.empty() || used_ + bytes > capacity_) {
        // The first block is sized from the text, each next one twice the last up to 256 KB:
        // the game keeps a document per content file, most of them a few kilobytes, and a
        // block's unused tail is memory held for as long as the document.
        constexpr size_t kMaxBlock = 256 * 1024;
        const size_t next = blocks_.empty() ? firstBlock_ : std::min(kMaxBlock, capacity_ * 2);
        const size_t size = std::max(bytes, next);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        held_ += size;
        used_ = 0;
        capacity_ = size;
    }
    void* p = blocks_.back().get() + used_;
    used_ += bytes;
    return p;
}

// Turns nlohmann's SAX events into the arena tree. Containers collect their children on a
// stack of reusable buffers and are copied into the arena when they close.
class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonBuilder(JsonDocument& doc) : doc_(doc) {}

    bool null() override { return add(JsonNode()); }
    bool boolean(bool v) override {
        JsonNode n;
        n.type_ = JsonNode::value_t::boolean;
        n.b_ = v;
        return add(n);
    }
    bool number_integer(number_integer_t v) override {
        JsonNode n;
        n.type_ = JsonNode::value_t::number_integer;
        n.i_ = v;
        return add(n);
    }
    bool number_unsigned(number_unsigned_t v) override {
        JsonNode n;
        n.type_ = v > static_cast<uint64_t>(INT64_MAX) ? JsonNode::value_t::number_float : JsonNode::value_t::number_unsigned;
        if (n.type_ == JsonNode::value_t::number_float)
            n.d_ = static_cast<double>(v);
        else
            n.i_ = static_cast<int64_t>(v);
        return add(n);
    }
    bool number_float(number_float_t v, const string_t&) override {
        JsonNode n;
        n.type_ = JsonNode::value_t::number_float;
        n.d_ = v;
        return add(n);
    }
    bool string(string_t& v) override {
        JsonNode n;
        n.type_ = JsonNode::value_t::string;
        n.size_ = static_cast<uint32_t>(v.size());
        n.str_ = copy(v);
        return add(n);
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        ++doc_.objectCount_;
        return open(true);
    }
    bool key(string_t& k) override {
        frames_[depth_ - 1].key = std::string_view(copy(k), k.size());
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        errorPosition_ = position;
        error_ = e.what();
        return false;
    }

    size_t errorPosition_ = 0;
    std::string error_;

private:
    struct Frame {
        bool object = false;
        std::string_view key;
        std::vector<JsonMember> members;
        std::vector<JsonNode> elements;
    };

    const char* copy(const std::string& s) {
        char* p = static_cast<char*>(doc_.allocate(s.size() + 1));
        std::memcpy(p, s.data(), s.size());
        p[s.size()] = '\0';
        return p;
    }
    bool add(const JsonNode& n) {
        if (depth_ == 0) {
            doc_.root_ = n;
            return true;
        }
        Frame& f = frames_[depth_ - 1];
        if (f.object)
            f.members.push_back({f.key, n});
        else
            f.elements.push_back(n);
        return true;
    }
    bool open(bool object) {
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& f = frames_[depth_++];
        f.object = object;
        f.members.clear();
        f.elements.clear();
        return true;
    }
    bool close() {
        Frame& f = frames_[--depth_];
        JsonNode n;
        if (f.object) {
            n.type_ = JsonNode::value_t::object;
            n.size_ = static_cast<uint32_t>(f.members.size());
            auto* block = static_cast<JsonMember*>(doc_.allocate(sizeof(JsonMember) * f.members.size()));
            for (size_t k = 0; k < f.members.size(); ++k) new (&block[k]) JsonMember(f.members[k]);
            n.members_ = block;
        } else {
            n.type_ = JsonNode::value_t::array;
            n.size_ = static_cast<uint32_t>(f.elements.size());
            auto* block = static_cast<JsonNode*>(doc_.allocate(sizeof(JsonNode) * f.elements.size()));
            for (size_t k = 0; k < f.elements.size(); ++k) new (&block[k]) JsonNode(f.elements[k]);
            n.elements_ = block;
        }
        return add(n);
    }

    JsonDocument& doc_;
    std::vector<Frame> frames_;
    size_t depth_ = 0;
};

namespace {
std::string lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t k = 0; k < offset && k < text.size(); ++k) {
        if (text[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

std::shared_ptr<const JsonDocument> JsonDocument::parse(const std::string& text) {
    auto doc = std::make_shared<JsonDocument>();
    // The tree takes about twice the text's bytes (a value's node is 16 bytes, a member's 32).
    doc->firstBlock_ = std::clamp<size_t>(text.size() * 2, 1024, 256 * 1024);
    JsonBuilder builder(*doc);
    const bool ok = nlohmann::json::sax_parse(text, &builder);
    if (!ok) {
        std::string what = builder.error_;
        // nlohmann's messages start with "[json.exception.parse_error.101] parse error at ...".
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        throw std::runtime_error("invalid JSON at " +
                                 lineAndColumn(text, builder.errorPosition_ ? builder.errorPosition_ - 1 : 0) + ": " +
                                 what);
    }
    return doc;
}

}  // namespace platform
