// The landmarks: each is a group on its flat site, built in the site's own frame (+Z its front).

#include <cmath>

#include "tools/world_gen/world_parts.h"

namespace world_gen {

using content_json::mesh;
using content_json::object;
using content_json::r2;
using content_json::vec;

// `file` is a path below models without its ending: "world/silo" becomes
// "model:models/world/silo.json".
Json modelRenderer(const std::string& file) {
    return {{"type", "ModelRenderer"}, {"fields", {{"model", "model:models/" + file + ".json"}}}};
}

// isTrigger is written just for triggers, so a solid box carries no such field.
Json boxCollider(Json size, Json center, bool trigger) {
    Json fields = {{"size", std::move(size)}, {"center", std::move(center)}};
    if (trigger) fields["isTrigger"] = true;
    return {{"type", "BoxCollider"}, {"fields", std::move(fields)}};
}

Json capsuleCollider(double radius, double height, Json center) {
    return {{"type", "CapsuleCollider"}, {"fields", {{"radius", r2(radius)}, {"height", r2(height)}, {"center", std::move(center)}}}};
}

// The ahead axis is (sin yaw, cos yaw) and the right axis is (cos yaw, -sin yaw). With yaw 90 and
// the origin at (0, 0), at(2, 5) gives x = 5, z = -2: ahead runs along +X and right along -Z.
P2 Frame::at(double right, double ahead) const {
    const double dx = std::sin(yaw * kPi / 180), dz = std::cos(yaw * kPi / 180);
    return {x + dx * ahead + dz * right, z + dz * ahead - dx * right};
}

// Samples the ground under the object's own place, so the height follows a slope. fmod keeps the
// sign of its input; adding 720 keeps the sum positive for small negative turns: yaw 0 with turn
// -90 gives 630, then 270.
Json Frame::stand(const std::string& name, double right, double ahead, double turn, double lift) const {
    const P2 p = at(right, ahead);
    return object(name, p.x, ground.heightAt(p.x, p.z) + lift, p.z, std::fmod(yaw + turn + 720, 360));
}

// Takes the height at the frame's origin, not at p, so the pieces of a site share one floor. This
// suits places inside the landmark's radius, which WorldTerrain::carve flattens.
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
    // The box needs no offset because the object already stands at the mesh's centre. Models
    // placed through solid() pass a raised centre instead.
    if (solid) parts.push_back(boxCollider(vec(sx, sy, sz), vec(0, 0, 0)));
    o["components"] = std::move(parts);
    return o;
}

namespace {

Json group(const Landmark& l, const WorldTerrain& ground) {
    Json g = object(l.name, l.at.x, ground.heightAt(l.at.x, l.at.z), l.at.z, 0);
    // The children are placed in world coordinates by Frame, so the group goes back to the origin
    // with no turn. Left at the site, it would add the site's place to them a second time.
    g["transform"]["position"] = vec(0, 0, 0);
    g["children"] = Json::array();
    return g;
}

// A world model (content/models/world/) with the box its README gives it.
Json solid(const Frame& f, const std::string& name, const std::string& model, double right, double ahead, double turn,
           Json size, Json center) {
    // Size and centre are in the model's own axes, so the box turns with the object and needs no
    // swap of width and length for a turn of 90.
    Json o = modelAt(f, name, "world/" + model, right, ahead, turn);
    o["components"].push_back(boxCollider(std::move(size), std::move(center)));
    return o;
}
Json plain(const Frame& f, const std::string& name, const std::string& model, double right, double ahead, double turn) {
    return modelAt(f, name, "world/" + model, right, ahead, turn);
}
// Turns a zero-based index into a one-based name: nth("Bay", 0) is "Bay1".
std::string nth(const char* name, int k) { return name + std::to_string(k + 1); }

void refinery(const Frame& f, Json& kids) {
    // Centres 20 m apart with boxes 12.4 m wide leave gaps of 7.6 m between the tanks.
    const double big[][2] = {{-30, 22}, {-30, 2}, {-30, -18}};
    for (int k = 0; k < 3; ++k)
        kids.push_back(solid(f, nth("TankBig", k), "refinery_tank_big", big[k][0], big[k][1], 90, vec(12.4, 11, 12.4), vec(0, 5.5, 0)));
    for (int k = 0; k < 3; ++k)
        kids.push_back(solid(f, nth("TankSmall", k), "refinery_tank_small", -12 + k * 9, 34, 180, vec(6.2, 6, 6.2), vec(0, 3, 0)));
    // The filling bays: a gantry beside each, the trucks' lane in front.
    for (int k = 0; k < 3; ++k) {
        // modelAt is called directly: solid and plain would put "world/" before the name, and
        // solid would add a box. Bays stand at 10, 18 and 26 to the right, each gantry 4.5 m
        // further.
        kids.push_back(modelAt(f, nth("Bay", k), "parking_bay", 10 + k * 8, -12, 0));
        kids.push_back(modelAt(f, nth("Gantry", k), "refinery_gantry", 14.5 + k * 8, -12, 0));
    }
    kids.push_back(solid(f, "Office", "refinery_office", 22, 22, 180, vec(12, 4.2, 8), vec(0, 2.1, 0)));
    kids.push_back(solid(f, "Column", "refinery_column", -12, 10, 0, vec(3.6, 29, 3.6), vec(0, 14.5, 0)));
    // Each pipe piece is 12 m long, so centres at -18 and -6 make one unbroken run from -24 to 0.
    kids.push_back(solid(f, "Pipes1", "refinery_pipes", -18, -6, 0, vec(12, 5.3, 3), vec(0, 2.65, 0)));
    kids.push_back(solid(f, "Pipes2", "refinery_pipes", -6, -6, 0, vec(12, 5.3, 3), vec(0, 2.65, 0)));
    kids.push_back(plain(f, "Flare", "refinery_flare", -44, -38, 0));
    // Ten panels of 4 m at 4 m steps close the side from -46 to -6 without gaps.
    for (int k = 0; k < 10; ++k)
        kids.push_back(solid(f, nth("Fence", k), "fence_wire", -44 + k * 4, -48, 0, vec(4, 1.4, 0.1), vec(0, 0.7, 0)));
}

void trailerYard(const Frame& f, Json& kids) {
    // Names run on across the rows, Trailer1 to Trailer8, through row * 4 + k. The rows are 16 m
    // apart and a trailer is 10.2 m long, which leaves an aisle of 5.8 m.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 4; ++k)
            kids.push_back(solid(f, nth("Trailer", row * 4 + k), "parked_trailer", -12 + k * 7, -6 + row * 16, 0,
                                 vec(2.5, 3.6, 10.2), vec(0, 1.8, 0)));
    // Two thin boxes instead of one 10 m block keep the space under the roof free of collision.
    // With the turn of 180, the first box lies on the side away from the trailers.
    Json shed = solid(f, "Shed", "yard_shed", 0, 24, 180, vec(10, 4.6, 0.6), vec(0, 2.3, -3.2));
    shed["components"].push_back(boxCollider(vec(0.6, 4.6, 6.8), vec(-4.7, 2.3, 0)));
    kids.push_back(std::move(shed));
    // The turn of 90 lays the 6 m length across the yard, so the 7 m steps run along the
    // containers' 2.44 m width.
    for (int k = 0; k < 4; ++k)
        kids.push_back(solid(f, nth("Container", k), "container", 22, -12 + k * 7, 90, vec(2.44, 2.59, 6), vec(0, 1.3, 0)));
    kids.push_back(plain(f, "Light", "lot_light", -20, 8, 0));
}

void parkingLot(const Frame& f, Json& kids, const std::string& name) {
    for (int k = 0; k < 6; ++k) kids.push_back(modelAt(f, nth("Bay", k), "parking_bay", -15 + k * 6, 6, 0));
    kids.push_back(modelAt(f, "Barrier", "barrier_gate", 6, -18, 90));
    kids.push_back(solid(f, "Booth", "lot_booth", 10, -18, 0, vec(2.4, 2.65, 2.4), vec(0, 1.3, 0)));
    for (int k = 0; k < 2; ++k) kids.push_back(plain(f, nth("Light", k), "lot_light", -22 + k * 44, -4, 0));
    // The patrol: a loop round the bays, walked for ever.
    const double pts[][2] = {{-19, -2}, {19, -2}, {19, 16}, {-19, 16}};
    Json path = f.level("PatrolPath", 0, 0, 0);
    Json refs = Json::array();
    // The ids contain the landmark's name, so lots with different names keep separate paths. The
    // points, the "#" references and the guard's PathFollower must all use the same prefix.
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
    // Starts at the first point; the turn of 90 faces the frame's right, the direction from pts[0]
    // to pts[1].
    Json guard = f.level("Guard", pts[0][0], pts[0][1], 90);
    guard["components"] = Json::array(
        {modelRenderer("security_guard"),
         {{"type", "Animator"}, {"fields", {{"controller", "animator:animations/patrol_guard.json"}}}},
         {{"type", "PathFollower"},
          {"fields", {{"path", "#world_" + name + "_path:SplinePath"}, {"speed", 1.4}, {"loop", true}, {"orientToPath", true}}}}});
    // Limb offsets are in the guard's own axes, so they bypass Frame and the ground height. One
    // model serves all four.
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
    kids.push_back(solid(f, "Barn", "barn", -14, 16, 180, vec(14, 8, 10), vec(0, 4, 0)));
    kids.push_back(solid(f, "Silo", "silo", -2, 24, 0, vec(4, 12.5, 4), vec(0, 6.25, 0)));
    kids.push_back(solid(f, "Farmhouse", "farmhouse", 15, 18, 180, vec(10, 5.5, 7), vec(0, 2.75, 0)));
    kids.push_back(solid(f, "Windmill", "windmill", 30, 2, 0, vec(3, 10.4, 3), vec(0, 5.2, 0)));
    // Steps of 2.2 m with boxes 1.2 m wide leave 1 m between bales.
    for (int k = 0; k < 4; ++k)
        kids.push_back(solid(f, nth("Hay", k), "hay_bale", -4 + k * 2.2, 5, 0, vec(1.2, 1.5, 1.5), vec(0, 0.75, 0)));
    for (int k = 0; k < 2; ++k) kids.push_back(plain(f, nth("Field", k), "field_crops", -12 + k * 22, -18, 0));
    // A fence along the fields' outer side.
    for (int k = 0; k < 11; ++k)
        kids.push_back(solid(f, nth("Fence", k), "fence_wood", -22 + k * 4, -29.5, 0, vec(4, 1.2, 0.2), vec(0, 0.6, 0.03)));
}

void town(const Frame& f, Json& kids) {
    struct House {
        const char* model;
        double right, ahead, turn;
        double sx, sy, sz, cz;
    };
    // The row at about +20 is turned 180 and the row at about -20 is not, so both face the street
    // between them. cz shifts the box along the model's Z, as house_c needs by 0.25.
    const House houses[] = {{"house_a", -26, 20, 180, 8, 5, 6, 0},  {"house_b", -12, 21, 180, 9, 8.5, 7, 0},
                            {"house_c", 3, 21, 180, 10, 4.5, 9, 0.25}, {"house_b", -26, -20, 0, 9, 8.5, 7, 0},
                            {"house_a", -12, -21, 0, 8, 5, 6, 0},     {"house_c", 16, -21, 0, 10, 4.5, 9, 0.25}};
    int n = 0;
    for (const House& h : houses)
        kids.push_back(solid(f, nth("House", n++), h.model, h.right, h.ahead, h.turn, vec(h.sx, h.sy, h.sz), vec(0, h.sy / 2, h.cz)));
    kids.push_back(solid(f, "Shop", "shop", 20, 21, 180, vec(10, 4.8, 8), vec(0, 2.4, 0)));
    // The box covers local Z from -5.8 to -1.8, so the ground in front of it stays open to
    // vehicles.
    kids.push_back(solid(f, "GasStation", "gas_station", 36, -20, 0, vec(8, 3.6, 4), vec(0, 1.8, -3.8)));
    kids.push_back(solid(f, "WaterTower", "water_tower", 38, 12, 0, vec(4, 16.6, 4), vec(0, 8.3, 0)));
    // Turned 90, the church looks down the street, and its 18.5 m box reaches from -54 to -35.5
    // along the frame's right.
    kids.push_back(solid(f, "Church", "church", -44, 0, 90, vec(8, 9, 18.5), vec(0, 4.5, -0.75)));
    kids.push_back(solid(f, "TownSign", "sign_town", 8, -48, 0, vec(3.2, 2.6, 0.23), vec(0, 1.3, 0.05)));
    for (int k = 0; k < 4; ++k) kids.push_back(plain(f, nth("Lamp", k), "lamp_post", -30 + k * 20, 9, 90));
}

}  // namespace

// The frame keeps a reference to `ground`, whose heights must be finished before this call. A kind
// that matches none of the names is built as a town.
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
