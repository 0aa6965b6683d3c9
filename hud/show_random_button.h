#pragma once
// ShowRandomButton: keeps one randomly chosen child showing and picks again every 3 seconds of
// scaled time (the same child may come up again). The rotation starts once, when the component
// first runs, and ends for good when its object is deactivated.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class ShowRandomButton : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ShowRandomButton>& t);

    static constexpr float kPeriod = 3.0f;

    void start() override;

private:
    void showOne() const;
    platform::Routine Rotate();
};
