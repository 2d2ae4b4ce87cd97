#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace fg {

/// The on-screen steering wheel: a round image the player grabs and turns with one
/// finger. It keeps the wheel angle within +-maximumSteeringAngle, turns the image to
/// match, and springs back to straight when let go. On the desktop a held left or right
/// arrow (or A / D) turns it like a finger would.
class SteeringScriptCS : public Component {
    FG_COMPONENT(SteeringScriptCS)
public:
    /// Pointers within this many pixels of the centre do not turn the wheel.
    static constexpr float kDeadZone = 20;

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
};

}  // namespace fg
