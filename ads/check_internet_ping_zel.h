#pragma once
// A stand-alone connectivity probe: pings a host and reports whether the answer came within the
// time-out and under 120 ms. No flow of the game calls it.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/net/ping.h"

class CheckInternetPing_Zel : public platform::Component {
public:
    static void describe(platform::TypeBuilder<CheckInternetPing_Zel>& t);

    using Callback = std::function<void(bool connected, const platform::net::Ping& ping)>;
    // How pings are made: a real ping by default; tests hand in pings with a scripted probe.
    using PingMaker =
        std::function<std::unique_ptr<platform::net::Ping>(const std::string& address, platform::net::PingOptions)>;
    static PingMaker pingMaker;

    static platform::Ref<CheckInternetPing_Zel> _instance;
    float timeOut = 1;
    float tempTime = 0;
    bool busy = false;

    void awake() override;
    // Pings the probe address of the app settings; dropped while a check is running.
    void CheckInternetConnection(Callback callback);
    void CheckPing(const std::string& address, Callback callback);

private:
    platform::Routine PingRoutine(std::string address, Callback callback);
};
