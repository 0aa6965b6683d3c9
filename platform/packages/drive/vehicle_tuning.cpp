/*
 * Turns a vehicle's JSON description into range-checked VehicleParams and keeps one parsed result
 * per resolved path. parseVehicleTuning wraps each JSON object in a Reader that remembers which
 * keys were taken, and the first wrong, missing or unknown entry throws a SceneError carrying the
 * file and the JSON path. The parsing order matters: shared suspension values come before the
 * wheels, the wheels before the engine and steering checks, and the engine before the gearbox,
 * whose limits depend on it. loadVehicleTuning puts a mutex-guarded store in front of the parser,
 * and the "vehicle" asset kind uses the parser for checking and the store for loading.
 */
#include "platform/packages/drive/vehicle_tuning.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/core/type_builder.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

int VehicleParams::drivenWheelCount() const {
    int n = 0;
    for (const WheelTuning& w : wheels) n += w.drive ? 1 : 0;
    return n;
}

namespace {

// Names carry their article so they fit straight after "expected ..., got"; the three numeric
// types read the same to whoever wrote the file.
const char* kindName(const JsonNode& j) {
    switch (j.type()) {
        case JsonNode::value_t::null: return "null";
        case JsonNode::value_t::boolean: return "a bool";
        case JsonNode::value_t::number_integer:
        case JsonNode::value_t::number_unsigned:
        case JsonNode::value_t::number_float: return "a number";
        case JsonNode::value_t::string: return "a string";
        case JsonNode::value_t::array: return "an array";
        case JsonNode::value_t::object: return "an object";
    }
    return "a value";
}

// Reads one JSON object: each key is taken at most once, and whatever is left over when the
// reader is done is an unknown key.
class Reader {
public:
    // The node and the file name are held by reference, so both must outlive the Reader; the path
    // is its own copy. Refusing non-objects here lets the other methods look up keys without
    // checking again.
    Reader(const JsonNode& node, std::string path, const std::string& file)
        : node_(node), path_(std::move(path)), file_(file) {
        if (!node.is_object()) fail(path_, std::string("expected an object, got ") + kindName(node));
    }

    // The root has an empty path and is shown as "/"; a nested entry reads like
    // "/wheels/0/radius". Since this never returns, callers may use a value right after the check
    // that guards it.
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw SceneError(file_ + ": " + (path.empty() ? "/" : path) + ": " + what);
    }
    std::string at(std::string_view key) const { return path_ + "/" + std::string(key); }

    // Only a key that is present gets recorded, which is enough because done() walks the keys the
    // object really has. Null means absent, and the caller picks the fallback.
    const JsonNode* take(std::string_view key) {
        const JsonNode* j = node_.find(key);
        if (j) taken_.emplace_back(key);
        return j;
    }
    const JsonNode& need(std::string_view key) {
        const JsonNode* j = take(key);
        if (!j) fail(path_, "missing key '" + std::string(key) + "'");
        return *j;
    }

    // Works on a node already fetched, so array elements, which have no key of their own, go
    // through the same checks as named values.
    float number(const JsonNode& j, const std::string& path) const {
        if (!j.is_number()) fail(path, std::string("expected a number, got ") + kindName(j));
        const double v = j.number();
        if (!std::isfinite(v)) fail(path, "not a finite number");
        return static_cast<float>(v);
    }
    // A number, checked against [lo, hi]; `openLo` excludes lo itself.
    float number(std::string_view key, float fallback, float lo, float hi, bool openLo = false) {
        // A fallback is returned without a range check; the limits bind only values written in the
        // file.
        const JsonNode* j = take(key);
        if (!j) return fallback;
        return checkRange(number(*j, at(key)), at(key), lo, hi, openLo);
    }
    float required(std::string_view key, float lo, float hi, bool openLo = false) {
        const JsonNode& j = need(key);
        return checkRange(number(j, at(key)), at(key), lo, hi, openLo);
    }
    // Both ends are allowed unless openLo is set: with lo 0 and openLo, 0 is refused. An infinite
    // hi means no upper limit and changes the wording of the message.
    float checkRange(float v, const std::string& path, float lo, float hi, bool openLo) const {
        if (v < lo || v > hi || (openLo && v == lo)) {
            auto text = [](float x) {
                std::string s = std::to_string(x);
                // std::to_string writes six decimals, so "0.500000" becomes "0.5". Trimming stops
                // at the point, which keeps the zeros of whole numbers: "20.000000" becomes "20."
                // and then "20".
                s.erase(s.find_last_not_of('0') + 1);
                if (!s.empty() && s.back() == '.') s.pop_back();
                return s;
            };
            const std::string range = std::isinf(hi) ? (openLo ? "above " : "at least ") + text(lo)
                                                     : "between " + text(lo) + " and " + text(hi);
            fail(path, "must be " + range + ", got " + text(v));
        }
        return v;
    }
    bool boolean(std::string_view key, bool fallback) {
        const JsonNode* j = take(key);
        if (!j) return fallback;
        if (!j->is_boolean()) fail(at(key), std::string("expected a bool, got ") + kindName(*j));
        return j->boolean();
    }
    std::string string(std::string_view key, std::string fallback) {
        const JsonNode* j = take(key);
        if (!j) return fallback;
        if (!j->is_string()) fail(at(key), std::string("expected a string, got ") + kindName(*j));
        return std::string(j->string());
    }
    Vec3 vec3(const JsonNode& j, const std::string& path) const {
        if (!j.is_array() || j.size() != 3) fail(path, std::string("expected [x, y, z], got ") + kindName(j));
        // A plain 0 can also convert to a pointer; the typed zero leaves only the index reading.
        return {number(j[size_t{0}], path + "/0"), number(j[1], path + "/1"), number(j[2], path + "/2")};
    }
    // The key is mandatory here, and minSize is what lets callers use the first element without
    // testing for an empty array.
    const JsonNode& array(std::string_view key, size_t minSize) {
        const JsonNode& j = need(key);
        if (!j.is_array()) fail(at(key), std::string("expected an array, got ") + kindName(j));
        if (j.size() < minSize) fail(at(key), "needs at least " + std::to_string(minSize) + " entries");
        return j;
    }

    // Call when every key has been read.
    void done() const {
        // A misspelt "stifness" was never taken, so it is reported here instead of silently
        // leaving the default in force.
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            bool known = false;
            for (const std::string& k : taken_) known = known || k == it.keyView();
            if (!known) fail(at(it.keyView()), "unknown key '" + it.key() + "'");
        }
    }

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }

private:
    const JsonNode& node_;
    std::string path_;
    const std::string& file_;
    std::vector<std::string> taken_;
};

constexpr float kInf = INFINITY;

// Every fallback is the value already in `s`, so the same function fills the shared defaults and
// later overlays a single wheel's keys on a copy of them.
void readSuspension(Reader& r, SuspensionTuning& s) {
    s.restLength = r.number("restLength", s.restLength, 0.0f, 5.0f);
    s.maxTravel = r.number("maxTravel", s.maxTravel, 0.0f, 5.0f, true);
    s.stiffness = r.number("stiffness", s.stiffness, 0.0f, kInf, true);
    s.compressionDamping = r.number("compressionDamping", s.compressionDamping, 0.0f, kInf);
    s.reboundDamping = r.number("reboundDamping", s.reboundDamping, 0.0f, kInf);
    s.frictionSlip = r.number("frictionSlip", s.frictionSlip, 0.0f, 100.0f, true);
    s.rollInfluence = r.number("rollInfluence", s.rollInfluence, 0.0f, 1.0f);
}

void readEngine(Reader& r, EngineTuning& e) {
    e.idleRpm = r.required("idleRpm", 0.0f, 20000.0f, true);
    e.maxRpm = r.required("maxRpm", 0.0f, 20000.0f, true);
    // The gap must be real because later ranges are built from these two values, such as
    // upShiftRpm, which must lie above idleRpm and at most at maxRpm.
    if (e.maxRpm <= e.idleRpm) r.fail(r.at("maxRpm"), "must be above idleRpm");
    // Left out, launchRpm equals the idleRpm just read, so this line has to follow it.
    e.launchRpm = r.number("launchRpm", e.idleRpm, e.idleRpm, e.maxRpm);
    e.engineBrakeTorque = r.number("engineBrakeTorque", e.engineBrakeTorque, 0.0f, kInf);
    e.efficiency = r.number("efficiency", e.efficiency, 0.0f, 1.0f, true);
    e.rpmRate = r.number("rpmRate", e.rpmRate, 0.0f, kInf, true);
    const JsonNode& curve = r.array("torqueCurve", 2);
    const std::string cp = r.at("torqueCurve");
    e.torqueCurve.clear();
    for (size_t i = 0; i < curve.size(); ++i) {
        const std::string p = cp + "/" + std::to_string(i);
        const JsonNode& pt = curve[i];
        if (!pt.is_array() || pt.size() != 2) r.fail(p, std::string("expected [rpm, torque], got ") + kindName(pt));
        const float rpm = r.checkRange(r.number(pt[size_t{0}], p + "/0"), p + "/0", 0.0f, kInf, false);
        const float torque = r.checkRange(r.number(pt[1], p + "/1"), p + "/1", 0.0f, kInf, false);
        // Equal speeds are refused too: 1000 followed by 1000 fails, so no curve segment has zero
        // width.
        if (!e.torqueCurve.empty() && rpm <= e.torqueCurve.back().x)
            r.fail(p + "/0", "rpm must increase along the curve");
        e.torqueCurve.push_back({rpm, torque});
    }
    // front() is valid because the array was required to hold at least two points.
    if (e.torqueCurve.front().x > e.idleRpm) r.fail(cp + "/0/0", "the curve must start at or below idleRpm");
}

// Needs an engine that has already been read, since idleRpm and maxRpm bound the shift points.
void readGearbox(Reader& r, GearboxTuning& g, const EngineTuning& e) {
    const JsonNode& ratios = r.array("ratios", 1);
    const std::string rp = r.at("ratios");
    g.ratios.clear();
    for (size_t i = 0; i < ratios.size(); ++i) {
        const std::string p = rp + "/" + std::to_string(i);
        const float v = r.checkRange(r.number(ratios[i], p), p, 0.0f, 50.0f, true);
        // Ratios must fall strictly: 3.5, 2.1, 2.1 fails at the third entry.
        if (!g.ratios.empty() && v >= g.ratios.back()) r.fail(p, "each gear must be taller (a smaller ratio) than the one before");
        g.ratios.push_back(v);
    }
    g.reverseRatio = r.required("reverseRatio", 0.0f, 50.0f, true);
    g.finalDrive = r.required("finalDrive", 0.0f, 50.0f, true);
    g.upShiftRpm = r.required("upShiftRpm", e.idleRpm, e.maxRpm, true);
    // Equality with upShiftRpm passes here, but with two or more gears the loop below rejects it,
    // because the speed after a shift is always below upShiftRpm.
    g.downShiftRpm = r.required("downShiftRpm", e.idleRpm, g.upShiftRpm, false);
    g.shiftTime = r.number("shiftTime", g.shiftTime, 0.0f, 5.0f);
    g.reverseSpeedKmh = r.number("reverseSpeedKmh", g.reverseSpeedKmh, 0.0f, 200.0f, true);
    // After an upshift the engine must still turn faster than the downshift point, or the box
    // would change up and down for ever.
    for (size_t i = 0; i + 1 < g.ratios.size(); ++i) {
        // Road speed hardly changes during a shift, so engine speed scales with the ratio and the
        // final drive cancels out. Shifting at 6000 rpm from ratio 3 to 2 gives 4000 rpm: a
        // downShiftRpm of 3500 passes, 4000 fails. A single gear skips the loop.
        const float after = g.upShiftRpm * g.ratios[i + 1] / g.ratios[i];
        if (after <= g.downShiftRpm)
            r.fail(rp + "/" + std::to_string(i + 1),
                   "shifting up into this gear drops the engine below downShiftRpm (" + std::to_string(int(after)) + " rpm)");
    }
}

void readSteering(Reader& r, SteeringTuning& s) {
    s.maxAngle = r.required("maxAngle", 0.0f, 80.0f, true);
    // The limit and the fallback are both the maxAngle just read, so the high-speed angle can
    // never be the larger one.
    s.highSpeedAngle = r.number("highSpeedAngle", s.maxAngle, 0.0f, s.maxAngle);
    s.fadeSpeedKmh = r.number("fadeSpeedKmh", s.fadeSpeedKmh, 0.0f, 1000.0f, true);
    s.rate = r.number("rate", s.rate, 0.0f, kInf, true);
}

void readSound(Reader& r, EngineSoundTuning& s) {
    s.minPitch = r.number("minPitch", s.minPitch, 0.0f, 10.0f, true);
    // The lower limits of maxPitch and fullVolume are the minPitch and idleVolume read before
    // them, so the order of these lines matters.
    s.maxPitch = r.number("maxPitch", s.maxPitch, s.minPitch, 10.0f);
    s.idleVolume = r.number("idleVolume", s.idleVolume, 0.0f, 1.0f);
    s.fullVolume = r.number("fullVolume", s.fullVolume, s.idleVolume, 1.0f);
}

// Reads an optional nested object. An absent key leaves the target's defaults untouched; a present
// one is also checked for unknown keys, so `read` must take every key it accepts and need not call
// done().
template <class F>
void section(Reader& parent, std::string_view key, F&& read) {
    if (const JsonNode* j = parent.take(key)) {
        Reader r(*j, parent.at(key), parent.file());
        read(r);
        r.done();
    }
}

}  // namespace

// Returns a complete result or throws at the first problem; no partly filled value reaches the
// caller.
VehicleParams parseVehicleTuning(const JsonNode& root, const std::string& file) {
    VehicleParams t;
    t.file = file;
    Reader r(root, "", file);
    t.name = r.string("name", file);
    t.mass = r.required("mass", 0.0f, 1e6f, true);
    if (const JsonNode* c = r.take("centerOfMass")) t.centerOfMass = r.vec3(*c, r.at("centerOfMass"));

    SuspensionTuning defaults;
    section(r, "suspension", [&](Reader& s) { readSuspension(s, defaults); });

    const JsonNode& wheels = r.array("wheels", 2);
    for (size_t i = 0; i < wheels.size(); ++i) {
        Reader w(wheels[i], r.at("wheels") + "/" + std::to_string(i), file);
        WheelTuning wt;
        wt.position = w.vec3(w.need("position"), w.at("position"));
        wt.radius = w.required("radius", 0.0f, 5.0f, true);
        wt.steer = w.boolean("steer", false);
        wt.drive = w.boolean("drive", false);
        wt.handbrake = w.boolean("handbrake", false);
        // Suspension keys sit directly in the wheel object beside position and radius. With a
        // shared stiffness of 30000 and 40000 written on one wheel, that wheel gets 40000 and the
        // others keep 30000.
        wt.suspension = defaults;
        readSuspension(w, wt.suspension);
        w.done();
        t.wheels.push_back(wt);
    }

    // Whether any wheel steers or drives decides which of the blocks below are mandatory, so this
    // waits until all wheels are read.
    bool steers = false;
    for (const WheelTuning& w : t.wheels) steers = steers || w.steer;
    const bool drives = t.drivenWheelCount() > 0;

    if (const JsonNode* e = r.take("engine")) {
        Reader er(*e, r.at("engine"), file);
        readEngine(er, t.engine);
        er.done();
        t.hasEngine = true;
    }
    // Engine and driven wheels come together or not at all; a file with neither, such as a
    // trailer's, passes.
    if (drives && !t.hasEngine) r.fail("/engine", "driven wheels need an engine");
    if (t.hasEngine && !drives) r.fail("/engine", "an engine needs at least one wheel with \"drive\": true");
    if (const JsonNode* g = r.take("gearbox")) {
        if (!t.hasEngine) r.fail("/gearbox", "a gearbox needs an engine");
        Reader gr(*g, r.at("gearbox"), file);
        readGearbox(gr, t.gearbox, t.engine);
        gr.done();
    } else if (t.hasEngine) {
        r.fail("", "missing key 'gearbox'");
    }
    // A steering block is accepted even when no wheel steers; it is mandatory only when one does.
    if (const JsonNode* s = r.take("steering")) {
        Reader sr(*s, r.at("steering"), file);
        readSteering(sr, t.steering);
        sr.done();
    } else if (steers) {
        r.fail("", "missing key 'steering' (some wheels steer)");
    }
    section(r, "sound", [&](Reader& s) { readSound(s, t.sound); });
    section(r, "brakes", [&](Reader& b) {
        t.brakeForce = b.number("force", t.brakeForce, 0.0f, kInf);
        t.handbrakeForce = b.number("handbrakeForce", t.handbrakeForce, 0.0f, kInf);
    });
    section(r, "resistance", [&](Reader& s) {
        t.rollingResistance = s.number("rolling", t.rollingResistance, 0.0f, 1.0f);
        t.dragArea = s.number("dragArea", t.dragArea, 0.0f, 100.0f);
    });
    t.antiRoll = r.number("antiRoll", t.antiRoll, 0.0f, kInf);
    section(r, "nitrous", [&](Reader& n) {
        t.nitrousForce = n.number("force", t.nitrousForce, 0.0f, kInf);
        t.nitrousDrainRate = n.number("drainPerSecond", t.nitrousDrainRate, 0.0f, 1000.0f, true);
    });
    if (const JsonNode* h = r.take("hitch")) {
        t.hitch = r.vec3(*h, r.at("hitch"));
        // The flag tells a missing hitch from one placed at the origin; kingpin works the same
        // way.
        t.hasHitch = true;
    }
    if (const JsonNode* k = r.take("kingpin")) {
        t.kingpin = r.vec3(*k, r.at("kingpin"));
        t.hasKingpin = true;
    }
    // Has to stay after the last take(), or a valid key would be reported as unknown.
    r.done();
    return t;
}

namespace {

struct TuningStore {
    std::mutex mutex;
    // Entries are not removed or replaced once filled, so the raw pointers handed out stay valid
    // as long as the store does.
    std::map<std::string, std::unique_ptr<VehicleTuning>> byFile;  // keyed by the resolved path
};

TuningStore& store() {
    // Built on first use, and the language makes that initialisation thread-safe.
    static TuningStore s;
    return s;
}

}  // namespace

VehicleTuning* loadVehicleTuning(ContentFiles& files, const std::string& path) {
    // Making the path absolute and normal folds spellings such as "a/./b.json" and "a/b.json" into
    // one entry.
    const std::string key = std::filesystem::absolute(files.resolve(path)).lexically_normal().string();
    {
        // This lock ends with the block, so parsing does not hold up other threads. It must be
        // released before the second lock below, as std::mutex cannot be taken twice by one
        // thread.
        std::lock_guard lock(store().mutex);
        auto it = store().byFile.find(key);
        if (it != store().byFile.end()) return it->second.get();
    }
    auto doc = files.json(path);
    // If parsing throws, nothing has been stored yet, and the next call tries again.
    auto parsed = std::make_unique<VehicleTuning>(parseVehicleTuning(doc->root(), path));
    std::lock_guard lock(store().mutex);
    auto& slot = store().byFile[key];
    // Two threads may both have parsed the same file. The first to get here fills the slot, the
    // other's copy is dropped, and both return the same pointer. The store keeps ownership, so
    // callers must not delete it.
    if (!slot) slot = std::move(parsed);
    return slot.get();
}

void registerVehicleAssetKind() {
    AssetKind kind;
    kind.prefix = "vehicle";
    kind.type = typeid(VehicleTuning);
    // Parses only for the errors it may throw; the result is discarded and the store stays
    // untouched.
    kind.check = [](ContentFiles& files, const std::string& path) {
        auto doc = files.json(path);
        (void)parseVehicleTuning(doc->root(), path);
    };
    kind.load = [](ContentFiles& files, const std::string& path) -> Object* { return loadVehicleTuning(files, path); };
    registerAssetKind(std::move(kind));
}

// Both properties get a getter and no setter; one VehicleTuning is shared by all who load the same
// file.
void VehicleTuning::describe(TypeBuilder<VehicleTuning>& t) {
    t.property<std::string>("name", [](const VehicleTuning& t) { return t.name; })
        .property<float>("mass", [](const VehicleTuning& t) { return t.mass; });
}

}  // namespace platform
