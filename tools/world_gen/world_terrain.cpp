/*
 * Builds the grid of ground heights and four layer weights per sample, then answers height and
 * distance queries. The constructor stores the distances to road edges, then runs four passes
 * whose order matters: buildBase fills base_, buildBed smooths it into bed_, carve joins both into
 * heights_ and fixes the lake, and paint derives the weights from the finished heights and lake.
 * heightAt and assetText read these results. routes_ and world_ are references that later queries
 * still use, so both inputs must outlive the object.
 */
#include "tools/world_gen/world_terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/expander/json_parts.h"

namespace world_gen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int N = WorldTerrain::kSamples;

// Rises from 0 at a to 1 at b with no kink at either end; callers write 1 - smoothstep for a
// fade-out. a and b must differ. For 24 to 36, a value of 27 gives t = 0.25 and a result of about
// 0.16.
double smoothstep(double a, double b, double v) {
    const double t = std::clamp((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Serves both axes, as the map is square: index 0 is -512, 128 is 0 and 256 is 512.
double worldX(int i) { return -kMapHalf + i * WorldTerrain::kCell; }

// Unsigned arithmetic wraps by the language's rules, so the scrambled value is the same on every
// platform and the world stays repeatable.
unsigned long long mix(unsigned long long v) {
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
}
// z is mixed before it meets x, so swapping the coordinates gives another value. Negative
// coordinates wrap to large unsigned numbers, which is well defined.
double lattice(unsigned long long seed, long long x, long long z) {
    const unsigned long long h = mix(seed ^ mix(static_cast<unsigned long long>(x) * 0x100000001B3ull ^
                                                mix(static_cast<unsigned long long>(z))));
    // The shift keeps 53 bits, which a double holds exactly. The quotient lies in 0 to just under
    // 1 and is then stretched to -1 to just under 1.
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53) * 2 - 1;
}
double valueNoise(unsigned long long seed, double x, double z) {
    // floor, not a plain cast, keeps cells even across zero: x = -0.25 falls in cell -1 with tx =
    // 0.75, where a cast would give cell 0 and a negative fraction.
    const double fx = std::floor(x), fz = std::floor(z);
    const long long ix = static_cast<long long>(fx), iz = static_cast<long long>(fz);
    const double tx = x - fx, tz = z - fz;
    // The eased weights have zero slope at the lattice points, so neighbouring cells join without
    // a crease.
    const double sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
    const double a = lerp(lattice(seed, ix, iz), lattice(seed, ix + 1, iz), sx);
    const double b = lerp(lattice(seed, ix, iz + 1), lattice(seed, ix + 1, iz + 1), sx);
    return lerp(a, b, sz);
}

std::string number(double v) {
    char buf[32];
    // Two decimals guarantee a point in the text, so stripping zeros stops there at the latest:
    // "100.00" becomes "100." and then "100", and "1.50" becomes "1.5". A negative zero is written
    // as "0".
    std::snprintf(buf, sizeof buf, "%.2f", content_json::r2(v));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

// Dividing by the summed amplitudes keeps the result within -1 to 1: three octaves at persistence
// 0.5 give a total of 1.75. `octaves` must be at least 1, or the division is 0 / 0.
double fractalNoise(unsigned long long seed, double x, double z, int octaves, double frequency, double persistence) {
    double sum = 0, amp = 1, total = 0, f = frequency;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own seed, so the layers do not repeat one another's pattern.
        sum += valueNoise(mix(seed + static_cast<unsigned long long>(o)), x * f, z * f) * amp;
        total += amp;
        amp *= persistence;
        f *= 2;
    }
    return sum / total;
}

WorldTerrain::WorldTerrain(const World& world, const Routes& routes) : routes_(routes), world_(world) {
    const size_t count = static_cast<size_t>(N) * N;
    roadDist_.resize(count);
    trackDist_.resize(count);
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            const P2 p{worldX(x), worldX(z)};
            double dirt = distanceToRoads(routes, p);
            // The line distance is to the middle of the track; taking off half the width makes it
            // a distance to the edge, negative on the track itself. A point 1 m from the middle of
            // a 6 m track gets -2.
            for (const Polyline& t : world.tracks) dirt = std::min(dirt, distanceToLine(t, p) - t.width / 2);
            trackDist_[static_cast<size_t>(z) * N + x] = dirt;
            // The paved road enters here alone: it shapes the ground through roadDist_ but gets no
            // dirt paint, which reads trackDist_.
            roadDist_[static_cast<size_t>(z) * N + x] =
                std::min(dirt, distanceToLine(world.paved, p) - world.paved.width / 2);
        }
    buildBase(world);
    buildBed(world);
    carve(world);
    paint(world);
}

// Measures from the exact point, not from the nearest stored sample.
double WorldTerrain::roadGap(P2 p) const {
    double gap = std::min(distanceToRoads(routes_, p), distanceToLine(world_.paved, p) - world_.paved.width / 2);
    for (const Polyline& t : world_.tracks) gap = std::min(gap, distanceToLine(t, p) - t.width / 2);
    return gap;
}

// Gives 0 up to 25 m from a road edge, 0.5 at 30 m and 1 from 35 m on.
double WorldTerrain::hazardRoom(P2 p) const { return smoothstep(kHazardGap, kHazardGap + 10, roadGap(p)); }

void WorldTerrain::buildBase(const World& world) {
    const TerrainSettings& s = world.terrain;
    base_.assign(static_cast<size_t>(N) * N, 0);
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            const double wx = worldX(x), wz = worldX(z);
            // The larger of the two axis distances makes the gentle middle a square, matching the
            // map's outline.
            const double edge = std::max(std::abs(wx), std::abs(wz));
            const double relief = lerp(s.middleRelief, s.edgeRelief, smoothstep(s.gentleRadius, kMapHalf, edge));
            double h = relief * fractalNoise(world.seed, wx, wz, s.octaves, s.frequency, s.persistence);
            for (const Hill& hill : world.hills) {
                const double dx = wx - hill.at.x, dz = wz - hill.at.z;
                // The radius is not the hill's foot: at that distance about 37% of the height is
                // left, at twice the radius about 2%.
                h += hill.height * std::exp(-(dx * dx + dz * dz) / (hill.radius * hill.radius));
            }
            base_[static_cast<size_t>(z) * N + x] = h;
        }
}

void WorldTerrain::buildBed(const World& world) {
    // A separable Gaussian over the base, the edges clamped.
    const double sigma = world.terrain.lowpass / 2 / kCell;
    // The kernel is cut at 2.5 sigma. A lowpass of 40 gives sigma 5 samples, reach 13 and 27
    // entries; lowpass must be above 0.
    const int reach = static_cast<int>(std::ceil(sigma * 2.5));
    std::vector<double> kernel;
    double total = 0;
    for (int k = -reach; k <= reach; ++k) {
        kernel.push_back(std::exp(-0.5 * k * k / (sigma * sigma)));
        total += kernel.back();
    }
    // With weights that sum to 1, level ground keeps its height despite the cut tails.
    for (double& k : kernel) k /= total;
    std::vector<double> rows(base_.size());
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            double sum = 0;
            for (int k = -reach; k <= reach; ++k)
                sum += kernel[static_cast<size_t>(k + reach)] * base_[static_cast<size_t>(z) * N + std::clamp(x + k, 0, N - 1)];
            rows[static_cast<size_t>(z) * N + x] = sum;
        }
    // The column pass reads the finished row sums, so the two buffers must stay separate.
    bed_.assign(base_.size(), 0);
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            double sum = 0;
            for (int k = -reach; k <= reach; ++k)
                sum += kernel[static_cast<size_t>(k + reach)] * rows[static_cast<size_t>(std::clamp(z + k, 0, N - 1)) * N + x];
            bed_[static_cast<size_t>(z) * N + x] = sum;
        }
    // Scaled down where needed so that no road anywhere a route may run climbs too steeply.
    double steepest = 0;
    for (int z = 1; z + 1 < N; ++z)
        for (int x = 1; x + 1 < N; ++x) {
            // The outer strip does not count towards the steepest grade, though the scaling below
            // applies to it too.
            if (std::max(std::abs(worldX(x)), std::abs(worldX(z))) > 470) continue;
            const double gx = (bedSample(x + 1, z) - bedSample(x - 1, z)) / (2 * kCell);
            const double gz = (bedSample(x, z + 1) - bedSample(x, z - 1)) / (2 * kCell);
            steepest = std::max(steepest, std::sqrt(gx * gx + gz * gz));
        }
    // One factor for the whole map scales every slope alike and keeps crossing roads in agreement.
    // With maxGrade 0.1 the limit is 0.085; a steepest grade of 0.17 then halves all bed heights.
    const double limit = world.terrain.maxGrade * 0.85;  // room for the interpolation between samples
    if (steepest > limit)
        for (double& h : bed_) h *= limit / steepest;
}

double WorldTerrain::bedHeight(double x, double z) const {
    const double gx = std::clamp((x + kMapHalf) / kCell, 0.0, N - 1.0);
    const double gz = std::clamp((z + kMapHalf) / kCell, 0.0, N - 1.0);
    // Capping the cell at N - 2 keeps ix + 1 in the grid: on the far edge gx = 256 gives ix = 255
    // and fx = 1.
    const int ix = std::min(static_cast<int>(gx), N - 2), iz = std::min(static_cast<int>(gz), N - 2);
    const double fx = gx - ix, fz = gz - iz;
    return lerp(lerp(bedSample(ix, iz), bedSample(ix + 1, iz), fx), lerp(bedSample(ix, iz + 1), bedSample(ix + 1, iz + 1), fx),
                fz);
}

// Uses the radius as made, so a lake that was dropped contains no point whatever the margin.
bool WorldTerrain::inLake(P2 p, double margin) const {
    if (lakeRadius_ <= 0) return false;
    return std::hypot(p.x - world_.lake.at.x, p.z - world_.lake.at.z) < lakeRadius_ + margin;
}

void WorldTerrain::carve(const World& world) {
    heights_ = base_;
    constexpr double kShore = 20;
    if (world.lake.present) {
        // This is the gap at the centre less 55 m, so the outer shore stays at least 35 m from a
        // road edge. A gap of 100 limits the radius to 45; a gap of 69 leaves 14, below the
        // minimum, and drops the lake.
        const double room = roadGap(world.lake.at) - kHazardGap - kShore - 10;
        lakeRadius_ = std::min(world.lake.radius, room);
        if (lakeRadius_ < 15) lakeRadius_ = 0;
    }
    if (lakeRadius_ > 0) {
        // The water stands a little below the lowest ground round the shore, so it never spills.
        double rim = 1e18;
        // Checks the base ground every 7.5 degrees along the outer shore, at the nearest grid
        // sample, clamped for lakes near the map's edge.
        for (int k = 0; k < 48; ++k) {
            const double a = 2 * kPi * k / 48;
            const double px = world.lake.at.x + std::sin(a) * (lakeRadius_ + kShore);
            const double pz = world.lake.at.z + std::cos(a) * (lakeRadius_ + kShore);
            const int ix = std::clamp(static_cast<int>(std::lround((px + kMapHalf) / kCell)), 0, N - 1);
            const int iz = std::clamp(static_cast<int>(std::lround((pz + kMapHalf) / kCell)), 0, N - 1);
            rim = std::min(rim, base_[static_cast<size_t>(iz) * N + ix]);
        }
        waterLevel_ = content_json::r2(rim - 1.5);
    }
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            const size_t i = static_cast<size_t>(z) * N + x;
            const P2 p{worldX(x), worldX(z)};
            double h = heights_[i];
            if (lakeRadius_ > 0) {
                const double d = std::hypot(p.x - world.lake.at.x, p.z - world.lake.at.z);
                if (d < lakeRadius_ + kShore) {
                    // Inside, the bed is a bowl: with depth 6 it lies 6.3 below the water at the
                    // centre and 4.8 at half the radius. Both formulas meet at 0.3 below on the
                    // waterline; the shore then climbs 1 in 5.
                    const double floor = d < lakeRadius_
                                             ? waterLevel_ - world.lake.depth * (1 - (d / lakeRadius_) * (d / lakeRadius_)) - 0.3
                                             : waterLevel_ - 0.3 + (d - lakeRadius_) * 0.2;
                    // min lets the basin lower the ground but not raise it.
                    h = std::min(h, floor);
                }
            }
            for (const Cliff& c : world.cliffs) {
                const double dx = std::sin(c.yaw * kPi / 180), dz = std::cos(c.yaw * kPi / 180);
                // u runs along the cliff line and v to its right, so the drop lies on one side of
                // the line.
                const double u = (p.x - c.at.x) * dx + (p.z - c.at.z) * dz;
                const double v = (p.x - c.at.x) * dz - (p.z - c.at.z) * dx;
                if (std::abs(u) > c.length / 2 || v < 0 || v > c.width) continue;
                // The ground falls within 3 m, then rises again over the last 14 m of the width.
                // For width 30 and drop 10, the depth is 5 at v = 1.5, 10 from 3 to 16, and 5
                // again at 23.
                const double depth = c.drop * smoothstep(0, 3, v) * (1 - smoothstep(c.width - 14, c.width, v)) *
                                     (1 - smoothstep(c.length / 2 - 12, c.length / 2, std::abs(u)));
                h -= depth * hazardRoom(p);
            }
            // Landmark sites and pads: flat at the bed's height of their centre.
            auto flatten = [&](P2 at, double radius) {
                const double d = std::hypot(p.x - at.x, p.z - at.z);
                const double t = 1 - smoothstep(radius, radius + kBlend, d);
                if (t > 0) h = lerp(h, bedHeight(at.x, at.z), t);
            };
            // Steps later in this loop override earlier ones: sites level out lake and cliff, the
            // road bed cuts through sites, and pads come last so that they stay flat on a road.
            for (const Landmark& l : world.landmarks) flatten(l.at, l.radius);
            // Fully bed up to 3 m from the road edge, half at 10.5 m, untouched from 18 m.
            const double road = 1 - smoothstep(kBedMargin, kBedMargin + kBlend, roadDist_[i]);
            h = lerp(h, bed_[i], road);
            for (const Pad& pad : routes_.pads) {
                const double d = std::hypot(p.x - pad.at.x, p.z - pad.at.z);
                const double t = 1 - smoothstep(pad.radius, pad.radius + kBlend, d);
                if (t > 0) h = lerp(h, bedHeight(pad.at.x, pad.at.z), t);
            }
            // Heights are stored rounded, so heightAt places objects on the same values that the
            // asset holds.
            heights_[i] = content_json::r2(h);
        }
}

double WorldTerrain::heightAt(double x, double z) const {
    const double gx = std::clamp((x + kMapHalf) / kCell, 0.0, N - 1.0);
    const double gz = std::clamp((z + kMapHalf) / kCell, 0.0, N - 1.0);
    const int ix = std::min(static_cast<int>(gx), N - 2), iz = std::min(static_cast<int>(gz), N - 2);
    const double fx = gx - ix, fz = gz - iz;
    const double h00 = sample(ix, iz), h10 = sample(ix + 1, iz), h01 = sample(ix, iz + 1), h11 = sample(ix + 1, iz + 1);
    // Each side of the diagonal is its own plane, and the two agree where fx + fz = 1. With h10 =
    // 4 and the other corners 0, the cell's middle is 2; bilinear blending would say 1 and leave
    // objects off the surface.
    if (fx + fz <= 1) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    return h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
}

void WorldTerrain::paint(const World& world) {
    weights_.assign(heights_.size(), {1, 0, 0, 0});
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x) {
            const size_t i = static_cast<size_t>(z) * N + x;
            std::array<double, 4>& w = weights_[i];
            // Scaling the old weights by 1 - a before adding a keeps their sum at 1: {1, 0, 0, 0}
            // with layer 2 at 0.25 becomes {0.75, 0, 0.25, 0}. Later calls cover earlier ones, so
            // layer 1 on the tracks goes last.
            auto over = [&](int layer, double a) {
                if (a <= 0) return;
                for (double& v : w) v *= 1 - a;
                w[static_cast<size_t>(layer)] += a;
            };
            if (lakeRadius_ > 0) {
                const double d = std::hypot(worldX(x) - world.lake.at.x, worldX(z) - world.lake.at.z);
                over(3, 1 - smoothstep(lakeRadius_ + 5, lakeRadius_ + 14, d));
            }
            const double gx = (sample(std::min(x + 1, N - 1), z) - sample(std::max(x - 1, 0), z)) / (2 * kCell);
            const double gz = (sample(x, std::min(z + 1, N - 1)) - sample(x, std::max(z - 1, 0))) / (2 * kCell);
            const double slope = std::atan(std::sqrt(gx * gx + gz * gz)) * 180 / kPi;
            over(2, smoothstep(24, 36, slope));
            over(1, 1 - smoothstep(0, 3, trackDist_[i]));
            // Rounding waits until all layers are in; the stored sum may then miss 1 by a few
            // hundredths.
            for (double& v : w) v = content_json::r2(v);
        }
}

std::string WorldTerrain::assetText() const {
    std::string out = "{\"size\": [1024, 1024], \"resolution\": 257, \"heightScale\": 1,\n\"heights\": [\n";
    for (int z = 0; z < N; ++z) {
        for (int x = 0; x < N; ++x) {
            out += number(sample(x, z));
            // JSON allows no comma after the last value, so it is left out at the final sample
            // alone, not at each row's end.
            if (x + 1 < N || z + 1 < N) out += ",";
        }
        out += "\n";
    }
    out += "],\n\"weights\": [\n";
    for (int z = 0; z < N; ++z) {
        for (int x = 0; x < N; ++x) {
            const std::array<double, 4>& w = weights(x, z);
            for (int k = 0; k < 4; ++k) {
                out += number(w[static_cast<size_t>(k)]);
                if (k < 3 || x + 1 < N || z + 1 < N) out += ",";
            }
        }
        out += "\n";
    }
    out += "]}\n";
    return out;
}

double WorldTerrain::natural(int x, int z) const { return base_[static_cast<size_t>(z) * N + x]; }

}  // namespace world_gen
