#pragma once
// The programs the world is drawn with, one for each kind of surface and set of lights: a
// software renderer runs every branch of a shader for every pixel, so each program holds
// only what its surfaces need (no texture fetch for a flat colour, no lighting for signs,
// exactly as many light terms as there are lights, the sun's shadow in one soft lookup or
// nine, distance haze, the terrain's blend of surfaces as flat colours on the grain of the
// first or in their own textures). Programs are built on first use. Also the sky's program.

#include <compare>
#include <map>
#include <memory>
#include <string>

#include "render/Shader.h"

namespace fg {

/// What a surface needs of its program.
struct LitVariant {
    bool textured = false;
    bool unlit = false;
    int directional = 0;  // directional lights besides a shadowing sun, 0..kMaxLights
    int spots = 0;        // spot lights, 0..kMaxLights
    int shadowTaps = 0;   // the sun's shadow: 0 none, 1 one filtered lookup, 9 nine
    bool fog = false;
    int terrain = 0;  // 0: none, 1: the layers as colours, 2: the layers as textures
    auto operator<=>(const LitVariant&) const = default;
};

class LitShaders {
public:
    /// Lights one program can take.
    static constexpr int kMaxLights = 4;
    /// Vertex attribute locations: position, normal, texture coordinate, and the model matrix
    /// of the instance drawn (four columns, one per location from kModelLocation).
    static constexpr unsigned kPositionLocation = 0;
    static constexpr unsigned kNormalLocation = 1;
    static constexpr unsigned kUvLocation = 2;
    static constexpr unsigned kModelLocation = 3;
    /// Texture units: the surface's texture, the shadow map, the terrain's map and layers.
    static constexpr int kTexUnit = 0;
    static constexpr int kShadowUnit = 1;
    static constexpr int kMapUnit = 2;
    static constexpr int kLayerUnit = 3;  // and the two after it

    struct Program {
        ShaderProgram program;
        GLint viewProj = -1, color = -1, tex = -1, uvTransform = -1, ambient = -1;
        GLint groundAmbient = -1;
        GLint dirDirection = -1, dirColor = -1;
        GLint spotPosition = -1, spotDirection = -1, spotColor = -1, spotCone = -1;
        GLint sunDirection = -1, sunColor = -1, shadowMatrix = -1, shadow = -1, receive = -1;
        GLint eye = -1, fogColor = -1, fog = -1;
        GLint mapTransform = -1, tiling = -1, layerColor = -1, baseBrightness = -1;
        /// The camera pass whose view and lights the program holds.
        uint64_t pass = 0;
    };

    void setEs(bool es) { es_ = es; }
    /// The program of a variant, built on first use; nullptr with the reason in `err` when
    /// it does not compile.
    Program* get(const LitVariant& v, std::string* err);
    /// The sky's program (one triangle over the screen), built on first use.
    ShaderProgram* sky(std::string* err);
    /// Frees every program (the context is current).
    void clear() {
        programs_.clear();
        sky_.reset();
    }

private:
    bool es_ = false;
    std::map<LitVariant, std::unique_ptr<Program>> programs_;
    std::unique_ptr<ShaderProgram> sky_;
};

}  // namespace fg
