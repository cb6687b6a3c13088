/*
 * Builds the GLSL text of the mesh, shadow, sky and precipitation programs, one function per
 * stage, without calling GL or keeping state. The mesh sources are joined from a version line, the
 * options as defines, constants printed from their C++ values and a fixed body, so both languages
 * agree on the numbers. RoadLaneCode packs a road corner's place and wear into one number, the
 * mesh vertex stage adds the surface kind to it, and the fragment stage takes all three apart
 * again. The two stages of a program match their varyings by name and must change together.
 */
#include "engine/render/scene_shaders.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gpu_vertex.h"
#include "engine/render/mesh_data.h"
#include "engine/render/surface_detail.h"

namespace engine {

namespace {

// Has to lead every source: GLSL allows only comments and blank space before `#version`, so
// defines and constants are appended after it.
constexpr const char* kVersion = "#version 330 core\n";

// The air between the eye and the horizon: the horizon colour, warmed towards the sun.
constexpr const char* kHaze = R"(
uniform vec3 horizon;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform float sunHaze;
vec3 Haze(vec3 ray) {
    float towardSun = max(dot(ray, -sunDirection), 0.0);
    float glow = towardSun * towardSun * towardSun;
    return mix(horizon, sunColor, sunHaze * glow * glow);
}
)";

// The table is indexed by surface kind in the mesh vertex shader, so its entries follow the
// numeric order of SurfaceKind. No tile size may be zero, since the quotient would print as `inf`,
// which GLSL cannot parse.
std::string TileScales() {
    std::string list;
    for (int i = 0; i < kSurfaceKindCount; ++i) {
        if (i > 0) list += ", ";
        // Stored as a reciprocal so the shader multiplies: a tile of 4 prints as 0.250000, and a
        // point 8 units along the face reads the detail picture at 2.0.
        list += std::to_string(1.0f / SurfaceDetailTile(SurfaceKind(i)));
    }
    return "const float kTileScale[" + std::to_string(kSurfaceKindCount) + "] = float[](" + list +
           ");\n";
}

// Both stages of a mesh program need the same options: under WET the fragment stage reads
// `worldNormal`, which the vertex stage writes only under WET, and a mismatch would not link.
// SOFT_SHADOWS has no effect together with SUN_APART, whose branch leaves out the shadow reads.
std::string Defines(const MeshShaderOptions& options) {
    std::string defines;
    if (options.softShadows) defines += "#define SOFT_SHADOWS\n";
    if (options.wet) defines += "#define WET\n";
    if (options.sunApart) defines += "#define SUN_APART\n";
    return defines;
}

}  // namespace

float RoadLaneCode(glm::vec2 lane) {
    // Rounds the wear to the nearest eighth: 0.3 becomes 2 steps, which the shader reads back as
    // 0.25.
    const float steps = std::round(std::clamp(lane.y, 0.0f, 1.0f) * float(kLaneWearLevels));
    // Stopping at 2.99 keeps the place below 4 once shifted, as a full 4 would carry into the
    // wear. Place 1.5 with wear 0.5 gives 2.5 + 16 = 18.5; the shader gets the place within the
    // lane from its fraction, 0.5, and the wear from floor(18.5 / 4) / 8 = 0.5. The largest code
    // is 35.99, well under the 64 that separates surface kinds.
    return std::clamp(lane.x, -1.0f, 2.99f) + 1.0f + 4.0f * steps;
}

// The model matrix takes attribute locations 4 to 7, one per column, which is why the tint sits at
// 8. An unlit value of 1 turns the ambient light white and the sunlight to zero, so neither shadow
// nor baked occlusion shows. The shadow position is used without dividing by w, so `lightMatrix`
// must be free of perspective.
std::string MeshVertexShader(const MeshShaderOptions& options) {
    // A corner of kind 0 takes the material's kind instead. Kind 1 with lane code 18.5 packs to
    // 82.5, from which the fragment stage recovers layer 1 and code 18.5. Since that value is
    // interpolated, the three corners of a triangle must share one kind, or the pixels between
    // them would read other layers.
    return std::string(kVersion) + Defines(options) + TileScales() +
           "const float kLaneCodeSteps = " + std::to_string(kLaneCodeSteps) + ";\n" + R"(
// In steps of gridStep from gridOrigin, the mesh's own.
layout(location = 0) in vec3 gridPosition;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;  // w: the baked occlusion
// x: the surface kind, y: the lane code (RoadLaneCode) in steps of 1/kLaneCodeSteps.
layout(location = 3) in vec2 corner;
layout(location = 4) in mat4 model;
layout(location = 8) in vec4 tint;
layout(location = 9) in vec4 params;  // x: unlit, y: the material's surface kind
uniform vec3 gridOrigin;
uniform vec3 gridStep;
uniform mat4 viewProjection;
uniform mat4 lightMatrix;
uniform float shadowNormalOffset;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 skyLight;
uniform vec3 groundLight;
out vec3 worldPosition;
out vec4 albedo;
out vec3 ambient;
flat out vec3 sunlight;
// The detail picture's place, and in z its layer (the surface kind) times 64 plus the lane
// code: a software renderer sets up every output of every triangle, which for most triangles
// costs more than shading their few pixels, so the outputs are few and packed.
out vec3 detailUv;
out vec3 shadowPosition;
#ifdef WET
flat out vec3 worldNormal;
#endif
void main() {
    vec3 position = gridOrigin + gridPosition * gridStep;
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    vec3 n = normalize(mat3(model) * normal);
    albedo = vec4(color.rgb, 1.0) * tint;
    // Faces are flat, so the light from the sun and the sky is the same all over a triangle;
    // only the shadow, the detail and the fog change from pixel to pixel.
    float unlit = params.x;
    float facing = max(dot(n, -sunDirection), 0.0);
    sunlight = sunColor * facing * (1.0 - unlit);
    ambient = mix(mix(groundLight, skyLight, 0.5 + 0.5 * n.y) * color.w, vec3(1.0), unlit);
    int kind = int(corner.x + 0.5);
    if (kind == 0) kind = int(params.y + 0.5);
    // Detail follows the object and keeps its size in metres however the object is scaled: it
    // is laid out along the two axes the face is most parallel to.
    vec3 scaled = position * vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
    vec3 a = abs(normal);
    vec2 uv = a.y >= a.x && a.y >= a.z ? scaled.xz : (a.x >= a.z ? scaled.zy : scaled.xy);
    detailUv = vec3(uv * kTileScale[kind], float(kind) * 64.0 + corner.y / kLaneCodeSteps);
    shadowPosition = (lightMatrix * vec4(world.xyz + n * shadowNormalOffset, 1.0)).xyz;
#ifdef WET
    worldNormal = n;
#endif
    gl_Position = viewProjection * world;
}
)";
}

// Detail of 0.5 leaves the albedo unchanged, because it is doubled. Full wear darkens the tracks,
// at 0.3 and 0.7 of a lane, to 0.74 and lightens the crown to 1.12. Fog is linear in distance:
// scale 0.005 and offset -0.5 start it at 100 and complete it at 300. Wetness begins where the
// normal's y passes 0.5 and is full on level ground. Fog is applied to shade and sun before they
// part, so shade plus twice the second output, times the shadow, matches the single-output colour.
std::string MeshFragmentShader(const MeshShaderOptions& options) {
    // Every line here runs for every pixel, and a software renderer runs both sides of a branch
    // that differs across a block of pixels: the variants are chosen per program instead.
    return std::string(kVersion) + Defines(options) + kHaze +
           "const int kLaneWearLevels = " + std::to_string(kLaneWearLevels) + ";\n" + R"(
in vec3 worldPosition;
in vec4 albedo;
in vec3 ambient;
flat in vec3 sunlight;
in vec3 detailUv;
in vec3 shadowPosition;
#ifdef WET
flat in vec3 worldNormal;
uniform float wetness;
#endif
uniform vec3 eye;
uniform vec2 fog;  // distance scale and offset
uniform vec2 shadowTexel;
uniform sampler2DArray detail;
uniform sampler2DShadow shadowMap;
layout(location = 0) out vec4 fragment;
#ifdef SUN_APART
layout(location = 1) out vec4 sunFragment;
#endif

void main() {
    vec3 toEye = eye - worldPosition;
    float inverseDistance = inversesqrt(max(dot(toEye, toEye), 1e-8));
    vec3 view = toEye * inverseDistance;
    float layer = floor(detailUv.z * (1.0 / 64.0));
    float lane = detailUv.z - layer * 64.0;
    vec4 d = texture(detail, vec3(detailUv.xy, layer));
    vec3 base = mix(albedo.rgb * d.rgb * 2.0, vec3(0.72, 0.70, 0.66), d.a);
    // Tyres polish two darker tracks along each lane, a fifth of a lane either side of its
    // middle; the crown where lanes meet, and the edges, which wheels seldom touch, stay lighter.
    // Everything but a road has no wear, so this multiplies by 1.
    float inLane = fract(lane);
    float wear = floor(lane * 0.25) * (1.0 / float(kLaneWearLevels));
    float track = max(1.0 - abs(abs(inLane - 0.5) - 0.2) * 9.0, 0.0);
    float crown = max(1.0 - min(inLane, 1.0 - inLane) * 7.0, 0.0);
    base *= 1.0 + wear * (0.12 * crown - 0.26 * track);
    // The colour is the colour in shade plus what the sun adds where it reaches.
    vec3 shade = base * ambient;
    vec3 sun = base * sunlight;
#ifdef WET
    // Water darkens what faces up and mirrors the sky and the sun; asphalt shows it most.
    float soak = wetness * clamp(worldNormal.y * 2.0 - 1.0, 0.0, 1.0) *
                 (abs(layer - 1.0) < 0.5 ? 1.0 : 0.4);
    vec3 halfway = normalize(view - sunDirection);
    float glint = max(dot(worldNormal, halfway), 0.0);
    glint *= glint; glint *= glint; glint *= glint; glint *= glint; glint *= glint;
    shade = shade * (1.0 - 0.45 * soak) + soak * 0.3 * Haze(reflect(-view, worldNormal));
    sun = sun * (1.0 - 0.45 * soak) + soak * sunlight * glint;
#endif
    float fogged = clamp(fog.x / inverseDistance + fog.y, 0.0, 1.0);
    shade = mix(shade, Haze(-view), fogged);
    sun *= 1.0 - fogged;
#ifdef SUN_APART
    fragment = vec4(shade, albedo.a);
    sunFragment = vec4(sun * 0.5, albedo.a);
#else
    // Outside the map the border reads as lit.
    vec3 p = vec3(shadowPosition.xy, min(shadowPosition.z, 1.0));
#ifdef SOFT_SHADOWS
    // Two filtered taps half a texel either way along a diagonal, each already a 2 by 2
    // comparison: a soft edge of about 2 texels at half the reads of a square of four.
    vec3 o = vec3(0.5 * shadowTexel, 0.0);
    float lit = 0.5 * (texture(shadowMap, p - o) + texture(shadowMap, p + o));
#else
    float lit = texture(shadowMap, p);
#endif
    fragment = vec4(shade + sun * lit, albedo.a);
#endif
}
)";
}

// Rebuilds corners from the grid just as the mesh vertex shader does, at the same attribute
// locations, so casters line up with the meshes drawn. The offset along the normal is applied only
// when the map is read, not here.
std::string ShadowVertexShader() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec3 gridPosition;
layout(location = 4) in mat4 model;
uniform vec3 gridOrigin;
uniform vec3 gridStep;
uniform mat4 lightViewProjection;
void main() {
    gl_Position = lightViewProjection * model * vec4(gridOrigin + gridPosition * gridStep, 1.0);
}
)";
}

// Depth is written without any fragment output, and with no discard a caster's whole triangles
// cast shadow.
std::string ShadowFragmentShader() {
    return std::string(kVersion) + "void main() {}\n";
}

// Takes no attributes: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the screen. Its depth is exactly 1, so over a buffer cleared to 1 the depth
// test must accept equal values.
std::string SkyVertexShader() {
    return std::string(kVersion) + R"(
out vec2 ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    ndc = corner * 2.0 - 1.0;
    // On the far plane: drawn after the solid meshes, the sky only fills what they left open.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";
}

// The view ray runs between the pixel's points on the near and far planes. At the horizon the
// colour is pure haze, the one fogged meshes fade to, and it is halfway to the zenith or ground
// colour where the ray's y is 0.25 or -0.25. The 0.12 keeps the cloud lookup finite at the
// horizon, where the clouds fade out. A cover of 0 puts the lower threshold at density 1, leaving
// the sky clear. `sunSize` is an angle in radians and must be above zero, as smoothstep needs
// rising edges.
std::string SkyFragmentShader() {
    return std::string(kVersion) + kHaze + R"(
in vec2 ndc;
uniform mat4 inverseViewProjection;
uniform vec3 zenith;
uniform vec3 ground;
uniform float sunSize;
uniform vec3 cloudColor;
uniform float cloudCover;
uniform vec2 cloudOffset;
uniform sampler2D clouds;
out vec4 fragment;
void main() {
    vec4 near = inverseViewProjection * vec4(ndc, -1.0, 1.0);
    vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 colour = mix(Haze(ray), ray.y >= 0.0 ? zenith : ground, sqrt(abs(ray.y)));
    float towardSun = max(dot(ray, -sunDirection), 0.0);
    float disc = smoothstep(cos(sunSize), cos(sunSize * 0.8), towardSun);
    float glow = towardSun * towardSun;
    glow *= glow; glow *= glow; glow *= glow;  // the eighth power
    // A flat layer of cloud overhead, seen ever more edge-on towards the horizon.
    vec2 uv = ray.xz / (abs(ray.y) + 0.12) * 0.35 + cloudOffset;
    float density = texture(clouds, uv).r;
    float cover = smoothstep(1.0 - cloudCover, 1.05 - cloudCover * 0.6, density) *
                  smoothstep(0.0, 0.18, ray.y);
    vec3 cloud = cloudColor * (0.8 + 0.4 * density) + sunColor * 0.2 * glow;
    glow *= glow; glow *= glow;  // the thirty-second power
    colour += sunColor * 0.25 * glow;
    colour = mix(colour, cloud, cover * 0.9);
    colour = mix(colour, sunColor * 1.1 + 0.15, disc * (1.0 - cover) * step(0.0, ray.y));
    fragment = vec4(colour, 1.0);
}
)";
}

// Each drop's place follows from its instance number and the time alone, so nothing is stored
// between frames. Six vertices per instance form a quad of two triangles. `fallSpeed` must not be
// zero, as the wind drift divides by it. Rain is stretched along its path, slanted by the wind,
// while snow faces the eye. Drops fade out between 0.6 of the radius and the radius, which hides
// the sideways wrap: with radius 10 they are whole up to 6 and gone at 10.
std::string PrecipitationVertexShader() {
    return std::string(kVersion) + R"(
uniform mat4 viewProjection;
uniform vec3 eye;
uniform float time;
uniform float radius;
uniform float height;
uniform float fallSpeed;
uniform vec2 wind;
uniform float snow;
out vec2 corner;
out float fade;
float Hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    float id = float(gl_InstanceID);
    vec3 seed = vec3(Hash(id * 1.31 + 0.7), Hash(id * 2.17 + 3.1), Hash(id * 0.73 + 9.4));
    // Each drop falls through a box around the eye and wraps back to its top; the box moves with
    // the eye in whole steps of its own size, so no drop jumps when the eye moves.
    float size = 2.0 * radius;
    float fall = time * fallSpeed * (0.8 + 0.4 * seed.y);
    vec3 p = vec3(seed.x * size, seed.y * height - fall, seed.z * size);
    p.xz += wind * fall / fallSpeed;
    if (snow > 0.5) p.xz += 0.4 * vec2(sin(time * 1.3 + id), cos(time * 1.1 + id * 0.7));
    vec3 base = eye - vec3(radius, height * 0.5, radius);
    p = base + vec3(mod(p.x - base.x, size), mod(p.y, height), mod(p.z - base.z, size));
    vec2 quad = vec2(float((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1 : 0),
                     float((gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1 : 0));
    corner = quad * 2.0 - 1.0;
    vec3 toEye = normalize(eye - p);
    vec3 side = normalize(cross(vec3(0.0, 1.0, 0.0), toEye));
    vec3 up = snow > 0.5 ? cross(toEye, side) : normalize(vec3(wind.x, -fallSpeed, wind.y)) * -1.0;
    vec2 extent = snow > 0.5 ? vec2(0.05, 0.05) : vec2(0.012, 0.45);
    p += side * corner.x * extent.x + up * corner.y * extent.y;
    fade = 1.0 - smoothstep(radius * 0.6, radius, length(p.xz - eye.xz));
    gl_Position = viewProjection * vec4(p, 1.0);
}
)";
}

// Snow is a round flake that softens from half its radius outwards; rain fades from its middle
// line to its sides but not along its length. The shape goes into alpha alone, so it shows only
// with blending on.
std::string PrecipitationFragmentShader() {
    return std::string(kVersion) + R"(
in vec2 corner;
in float fade;
uniform vec4 dropColor;
uniform float snow;
out vec4 fragment;
void main() {
    float shape = snow > 0.5 ? 1.0 - smoothstep(0.5, 1.0, length(corner))
                             : 1.0 - abs(corner.x);
    fragment = vec4(dropColor.rgb, dropColor.a * shape * fade);
}
)";
}

}  // namespace engine
