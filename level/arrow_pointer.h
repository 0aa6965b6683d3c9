#pragma once
// ArrowPointer: points at the chased enemy, or at the proof in an investigation level,
// from 2 s after the start.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class ArrowPointer : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ArrowPointer>& t);

    platform::Ref<platform::GameObject> enemy;
    bool isInvestigatedLevel = false;

    void start() override;
    void fixedUpdate() override;
    void ShowPointer();

private:
    platform::Routine FindTarget();
};
