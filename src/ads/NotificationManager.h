#pragma once
// Listens to the push-messaging service and logs what it hands over. Nothing else is done
// with tokens or messages.

#include <string>

#include "platform/core/Component.h"

namespace fg {

class NotificationManager : public Component {
    FG_COMPONENT(NotificationManager)
public:
    void start() override;
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& sender);
};

}  // namespace fg
