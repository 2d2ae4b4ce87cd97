#pragma once
// A camera draws the scene from its object's position along its forward axis into a
// rectangle of the screen. Cameras draw in order of depth (lowest first), so a second camera
// with a higher depth and a small viewport draws a minimap over the main view.
//
// Viewport and screen coordinates have their origin at the bottom-left corner; viewport
// values run 0..1 across the screen.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix.h"

namespace fg {

class World;

/// A rectangle in viewport units (0..1 of the screen).
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const ViewportRect&) const = default;
};

/// A rectangle in whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

/// What a camera does with its rectangle before drawing.
enum class CameraClear {
    SolidColor,  // fill with the background colour and clear depth
    DepthOnly,   // keep what earlier cameras drew, clear depth
    Nothing,
};

class Camera : public Component {
    FG_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Drawing order: lower first. Cameras of equal depth draw in creation order.
    float depth = 0;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    // Viewport in 0..1 screen units from the bottom-left.
    float viewportX = 0;
    float viewportY = 0;
    float viewportWidth = 1;
    float viewportHeight = 1;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.47f, 0.67f, 0.86f, 1};
    /// Bit i set: objects on layer i are drawn.
    int cullingMask = -1;
    /// Share of its viewport's pixels, across and up, that a camera clearing to a colour is
    /// drawn at before its picture is stretched over the viewport: a minimap needs less
    /// detail than the main view. 1: every pixel.
    float resolutionScale = 1;
    /// A camera clearing to a colour draws afresh every this many frames and shows its last
    /// picture in between. 1: every frame.
    int refreshInterval = 1;

    ViewportRect rect() const { return {viewportX, viewportY, viewportWidth, viewportHeight}; }
    void setRect(ViewportRect r);
    /// The viewport on a screen of `screenW` x `screenH` pixels, cut to the screen; empty
    /// (zero size) when nothing of it is on screen.
    PixelRect pixelRect(int screenW, int screenH) const;
    /// Width over height of the viewport on that screen (1 when it is empty).
    float aspect(int screenW, int screenH) const;

    /// World to camera space: the camera at the origin looking along +Z.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspectRatio) const;
    /// A world point in screen pixels (z: distance in front of the camera; negative behind).
    Vec3 worldToScreenPoint(Vec3 world, int screenW, int screenH) const;
    /// The ray from the camera through a screen pixel, as an origin and a unit direction.
    void screenPointToRay(Vec2 screen, int screenW, int screenH, Vec3& origin,
                          Vec3& direction) const;
    /// Whether objects on `layer` are drawn by this camera.
    bool drawsLayer(int layer) const;

    /// The first active, enabled camera tagged "MainCamera", else nullptr.
    static Camera* main(const World& world);
    /// Active, enabled cameras in drawing order (depth, then creation order).
    static std::vector<Camera*> drawingOrder(const World& world);
};

}  // namespace fg
