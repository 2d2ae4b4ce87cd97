#include "render/ShadowMap.h"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

const char* kCasterVertex = R"(
in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";

const char* kCasterFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

/// Metres the box reaches back towards the sun past the view, so that what stands between
/// the sun and the view (a tall tree behind the camera) still throws its shadow into it.
constexpr float kReachBack = 120;

}  // namespace

ShadowMap::~ShadowMap() {
    free();
}

void ShadowMap::free() {
    if (!gl::loaded()) {
        fbo_ = depth_ = 0;
        return;
    }
    if (fbo_) {
        gl::DeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
    if (depth_) {
        gl::DeleteTextures(1, &depth_);
        depth_ = 0;
    }
}

bool ShadowMap::init(bool es, std::string* err) {
    if (!caster_.build(kCasterVertex, kCasterFragment, {{0, "aPos"}}, es, err)) {
        return false;
    }
    viewProjLoc_ = caster_.uniform("uViewProj");
    modelLoc_ = caster_.uniform("uModel");
    return true;
}

bool ShadowMap::resize(int size, std::string* err) {
    if (size == size_ && fbo_) {
        return true;
    }
    free();
    size_ = size;
    gl::GenTextures(1, &depth_);
    gl::BindTexture(GL_TEXTURE_2D, depth_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    // Compared in the lookup, and filtered: each lookup is already a 2 x 2 blend of
    // comparisons, so even a single tap has a soft edge.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        if (err) {
            *err = "the shadow map's framebuffer is not complete";
        }
        free();
        return false;
    }
    return true;
}

void ShadowMap::fit(Vec3 eye, Vec3 forward, Vec3 up, float fovDeg, float aspect, float distance,
                    Vec3 lightDir) {
    // A sphere round the slice of the view from the camera out to `distance`: its size does
    // not change as the camera turns, so neither does the box's.
    const float tanY = std::tan(fovDeg * 0.5f * kDeg2Rad);
    const float tanX = tanY * aspect;
    const float farDiag = distance * std::sqrt(1 + tanX * tanX + tanY * tanY);
    const float mid = distance * 0.5f;
    const Vec3 centre = eye + forward.normalized() * mid;
    const float radius =
        std::max(std::sqrt(mid * mid + (farDiag * farDiag - distance * distance)), mid) * 1.02f;
    (void)up;

    const Vec3 dir = lightDir.normalized();
    const Quat toLight =
        Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    // The sun's frame: z along its light, x and y across the map.
    const Mat4 rotation = Mat4::trs({}, toLight, Vec3::one()).inverse();
    Vec3 c = rotation.transformPoint(centre);
    // Whole texels only, so the shadows do not crawl as the box follows the camera.
    halfSize_ = radius;
    texel_ = 2 * radius / static_cast<float>(std::max(size_, 1));
    c.x = std::floor(c.x / texel_) * texel_;
    c.y = std::floor(c.y / texel_) * texel_;
    depthRange_ = 2 * radius + kReachBack;
    // The view looks along +z of the light frame from behind the sphere.
    lightView_ = Mat4::translation({-c.x, -c.y, -(c.z - radius - kReachBack)}) * rotation;
    Mat4 proj;
    proj.at(0, 0) = 1.0f / radius;
    proj.at(1, 1) = 1.0f / radius;
    proj.at(2, 2) = 2.0f / depthRange_;
    proj.at(2, 3) = -1;
    viewProj_ = proj * lightView_;
    Mat4 bias;
    bias.at(0, 0) = bias.at(1, 1) = bias.at(2, 2) = 0.5f;
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    textureMatrix_ = bias * viewProj_;
}

bool ShadowMap::touches(Vec3 centre, float radius) const {
    const Vec3 p = lightView_.transformPoint(centre);
    return std::fabs(p.x) <= halfSize_ + radius && std::fabs(p.y) <= halfSize_ + radius &&
           p.z >= -radius && p.z <= depthRange_ + radius;
}

void ShadowMap::begin() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::Viewport(0, 0, size_, size_);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // The sides facing away from the sun, pushed back a little: a surface does not shadow
    // itself where it faces the light.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_FRONT);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    caster_.use();
    gl::UniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, viewProj_.m);
}

void ShadowMap::draw(const Mat4& model, GLsizei count, const void* offset, bool mirrored,
                     GLenum indexType) {
    gl::FrontFace(mirrored ? GL_CCW : GL_CW);
    gl::UniformMatrix4fv(modelLoc_, 1, GL_FALSE, model.m);
    gl::DrawElements(GL_TRIANGLES, count, indexType, offset);
}

void ShadowMap::end(GLuint restore, int width, int height) {
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    gl::BindFramebuffer(GL_FRAMEBUFFER, restore);
    gl::Viewport(0, 0, width, height);
}

}  // namespace fg
