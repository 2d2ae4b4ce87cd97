#include "menu/Levels.h"

#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(Levels, b) {
    b.field("LevelNumber", &Levels::levelNumber);
}

void Levels::refresh() {
    Image* picture = gameObject()->getComponent<Image>();
    if (!picture) {
        return;
    }
    if (!haveOpen_) {
        open_ = picture->sprite;
        haveOpen_ = true;
    }
    // The grid opens buttons from "levels", so the lock reads the same counter.
    const bool locked = shut(levelNumber, prefs().getInt(keys::levels));
    picture->sprite = locked ? lockedSprite : open_;
}

void Levels::start() {
    refresh();
}

void Levels::update() {
    refresh();
}

}  // namespace fg
