#pragma once

namespace fg {

class Engine;
class GameObject;

/// The menus' reading of the integer form of "Sound" (default 0): above 1 pauses the
/// listener and shows the "off" button; above 2 then unpauses it and shows "on" again. So
/// 2 keeps the menu muted, 3 unmuted, and 0 or 1 change nothing.
void applyMenuSoundSetting(Engine& engine, GameObject* soundOn, GameObject* soundOff);

}  // namespace fg
