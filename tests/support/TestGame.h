#pragma once
// A fresh game process for a test: an engine with outside services of its own (ads, push
// messages, lives) and the shared static fields at their process-start values. A test holds
// one instead of resetting singletons by hand; the next test gets another, and whatever a
// test left behind goes with it.

#include <utility>

#include "platform/engine/Engine.h"
#include "services/ProcessServices.h"

namespace fg::testing {

class TestGame {
public:
    /// `clock` is the lives' wall clock (the system clock when empty).
    explicit TestGame(LivesService::Clock clock = {}) : services(std::move(clock)) {
        services.attach(engine);
        engine.log().setQuiet(true);
    }

    AdsSdk& ads() { return services.ads(); }
    PushService& push() { return services.push(); }
    LivesService& lives() { return services.lives(); }

    ProcessServices services;  // declared first: it outlives the engine
    Engine engine;
};

}  // namespace fg::testing
