#include "tools/level_gen/level_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "tools/level_gen/json_parts.h"
#include "tools/level_gen/level_events.h"

namespace {

using namespace level_gen;

constexpr double kWorldHalf = 460;  // the environments' ground reaches 500 m from the centre

class Expander {
public:
    Expander(const Json& doc, std::string source) : doc_(doc), source_(std::move(source)) {}

    Json run() {
        if (!doc_.is_object() || !doc_.contains("levels") || !doc_["levels"].is_array())
            fail("", "expected {\"roadWidth\": ..., \"levels\": [...]}");
        roadWidth_ = number(doc_, "roadWidth", 12, "");
        Json children = Json::array();
        const Json& levels = doc_["levels"];
        for (size_t k = 0; k < levels.size(); ++k)
            children.push_back(level(levels[k], static_cast<int>(k)));
        Json root;
        root["name"] = "AllLevelContent";
        root["children"] = std::move(children);
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LevelGenError(source_ + ": " + (where.empty() ? "/" : where) + ": " + what);
    }
    double number(const Json& j, const char* key, double fallback, const std::string& where) const {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) fail(where + "/" + key, "expected a number");
        return j[key].get<double>();
    }
    std::vector<int> indexes(const Json& j, const char* key, size_t legs,
                             const std::string& where) const {
        std::vector<int> out;
        if (!j.contains(key)) return out;
        if (!j[key].is_array()) fail(where + "/" + key, "expected a list of leg numbers");
        for (const Json& v : j[key]) {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<size_t>() >= legs)
                fail(where + "/" + key, "a leg number from 0 to " + std::to_string(legs - 1));
            out.push_back(v.get<int>());
        }
        return out;
    }
    void inside(double x, double z, const std::string& where) const {
        if (std::abs(x) > kWorldHalf || std::abs(z) > kWorldHalf)
            fail(where, "the route leaves the ground at (" + std::to_string(r2(x)) + ", " +
                            std::to_string(r2(z)) + ")");
    }

    Json level(const Json& d, int index) {
        const std::string where = "/levels/" + std::to_string(index);
        char tag[8];
        std::snprintf(tag, sizeof tag, "%02d", index + 1);
        const std::string id = std::string("l") + tag;
        if (!d.is_object()) fail(where, "a level is an object");
        if (!d.contains("start") || !d["start"].is_array() || d["start"].size() != 3)
            fail(where + "/start", "expected [x, z, heading]");
        if (!d.contains("legs") || !d["legs"].is_array() || d["legs"].empty())
            fail(where + "/legs", "expected a list of [turn, length] legs");
        if (!d.contains("statment") || !d["statment"].is_string())
            fail(where + "/statment", "expected the objective text");
        const Json& legs = d["legs"];
        std::vector<Pose> legEnds;
        const int env = static_cast<int>(number(d, "env", 0, where));
        if (env < 0 || env > 3) fail(where + "/env", "an environment from 0 to 3");
        const bool trailer = d.value("trailer", true);
        const int coinsPerLeg = static_cast<int>(number(d, "coins", 0, where));
        const std::vector<int> water = indexes(d, "water", legs.size(), where);
        const std::vector<int> pits = indexes(d, "fail", legs.size(), where);
        const int cones = static_cast<int>(number(d, "cones", 0, where));
        const std::string finishTag = d.value("finishTag", std::string("Finish"));
        if (finishTag != "Finish" && finishTag != "Finish1")
            fail(where + "/finishTag", "\"Finish\" or \"Finish1\"");

        Pose p{d["start"][0].get<double>(), d["start"][1].get<double>(),
               d["start"][2].get<double>()};
        inside(p.x, p.z, where + "/start");

        legEnds.push_back(p);
        Json start = object("Start", p.x, kStartY, p.z, p.heading);
        start["id"] = id + "_start";
        Json road = object("Road", 0, 0, 0, 0);
        Json checkpoints = object("Checkpoints", 0, 0, 0, 0);
        Json coins = object("Coins", 0, 0, 0, 0);
        Json hazards = object("Hazards", 0, 0, 0, 0);
        Json obstacles = object("Obstacles", 0, 0, 0, 0);
        Json chain = Json::array();
        const double w = roadWidth_;
        // A pad under the start so the road begins where the truck stands.
        road["children"].push_back(padAt(p, "StartPad", 14));

        for (size_t k = 0; k < legs.size(); ++k) {
            const std::string lw = where + "/legs/" + std::to_string(k);
            const Json& leg = legs[k];
            if (!leg.is_array() || leg.size() != 2 || !leg[0].is_number() || !leg[1].is_number() ||
                leg[1].get<double>() < 20)
                fail(lw, "expected [turn degrees, length of 20 m or more]");
            p.heading += leg[0].get<double>();
            const double length = leg[1].get<double>();
            const Pose from = p;
            p.x += p.dx() * length;
            p.z += p.dz() * length;
            inside(p.x, p.z, lw);
            legEnds.push_back(p);
            const double mx = (from.x + p.x) / 2, mz = (from.z + p.z) / 2;
            const std::string n = std::to_string(k + 1);

            Json segment = object("Segment" + n, mx, kGroundY + 0.02, mz, p.heading);
            segment["components"] = mesh("box", vec(w, 0.04, length + w * 0.5), "road");
            road["children"].push_back(std::move(segment));
            road["children"].push_back(padAt(p, "Bend" + n, w));

            for (int c = 0; c < coinsPerLeg; ++c) {
                const double t = (c + 1.0) / (coinsPerLeg + 1.0);
                coins["children"].push_back(coin(from.x + (p.x - from.x) * t,
                                                 from.z + (p.z - from.z) * t,
                                                 "Coin" + n + "_" + std::to_string(c + 1)));
            }
            const double rx = p.dz(), rz = -p.dx();  // to the right of the leg
            if (std::find(water.begin(), water.end(), static_cast<int>(k)) != water.end()) {
                const double off = -(w / 2 + 9);
                Json pond = object("Water" + n, mx + rx * off, kGroundY, mz + rz * off, p.heading);
                pond["tag"] = "Water";
                Json parts = mesh("box", vec(14, 0.1, length * 0.6), "water");
                parts.push_back(trigger(vec(14, 3, length * 0.6), vec(0, 1.5, 0)));
                pond["components"] = std::move(parts);
                hazards["children"].push_back(std::move(pond));
            }
            if (std::find(pits.begin(), pits.end(), static_cast<int>(k)) != pits.end()) {
                const double off = w / 2 + 8;
                Json pit = object("Fail" + n, mx + rx * off, kGroundY, mz + rz * off, p.heading);
                pit["tag"] = "Fail";
                Json parts = mesh("box", vec(12, 0.1, length * 0.5), "fail_zone");
                parts.push_back(trigger(vec(12, 3, length * 0.5), vec(0, 1.5, 0)));
                pit["components"] = std::move(parts);
                hazards["children"].push_back(std::move(pit));
            }
            if (k + 1 == legs.size()) break;
            // Its forward looks back along the road: a respawn turns the truck round, onto the
            // route. A respawn puts the truck's origin on it, so it stands at the start markers'
            // ride height (on the ground the truck would be put into it); its volumes and ring stay
            // on the road.
            Json cp = object("Checkpoint" + n, p.x, kStartY, p.z, p.heading + 180);
            cp["id"] = id + "_cp" + n;
            cp["active"] = false;
            cp["components"] = Json::array(
                {trigger(vec(w, 6, 3), vec(0, 3 - kStartY, 0)), {{"type", "Checkpoint"}}});
            // The bonus volume tagged "CheckPoint" lies just before the chain's own: the vehicle
            // hides what it enters there, and the chain must still see the truck arrive.
            Json bonus = object("Bonus", 0, kGroundY - kStartY, 3, 0);
            bonus["tag"] = "CheckPoint";
            bonus["components"] = Json::array({trigger(vec(w, 6, 2), vec(0, 3, 0))});
            Json ring = object("Ring", 0, kGroundY - kStartY, 0, 0);
            ring["components"] = Json::array(
                {{{"type", "ModelRenderer"},
                  {"fields",
                   {{"model", "model:models/checkpoint_ring.json"}, {"castShadows", false}}}}});
            cp["children"].push_back(std::move(bonus));
            cp["children"].push_back(std::move(ring));
            checkpoints["children"].push_back(std::move(cp));
            chain.push_back("#" + id + "_cp" + n + ":Checkpoint");
        }

        // Parking cones along the last stretch: a lane of 8 m to thread the truck through.
        for (int c = 0; c < cones; ++c) {
            const double back = 8 + 6.0 * (c / 2);
            const double side = (c % 2 ? 1 : -1) * 4.2;
            const double x = p.x - p.dx() * back + p.dz() * side,
                         z = p.z - p.dz() * back - p.dx() * side;
            Json cone = object("Cone" + std::to_string(c + 1), x, kGroundY + 0.5, z, 0);
            cone["tag"] = "parkenemy";
            Json parts = mesh("cone", vec(0.6, 1.0, 0.6), "cone");
            parts.push_back({{"type", "BoxCollider"}, {"fields", {{"size", vec(0.6, 1.0, 0.6)}}}});
            cone["components"] = std::move(parts);
            obstacles["children"].push_back(std::move(cone));
        }

        Json finish = object("Finish", p.x, kGroundY, p.z, p.heading);
        finish["id"] = id + "_finish";
        finish["tag"] = finishTag;
        finish["active"] = false;  // the chain shows it once every checkpoint is passed
        finish["components"] = Json::array(
            {trigger(vec(w, 6, 6), vec(0, 3, 0)),
             {{"type", "EnableEffect"}, {"fields", {{"Effect", "#" + id + "_finishEffect"}}}}});
        Json pad = object("Pad", 0, 0.03, 0, 0);
        pad["components"] = mesh("box", vec(w, 0.05, 8), "finish");
        Json marker = object("Marker", 0, 6, 0, 0);
        marker["components"] = mesh("cone", vec(2, 2.5, 2), "finish");
        Json effect = object("Effect", 0, 0.5, 0, 0);
        effect["id"] = id + "_finishEffect";
        effect["active"] = false;
        effect["components"] = Json::array({{{"type", "ParticleSystem"},
                                             {"fields",
                                              {{"emissionRate", 60},
                                               {"startSpeed", 8},
                                               {"startSize", 0.5},
                                               {"startLifetime", 1.5},
                                               {"coneAngle", 25},
                                               {"startColor", "#FFD54A"},
                                               {"randomSeed", index + 1}}}},
                                            {{"type", "ParticleRenderer"}}});
        effect["transform"]["rotation"] = vec(-90, 0, 0);
        finish["children"] = Json::array({std::move(pad), std::move(marker), std::move(effect)});

        Json group;
        Json events = object("Events", 0, 0, 0, 0);
        events["children"] = Json::array();
        group["name"] = std::string("Level") + tag;
        group["active"] = false;
        Json own = Json::array(
            {{{"type", "LevelProperties"},
              {"fields",
               {{"playerposition", "#" + id + "_start"},
                {"isTrailor", trailer},
                {"CurrentLevelEnv", envName(env)},
                {"Reward", static_cast<int>(number(d, "reward", 1000, where))},
                {"statment", d["statment"]}}}},
             {{"type", "CheckpointController"},
              {"fields",
               {{"CheckpointsList", std::move(chain)}, {"FinalPoint", "#" + id + "_finish"}}}}});
        addEvents(d, where, id, legEnds, events["children"], own);
        group["components"] = std::move(own);
        Json children = Json::array(
            {std::move(start), std::move(road), std::move(checkpoints), std::move(coins)});
        if (hazards.contains("children")) children.push_back(std::move(hazards));
        if (obstacles.contains("children")) children.push_back(std::move(obstacles));
        children.push_back(std::move(finish));
        if (!events["children"].empty()) children.push_back(std::move(events));
        group["children"] = std::move(children);
        return group;
    }

    void addEvents(const Json& d, const std::string& where, const std::string& id,
                   const std::vector<Pose>& legEnds, Json& objects, Json& components) const {
        if (!d.contains("events")) return;
        if (!d["events"].is_array())
            fail(where + "/events", "expected a list of {\"kind\": ..., \"leg\": ...}");
        const Json& list = d["events"];
        for (size_t e = 0; e < list.size(); ++e) {
            const Json& spec = list[e];
            const std::string ew = where + "/events/" + std::to_string(e);
            if (!spec.is_object() || !spec.contains("kind") || !spec["kind"].is_string())
                fail(ew, "expected {\"kind\": ..., \"leg\": ...}");
            const auto kind = eventKinds().find(spec["kind"].get<std::string>());
            if (kind == eventKinds().end())
                fail(ew + "/kind", "no event kind '" + spec["kind"].get<std::string>() + "'");
            const size_t legs = legEnds.size() - 1;
            const Json leg = spec.value("leg", Json(0));
            if (!leg.is_number_integer() || leg.get<int>() < 0 || leg.get<size_t>() >= legs)
                fail(ew + "/leg", "a leg number from 0 to " + std::to_string(legs - 1));
            EventSite site{
                spec,
                ew,
                id,
                id + "_e" + std::to_string(e + 1),
                leg.get<int>(),
                legEnds,
                roadWidth_,
                objects,
                components,
                [this](const std::string& w, const std::string& what) { fail(w, what); }};
            kind->second(site);
        }
    }

    static const char* envName(int env) {
        static const char* names[] = {"Env1", "Env2", "Env3", "Env4"};
        return names[env];
    }
    Json padAt(const Pose& p, const std::string& name, double size) const {
        Json pad = object(name, p.x, kGroundY + 0.021, p.z, p.heading);
        pad["components"] = mesh("box", vec(size, 0.04, size), "road");
        return pad;
    }
    static Json coin(double x, double z, const std::string& name) {
        Json c = object(name, x, 1.5, z, 0);
        c["tag"] = "coin";
        c["components"] = Json::array(
            {{{"type", "ModelRenderer"}, {"fields", {{"model", "model:models/coin.json"}}}},
             {{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 1.4}}}},
             {{"type", "RotationTween"},
              {"fields",
               {{"from", vec(0, 0, 0)},
                {"to", vec(0, 360, 0)},
                {"duration", 2},
                {"style", "Loop"}}}}});
        return c;
    }

    const Json& doc_;
    std::string source_;
    double roadWidth_ = 12;
};

}  // namespace

std::string expandMissions(const std::string& descriptionText, const std::string& source) {
    Json doc;
    try {
        doc = Json::parse(descriptionText);
    } catch (const Json::parse_error& e) {
        throw LevelGenError(source + ": " + e.what());
    }
    return Expander(doc, source).run().dump(1) + "\n";
}
