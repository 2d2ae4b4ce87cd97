/*
 * Turns SDL controller events into named key and axis events on the game's Input. feed sorts them:
 * plugging in and out goes to added and removed, which keep the list of open pads and choose the
 * driving one, while buttons and axes are passed on from that pad alone. held_ and leaning_ mirror
 * what the Input has been told, so that it can be undone when the pad goes and told again to a new
 * Input. open starts the SDL subsystem that these events come from.
 */
#include "app/GamePads.h"

#include <algorithm>

#include "platform/ui/Input.h"

namespace fg {

namespace {

// Polled by takeOver, which passes the name on without checking it, so each entry here needs a
// case in buttonName.
constexpr SDL_GameControllerButton kButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// As with the buttons, axisName has to know each of these.
constexpr SDL_GameControllerAxis kAxes[] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

}  // namespace

// The pads are closed before the subsystem they belong to is shut down, and that happens only if
// open started it.
GamePads::~GamePads() {
    for (SDL_GameController* p : pads_) {
        SDL_GameControllerClose(p);
    }
    if (opened_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool GamePads::open(std::string* why) {
    if (opened_) {
        return true;
    }
    // A and B by where they sit (south and east), as the game's controls are laid out, not
    // by the letters a maker printed on them.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (why) {
            *why = SDL_GetError();
        }
        return false;
    }
    opened_ = true;
    return true;
}

// A button without a name gives an empty string, which feed takes as the sign to drop the event.
std::string GamePads::buttonName(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return "pad:a";
        case SDL_CONTROLLER_BUTTON_B:
            return "pad:b";
        case SDL_CONTROLLER_BUTTON_X:
            return "pad:x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "pad:y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "pad:back";
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return "pad:guide";
        case SDL_CONTROLLER_BUTTON_START:
            return "pad:start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "pad:leftstick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "pad:rightstick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "pad:leftshoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "pad:rightshoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "pad:up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "pad:down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "pad:left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "pad:right";
        default:
            return {};
    }
}

std::string GamePads::axisName(int sdlAxis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return "pad:leftx";
        case SDL_CONTROLLER_AXIS_LEFTY:
            return "pad:lefty";
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return "pad:rightx";
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return "pad:righty";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return "pad:lefttrigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return "pad:righttrigger";
        default:
            return {};
    }
}

float GamePads::axisValue(int sdlAxis, int raw) {
    const bool trigger =
        sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // SDL's range of -32768 .. 32767 becomes about -1.00003 .. 1, and the clamp trims the low end
    // to exactly -1. A trigger reading of 16384 gives about 0.5, a negative one 0.
    const float v = static_cast<float>(raw) / 32767.0f;
    return std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
}

bool GamePads::feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, while in the removal event it is an
            // instance id; added therefore looks the id up itself.
            added(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The event counts as handled even when it comes from a waiting pad or has no name
            // here, so true is returned either way.
            if (e.cbutton.which == driving_) {
                const std::string name = buttonName(e.cbutton.button);
                if (!name.empty()) {
                    button(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                }
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which == driving_) {
                const std::string name = axisName(e.caxis.axis);
                if (!name.empty()) {
                    axis(name, axisValue(e.caxis.axis, e.caxis.value));
                }
            }
            return true;
        default:
            return false;
    }
}

void GamePads::added(int deviceIndex) {
    // The instance id stays with a pad while it is connected; device indices shift as pads come
    // and go, so the id is what gets compared and kept.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* p : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
            return;  // told twice
        }
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        return;
    }
    pads_.push_back(pad);
    // Later pads stay open in pads_ but send nothing until the driving one is gone.
    if (driving_ < 0) {
        driving_ = id;
        takeOver(pad);
    }
}

void GamePads::removed(SDL_JoystickID id) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) != id) {
            continue;
        }
        SDL_GameControllerClose(pads_[i]);
        pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
        // Losing a waiting pad changes nothing for the game. For the driving one, letting go must
        // come before takeOver: button skips names already in held_, so leftovers of the old pad
        // would hide presses of the next.
        if (id == driving_) {
            // A pad pulled out with the gas held must not leave the tractor driving.
            letGo();
            driving_ = -1;
            if (!pads_.empty()) {
                driving_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_.front()));
                takeOver(pads_.front());
            }
        }
        return;
    }
}

// The lists are emptied without sending releases, as the new Input has not heard of any presses.
// If held_ kept its names, button would skip them in takeOver and a key held across the restart
// would be missing from the new game.
void GamePads::retarget(Input& input) {
    input_ = &input;
    held_.clear();
    leaning_.clear();
    for (SDL_GameController* p : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == driving_) {
            takeOver(p);
        }
    }
}

void GamePads::letGo() {
    // Goes over a copy because button erases the name from held_, which would invalidate both the
    // loop and the reference passed in.
    for (const std::string& name : std::vector<std::string>(held_)) {
        button(name, false);
    }
    for (const std::string& name : std::vector<std::string>(leaning_)) {
        axis(name, 0);
    }
}

// Sends only what is away from rest, so it counts on held_ and leaning_ being empty when it
// starts.
void GamePads::takeOver(SDL_GameController* pad) {
    for (SDL_GameControllerButton b : kButtons) {
        if (SDL_GameControllerGetButton(pad, b)) {
            button(buttonName(b), true);
        }
    }
    for (SDL_GameControllerAxis a : kAxes) {
        if (const Sint16 raw = SDL_GameControllerGetAxis(pad, a); raw != 0) {
            axis(axisName(a), axisValue(a, raw));
        }
    }
}

// Sends changes only: a second press of a held name, or a release of one not held, is ignored. A
// button picked up by takeOver and then reported by a waiting SDL event is thus pressed once.
void GamePads::button(const std::string& name, bool down) {
    auto it = std::find(held_.begin(), held_.end(), name);
    if (down && it == held_.end()) {
        held_.push_back(name);
        input_->queueKeyDown(name);
    } else if (!down && it != held_.end()) {
        held_.erase(it);
        input_->queueKeyUp(name);
    }
}

// Unlike buttons, each reading is passed on, repeats included; leaning_ just remembers which axes
// letGo has to bring back to 0.
void GamePads::axis(const std::string& name, float value) {
    auto it = std::find(leaning_.begin(), leaning_.end(), name);
    if (value != 0 && it == leaning_.end()) {
        leaning_.push_back(name);
    } else if (value == 0 && it != leaning_.end()) {
        leaning_.erase(it);
    }
    input_->queueAxis(name, value);
}

}  // namespace fg
