#pragma once
// The splash screen of the start-up scene: waits, then opens the menu. A development switch
// wipes the whole progress store first. LoadButton loads the menu in the background instead,
// showing the progress on the loading text.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/text.h"

class SplashManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<SplashManager>& t);

    bool deletePrefs = false;
    platform::Ref<platform::Text> m_Text;

    void start() override;
    void LoadButton();

private:
    platform::Routine StartUp();
    platform::Routine LoadAsync();
};
