// The landmarks: each is a group on its flat site, built in the site's own frame (+Z its front).

#include <cmath>

#include "tools/world_gen/world_parts.h"

namespace world_gen {

using content_json::mesh;
using content_json::object;
using content_json::r2;
using content_json::vec;

Json modelRenderer(const std::string& file) {
    return {{"type", "ModelRenderer"}, {"fields", {{"model", "model:models/" + file + ".json"}}}};
}

Json boxCollider(Json size, Json center, bool trigger) {
    Json fields = {{"size", std::move(size)}, {"center", std::move(center)}};
    if (trigger) fields["isTrigger"] = true;
    return {{"type", "BoxCollider"}, {"fields", std::move(fields)}};
}

Json capsuleCollider(double radius, double height, Json center) {
    return {{"type", "CapsuleCollider"}, {"fields", {{"radius", r2(radius)}, {"height", r2(height)}, {"center", std::move(center)}}}};
}

P2 Frame::at(double right, double ahead) const {
    const double dx = std::sin(yaw * kPi / 180), dz = std::cos(yaw * kPi / 180);
    return {x + dx * ahead + dz * right, z + dz * ahead - dx * right};
}

Json Frame::stand(const std::string& name, double right, double ahead, double turn, double lift) const {
    const P2 p = at(right, ahead);
    return object(name, p.x, ground.heightAt(p.x, p.z) + lift, p.z, std::fmod(yaw + turn + 720, 360));
}

Json Frame::level(const std::string& name, double right, double ahead, double turn, double lift) const {
    const P2 p = at(right, ahead);
    return object(name, p.x, ground.heightAt(x, z) + lift, p.z, std::fmod(yaw + turn + 720, 360));
}

Json modelAt(const Frame& f, const std::string& name, const std::string& model, double right, double ahead, double turn) {
    Json o = f.level(name, right, ahead, turn);
    o["components"] = Json::array({modelRenderer(model)});
    return o;
}

Json propAt(const Frame& f, const std::string& name, const char* primitive, double sx, double sy, double sz,
            const std::string& material, double right, double ahead, double turn, bool solid) {
    Json o = f.level(name, right, ahead, turn);
    Json parts = mesh(primitive, vec(sx, sy, sz), material);
    // Meshes are centred on their object: the object stands at the prop's centre.
    o["transform"]["position"][1] = r2(o["transform"]["position"][1].get<double>() + sy / 2);
    if (solid) parts.push_back(boxCollider(vec(sx, sy, sz), vec(0, 0, 0)));
    o["components"] = std::move(parts);
    return o;
}

namespace {

Json group(const Landmark& l, const WorldTerrain& ground) {
    Json g = object(l.name, l.at.x, ground.heightAt(l.at.x, l.at.z), l.at.z, 0);
    g["transform"]["position"] = vec(0, 0, 0);
    g["children"] = Json::array();
    return g;
}

void refinery(const Frame& f, Json& kids) {
    const double tanks[][3] = {{-30, 20, 0}, {-30, 0, 0}, {-30, -20, 0}, {-12, 30, 0}};
    for (int k = 0; k < 4; ++k) {
        Json t = modelAt(f, "Tank" + std::to_string(k + 1), "refinery_tank", tanks[k][0], tanks[k][1], 0);
        t["components"].push_back(capsuleCollider(7, 12, vec(0, 6, 0)));
        kids.push_back(std::move(t));
    }
    for (int k = 0; k < 3; ++k) {
        kids.push_back(modelAt(f, "Bay" + std::to_string(k + 1), "parking_bay", 10 + k * 8, -10, 0));
        kids.push_back(modelAt(f, "Gantry" + std::to_string(k + 1), "refinery_gantry", 14.5 + k * 8, -10, 0));
    }
    kids.push_back(propAt(f, "Office", "box", 14, 5, 9, "world_wall", 18, 24, 0));
    kids.push_back(propAt(f, "OfficeRoof", "box", 15, 0.5, 10, "world_roof", 18, 24, 0, false));
    kids.back()["transform"]["position"][1] = r2(kids.back()["transform"]["position"][1].get<double>() + 5);
    kids.push_back(propAt(f, "Column", "cylinder", 3, 26, 3, "world_metal", -10, 8, 0));
    kids.push_back(propAt(f, "Flare", "cylinder", 1.2, 32, 1.2, "world_metal", -44, -36, 0));
    Json flame = f.level("Flame", -44, -36, 0, 33.5);
    flame["components"] = mesh("cone", vec(1.6, 3, 1.6), "world_flame", false);
    kids.push_back(std::move(flame));
    kids.push_back(propAt(f, "PipeRack", "box", 24, 1, 1, "world_metal", -20, 10, 0, false));
    kids.back()["transform"]["position"][1] = r2(kids.back()["transform"]["position"][1].get<double>() + 4);
    for (int k = 0; k < 5; ++k) kids.push_back(propAt(f, "Fence" + std::to_string(k + 1), "box", 18, 2, 0.2, "world_fence_wire", -40 + k * 20, -52, 0));
}

void trailerYard(const Frame& f, Json& kids) {
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 4; ++k) {
            Json t = modelAt(f, "Trailer" + std::to_string(row * 4 + k + 1), "trailer", -12 + k * 7, -6 + row * 16, 0);
            t["transform"]["position"][1] = r2(t["transform"]["position"][1].get<double>() + 1.25);
            t["components"].push_back(boxCollider(vec(2.4, 3, 10), vec(0, 0.5, -0.4)));
            kids.push_back(std::move(t));
        }
    kids.push_back(propAt(f, "Shed", "box", 12, 6, 8, "world_metal_shed", 0, 24, 0));
    for (int k = 0; k < 3; ++k) kids.push_back(propAt(f, "Container" + std::to_string(k + 1), "box", 2.4, 2.6, 6, "world_container", 22, -10 + k * 7, 90));
}

void parkingLot(const Frame& f, Json& kids, const std::string& name) {
    for (int k = 0; k < 6; ++k) kids.push_back(modelAt(f, "Bay" + std::to_string(k + 1), "parking_bay", -15 + k * 6, 6, 0));
    kids.push_back(modelAt(f, "Barrier", "barrier_gate", 6, -18, 90));
    kids.push_back(propAt(f, "Booth", "box", 2.6, 2.8, 2.6, "world_wall", 9, -18, 0));
    for (int k = 0; k < 2; ++k) kids.push_back(propAt(f, "Light" + std::to_string(k + 1), "cylinder", 0.25, 7, 0.25, "world_metal", -20 + k * 40, -4, 0, false));
    // The patrol: a loop round the bays, walked for ever.
    const double pts[][2] = {{-19, -2}, {19, -2}, {19, 16}, {-19, 16}};
    Json path = f.level("PatrolPath", 0, 0, 0);
    Json refs = Json::array();
    const std::string id = "world_" + name + "_p";
    for (int n = 0; n < 4; ++n) {
        Json p = f.level("P" + std::to_string(n), pts[n][0], pts[n][1], 0);
        p["id"] = id + std::to_string(n);
        path["children"].push_back(std::move(p));
        refs.push_back("#" + id + std::to_string(n));
    }
    path["id"] = "world_" + name + "_path";
    path["components"] = Json::array({{{"type", "SplinePath"}, {"fields", {{"points", std::move(refs)}, {"closed", true}}}}});
    kids.push_back(std::move(path));
    Json guard = f.level("Guard", pts[0][0], pts[0][1], 90);
    guard["components"] = Json::array(
        {modelRenderer("security_guard"),
         {{"type", "Animator"}, {"fields", {{"controller", "animator:animations/patrol_guard.json"}}}},
         {{"type", "PathFollower"},
          {"fields", {{"path", "#world_" + name + "_path:SplinePath"}, {"speed", 1.4}, {"loop", true}, {"orientToPath", true}}}}});
    auto limb = [](const char* n, double x, double y, const char* file) {
        Json o = object(n, x, y, 0, 0);
        o["components"] = Json::array({modelRenderer(file)});
        return o;
    };
    guard["children"] = Json::array({limb("LegLeft", -0.12, 0.9, "guard_limb"), limb("LegRight", 0.12, 0.9, "guard_limb"),
                                     limb("ArmLeft", -0.36, 1.55, "guard_limb"), limb("ArmRight", 0.36, 1.55, "guard_limb")});
    kids.push_back(std::move(guard));
}

void farm(const Frame& f, Json& kids) {
    kids.push_back(propAt(f, "Barn", "box", 12, 7, 16, "world_barn", -14, 14, 0));
    kids.push_back(propAt(f, "BarnRoof", "box", 13, 0.6, 17, "world_roof", -14, 14, 0, false));
    kids.back()["transform"]["position"][1] = r2(kids.back()["transform"]["position"][1].get<double>() + 7);
    kids.push_back(propAt(f, "Silo", "cylinder", 5, 14, 5, "world_metal", -3, 22, 0));
    kids.push_back(propAt(f, "Farmhouse", "box", 9, 5, 8, "world_wall", 14, 18, 0));
    for (int k = 0; k < 4; ++k) kids.push_back(propAt(f, "Hay" + std::to_string(k + 1), "cylinder", 1.6, 1.4, 1.6, "world_hay", -4 + k * 2.2, 4, 0));
    for (int k = 0; k < 2; ++k) {
        Json field = f.level("Field" + std::to_string(k + 1), -12 + k * 24, -18, 0, 0.15);
        field["components"] = mesh("box", vec(20, 0.3, 20), k ? "world_crops_gold" : "world_crops", false);
        kids.push_back(std::move(field));
    }
    // Fences along the fields' outer side.
    for (int k = 0; k < 6; ++k) kids.push_back(propAt(f, "Fence" + std::to_string(k + 1), "box", 8, 1.2, 0.15, "world_wood", -20 + k * 8, -29.5, 0));
}

void town(const Frame& f, Json& kids) {
    const char* walls[] = {"world_wall", "world_wall_blue", "world_wall_yellow"};
    const double houses[][3] = {{-24, 20, 0}, {-10, 22, 0}, {4, 21, 0}, {-24, -20, 180}, {-10, -22, 180}, {18, -20, 180}};
    for (int k = 0; k < 6; ++k) {
        kids.push_back(propAt(f, "House" + std::to_string(k + 1), "box", 8, 5 + (k % 2) * 2, 9, walls[k % 3], houses[k][0], houses[k][1], houses[k][2]));
        Json roof = f.level("Roof" + std::to_string(k + 1), houses[k][0], houses[k][1], 45, 5 + (k % 2) * 2 + 1.5);
        roof["components"] = mesh("cone", vec(9.5, 3, 9.5), "world_roof");
        // A four-sided cone reads as a hipped roof; the plain cone is round.
        kids.push_back(std::move(roof));
    }
    kids.push_back(propAt(f, "Shop", "box", 14, 5, 10, "world_wall_yellow", 22, 22, 0));
    kids.push_back(propAt(f, "WaterTower", "cylinder", 6, 5, 6, "world_metal", 36, 0, 0, false));
    kids.back()["transform"]["position"][1] = r2(kids.back()["transform"]["position"][1].get<double>() + 12);
    for (int k = 0; k < 4; ++k) kids.push_back(propAt(f, "TowerLeg" + std::to_string(k + 1), "box", 0.4, 12, 0.4, "world_metal", 36 + (k % 2 ? 2.2 : -2.2), (k / 2 ? 2.2 : -2.2), 0));
    kids.push_back(propAt(f, "Church", "box", 10, 8, 16, "world_wall", -40, 0, 90));
    kids.push_back(propAt(f, "Steeple", "box", 3, 16, 3, "world_wall", -40, 9, 90));
    kids.push_back(propAt(f, "TownSign", "box", 3, 1.2, 0.15, "world_sign_town", 0, -45, 0, false));
    kids.back()["transform"]["position"][1] = r2(kids.back()["transform"]["position"][1].get<double>() + 1.2);
}

}  // namespace

Json buildLandmark(const Landmark& l, const WorldTerrain& ground) {
    Json g = group(l, ground);
    const Frame f{ground, l.at.x, l.at.z, l.yaw};
    Json& kids = g["children"];
    if (l.kind == "refinery") refinery(f, kids);
    else if (l.kind == "trailerYard") trailerYard(f, kids);
    else if (l.kind == "parkingLot") parkingLot(f, kids, l.name);
    else if (l.kind == "farm") farm(f, kids);
    else town(f, kids);
    return g;
}

}  // namespace world_gen
