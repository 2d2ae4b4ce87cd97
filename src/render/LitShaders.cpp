/*
 * Keeps the GLSL text for lit surfaces and for the sky, and turns it into programs on demand.
 * get() reduces a variant to its shared form, looks it up in `programs_`, and on a miss compiles
 * the common text behind a block of #defines, records the uniform locations and sets the sampler
 * units once. The values passed from vertex to fragment stage stand under the same #if in both
 * texts, so the two must change together. sky() does likewise for a single fixed pair. setEs() has
 * to come before the first build, since a finished program is not rebuilt, and building needs a
 * current context.
 */
#include "render/LitShaders.h"

namespace fg {

namespace {

// The sun and other directional lights are worked out at the vertices and blended across
// the triangle (on flat faces exactly as per pixel, on curved ones nearly so); spot lights,
// whose cones have sharp edges, per pixel. A shadowing sun's light comes to the pixel on its
// own, to be dimmed there by the shadow map; the haze is worked out at the vertices too.
const char* kVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
#if !UNLIT
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
out vec3 vLight;
#endif
#if DIRECTIONAL > 0
uniform vec3 uDirDirection[DIRECTIONAL];
uniform vec3 uDirColor[DIRECTIONAL];
#endif
#if SHADOW_TAPS > 0
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform mat4 uShadowMatrix;
// x: texel of the map in 0..1, y: strength, z: the normal offset in metres
uniform vec4 uShadow;
out vec3 vSun;
out vec3 vShadow;
#endif
#if FOG
uniform vec3 uEye;
uniform vec2 uFog;
out float vFog;
#endif
#if SPOTS > 0
out vec3 vNormal;
out vec3 vWorld;
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if TERRAIN > 0
out vec2 vRawUv;
#endif
#if TERRAIN == 1
// Low quality reads the blend map at the vertices: one texture fetch less for every pixel.
uniform sampler2D uMap;
uniform vec4 uMapTransform;
out vec3 vWeights;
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
    vec3 n = normalize(normal);
    // Light from the sky above and from the ground below, blended by where the surface faces.
    vLight = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
#endif
#if DIRECTIONAL > 0
    for (int i = 0; i < DIRECTIONAL; ++i) {
        vLight += uDirColor[i] * max(dot(n, -uDirDirection[i]), 0.0);
    }
#endif
#if SHADOW_TAPS > 0
    vSun = uSunColor * max(dot(n, -uSunDirection), 0.0);
    // Looked up a little off the surface along its normal: no surface shadows itself.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadow.z, 1.0)).xyz;
#endif
#if FOG
    vFog = clamp((length(world.xyz - uEye) - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
#endif
#if SPOTS > 0
    vNormal = normal;
    vWorld = world.xyz;
#endif
#if TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if TERRAIN > 0
    vRawUv = aUv;
#endif
#if TERRAIN == 1
    vWeights = textureLod(uMap, aUv * uMapTransform.xy + uMapTransform.zw, 0.0).rgb;
#endif
    gl_Position = uViewProj * world;
}
)";

// The surface colour is settled first, then multiplied by the sum of the lights, then hazed. On
// terrain the first surface takes what the three layers leave: weights 0.5, 0.2 and 0.1 leave w0 =
// 0.2, and a sum above 1 leaves 0, not a negative share. A spot fades with the square of k: at
// half its range k = 1 - 0.25 = 0.75, so 0.5625 of the light remains. sunLight() returns 1 for
// full sun, also outside the map; the small step taken off the depth keeps a surface from
// shadowing itself through rounding.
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
#if SHADOW_TAPS > 0
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadow;
uniform int uReceive;
in vec3 vSun;
in vec3 vShadow;
#endif
#if FOG
uniform vec3 uFogColor;
in float vFog;
#endif
#if TERRAIN > 0
in vec2 vRawUv;
uniform vec4 uTiling;
uniform vec3 uLayerColor[3];
uniform float uBaseBrightness;
#endif
#if TERRAIN == 1
in vec3 vWeights;
#endif
#if TERRAIN > 1
uniform sampler2D uMap;
uniform vec4 uMapTransform;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
#endif
out vec4 fragColor;

#if SHADOW_TAPS > 0
float sunLight() {
    if (uReceive == 0) {
        return 1.0;
    }
    vec3 c = vShadow;
    float edge = min(min(c.x, 1.0 - c.x), min(c.y, 1.0 - c.y));
    if (edge <= 0.0 || c.z >= 1.0) {
        return 1.0;
    }
    float ref = c.z - 0.0004;
#if SHADOW_TAPS > 1
    // Nine filtered lookups round the point: a soft edge some texels wide.
    float lit = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            lit += texture(uShadowMap, vec3(c.xy + vec2(float(i), float(j)) * uShadow.x, ref));
        }
    }
    lit /= 9.0;
#else
    // One filtered lookup: a blend of four comparisons, so the edge is still soft.
    float lit = texture(uShadowMap, vec3(c.xy, ref));
#endif
    // Towards the edge of the map the shadows fade rather than stop at a line.
    float fade = smoothstep(0.0, 0.06, edge);
    return 1.0 - (1.0 - lit) * uShadow.y * fade;
}
#endif

void main() {
#if TERRAIN > 0
#if TERRAIN > 1
    vec3 weights = texture(uMap, vRawUv * uMapTransform.xy + uMapTransform.zw).rgb;
#else
    vec3 weights = vWeights;
#endif
    float w0 = max(1.0 - weights.r - weights.g - weights.b, 0.0);
    vec4 first = texture(uTex, vUv * uTiling.x);
#if TERRAIN > 1
    vec3 surface = first.rgb * uColor.rgb * w0 +
                   texture(uLayer0, vRawUv * uTiling.y).rgb * uLayerColor[0] * weights.r +
                   texture(uLayer1, vRawUv * uTiling.z).rgb * uLayerColor[1] * weights.g +
                   texture(uLayer2, vRawUv * uTiling.w).rgb * uLayerColor[2] * weights.b;
#else
    // The layers in their colours, with the grain of the first surface.
    float grain = dot(first.rgb, vec3(0.3333)) / max(uBaseBrightness, 0.05);
    vec3 surface = first.rgb * uColor.rgb * w0 +
                   (uLayerColor[0] * weights.r + uLayerColor[1] * weights.g +
                    uLayerColor[2] * weights.b) * grain;
#endif
    vec4 base = vec4(surface, uColor.a * first.a);
#else
    vec4 base = uColor;
#if TEXTURED
    base = base * texture(uTex, vUv);
#endif
#endif
#if UNLIT
    fragColor = base;
#else
    vec3 light = vLight;
#if SHADOW_TAPS > 0
    light += vSun * sunLight();
#endif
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
    vec3 colour = base.rgb * light;
#if FOG
    colour = mix(colour, uFogColor, vFog);
#endif
    fragColor = vec4(colour, base.a);
#endif
}
)";

// Needs no vertex buffer: gl_VertexID 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3),
// whose triangle contains the whole -1..1 square. With z equal to w the depth comes out as 1, the
// far limit. The direction is left unnormalised here because only the raw difference blends
// evenly; the fragment stage normalises it.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    // One triangle over the whole screen, at the far end of the depth range.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The way the eye looks through the point, from its near to its far plane: it changes
    // evenly across the screen, so the corners' are worked out and the pixels share them.
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The power 0.55 lifts the zenith colour quickly: at y = 0.25 the mix is already about 0.47. Below
// the horizon the ground colour is reached at y = -0.2, and the fog's haze ends 0.25 away from the
// horizon on either side. uSunDir is the way the light travels, hence the minus when comparing it
// with the view. Stars come from a hash of the direction cut into cells, so they stay put in the
// sky as the camera turns; the step at 0.9965 lights roughly 3 or 4 cells in a thousand.
const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;
uniform float uStars;
uniform vec3 uFogColor;
uniform float uFogAmount;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    float y = dir.y;
    vec3 c = y > 0.0 ? mix(uHorizon, uZenith, pow(y, 0.55)) : mix(uHorizon, uBelow, min(-y * 5.0, 1.0));
    // The haze of the fog low over the horizon.
    c = mix(c, uFogColor, uFogAmount * (1.0 - smoothstep(0.0, 0.25, abs(y))));
    float s = dot(dir, -uSunDir);
    float disc = smoothstep(uSunCos, uSunCos + 0.0004, s);
    float glow = pow(max(s, 0.0), 400.0) * 0.8 + pow(max(s, 0.0), 24.0) * 0.18;
    c += uSunColor * (disc * 1.6 + glow);
    if (uStars > 0.0 && y > 0.0) {
        vec3 q = floor(dir * 280.0);
        float h = fract(sin(dot(q, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
        c += vec3(step(0.9965, h) * uStars * smoothstep(0.0, 0.2, y));
    }
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace

// The returned program stays owned by the map and is valid until clear().
LitShaders::Program* LitShaders::get(const LitVariant& asked, std::string* err) {
    LitVariant v = asked;
    // Without this, variants that differ only in values an unlit shader ignores would each compile
    // a program of their own. It runs before the terrain test, so an unlit variant asked for with
    // terrain 2 is not forced to be textured.
    if (v.unlit) {
        // One unlit program whatever the lights, the shadows and the ground.
        v.directional = v.spots = v.shadowTaps = v.terrain = 0;
    }
    if (v.terrain > 0) {
        v.textured = true;  // the first surface's grain is the main texture
    }
    // A miss inserts an empty slot, filled at the end. The reference stays good meanwhile, as a
    // std::map does not move its entries.
    auto& slot = programs_[v];
    if (slot) {
        return slot.get();
    }
    // Every switch is defined, also when it is 0, because the shaders test them with #if and GLSL
    // ES refuses an undefined name there. One directional light gives DIRECTIONAL 1, which sizes
    // the uniform arrays and bounds the loop alike.
    const std::string defines =
        "#define TEXTURED " + std::to_string(v.textured ? 1 : 0) + "\n#define UNLIT " +
        std::to_string(v.unlit ? 1 : 0) + "\n#define DIRECTIONAL " + std::to_string(v.directional) +
        "\n#define SPOTS " + std::to_string(v.spots) + "\n#define SHADOW_TAPS " +
        std::to_string(v.shadowTaps) + "\n#define FOG " + std::to_string(v.fog ? 1 : 0) +
        "\n#define TERRAIN " + std::to_string(v.terrain) + "\n";
    const std::string vs = defines + kVertex;
    const std::string fs = defines + kFragment;
    auto p = std::make_unique<Program>();
    // The same attribute locations in every variant let one vertex layout serve them all. The
    // matrix aModel takes four in a row, 3 to 6.
    if (!p->program.build(vs.c_str(), fs.c_str(),
                          {{kPositionLocation, "aPos"},
                           {kNormalLocation, "aNormal"},
                           {kUvLocation, "aUv"},
                           {kModelLocation, "aModel"}},
                          es_, err)) {
        // Takes the empty slot out again, so a later request tries to compile anew. `slot` refers
        // to nothing from here on.
        programs_.erase(v);
        return nullptr;
    }
    const ShaderProgram& s = p->program;
    // A uniform that the variant compiles out has location -1 in GL, and setting that location
    // does nothing, so the list can be the same for every variant.
    p->viewProj = s.uniform("uViewProj");
    p->color = s.uniform("uColor");
    p->tex = s.uniform("uTex");
    p->uvTransform = s.uniform("uUvTransform");
    p->ambient = s.uniform("uAmbient");
    p->groundAmbient = s.uniform("uGroundAmbient");
    // The bare name of an array gives the location of its first element, from which a single call
    // can set the whole array.
    p->dirDirection = s.uniform("uDirDirection");
    p->dirColor = s.uniform("uDirColor");
    p->spotPosition = s.uniform("uSpotPosition");
    p->spotDirection = s.uniform("uSpotDirection");
    p->spotColor = s.uniform("uSpotColor");
    p->spotCone = s.uniform("uSpotCone");
    // The sun that casts shadows has its own pair of uniforms beside the uDir arrays; a light put
    // in both would be added twice.
    p->sunDirection = s.uniform("uSunDirection");
    p->sunColor = s.uniform("uSunColor");
    p->shadowMatrix = s.uniform("uShadowMatrix");
    p->shadow = s.uniform("uShadow");
    p->receive = s.uniform("uReceive");
    p->eye = s.uniform("uEye");
    p->fogColor = s.uniform("uFogColor");
    p->fog = s.uniform("uFog");
    p->mapTransform = s.uniform("uMapTransform");
    p->tiling = s.uniform("uTiling");
    p->layerColor = s.uniform("uLayerColor");
    p->baseBrightness = s.uniform("uBaseBrightness");
    // The samplers' units never change.
    s.use();
    // glUniform1i acts on the program in use, hence the use() before it. The new program stays in
    // use afterwards, so a caller cannot count on its earlier one being current after a miss.
    gl::Uniform1i(p->tex, kTexUnit);
    // Samplers start at unit 0. A shadow sampler and an ordinary one left on the same unit would
    // make GL refuse the draw.
    gl::Uniform1i(s.uniform("uShadowMap"), kShadowUnit);
    gl::Uniform1i(s.uniform("uMap"), kMapUnit);
    gl::Uniform1i(s.uniform("uLayer0"), kLayerUnit);
    gl::Uniform1i(s.uniform("uLayer1"), kLayerUnit + 1);
    gl::Uniform1i(s.uniform("uLayer2"), kLayerUnit + 2);
    // Stored only when complete, so a lookup never finds a program without its locations and
    // units.
    slot = std::move(p);
    return slot.get();
}

ShaderProgram* LitShaders::sky(std::string* err) {
    if (!sky_) {
        auto p = std::make_unique<ShaderProgram>();
        // The attribute list is empty because the vertex stage works from gl_VertexID alone. On
        // failure `sky_` stays null and the next call tries again.
        if (!p->build(kSkyVertex, kSkyFragment, {}, es_, err)) {
            return nullptr;
        }
        sky_ = std::move(p);
    }
    return sky_.get();
}

}  // namespace fg
