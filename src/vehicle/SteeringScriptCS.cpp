/*
 * Turns pointer, key and stick input into one wheelAngle and shows it on the wheel's image.
 * start() hooks up the pointer events and fixes the centre that drag bearings are measured from.
 * Pointer events change the angle directly, while update() applies keys first, then the stick,
 * then the spring back to straight, and draws the result. A held pointer shuts out all three.
 */
#include "vehicle/SteeringScriptCS.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

namespace fg {

FG_REFLECT(SteeringScriptCS, b) {
    b.field("UI_Element", &SteeringScriptCS::UI_Element);
    b.field("rectT", &SteeringScriptCS::rectT);
    b.field("maximumSteeringAngle", &SteeringScriptCS::maximumSteeringAngle);
    b.field("wheelReleasedSpeed", &SteeringScriptCS::wheelReleasedSpeed);
    b.field("wheelAngle", &SteeringScriptCS::wheelAngle);
    b.field("wheelPrevAngle", &SteeringScriptCS::wheelPrevAngle);
    b.field("wheelBeingHeld", &SteeringScriptCS::wheelBeingHeld);
}

float SteeringScriptCS::bearing(Vec2 centre, Vec2 point) {
    const Vec2 v = point - centre;
    const Vec2 up{0, 1};
    const float d = std::sqrt((up.x * up.x + up.y * up.y) * (v.x * v.x + v.y * v.y));
    // A point on the centre has no direction, and going on would divide by zero.
    if (d < 1e-15f) {
        return 0;
    }
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = clampf((up.x * v.x + up.y * v.y) / d, -1, 1);
    return std::acos(cosine) * 57.29578f;
}

void SteeringScriptCS::start() {
    Image* image = UI_Element.get();
    if (!image) {
        return;
    }
    GameObject* wheel = image->gameObject();
    rectT = wheel->getComponent<RectTransform>();
    EventTrigger* trigger = wheel->getComponent<EventTrigger>();
    if (!trigger) {
        trigger = wheel->addComponent<EventTrigger>();
    }
    trigger->addListener(
        PointerEventType::PointerDown, [this](const PointerEvent& e) { PressEvent(e); }, this);
    trigger->addListener(
        PointerEventType::Drag, [this](const PointerEvent& e) { DragEvent(e); }, this);
    trigger->addListener(
        PointerEventType::PointerUp, [this](const PointerEvent& e) { ReleaseEvent(e); }, this);
    // Corner 0 is bottom left and corner 2 top right: the midpoint of the two.
    const Rect r = engine().ui().screenRect(*wheel);
    const float x = r.x;
    const float y = r.yMax();
    const float width = r.xMax() - r.x;
    const float height = r.yMax() - r.y;
    centerPoint = {x + width * 0.5f, y - height * 0.5f};
    // While the wheel shows, the arrows and the stick steer, not the menus' focus.
    Ref<GameObject> self = wheel;
    for (const char* key : {"left", "right", "pad:leftx", "pad:lefty"}) {
        engine().input().claimKey(key, [self] { return self.get(); });
    }
}

void SteeringScriptCS::PressEvent(const PointerEvent& eventData) {
    wheelBeingHeld = true;
    wheelPrevAngle = bearing(centerPoint, eventData.position);
}

void SteeringScriptCS::DragEvent(const PointerEvent& eventData) {
    const Vec2 p = eventData.position;
    const float b = bearing(centerPoint, p);
    if ((p - centerPoint).length() > kDeadZone) {
        // The bearing is the same on both halves, so the left half counts it backwards and
        // circling clockwise always turns the wheel clockwise.
        const float change = b - wheelPrevAngle;
        // Clockwise on the right, 30 to 40 degrees adds 10; clockwise on the left, 150 to 140
        // gives a change of -10, and subtracting it also adds 10.
        if (p.x > centerPoint.x) {
            wheelAngle += change;
        } else {
            wheelAngle -= change;
        }
    }
    wheelAngle = clampf(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Updated even inside the dead zone, so a finger leaving it does not add a jump from a stale
    // bearing.
    wheelPrevAngle = b;
}

void SteeringScriptCS::ReleaseEvent(const PointerEvent& eventData) {
    // Counts the movement up to the release point before the hold ends.
    DragEvent(eventData);
    wheelBeingHeld = false;
}

int SteeringScriptCS::keySteer() const {
    const Input& in = engine().input();
    const bool left = in.getKey("left") || in.getKey("a");
    const bool right = in.getKey("right") || in.getKey("d");
    return (right ? 1 : 0) - (left ? 1 : 0);
}

bool SteeringScriptCS::reachable() const {
    // As a finger could: a panel over the wheel has the keys and the stick.
    const Image* image = UI_Element.get();
    return image && engine().ui().reachable(*image->gameObject());
}

void SteeringScriptCS::followStick(float stick, float dt) {
    const float target = stick * maximumSteeringAngle;
    // With the default 200 degrees and dt 0.02 a step is 4 * 200 * 0.02 = 16 degrees, so straight
    // to full lock takes about a quarter of a second.
    const float step = kStickFollowRate * std::fabs(maximumSteeringAngle) * dt;
    if (std::fabs(target - wheelAngle) <= step) {
        wheelAngle = target;
    } else {
        wheelAngle += target > wheelAngle ? step : -step;
    }
    wheelAngle = clampf(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
}

void SteeringScriptCS::update() {
    const float dt = time().deltaTime;
    int keys = wheelBeingHeld ? 0 : keySteer();
    float stick = engine().input().getAxis("pad:leftx");
    // Zeroing the input instead of returning lets a covered wheel still run back to straight
    // below.
    if ((keys != 0 || stick != 0) && !reachable()) {
        keys = 0;
        stick = 0;
    }
    if (wheelBeingHeld || keys != 0) {
        stickSteering_ = false;  // a finger or a key takes over
    } else if (stick != 0) {
        stickSteering_ = true;
    }
    if (keys != 0) {
        wheelAngle = clampf(wheelAngle + static_cast<float>(keys) * wheelReleasedSpeed * dt,
                            -maximumSteeringAngle, maximumSteeringAngle);
    } else if (stickSteering_) {
        followStick(stick, dt);
        // Stays set after the stick centres until the wheel is straight, so the way back runs at
        // the stick's rate, 800 degrees per second by default, and not at wheelReleasedSpeed.
        stickSteering_ = stick != 0 || wheelAngle != 0.0f;
    } else if (!wheelBeingHeld && wheelAngle != 0.0f) {
        const float step = wheelReleasedSpeed * dt;
        // A step larger than the remaining angle would swing past zero, so the wheel lands on it
        // exactly: 3 degrees left with a step of 4 gives 0.
        if (std::fabs(step) > std::fabs(wheelAngle)) {
            wheelAngle = 0;
        } else if (wheelAngle > 0) {
            wheelAngle -= step;
        } else {
            wheelAngle += step;
        }
    }
    if (RectTransform* r = rectT.get()) {
        // A positive wheelAngle is a clockwise turn, hence the negated z rotation.
        r->transform().setLocalEulerAngles({0, 0, -wheelAngle});
    }
}

}  // namespace fg
