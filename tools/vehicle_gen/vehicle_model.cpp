// A vehicle's display model (part/material format): frame, wheels and arches, the cab with its
// bonnet, glass and lamps, the load body of its style and the style's extras, all placed on the
// layout the tuning and the template share, so the wheels stand where the physics puts them.
#include <algorithm>
#include <cmath>

#include "tools/vehicle_gen/body_recipe.h"
#include "tools/expander/json_parts.h"
#include "tools/vehicle_gen/vehicle_gen.h"

namespace {

using Json = nlohmann::ordered_json;

using content_json::r2;
using content_json::vec;

// Gathers the parts of one vehicle in parts_, each method adding its own group. It keeps a
// reference to the vehicle, which must outlive it, and dereferences the style's recipe untested,
// so the style has to be one that bodyRecipe knows.
class ModelBuilder {
public:
    explicit ModelBuilder(const FleetVehicle& v) : v_(v), r_(*bodyRecipe(v.style)) {}

    // Works once per builder, since parts_ is moved out at the end. ordered_json keeps insertion
    // order, so the order of these calls is the order of the parts in the file.
    Json run() {
        Json model;
        model["name"] = v_.title;
        model["materials"] = materials();
        frame();
        wheels();
        cab();
        body();
        extras();
        model["parts"] = std::move(parts_);
        return model;
    }

private:
    // The material has to be a key that materials() writes; nothing here checks it. Rotation and
    // castShadows are written only when they differ from the default, which keeps the part lines
    // short.
    void add(const std::string& name, const char* primitive, Json size, Json position, const char* material,
             Json rotation = nullptr, bool shadows = true) {
        Json p = {{"name", name}, {"primitive", primitive}, {"size", std::move(size)}, {"position", std::move(position)}};
        if (!rotation.is_null()) p["rotation"] = std::move(rotation);
        p["material"] = material;
        if (!shadows) p["castShadows"] = false;
        parts_.push_back(std::move(p));
    }
    // Here x is a distance from the centre line, and the left part goes to -x because +X is right.
    // Both sides get the same rotation, not a mirrored one.
    void pair(const std::string& name, const char* primitive, Json size, double x, double y, double z,
              const char* material, Json rotation = nullptr, bool shadows = true) {
        add(name + "Left", primitive, size, vec(-x, y, z), material, rotation, shadows);
        add(name + "Right", primitive, size, vec(x, y, z), material, rotation, shadows);
    }

    // The full set is written for every style, used or not, so a part can name any of them. A
    // braced list becomes a JSON object only if each element is a pair starting with a string, so
    // the glass colour's four numbers become an array.
    Json materials() const {
        const bool military = v_.style == "military";
        return {{"paint", {{"color", v_.paint}}},
                {"accent", {{"color", v_.accent}}},
                {"tank", {{"color", v_.accent}, {"mainTexture", "metal"}}},
                {"chassis", {{"color", military ? "#2E3024" : "#2B2B2E"}}},
                {"glass", {{"color", {0.35, 0.5, 0.6, 0.75}}, {"transparent", true}}},
                {"chrome", {{"color", military ? "#5A5E4A" : "#B8BEC4"}, {"mainTexture", "metal"}}},
                {"tyre", {{"color", "#1A1A1A"}}},
                {"hub", {{"color", "#8A8F96"}}},
                {"lamp", {{"color", "#FFF6C8"}, {"lit", false}}},
                {"tail", {{"color", "#D01010"}, {"lit", false}}},
                {"hazard", {{"color", "#FF9A00"}}}};
    }

    double front() const { return v_.length / 2; }
    double rear() const { return -v_.length / 2; }
    double halfWidth() const { return v_.width / 2; }

    void frame() {
        const double d = v_.deckY;
        // Positions are part centres: a frame 0.3 high placed 0.15 below the deck has its top
        // exactly at deckY.
        add("Frame", "box", vec(v_.width * 0.7, 0.3, v_.length - 0.5), vec(0, d - 0.15, 0), "chassis");
        const bool bare = v_.style == "military" || v_.style == "sixwheel";
        // Half its depth behind front(), so the bumper's face is flush with the vehicle's length.
        add("Bumper", "box", vec(v_.width + 0.05, 0.32, 0.28), vec(0, d - 0.12, front() - 0.14), bare ? "chassis" : "chrome");
        add("RearBumper", "box", vec(v_.width - 0.1, 0.25, 0.2), vec(0, d - 0.2, rear() + 0.1), "chassis");
        pair("TailLight", "box", vec(0.3, 0.15, 0.05), halfWidth() - 0.3, d - 0.05, rear() - 0.01, "tail", nullptr, false);
    }

    void wheels() {
        static const char* const kAxle[] = {"Front", "Mid", "Rear", "Tail"};
        const double r = v_.wheelRadius, ww = v_.wheelWidth;
        const bool exposed = v_.style == "monster";
        for (size_t a = 0; a < v_.axles.size(); ++a) {
            // On a two-axle vehicle the second axle is called "Rear" and not "Mid". Three axles
            // give Front, Mid, Rear and a fourth adds Tail; a fifth would read past the table.
            const std::string n = v_.axles.size() == 2 && a == 1 ? "Rear" : kAxle[a];
            const double z = v_.axles[a];
            pair("Wheel" + n, "wheel", vec(ww, 2 * r, 2 * r), v_.wheelTrack, v_.wheelY, z, "tyre");
            // Wider than the tyre by 0.02, so the hub shows 0.01 on each side instead of vanishing
            // inside it.
            pair("Hub" + n, "wheel", vec(ww + 0.02, 1.05 * r, 1.05 * r), v_.wheelTrack, v_.wheelY, z, "hub", nullptr, false);
            if (!exposed)
                add("Arch" + n, "box", vec(v_.width + 0.06, 0.1, 2 * r + 0.3), vec(0, v_.wheelY + r + 0.1, z),
                    a == 0 ? "paint" : "chassis");
        }
        if (exposed) {
            // Long suspension links down to the huge wheels.
            for (size_t a = 0; a < v_.axles.size(); ++a)
                add("Axle" + std::to_string(a), "box", vec(2 * v_.wheelTrack, 0.18, 0.18), vec(0, v_.wheelY, v_.axles[a]), "chassis");
            // Runs from the wheel centre up to the deck, so its length is deckY - wheelY and its
            // centre the mean of the two: 0.55 long for a wheel radius of 1.0.
            pair("Shock", "cylinder", vec(0.16, v_.deckY - v_.wheelY, 0.16), v_.wheelTrack - ww, (v_.deckY + v_.wheelY) / 2,
                 v_.axles.front(), "hazard");
        }
    }

    void cab() {
        // The cab's floor is 0.2 below the deck, the same offset layOut uses, so the top of the
        // cab box lands on cabTop. In the other methods d is the deck itself.
        const double d = v_.deckY - 0.2, h = v_.cabHeight;
        const double cz = (v_.cabFront + v_.cabRear) / 2, depth = v_.cabFront - v_.cabRear;
        add("Cab", "roundedBox", vec(v_.width - 0.05, h, depth), vec(0, d + h / 2, cz), "paint");
        double face = v_.cabFront;  // where the grille and the lamps are
        double lampY = d + 0.25 * h;
        if (r_.cab != "cabover") {
            const double hh = (r_.cab == "low" ? 0.62 : 0.55) * h;
            // Reaches 0.05 back into the cab, so no gap shows between the two.
            add("Hood", "roundedBox", vec(v_.width - 0.15, hh, r_.hood + 0.1), vec(0, d + hh / 2, v_.cabFront + r_.hood / 2), "paint");
            // Adds back the hood + 0.1 that layOut took off, so the face is at the vehicle's front
            // end. A cabover keeps its face at cabFront, 0.05 behind that end.
            face = v_.cabFront + r_.hood + 0.1;
            lampY = d + 0.6 * hh;
            add("Grille", "box", vec(v_.width * 0.6, 0.7 * hh, 0.08), vec(0, d + 0.5 * hh, face - 0.02), "chrome");
        } else {
            add("Grille", "box", vec(v_.width * 0.7, 0.35, 0.08), vec(0, d + 0.3 * h, face + 0.02), "chrome");
        }
        // A cylinder's height is the middle number of its size; the quarter turn about X points
        // that short axis forward, so the lamp is a disc facing ahead.
        pair("Headlight", "cylinder", vec(0.3, 0.06, 0.3), halfWidth() - 0.35, lampY, face, "lamp", vec(90, 0, 0), false);
        add("Windscreen", "box", vec(v_.width - 0.3, 0.38 * h, 0.05), vec(0, v_.cabTop - 0.3 * h, v_.cabFront + 0.01), "glass",
            vec(-10, 0, 0), false);
        // Half the cab's depth, but at most 1.2: a 1.8 cab gets 0.9 and a 2.8 cab gets 1.2. The
        // front edge stays 0.15 behind the cab's front either way.
        pair("SideWindow", "box", vec(0.05, 0.33 * h, std::min(1.2, depth * 0.5)), halfWidth() - 0.01, v_.cabTop - 0.3 * h,
             v_.cabFront - std::min(1.2, depth * 0.5) / 2 - 0.15, "glass", nullptr, false);
        pair("Mirror", "box", vec(0.08, 0.4, 0.2), halfWidth() + 0.12, v_.cabTop - 0.55 * h, v_.cabFront - 0.05, "chassis");
    }

    void body() {
        const double d = v_.deckY, bh = r_.bodyHeight;
        // The load body starts 0.15 behind the cab and ends 0.25 ahead of the rear. An 8 long
        // tanker with cabRear at 0.9 gets 0.75 to -3.75, so bl is 4.5 and bz is -1.5.
        const double bodyFront = v_.cabRear - 0.15, bodyRear = rear() + 0.25;
        const double bl = bodyFront - bodyRear, bz = (bodyFront + bodyRear) / 2;
        const double w = v_.width;
        if (r_.body == "tank") {
            // The tank is lifted 0.1 off the deck and made that much lower, so its top still meets
            // bodyHeight. Width follows height unless the vehicle is too narrow: 1.95 high gives
            // 2.2425, within the 2.3 that a 2.5 wide vehicle allows.
            const double dh = bh - 0.1, dw = std::min(w - 0.2, dh * 1.15);
            const double y = d + 0.1 + dh / 2;
            // Turned to lie along Z, so the middle size is its length and the last its height. It
            // is 0.6 shorter than the body because half of each 0.6 deep cap bulges out beyond its
            // ends.
            add("Tank", "cylinder", vec(dw, bl - 0.6, dh), vec(0, y, bz), "tank", vec(90, 0, 0));
            add("TankFrontCap", "sphere", vec(dw, dh, 0.6), vec(0, y, bodyFront - 0.3), "tank");
            add("TankRearCap", "sphere", vec(dw, dh, 0.6), vec(0, y, bodyRear + 0.3), "tank");
            // Bands at a quarter and three quarters of the barrel: one 3.9 long starting at -3.45
            // has them at -2.475 and -0.525. They are 0.06 larger than the tank so that they stand
            // out from it.
            for (const double k : {0.25, 0.75})
                add(k < 0.5 ? "TankBandFront" : "TankBandRear", "cylinder", vec(dw + 0.06, 0.12, dh + 0.06),
                    vec(0, y, bodyRear + 0.3 + k * (bl - 0.6)), "paint", vec(90, 0, 0));
            if (r_.has("domes")) {
                // Each dome is centred on its third of the barrel, which puts the middle one at
                // bz: -2.8, -1.5 and -0.2 for that same barrel.
                for (int k = 0; k < 3; ++k)
                    add("Dome" + std::to_string(k + 1), "cylinder", vec(0.55, 0.2, 0.55),
                        vec(0, y + dh / 2 + 0.05, bodyRear + 0.3 + (k + 0.5) * (bl - 0.6) / 3), "chrome");
                add("Rail", "box", vec(0.06, 0.35, bl - 0.8), vec(halfWidth() - 0.35, y + dh / 2 + 0.2, bz), "chrome");
            } else {
                add("Hatch", "cylinder", vec(0.6, 0.15, 0.6), vec(0, y + dh / 2 + 0.05, bz), "chrome");
                add("Walkway", "box", vec(0.5, 0.05, bl - 1.2), vec(0, y + dh / 2 + 0.01, bz), "chassis");
            }
        } else if (r_.body == "box") {
            add("Cargo", "box", vec(w, bh, bl), vec(0, d + bh / 2, bz), "accent");
            // Slightly wider than the cargo box, so the stripe shows on both sides instead of
            // being hidden inside it.
            add("CargoStripe", "box", vec(w + 0.02, 0.3, bl - 0.3), vec(0, d + 0.45 * bh, bz), "paint");
            add("CargoDoorLine", "box", vec(0.05, bh - 0.2, 0.02), vec(0, d + bh / 2, bodyRear - 0.01), "chassis");
        } else if (r_.body == "flatbed" || r_.body == "deck") {
            add("Deck", "box", vec(w - 0.1, 0.15, bl), vec(0, d + 0.075, bz), r_.body == "deck" ? "chassis" : "accent");
            if (r_.body == "flatbed") {
                // The rails stand on the 0.15 thick deck and are shortened by that much, so their
                // tops are at bodyHeight: 0.75 high for a body of 0.9.
                pair("SideRail", "box", vec(0.08, bh - 0.15, bl), halfWidth() - 0.09, d + 0.15 + (bh - 0.15) / 2, bz, "accent");
                add("Headboard", "box", vec(w - 0.1, bh + 0.4, 0.1), vec(0, d + (bh + 0.4) / 2, bodyFront - 0.05), "chassis");
                add("Crate", "box", vec(w * 0.55, 0.7, 1.2), vec(0, d + 0.5, bodyRear + 1.0), "paint");
            } else {
                // Uses the layout's hitchZ, so the plate is drawn where the coupling is and moves
                // with the axles.
                add("FifthWheel", "cylinder", vec(1.1, 0.12, 1.1), vec(0, d + 0.2, v_.hitchZ), "chrome");
                pair("Mudflap", "box", vec(0.5, 0.55, 0.04), v_.wheelTrack, v_.wheelY + 0.15, rear() + 0.2, "chassis");
            }
        } else if (r_.body == "bed") {
            add("BedFloor", "box", vec(w - 0.1, 0.1, bl), vec(0, d + 0.05, bz), "chassis");
            pair("BedSide", "box", vec(0.1, bh, bl), halfWidth() - 0.05, d + bh / 2, bz, "paint");
            add("Tailgate", "box", vec(w - 0.1, bh, 0.1), vec(0, d + bh / 2, bodyRear + 0.05), "paint");
        } else if (r_.body == "canvas") {
            add("Sideboards", "box", vec(w, 0.55, bl), vec(0, d + 0.275, bz), "paint");
            // Dips 0.05 into the sideboards below, so no gap opens between them. A body height of
            // 1.95 gives a canvas from 0.5 to 2.0 above the deck.
            add("Canvas", "roundedBox", vec(w - 0.05, bh - 0.45, bl - 0.1), vec(0, d + 0.55 + (bh - 0.55) / 2, bz), "accent");
            // Hoops at one, two and three quarters of the body, leaving both ends free.
            for (int k = 0; k < 3; ++k)
                add("Hoop" + std::to_string(k + 1), "box", vec(w + 0.02, 0.06, 0.08),
                    vec(0, d + bh - 0.05, bodyRear + (k + 1) * bl / 4), "chassis");
        } else if (r_.body == "hopper") {
            // A narrower lower part takes 55% of the height and the full-width top the other 45%.
            // They meet exactly: for 1.3 high, 0.715 and then 0.585.
            add("Hopper", "box", vec(w - 0.3, bh * 0.55, bl - 0.4), vec(0, d + bh * 0.275, bz), "accent");
            add("HopperTop", "box", vec(w, bh * 0.45, bl), vec(0, d + bh * 0.775, bz), "accent");
            add("Spreader", "cylinder", vec(0.9, 0.12, 0.9), vec(0, d - 0.15, bodyRear - 0.1), "hazard");
        }
    }

    // The extras are tested independently, so a style can combine them. Some are placed to fit
    // another extra, and a new combination needs its positions checked.
    void extras() {
        const double d = v_.deckY, h = v_.cabHeight, hw = halfWidth();
        const double roof = v_.cabTop;
        if (r_.has("beacon"))
            add("RoofBeacon", "cylinder", vec(0.25, 0.18, 0.25), vec(0, roof + 0.09, (v_.cabFront + v_.cabRear) / 2), "hazard",
                nullptr, false);
        if (r_.has("stack"))
            add("ExhaustStack", "cylinder", vec(0.16, h + 0.4, 0.16), vec(-hw + 0.15, d + (h + 0.4) / 2, v_.cabRear - 0.12), "chrome");
        // has() compares whole words, so "stacks" does not also add the single "stack" above.
        if (r_.has("stacks"))
            pair("ExhaustStack", "cylinder", vec(0.18, h + 0.7, 0.18), hw - 0.15, d + (h + 0.7) / 2, v_.cabRear - 0.14, "chrome");
        if (r_.has("step"))
            pair("FuelStep", "box", vec(0.35, 0.3, 0.9), hw - 0.2, d - 0.1, v_.cabRear + 0.1, "chrome");
        double lightsY = roof + 0.08, lightsZ = v_.cabFront - 0.2;
        // Comes before the roof lights because it moves them 0.05 forward.
        if (r_.has("visor")) {
            add("RoofFairing", "roundedBox", vec(v_.width - 0.2, 0.45, 1.1), vec(0, roof + 0.22, v_.cabRear + 0.7), "paint");
            lightsZ = v_.cabFront - 0.15;
        }
        if (r_.has("spoiler")) {
            // The posts start about 0.445 above the roof, which is the top of the visor's fairing.
            // A style with a spoiler but no visor would show them floating.
            pair("SpoilerPost", "box", vec(0.08, 0.35, 0.08), hw - 0.4, roof + 0.62, v_.cabRear + 0.3, "chrome");
            add("Spoiler", "box", vec(v_.width, 0.08, 0.55), vec(0, roof + 0.8, v_.cabRear + 0.3), "accent");
        }
        if (r_.has("roofLights")) {
            add("LightBar", "box", vec(v_.width - 0.4, 0.12, 0.15), vec(0, lightsY, lightsZ), "chassis");
            // k - 1.5 spreads the four lamps evenly about the centre line: a width of 2.6 puts
            // them at -0.75, -0.25, 0.25 and 0.75.
            for (int k = 0; k < 4; ++k)
                add("RoofLamp" + std::to_string(k + 1), "cylinder", vec(0.22, 0.06, 0.22),
                    vec((k - 1.5) * (v_.width - 0.6) / 4, lightsY + 0.02, lightsZ + 0.1), "lamp", vec(90, 0, 0), false);
        }
        if (r_.has("snorkel"))
            add("Snorkel", "cylinder", vec(0.14, h * 0.8, 0.14), vec(hw - 0.02, d + 0.4 * h + 0.3, v_.cabFront - 0.1), "chassis");
        if (r_.has("bullbar")) {
            const double z = front() - 0.02;
            add("BullBarLow", "box", vec(v_.width * 0.8, 0.09, 0.09), vec(0, d + 0.25, z), "chassis");
            add("BullBarHigh", "box", vec(v_.width * 0.7, 0.09, 0.09), vec(0, d + 0.75, z), "chassis");
            // The posts reach from 0.1 to 0.8 above the deck, so they cross both bars.
            pair("BullBarPost", "box", vec(0.09, 0.7, 0.09), v_.width * 0.3, d + 0.45, z, "chassis");
        }
        if (r_.has("rollbar")) {
            pair("RollBarPost", "box", vec(0.1, 1.1, 0.1), hw - 0.15, d + 0.55, v_.cabRear - 0.35, "chrome");
            add("RollBar", "box", vec(v_.width - 0.2, 0.1, 0.1), vec(0, d + 1.1, v_.cabRear - 0.35), "chrome");
        }
        if (r_.has("spare")) {
            const double r = v_.wheelRadius;
            // Turned a quarter about Y so that the wheel faces backwards. Its width then runs
            // along Z, which is why wheelWidth is part of the distance behind the cab.
            add("SpareWheel", "wheel", vec(v_.wheelWidth, 2 * r, 2 * r), vec(0, d + r + 0.15, v_.cabRear - 0.25 - v_.wheelWidth),
                "tyre", vec(0, 90, 0));
        }
        if (r_.has("plough")) {
            // Measured from the wheel centre, not the deck. Before the tilt its lower edge is 0.3
            // below that centre, so even the smallest allowed wheel, 0.35 in radius, keeps it off
            // the ground.
            add("PloughBlade", "box", vec(v_.width + 0.9, 1.0, 0.15), vec(0, v_.wheelY + 0.2, front() - 0.15), "hazard",
                vec(-12, 18, 0));
            pair("PloughArm", "box", vec(0.12, 0.12, 0.6), 0.6, v_.wheelY + 0.3, front() - 0.45, "chassis");
        }
        if (r_.has("jerrycans"))
            for (int k = 0; k < 2; ++k)
                add("JerryCan" + std::to_string(k + 1), "box", vec(0.18, 0.45, 0.35),
                    vec(hw + 0.05, d + 0.3, rear() + 0.9 + 0.4 * k), "paint");
        if (r_.has("cage")) {
            const double top = roof + 0.05;
            pair("CagePost", "box", vec(0.1, top - d, 0.1), hw - 0.15, (top + d) / 2, v_.cabRear - 0.2, "chrome");
            add("CageBar", "box", vec(v_.width - 0.2, 0.1, 0.1), vec(0, top, v_.cabRear - 0.2), "chrome");
            add("CageLightBar", "box", vec(v_.width - 0.4, 0.12, 0.15), vec(0, top + 0.1, v_.cabRear - 0.2), "chassis");
        }
        // The back is flush with the end of the load body, and the top is 0.9 above the deck,
        // where the hazard panel's lower edge begins.
        if (r_.has("cabinet"))
            add("PumpCabinet", "box", vec(v_.width - 0.3, 0.9, 0.5), vec(0, d + 0.45, rear() + 0.5), "chassis");
        if (r_.has("hazard"))
            add("HazardPanel", "box", vec(0.6, 0.4, 0.03), vec(0, d + 1.1, rear() + 0.24), "hazard", nullptr, false);
    }

    const FleetVehicle& v_;
    const BodyRecipe& r_;
    // Starts as an array, not as null, so "parts" is written as a list even if nothing is added.
    Json parts_ = Json::array();
};

}  // namespace

Json vehicleModel(const FleetVehicle& v) { return ModelBuilder(v).run(); }
