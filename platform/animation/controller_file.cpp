/*
 * Turns the JSON tree of a controller file into AnimatorControllerData and keeps finished
 * controllers in a cache. A parser walks the tree section by section, filling one data object that
 * it also searches, so that names become indexes and repeated names are refused. Sections are
 * therefore read in order of dependency, whatever their order in the file. Every fault goes
 * through the reader's fail with the JSON path of the culprit, and the code after such a call
 * relies on it not returning. Checking an asset parses and discards the result; loading goes
 * through the cache.
 */
#include "platform/animation/controller_file.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/log.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/content_reader.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {

// The word used in files; in the parsed data the same idea is the index
// AnimatorTransition::kAnyState. states() refuses it as a state name.
constexpr std::string_view kAnyState = "any";

// Gives the same words that parameters() accepts as types, so the messages built in condition()
// match what is written in the file. The switch has no default, which lets compilers warn when a
// new type is not handled.
const char* typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Good for one file and one parse() call, which moves the result out. Until then `data_` is the
// working state: each section appends to it and later ones look names up in it.
class ControllerParser {
public:
    explicit ControllerParser(const std::string& file) : in_(file) { data_.file = file; }

    AnimatorControllerData parse(const JsonNode& root) {
        in_.requireObject(root, "", "an animator controller object");
        in_.checkKeys(root, "", {"parameters", "clips", "states", "defaultState", "transitions"});
        // Parameters and clips refer to nothing else and come first. States need the clips; the
        // default state and the transitions need the states, and conditions need the parameters.
        // Moving a section ahead of one it depends on would make valid names fail as unknown.
        if (const JsonNode* p = root.find("parameters")) parameters(*p, "/parameters");
        if (const JsonNode* c = root.find("clips")) clips(*c, "/clips");
        const JsonNode* s = root.find("states");
        if (!s) in_.fail("/states", "a controller needs at least one state");
        states(*s, "/states");
        // When left out, the index stays 0, the first state, which exists because states() refuses
        // an empty list.
        if (const JsonNode* d = root.find("defaultState")) {
            const std::string name = in_.string(*d, "/defaultState");
            data_.defaultState = data_.findState(name);
            if (data_.defaultState < 0) in_.fail("/defaultState", "no state named '" + name + "'");
        }
        if (const JsonNode* t = root.find("transitions")) transitions(*t, "/transitions");
        // A member is not moved implicitly on return, so without std::move the whole controller
        // would be copied.
        return std::move(data_);
    }

private:
    void parameters(const JsonNode& list, const std::string& path) {
        in_.requireArray(list, path, "an array of parameters");
        for (size_t k = 0; k < list.size(); ++k) {
            const JsonNode& p = list[k];
            const std::string ppath = childPath(path, k);
            in_.requireObject(p, ppath, "{\"name\", \"type\", \"default\"}");
            in_.checkKeys(p, ppath, {"name", "type", "default"});
            AnimatorParameter param;
            if (!p.contains("name")) in_.fail(childPath(ppath, "name"), "a parameter needs a name");
            param.name = in_.nonEmptyString(p["name"], childPath(ppath, "name"));
            // Only parameters already stored are searched, so the fault is reported at the second
            // of two equal names. Conditions look parameters up by name, which needs the names to
            // be unique.
            if (data_.findParameter(param.name) >= 0)
                in_.fail(childPath(ppath, "name"), "parameter '" + param.name + "' is defined twice");
            if (!p.contains("type")) in_.fail(childPath(ppath, "type"), "a parameter needs a type");
            const std::string type = in_.string(p["type"], childPath(ppath, "type"));
            if (type == "bool")
                param.type = AnimatorParameterType::Bool;
            else if (type == "int")
                param.type = AnimatorParameterType::Int;
            else if (type == "float")
                param.type = AnimatorParameterType::Float;
            else if (type == "trigger")
                param.type = AnimatorParameterType::Trigger;
            else
                in_.fail(childPath(ppath, "type"), "unknown parameter type '" + type + "' (bool, int, float or trigger)");
            // Read after the type, which decides both the JSON kind to expect and the field to
            // fill. Without a default, the flag stays false and the number 0.
            if (const JsonNode* d = p.find("default")) {
                const std::string dpath = childPath(ppath, "default");
                switch (param.type) {
                    case AnimatorParameterType::Bool: param.flag = in_.boolean(*d, dpath); break;
                    // Ints share the float field with floats, so whole numbers are exact up to
                    // 16777216 in size.
                    case AnimatorParameterType::Int: param.number = static_cast<float>(in_.integer(*d, dpath)); break;
                    case AnimatorParameterType::Float: param.number = in_.number(*d, dpath); break;
                    case AnimatorParameterType::Trigger: in_.fail(dpath, "a trigger has no default"); break;
                }
            }
            data_.parameters.push_back(std::move(param));
        }
    }

    // Clips are keyed by name in the file but stored in a list, in the order the object is
    // iterated. States hold indexes into that list, so it must not be reordered once states have
    // been read.
    void clips(const JsonNode& map, const std::string& path) {
        in_.requireObject(map, path, "an object of clips by name");
        for (auto it = map.begin(); it != map.end(); ++it) {
            const std::string cpath = childPath(path, it.keyView());
            if (it.key().empty()) in_.fail(cpath, "a clip needs a name");
            if (data_.findClip(it.keyView()) >= 0) in_.fail(cpath, "clip '" + it.key() + "' is defined twice");
            // The new variable hides the method of the same name even in its own initializer,
            // hence `this->`.
            AnimationClip clip = this->clip(it.value(), cpath);
            clip.name = it.key();
            data_.clips.push_back(std::move(clip));
        }
    }

    // Returns the clip without its name, which clips() fills in from the key. Both tracks and
    // events may be left out; with no length either, the clip is 0 s long.
    AnimationClip clip(const JsonNode& c, const std::string& path) {
        in_.requireObject(c, path, "a clip object {\"tracks\", \"events\", \"length\"}");
        in_.checkKeys(c, path, {"length", "tracks", "events"});
        AnimationClip clip;
        // The latest moment of any track or event, used as the length when the file gives none:
        // tracks ending at 0.8 and 1.0 and an event at 1.2 make 1.2.
        float last = 0;
        if (const JsonNode* tracks = c.find("tracks")) {
            const std::string tpath = childPath(path, "tracks");
            in_.requireArray(*tracks, tpath, "an array of tracks");
            for (size_t k = 0; k < tracks->size(); ++k) {
                clip.tracks.push_back(track((*tracks)[k], childPath(tpath, k)));
                // track() refuses an empty key list and keys out of order, so back() exists and is
                // the track's latest key.
                last = std::max(last, clip.tracks.back().keys.back().time);
            }
        }
        if (const JsonNode* events = c.find("events")) {
            const std::string epath = childPath(path, "events");
            in_.requireArray(*events, epath, "an array of events");
            for (size_t k = 0; k < events->size(); ++k) {
                clip.events.push_back(event((*events)[k], childPath(epath, k)));
                last = std::max(last, clip.events.back().time);
            }
            // Unlike keys, events may be written in any order. The stable sort keeps the file's
            // order for equal times: A at 1.0, B at 0.5, C at 1.0 become B, A, C.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        clip.length = last;
        // A given length replaces the computed one and may be longer or shorter than the tracks.
        // Only events are held to it: with length 1.0 an event at 1.0 passes and one at 1.2 fails,
        // while keys past the length are accepted.
        if (const JsonNode* length = c.find("length")) {
            const std::string lpath = childPath(path, "length");
            clip.length = in_.number(*length, lpath);
            if (clip.length < 0) in_.fail(lpath, "a clip's length cannot be negative");
            for (size_t k = 0; k < clip.events.size(); ++k)
                if (clip.events[k].time > clip.length)
                    in_.fail(lpath, "the clip has an event at " + std::to_string(clip.events[k].time) +
                                        " s, after its length");
        }
        return clip;
    }

    // Returns the reason a track path is refused, or an empty string for a good one. The path must
    // not be empty, since front() and back() are read at once; track() skips the call for "".
    static std::string pathFault(const std::string& p) {
        if (p.front() == '/') return "it must be relative to the animator's object (no leading '/')";
        if (p.back() == '/') return "it ends with '/'";
        size_t from = 0;
        // Visits each name between slashes. For "Arm/Bar", `from` goes 0, 4, 8 and the loop ends
        // past size 7; "Arm//Bar" stops at the empty part at 4. Only whole parts equal to "." or
        // ".." are refused, so a name such as "..x" passes.
        while (from <= p.size()) {
            size_t slash = p.find('/', from);
            if (slash == std::string::npos) slash = p.size();
            const std::string part = p.substr(from, slash - from);
            if (part.empty()) return "it has an empty name between slashes";
            if (part == "." || part == "..") return "it may only name children";
            from = slash + 1;
        }
        return {};
    }

    // The property has to be known before the keys are read, because it decides how each value is
    // parsed. The result has at least one key, and its keys are in time order, which clip() and
    // AnimationTrack::sample count on.
    AnimationTrack track(const JsonNode& t, const std::string& path) {
        in_.requireObject(t, path, "a track {\"path\", \"property\", \"keys\"}");
        in_.checkKeys(t, path, {"path", "property", "keys"});
        AnimationTrack track;
        if (const JsonNode* p = t.find("path")) {
            track.path = in_.string(*p, childPath(path, "path"));
            if (!track.path.empty())
                if (std::string fault = pathFault(track.path); !fault.empty())
                    in_.fail(childPath(path, "path"), "bad track path '" + track.path + "': " + fault);
        }
        if (!t.contains("property")) in_.fail(childPath(path, "property"), "a track needs a property");
        const std::string prop = in_.string(t["property"], childPath(path, "property"));
        if (prop == "localPosition")
            track.property = AnimatedProperty::LocalPosition;
        else if (prop == "localRotation")
            track.property = AnimatedProperty::LocalRotation;
        else if (prop == "localScale")
            track.property = AnimatedProperty::LocalScale;
        else if (prop == "active")
            track.property = AnimatedProperty::Active;
        else
            in_.fail(childPath(path, "property"),
                     "unknown property '" + prop + "' (localPosition, localRotation, localScale or active)");
        const std::string kpath = childPath(path, "keys");
        if (!t.contains("keys")) in_.fail(kpath, "a track needs keys");
        const JsonNode& keys = t["keys"];
        in_.requireArray(keys, kpath, "an array of keys");
        if (keys.size() == 0) in_.fail(kpath, "a track needs at least one key");
        for (size_t k = 0; k < keys.size(); ++k) {
            const JsonNode& key = keys[k];
            const std::string path_k = childPath(kpath, k);
            in_.requireObject(key, path_k, "a key {\"time\", \"value\"}");
            in_.checkKeys(key, path_k, {"time", "value"});
            if (!key.contains("time")) in_.fail(childPath(path_k, "time"), "a key needs a time");
            if (!key.contains("value")) in_.fail(childPath(path_k, "value"), "a key needs a value");
            Keyframe f;
            f.time = in_.number(key["time"], childPath(path_k, "time"));
            if (f.time < 0) in_.fail(childPath(path_k, "time"), "a key's time cannot be negative");
            // Equal times are allowed, as that is how a jump is written: times 0, 1, 1, 2 pass,
            // while 0, 2, 1 fails at the third key. Keys are refused rather than sorted, so a slip
            // in the file is not hidden.
            if (!track.keys.empty() && f.time < track.keys.back().time)
                in_.fail(childPath(path_k, "time"), "keys must be in time order");
            // The flag travels in x so that all properties share one key type; y and z keep their
            // defaults.
            if (track.property == AnimatedProperty::Active)
                f.value.x = in_.boolean(key["value"], childPath(path_k, "value")) ? 1.0f : 0.0f;
            else
                f.value = in_.vec3(key["value"], childPath(path_k, "value"));
            track.keys.push_back(f);
        }
        return track;
    }

    AnimationEvent event(const JsonNode& e, const std::string& path) {
        in_.requireObject(e, path, "an event {\"time\", \"op\", \"arg\"}");
        in_.checkKeys(e, path, {"time", "op", "arg"});
        AnimationEvent event;
        if (!e.contains("time")) in_.fail(childPath(path, "time"), "an event needs a time");
        event.time = in_.number(e["time"], childPath(path, "time"));
        if (event.time < 0) in_.fail(childPath(path, "time"), "an event's time cannot be negative");
        if (!e.contains("op")) in_.fail(childPath(path, "op"), "an event needs an op name");
        event.op = in_.nonEmptyString(e["op"], childPath(path, "op"));
        // Without an "arg" the event keeps the default Value.
        if (const JsonNode* a = e.find("arg")) {
            const std::string apath = childPath(path, "arg");
            // Integers are numbers too, so this test must come first or they would be read as
            // floats. Other kinds, such as booleans, arrays and objects, end in the failure below.
            if (a->is_number_integer())
                event.arg = Value(in_.integer(*a, apath));
            else if (a->is_number())
                event.arg = Value(in_.number(*a, apath));
            else if (a->is_string())
                event.arg = Value(std::string(a->string()));
            else
                in_.fail(apath, std::string("an event's argument is an int, a number or a string, got ") + jsonKindName(*a));
        }
        return event;
    }

    // Needs the finished clip list. States are stored in file order, which is what makes index 0
    // the default.
    void states(const JsonNode& list, const std::string& path) {
        in_.requireArray(list, path, "an array of states");
        if (list.size() == 0) in_.fail(path, "a controller needs at least one state");
        for (size_t k = 0; k < list.size(); ++k) {
            const JsonNode& s = list[k];
            const std::string spath = childPath(path, k);
            in_.requireObject(s, spath, "a state {\"name\", \"clip\", \"speed\", \"loop\"}");
            in_.checkKeys(s, spath, {"name", "clip", "speed", "loop"});
            AnimatorState state;
            if (!s.contains("name")) in_.fail(childPath(spath, "name"), "a state needs a name");
            state.name = in_.nonEmptyString(s["name"], childPath(spath, "name"));
            // stateRef() tests for this word before it looks at names, so a state called "any"
            // could not be used as a transition's source.
            if (state.name == kAnyState)
                in_.fail(childPath(spath, "name"), "'any' is reserved for transitions from any state");
            if (data_.findState(state.name) >= 0)
                in_.fail(childPath(spath, "name"), "state '" + state.name + "' is defined twice");
            // Leaving the clip out keeps -1, a state without motion. An empty name is not a way to
            // say that: no clip can have one, so it fails.
            if (const JsonNode* c = s.find("clip")) {
                const std::string clipName = in_.string(*c, childPath(spath, "clip"));
                state.clip = data_.findClip(clipName);
                if (state.clip < 0) in_.fail(childPath(spath, "clip"), "no clip named '" + clipName + "'");
            }
            if (const JsonNode* v = s.find("speed")) {
                state.speed = in_.number(*v, childPath(spath, "speed"));
                // Zero is accepted; only negative speeds are refused.
                if (state.speed < 0) in_.fail(childPath(spath, "speed"), "a state's speed cannot be negative");
            }
            if (const JsonNode* l = s.find("loop")) state.loop = in_.boolean(*l, childPath(spath, "loop"));
            data_.states.push_back(std::move(state));
        }
    }

    // Resolves a state name to its index. The "any" test has to come first, because findState's -1
    // for an unknown name equals kAnyState: a missing state must fail here and never be returned
    // as an index. With `allowAny` false, "any" fails as an unknown state.
    int stateRef(const JsonNode& node, const std::string& path, bool allowAny) {
        const std::string name = in_.string(node, path);
        if (allowAny && name == kAnyState) return AnimatorTransition::kAnyState;
        const int index = data_.findState(name);
        if (index < 0) in_.fail(path, "no state named '" + name + "'");
        return index;
    }

    // Runs when all states are stored, so a transition may name states in either direction.
    // Transitions keep the file's order.
    void transitions(const JsonNode& list, const std::string& path) {
        in_.requireArray(list, path, "an array of transitions");
        for (size_t k = 0; k < list.size(); ++k) {
            const JsonNode& t = list[k];
            const std::string tpath = childPath(path, k);
            in_.requireObject(t, tpath, "a transition {\"from\", \"to\", \"conditions\", \"exitTime\", \"duration\"}");
            in_.checkKeys(t, tpath, {"from", "to", "conditions", "exitTime", "duration"});
            AnimatorTransition tr;
            if (!t.contains("from")) in_.fail(childPath(tpath, "from"), "a transition needs a source state or \"any\"");
            tr.from = stateRef(t["from"], childPath(tpath, "from"), true);
            if (!t.contains("to")) in_.fail(childPath(tpath, "to"), "a transition needs a target state");
            tr.to = stateRef(t["to"], childPath(tpath, "to"), false);
            if (const JsonNode* c = t.find("conditions")) {
                const std::string cpath = childPath(tpath, "conditions");
                in_.requireArray(*c, cpath, "an array of conditions");
                for (size_t i = 0; i < c->size(); ++i) tr.conditions.push_back(condition((*c)[i], childPath(cpath, i)));
            }
            if (const JsonNode* e = t.find("exitTime")) {
                const std::string epath = childPath(tpath, "exitTime");
                // An exit time is measured on the source state, and "any" names no single one. The
                // check needs `from` to be resolved already.
                if (tr.from == AnimatorTransition::kAnyState)
                    in_.fail(epath, "a transition from any state has no exit time");
                tr.exitTime = in_.number(*e, epath);
                if (tr.exitTime < 0) in_.fail(epath, "an exit time cannot be negative");
                // A separate flag is needed because 0 is a valid exit time and also the field's
                // default.
                tr.hasExitTime = true;
            }
            if (const JsonNode* d = t.find("duration")) {
                tr.duration = in_.number(*d, childPath(tpath, "duration"));
                if (tr.duration < 0) in_.fail(childPath(tpath, "duration"), "a duration cannot be negative");
            }
            // Without either, nothing would say when to leave the source state. An empty
            // "conditions" array counts the same as none.
            if (tr.conditions.empty() && !tr.hasExitTime)
                in_.fail(tpath, "a transition needs conditions or an exit time");
            data_.transitions.push_back(std::move(tr));
        }
    }

    // Looks up the parameter first, since its type decides which modes are allowed and whether a
    // value is required, refused or read as an integer. {"parameter": "Slam"} on a trigger gives
    // mode Trigger and threshold 0.
    AnimatorCondition condition(const JsonNode& c, const std::string& path) {
        in_.requireObject(c, path, "a condition {\"parameter\", \"mode\", \"value\"}");
        in_.checkKeys(c, path, {"parameter", "mode", "value"});
        AnimatorCondition cond;
        if (!c.contains("parameter")) in_.fail(childPath(path, "parameter"), "a condition needs a parameter");
        const std::string name = in_.string(c["parameter"], childPath(path, "parameter"));
        cond.parameter = data_.findParameter(name);
        if (cond.parameter < 0) in_.fail(childPath(path, "parameter"), "no parameter named '" + name + "'");
        // The reference stays valid because the parameter list no longer grows at this stage.
        const AnimatorParameter& param = data_.parameters[cond.parameter];
        const std::string mpath = childPath(path, "mode");
        std::string mode;
        // A missing mode stays empty, which only a trigger accepts; for the other types it reaches
        // wrongMode.
        if (const JsonNode* m = c.find("mode")) mode = in_.string(*m, mpath);
        // Builds one message for all types. "greater" on the bool "Open" gives: the bool parameter
        // 'Open' takes the mode "true" or "false", not 'greater'. The last part is dropped when no
        // mode was given.
        auto wrongMode = [&](const char* expected) {
            in_.fail(mpath, "the " + std::string(typeName(param.type)) + " parameter '" + param.name + "' takes " +
                                expected + (mode.empty() ? "" : ", not '" + mode + "'"));
        };
        bool needsValue = false;
        switch (param.type) {
            case AnimatorParameterType::Bool:
                if (mode == "true")
                    cond.mode = ConditionMode::If;
                else if (mode == "false")
                    cond.mode = ConditionMode::IfNot;
                else
                    wrongMode("the mode \"true\" or \"false\"");
                break;
            case AnimatorParameterType::Int:
            case AnimatorParameterType::Float:
                needsValue = true;
                if (mode == "greater")
                    cond.mode = ConditionMode::Greater;
                else if (mode == "less")
                    cond.mode = ConditionMode::Less;
                else if (mode == "equals")
                    cond.mode = ConditionMode::Equals;
                else if (mode == "notEquals")
                    cond.mode = ConditionMode::NotEquals;
                else
                    wrongMode("the mode \"greater\", \"less\", \"equals\" or \"notEquals\"");
                break;
            case AnimatorParameterType::Trigger:
                if (!mode.empty()) wrongMode("no mode");
                cond.mode = ConditionMode::Trigger;
                break;
        }
        const std::string vpath = childPath(path, "value");
        if (const JsonNode* v = c.find("value")) {
            // A value on a bool or trigger is refused rather than ignored, so the file cannot
            // suggest a comparison that does not take place.
            if (!needsValue) in_.fail(vpath, "the " + std::string(typeName(param.type)) + " parameter '" + param.name + "' is compared without a value");
            // An int parameter must be compared with an integer, although the threshold is stored
            // as a float either way.
            cond.threshold = param.type == AnimatorParameterType::Int ? static_cast<float>(in_.integer(*v, vpath))
                                                                      : in_.number(*v, vpath);
        } else if (needsValue) {
            in_.fail(vpath, "mode '" + mode + "' needs a value to compare with");
        }
        return cond;
    }

    // Built with the file's name, so its faults can say which file they are in.
    ContentReader in_;
    AnimatorControllerData data_;
};

// Owns the loaded controllers. They sit behind unique_ptr, so the pointers handed out stay valid
// while the map grows.
struct ControllerCache {
    std::map<std::string, std::unique_ptr<AnimatorController>> byFile;
};

// Created on first use, so it does not depend on the order in which statics of different files are
// set up. The map is used without a lock, which ties loadAnimatorController to one thread.
ControllerCache& cache() {
    static ControllerCache c;
    return c;
}

}  // namespace

// Each call has its own parser and touches no shared state of this code.
AnimatorControllerData parseAnimatorController(const JsonNode& root, const std::string& file) {
    return ControllerParser(file).parse(root);
}

AnimatorControllerData parseAnimatorController(ContentFiles& files, const std::string& path) {
    // `doc` holds the tree that root() refers to, so it has to live until parsing is done.
    auto doc = files.json(path);
    return parseAnimatorController(doc->root(), path);
}

AnimatorController* loadAnimatorController(ContentFiles& files, const std::string& path) {
    // The content folder is part of the key, so the same relative path under two folders gives two
    // controllers. The line break keeps the two parts apart.
    const std::string key = files.root().string() + "\n" + path;
    // operator[] adds an empty slot before anything is parsed. On success it is filled once and
    // later calls return the same controller, even if the file has changed on disk.
    auto& slot = cache().byFile[key];
    if (!slot) {
        try {
            slot = std::make_unique<AnimatorController>(parseAnimatorController(files, path));
        } catch (...) {
            // Removes the empty slot so that a failed file leaves no entry behind. `slot` dangles
            // from here on, so the only thing left to do is rethrow.
            cache().byFile.erase(key);
            throw;
        }
    }
    return slot.get();
}

// Supplies the two steps of the "animator" kind: `check` lets a fault escape as an exception,
// `load` turns it into a log line and a null object.
void registerAnimatorAssetKind() {
    AssetKind kind;
    kind.prefix = "animator";
    kind.type = typeid(AnimatorController);
    // Parses and drops the result without filling the cache, so a checked file is parsed again
    // when it is first loaded.
    kind.check = [](ContentFiles& files, const std::string& path) { parseAnimatorController(files, path); };
    kind.load = [](ContentFiles& files, const std::string& path) -> Object* {
        // Checked before the scene was built; a file changed since then must not stop the build.
        try {
            // Only SceneError is caught here; any other exception still reaches the caller.
            return loadAnimatorController(files, path);
        } catch (const SceneError& e) {
            log::error(e.what());
            return nullptr;
        }
    };
    registerAssetKind(std::move(kind));
}

}  // namespace platform
