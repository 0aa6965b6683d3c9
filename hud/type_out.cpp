/*
 * Splits a message into whole letters and types them onto a text with timed waits and ticks. The
 * text and the sound source are tested again after the waits, before each use, since either may
 * have gone meanwhile.
 */
#include "hud/type_out.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

std::vector<std::string> typedCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t k = 0; k < text.size();) {
        // Bytes of the form 10xxxxxx continue a letter: "é" is C3 A9, so n becomes 2. Starting at
        // 1 guarantees progress even on malformed input.
        size_t n = 1;
        while (k + n < text.size() && (static_cast<unsigned char>(text[k + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(k, n));
        k += n;
    }
    return out;
}

// Clang's function-type check cannot lay out a free coroutine (a known back-end fault with
// -fsanitize=function); the routine is only ever called directly, so that check loses nothing.
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
platform::Routine typeOut(const platform::Component& owner, platform::Ref<platform::Text> text,
                          platform::Ref<platform::AudioClip> tick, std::string message, TypeOutTiming timing) {
    // The owner is a reference, so it is used only before the first wait; afterwards the routine
    // relies on its own copies and refs.
    const platform::Ref<platform::AudioSource> source = owner.getComponent<platform::AudioSource>();
    if (!source && tick) platform::log::error(platform::describeObject(&owner) + ": no AudioSource for the tick sound");
    if (text) text->text.clear();
    co_await platform::WaitForRealSeconds{timing.leadIn};
    for (const std::string& character : typedCharacters(message)) {
        if (text) text->text += character;
        co_await platform::WaitForRealSeconds{timing.perCharacter};
        if (source && tick) source->PlayOneShot(tick.get());
    }
}
