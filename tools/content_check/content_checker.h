#pragma once
// ContentChecker: every operation the game's data names must be a registered operation of the
// type it reaches, with the right number of arguments: button, slider and other callback-list
// bindings (path point events and tween ends among them) in every scene and prefab, and the
// events of every animator controller a scene or prefab uses, against the components on the
// animator's object. Scenes and prefabs are read by the scene parser, which checks the
// bindings (and everything else) as a load would.
//
// It also checks what the level controller (`LevelManger`) will index without looking: every
// `Players` entry is a vehicle template with a TriggerObject; every `AllLevelContent` group has a
// LevelProperties with a start marker; every CheckpointController in a group has a chain whose
// entries are there and belong to that group. Those are problems naming the group index, the
// level number and the object.
//
// Tags: a tag the game's code does not know (known_tags.h) on an object with a collider or in a
// level group is a warning when it is decorative, a problem when it is a near miss of a known
// one ("checkPoint", "Finsh"): the object would never be reacted to.
//
// Vehicle templates: each `Players` prefab has a Rigidbody, a VehicleController with its tuning,
// a ChaseCameraConfig, a VehicleViewConfig with its driver view, a WingsController with its
// wings, and every body of its TriggerObject set.
//
// Dangling references ("#id", "/Root/Child" or an asset that resolves to nothing) are refused by
// the scene parser itself: the problem names the file and the JSON path of the field.
//
// Scenes with a terrain (a TerrainCollider) are built, and:
// - every level is driven from its start marker through its chain's checkpoints in order to the
//   chain's `FinalPoint` (which it must have), on the straight line between them sampled every
//   kSampleStep metres on the terrains shown with the level: no sample off the terrain, no step
//   over kMaxStep between samples (a gap or a wall), no grade over kMaxSlopeDegrees measured over
//   kSlopeBaseline metres, no sample inside a "Water" or "Fail" volume of the world or the level;
// - every drawn object that has no drawn ancestor (the root of a prop, with its parts) stands on
//   the ground: its bounds' lowest point is at most kMaxSunken under the lowest ground and at
//   most kMaxFloating over the highest ground under its footprint; a model drawn below its
//   origin may go that much deeper (it is made to be set into the ground). A prop that rests on
//   or hangs from a grounded one (their bounds within kTouching) is grounded too. A ScatterRenderer's
//   copies are checked one by one: each copy's foot within the same limits of the ground under it. An object, or anything below
//   an object, may float when it is tagged "coin" or "CheckPoint", is a trigger volume, carries
//   a Checkpoint, a ParticleSystem or a Rigidbody (physics puts it down), or has one of the
//   words Coin, Ring, Arrow, Pointer, Marker, Effect, Board, Sign, Banner, Lamp, Light, Beacon,
//   Sky, Float, Floats in its name ("FloatsCrate", "ArrowBoard2"); it may sink when it is tagged "Water" or
//   "Fail", is a trigger volume, or has one of the words Water, Pond, Pit, Sunken in its name.
//   A level's objects stand on the terrains of its environment; free drive's and the world's
//   on the first environment's.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class AssetCache;
class ContentFiles;
struct ObjectData;
class ScatterRenderer;
struct SceneData;
}  // namespace platform

class SceneGeometry;
struct SceneLayout;

struct ContentProblem {
    std::string file;     // relative to the content folder
    std::string path;     // the JSON path, or the object's path in the scene
    std::string message;  // names the bad type or operation

    std::string text() const { return file + ": " + path + ": " + message; }
};

class ContentChecker {
public:
    // The registry must hold every game type.
    explicit ContentChecker(std::filesystem::path contentDir);

    std::vector<ContentProblem> run();

    static constexpr float kSampleStep = 2;         // metres between samples of a route
    static constexpr float kMaxSlopeDegrees = 14;   // the steepest grade a loaded tanker climbs
    static constexpr float kSlopeBaseline = 6;      // metres a grade is measured over
    static constexpr float kMaxStep = 0.8f;         // metres between neighbouring samples
    static constexpr float kVolumeProbe = 0.5f;     // metres over the road a volume is looked for
    static constexpr float kMaxSunken = 0.3f;       // metres under the ground
    static constexpr float kMaxFloating = 0.5f;     // metres over the ground
    static constexpr float kTouching = 0.25f;       // metres between props that rest on each other

    // What was checked, and what could not be (controllers no scene or prefab uses).
    int scenes = 0;
    int prefabs = 0;
    int controllers = 0;
    int levels = 0;   // levels driven
    int objects = 0;  // drawn objects looked at on the ground
    int checks = 0;   // route legs, objects over a terrain and vehicle templates checked
    std::vector<std::string> notes;
    std::vector<std::string> warnings;

private:
    void checkFile(platform::ContentFiles& files, platform::AssetCache& assets, const std::string& file, bool prefab,
                   std::vector<std::string>& morePrefabs);
    void checkAnimationEvents(platform::ContentFiles& files, const platform::SceneData& data);
    void checkLevelController(platform::AssetCache& assets, const platform::SceneData& data);
    void checkTags(const platform::SceneData& data);
    // `root` is the template prefab's root object, `name` its file.
    void checkVehicleTemplate(const std::string& file, const std::string& path, const std::string& label,
                              const std::string& name, const platform::ObjectData& root);
    void checkGeometry(platform::AssetCache& assets, const platform::SceneData& data);
    void checkRoutes(const platform::SceneData& data, const SceneGeometry& geometry, const SceneLayout& layout);
    void checkGround(const platform::SceneData& data, const SceneGeometry& geometry, const SceneLayout& layout);
    void checkScattered(const platform::SceneData& data, const SceneGeometry& geometry, const SceneLayout& layout,
                        int index, const platform::ScatterRenderer& scatter);

    std::filesystem::path root_;
    std::vector<ContentProblem> problems_;
    std::vector<std::string> usedControllers_;
};
