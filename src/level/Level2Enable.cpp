/*
 * Turns the current level number into one of 14 layouts and switches the scene's objects to suit.
 * start takes one of two paths: layout 11 sets up the harvester directly, while the others set up
 * the tractor from a row of kLayouts. The start marker is picked by level number, but the intro
 * panel and end marker by layout. The small helpers skip null references and short lists.
 */
#include "level/Level2Enable.h"

#include "state/SharedState.h"

namespace fg {

FG_REFLECT(Level2Enable, b) {
    b.field("LevelStart", &Level2Enable::LevelStart);
    b.field("LevelEnd", &Level2Enable::LevelEnd);
    b.field("Player", &Level2Enable::Player);
    b.field("Tractors", &Level2Enable::Tractors);
    b.field("harvesters", &Level2Enable::harvesters);
    b.field("TractorParts", &Level2Enable::TractorParts);
    b.field("texttt", &Level2Enable::texttt);
    b.field("introBG", &Level2Enable::introBG);
    b.field("minimapz", &Level2Enable::minimapz);
    b.field("PSystem", &Level2Enable::PSystem);
}

int levelLayout(int n) {
    // Level 14 gives 13 and so layout 14; level 15 gives 0 and so layout 1. A C++ remainder can be
    // negative: n = 0 gives -1, which is lifted to 13, again layout 14.
    int m = (n - 1) % 14;
    if (m < 0) {
        m += 14;
    }
    return m + 1;
}

namespace {

GameObject* at(const std::vector<Ref<GameObject>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void show(GameObject* o, bool on) {
    if (o) {
        o->setActive(on);
    }
}

GameObject* childOf(const Ref<GameObject>& parent, int i) {
    GameObject* p = parent.get();
    return p ? p->child(i) : nullptr;
}

void moveTo(GameObject* o, const GameObject* marker) {
    if (o && marker) {
        o->teleportTo(marker->transform().position(), marker->transform().rotation());
    }
}

struct LayoutRow {
    int attachment;  // -1: none
    bool text;
};

// Per layout 1..14: the attachment shown and whether the intro text shows.
constexpr LayoutRow kLayouts[14] = {
    {-1, false}, {0, true},  {0, false},  {-1, false}, {1, true},   {1, false}, {-1, false},
    {2, true},   {2, false}, {-1, false}, {-1, true},  {-1, false}, {3, false}, {4, false},
};

}  // namespace

void Level2Enable::start() {
    const int n = GuiManagersShared::lvlNumber;
    // Outside 1 to 140 the scene stays as it was loaded.
    if (n < 1 || n > 140) {
        return;
    }
    const int L = levelLayout(n);
    GameObject* marker = childOf(LevelStart, n - 1);
    // This branch returns before kLayouts is read, so editing row 11 of the table does not change
    // the harvester level.
    if (L == 11) {
        show(at(Player, 0), false);
        show(at(Player, 1), true);
        show(at(Tractors, 0), false);
        for (size_t i = 0; i < 5; ++i) {
            show(at(TractorParts, i), false);
        }
        show(harvesters.get(), true);
        show(at(minimapz, 1), true);
        show(texttt.get(), true);
        show(childOf(introBG, 10), true);
        moveTo(harvesters.get(), marker);
        show(childOf(LevelEnd, 10), true);
        return;
    }
    show(at(Player, 0), true);
    show(at(Player, 1), false);
    show(at(Tractors, 0), true);
    show(marker, true);
    moveTo(at(Player, 0), marker);
    moveTo(at(Player, 1), marker);
    const LayoutRow& row = kLayouts[L - 1];
    for (size_t i = 0; i < 5; ++i) {
        // An attachment of -1 matches no index, which hides all five.
        show(at(TractorParts, i), static_cast<int>(i) == row.attachment);
    }
    show(harvesters.get(), false);
    show(at(minimapz, 0), true);
    show(texttt.get(), row.text);
    show(childOf(introBG, L - 1), true);
    show(childOf(LevelEnd, L - 1), true);
}

}  // namespace fg
