/*
 * Turns script text into values of the running game and calls operations on its objects. resolve()
 * finds a root, then walks the path from left to right, each step replacing a Place: the value
 * read there and, if it can be changed, a function that writes it. Writing runs back through those
 * functions: a part is changed in a copy of its parent's value, which goes to the parent's own
 * write, until a registered field setter is reached. parseValue() tries literals first and falls
 * back on resolve(), and parseList() calls it for each item. Bad text ends in a ScriptError.
 */
#include "app/scenario/paths.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>

#include "app/scenario/text_cursor.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace scenario {

using platform::Component;
using platform::FieldInfo;
using platform::GameObject;
using platform::Object;
using platform::TypeInfo;
using platform::Value;

namespace {

// The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A component's own type info comes first; any other object is looked up by its C++ runtime type.
// The object must not be null, which the callers check.
const TypeInfo& typeOf(Object* o) {
    if (auto* c = dynamic_cast<Component*>(o))
        if (c->typeInfo()) return *c->typeInfo();
    const TypeInfo* t = platform::registry().find(typeid(*o));
    if (!t) throw ScriptError(platform::describeObject(o) + " has no registered type");
    return *t;
}

const TypeInfo& namedType(const std::string& name) {
    const TypeInfo* t = platform::registry().find(name);
    if (!t) throw ScriptError("unknown type '" + name + "'");
    return *t;
}

// Reads "Name" or "Name[3]" at `pos`; advances past it.
std::string identifier(std::string_view path, size_t& pos) {
    const size_t start = pos;
    while (pos < path.size() && isIdentChar(path[pos])) ++pos;
    if (start == pos) throw ScriptError("expected a name at '" + std::string(path.substr(start)) + "'");
    // For "Door[3]" with pos 0 this returns "Door" and leaves pos at 4, on the bracket, which the
    // caller has to read.
    return std::string(path.substr(start, pos - start));
}

// Reads a whole number with an optional minus and moves pos past it. A negative number is accepted
// here and turned down by its user: element() calls it out of range, and a component search finds
// no match for it.
int number(std::string_view path, size_t& pos) {
    const size_t start = pos;
    if (pos < path.size() && path[pos] == '-') ++pos;
    const size_t digits = pos;
    while (pos < path.size() && std::isdigit(static_cast<unsigned char>(path[pos]))) ++pos;
    if (digits == pos) throw ScriptError("expected a number in '" + std::string(path) + "'");
    int value = 0;
    // Digits alone do not make a valid int: 3000000000 is out of range, and from_chars reports
    // that through ec.
    const auto [end, ec] = std::from_chars(path.data() + start, path.data() + pos, value);
    if (ec != std::errc() || end != path.data() + pos)
        throw ScriptError("the number " + std::string(path.substr(start, pos - start)) + " is too large in '" +
                          std::string(path) + "'");
    return value;
}

// Starts from a scene object, or from a component by way of the object that owns it, so one
// component's path can lead to its neighbour. Derived types count as matches, destroyed components
// do not, and nth counts from 0.
Object* componentOf(Object* o, const TypeInfo& type, int nth, const std::string& path) {
    GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(o)) go = &c->gameObject();
    if (!go) throw ScriptError("'" + path + "': not a scene object");
    int seen = 0;
    // seen++ comes last in the chain, so only real matches are counted. For nth 1 the first match
    // compares 0 with 1 and the second compares 1 with 1 and is returned.
    for (const auto& c : go->components())
        if (c->typeInfo() && c->typeInfo()->isA(type) && !c->isDestroyed() && seen++ == nth) return c.get();
    throw ScriptError("'" + go->path() + "' has no " + type.name + (nth ? "[" + std::to_string(nth) + "]" : "") +
                      " component");
}

// A field of the value in `place`, as a new place that writes back through the old one.
Place member(const Place& place, const std::string& name) {
    const Value& v = place.value;
    switch (v.kind()) {
        case Value::Kind::Object: {
            Object* o = v.asObject();
            if (!o) throw ScriptError("cannot read '" + name + "' of null");
            const TypeInfo& type = typeOf(o);
            const FieldInfo* f = type.findField(name);
            if (!f) throw ScriptError(type.name + " has no field '" + name + "'");
            Place p;
            p.value = f->get(o);
            // The setter acts on the object itself, so the parent's write is not needed: a field
            // can be written even when the path to its object is read-only.
            if (f->set) {
                // The write may run later than the read, and the object may be destroyed in
                // between. The reference is therefore asked again at the time of writing, where a
                // bare pointer would dangle.
                platform::Ref<Object> ref(o);
                p.write = [ref, f](const Value& nv) {
                    Object* target = ref.get();
                    if (!target) throw ScriptError("the object is gone");
                    std::string err;
                    if (!f->set(target, nv, err)) throw ScriptError(f->name + ": " + err);
                };
            }
            return p;
        }
        case Value::Kind::Record: {
            const Value* field = v.field(name);
            if (!field) throw ScriptError("the record has no field '" + name + "'");
            Place p;
            p.value = *field;
            // Part of a value that cannot be written cannot be written either.
            if (place.write)
                p.write = [place, name](const Value& nv) {
                    // The parent place is captured whole, so the record's other fields go back
                    // with the values they had when the path was resolved.
                    Value copy = place.value;
                    *copy.field(name) = nv;
                    place.write(copy);
                };
            return p;
        }
        case Value::Kind::Vec2:
        case Value::Kind::Vec3:
        case Value::Kind::Vec4:
        case Value::Kind::Quat:
        case Value::Kind::Color: {
            static const std::string xyzw = "xyzw", rgba = "rgba";
            int index = -1;
            if (name.size() == 1) {
                // A color answers to both sets of letters: "g" and "y" both give 1. On other kinds
                // "g" leaves the index at -1, as does a name longer than one letter.
                if (auto k = xyzw.find(name[0]); k != std::string::npos) index = static_cast<int>(k);
                if (auto k = rgba.find(name[0]); k != std::string::npos && v.kind() == Value::Kind::Color)
                    index = static_cast<int>(k);
            }
            const int dims = v.kind() == Value::Kind::Vec2 ? 2 : v.kind() == Value::Kind::Vec3 ? 3 : 4;
            // The letter must also exist in this kind: "z" gives 2, which is refused for a Vec2
            // with its 2 parts and accepted for a Vec3.
            if (index < 0 || index >= dims) throw ScriptError("a " + std::string(Value::kindName(v.kind())) + " has no '" + name + "'");
            platform::Vec4 c = v.asVec4();
            float comps[4] = {c.x, c.y, c.z, c.w};
            Place p;
            p.value = Value(comps[index]);
            if (place.write)
                p.write = [place, index](const Value& nv) {
                    if (!nv.isNumber()) throw ScriptError("expected a number");
                    platform::Vec4 c4 = place.value.asVec4();
                    float cs[4] = {c4.x, c4.y, c4.z, c4.w};
                    cs[index] = nv.asFloat();
                    Value copy;
                    // The value is rebuilt as the kind it came from, so the parent gets back the
                    // type it holds. Setting "y" of a Vec3 (1, 2, 3) to 9 fills cs with 1, 9, 3,
                    // and the fourth number is dropped.
                    switch (place.value.kind()) {
                        case Value::Kind::Vec2: copy = Value(platform::Vec2{cs[0], cs[1]}); break;
                        case Value::Kind::Vec3: copy = Value(platform::Vec3{cs[0], cs[1], cs[2]}); break;
                        case Value::Kind::Quat: copy = Value(platform::Quat{cs[0], cs[1], cs[2], cs[3]}); break;
                        case Value::Kind::Color: copy = Value(platform::Color{cs[0], cs[1], cs[2], cs[3]}); break;
                        default: copy = Value(platform::Vec4{cs[0], cs[1], cs[2], cs[3]}); break;
                    }
                    place.write(copy);
                };
            return p;
        }
        default: break;
    }
    throw ScriptError("a " + std::string(Value::kindName(v.kind())) + " value has no field '" + name + "'");
}

Place element(const Place& place, int index) {
    const Value& v = place.value;
    if (v.kind() != Value::Kind::List) throw ScriptError("[" + std::to_string(index) + "] needs a list, got " + v.toString());
    const int n = static_cast<int>(v.items().size());
    // An empty list has n = 0, so it refuses any index.
    if (index < 0 || index >= n)
        throw ScriptError("index " + std::to_string(index) + " is outside the list of " + std::to_string(n));
    Place p;
    p.value = v.items()[index];
    if (place.write)
        p.write = [place, index](const Value& nv) {
            // As with a record, the whole list is copied, one item replaced and the result written
            // through the parent.
            Value copy = place.value;
            copy.items()[index] = nv;
            place.write(copy);
        };
    return p;
}

}  // namespace

// Finds the nth live component of a type, or of one derived from it, counting from 0 across the
// whole world rather than within one object. Returns null when there are fewer.
Object* Paths::liveComponent(const TypeInfo& type, int nth) const {
    Object* found = nullptr;
    int seen = 0;
    world_.forEachObject([&](GameObject& o) {
        // A return in the callback ends only the visit to one object, so later visits have to
        // leave at once after a match.
        if (found) return;
        for (const auto& c : o.components())
            if (c->typeInfo() && c->typeInfo()->isA(type) && !c->isDestroyed() && seen++ == nth) {
                found = c.get();
                return;
            }
    });
    return found;
}

// The root is a scene object if the path starts with '/', else a type name. In
// "/Level/Door:Lock.open" the root is "/Level/Door", ":Lock" moves to a component and ".open" to
// its field. A root object or component has no write function, so it can be read but not replaced.
Place Paths::resolve(std::string_view path) const {
    if (path.empty()) throw ScriptError("empty path");
    size_t pos = 0;
    Place place;
    if (path[0] == '/') {
        while (pos < path.size() && path[pos] != '.' && path[pos] != ':' && path[pos] != '[') ++pos;
        const std::string objectPath(path.substr(0, pos));
        GameObject* o = world_.find(objectPath);
        if (!o) throw ScriptError("no object at '" + objectPath + "'");
        place.value = Value(static_cast<Object*>(o));
    } else {
        const std::string typeName = identifier(path, pos);
        const TypeInfo& type = namedType(typeName);
        int nth = 0;
        if (pos < path.size() && path[pos] == '#') {
            ++pos;
            // Counts from 0: "Lock#1" is the second live one.
            nth = number(path, pos);
        }
        // A static field right after the type needs no live component.
        if (pos < path.size() && path[pos] == '.') {
            // Looks ahead with a position of its own. If the name is not a static field, pos still
            // stands on the dot and the accessor loop reads the same name again as a field of the
            // live component.
            size_t look = pos + 1;
            const std::string name = identifier(path, look);
            const FieldInfo* f = type.findField(name);
            if (f && f->isStatic) {
                place.value = f->get(nullptr);
                if (f->set)
                    place.write = [f](const Value& nv) {
                        std::string err;
                        if (!f->set(nullptr, nv, err)) throw ScriptError(f->name + ": " + err);
                    };
                pos = look;
                // Skips the search for a live instance, so static fields can be read when none
                // exists.
                goto accessors;
            }
            // Only components have live instances to look for.
            if (!type.isComponent) throw ScriptError(typeName + " has no static field '" + name + "'");
        }
        if (!type.isComponent)
            throw ScriptError(typeName + " is not a component type; name one of its static fields");
        {
            Object* c = liveComponent(type, nth);
            if (!c) throw ScriptError("there is no live " + typeName + (nth ? " #" + std::to_string(nth) : ""));
            place.value = Value(c);
        }
    }
accessors:
    while (pos < path.size()) {
        const char c = path[pos];
        if (c == '.') {
            ++pos;
            place = member(place, identifier(path, pos));
        } else if (c == '[') {
            ++pos;
            const int index = number(path, pos);
            if (pos >= path.size() || path[pos] != ']') throw ScriptError("expected ']' in '" + std::string(path) + "'");
            ++pos;
            place = element(place, index);
        } else if (c == ':') {
            ++pos;
            const std::string typeName = identifier(path, pos);
            int nth = 0;
            // A bracket straight after a component name belongs to that name: ":Lock[2]" is the
            // third Lock on the object, not an item of a list.
            if (pos < path.size() && path[pos] == '[') {
                ++pos;
                nth = number(path, pos);
                if (pos >= path.size() || path[pos] != ']') throw ScriptError("expected ']' in '" + std::string(path) + "'");
                ++pos;
            }
            if (place.value.kind() != Value::Kind::Object || !place.value.asObject())
                throw ScriptError("':" + typeName + "' needs an object, got " + place.value.toString());
            // The new place has no write function, so the component cannot be replaced; its fields
            // can still be written, because member() sets those on the object.
            Place p;
            p.value = Value(componentOf(place.value.asObject(), namedType(typeName), nth, std::string(path)));
            place = p;
        } else {
            throw ScriptError("unexpected '" + std::string(1, c) + "' in '" + std::string(path) + "'");
        }
    }
    return place;
}

namespace {

// Tells a wrong number of arguments from a name the type does not have at all, so the script's
// author knows which to correct.
[[noreturn]] void noSuchOperation(const TypeInfo& type, const std::string& op, size_t arity) {
    if (type.hasOp(op))
        throw ScriptError(type.name + "." + op + " does not take " + std::to_string(arity) + " argument" +
                          (arity == 1 ? "" : "s"));
    throw ScriptError(type.name + " has no operation '" + op + "'");
}

Value invoke(const TypeInfo& type, const platform::OpInfo& info, Object* self, const std::vector<Value>& args) {
    try {
        // Only argument errors are turned into script errors, with the operation's name in front;
        // other exceptions pass through unchanged.
        return info.call(info.isStatic ? nullptr : self, args);
    } catch (const platform::ArgumentError& e) {
        throw ScriptError(type.name + "." + info.name + ": " + e.what());
    }
}

}  // namespace

// Calls an operation on a bare type name or on whatever object a path leads to. A bare name is
// tried as a static operation first, which needs no instance; otherwise it stands for the first
// live component of that type.
Value Paths::call(std::string_view target, const std::string& op, const std::vector<Value>& args) const {
    const bool plainType = !target.empty() && target[0] != '/' &&
                           target.find_first_of(".:[#") == std::string_view::npos;
    if (plainType) {
        const TypeInfo& type = namedType(std::string(target));
        const platform::OpInfo* info = type.findOp(op, args.size());
        if (info && info->isStatic) return invoke(type, *info, nullptr, args);
        // With no instance to call on, what is wrong is the operation, not a missing instance.
        if (!info) {
            // If a live component exists, the call goes on even though the named type lacks the
            // operation: the instance may be of a derived type that has it, and the lookup below
            // uses the instance's own type.
            if (!type.isComponent || !liveComponent(type, 0)) noSuchOperation(type, op, args.size());
        } else if (!type.isComponent) {
            throw ScriptError(type.name + "." + op + " needs an object: call it on an object path");
        }
    }
    Place place = resolve(target);
    if (place.value.kind() != Value::Kind::Object || !place.value.asObject())
        throw ScriptError("'" + std::string(target) + "' is not an object or component");
    Object* self = place.value.asObject();
    const TypeInfo& type = typeOf(self);
    const platform::OpInfo* info = type.findOp(op, args.size());
    if (!info) noSuchOperation(type, op, args.size());
    return invoke(type, *info, self, args);
}

// Reads one value: a literal if the text looks like one, else a path whose current value is taken.
// The fixed words are compared whole, so only the exact "true" is the literal and a longer name
// starting with it is read as a path.
Value Paths::parseValue(std::string_view text) const {
    std::string t(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(t.begin());
    if (t.empty()) throw ScriptError("expected a value");
    if (t == "true") return Value(true);
    if (t == "false") return Value(false);
    if (t == "null") return Value();
    if (t[0] == '"') {
        TextCursor cur(t);
        std::string s = cur.quoted();
        if (!cur.atEnd()) throw ScriptError("unexpected text after the quoted value in " + t);
        return Value(s);
    }
    if (t[0] == '(') {
        TextCursor cur(t);
        // The parts go through parseList() and so back through parseValue(), which lets a vector
        // hold paths as well as plain numbers. The count picks the type: "(1, 2, 3)" has three
        // parts and becomes a Vec3.
        std::vector<Value> parts = parseList(cur.bracketed());
        if (!cur.atEnd()) throw ScriptError("unexpected text after the vector in " + t);
        float c[4] = {0, 0, 0, 0};
        if (parts.size() < 2 || parts.size() > 4) throw ScriptError("a vector has 2 to 4 numbers: " + t);
        for (size_t k = 0; k < parts.size(); ++k) {
            if (!parts[k].isNumber()) throw ScriptError("a vector holds numbers: " + t);
            c[k] = parts[k].asFloat();
        }
        if (parts.size() == 2) return Value(platform::Vec2{c[0], c[1]});
        if (parts.size() == 3) return Value(platform::Vec3{c[0], c[1], c[2]});
        return Value(platform::Vec4{c[0], c[1], c[2], c[3]});
    }
    // Text that starts with a digit is always taken as a number, never as a path. A sign or a dot
    // counts only when something follows it.
    const bool numeric = std::isdigit(static_cast<unsigned char>(t[0])) ||
                         ((t[0] == '-' || t[0] == '+' || t[0] == '.') && t.size() > 1);
    if (numeric) {
        size_t used = 0;
        // The spelling picks the type: "5" becomes an int, while "5.0" and "5e0" become floats.
        const bool isFloat = t.find_first_of(".eE") != std::string::npos;
        try {
            if (isFloat) {
                float f = std::stof(t, &used);
                if (used == t.size()) return Value(f);
            } else {
                long long i = std::stoll(t, &used);
                // The whole text must be used and fit an int: "12x" stops after 2 characters and
                // "3000000000" is too large, so both go on to the error below.
                if (used == t.size() && i >= INT32_MIN && i <= INT32_MAX) return Value(static_cast<int>(i));
            }
        } catch (const std::exception&) {
        }
        // Reached by partly read text, by ints out of range and by the exceptions swallowed above,
        // so every bad number gets the same message.
        throw ScriptError("'" + t + "' is not a number");
    }
    return resolve(t).value;
}

// Splits at commas that lie outside quotes and brackets, then parses each piece. The text 1, (2,
// 3), "a,b" gives three values, since the other two commas are inside a bracket and a quote.
std::vector<Value> Paths::parseList(std::string_view text) const {
    std::vector<Value> out;
    std::string current;
    int depth = 0;
    bool inQuote = false;
    bool any = false;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (inQuote) {
            current += c;
            // An escaped character is copied together with its backslash, so an escaped quote does
            // not end the string. The backslash stays in place for parseValue() to deal with.
            if (c == '\\' && k + 1 < text.size()) current += text[++k];
            else if (c == '"') inQuote = false;
            // Brackets and commas inside a quote must not reach the depth count or the split
            // below.
            continue;
        }
        if (c == '"') inQuote = true;
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(parseValue(current));
            current.clear();
            any = true;
            continue;
        }
        current += c;
    }
    // Blank text is an empty list, but a blank piece after a comma is an error: for "1," any is
    // true, so the empty rest goes to parseValue(), which throws.
    const bool blank = current.find_first_not_of(" \t") == std::string::npos;
    if (!blank || any) out.push_back(parseValue(current));
    return out;
}

}  // namespace scenario
