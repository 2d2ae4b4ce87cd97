#pragma once
// The sun's shadow map: once a frame, the depth of everything that casts a shadow as the
// sun sees it, in a square box that follows the main camera; the world pass then compares
// each pixel against it. The box is fitted round a sphere about the part of the camera's
// view nearest it and moved only in whole texels, so shadows stay still as the camera turns
// and moves.

#include <string>

#include "platform/core/Matrix.h"
#include "render/Gl.h"
#include "render/Shader.h"

namespace fg {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Builds the caster program; false with the reason in `err`.
    bool init(bool es, std::string* err);
    /// Makes (or remakes) the depth texture of `size` x `size` texels.
    bool resize(int size, std::string* err);
    int size() const { return size_; }

    /// Fits the box for a camera at `eye` looking along `forward` with a vertical field of
    /// view `fovDeg` and `aspect`, covering its view out to `distance` metres, lit along
    /// `lightDir` (the way the light travels).
    void fit(Vec3 eye, Vec3 forward, Vec3 up, float fovDeg, float aspect, float distance,
             Vec3 lightDir);
    /// The sun's view and projection, and the same mapped into the texture's 0..1.
    const Mat4& lightViewProj() const { return viewProj_; }
    const Mat4& textureMatrix() const { return textureMatrix_; }
    /// World units one texel covers.
    float texelSize() const { return texel_; }
    /// Whether a sphere (world centre and radius) lies in the box, so it may cast.
    bool touches(Vec3 centre, float radius) const;

    /// Starts drawing casters into the map (its framebuffer bound, depth cleared).
    void begin();
    /// Draws one caster: `model` times the vertices of the bound vertex array's range.
    void draw(const Mat4& model, GLsizei count, const void* offset, bool mirrored,
              GLenum indexType = GL_UNSIGNED_INT);
    /// Back to the framebuffer `restore` of `width` x `height`.
    void end(GLuint restore, int width, int height);
    GLuint texture() const { return depth_; }
    bool ready() const { return fbo_ != 0; }

private:
    void free();

    ShaderProgram caster_;
    GLint viewProjLoc_ = -1, modelLoc_ = -1;
    GLuint fbo_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
    Mat4 viewProj_;
    Mat4 textureMatrix_;
    Mat4 lightView_;
    float texel_ = 0;
    float halfSize_ = 0;
    float depthRange_ = 0;
};

}  // namespace fg
