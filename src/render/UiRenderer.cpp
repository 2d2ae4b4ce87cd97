// The 2D part of the renderer: UI canvases, the gui pass's full-screen pictures and the ad
// placeholders, all through the sprite batch in screen pixels.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiFocus.h"
#include "render/RendererImpl.h"

namespace fg {

namespace {

// The tint a button lays over its image while it cannot be pressed.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// The tint of a button held down.
constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1};
// The keyboard focus: a bright ring with a dark edge inside, readable on any button.
constexpr Color kFocusRing{1.0f, 0.88f, 0.2f, 1};
// Drawn over kFocusRing's inner side by drawFocus; its alpha of 0.85 lets a little of what lies
// beneath show through.
constexpr Color kFocusEdge{0.1f, 0.08f, 0.02f, 0.85f};
// In canvas units: drawUi multiplies it by the canvas scale factor before it reaches drawText.
constexpr float kSpriteNameSize = 12;

// Multiplies channel by channel, alpha included, so white leaves a colour as it is and a tint of
// alpha 0.5 halves the opacity.
Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The turns run in list order, and turnsOf() lists the element's own first and its ancestors'
// after it. Each pivot is a point of the unturned layout, so the inner turn has to be made before
// the outer one carries it along. Zoom and offset come last and therefore act on the finished,
// turned position. With the y axis up a positive angle turns counter-clockwise: at 90 degrees a
// point 10 right of the pivot ends 10 above it.
Vec2 UiTurns::apply(Vec2 p) const {
    for (const Turn& t : turns) {
        Vec2 d = p - t.pivot;
        p = {t.pivot.x + d.x * t.cosA - d.y * t.sinA, t.pivot.y + d.x * t.sinA + d.y * t.cosA};
    }
    return p * zoom + offset;
}

// Uses whatever texture was last set on uiBatch, so callers set it first. The rect is in unturned
// layout coordinates; the turns are applied here.
void Renderer::Impl::quad(const Rect& r, float u0, float v0, float u1, float v1, Color c,
                          const UiTurns& turns) {
    // Zoom and offset alone keep the sides parallel to the axes, so two opposite corners are
    // enough. Once turned, each of the four corners has to be carried over by itself.
    if (turns.straight()) {
        const Vec2 a = turns.apply({r.x, r.y});
        const Vec2 b = turns.apply({r.xMax(), r.yMax()});
        uiBatch.rect(a.x, a.y, b.x, b.y, u0, v0, u1, v1, c);
        return;
    }
    Vec2 p00 = turns.apply({r.x, r.y});
    Vec2 p10 = turns.apply({r.xMax(), r.y});
    Vec2 p11 = turns.apply({r.xMax(), r.yMax()});
    Vec2 p01 = turns.apply({r.x, r.yMax()});
    SpriteVertex a{p00.x, p00.y, 0, u0, v0, c.r, c.g, c.b, c.a};
    SpriteVertex b{p10.x, p10.y, 0, u1, v0, c.r, c.g, c.b, c.a};
    SpriteVertex cc{p11.x, p11.y, 0, u1, v1, c.r, c.g, c.b, c.a};
    SpriteVertex dd{p01.x, p01.y, 0, u0, v1, c.r, c.g, c.b, c.a};
    // Both triangles share the diagonal from a to cc, the same split as UiBatcher::rect makes.
    uiBatch.triangle(a, b, cc);
    uiBatch.triangle(a, cc, dd);
}

// Leaves uiBatch on texture 0, so a caller that goes on with a picture or glyphs has to set its
// texture again.
void Renderer::Impl::outline(const Rect& r, float t, Color c, const UiTurns& turns) {
    uiBatch.setTexture(0);
    // No strip may be thicker than half the rect, or opposite sides would cross and the upright
    // ones get a negative height.
    t = std::min({t, r.width * 0.5f, r.height * 0.5f});
    quad({r.x, r.y, r.width, t}, 0, 0, 1, 1, c, turns);
    quad({r.x, r.yMax() - t, r.width, t}, 0, 0, 1, 1, c, turns);
    // The upright strips stop short of the level ones so that no corner is covered twice, which
    // would show with a see-through colour. For a 100 by 40 rect and t = 2 the level strips are
    // 100 by 2 and the upright ones 2 by 36.
    quad({r.x, r.y + t, t, r.height - 2 * t}, 0, 0, 1, 1, c, turns);
    quad({r.xMax() - t, r.y + t, t, r.height - 2 * t}, 0, 0, 1, 1, c, turns);
}

// Returns 0 for a sprite without pixels, which uiBatch draws as a flat colour. Otherwise the
// texture is built on first use and kept under the address of the pixel data, so sprites sharing
// their pixels share one texture.
GLuint Renderer::Impl::spriteTexture(const Sprite& s) {
    if (!s.pixels) {
        return 0;
    }
    const Sprite::Pixels* key = s.pixels.get();
    SpriteTexture& e = spriteTextures[key];
    // A new picture at the address of a freed one must not reuse the old texture.
    if (!e.texture || e.pixels.lock() != s.pixels) {
        auto t = std::make_shared<Texture2D>(s.pixels->width, s.pixels->height);
        t->name = s.name;
        t->wrapMode = WrapMode::Clamp;
        const auto& px = s.pixels->rgba;
        for (int y = 0; y < s.pixels->height; ++y) {
            for (int x = 0; x < s.pixels->width; ++x) {
                // Four bytes a pixel, row after row: in a picture 4 wide, pixel (1, 2) starts at
                // (2 * 4 + 1) * 4 = 36.
                size_t i = (static_cast<size_t>(y) * static_cast<size_t>(s.pixels->width) +
                            static_cast<size_t>(x)) *
                           4;
                t->setPixel32(x, y, {px[i], px[i + 1], px[i + 2], px[i + 3]});
            }
        }
        t->apply();
        e.texture = std::move(t);
        // Only a weak reference is kept, so the cache does not hold the picture in memory;
        // drawOverlay drops the entry once the picture is gone.
        e.pixels = s.pixels;
    }
    // Marked on every use, not just when built: drawOverlay measures from here how long the
    // texture has been idle.
    e.lastUsed = frame;
    return gpu.texture(*e.texture);
}

// Collects the turns that UiTurns::apply() makes, from the element outwards. The walk stops before
// the canvas's own object, whose rotation is not counted; without a canvas it goes up to the
// topmost parent.
UiTurns Renderer::Impl::turnsOf(const UiElement& e) const {
    UiTurns out;
    out.zoom = e.zoom;
    out.offset = e.zoomOffset;
    if (std::fabs(e.rotation) < 1e-4f) {
        return out;
    }
    const GameObject* root = e.canvas ? e.canvas->gameObject() : nullptr;
    for (const GameObject* o = e.object; o && o != root; o = o->parent()) {
        float deg = deltaAngle(0, o->transform().localEulerAngles().z);
        if (std::fabs(deg) < 1e-4f) {
            continue;
        }
        // The element's rect is already at hand in e; those of its ancestors are asked of the UI
        // system. An object without a RectTransform turns about its centre.
        Rect r = o == e.object ? e.rect : ui->screenRect(*o);
        Vec2 pivot{0.5f, 0.5f};
        if (const RectTransform* rt = o->getComponent<RectTransform>()) {
            pivot = rt->pivot;
        }
        float a = deg * kDeg2Rad;
        // The pivot is a fraction of the rect, made into a point here: x = 100, width 50 and pivot
        // 0.5 give 125. Sine and cosine are worked out once, as apply() needs them for every
        // corner.
        out.turns.push_back(
            {{r.x + r.width * pivot.x, r.y + r.height * pivot.y}, std::cos(a), std::sin(a)});
    }
    return out;
}

// Draws the picture, or a flat colour if the sprite has no pixels, cut down to the filled part.
// Horizontal grows from the left, Vertical from the bottom; with FillMethod::None the fill amount
// has no effect.
void Renderer::Impl::drawImage(const Rect& rect, const Image& im, Color tint,
                               const UiTurns& turns) {
    Color c = mul(im.color, tint);
    if (c.a <= 0 || rect.empty()) {
        return;
    }
    uiBatch.setTexture(spriteTexture(im.sprite));
    float fill = clampf(im.fillAmount, 0, 1);
    switch (im.fillMethod) {
        case FillMethod::None:
            quad(rect, 0, 0, 1, 1, c, turns);
            return;
        case FillMethod::Horizontal:
            if (fill > 0) {
                // The texture is cut at the same fraction as the rect, so the picture is uncovered
                // rather than squeezed: a fill of 0.25 on a rect 200 wide draws 50 pixels with u
                // from 0 to 0.25.
                quad({rect.x, rect.y, rect.width * fill, rect.height}, 0, 0, fill, 1, c, turns);
            }
            return;
        case FillMethod::Vertical:
            if (fill > 0) {
                quad({rect.x, rect.y, rect.width, rect.height * fill}, 0, 0, 1, fill, c, turns);
            }
            return;
        case FillMethod::Radial360:
            break;
    }
    if (fill <= 0) {
        return;
    }
    // A fan from the centre, starting at the top and sweeping `fill` of a full turn; the
    // rectangle's corners are points of the fan so its edges stay straight.
    Vec2 centre = rect.center();
    float hw = rect.width * 0.5f;
    float hh = rect.height * 0.5f;
    // The ray meets an upright side after tx and a level side after ty; the nearer one is where it
    // leaves. A ray almost parallel to a side gets a huge distance instead of a division by nearly
    // zero. In a square with half sides of 50, angle 0 gives ty = 50 and the middle of the top
    // edge.
    auto edgePoint = [&](float angle) {
        // Angle from the top, clockwise positive; the point where that ray leaves the rect.
        float dx = std::sin(angle), dy = std::cos(angle);
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    // Texture coordinates come from the point before it is turned, so the picture turns with its
    // rect and does not slide within it.
    auto vertex = [&](Vec2 p) {
        Vec2 q = turns.apply(p);
        float u = (p.x - rect.x) / rect.width;
        float v = (p.y - rect.y) / rect.height;
        return SpriteVertex{q.x, q.y, 0, u, v, c.r, c.g, c.b, c.a};
    };
    float sweep = fill * 2.0f * kPi;
    float corner = std::atan2(hw, hh);  // top-right corner, from the top
    // The four corners mirror each other about the vertical axis, so the same angles serve both
    // directions and `dir` only flips their sign.
    const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    std::vector<float> angles{0};
    for (float a : corners) {
        // Corners beyond the sweep are left out, and one exactly at its end too, as the sweep's
        // own end point is added below. In a square a fill of 0.25 sweeps 90 degrees: the angles
        // are 0, 45 and 90, which makes two triangles.
        if (a < sweep) {
            angles.push_back(a);
        }
    }
    angles.push_back(sweep);
    float dir = im.fillClockwise ? 1.0f : -1.0f;
    SpriteVertex mid = vertex(centre);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        SpriteVertex a = vertex(edgePoint(dir * angles[i]));
        SpriteVertex b = vertex(edgePoint(dir * angles[i + 1]));
        uiBatch.triangle(mid, a, b);
    }
}

// Draws only the fill and the handle. The handle is left out when the slider is not interactable,
// which makes it look like a plain bar.
void Renderer::Impl::drawSlider(const Rect& rect, const Slider& slider, const UiTurns& turns) {
    if (rect.empty()) {
        return;
    }
    uiBatch.setTexture(0);
    // The fill sits a little inside the track, so the track frames it.
    const float inset = std::min(3.0f, rect.height * 0.15f);
    const float t = slider.normalizedValue();
    const float inner = rect.width - 2 * inset;
    if (t > 0 && slider.fillColor.a > 0) {
        quad({rect.x + inset, rect.y + inset, inner * t, rect.height - 2 * inset}, 0, 0, 1, 1,
             slider.fillColor, turns);
    }
    if (slider.interactable && slider.handleColor.a > 0) {
        // The handle is half as wide as it is high and stands out above and below: a slider 20
        // high gets one of 14 by 28. Its centre is at the end of the fill, so at 0 and 1 it
        // reaches past the inset.
        const float side = rect.height * 1.4f;
        const float cx = rect.x + inset + inner * t;
        const float cy = rect.y + rect.height * 0.5f;
        quad({cx - side * 0.25f, cy - side * 0.5f, side * 0.5f, side}, 0, 0, 1, 1,
             slider.handleColor, turns);
    }
}

// Lays the glyphs out once and draws that layout several times: shadow, rim, then the face on top.
// These passes share one texture, so UiBatcher keeps them in the order given. Glyphs marked as
// boxes are drawn as plain frames instead, whether or not a font is loaded.
void Renderer::Impl::drawText(const Rect& rect, std::string_view text, float pixelSize, Color color,
                              TextAlignment align, const UiTurns& turns, const TextLook& look) {
    if (text.empty() || color.a <= 0) {
        return;
    }
    std::vector<PlacedGlyph> glyphs = layoutText(font, text, pixelSize, rect, align);
    if (font.loaded()) {
        uiBatch.setTexture(glyphTexture, true);
        // The shift is added before the turns, so shadow and rim turn and zoom together with the
        // text.
        auto pass = [&](Vec2 shift, Color c) {
            for (const PlacedGlyph& g : glyphs) {
                if (!g.box) {
                    Rect q = g.quad;
                    q.x += shift.x;
                    q.y += shift.y;
                    quad(q, g.u0, g.v0, g.u1, g.v1, c, turns);
                }
            }
        };
        if (look.shadow.a > 0) {
            // The shadow's alpha is multiplied by the text's, as is the rim's below, so both fade
            // out with the text.
            pass(look.shadowOffset,
                 {look.shadow.r, look.shadow.g, look.shadow.b, look.shadow.a * color.a});
        }
        if (look.outline.a > 0 && look.outlineWidth > 0) {
            // The rim: the glyphs laid round the text in eight directions; at low quality
            // the four slanting ones, which leave no gap in a rim a few pixels wide.
            const float w = look.outlineWidth;
            const Color c{look.outline.r, look.outline.g, look.outline.b, look.outline.a * color.a};
            const bool low = quality == RenderQuality::Low;
            // Step i stands for i * 45 degrees; low quality takes 1, 3, 5 and 7. With a width of
            // 2, step 1 moves the glyphs by about (1.41, 1.41).
            for (int i = low ? 1 : 0; i < 8; i += low ? 2 : 1) {
                const float a = static_cast<float>(i) * kPi / 4;
                pass({std::cos(a) * w, std::sin(a) * w}, c);
            }
        }
        pass({}, color);
    }
    // Comes after the glyph passes because outline() switches the batch to texture 0.
    for (const PlacedGlyph& g : glyphs) {
        if (g.box) {
            outline(g.quad, std::max(1.0f, pixelSize / 14), color, turns);
        }
    }
}

// Cuts the rect into three by three cells, so that the corners keep their shape while the sides
// and the middle stretch. `soft` draws the sides with the texture too, for shapes whose edges
// fade; `hollow` leaves out the middle cell.
void Renderer::Impl::roundedRect(const Rect& r, float radius, Color top, Color bottom,
                                 GLuint texture, const UiTurns& turns, bool soft, bool hollow) {
    if (r.empty()) {
        return;
    }
    // Held to half the shorter side, so the corner cells cannot overlap. At exactly half, the row
    // or column between them shrinks to nothing and cell() skips it.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const float xs[4] = {r.x, r.x + radius, r.xMax() - radius, r.xMax()};
    const float ys[4] = {r.y, r.y + radius, r.yMax() - radius, r.yMax()};
    // Each corner cell shows a quarter of the texture. The cells between them have 0.5 at both
    // ends, which stretches the texture's centre line along the side.
    const float ts[4] = {0, 0.5f, 0.5f, 1};
    // The colour depends on height alone, with `bottom` at r.y. In a rect 100 high, a vertex 10
    // above the bottom takes 10% of `top` and 90% of `bottom`.
    auto colourAt = [&](float y) {
        const float t = r.height > 0 ? (y - r.y) / r.height : 0;
        return Color{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                     bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
    };
    auto vertex = [&](int i, int j) {
        const Vec2 p = turns.apply({xs[i], ys[j]});
        const Color c = colourAt(ys[j]);
        return SpriteVertex{p.x, p.y, 0, ts[i], ts[j], c.r, c.g, c.b, c.a};
    };
    auto cell = [&](int i, int j) {
        // With a radius of 0 only the middle cell has any size, so a sharp rect comes down to two
        // triangles.
        if (ys[j + 1] - ys[j] <= 0 || xs[i + 1] - xs[i] <= 0) {
            return;
        }
        const SpriteVertex a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1),
                           d = vertex(i, j + 1);
        uiBatch.triangle(a, b, c);
        uiBatch.triangle(a, c, d);
    };
    // A sharp shape standing straight needs its texture only at the corners: the sides and
    // the middle are a flat colour, which a software renderer fills without blending.
    const bool flatSides = !soft && turns.straight();
    uiBatch.setTexture(flatSides ? 0 : texture);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const bool corner = i != 1 && j != 1;
            const bool middle = i == 1 && j == 1;
            if ((middle && hollow) || (corner && flatSides)) {
                continue;
            }
            cell(i, j);
        }
    }
    // The corners get a pass of their own because each change of texture starts a new op in
    // UiBatcher; taking the cells in plain order would switch back and forth along the rows.
    if (flatSides) {
        uiBatch.setTexture(texture);
        for (int j : {0, 2}) {
            for (int i : {0, 2}) {
                cell(i, j);
            }
        }
    }
}

// Draws an image that has no picture but some styling, from the back to the front: shadow, rim,
// fill. Radius, shadow and outline width are in canvas units and are multiplied by `scale`; the
// rect is in screen pixels already.
void Renderer::Impl::drawPlainImage(const Rect& rect, const Image& im, Color tint, float scale,
                                    bool pressed, const UiTurns& turns) {
    const Color c = mul(im.color, tint);
    if (c.a <= 0 || rect.empty()) {
        return;
    }
    const float radius = im.cornerRadius * scale;
    // At low quality no shadow: its soft rim round every button and card is blended over
    // the picture pixel by pixel, about a tenth of a menu's frame on a software renderer.
    if (im.shadow > 0 && quality != RenderQuality::Low) {
        // A soft shadow a little below, smaller while the button is held down.
        const float depth = im.shadow * scale * (pressed ? 0.4f : 1.0f);
        // Wider by 0.6 of the depth on either side and moved down: at depth 10 the shadow shows 6
        // at the left and right and 13 below, while its top edge stays 1 under the button's.
        Rect sh{rect.x - depth * 0.6f, rect.y - depth * 1.3f, rect.width + depth * 1.2f,
                rect.height + depth * 1.2f};
        const Color dark{0, 0, 0, 0.32f * c.a};
        // Its middle lies under the button, which hides it unless it is see-through.
        roundedRect(sh, radius + depth * 1.5f, dark, dark, gpu.texture(*puff), turns, true,
                    c.a >= 1);
    }
    const float g = clampf(im.gradient, 0, 1) * 0.5f;
    // Moves a colour towards white for a positive `by` and towards black for a negative one,
    // leaving alpha alone. At full gradient g is 0.5, so a channel of 0.6 becomes 0.8 at the lit
    // end and 0.3 at the dark end.
    auto lit = [g](Color k, float by) {
        return by >= 0 ? Color{k.r + (1 - k.r) * g * by, k.g + (1 - k.g) * g * by,
                               k.b + (1 - k.b) * g * by, k.a}
                       : Color{k.r * (1 + g * by), k.g * (1 + g * by), k.b * (1 + g * by), k.a};
    };
    Rect fill = rect;
    float fillRadius = radius;
    if (im.outlineWidth > 0 && im.outlineColor.a > 0) {
        // The rim takes only the tint's alpha: it fades with the element but keeps its own colour
        // when the button is pressed or disabled.
        const Color rim = mul(im.outlineColor, {1, 1, 1, tint.a});
        // Only its edge shows round the fill drawn over it.
        roundedRect(rect, radius, rim, rim, radius > 0 ? gpu.texture(*disc) : 0, turns, false,
                    c.a >= 1);
        const float w = im.outlineWidth * scale;
        fill = {rect.x + w, rect.y + w, rect.width - 2 * w, rect.height - 2 * w};
        // Taking the rim's width off the radius keeps both curves round the same centre, so the
        // rim is equally wide at the corners.
        fillRadius = std::max(0.0f, radius - w);
    }
    // Pressed, the light comes from below: the button looks pushed in.
    const float by = pressed ? -1.0f : 1.0f;
    roundedRect(fill, fillRadius, lit(c, by), lit(c, -by), fillRadius > 0 ? gpu.texture(*disc) : 0,
                turns);
}

// Gathers the canvases' elements in the order laidOut() gives, then the focus ring, then the
// full-screen pictures, which therefore cover both. Nothing reaches the screen until drawOverlay
// calls uiBatch.draw().
void Renderer::Impl::drawUi(float screenW, float screenH) {
    if (!ui || !input) {
        return;
    }
    // One layout for the drawing and the focus ring: nothing here changes the UI.
    const UiSystem::LayoutHold hold(*ui);
    // A held button sinks a little, with everything on it.
    const GameObject* pressedRoot = nullptr;
    float pressedShift = 0;
    for (const UiElement& e : ui->laidOut()) {
        uiBatch.beginElement();
        const GameObject& o = *e.object;
        // Brings sizes given in canvas units, such as font size, corner radius and outline width,
        // to screen pixels. e.rect needs no such step.
        const float k =
            e.canvas ? e.canvas->scaleFactor(input->screenWidth(), input->screenHeight()) : 1.0f;
        Color tint = Color::white();
        if (const Button* b = o.getComponent<Button>(); b && b->enabled() && !b->interactable) {
            tint = kDisabledTint;
        }
        tint.a *= e.alpha;
        if (tint.a <= 0) {
            continue;
        }
        // Climbs from this element to see whether it still hangs under the held button. The first
        // one that does not ends the press, so this relies on a button's descendants following it
        // directly in laidOut().
        if (pressedRoot) {
            const GameObject* up = o.parent();
            while (up && up != pressedRoot) {
                up = up->parent();
            }
            if (!up) {
                pressedRoot = nullptr;
            }
        }
        bool pressed = false;
        // Asked only while no held button is open, so something pressed inside another pressed
        // element does not sink twice.
        if (!pressedRoot && ui->isPressed(o)) {
            pressedRoot = &o;
            pressedShift = std::max(1.0f, 2.5f * k);
            pressed = true;
        }
        UiTurns turns = turnsOf(e);
        if (pressedRoot) {
            // The offset is added after the zoom, so the shift has to be zoomed here: 2.5 pixels
            // at zoom 2 become 5. Children sink with the button, but only the button itself gets
            // the pressed tint.
            turns.offset.y -= pressedShift * turns.zoom;
            if (pressed) {
                tint = mul(tint, kPressedTint);
            }
        }
        bool drew = false;
        for (const Image* im : o.getComponents<Image>()) {
            if (im->enabled()) {
                // Styling is drawn only for an image without pixels and without a fill method; any
                // other goes through drawImage, which ignores corner radius, gradient, outline and
                // shadow.
                const bool styled = !im->sprite.pixels && im->fillMethod == FillMethod::None &&
                                    (im->cornerRadius > 0 || im->gradient > 0 ||
                                     im->outlineWidth > 0 || im->shadow > 0);
                if (styled) {
                    drawPlainImage(e.rect, *im, tint, k, pressedRoot != nullptr, turns);
                } else {
                    drawImage(e.rect, *im, tint, turns);
                }
                drew = true;
                // A picture known only by name shows its name, unless a label covers it.
                if (!im->sprite.pixels && !im->sprite.name.empty() && !ui->findText(o)) {
                    drawText(e.rect, im->sprite.name, kSpriteNameSize * k,
                             {0.2f, 0.2f, 0.2f, 0.8f * im->color.a * tint.a},
                             TextAlignment::MiddleCenter, turns);
                }
            }
        }
        for (const Slider* sl : o.getComponents<Slider>()) {
            if (sl->enabled()) {
                drawSlider(e.rect, *sl, turns);
                drew = true;
            }
        }
        for (const Text* t : o.getComponents<Text>()) {
            if (t->enabled()) {
                TextLook look;
                look.outline = t->outlineColor;
                look.outlineWidth = t->outlineWidth * k;
                look.shadow = t->shadowColor;
                look.shadowOffset = t->shadowOffset * k;
                drawText(e.rect, t->text, static_cast<float>(t->fontSize) * k,
                         {t->color.r, t->color.g, t->color.b, t->color.a * tint.a}, t->alignment,
                         turns, look);
                drew = true;
            }
        }
        // Counts the element once, however many components it drew.
        if (drew) {
            ++stats.uiElements;
        }
    }
    if (UiFocus::View focus = ui->focus().peek(); focus.visible) {
        // The ring is sized by the screen's area and not by a canvas: 1280 by 720 gives 1, and
        // 2560 by 1440 gives 2.
        const float k = input->screenHeight() > 0
                            ? std::sqrt(static_cast<float>(input->screenWidth()) *
                                        static_cast<float>(input->screenHeight()) / (1280.0f * 720))
                            : 1.0f;
        float radius = 0;
        if (focus.object) {
            if (const Image* im = focus.object->getComponent<Image>()) {
                radius = im->cornerRadius * k;
            }
        }
        uiBatch.beginElement();
        drawFocus(focus.rect, radius, k);
    }
    for (const FullScreenDraw& f : ui->fullScreenDraws()) {
        uiBatch.beginElement();
        uiBatch.setTexture(spriteTexture(f.sprite));
        uiBatch.rect(0, 0, screenW, screenH, 0, 0, 1, 1, f.color);
    }
}

void Renderer::Impl::drawFocus(const Rect& element, float radius, float scale) {
    // A bright ring round the element, following its rounded corners, with a dark rim
    // inside it so it reads on light buttons too.
    const UiTurns none;
    const float ring = std::max(3.0f, 5.0f * scale);
    const float gap = std::max(2.0f, 4.0f * scale);
    // The ring texture is a quarter of its radius wide: the corners are made to fit.
    const float outerRadius = std::max(radius + gap + ring, ring * 4);
    const float out = gap + ring;
    const Rect outer{element.x - out, element.y - out, element.width + 2 * out,
                     element.height + 2 * out};
    // Drawn soft, so the sides take their band from the texture as the corners do, and hollow, so
    // the element stays visible. `this->ring` is the texture; the plain name is the width above.
    roundedRect(outer, outerRadius, kFocusRing, kFocusRing, gpu.texture(*this->ring), none, true,
                true);
    const float edge = std::max(1.0f, 2.0f * scale);
    const Rect inner{outer.x + ring, outer.y + ring, outer.width - 2 * ring,
                     outer.height - 2 * ring};
    roundedRect(inner, std::max(edge * 4, outerRadius - ring), kFocusEdge, kFocusEdge,
                gpu.texture(*this->ring), none, true, true);
}

// Works in framebuffer pixels, unlike drawUi, so drawOverlay draws it with a matrix of its own.
// Banners come first; a full-screen ad is opaque and covers them.
void Renderer::Impl::drawAds(int width, int height) {
    if (!ads) {
        return;
    }
    const UiTurns none;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // 18 pixels at a height of 720, in proportion otherwise, but never under 10: a height of 360
    // would give 9 and gets 10.
    const float textSize = std::max(10.0f, 18.0f * h / 720.0f);
    auto toRect = [](PixelRect p) {
        return Rect{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
                    static_cast<float>(p.height)};
    };
    for (int i = 0; i < kBannerSlotCount; ++i) {
        auto slot = static_cast<BannerSlot>(i);
        if (!ads->bannerVisible(slot)) {
            continue;
        }
        Rect r = toRect(bannerRect(slot, width, height));
        uiBatch.beginElement();
        uiBatch.setTexture(0);
        quad(r, 0, 0, 1, 1, {0.95f, 0.95f, 0.88f, 1}, none);
        outline(r, 2, {0.3f, 0.3f, 0.3f, 1}, none);
        drawText(r, "Ad: " + bannerLabel(slot), textSize, {0.2f, 0.2f, 0.2f, 1},
                 TextAlignment::MiddleCenter, none);
    }
    bool inter = ads->interstitialShowing();
    bool rewarded = ads->rewardedShowing();
    if (!inter && !rewarded) {
        return;
    }
    Rect full{0, 0, w, h};
    uiBatch.beginElement();
    uiBatch.setTexture(0);
    quad(full, 0, 0, 1, 1, {0.08f, 0.08f, 0.12f, 1}, none);
    std::string title = rewarded ? "Rewarded video" : "Interstitial ad";
    drawText(full, title, textSize * 2.5f, Color::white(), TextAlignment::MiddleCenter, none);
    Rect close = toRect(adCloseRect(width, height));
    // How to close it without a pointer.
    const bool counting = rewarded && ads->rewardedSecondsLeft() > 0;
    const char* keys = counting   ? "Esc or the pad's B: close without the reward"
                       : rewarded ? "Enter or the pad's A: collect the reward"
                                  : "Esc, Enter or the pad's B: close";
    drawText({0, h * 0.08f, w, textSize * 2}, keys, textSize, {0.75f, 0.75f, 0.8f, 1},
             TextAlignment::MiddleCenter, none);
    // Until the time is up, the seconds left stand in a frame where the X will be.
    if (counting) {
        drawText(close, std::to_string(ads->rewardedSecondsLeft()), textSize * 1.4f, Color::white(),
                 TextAlignment::MiddleCenter, none);
        outline(close, 2, Color::white(), none);
        return;
    }
    // drawText has left the batch on its own texture, so the flat box needs 0 set again.
    uiBatch.setTexture(0);
    quad(close, 0, 0, 1, 1, {0.85f, 0.85f, 0.85f, 1}, none);
    drawText(close, "X", textSize * 1.4f, {0.1f, 0.1f, 0.1f, 1}, TextAlignment::MiddleCenter, none);
}

// Draws everything that lies over the scene, in two batches: the UI in the input's screen units,
// then the ads in framebuffer pixels.
void Renderer::Impl::drawOverlay(const Engine& /*engine*/, int width, int height) {
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Alpha has factors of its own so that an opaque framebuffer stays opaque: drawing 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75. UiBatcher only switches
    // blending on and off and relies on this function being set.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // The UI is laid out for the input's screen and stretched over the framebuffer.
    float screenW = input ? static_cast<float>(input->screenWidth()) : static_cast<float>(width);
    float screenH = input ? static_cast<float>(input->screenHeight()) : static_cast<float>(height);
    drawUi(screenW, screenH);
    // One draw() takes a single matrix for all it has gathered, so the UI has to go out before
    // drawAds adds its triangles. runs() covers only the latest draw(), hence the count is read
    // after each and added up.
    uiBatch.draw(batch, Mat4::pixels(screenW, screenH));
    stats.uiDrawCalls = uiBatch.runs();

    // Ads sit above the game in the framebuffer's own pixels.
    drawAds(width, height);
    uiBatch.draw(batch, Mat4::pixels(static_cast<float>(width), static_cast<float>(height)));
    stats.uiDrawCalls += uiBatch.runs();

    // Sprite textures whose pictures were not drawn for a while are let go.
    for (auto it = spriteTextures.begin(); it != spriteTextures.end();) {
        if (frame - it->second.lastUsed > GpuCache::kKeepFrames || it->second.pixels.expired()) {
            it = spriteTextures.erase(it);
        } else {
            ++it;
        }
    }
    gl::Disable(GL_BLEND);
}

}  // namespace fg
