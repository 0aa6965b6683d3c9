/*
 * Starts the typing sequence when the panel is enabled, provided isTextAnimation is set and there
 * is a text to type on. The message is whatever the text object holds at that moment; typeOut
 * clears it and builds it up again, after which the respawn and the hiding of Button follow.
 */
#include "hud/text_type_writer.h"

#include "hud/type_out.h"
#include "level/level_manger.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text.h"

void TextTypeWriter::onEnable() {
    if (!isTextAnimation) return;
    if (!objectiveText) {
        platform::log::error(platform::describeObject(this) + ": objectiveText is not set; nothing to type");
        return;
    }
    platform::Time::setTimeScale(1);
    // The message is passed as a copy because typeOut empties the text object before typing.
    startRoutine(TextSteps(objectiveText->text));
}

platform::Routine TextTypeWriter::TextSteps(std::string ObjectiveStatments) {
    // A message of 40 letters takes 0.5 + 40 * 0.025 = 1.5 s; the respawn follows 1 s later.
    co_await typeOut(*this, objectiveText, ticksound, std::move(ObjectiveStatments), {kLeadIn, kPerCharacter});
    co_await platform::WaitForRealSeconds{kHold};
    if (LevelManger* level = LevelManger::instance.get())
        level->GamePlayRespawn();
    else
        platform::log::error(platform::describeObject(this) + ": no level controller to respawn the vehicle");
    co_await platform::WaitForRealSeconds{kAfterRespawn};
    if (Button) Button->setActive(false);
}

void TextTypeWriter::describe(platform::TypeBuilder<TextTypeWriter>& t) {
    t.field("ticksound", &TextTypeWriter::ticksound)
        .field("objectiveText", &TextTypeWriter::objectiveText)
        .field("isTextAnimation", &TextTypeWriter::isTextAnimation)
        .field("Button", &TextTypeWriter::Button);
}
