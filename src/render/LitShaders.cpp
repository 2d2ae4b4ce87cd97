#include "render/LitShaders.h"

namespace fg {

namespace {

// The sun and other directional lights are worked out at the vertices and blended across
// the triangle (on flat faces exactly as per pixel, on curved ones nearly so); spot lights,
// whose cones have sharp edges, per pixel.
const char* kVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
#if !UNLIT
uniform vec3 uAmbient;
out vec3 vLight;
#endif
#if DIRECTIONAL > 0
uniform vec3 uDirDirection[DIRECTIONAL];
uniform vec3 uDirColor[DIRECTIONAL];
#endif
#if SPOTS > 0
out vec3 vNormal;
out vec3 vWorld;
#endif
#if TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
#if !UNLIT
    // Normals turn with the inverse transpose of the model matrix; its cofactor matrix
    // points the same way (turned round for a mirrored model) and needs no division.
    vec3 c0 = aModel[0].xyz;
    vec3 c1 = aModel[1].xyz;
    vec3 c2 = aModel[2].xyz;
    vec3 x12 = cross(c1, c2);
    mat3 cofactor = mat3(x12, cross(c2, c0), cross(c0, c1));
    vec3 normal = cofactor * aNormal * sign(dot(c0, x12));
    vLight = uAmbient;
#endif
#if DIRECTIONAL > 0
    vec3 n = normalize(normal);
    for (int i = 0; i < DIRECTIONAL; ++i) {
        vLight += uDirColor[i] * max(dot(n, -uDirDirection[i]), 0.0);
    }
#endif
#if SPOTS > 0
    vNormal = normal;
    vWorld = world.xyz;
#endif
#if TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
uniform vec4 uColor;
#if TEXTURED
uniform sampler2D uTex;
in vec2 vUv;
#endif
#if !UNLIT
in vec3 vLight;
#endif
#if SPOTS > 0
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 uSpotPosition[SPOTS];
uniform vec3 uSpotDirection[SPOTS];
uniform vec3 uSpotColor[SPOTS];
// x: cosine of the cone's half angle, y: of the start of its edge, z: range.
uniform vec3 uSpotCone[SPOTS];
#endif
out vec4 fragColor;
void main() {
    vec4 base = uColor;
#if TEXTURED
    base = base * texture(uTex, vUv);
#endif
#if UNLIT
    fragColor = base;
#else
    vec3 light = vLight;
#if SPOTS > 0
    vec3 n = normalize(vNormal);
    for (int i = 0; i < SPOTS; ++i) {
        vec3 toPoint = vWorld - uSpotPosition[i];
        float d = length(toPoint);
        float k = clamp(1.0 - (d / uSpotCone[i].z) * (d / uSpotCone[i].z), 0.0, 1.0);
        vec3 l = toPoint / max(d, 1e-4);
        float cone = smoothstep(uSpotCone[i].x, uSpotCone[i].y, dot(l, uSpotDirection[i]));
        light += uSpotColor[i] * max(dot(n, -l), 0.0) * k * k * cone;
    }
#endif
    fragColor = vec4(base.rgb * light, base.a);
#endif
}
)";

}  // namespace

LitShaders::Program* LitShaders::get(const LitVariant& asked, std::string* err) {
    LitVariant v = asked;
    if (v.unlit) {
        v.directional = v.spots = 0;  // one unlit program whatever the lights
    }
    auto& slot = programs_[v];
    if (slot) {
        return slot.get();
    }
    const std::string defines = "#define TEXTURED " + std::to_string(v.textured ? 1 : 0) +
                                "\n#define UNLIT " + std::to_string(v.unlit ? 1 : 0) +
                                "\n#define DIRECTIONAL " + std::to_string(v.directional) +
                                "\n#define SPOTS " + std::to_string(v.spots) + "\n";
    const std::string vs = defines + kVertex;
    const std::string fs = defines + kFragment;
    auto p = std::make_unique<Program>();
    if (!p->program.build(vs.c_str(), fs.c_str(),
                          {{kPositionLocation, "aPos"},
                           {kNormalLocation, "aNormal"},
                           {kUvLocation, "aUv"},
                           {kModelLocation, "aModel"}},
                          es_, err)) {
        programs_.erase(v);
        return nullptr;
    }
    const ShaderProgram& s = p->program;
    p->viewProj = s.uniform("uViewProj");
    p->color = s.uniform("uColor");
    p->tex = s.uniform("uTex");
    p->uvTransform = s.uniform("uUvTransform");
    p->ambient = s.uniform("uAmbient");
    p->dirDirection = s.uniform("uDirDirection");
    p->dirColor = s.uniform("uDirColor");
    p->spotPosition = s.uniform("uSpotPosition");
    p->spotDirection = s.uniform("uSpotDirection");
    p->spotColor = s.uniform("uSpotColor");
    p->spotCone = s.uniform("uSpotCone");
    slot = std::move(p);
    return slot.get();
}

}  // namespace fg
