#pragma once
// The shared static fields: one value per process, kept across scene loads, starting at
// these values when the process starts. Each game class that owns such a field derives
// from its holder here (class GuiManagers : public Component, public GuiManagersShared), so
// the field reads as GuiManagers::lvlNumber everywhere.

namespace fg {

struct GuiManagersShared {
    /// The farm level being played, counting from 1; set by the level buttons.
    static inline int lvlNumber = 0;
};

struct GameManagerShared {
    static inline bool gamewin = false;
    static inline bool gameover = false;
    static inline bool isnext = false;
};

struct ParkingManagerShared {
    static inline bool iscivilianwalk = false;
    static inline bool bahrcivilian = false;
};

struct MainMenuManagerShared {
    static inline int BusIndex = 0;
    /// The bus level last chosen in the showroom, counting from 1.
    static inline int LevelSelected = 0;
};

struct GameMenuShared {
    static inline int Cycle = 0;
};

struct waypointhandleShared {
    static inline int cwp = 0;
};

struct adInitializeShared {
    /// Cleared by the first ad start-up of the process; later ones do not initialise.
    static inline bool initializeOnce = true;
};

/// Registers the shared fields with the automation's table of static fields (once; later
/// calls change nothing). Each resets to its value at process start.
void registerSharedStatics();

}  // namespace fg
