#pragma once
// The programs the world is drawn with, one for each kind of surface and set of lights: a
// software renderer runs every branch of a shader for every pixel, so each program holds
// only what its surfaces need (no texture fetch for a flat colour, no lighting for signs,
// exactly as many light terms as there are lights). Programs are built on first use.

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
    int directional = 0;  // directional lights, 0..kMaxLights
    int spots = 0;        // spot lights, 0..kMaxLights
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

    struct Program {
        ShaderProgram program;
        GLint viewProj = -1, color = -1, tex = -1, uvTransform = -1, ambient = -1;
        GLint dirDirection = -1, dirColor = -1;
        GLint spotPosition = -1, spotDirection = -1, spotColor = -1, spotCone = -1;
        /// The camera pass whose view and lights the program holds.
        uint64_t pass = 0;
    };

    void setEs(bool es) { es_ = es; }
    /// The program of a variant, built on first use; nullptr with the reason in `err` when
    /// it does not compile.
    Program* get(const LitVariant& v, std::string* err);
    /// Frees every program (the context is current).
    void clear() { programs_.clear(); }

private:
    bool es_ = false;
    std::map<LitVariant, std::unique_ptr<Program>> programs_;
};

}  // namespace fg
