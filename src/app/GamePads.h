#pragma once
// The window's game pads: SDL's game controllers in their standard layout (A the south
// button, B the east one, whatever the labels), opened as they are plugged in. The pad
// plugged in first drives; when it goes, whatever it held is let go and the next pad takes
// over from where its sticks and buttons stand. The driving pad's buttons and axes reach
// the game's input as its "pad:" keys and axes, the same way a scenario's do.

#include <SDL.h>

#include <string>
#include <vector>

namespace fg {

class Input;

class GamePads {
public:
    explicit GamePads(Input& input) : input_(&input) {}
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    /// Starts SDL's game controller support; false, with the reason, when it cannot (the
    /// game then plays without pads). Pads already plugged in arrive as events.
    bool open(std::string* why = nullptr);
    /// Handles a game controller event (a pad plugged in or out, a button, an axis); false
    /// for other events.
    bool feed(const SDL_Event& e);

    /// The game the pads play is replaced by one with `input` (the game started again):
    /// what the driving pad holds now is held in the new game.
    void retarget(Input& input);

    /// The instance id of the pad that drives, or -1 without one.
    SDL_JoystickID drivingPad() const { return driving_; }
    int padCount() const { return static_cast<int>(pads_.size()); }

    /// The game's name of a pad button ("pad:a"), empty for buttons it does not use.
    static std::string buttonName(int sdlButton);
    /// The game's name of a pad axis ("pad:leftx"), empty for others.
    static std::string axisName(int sdlAxis);
    /// A reading of SDL's axis in the game's range: sticks -1 .. 1, triggers 0 .. 1.
    static float axisValue(int sdlAxis, int raw);

private:
    void added(int deviceIndex);
    void removed(SDL_JoystickID id);
    /// Lets go of every button and axis the driving pad holds.
    void letGo();
    /// The driving pad's buttons and axes as they stand, into the input.
    void takeOver(SDL_GameController* pad);
    void button(const std::string& name, bool down);
    void axis(const std::string& name, float value);

    Input* input_;
    bool opened_ = false;
    std::vector<SDL_GameController*> pads_;  // in the order they were plugged in
    SDL_JoystickID driving_ = -1;
    std::vector<std::string> held_;     // buttons the driving pad holds down
    std::vector<std::string> leaning_;  // axes it reads away from rest
};

}  // namespace fg
