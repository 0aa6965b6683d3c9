/*
 * Turns the fleet description's text into the files to write. The text is parsed, each vehicle is
 * checked field by field and given its derived layout, and the checked fleet then yields a model,
 * a tuning and a template per vehicle plus one table for them all. A failed check throws a
 * VehicleGenError at once, so no files are returned for a partly valid fleet. The layout comes
 * last for each vehicle because it uses the style, wheel and axle values without testing them
 * again.
 */
#include <algorithm>
#include <cmath>
#include <cctype>
#include <functional>
#include <set>

#include "tools/vehicle_gen/body_recipe.h"
#include "tools/vehicle_gen/vehicle_gen.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr double kGravity = 9.81;
constexpr double kSag = 0.07;  // how far the springs settle under the vehicle's weight

// All the keys a vehicle may have. A new field has to be listed here as well as read in vehicle(),
// or descriptions that use it are refused as having an unknown key.
const char* const kKeys[] = {"name", "file", "prefix", "title", "style", "length", "width", "cab",
                             "wheel", "axles", "mass", "drive", "paint", "accent", "price",
                             "speed", "acceleration", "handling", "braking"};

class FleetReader {
public:
    explicit FleetReader(std::string source) : source_(std::move(source)) {}

    std::vector<FleetVehicle> read(const Json& doc) {
        if (!doc.is_object()) fail("", "expected {\"vehicles\": [...], \"prefab\": {...}}");
        // contains() is asked first because indexing a const JSON object with a missing key is
        // undefined in nlohmann::json; the other readers here keep the same order.
        if (!doc.contains("vehicles") || !doc["vehicles"].is_array() || doc["vehicles"].empty())
            fail("/vehicles", "expected a list of vehicles, vehicle 0 first");
        std::vector<FleetVehicle> fleet;
        // insert().second is false for a value already present, so the later of two clashing
        // vehicles is the one reported. Files must differ because the output paths are built from
        // them.
        std::set<std::string> names, files, prefixes;
        for (size_t i = 0; i < doc["vehicles"].size(); ++i) {
            const std::string at = "/vehicles/" + std::to_string(i);
            FleetVehicle v = vehicle(doc["vehicles"][i], at);
            v.index = static_cast<int>(i);
            if (!names.insert(v.name).second) fail(at + "/name", "another vehicle has the name \"" + v.name + "\"");
            if (!files.insert(v.file).second) fail(at + "/file", "another vehicle writes \"" + v.file + "\"");
            if (!prefixes.insert(v.prefix).second) fail(at + "/prefix", "another vehicle has the prefix \"" + v.prefix + "\"");
            if (i == 0 && v.price != 0) fail(at + "/price", "vehicle 0 is always owned: its price is 0");
            fleet.push_back(std::move(v));
        }
        return fleet;
    }

private:
    // Gives messages such as "fleet.json: /vehicles/2/mass: expected a number". Since it doesn't
    // return, the code after a failed check can rely on that check having held.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw VehicleGenError(source_ + ": " + (where.empty() ? "/" : where) + ": " + what);
    }

    // A string whose first character passes `head` and every other one `tail`, of a length
    // from `minLength` to `maxLength`; `form` describes it in the message.
    using CharTest = std::function<bool(unsigned char)>;
    // Lengths count bytes, not characters, so a title with accented letters reaches the limit of
    // 64 sooner.
    std::string text(const Json& j, const std::string& at, const char* key, const char* form, const CharTest& head,
                     const CharTest& tail, size_t minLength = 1, size_t maxLength = 64) const {
        if (!j.contains(key) || !j[key].is_string()) fail(at + "/" + key, "expected a string");
        const std::string s = j[key].get<std::string>();
        bool ok = s.size() >= minLength && s.size() <= maxLength;
        // The character goes through unsigned char because the <cctype> tests are undefined for
        // negative values, which a plain char can hold for non-ASCII bytes.
        for (size_t i = 0; ok && i < s.size(); ++i) ok = (i == 0 ? head : tail)(static_cast<unsigned char>(s[i]));
        if (!ok) fail(at + "/" + key, "\"" + s + "\" is not " + form);
        return s;
    }
    double number(const Json& j, const std::string& at, const char* key, double lo, double hi) const {
        if (!j.contains(key) || !j[key].is_number()) fail(at + "/" + key, "expected a number");
        const double d = j[key].get<double>();
        // Both ends are allowed. The negated form also refuses a NaN, for which every comparison
        // is false.
        if (!(d >= lo && d <= hi))
            fail(at + "/" + key, "expected a number from " + content(lo) + " to " + content(hi));
        return d;
    }
    // std::to_string writes six decimals, so 0.35 arrives as "0.350000" and is cut back to "0.35".
    // For 1500 the search stops at the point, which keeps the number's own zeros, and the bare
    // point is then dropped.
    static std::string content(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // Scales 0..100 to 0..1, so 75 becomes 0.75. A value written as 75.0 is refused, since the
    // parser stores it as a float.
    double quality(const Json& j, const std::string& at, const char* key) const {
        if (!j.contains(key) || !j[key].is_number_integer() || j[key].get<int>() < 0 || j[key].get<int>() > 100)
            fail(at + "/" + key, "a quality is a whole number from 0 to 100");
        return j[key].get<int>() / 100.0;
    }

    FleetVehicle vehicle(const Json& j, const std::string& at) const {
        if (!j.is_object()) fail(at, "a vehicle is an object");
        // Unknown keys are looked for before any field is read, so a misspelt key is reported by
        // its own name and not as a missing field.
        for (const auto& [key, value] : j.items())
            if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
                fail(at + "/" + key, "unknown key");
        FleetVehicle v;
        const CharTest upper = [](unsigned char c) { return std::isupper(c) != 0; };
        const CharTest lower = [](unsigned char c) { return std::islower(c) != 0; };
        const CharTest alnum = [](unsigned char c) { return std::isalnum(c) != 0; };
        const CharTest snake = [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '_'; };
        // Refuses tabs, line breaks and other bytes below the space; the bytes of multi-byte UTF-8
        // characters pass.
        const CharTest any = [](unsigned char c) { return c >= ' '; };
        const CharTest hash = [](unsigned char c) { return c == '#'; };
        const CharTest hex = [](unsigned char c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); };
        v.name = text(j, at, "name", "a PascalCase name", upper, alnum);
        v.file = text(j, at, "file", "a snake_case file name", lower, snake);
        v.prefix = text(j, at, "prefix", "two or three small letters", lower, lower, 2, 3);
        v.title = text(j, at, "title", "a display name", any, any);
        v.style = text(j, at, "style", "a style name", lower, lower);
        // layOut and the model builder dereference the recipe without a null test, so an unknown
        // style has to stop here.
        if (!bodyRecipe(v.style)) fail(at + "/style", "unknown body style \"" + v.style + "\" (" + bodyStyles() + ")");
        v.length = number(j, at, "length", 4, 12);
        v.width = number(j, at, "width", 1.8, 3.2);
        v.cabHeight = number(j, at, "cab", 1.2, 2.8);
        v.wheelRadius = number(j, at, "wheel", 0.35, 1.1);
        v.mass = number(j, at, "mass", 1500, 15000);
        // The upper limit matches the model builder's table of four axle names, and layOut and
        // wheelbase() need the list not to be empty.
        if (!j.contains("axles") || !j["axles"].is_array() || j["axles"].size() < 2 || j["axles"].size() > 4)
            fail(at + "/axles", "expected 2 to 4 axle positions, front first");
        for (size_t k = 0; k < j["axles"].size(); ++k) {
            const Json& z = j["axles"][k];
            const std::string here = at + "/axles/" + std::to_string(k);
            if (!z.is_number()) fail(here, "expected a number");
            const double d = z.get<double>();
            // Needs v.length, and the next check v.wheelRadius, so both are read before the axles.
            if (std::fabs(d) > v.length / 2) fail(here, "the axle is off the vehicle's length");
            // Leaves at least 0.05 between neighbouring tyres: with a wheel radius of 0.5 and an
            // axle at 2.0, the next can be no further forward than 0.95.
            if (!v.axles.empty() && d > v.axles.back() - 2 * v.wheelRadius - 0.05)
                fail(here, "axles go front to back, their wheels clear of each other");
            v.axles.push_back(d);
        }
        const std::string drive = text(j, at, "drive", "a drive name", lower, lower);
        if (drive != "rear" && drive != "all") fail(at + "/drive", "expected \"rear\" or \"all\"");
        v.allWheelDrive = drive == "all";
        v.paint = text(j, at, "paint", "a colour #RRGGBB", hash, hex, 7, 7);
        v.accent = text(j, at, "accent", "a colour #RRGGBB", hash, hex, 7, 7);
        if (!j.contains("price") || !j["price"].is_number_integer() || j["price"].get<int>() < 0)
            fail(at + "/price", "expected a price in coins, 0 or more");
        v.price = j["price"].get<int>();
        v.speed = quality(j, at, "speed");
        v.acceleration = quality(j, at, "acceleration");
        v.handling = quality(j, at, "handling");
        v.braking = quality(j, at, "braking");
        layOut(v);
        return v;
    }

    // Each value builds on earlier ones, so the order matters: wheelY needs restLength and sag,
    // deckY needs wheelY, cabTop needs deckY and topY needs both.
    static void layOut(FleetVehicle& v) {
        const BodyRecipe& r = *bodyRecipe(v.style);
        const double wheels = 2.0 * static_cast<double>(v.axles.size());
        v.restLength = 0.35 + 0.2 * v.wheelRadius;
        v.sag = kSag;
        // Each wheel's spring carries an equal share of the weight and must balance it when
        // compressed by kSag. 6000 kg on four wheels is 14715 N a wheel, which gives about 210214
        // N/m.
        v.suspensionStiffness = v.mass * kGravity / wheels / kSag;
        v.mountY = -0.45;
        // With a wheel radius of 0.5, restLength is 0.45 and the wheel centre rests at -0.45 -
        // 0.45 + 0.07 = -0.83; deckY then comes to -0.405.
        v.wheelY = v.mountY - v.restLength + v.sag;
        v.wheelWidth = v.wheelRadius > 0.7 ? 0.75 : 0.42;
        // The distance from the centre line to a wheel's centre, not the full track. The tyre's
        // outer face ends 0.02 outside the body, or 0.15 for wheels over 0.7 in radius.
        v.wheelTrack = v.width / 2 - v.wheelWidth / 2 + (v.wheelRadius > 0.7 ? 0.15 : 0.02);
        v.deckY = v.wheelY + 0.25 * v.wheelRadius + 0.3;
        const double front = v.length / 2;
        v.cabFront = front - (r.cab == "cabover" ? 0.05 : r.hood + 0.1);
        v.cabRear = v.cabFront - r.cabDepth;
        v.cabTop = v.deckY - 0.2 + v.cabHeight;
        double top = v.cabTop + (r.has("visor") || r.has("spoiler") ? 0.45 : 0);
        // A tall load body can be the highest point: with the deck at -0.405, a tanker's 2.05 body
        // reaches 1.645, above a 1.6 cab's roof at 0.995.
        top = std::max(top, v.deckY + r.bodyHeight);
        v.topY = top;
        // The coupling sits between the rear axles (over the last one on a two-axle truck).
        const size_t n = v.axles.size();
        // Axles at 3, -1.5 and -2.7 give -2.1 + 0.25 = -1.85.
        v.hitchZ = n > 2 ? (v.axles[n - 1] + v.axles[n - 2]) / 2 + 0.25 : v.axles.back() - 0.1;
        v.hitchY = v.deckY + 0.35;
    }

    std::string source_;
};

std::string modelText(const Json& model) {
    // One material and one part a line, so a change shows as a one-line diff.
    std::string out = "{\n  \"name\": " + model["name"].dump() + ",\n  \"materials\": {\n";
    size_t k = 0;
    // The name goes through Json so that dump() quotes and escapes it. k counts the entries
    // written, so the last one gets no comma, which JSON would refuse.
    for (const auto& [name, m] : model["materials"].items())
        out += "    " + Json(name).dump() + ": " + m.dump() + (++k < model["materials"].size() ? ",\n" : "\n");
    out += "  },\n  \"parts\": [\n";
    for (size_t i = 0; i < model["parts"].size(); ++i)
        out += "    " + model["parts"][i].dump() + (i + 1 < model["parts"].size() ? ",\n" : "\n");
    return out + "  ]\n}\n";
}

// Whole numbers without a trailing ".0", as the hand-written tuning files have them.
void integral(Json& j) {
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 2.0 becomes 2 while 2.5 stays. The 1e9 bound keeps the cast well inside the range of
        // long long.
        if (d == std::floor(d) && std::fabs(d) < 1e9) j = static_cast<long long>(d);
    } else if (j.is_structured()) {
        for (Json& e : j) integral(e);
    }
}

// Takes the tuning by value, because integral rewrites the numbers in place.
std::string tuningText(Json tuning) {
    // One key a line, the wheels one a line.
    integral(tuning);
    std::string out = "{\n";
    size_t k = 0;
    for (const auto& [key, value] : tuning.items()) {
        out += "  " + Json(key).dump() + ": ";
        if (key == "wheels") {
            out += "[\n";
            for (size_t i = 0; i < value.size(); ++i)
                out += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += value.dump();
        }
        out += ++k < tuning.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

}  // namespace

std::vector<FleetVehicle> readFleet(const Json& doc, const std::string& source) {
    return FleetReader(source).read(doc);
}

std::vector<GeneratedFile> expandFleet(const std::string& text, const std::string& source) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Rethrown as VehicleGenError so that bad syntax and bad values reach the caller as the
        // same type, both naming the source.
        throw VehicleGenError(source + ": " + e.what());
    }
    const std::vector<FleetVehicle> fleet = readFleet(doc, source);
    if (!doc.contains("prefab") || !doc["prefab"].is_object())
        throw VehicleGenError(source + ": /prefab: expected the vehicle template, ids starting \"veh_\"");
    std::vector<GeneratedFile> files;
    for (const FleetVehicle& v : fleet) {
        files.push_back({"content/models/vehicles/" + v.file + ".json", modelText(vehicleModel(v))});
        files.push_back({"content/vehicles/" + v.file + ".json", tuningText(vehicleTuning(v))});
        // Twelve vehicles give 37 files, three each and the shared table. dump(1) indents by one
        // space and writes no final newline, so one is added.
        files.push_back({"content/prefabs/vehicles/" + v.file + ".json",
                         vehicleTemplate(v, doc["prefab"], source).dump(1) + "\n"});
    }
    files.push_back({"tools/level_gen/look_alikes.inc", lookAlikeTable(fleet)});
    return files;
}
