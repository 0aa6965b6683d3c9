#pragma once
// SecondaryCamera: the short intro camera. It hides the main canvas's first child for 6 s of
// scaled time, then shows it again and switches its own object off.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class SecondaryCamera : public platform::Component {
public:
    static void describe(platform::TypeBuilder<SecondaryCamera>& t);

    void start() override;

private:
    platform::Routine intro();
};
