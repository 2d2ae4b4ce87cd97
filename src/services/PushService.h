#pragma once
// The push-messaging service, simulated inside the program: it hands every subscriber the
// registration token of this run and passes on messages that tests send. Like the ads,
// events arrive at a frame boundary in a later frame than the call that caused them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/SdkEvent.h"

namespace fg {

class Engine;

class PushService {
public:
    /// A service as a fresh process finds it: no subscribers, nothing queued.
    PushService();
    PushService(const PushService&) = delete;
    PushService& operator=(const PushService&) = delete;

    /// Lets `engine` deliver the service's events at its frame boundaries. A service
    /// serves one engine: attaching it to another is refused with false.
    bool attach(Engine& engine);

    /// The registration token of this run. It stands in for a credential, so it is made
    /// from a counter: runs repeat and no real token ever exists here.
    const std::string& token() const { return token_; }
    /// A message from `from` arrives at the next frame boundary.
    void sendMessage(std::string from);

    /// The registration token, handed to each subscriber once, in the frame after it
    /// subscribed.
    SdkEvent<std::string> TokenReceived;
    /// The sender of each message.
    SdkEvent<std::string> MessageReceived;

private:
    struct Message {
        std::string from;
        uint64_t frame = 0;
    };
    void pump(uint64_t frame);

    std::string token_;
    std::vector<Message> inbox_;
    size_t tokenSeen_ = 0;    // subscribers present at the last pump
    size_t tokenHanded_ = 0;  // subscribers that have the token
    Engine* engine_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // seen by the engine's pump
};

}  // namespace fg
