/*
 * Slides the strips of the level grid so that one page is in view. Page changes from the buttons,
 * from start and after enabling all end in showPage, which clamps the index, moves the strips and
 * rewrites the label. Enabling only raises a flag that lateUpdate consumes, because the lock
 * overlays it reads may still change during the frame's updates.
 */
#include "menu/LevelPages.h"

#include <algorithm>

#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(LevelPages, b) {
    b.field("strips", &LevelPages::strips);
    b.field("pageWidth", &LevelPages::pageWidth);
    b.field("pageCount", &LevelPages::pageCount);
    b.field("page", &LevelPages::page);
    b.field("levelsPerPage", &LevelPages::levelsPerPage);
    b.field("pageLabel", &LevelPages::pageLabel);
    b.field("locks", &LevelPages::locks);
    b.op("showHighestOpenPage", &LevelPages::showHighestOpenPage);
    b.op("nextPage", &LevelPages::nextPage);
    b.op("previousPage", &LevelPages::previousPage);
    b.op("showPage", &LevelPages::showPage);
}

void LevelPages::start() {
    showPage(page);
}

void LevelPages::onEnable() {
    // The grid is opened for a new choice during this frame's updates; the page follows
    // once they are done.
    follow_ = true;
}

void LevelPages::lateUpdate() {
    if (follow_) {
        follow_ = false;
        showHighestOpenPage();
    }
}

void LevelPages::showHighestOpenPage() {
    int highest = 0;
    if (GameObject* l = locks.get()) {
        const auto& overlays = l->children();
        // Keeps the last hidden overlay instead of stopping at the first visible one, so a gap in
        // the open levels does not matter. With none hidden the result is index 0.
        for (size_t i = 0; i < overlays.size(); ++i) {
            if (!overlays[i]->activeSelf()) {
                highest = static_cast<int>(i);
            }
        }
    }
    // Child 45 with 40 levels per page gives 45 / 40 = page 1; the check avoids dividing by zero.
    showPage(levelsPerPage > 0 ? highest / levelsPerPage : 0);
}

void LevelPages::nextPage() {
    showPage(page + 1);
}

void LevelPages::previousPage() {
    showPage(page - 1);
}

void LevelPages::showPage(int index) {
    // A pageCount of 0 or less counts as one page, which keeps the upper bound of the clamp at 0
    // or more.
    page = std::clamp(index, 0, std::max(pageCount, 1) - 1);
    for (const auto& s : strips) {
        if (GameObject* o = s.get()) {
            if (auto* r = o->getComponent<RectTransform>()) {
                r->anchoredPosition.x = -static_cast<float>(page) * pageWidth;
            }
        }
    }
    if (Text* t = pageLabel.get()) {
        t->text = std::to_string(page + 1) + " / " + std::to_string(std::max(pageCount, 1));
    }
}

}  // namespace fg
