#include "services/PushService.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Engine.h"

namespace fg {

namespace {

uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

/// A token-looking string drawn from issue number `n`.
std::string makeToken(uint64_t n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(mix(2 * n)),
                  static_cast<unsigned long long>(mix(2 * n + 1)));
    return buf;
}

}  // namespace

PushService::PushService() : token_(makeToken(1)) {}

bool PushService::attach(Engine& engine) {
    if (engine_) {
        return engine_ == &engine;
    }
    engine_ = &engine;
    // The engine may run on after the service is gone (a test's): its pump then does nothing.
    engine.addServicePump([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) {
            pump(engine_->time().frameCount);
        }
    });
    return true;
}

void PushService::sendMessage(std::string from) {
    inbox_.push_back({std::move(from), engine_ ? engine_->time().frameCount : 0});
}

void PushService::pump(uint64_t frame) {
    // Subscribers seen at the previous pump get the token now, never in the frame in which
    // they subscribed.
    const size_t handTo = tokenSeen_;
    tokenSeen_ = TokenReceived.listenerCount();
    const std::string token = token_;
    for (size_t i = tokenHanded_; i < handTo; ++i) {
        TokenReceived.raiseTo(i, token);
    }
    tokenHanded_ = std::max(tokenHanded_, handTo);

    std::vector<Message> ready;
    std::vector<Message> waiting;
    for (Message& m : inbox_) {
        (m.frame < frame ? ready : waiting).push_back(std::move(m));
    }
    inbox_ = std::move(waiting);
    for (const Message& m : ready) {
        MessageReceived.raise(m.from);
    }
}

}  // namespace fg
