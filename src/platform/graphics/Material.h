#pragma once
// A material: colour times main texture. Materials are shared through std::shared_ptr, so
// changing a shared material changes every renderer that uses it (the garage repaints the
// tractor everywhere at once); MeshRenderer::material() hands out a per-object copy instead.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/graphics/Texture.h"

namespace fg {

/// Ground that blends surfaces by a map: the material's own texture and colour are the
/// first surface, and `layers` are laid over it where the map's red, green and blue
/// channels say (their sum at most 1; what is left is the first surface). Each surface
/// repeats `tiling` times per unit of the mesh's texture coordinates, the map once over
/// `mapScale` of them from `mapOffset`.
struct SurfaceBlend {
    std::shared_ptr<Texture2D> map;
    Vec2 mapScale{1, 1};
    Vec2 mapOffset{0, 0};
    std::array<std::shared_ptr<Texture2D>, 3> layers;
    /// Each layer's tint; a renderer that cannot afford the layers' own textures draws
    /// them in these colours with the grain of the first surface.
    std::array<Color, 3> layerColors{Color::white(), Color::white(), Color::white()};
    std::array<float, 4> tiling{1, 1, 1, 1};
};

class Material {
public:
    Material() = default;
    explicit Material(Color c, std::shared_ptr<Texture2D> texture = nullptr)
        : color(c), mainTexture(std::move(texture)) {}

    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    /// Texture coordinates are scaled, then offset (a field texture tiled 4 times: scale 4).
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    /// Blended with what is behind it (by colour alpha x texture alpha), drawn after the
    /// opaque objects; otherwise opaque.
    bool transparent = false;
    /// Ignores the lights (signs, screens, sky): shows colour x texture as it is.
    bool unlit = false;
    /// Blends surfaces by a map (the terrain); shared, like the textures.
    std::shared_ptr<const SurfaceBlend> blend;

    /// Texture properties by the names content uses; "_MainTex" is the main texture.
    /// Unknown names are ignored / read as none.
    void setTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> getTexture(std::string_view property) const;
    /// Colour properties; "_Color" is the main colour.
    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property) const;
};

}  // namespace fg
