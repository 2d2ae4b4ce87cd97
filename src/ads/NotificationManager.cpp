#include "ads/NotificationManager.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "services/PushService.h"

namespace fg {

void NotificationManager::start() {
    // The service keeps its listeners for good, so they reach us through a checked handle.
    Ref<NotificationManager> self(this);
    PushService* service = world().system<PushService>();
    if (!service) {
        log().warn("NotificationManager: the game has no push service");
        return;
    }
    PushService& push = *service;
    push.TokenReceived.add([self](const std::string& token) {
        if (NotificationManager* n = self.get()) {
            n->OnTokenReceived(token);
        }
    });
    push.MessageReceived.add([self](const std::string& sender) {
        if (NotificationManager* n = self.get()) {
            n->OnMessageReceived(sender);
        }
    });
}

void NotificationManager::OnTokenReceived(const std::string& token) {
    // The token is a credential: the log shows just enough to tell two tokens apart.
    log().info("Received Registration Token: " + token.substr(0, 6) + "…");
}

void NotificationManager::OnMessageReceived(const std::string& sender) {
    log().info("Received a new message from: " + sender);
}

FG_REFLECT(NotificationManager, b) {
    b.op("OnTokenReceived", &NotificationManager::OnTokenReceived);
    b.op("OnMessageReceived", &NotificationManager::OnMessageReceived);
}

}  // namespace fg
