/*
 * Fills an empty world with one fixed driving scene: sky and sun, generated ground, scattered
 * props, two fence rows, content models, a smoke plume and the camera. Positions and sizes are
 * constants or come from one generator with a fixed seed, so they do not depend on the run. The
 * ground data and the fence material belong to the scene struct and are handed to the world as raw
 * pointers, so the struct has to stay alive while the world draws them. A second build replaces
 * both and frees the earlier ones.
 */
#include "bench/driving_test_scene.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/model.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"

using namespace platform;

void DrivingTestScene::build(World& world, ContentFiles& files) {
    auto* settings = world.createObject("Settings")->addComponent<RenderSettings>();
    settings->applySkyPreset("clearDay");
    settings->fog = true;
    settings->fogStart = 80;
    settings->fogEnd = 600;
    world.createObject("Sun")->addComponent<Light>()->transform().setEulerAngles({50, -35, 0});

    // 129 x 129 samples over 512 m: 32,768 triangles in 16 chunks.
    terrain = std::make_unique<TerrainData>(129, 129, Vec2{512, 512}, 18);
    TerrainNoise noise;
    noise.frequency = 0.006f;
    terrain->generateNoise(noise);
    TerrainLayer grass;
    grass.texture = findTexture("grass");
    grass.tileSize = {24, 24};
    TerrainLayer rock;
    rock.texture = findTexture("rock");
    rock.minSlope = 20;
    rock.tileSize = {16, 16};
    terrain->setLayers({grass, rock});
    createTerrain(world, terrain.get(), {-256, -10, -120});

    // All props draw from this one stream, and braced lists are evaluated left to right, so each
    // prop makes ten calls in a set order: position, yaw, size, colour. An extra call anywhere in
    // the loop shifts every later prop and changes what is measured.
    Random random;
    random.setSeed(7);
    const char* shapes[] = {"sphere", "cylinder", "roundedBox", "cone", "box"};
    const char* textures[] = {"", "metal", "concrete", "rock", "checker"};
    // The same k % 5 picks shape and texture, so the pairs are fixed: k = 7 gives index 2, a
    // rounded box in concrete. Each pair occurs 38 times.
    for (int k = 0; k < 190; ++k) {  // a material each: one draw each
        GameObject* o = world.createObject("Prop");
        o->transform().setPosition({random.range(-60.0f, 60.0f), random.range(0.0f, 3.0f), random.range(5.0f, 240.0f)});
        o->transform().setEulerAngles({0, random.range(0.0f, 360.0f), 0});
        auto* f = o->addComponent<MeshFilter>();
        f->primitive = shapes[k % 5];
        f->size = {random.range(0.8f, 3.0f), random.range(0.8f, 4.0f), random.range(0.8f, 3.0f)};
        Material* m = o->addComponent<MeshRenderer>()->material();
        m->color = {random.value(), random.value(), random.value(), 1};
        m->mainTexture = textures[k % 5];
    }
    fence = std::make_unique<Material>();
    fence->color = {0.9f, 0.9f, 0.9f, 1};
    // Even k stands at x = 7 and odd k at x = -7, so posts on one side are 3 apart. k % 4 makes 0
    // and 1 boxes, 2 and 3 cones, so the shapes alternate along each side. The last, k = 399, is
    // at z = 598.5.
    for (int k = 0; k < 400; ++k) {  // shared mesh and material: instanced
        GameObject* o = world.createObject("Post");
        o->transform().setPosition({(k % 2 ? -7.0f : 7.0f), 0.5f, k * 1.5f});
        auto* f = o->addComponent<MeshFilter>();
        f->primitive = k % 4 < 2 ? "box" : "cone";
        f->size = {0.3f, 1, 0.3f};
        o->addComponent<MeshRenderer>()->setSharedMaterial(fence.get());
    }
    // Matched by index with the places below, eleven of each; a new model needs its place at the
    // same position in the list.
    const char* models[] = {"vehicles/tanker_truck", "trailer", "refinery_tank", "tree", "tree", "tree", "rock",
                            "barrier_gate", "parking_bay", "checkpoint_ring", "coin"};
    const Vec3 places[] = {{0, 1, 12}, {0, 1.1f, 1}, {30, 0, 90}, {-20, 0, 40}, {-26, 0, 60}, {22, 0, 50},
                           {-12, 0, 30}, {8, 0, 70}, {14, 0, 30}, {0, 0, 55}, {0, 1.5f, 40}};
    for (size_t k = 0; k < std::size(models); ++k) {
        GameObject* o = world.createObject(models[k]);
        o->transform().setPosition(places[k]);
        o->addComponent<ModelRenderer>()->model = loadModel(files, std::string("models/") + models[k] + ".json");
    }
    GameObject* smoke = world.createObject("Smoke");
    // Set in world space without a parent, so it must be moved by hand if the truck at (0, 1, 12)
    // moves.
    smoke->transform().setPosition({-1.15f, 3.2f, 13.55f});
    smoke->transform().setEulerAngles({-90, 0, 0});
    auto* ps = smoke->addComponent<ParticleSystem>();
    ps->startSpeed = 2;
    ps->startSize = 0.8f;
    // With 40 particles a second living 2 seconds, the plume levels off at about 80 live
    // particles.
    ps->startLifetime = 2;
    ps->emissionRate = 40;
    ps->startColor = {0.3f, 0.3f, 0.3f, 0.5f};
    ps->randomSeed = 3;
    smoke->addComponent<ParticleRenderer>();

    GameObject* cam = world.createObject("Camera");
    cam->transform().setPosition({0, 6, -8});
    cam->transform().lookAt({0, 1, 20});
    cam->addComponent<Camera>()->farClip = 800;
}
