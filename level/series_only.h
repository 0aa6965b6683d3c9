#pragma once
// SeriesOnly: keeps its object only in one level series (the stored "selectMode"); in the
// other series the object switches itself off as soon as it is enabled.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class SeriesOnly : public platform::Component {
public:
    static void describe(platform::TypeBuilder<SeriesOnly>& t);

    int series = 1;

    void onEnable() override;
};
