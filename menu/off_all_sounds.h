#pragma once
// Silences every active audio source below its object whenever it is enabled.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class OffAllSounds : public platform::Component {
public:
    static void describe(platform::TypeBuilder<OffAllSounds>& t);

    std::vector<platform::Ref<platform::AudioSource>> AllAudioSource;

    void onEnable() override;
};
