/*
 * Makes the game's shared static fields reachable by name through the StaticFields table. The
 * plain fields are registered by address, while the ad start-up flag supplies its own read, write
 * and reset functions so that its reset value is fixed here.
 */
#include "state/SharedState.h"

#include "platform/core/StaticFields.h"

namespace fg {

void registerSharedStatics() {
    auto& t = StaticFields::instance();
    t.add("GuiManagers.lvlNumber", &GuiManagersShared::lvlNumber);
    t.add("GameManager.gamewin", &GameManagerShared::gamewin);
    t.add("GameManager.gameover", &GameManagerShared::gameover);
    t.add("GameManager.isnext", &GameManagerShared::isnext);
    t.add("ParkingManager.iscivilianwalk", &ParkingManagerShared::iscivilianwalk);
    t.add("ParkingManager.bahrcivilian", &ParkingManagerShared::bahrcivilian);
    t.add("MainMenuManager.BusIndex", &MainMenuManagerShared::BusIndex);
    t.add("MainMenuManager.LevelSelected", &MainMenuManagerShared::LevelSelected);
    t.add("GameMenu.Cycle", &GameMenuShared::Cycle);
    t.add("waypointhandle.cwp", &waypointhandleShared::cwp);
    // Reset to true, its value at process start, even when registered after a start-up.
    t.add(StaticFields::Entry{"adInitialize.initializeOnce",
                              [] { return Value(adInitializeShared::initializeOnce); },
                              [](const Value& v) {
                                  // A value that toBool cannot turn into a bool leaves the flag as
                                  // it was.
                                  auto b = toBool(v);
                                  if (b) {
                                      adInitializeShared::initializeOnce = *b;
                                  }
                                  // Tells the caller whether the write was accepted, which is
                                  // separate from the flag's new value: writing false still
                                  // returns true.
                                  return b.has_value();
                              },
                              [] { adInitializeShared::initializeOnce = true; }});
}

}  // namespace fg
