// The garage's bars are the fleet's qualities, and the fleet's tunings are derived from them:
// driven on flat ground, a vehicle whose bar is clearly higher (15 or more) than another's is
// measurably better at it: top speed, time to 50 km/h, stopping distance from 50 km/h, and the
// radius of a steady full-lock turn at 15 km/h.

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "drive_test_support.h"

namespace drivetest {
namespace {

struct Vehicle {
    std::string name, tuning;
    int bar[4];  // speed, acceleration, handling, braking
};

struct Measured {
    float topKmh = 0, secondsTo50 = 0, stopMetres = 0, turnRadius = 0;
    // Larger is better for each quality, in bar order.
    float score(int quality) const {
        switch (quality) {
            case 0: return topKmh;
            case 1: return -secondsTo50;
            case 2: return -turnRadius;
            default: return -stopMetres;
        }
    }
};

std::vector<Vehicle> fleet() {
    std::ifstream in(std::string(CC_CONTENT_DIR) + "/vehicles/fleet.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<Vehicle> out;
    for (const auto& v : doc["vehicles"])
        out.push_back({v["name"], "vehicles/" + v["file"].get<std::string>() + ".json",
                       {v["speed"], v["acceleration"], v["handling"], v["braking"]}});
    return out;
}

class FleetQualitiesTest : public DriveTest {
protected:
    // A runway 16 km long: long enough for the slowest to reach its top speed.
    void runway() {
        GameObject* g = world->createObject("Runway");
        g->transform().setPosition({0, -1, 0});
        g->addComponent<platform::BoxCollider>()->size = {400, 2, 16000};
    }
    VehicleController* settled(const std::string& tuning) {
        VehicleController* v = truck({0, 2.2f, -7500}, 0, tuning.c_str());
        seconds(2);
        return v;
    }
    void drop(VehicleController* v) {
        world->destroy(&v->gameObject());
        frame();
    }
    float speed(VehicleController* v) const { return v->speedKmh(); }

    Measured measure(const Vehicle& vehicle) {
        Measured m;
        // Full throttle from rest: the time to 50 km/h, then on until the speed stops rising.
        VehicleController* v = settled(vehicle.tuning);
        v->SetInput(1, 0, 0, 0);
        m.secondsTo50 = secondsUntil(60, [&] { return speed(v) >= 50; });
        float lastCheck = speed(v);
        for (int k = 0; k < 18; ++k) {  // at most 180 s
            seconds(10);
            const float now = speed(v);
            if (now - lastCheck < 0.3f) break;
            lastCheck = now;
        }
        m.topKmh = speed(v);
        drop(v);

        // Up to 50 km/h, then the brakes alone.
        v = settled(vehicle.tuning);
        v->SetInput(1, 0, 0, 0);
        secondsUntil(60, [&] { return speed(v) >= 50; });
        const Vec3 from = v->transform().position();
        v->SetInput(0, 1, 0, 0);
        secondsUntil(30, [&] { return speed(v) < 0.5f; });
        m.stopMetres = (v->transform().position() - from).magnitude();
        drop(v);

        // Full right lock held at 15 km/h: the circle's radius from speed and turning rate.
        v = settled(vehicle.tuning);
        const auto hold = [&] { v->SetInput(speed(v) < 15 ? std::min(1.0f, (15 - speed(v)) * 0.3f + 0.2f) : 0, 0, 1, 0); };
        for (int k = 0; k < 60 * 12; ++k) {
            hold();
            frame();
        }
        float turned = 0, travelled = 0, last = heading(v->transform());
        for (int k = 0; k < 60 * 4; ++k) {
            hold();
            const Vec3 before = v->transform().position();
            frame();
            float h = heading(v->transform());
            float d = h - last;
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            turned += d;
            last = h;
            const Vec3 step = v->transform().position() - before;
            travelled += Vec3{step.x, 0, step.z}.magnitude();
        }
        m.turnRadius = turned > 1 ? travelled / (turned * 3.14159265f / 180) : 1e6f;
        drop(v);
        return m;
    }
};

TEST_F(FleetQualitiesTest, AClearlyHigherBarMeansABetterMeasurement) {
    runway();
    const std::vector<Vehicle> vehicles = fleet();
    ASSERT_EQ(vehicles.size(), 12u);
    std::vector<Measured> measured;
    std::ostringstream table;
    table << "vehicle: top km/h, s to 50, stop m, turn radius m\n";
    for (const Vehicle& v : vehicles) {
        measured.push_back(measure(v));
        const Measured& m = measured.back();
        table << v.name << ": " << m.topKmh << ", " << m.secondsTo50 << ", " << m.stopMetres << ", " << m.turnRadius
              << "\n";
        EXPECT_GT(m.secondsTo50, 0) << v.name << " never reached 50 km/h";
    }
    static const char* const kQuality[] = {"speed", "acceleration", "handling", "braking"};
    for (size_t a = 0; a < vehicles.size(); ++a)
        for (size_t b = 0; b < vehicles.size(); ++b)
            for (int q = 0; q < 4; ++q) {
                if (vehicles[a].bar[q] < vehicles[b].bar[q] + 15) continue;
                EXPECT_GT(measured[a].score(q), measured[b].score(q))
                    << kQuality[q] << ": " << vehicles[a].name << " (" << vehicles[a].bar[q] << ") against "
                    << vehicles[b].name << " (" << vehicles[b].bar[q] << ")";
            }
    std::cout << table.str();
}

}  // namespace
}  // namespace drivetest
