// Field values of scene files: JSON to Value by the field's type, references resolved on paper.

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/parse_run.h"

namespace platform {

namespace {

// Integers and other numbers are named apart, so that 1.5 in an integer field reads "expected an
// integer, got a number".
const char* jsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// The length must match exactly, which lets callers try 3 and then 4 in turn without one form
// being taken for the other. On false, out may be partly filled.
bool numbers(const Json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t k = 0; k < count; ++k) {
        if (!j[k].is_number()) return false;
        out[k] = j[k].get<float>();
    }
    return true;
}

// Values nest by the file's say, not the field type's (untyped values, records holding lists
// of themselves): a bound keeps a hostile file from exhausting the stack.
constexpr int kMaxValueDepth = 200;

// Counts one nesting level for as long as it lives. The decrement sits in the destructor so that
// the count is also right after an exception. convert and convertAny share one counter, so values
// that alternate between typed and untyped levels still meet a single limit; an untyped field uses
// two levels, one in each function.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(++depth) {}
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool tooDeep() const { return depth_ > kMaxValueDepth; }

private:
    int& depth_;
};

// Types that any scene object can satisfy. For these, reference skips the search for a matching
// component.
bool isObjectLike(std::type_index t) {
    return t == typeid(GameObject) || t == typeid(Transform) || t == typeid(Object);
}

}  // namespace

// The scope is needed only to name the right file in the error.
Vec3 ParseRun::vector3(const Json& j, int scope, const std::string& path) {
    float c[3];
    if (!numbers(j, 3, c)) fail(scopes_[scope]->file, path, std::string("expected [x, y, z], got ") + jsonKind(j));
    return {c[0], c[1], c[2]};
}

// The field's type decides which JSON is accepted; the JSON never picks the type except for
// untyped fields, which go to convertAny. Lists and records call back into convert with the
// element's or field's own type and a longer path, so a fault names the innermost value. The scope
// says whose file and ids apply. Code after each failed test relies on fail not returning.
Value ParseRun::convert(const Json& j, const FieldType& type, int scope, const std::string& path) {
    const std::string& file = scopes_[scope]->file;
    const DepthGuard depth(valueDepth_);
    if (depth.tooDeep()) fail(file, path, "values nest deeper than " + std::to_string(kMaxValueDepth));
    // Typed to return a Value so that a case can write "return expected(...)", though fail ends
    // the call.
    auto expected = [&](const std::string& what) -> Value {
        fail(file, path, "expected " + what + ", got " + jsonKind(j));
    };
    switch (type.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return expected("true or false");
            return Value(j.get<bool>());
        case FieldKind::Int: {
            if (!j.is_number_integer()) return expected("an integer");
            // Read as 64 bits first, so 3000000000 is refused here and not wrapped.
            const int64_t v = j.get<int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                fail(file, path, "integer " + std::to_string(v) + " is out of range");
            return Value(static_cast<int>(v));
        }
        case FieldKind::Float:
            if (!j.is_number()) return expected("a number");
            return Value(j.get<float>());
        case FieldKind::String:
            if (!j.is_string()) return expected("a string");
            return Value(j.get<std::string>());
        case FieldKind::Vec2: {
            float c[2];
            if (!numbers(j, 2, c)) return expected("[x, y]");
            return Value(Vec2{c[0], c[1]});
        }
        case FieldKind::Vec3: return Value(vector3(j, scope, path));
        case FieldKind::Vec4: {
            float c[4];
            if (!numbers(j, 4, c)) return expected("[x, y, z, w]");
            return Value(Vec4{c[0], c[1], c[2], c[3]});
        }
        case FieldKind::Quat: {
            float c[4];
            // Three numbers are Euler angles and four are the quaternion's components, normalized
            // so that a hand-written one such as [0, 0, 2, 0] still is a unit rotation, here [0,
            // 0, 1, 0].
            if (numbers(j, 3, c)) return Value(Quat::euler(Vec3{c[0], c[1], c[2]}));
            if (numbers(j, 4, c)) return Value(Quat{c[0], c[1], c[2], c[3]}.normalized());
            return expected("Euler angles [x, y, z] in degrees");
        }
        case FieldKind::Color: {
            // The 1 is the alpha that stays when only three numbers are given.
            float c[4] = {0, 0, 0, 1};
            if (numbers(j, 3, c) || numbers(j, 4, c)) return Value(Color{c[0], c[1], c[2], c[3]});
            if (j.is_string())
                if (auto hex = Color::fromHex(j.get<std::string>())) return Value(*hex);
            return expected("a colour [r, g, b, a] or \"#RRGGBB\"");
        }
        case FieldKind::Enum: {
            const EnumInfo* info = registry().findEnum(type.cpp);
            // An integer is taken as the enum's value itself. Only a string is looked up, by its
            // exact spelling, and that needs the enum to be registered; without that, a string
            // gets the general message at the end of this case.
            if (j.is_number_integer()) return Value(j.get<int>());
            if (j.is_string() && info) {
                const std::string name = j.get<std::string>();
                for (const auto& [n, v] : info->values)
                    if (n == name) return Value(v);
                std::string names;
                for (const auto& [n, v] : info->values) names += (names.empty() ? "" : ", ") + n;
                fail(file, path, "unknown " + info->name + " value '" + name + "' (one of " + names + ")");
            }
            return expected("a " + type.describe() + " name");
        }
        case FieldKind::ObjectRef:
            // A null object, not "no value": a binding passes it on as its argument.
            if (j.is_null()) return Value(static_cast<Object*>(nullptr));
            if (!j.is_string()) return expected("a reference (\"#id\", \"/Root/Child\" or \"kind:path\")");
            // The value holds just an index into data.refs. The target is checked now, but the
            // value does not yet point to an object.
            return Value::pendingRef(reference(j.get<std::string>(), type.cpp, scope, path));
        case FieldKind::List: {
            if (!j.is_array()) return expected("an array");
            // A maxItems of 0 means no limit.
            if (type.maxItems && j.size() > type.maxItems)
                fail(file, path, "expected a " + type.describe() + ", got " + std::to_string(j.size()) + " items");
            std::vector<Value> items;
            items.reserve(j.size());
            for (size_t k = 0; k < j.size(); ++k) items.push_back(convert(j[k], *type.element, scope, jsonPath(path, k)));
            return Value::list(std::move(items));
        }
        case FieldKind::Record: {
            // The result holds only the fields the file gives, in the order they are iterated; a
            // registered field that is missing from the JSON is neither an error nor filled in. A
            // key that is not registered is an error.
            const RecordInfo* info = registry().findRecord(type.cpp);
            if (!info) fail(file, path, "record type " + type.describe() + " is not registered");
            if (!j.is_object()) return expected("an object with the fields of " + info->name);
            std::vector<NamedValue> fields;
            for (auto it = j.begin(); it != j.end(); ++it) {
                const RecordFieldInfo* f = nullptr;
                for (const RecordFieldInfo& rf : info->fields)
                    if (rf.name == it.key()) f = &rf;
                if (!f) fail(file, jsonPath(path, it.key()), info->name + " has no field '" + it.key() + "'");
                fields.push_back({f->name, convert(it.value(), f->type, scope, jsonPath(path, it.key()))});
            }
            return Value::record(std::move(fields));
        }
        case FieldKind::Callbacks: return convertBindings(j, scope, path);
        case FieldKind::Any: return convertAny(j, scope, path);
    }
    fail(file, path, "unsupported field type");
}

// Here the JSON alone decides the shape: {"a": [1, 2.5]} becomes a record whose field a is a list
// of the int 1 and the float 2.5. It needs its own depth guard because it recurses into itself
// without passing through convert.
Value ParseRun::convertAny(const Json& j, int scope, const std::string& path) {
    const DepthGuard depth(valueDepth_);
    if (depth.tooDeep())
        fail(scopes_[scope]->file, path, "values nest deeper than " + std::to_string(kMaxValueDepth));
    switch (j.type()) {
        // An empty Value, unlike null in an object reference field, which becomes a null object.
        case Json::value_t::null: return Value();
        case Json::value_t::boolean: return Value(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return Value(j.get<int>());
        case Json::value_t::number_float: return Value(j.get<float>());
        case Json::value_t::string: {
            const std::string s = j.get<std::string>();
            // A reference-looking string in an untyped slot stays text: typed fields say when
            // they want an object.
            return Value(s);
        }
        case Json::value_t::array: {
            std::vector<Value> items;
            for (size_t k = 0; k < j.size(); ++k) items.push_back(convertAny(j[k], scope, jsonPath(path, k)));
            return Value::list(std::move(items));
        }
        case Json::value_t::object: {
            std::vector<NamedValue> fields;
            for (auto it = j.begin(); it != j.end(); ++it)
                fields.push_back({it.key(), convertAny(it.value(), scope, jsonPath(path, it.key()))});
            return Value::record(std::move(fields));
        }
        default: fail(scopes_[scope]->file, path, "unsupported JSON value");
    }
}

// The type whose operations a binding may call: the component's when the reference settled on one,
// otherwise GameObject. An asset reference has no scene object, so it gives null and
// convertBindings refuses it.
const TypeInfo* ParseRun::targetType(const RefTarget& t) const {
    if (t.object < 0) return nullptr;
    if (t.component >= 0) return data.objects[t.object].components[t.component].type;
    return registry().find(typeid(GameObject));
}

// Turns each binding into a record with target and op, plus arg and dynamic where they apply. The
// target must be resolved first, since its type supplies the operation, and the operation supplies
// the type by which arg is converted.
Value ParseRun::convertBindings(const Json& j, int scope, const std::string& path) {
    const std::string& file = scopes_[scope]->file;
    if (!j.is_array()) fail(file, path, "expected an array of bindings");
    std::vector<Value> items;
    for (size_t k = 0; k < j.size(); ++k) {
        const Json& b = j[k];
        const std::string bpath = jsonPath(path, k);
        if (!b.is_object()) fail(file, bpath, "a binding is {\"target\", \"op\", \"arg\"}");
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg" && it.key() != "dynamic")
                fail(file, jsonPath(bpath, it.key()), "unknown key '" + it.key() + "'");
        if (!b.contains("target") || !b["target"].is_string())
            fail(file, jsonPath(bpath, "target"), "a binding needs a target reference");
        if (!b.contains("op") || !b["op"].is_string()) fail(file, jsonPath(bpath, "op"), "a binding needs an op name");
        // Asking for Object lets any kind of reference through; the targetType test below then
        // narrows it to scene objects and components.
        const int ref = reference(b["target"].get<std::string>(), typeid(Object), scope, jsonPath(bpath, "target"));
        // Use this reference only before arg is converted: that can append to data.refs, and the
        // growth may invalidate it.
        const RefTarget& target = data.refs[ref];
        const TypeInfo* type = targetType(target);
        if (!type) fail(file, jsonPath(bpath, "target"), "a binding must target a scene object or component");
        const std::string op = b["op"].get<std::string>();
        if (b.contains("dynamic") && !b["dynamic"].is_boolean())
            fail(file, jsonPath(bpath, "dynamic"), "expected true or false");
        const bool dynamic = b.contains("dynamic") && b["dynamic"].get<bool>();
        // An operation takes one argument or none here. A dynamic binding counts as having one
        // even when the file gives no arg, and giving both still counts as one.
        const size_t arity = b.contains("arg") || dynamic ? 1 : 0;
        const OpInfo* info = type->findOp(op, arity);
        if (!info) {
            // Tells a wrong argument count apart from an operation the type does not have at all.
            fail(file, jsonPath(bpath, "op"),
                 type->hasOp(op) ? type->name + "." + op + " does not take " + std::to_string(arity) + " argument" + (arity == 1 ? "" : "s")
                                 : type->name + " has no operation '" + op + "'");
        }
        std::vector<NamedValue> fields{{"target", Value::pendingRef(ref)}, {"op", Value(op)}};
        // An arg means the operation was looked up with an arity of 1, so params[0] is the
        // parameter it has to fit.
        if (b.contains("arg")) fields.push_back({"arg", convert(b["arg"], info->params[0], scope, jsonPath(bpath, "arg"))});
        // Written only when true, so "dynamic": false and no key at all give the same record.
        if (dynamic) fields.push_back({"dynamic", Value(true)});
        items.push_back(Value::record(std::move(fields)));
    }
    return Value::list(std::move(items));
}

// Finds the object named by the part of text before ':' and returns its index in data.objects. The
// caller gets the colon's position in end, or the text's length when there is none, and reads the
// component part itself. The text must start with '#' or '/', as splitting begins at position 1.
int ParseRun::objectByPath(const std::string& text, size_t& end, int scope, const std::string& path) {
    const std::string& file = scopes_[scope]->file;
    Scope& s = *scopes_[scope];
    // For "#door/Handle:Light" end is 12, the object part is "#door/Handle" and the names become
    // "door" and "Handle".
    end = text.find(':');
    if (end == std::string::npos) end = text.size();
    const std::string objectPart = text.substr(0, end);
    std::vector<std::string> names;
    // The <= lets an empty last name through: "/Root/" gives "Root" and "", and "/" gives a single
    // "", which the next test refuses. Without it a trailing slash would be ignored.
    for (size_t from = 1; from <= objectPart.size();) {
        size_t slash = objectPart.find('/', from);
        if (slash == std::string::npos) slash = objectPart.size();
        names.push_back(objectPart.substr(from, slash - from));
        from = slash + 1;
    }
    if (names.empty() || names[0].empty()) fail(file, path, "'" + text + "' names no object");
    int current = -1;
    if (text[0] == '#') {
        auto it = s.ids.find(names[0]);
        if (it == s.ids.end()) fail(file, path, "no object with id '" + names[0] + "'");
        current = it->second;
    } else {
        // By name through an index: a scene with many roots has many references to them.
        for (; s.rootsIndexed < s.roots.size(); ++s.rootsIndexed) {
            const int root = s.roots[s.rootsIndexed];
            s.rootByName.emplace(data.objects[root].name, root);
        }
        auto it = s.rootByName.find(names[0]);
        if (it == s.rootByName.end()) fail(file, path, "no root object named '" + names[0] + "'");
        current = it->second;
    }
    // Each further name is looked up among direct children only, and the first child with that
    // name wins.
    for (size_t k = 1; k < names.size(); ++k) {
        int next = -1;
        for (int child : children_[current])
            if (data.objects[child].name == names[k]) {
                next = child;
                break;
            }
        if (next < 0) fail(file, path, "'" + data.objects[current].name + "' has no child '" + names[k] + "'");
        current = next;
    }
    return current;
}

// Parses a reference, checks that it can supply the required type and appends it to data.refs,
// returning its index. A leading '#' or '/' means a scene object, with an optional ":Type" or
// ":Type[n]"; otherwise the text before the first ':' is an asset kind. Nothing is appended unless
// every check passes, and repeated references each get their own entry.
int ParseRun::reference(const std::string& text, std::type_index required, int scope, const std::string& path) {
    const std::string& file = scopes_[scope]->file;
    RefTarget target;
    // Null in two cases: the field takes any object, or its type is not in the registry. The
    // isObjectLike tests further down tell the two apart.
    const TypeInfo* requiredInfo = isObjectLike(required) ? nullptr : registry().find(required);
    if (!text.empty() && (text[0] == '#' || text[0] == '/')) {
        size_t end = 0;
        target.object = objectByPath(text, end, scope, path);
        const ObjectData& o = data.objects[target.object];
        if (end < text.size()) {
            std::string typeName = text.substr(end + 1);
            int nth = 0;
            // For "Light[1]" the bracket is at 5 and the length is 8, so one character from
            // position 6 is read: nth becomes 1 and the name "Light". Without brackets nth stays
            // 0, the first match.
            if (auto open = typeName.find('['); open != std::string::npos && typeName.back() == ']') {
                try {
                    nth = std::stoi(typeName.substr(open + 1, typeName.size() - open - 2));
                } catch (...) {
                    fail(file, path, "'" + text + "': expected :Type or :Type[n]");
                }
                typeName = typeName.substr(0, open);
            }
            const TypeInfo* named = registry().find(typeName);
            if (!named) fail(file, path, "unknown component type '" + typeName + "' in '" + text + "'");
            // seen goes up only for components that match, because && skips it for the others.
            // With Light, Sound, Light and n = 1, the first Light compares 0, Sound is passed over
            // and the second Light compares 1, giving component 2. Types derived from the named
            // one count too, and an n past the last match leaves component negative.
            for (int k = 0, seen = 0; k < static_cast<int>(o.components.size()); ++k)
                if (o.components[k].type->isA(*named) && seen++ == nth) {
                    target.component = k;
                    break;
                }
            if (target.component < 0) fail(file, path, "'" + o.name + "' has no " + text.substr(end + 1) + " component");
            // The written type may be a base of the one the field needs, so the test is on the
            // component that was found, not on the type named in the text.
            if (requiredInfo && !o.components[target.component].type->isA(*requiredInfo))
                fail(file, path, "'" + text + "' is not a " + requiredInfo->name);
        } else if (requiredInfo) {
            // With no type written, the first component that fits the field is taken.
            for (int k = 0; k < static_cast<int>(o.components.size()); ++k)
                if (o.components[k].type->isA(*requiredInfo)) {
                    target.component = k;
                    break;
                }
            if (target.component < 0) fail(file, path, "'" + o.name + "' has no " + requiredInfo->name + " component");
        } else if (!isObjectLike(required)) {
            fail(file, path, "expected a " + registry().nameOf(required) + " asset, got the object '" + text + "'");
        }
    } else if (auto colon = text.find(':'); colon != std::string::npos && colon > 0) {
        target.assetKind = text.substr(0, colon);
        target.assetPath = text.substr(colon + 1);
        // Faults of the asset itself are reported under this field; its own message says where
        // in the asset they are.
        if (target.assetKind == "prefab") {
            std::shared_ptr<const SceneData> prefab;
            try {
                // This parses the prefab if it is not cached, which can lead back here for the
                // references inside it. A prefab that reaches itself this way is stopped by
                // prefabData with a SceneError, reported under this field.
                prefab = assets_.prefabData(target.assetPath);
            } catch (const SceneError& e) {
                fail(file, path, e.what());
            }
            if (requiredInfo) {
                bool has = false;
                // Only the prefab's first object counts; a match on a child does not. The template
                // must hold at least one object for front() to be valid.
                for (const ComponentData& c : prefab->objects.front().components) has = has || c.type->isA(*requiredInfo);
                if (!has) fail(file, path, "prefab '" + target.assetPath + "' has no " + requiredInfo->name + " at its root");
            } else if (!isObjectLike(required)) {
                fail(file, path, "expected a " + registry().nameOf(required) + ", got a prefab");
            }
        } else {
            const AssetKind* kind = findAssetKind(target.assetKind);
            if (!kind) fail(file, path, "unknown asset kind '" + target.assetKind + "' in '" + text + "'");
            // Asset types must match exactly, with no regard to base types; Object is the one
            // exception and takes any kind.
            if (kind->type != required && required != typeid(Object))
                fail(file, path, "expected a " + registry().nameOf(required) + ", got a " + target.assetKind + " asset");
            try {
                // Checked while parsing, so a bad asset is reported at the field that names it,
                // before anything asks to load it.
                assets_.check(target.assetKind, target.assetPath);
            } catch (const SceneError& e) {
                fail(file, path, e.what());
            }
        }
    } else {
        fail(file, path, "'" + text + "' is not a reference (use \"#id\", \"/Root/Child\" or \"kind:path\")");
    }
    data.refs.push_back(std::move(target));
    // The index of the entry just appended, which pendingRef values carry.
    return static_cast<int>(data.refs.size()) - 1;
}

}  // namespace platform
