/*
 * Copies pitch and volume from a vehicle to an audio source in each late update, once start has
 * filled in missing links and set the source looping.
 */
#include "platform/packages/drive/engine_sound.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace platform {

void EngineSound::start() {
    if (!vehicle) vehicle = getComponent<VehicleController>();
    if (!source) source = getComponent<AudioSource>();
    if (AudioSource* s = source.get()) {
        s->loop = true;
        if (s->clip && !s->isPlaying()) s->Play();
    }
}

void EngineSound::lateUpdate() {
    VehicleController* v = vehicle.get();
    AudioSource* s = source.get();
    if (!v || !s) return;
    s->pitch = v->enginePitch();
    // Muted through the volume, so the loop keeps running and comes back without a restart.
    s->volume = v->engineAudioOff ? 0.0f : v->engineVolume();
}

void EngineSound::describe(TypeBuilder<EngineSound>& t) {
    t.field("vehicle", &EngineSound::vehicle).field("source", &EngineSound::source);
}

}  // namespace platform
