#pragma once
// The programs the world is lit with, one per set of features a surface needs: the sun's
// shadow (four soft taps or nine), distance fog, and the terrain's blend of surfaces (its
// layers as flat colours on the grain of the first, or in their own textures). A software
// renderer runs every line of a shader for every pixel, so each program holds only what it
// needs; programs are built on first use. Also the sky's program.

#include <map>
#include <memory>
#include <string>

#include "render/Shader.h"

namespace fg {

/// What a surface's program does beyond light and colour.
struct WorldVariant {
    int shadowTaps = 0;  // 0: no shadows, 1, 4 or 9 lookups of the shadow map
    bool fog = false;
    int terrain = 0;         // 0: none, 1: layers as colours, 2: layers as textures
    bool instanced = false;  // copies placed by a matrix each (attribute kInstanceLocation)
    auto operator<=>(const WorldVariant&) const = default;
};

struct WorldProgram {
    ShaderProgram program;
    GLint model = -1, normalMatrix = -1, viewProj = -1, color = -1, tex = -1, uvTransform = -1;
    GLint ambient = -1, groundAmbient = -1, lightCount = -1, lightDir = -1, lightColor = -1;
    GLint lightPos = -1, lightCone = -1, unlit = -1;
    GLint sun = -1, shadowMap = -1, shadowMatrix = -1, shadow = -1, receive = -1;
    GLint eye = -1, fogColor = -1, fog = -1;
    GLint map = -1, layers[3] = {-1, -1, -1}, mapTransform = -1, tiling = -1, layerColor = -1;
    GLint baseBrightness = -1;
};

class WorldShaders {
public:
    /// The first of the four attribute locations of an instance's matrix.
    static constexpr unsigned kInstanceLocation = 3;
    /// Texture units: the surface's texture, the shadow map, the terrain's map and layers.
    static constexpr int kTexUnit = 0;
    static constexpr int kShadowUnit = 1;
    static constexpr int kMapUnit = 2;
    static constexpr int kLayerUnit = 3;  // and the two after it

    void setEs(bool es) { es_ = es; }
    /// The program of a variant, built on first use; nullptr with the reason in `err`.
    WorldProgram* get(const WorldVariant& v, std::string* err);
    /// The sky's program (a full-screen triangle), built on first use.
    ShaderProgram* sky(std::string* err);
    void clear() {
        programs_.clear();
        sky_.reset();
    }

private:
    bool es_ = false;
    std::map<WorldVariant, std::unique_ptr<WorldProgram>> programs_;
    std::unique_ptr<ShaderProgram> sky_;
};

}  // namespace fg
