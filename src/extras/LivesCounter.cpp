/*
 * Each frame asks the lives service for its two ready-made texts and puts them into the labels
 * that are set.
 */
#include "extras/LivesCounter.h"

#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "services/LivesService.h"

namespace fg {

FG_REFLECT(LivesCounter, b) {
    b.field("livesText", &LivesCounter::livesText);
    b.field("timeText", &LivesCounter::timeText);
}

void LivesCounter::update() {
    LivesService* service = world().system<LivesService>();
    // Without a service the labels keep their present words.
    if (!service) {
        return;
    }
    LivesService& lives = *service;
    if (Text* t = livesText.get()) {
        t->text = lives.livesText();
    }
    if (Text* t = timeText.get()) {
        t->text = lives.timeToNextLifeText();
    }
}

}  // namespace fg
