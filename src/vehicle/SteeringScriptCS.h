#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace fg {

/// The on-screen steering wheel: a round image the player grabs and turns with one
/// finger. It keeps the wheel angle within +-maximumSteeringAngle, turns the image to
/// match, and springs back to straight when let go. On the desktop a held left or right
/// arrow (or A / D) turns it like a finger would, and a game pad's left stick sets it: the
/// wheel follows the stick's lean, quickly but not in one jump, and comes back with it.
class SteeringScriptCS : public Component {
    FG_COMPONENT(SteeringScriptCS)
public:
    /// Pointers within this many pixels of the centre do not turn the wheel.
    static constexpr float kDeadZone = 20;
    /// How fast the wheel follows the pad's stick, in wheel locks per second.
    static constexpr float kStickFollowRate = 4;

    Ref<Image> UI_Element;
    Ref<RectTransform> rectT;
    /// The wheel's centre in screen pixels, taken once at start.
    Vec2 centerPoint;
    float maximumSteeringAngle = 200;
    float wheelReleasedSpeed = 200;
    float wheelAngle = 0;
    float wheelPrevAngle = 0;
    bool wheelBeingHeld = false;

    float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

    void PressEvent(const PointerEvent& eventData);
    void DragEvent(const PointerEvent& eventData);
    void ReleaseEvent(const PointerEvent& eventData);

    void start() override;
    void update() override;

    /// Unsigned angle in degrees between the screen's up and the way from `centre` to
    /// `point`: 0 straight above, 180 straight below, the same on both sides.
    static float bearing(Vec2 centre, Vec2 point);

private:
    /// -1 for a held left key, 1 for right, 0 for neither or both.
    int keySteer() const;
    /// Whether a finger could reach the wheel (it shows and nothing covers it).
    bool reachable() const;
    /// Moves the wheel toward the angle the stick asks for.
    void followStick(float stick, float dt);

    /// The stick has the wheel: it follows the stick back to straight as well.
    bool stickSteering_ = false;
};

}  // namespace fg
