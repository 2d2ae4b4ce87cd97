/*
 * Holds the GLSL text for lit surfaces and the sky, and compiles it on demand. A variant becomes a
 * block of #define lines set before one shared pair of sources, so the preprocessor cuts each
 * program down to its features. The linked program is kept in a map under its variant, along with
 * its uniform locations and with its texture units already assigned. Later requests for an equal
 * variant return the same object. The sky follows the same path with a single cached program and
 * no defines.
 */
#include "render/WorldShaders.h"

namespace fg {

namespace {

// Normals go through the matrices with w = 0, so translation leaves them alone. The raw UV is
// passed on beside the transformed one because the terrain's weight map and layers are tiled
// independently of uUvTransform. vShadow drops w without dividing by it, so uShadowMatrix has to
// be affine, as for a directional light, and must already map into 0..1.
const char* kWorldVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
#if INSTANCED
in mat4 aInstance;
#endif
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec2 vRawUv;
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
// x: texel of the map in 0..1, y: strength, z: the normal offset in metres
uniform vec4 uShadow;
out vec3 vShadow;
#endif
void main() {
#if INSTANCED
    // A copy turned and scaled alike on every axis: its own matrix turns the normal.
    vNormal = (uNormalMatrix * (aInstance * vec4(aNormal, 0.0))).xyz;
    vec4 world = uModel * (aInstance * vec4(aPos, 1.0));
#else
    vNormal = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;
    vec4 world = uModel * vec4(aPos, 1.0);
#endif
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vRawUv = aUv;
    vWorld = world.xyz;
#if SHADOW_TAPS > 0
    // Looked up a little off the surface along its normal: no surface shadows itself.
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadow.z, 1.0)).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kWorldFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec2 vRawUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
// xyz: position of a spot light; w: 0 directional, 1 spot.
uniform vec4 uLightPos[4];
// x: cosine of the cone's half angle, y: of the start of its edge, z: range.
uniform vec4 uLightCone[4];
uniform int uUnlit;
// The light that casts shadows, -1 for none.
uniform int uSun;
#if SHADOW_TAPS > 0
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadow;
uniform int uReceive;
in vec3 vShadow;
#endif
#if FOG
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
#endif
#if TERRAIN > 0
uniform sampler2D uMap;
uniform vec4 uMapTransform;
uniform vec4 uTiling;
uniform vec3 uLayerColor[3];
uniform float uBaseBrightness;
#endif
#if TERRAIN > 1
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
#if SHADOW_TAPS > 4
    // Nine filtered lookups round the point: a soft edge some texels wide.
    float lit = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            lit += texture(uShadowMap, vec3(c.xy + vec2(float(i), float(j)) * uShadow.x, ref));
        }
    }
    lit /= 9.0;
#elif SHADOW_TAPS > 1
    // Four filtered lookups half a texel apart: the blocks of the map smoothed away.
    vec2 h = vec2(0.5 * uShadow.x, -0.5 * uShadow.x);
    float lit = 0.25 * (texture(uShadowMap, vec3(c.xy + h.xx, ref)) +
                        texture(uShadowMap, vec3(c.xy + h.xy, ref)) +
                        texture(uShadowMap, vec3(c.xy + h.yx, ref)) +
                        texture(uShadowMap, vec3(c.xy + h.yy, ref)));
#else
    float lit = texture(uShadowMap, vec3(c.xy, ref));
#endif
    // Towards the edge of the map the shadows fade rather than stop at a line.
    float fade = smoothstep(0.0, 0.06, edge);
    return 1.0 - (1.0 - lit) * uShadow.y * fade;
}
#endif

void main() {
#if TERRAIN > 0
    vec4 weights = texture(uMap, vRawUv * uMapTransform.xy + uMapTransform.zw);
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
    vec4 base = uColor * texture(uTex, vUv);
#endif
    if (uUnlit != 0) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    // Light from the sky above and from the ground below, blended by where the surface faces.
    vec3 light = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        if (uLightPos[i].w < 0.5) {
            float k = max(dot(n, -uLightDir[i]), 0.0);
#if SHADOW_TAPS > 0
            if (i == uSun && k > 0.0) {
                k *= sunLight();
            }
#endif
            light += uLightColor[i] * k;
            continue;
        }
        vec3 toPoint = vWorld - uLightPos[i].xyz;
        float d = length(toPoint);
        float k = clamp(1.0 - (d / uLightCone[i].z) * (d / uLightCone[i].z), 0.0, 1.0);
        vec3 l = toPoint / max(d, 1e-4);
        float cone = smoothstep(uLightCone[i].x, uLightCone[i].y, dot(l, uLightDir[i]));
        light += uLightColor[i] * max(dot(n, -l), 0.0) * k * k * cone;
    }
    vec3 colour = base.rgb * light;
#if FOG
    float f = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
    colour = mix(colour, uFogColor, f);
#endif
    fragColor = vec4(colour, base.a);
}
)";

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle over the whole screen, at the far end of the depth range.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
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
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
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

// Both shader stages must get the same block, or their in and out variables would not match. Flags
// are written as 1 or 0 because the sources test them with #if. Four taps with fog alone gives
// SHADOW_TAPS 4, FOG 1, TERRAIN 0, INSTANCED 0.
std::string defines(const WorldVariant& v) {
    return "#define SHADOW_TAPS " + std::to_string(v.shadowTaps) + "\n#define FOG " +
           std::to_string(v.fog ? 1 : 0) + "\n#define TERRAIN " + std::to_string(v.terrain) +
           "\n#define INSTANCED " + std::to_string(v.instanced ? 1 : 0) + "\n";
}

}  // namespace

// The returned pointer remains owned by the map and is valid until clear(). A change through setEs
// affects only programs built afterwards, since the cached ones are not rebuilt.
WorldProgram* WorldShaders::get(const WorldVariant& v, std::string* err) {
    // Indexing inserts an empty slot for a new variant. The reference stays good through the build
    // because map nodes do not move.
    auto& slot = programs_[v];
    if (slot) {
        return slot.get();
    }
    auto p = std::make_unique<WorldProgram>();
    const std::string head = defines(v);
    const std::string vs = head + kWorldVertex;
    const std::string fs = head + kWorldFragment;
    // Fixed attribute locations let one vertex layout serve every variant. The instance matrix
    // takes four of them, 3 to 6, one per column.
    if (!p->program.build(
            vs.c_str(), fs.c_str(),
            {{0, "aPos"}, {1, "aNormal"}, {2, "aUv"}, {kInstanceLocation, "aInstance"}}, es_,
            err)) {
        // Removes the empty slot made above, so the map keeps only finished programs and the next
        // request tries the build again. `slot` dangles from here on.
        programs_.erase(v);
        return nullptr;
    }
    // One list serves all variants: GL gives location -1 for a name the linked program does not
    // use, and ignores uniform writes to -1.
    const ShaderProgram& g = p->program;
    p->model = g.uniform("uModel");
    p->normalMatrix = g.uniform("uNormalMatrix");
    p->viewProj = g.uniform("uViewProj");
    p->color = g.uniform("uColor");
    p->tex = g.uniform("uTex");
    p->uvTransform = g.uniform("uUvTransform");
    p->ambient = g.uniform("uAmbient");
    p->groundAmbient = g.uniform("uGroundAmbient");
    p->lightCount = g.uniform("uLightCount");
    // For the light arrays, the plain name yields the location of element 0, from which the whole
    // array can be uploaded in one call.
    p->lightDir = g.uniform("uLightDir");
    p->lightColor = g.uniform("uLightColor");
    p->lightPos = g.uniform("uLightPos");
    p->lightCone = g.uniform("uLightCone");
    p->unlit = g.uniform("uUnlit");
    p->sun = g.uniform("uSun");
    p->shadowMap = g.uniform("uShadowMap");
    p->shadowMatrix = g.uniform("uShadowMatrix");
    p->shadow = g.uniform("uShadow");
    p->receive = g.uniform("uReceive");
    p->eye = g.uniform("uEye");
    p->fogColor = g.uniform("uFogColor");
    p->fog = g.uniform("uFog");
    p->map = g.uniform("uMap");
    p->layers[0] = g.uniform("uLayer0");
    p->layers[1] = g.uniform("uLayer1");
    p->layers[2] = g.uniform("uLayer2");
    p->mapTransform = g.uniform("uMapTransform");
    p->tiling = g.uniform("uTiling");
    p->layerColor = g.uniform("uLayerColor");
    p->baseBrightness = g.uniform("uBaseBrightness");
    // Uniform writes go to the program in use, so this must come before them. It also means that a
    // first request changes the current program, while a cached one does not.
    g.use();
    // Samplers start out on unit 0, and GL refuses to draw when samplers of different types share
    // a unit, as uTex and uShadowMap would. The units are stored in the program, so setting them
    // once is enough.
    gl::Uniform1i(p->tex, kTexUnit);
    gl::Uniform1i(p->shadowMap, kShadowUnit);
    gl::Uniform1i(p->map, kMapUnit);
    // The three layers take units 3, 4 and 5.
    for (int i = 0; i < 3; ++i) {
        gl::Uniform1i(p->layers[i], kLayerUnit + i);
    }
    // Only a fully set up program enters the cache; `p` is empty after the move, so the result is
    // read from the slot.
    slot = std::move(p);
    return slot.get();
}

// Unlike get(), this neither looks up uniforms nor makes the program current, so both are left to
// the caller.
ShaderProgram* WorldShaders::sky(std::string* err) {
    if (!sky_) {
        auto p = std::make_unique<ShaderProgram>();
        // The attribute list is empty because the vertex shader reads no attributes. On failure
        // sky_ stays empty, and the next call builds again.
        if (!p->build(kSkyVertex, kSkyFragment, {}, es_, err)) {
            return nullptr;
        }
        sky_ = std::move(p);
    }
    return sky_.get();
}

}  // namespace fg
