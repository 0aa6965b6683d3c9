#pragma once
// Silences every active audio source below its object whenever it is enabled.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class OffAllSounds : public platform::Component {
public:
    std::vector<platform::Ref<platform::AudioSource>> AllAudioSource;

    void onEnable() override;
};
