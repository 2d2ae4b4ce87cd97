/*
 * Ties the services and the shared static fields to one lifetime. The statics are registered
 * before they are reset, and attach() hands the engine pointers to members, without giving up
 * ownership.
 */
#include "services/ProcessServices.h"

#include "platform/core/StaticFields.h"
#include "platform/engine/Engine.h"
#include "state/SharedState.h"

namespace fg {

ProcessServices::ProcessServices(LivesService::Clock clock) : lives_(std::move(clock)) {
    registerSharedStatics();
    StaticFields::instance().resetAll();
}

ProcessServices::~ProcessServices() {
    StaticFields::instance().resetAll();
}

void ProcessServices::attach(Engine& engine) {
    ads_.attach(engine);
    push_.attach(engine);
    engine.provide<AdsSdk>(&ads_);
    engine.provide<PushService>(&push_);
    engine.provide<LivesService>(&lives_);
}

}  // namespace fg
