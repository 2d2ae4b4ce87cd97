#pragma once
// What lives as long as the game's process: the outside services (ads, push messages,
// lives) and the shared static fields. The game holds one and attaches its engine to it;
// making one starts the static fields afresh, as a new process would find them, and
// destroying it puts them back. Components reach the services through their engine
// (`world().system<LivesService>()`), never through a global.

#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "services/PushService.h"

namespace fg {

class Engine;

class ProcessServices {
public:
    /// Fresh services, and the shared static fields at their start values; `clock` is the
    /// wall clock of the lives (the system clock when empty).
    explicit ProcessServices(LivesService::Clock clock = {});
    ~ProcessServices();
    ProcessServices(const ProcessServices&) = delete;
    ProcessServices& operator=(const ProcessServices&) = delete;

    /// Lets `engine` deliver the services' events and its components find them. The
    /// services must outlive the engine (destroy the engine first).
    void attach(Engine& engine);

    AdsSdk& ads() { return ads_; }
    PushService& push() { return push_; }
    LivesService& lives() { return lives_; }

private:
    AdsSdk ads_;
    PushService push_;
    LivesService lives_;
};

}  // namespace fg
