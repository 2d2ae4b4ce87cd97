#pragma once
// The window's events as the game's input: the mouse is pointer 0, fingers take the lowest
// free pointer ids, keys go by the game's names.

#include <SDL.h>

#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Input.h"

namespace fg {

/// The game's name of an SDL key, or empty for keys the game does not use.
std::string keyNameForSdl(int sdlKeycode);

inline constexpr int kWindowInputWidth = 1280;
inline constexpr int kWindowInputHeight = 720;

/// Feeds SDL's events into the game's input: the mouse is pointer 0, fingers take the
/// lowest free pointer ids, keys go by their names.
class WindowInput {
public:
    WindowInput(SDL_Window* window, Input& input) : window_(window), input_(input) {}

    /// The input's screen follows the window's drawable size.
    void syncScreen() {
        SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
        SDL_GetWindowSize(window_, &winW_, &winH_);
        input_.setScreenSize(drawW_, drawH_);
    }
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }

    void feed(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                    return;  // touches arrive as fingers below
                }
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    Vec2 p =
                        fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    input_.queuePointerDown(p.x, p.y, 0);
                    mouseDown_ = true;
                } else if (mouseDown_) {
                    Vec2 p =
                        fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    input_.queuePointerUp(p.x, p.y, 0);
                    mouseDown_ = false;
                }
                return;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    Vec2 p =
                        fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    input_.queuePointerMove(p.x, p.y, 0);
                }
                return;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(e.tfinger);
                return;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) {
                    return;
                }
                std::string name = keyNameForSdl(e.key.keysym.sym);
                if (name.empty()) {
                    return;
                }
                if (e.type == SDL_KEYDOWN) {
                    input_.queueKeyDown(name);
                } else {
                    input_.queueKeyUp(name);
                }
                return;
            }
            default:
                return;
        }
    }

    /// A window position (pixels of the window, origin top-left) in screen pixels.
    Vec2 toScreen(int x, int y) const {
        return fromWindow(static_cast<float>(x), static_cast<float>(y));
    }

private:
    Vec2 fromWindow(float x, float y) const {
        // Window points to drawable pixels (they differ on high-density screens).
        float sx = winW_ > 0 ? static_cast<float>(drawW_) / static_cast<float>(winW_) : 1;
        float sy = winH_ > 0 ? static_cast<float>(drawH_) / static_cast<float>(winH_) : 1;
        return input_.fromWindow(x * sx, y * sy);
    }

    void finger(const SDL_TouchFingerEvent& f) {
        Vec2 p =
            input_.fromWindow(f.x * static_cast<float>(drawW_), f.y * static_cast<float>(drawH_));
        auto it = fingers_.find(f.fingerId);
        if (f.type == SDL_FINGERDOWN) {
            auto taken = [this](int id) {
                if (mouseDown_ && id == 0) {
                    return true;
                }
                for (const auto& [fid, pid] : fingers_) {
                    if (pid == id) {
                        return true;
                    }
                }
                return false;
            };
            int id = 0;
            while (taken(id)) {
                ++id;
            }
            fingers_[f.fingerId] = id;
            input_.queuePointerDown(p.x, p.y, id);
        } else if (it != fingers_.end()) {
            if (f.type == SDL_FINGERMOTION) {
                input_.queuePointerMove(p.x, p.y, it->second);
            } else {
                input_.queuePointerUp(p.x, p.y, it->second);
                fingers_.erase(it);
            }
        }
    }

    SDL_Window* window_;
    Input& input_;
    int drawW_ = kWindowInputWidth, drawH_ = kWindowInputHeight;
    int winW_ = kWindowInputWidth, winH_ = kWindowInputHeight;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace fg
