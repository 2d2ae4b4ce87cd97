#pragma once
// The developer overlay (Dear ImGui), shown over the game at a key press: the object tree
// with active flags, the store's keys and values, pending timed calls and routines, the
// frame time, and whether the run is being recorded, with a button that starts or ends a
// recording.

#include <array>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace fg {

class Engine;
class WindowPlay;

class DevOverlay {
public:
    DevOverlay() = default;
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    /// Sets ImGui up on the window's current OpenGL context.
    bool init(SDL_Window* window, void* glContext, std::string* err);
    void shutdown();

    bool visible() const { return visible_; }
    void toggle() { visible_ = !visible_; }
    /// Hands an event to the overlay; true when the overlay takes it (the game should not
    /// see a click or key meant for the overlay's windows).
    bool processEvent(const SDL_Event& event);
    /// Records the time the last frame took, for the frame-time graph.
    void addFrameTime(float seconds);
    /// The window's game, whose recording the overlay shows and starts; nullptr for none.
    void setPlay(WindowPlay* play) { play_ = play; }
    /// Draws the overlay over what is in the framebuffer (when visible).
    void draw(Engine& engine);

private:
    void drawTree(Engine& engine);
    void drawStore(Engine& engine);
    void drawSchedule(Engine& engine);
    void drawRecording();

    bool ready_ = false;
    bool visible_ = false;
    std::array<float, 120> frameTimes_{};
    size_t nextFrame_ = 0;
    WindowPlay* play_ = nullptr;
};

}  // namespace fg
