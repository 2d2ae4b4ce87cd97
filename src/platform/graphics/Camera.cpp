/*
 * Works out where a camera draws and how world points map to its pixels and back. The viewport
 * fractions become a pixel rectangle, whose shape gives the aspect for the projection matrix;
 * together with the view matrix that serves both point conversions. Nothing is cached, so a
 * changed field or transform counts from the next call. The static functions search the world for
 * cameras that are active and enabled.
 */
#include "platform/graphics/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace fg {

FG_REFLECT(Camera, b) {
    b.field("fieldOfView", &Camera::fieldOfView);
    b.field("nearClipPlane", &Camera::nearClipPlane);
    b.field("farClipPlane", &Camera::farClipPlane);
    b.field("depth", &Camera::depth);
    b.field("orthographic", &Camera::orthographic);
    b.field("orthographicSize", &Camera::orthographicSize);
    b.field("viewportX", &Camera::viewportX);
    b.field("viewportY", &Camera::viewportY);
    b.field("viewportWidth", &Camera::viewportWidth);
    b.field("viewportHeight", &Camera::viewportHeight);
    b.field("cullingMask", &Camera::cullingMask);
    b.field("resolutionScale", &Camera::resolutionScale);
    b.field("refreshInterval", &Camera::refreshInterval);
}

void Camera::setRect(ViewportRect r) {
    viewportX = r.x;
    viewportY = r.y;
    viewportWidth = r.width;
    viewportHeight = r.height;
}

// Edges are rounded, not sizes, so that viewports side by side share an edge without gap or
// overlap: on 101 pixels, two halves become 0..51 and 51..101.
PixelRect Camera::pixelRect(int screenW, int screenH) const {
    auto px = [](float v, int size) {
        return static_cast<int>(std::lround(clampf(v, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    int x0 = px(viewportX, screenW);
    int y0 = px(viewportY, screenH);
    int x1 = px(viewportX + viewportWidth, screenW);
    int y1 = px(viewportY + viewportHeight, screenH);
    if (x1 <= x0 || y1 <= y0) {
        return {x0, y0, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float Camera::aspect(int screenW, int screenH) const {
    PixelRect r = pixelRect(screenW, screenH);
    if (r.width <= 0 || r.height <= 0) {
        return 1;
    }
    return static_cast<float>(r.width) / static_cast<float>(r.height);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is left out so that a scaled object does not stretch the view.
    return Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    // Keeps the near plane above zero and the far plane beyond it, since an empty depth range
    // cannot be mapped: 0 and 0 become 0.0001 and 0.0011.
    float n = std::max(1e-4f, nearClipPlane);
    float f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        return Mat4::orthographic(orthographicSize, aspectRatio, n, f);
    }
    return Mat4::perspective(clampf(fieldOfView, 1e-2f, 179), aspectRatio, n, f);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, int screenW, int screenH) const {
    PixelRect r = pixelRect(screenW, screenH);
    Vec3 view = viewMatrix().transformPoint(world);
    Vec3 ndc = projectionMatrix(aspect(screenW, screenH)).projectPoint(view);
    // -1..1 spans the rectangle: 0 in one that starts at 400 and is 400 wide gives pixel 600.
    // Points behind the camera get x and y too, so check z first.
    return {static_cast<float>(r.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(r.width),
            static_cast<float>(r.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(r.height), view.z};
}

void Camera::screenPointToRay(Vec2 screen, int screenW, int screenH, Vec3& origin,
                              Vec3& direction) const {
    PixelRect r = pixelRect(screenW, screenH);
    float w = std::max(1, r.width);
    float h = std::max(1, r.height);
    float nx = (screen.x - static_cast<float>(r.x)) / w * 2 - 1;
    float ny = (screen.y - static_cast<float>(r.y)) / h * 2 - 1;
    Mat4 inv = (projectionMatrix(aspect(screenW, screenH)) * viewMatrix()).inverse();
    Vec3 nearPoint = inv.projectPoint({nx, ny, -1});
    Vec3 farPoint = inv.projectPoint({nx, ny, 1});
    // The ray starts on the near plane, not at the camera, which also suits orthographic views,
    // whose rays are parallel.
    origin = nearPoint;
    direction = (farPoint - nearPoint).normalized();
}

bool Camera::drawsLayer(int layer) const {
    if (layer < 0 || layer > 31) {
        return false;
    }
    // Unsigned, so that the default -1 reads as all bits set; a mask of 5 draws layers 0 and 2.
    return (static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer)) & 1u;
}

Camera* Camera::main(const World& world) {
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled() && c->gameObject()->compareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::drawingOrder(const World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled()) {
            out.push_back(c);
        }
    }
    // Stable, so cameras of equal depth keep the order the world listed them in.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace fg
