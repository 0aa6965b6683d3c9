#pragma once
// Registers the audio types (AudioClip, AudioSource, AudioListener) with the type registry
// and the "clip" asset kind with the scene loader. Once per process, after the core types.

namespace platform {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& registry);

}  // namespace platform
