/*
 * Judges the connection by one ping: a routine adds up frame time in tempTime until the ping is
 * done or timeOut is reached, then hands the verdict and the ping to the callback.
 * CheckInternetConnection is guarded by busy, while CheckPing starts its routine without looking
 * at it. Both use the component's one tempTime.
 */
#include "ads/check_internet_ping_zel.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/system/app_settings.h"

platform::Ref<CheckInternetPing_Zel> CheckInternetPing_Zel::_instance;
CheckInternetPing_Zel::PingMaker CheckInternetPing_Zel::pingMaker;

void CheckInternetPing_Zel::awake() {
    if (!_instance) _instance = this;
}

void CheckInternetPing_Zel::CheckInternetConnection(Callback callback) {
    // A dropped request gets no callback.
    if (busy) return;
    busy = true;
    startRoutine(PingRoutine(platform::appSettings().probeAddress, std::move(callback)));
}

void CheckInternetPing_Zel::CheckPing(const std::string& address, Callback callback) {
    startRoutine(PingRoutine(address, std::move(callback)));
}

// The address and the callback are taken by value because the coroutine goes on after its caller
// has returned, when references could dangle.
platform::Routine CheckInternetPing_Zel::PingRoutine(std::string address, Callback callback) {
    platform::net::PingOptions options;
    options.timeoutSeconds = timeOut;
    std::unique_ptr<platform::net::Ping> ping =
        pingMaker ? pingMaker(address, options) : std::make_unique<platform::net::Ping>(address, options);
    while (!ping->isDone() && tempTime < timeOut) {
        tempTime += platform::Time::deltaTime();
        co_await platform::EndOfFrame{};
    }
    busy = false;
    // A ping with no answer reports -1: that is not a fast connection.
    const bool connected = timeOut > tempTime && ping->time() >= 0 && ping->time() < 120;
    // Like busy, this is reset before the callback, so a check started from inside the callback
    // counts from 0.
    tempTime = 0;
    if (callback) callback(connected, *ping);
}

void CheckInternetPing_Zel::describe(platform::TypeBuilder<CheckInternetPing_Zel>& t) {
    t.staticField("_instance", &CheckInternetPing_Zel::_instance)
        .field("timeOut", &CheckInternetPing_Zel::timeOut)
        .field("tempTime", &CheckInternetPing_Zel::tempTime)
        .field("busy", &CheckInternetPing_Zel::busy);
}
