#pragma once
// The game's icons, drawn as shapes (see platform/ui/VectorArt.h): the driving controls
// (pedals, steering wheel, handbrake), the buttons of the screens (pause, settings, sound,
// back, home, restart, next, lights, horn, lock, left and right) and the pictures of the four modes
// and of the title. Each is drawn once per game and shared.

#include "platform/ui/Ui.h"

namespace fg::scenes {

enum class Icon {
    Pause,
    Settings,
    SoundOn,
    SoundOff,
    Back,
    Home,
    Restart,
    Next,
    Lights,
    Horn,
    Lock,
    Gas,
    Brake,
    Handbrake,
    SteeringWheel,
    Mountain,
    City,
    Desert,
    Snow,
    Tractor,
    Left,
    Right,
};

/// The board the title sits on: a green plate with a golden rim, hills and the sun, of
/// `width` x `height` pixels.
Sprite titleBoard(int width, int height);

/// White shapes on clear (tinted by the image's colour) for the button icons; the pedals,
/// wheel, modes and tractor in their own colours.
Sprite icon(Icon which);

}  // namespace fg::scenes
