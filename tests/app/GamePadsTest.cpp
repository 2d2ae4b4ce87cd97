// Game pads as the window meets them: SDL's virtual game controller plugged in, its buttons
// and axes set and SDL's own events fed to the window's pads, into the real game. The left
// stick turns the on-screen wheel, the triggers hold the pedals, A the handbrake, B is the
// back key; the first pad drives and a pad pulled out lets go of what it held.

#include "app/GamePads.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "services/ProcessServices.h"
#include "state/SharedState.h"
#include "vehicle/CarController.h"
#include "vehicle/PedalButton.h"
#include "vehicle/SteeringScriptCS.h"

using namespace fg;

namespace {

TEST(GamePadNamesTest, ButtonsAndAxesGoByTheGamesNames) {
    struct Case {
        int code;
        const char* name;
    };
    const Case buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "pad:a"},
        {SDL_CONTROLLER_BUTTON_B, "pad:b"},
        {SDL_CONTROLLER_BUTTON_START, "pad:start"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "pad:up"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad:left"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "pad:rightshoulder"},
        {SDL_CONTROLLER_BUTTON_MISC1, ""},
        {SDL_CONTROLLER_BUTTON_INVALID, ""},
    };
    for (const Case& c : buttons) {
        // An empty name in the tables stands for a code the game has no name for, such as MISC1 or
        // INVALID; the keyName check is left out for those.
        EXPECT_EQ(GamePads::buttonName(c.code), c.name) << c.code;
        if (*c.name) {
            EXPECT_EQ(Input::keyName(c.name), c.name) << "the input takes it as it is";
        }
    }
    const Case axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, "pad:leftx"},
        {SDL_CONTROLLER_AXIS_LEFTY, "pad:lefty"},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "pad:lefttrigger"},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "pad:righttrigger"},
        {SDL_CONTROLLER_AXIS_INVALID, ""},
    };
    for (const Case& c : axes) {
        EXPECT_EQ(GamePads::axisName(c.code), c.name) << c.code;
    }
    // The two ends of the Sint16 range differ by one, yet both must come out as exactly 1 in size.
    // The tolerance on -16384 lets a divisor of 32767 (-0.500015) pass as well as 32768 (-0.5).
    EXPECT_EQ(GamePads::axisValue(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1);
    EXPECT_EQ(GamePads::axisValue(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1);
    EXPECT_NEAR(GamePads::axisValue(SDL_CONTROLLER_AXIS_LEFTY, -16384), -0.5f, 1e-4f);
    EXPECT_EQ(GamePads::axisValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 1);
    // A trigger has no negative side, so a reading just under zero is held at 0 rather than passed
    // on.
    EXPECT_EQ(GamePads::axisValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -5), 0);
}

/// SDL's virtual game controller, plugged in for the length of a test.
class VirtualPad {
public:
    // A failed attach gives a negative index and leaves joystick_ null, so each test asserts
    // plugged() before it touches the pad.
    VirtualPad() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) {
            joystick_ = SDL_JoystickOpen(index);
            // The device index can shift when another pad comes or goes, while the instance id
            // stays with this pad; unplug() finds it again by that id.
            id_ = SDL_JoystickGetDeviceInstanceID(index);
            // A virtual axis starts at raw 0, the middle of its range, which would read as a
            // trigger half pulled. Setting 0 here writes -32768, fully released.
            axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
            axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        }
    }
    ~VirtualPad() { unplug(); }
    // A copy would close the same joystick handle a second time.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return joystick_ != nullptr; }
    // Setting a button or axis only stores the value; SDL turns it into an event at its next
    // update, so a test has to run frames() before the game can notice.
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    /// Sticks from -1 to 1, triggers from 0 to 1 (the virtual pad's trigger axes run over
    /// the whole range, released at the bottom, as SDL maps them).
    void axis(SDL_GameControllerAxis a, float v) {
        const bool trigger =
            a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // v must stay in its range for the result to fit a Sint16. A trigger at 0.7 gives -32768 +
        // 45874.5, cut to 13106, and at 1 gives 32767; a stick at -0.6 gives -19660.
        const float raw = trigger ? -32768.0f + v * 65535.0f : v * 32767.0f;
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(raw));
    }
    void unplug() {
        if (!joystick_) {
            return;
        }
        SDL_JoystickClose(joystick_);
        // Clearing the handle makes a second call do nothing, so a test may unplug the pad itself
        // and still leave the destructor to run.
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
                SDL_JoystickDetachVirtual(i);
                return;
            }
        }
    }

private:
    SDL_JoystickID id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class GamePadsTest : public ::testing::Test {
protected:
    // The test's own VirtualPad is already gone by now, being a local of the test body. The pads
    // go before the game because the input they feed belongs to it.
    void TearDown() override {
        if (game) {
            game->shutdown();
        }
        pads.reset();
        game.reset();
    }

    /// The game in `scene`, with the window's pads feeding its input.
    void start(const char* scene, int level = 2) {
        GameOptions options;
        options.quiet = true;
        options.startScene = scene;
        game = std::make_unique<Game>(options);
        GuiManagersShared::lvlNumber = level;   // in the new process, before its first frame
        game->services().ads().setFill(false);  // no interstitial over the level
        pads = std::make_unique<GamePads>(game->engine().input());
        std::string why;
        ASSERT_TRUE(pads->open(&why)) << why;
        frames(5);
    }
    /// SDL's events to the pads, then frames of the game.
    void frames(int n) {
        // The queue is emptied before each frame, so a change made just before frames(1) reaches
        // that very frame. Game time moves by a fixed 1/60 s a frame, whatever the real clock
        // does.
        for (int i = 0; i < n; ++i) {
            SDL_PumpEvents();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                pads->feed(e);
            }
            game->runFrame(1.0f / 60);
        }
    }
    template <class T>
    T* find() {
        return game->engine().findObjectOfType<T>();
    }
    PedalButton* pedal(const char* name) {
        GameObject* o = game->engine().find(std::string("Canvas/Controls/") + name);
        return o ? o->getComponent<PedalButton>() : nullptr;
    }

    std::unique_ptr<Game> game;
    std::unique_ptr<GamePads> pads;
};

TEST_F(GamePadsTest, TheStickTurnsTheWheelAndTheTriggersHoldThePedals) {
    start("GP1");
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    frames(2);
    ASSERT_GE(pads->drivingPad(), 0) << "the pad plugged in drives";
    auto* wheel = find<SteeringScriptCS>();
    auto* car = find<CarController>();
    ASSERT_TRUE(wheel && car);

    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    frames(4);
    EXPECT_GT(wheel->wheelAngle, 0) << "the wheel follows...";
    // After 4 frames the wheel must still be short of the lock; after 20 more, 0.4 s in all, it
    // must have reached it.
    EXPECT_LT(wheel->wheelAngle, wheel->maximumSteeringAngle) << "...not in one jump";
    frames(20);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, wheel->maximumSteeringAngle) << "full right lock";
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f);
    frames(30);
    // Half lock from a stick at -0.6 fits a dead zone of 0.2 with the rest stretched to the full
    // range: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    EXPECT_NEAR(wheel->wheelAngle, -0.5f * wheel->maximumSteeringAngle, 1) << "past the dead zone";
    EXPECT_NEAR(car->steerInput, -0.5f, 0.01f);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);  // resting, inside the dead zone
    frames(30);
    EXPECT_EQ(wheel->wheelAngle, 0);

    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.7f);
    frames(3);
    EXPECT_TRUE(pedal("GasPedal")->pressing);
    // A trigger pulled to 0.7 gives full throttle: it works the pedal as a switch, not in
    // proportion.
    EXPECT_EQ(car->throttleInput, 1);
    EXPECT_FALSE(pedal("BrakePedal")->pressing);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    frames(3);
    EXPECT_FALSE(pedal("GasPedal")->pressing);
    EXPECT_TRUE(pedal("BrakePedal")->pressing);
    EXPECT_EQ(car->brakeInput, 1);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.1f);
    frames(3);
    EXPECT_FALSE(pedal("BrakePedal")->pressing) << "let go below the threshold";

    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    frames(3);
    EXPECT_TRUE(car->handbrakeInput) << "A is the handbrake";
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    frames(3);
    EXPECT_FALSE(car->handbrakeInput);
}

TEST_F(GamePadsTest, StartPausesAndBIsTheBackKey) {
    start("GP1");
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    frames(2);
    // Press and release need frames between them; set back to back, SDL would see no change and
    // send no event.
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    frames(2);
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    frames(2);
    GameObject* pause = game->engine().find("Canvas/PausePanel");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->activeInHierarchy());
    EXPECT_FLOAT_EQ(game->engine().time().timeScale, 0.0001f);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);  // A presses the focused Resume
    frames(2);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    frames(2);
    EXPECT_FALSE(pause->activeInHierarchy());
    EXPECT_EQ(game->engine().time().timeScale, 1);

    game->engine().loadScene("MainMenu");
    frames(5);
    // The dialog is still inactive here, so the lookup passes true; the pause panel was looked up
    // without it once it was showing.
    GameObject* exitDialog = game->engine().find("Canvas/ExitDialog", true);
    ASSERT_NE(exitDialog, nullptr);
    ASSERT_FALSE(exitDialog->activeInHierarchy());
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    // Just one frame, so that the key-down edge is still there to be read on the next line.
    frames(1);
    EXPECT_TRUE(game->engine().input().getKeyDown("escape"));
    frames(1);
    pad.button(SDL_CONTROLLER_BUTTON_B, false);
    frames(2);
    EXPECT_TRUE(exitDialog->activeInHierarchy()) << "escape on the main panel opens the dialog";
}

TEST_F(GamePadsTest, TheFirstPadDrivesAndAPadPulledOutLetsGo) {
    start("GP1");
    VirtualPad first;
    ASSERT_TRUE(first.plugged()) << SDL_GetError();
    frames(2);
    VirtualPad second;
    ASSERT_TRUE(second.plugged()) << SDL_GetError();
    // These frames let the first pad be taken up before the second appears, which settles who
    // drives.
    frames(2);
    EXPECT_EQ(pads->padCount(), 2);
    const SDL_JoystickID driver = pads->drivingPad();

    // This trigger stays held to the end of the test, so the gas going down after the unplug comes
    // from the state the second pad was already in, with no new movement.
    second.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    frames(3);
    EXPECT_FALSE(pedal("GasPedal")->pressing) << "only the first pad drives";
    first.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    first.axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    frames(3);
    EXPECT_TRUE(pedal("BrakePedal")->pressing);

    first.unplug();  // pulled out with the brake held and the stick over
    frames(3);
    EXPECT_NE(pads->drivingPad(), driver);
    EXPECT_EQ(pads->padCount(), 1);
    EXPECT_FALSE(pedal("BrakePedal")->pressing) << "what the first pad held is let go";
    // The second pad's stick was never moved, so the axis falls back to its centre.
    EXPECT_EQ(game->engine().input().getAxis("pad:leftx"), 0);
    EXPECT_TRUE(pedal("GasPedal")->pressing) << "the second takes over as it stands";
}

}  // namespace

namespace {

TEST_F(GamePadsTest, AGameStartedAgainFindsThePadAsItIsHeld) {
    // The overlay starts a recording by starting the game again: the pad in the player's
    // hands goes on driving the new game with what it holds.
    start("GP1");
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    frames(2);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f);
    frames(3);
    ASSERT_TRUE(game->engine().input().getKey("pad:a"));
    game->shutdown();
    GameOptions options;
    options.quiet = true;
    options.startScene = "GP1";
    game = std::make_unique<Game>(options);
    // Until this call the pads still point at the old game's input, so no frames may run between
    // replacing the game and retargeting. Nothing moves on the pad meanwhile, so SDL has no new
    // event to report the held button with.
    pads->retarget(game->engine().input());
    frames(3);
    Input& in = game->engine().input();
    EXPECT_TRUE(in.getKey("pad:a")) << "held in the new game";
    // A stick at 0.8 clears 0.6 either as it is or with a dead zone of 0.2 taken off, which leaves
    // 0.75.
    EXPECT_GT(in.getAxis("pad:leftx"), 0.6f);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    frames(2);
    EXPECT_FALSE(in.getKey("pad:a")) << "and let go there";
}

}  // namespace
