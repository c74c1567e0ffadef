#pragma once
/// The GLSL of the scene's passes: the lit shapes, the shadow map's depth, the sky and the lamps' halos.
/// Software OpenGL pays for every pass over a pixel, so the sun, its shadow, the lamps, the finish of each
/// surface, its print and the fog are all shaded in one pass.

namespace tarmac::frontend::shaders {

// The instance attributes every shape's vertex shader reads, after the mesh's position and normal.
#define TARMAC_INSTANCE_INPUTS                  \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in mat4 iModel;\n"    \
    "layout(location = 6) in mat3 iNormal;\n"   \
    "layout(location = 9) in vec4 iColor;\n"    \
    "layout(location = 10) in uint iLamps;\n"   \
    "layout(location = 11) in vec4 iSurface;\n"

// The sky's colour in a direction: the horizon's below, blending to the zenith's above.
#define TARMAC_SKY                                                                \
    "uniform vec3 uZenith;\n"                                                     \
    "uniform vec3 uHorizon;\n"                                                    \
    "vec3 sky(vec3 d) {\n"                                                        \
    "    if (d.y < 0.0) return uHorizon * (1.0 - 0.45 * min(-d.y * 3.0, 1.0));\n" \
    "    return mix(uHorizon, uZenith, sqrt(d.y));\n"                             \
    "}\n"

// A lamp's light on a point of the world facing `n`, for the lamps' uniforms of the lit programs.
#define TARMAC_LAMP                                                                                          \
    "#if LAMPS\n"                                                                                            \
    "uniform vec4 uLampPosition[8];    // xyz, 1 / range\n"                                                  \
    "uniform vec4 uLampRadiance[8];    // rgb, spot cone cosine (-2 for a point light)\n"                    \
    "uniform vec3 uLampDirection[8];\n"                                                                      \
    "vec3 lamp(int i, vec3 n, vec3 world) {\n"                                                               \
    "    vec3 toLight = uLampPosition[i].xyz - world;\n"                                                     \
    "    float square = max(dot(toLight, toLight), 1e-8);\n"                                                 \
    "    // Past its range a lamp gives nothing: most of a wide road lies beyond most of its lamps.\n"       \
    "    float reach = uLampPosition[i].w;\n"                                                                \
    "    if (square * reach * reach >= 1.0) return vec3(0.0);\n"                                             \
    "    float inverse = inversesqrt(square);\n"                                                             \
    "    vec3 l = toLight * inverse;\n"                                                                      \
    "    float fall = clamp(1.0 - square * inverse * reach, 0.0, 1.0);\n"                                    \
    "    float cosine = uLampRadiance[i].w;\n"                                                               \
    "    float cone = cosine > -1.5 ? smoothstep(cosine, cosine + 0.1, dot(-l, uLampDirection[i])) : 1.0;\n" \
    "    return uLampRadiance[i].rgb * (max(dot(n, l), 0.0) * fall * fall * cone);\n"                        \
    "}\n"                                                                                                    \
    "// The lamps that reach the shape: their count in the low four bits, then each one's index in three.\n" \
    "// Software OpenGL runs both sides of a branch, so a loop over eight lamps each behind its own test\n"  \
    "// paid for all eight; this one stops after the shape's own.\n"                                         \
    "vec3 lamps(uint list, vec3 n, vec3 world) {\n"                                                          \
    "    vec3 sum = vec3(0.0);\n"                                                                            \
    "    uint count = list & 15u;\n"                                                                         \
    "    for (uint k = 0u; k < count; ++k)\n"                                                                \
    "        sum += lamp(int((list >> (4u + 3u * k)) & 7u), n, world);\n"                                    \
    "    return sum;\n"                                                                                      \
    "}\n"                                                                                                    \
    "#endif\n"

// A building's window pane under `light`: dark glass mirroring `mirror`, and lit from within in a share of
// the cells of the print's coordinates `uv`, the same cells every frame.
#define TARMAC_WINDOW_PANE                                                                            \
    "uniform float uLitWindows;\n"                                                                    \
    "vec3 windowPane(vec2 uv, vec3 light, vec3 mirror) {\n"                                           \
    "    vec2 cell = floor(uv * 2.0);\n"                                                              \
    "    float lit = step(fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453), uLitWindows);\n" \
    "    return vec3(0.05, 0.07, 0.09) * light + mirror * 0.3 + lit * vec3(1.0, 0.78, 0.45);\n"       \
    "}\n"

/// `uMirror` reflects the scene in a showroom floor; the identity otherwise.
inline constexpr const char* kLitVertex = TARMAC_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform mat4 uMirror;
out vec3 vNormal;
out vec4 vSun;
out vec4 vColor;
out vec3 vWorld;
flat out vec4 vSurface;
#if LAMPS
flat out uint vLamps;
#endif
void main() {
    vec4 world = uMirror * iModel * vec4(aPosition, 1.0);
#if LAMPS
    vLamps = iLamps;
#endif
    vWorld = world.xyz;
    vNormal = mat3(uMirror) * (iNormal * aNormal);
    vSun = uSunViewProjection * world;
    vColor = iColor;
    vSurface = iSurface;
    gl_Position = uViewProjection * world;
}
)";

/// Built four ways: LAMPS 0 for the shapes no lamp reaches, which then pay for no lamp inputs at all, and
/// SHINY 0 for matte ones, which pay for no highlight or mirrored sky; SHADOW_TAPS is 1 or 4. Software OpenGL
/// shades both sides of a branch, so what a shape does not need is left out of its program rather than
/// branched round. `vSurface`: the finish (0 matte, 1 paint, 2 glass, 3 rubber, 4 metal), the print (0 none,
/// then the layers of `uPatterns` from 1), the light the surface gives of its own and its share of mirror.
inline constexpr const char* kLitFragment = TARMAC_SKY TARMAC_LAMP TARMAC_WINDOW_PANE R"(
in vec3 vNormal;
in vec4 vSun;
in vec4 vColor;
in vec3 vWorld;
flat in vec4 vSurface;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunRadiance;
uniform vec3 uAmbient;
uniform float uFogDensity;
uniform int uShadows;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform sampler2DArray uPatterns;
// Tiles per metre of each print, by its number.
uniform float uPatternScale[6];
#if LAMPS
// The lamps that reach this shape, one bit each by index.
flat in uint vLamps;
#endif
out vec4 fragColor;
// Per finish: the sun's highlight strength and sharpness, and how much of the sky it mirrors head-on.
const vec3 kFinish[5] = vec3[5](vec3(0.0, 1.0, 0.0), vec3(0.9, 90.0, 0.06), vec3(1.2, 160.0, 0.1),
                                vec3(0.06, 6.0, 0.0), vec3(1.0, 40.0, 0.55));
float sunShadow(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vSun.xyz / vSun.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float z = p.z - (0.0015 + 0.003 * (1.0 - max(dot(n, -uSunDirection), 0.0)));
#if SHADOW_TAPS == 1
    // One filtered compare weighs the four texels about the point: a soft edge for a quarter of the fetches.
    return texture(uShadowMap, vec3(p.xy, z));
#else
    // Four filtered compares a texel apart weigh sixteen texels, so a shadow's edge fades instead of stepping.
    float o = uShadowTexel;
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o, -o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, -o), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-o, o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, o), z)));
#endif
}
void main() {
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    vec3 n = normalize(vNormal);
    // A plane seen from below shows its lower side.
    if (dot(n, v) < 0.0) n = -n;
    vec4 base = vColor;
    int pattern = int(vSurface.y + 0.5);
    float window = 0.0;
    vec2 uv = vec2(0.0);
    if (pattern > 0) {
        vec3 a = abs(n);
        uv = (a.y > max(a.x, a.z) ? vWorld.xz : (a.x > a.z ? vWorld.zy : vWorld.xy)) * uPatternScale[pattern];
        vec4 print = texture(uPatterns, vec3(uv, float(pattern - 1)));
        base.rgb *= print.rgb * 2.0;
        // Roofs have no windows.
        window = a.y > 0.7 ? 0.0 : print.a;
    }
    float shadow = sunShadow(n);
    float facing = max(dot(n, -uSunDirection), 0.0);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y) + uSunRadiance * facing * shadow;
#if LAMPS
    light += lamps(vLamps, n, vWorld);
#endif
    vec3 colour = base.rgb * light;
    vec3 mirror = uHorizon;
#if SHINY
    // Matte ground and walls, most of the screen, are drawn without: only the shiny finishes pay for highlights.
    int finish = int(vSurface.x + 0.5);
    {
        vec3 f = kFinish[finish];
        vec3 h = normalize(v - uSunDirection);
        vec3 highlight = uSunRadiance * (f.x * pow(max(dot(n, h), 0.0), f.y) * shadow * step(0.001, facing));
        float grazing = 1.0 - max(dot(n, v), 0.0);
        float g2 = grazing * grazing;
        float fresnel = f.z + (1.0 - f.z) * g2 * g2 * grazing;
        mirror = sky(reflect(-v, n));
        if (finish == 4) {
            colour = base.rgb * (light * 0.3 + mirror * 0.9);
        } else if (finish == 2) {
            // Glass hides the cabin: the tint lit dimly under the sky it mirrors, never what lies behind.
            colour = base.rgb * light * 0.35 + mirror * (0.08 + 0.6 * fresnel);
            base.a = 1.0;
        } else if (finish == 1) {
            // The sky's brightness, not its hue: a glancing look brightens the paint towards a bright sky and
            // darkens it under a night one, and the colour the player chose stays that colour.
            colour = base.rgb * mix(light, vec3(2.0 * dot(mirror, vec3(0.3, 0.59, 0.11))), fresnel * 0.6);
        }
        colour += highlight;
    }
#endif
    if (window > 0.0) colour = mix(colour, windowPane(uv, light, mirror), window);
    colour += vColor.rgb * vSurface.z;
    // Fog by the square of the distance: near things keep their colour, the far view closes in the horizon's.
    float depth = distance * uFogDensity;
    if (uFogDensity > 0.0) colour = mix(colour, uHorizon, 1.0 - exp(-depth * depth));
    // Past full brightness the colour keeps its hue: scaled down whole rather than clipped channel by channel.
    colour /= max(1.0, max(colour.r, max(colour.g, colour.b)));
    // A showroom floor lets the mirrored scene under it show through by its reflection.
    fragColor = vec4(colour, base.a * (1.0 - vSurface.w));
}
)";

/// The matte shapes' cheap program for software OpenGL, where most of the screen is ground and walls: their
/// faces are flat, so the sun's and the sky's light, the print's coordinates and the shadow map's point are
/// worked out at the corners and only interpolated, and a pixel pays for its print, one shadow compare, its
/// lamps and the fog alone. It gives the same colours as the full program's matte finish.
inline constexpr const char* kVertexLitVertex = TARMAC_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform mat4 uMirror;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform float uPatternScale[6];
// The ambient fill's share and the sun's (before its shadow), the print's coordinates, the shadow map's point.
out vec2 vLight;
out vec2 vUv;
out vec3 vShadowPoint;
out vec3 vToEye;
flat out vec4 vColor;
flat out vec4 vSurface;
#if LAMPS
out vec3 vNormal;
flat out uint vLamps;
#endif
void main() {
    vec4 world = uMirror * iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uMirror) * (iNormal * aNormal));
    vToEye = uEye - world.xyz;
    // A plane seen from below shows its lower side.
    if (dot(n, vToEye) < 0.0) n = -n;
    float facing = max(dot(n, -uSunDirection), 0.0);
    vLight = vec2(0.75 + 0.25 * n.y, facing);
    vec3 a = abs(n);
    int pattern = int(iSurface.y + 0.5);
    vUv = (a.y > max(a.x, a.z) ? world.xz : (a.x > a.z ? world.zy : world.xy)) * uPatternScale[pattern];
    // The sun's view is orthographic, so its point is linear over a face; pushed back against acne.
    vShadowPoint = (uSunViewProjection * world).xyz * 0.5 + 0.5;
    vShadowPoint.z -= 0.0015 + 0.003 * (1.0 - facing);
    vColor = iColor;
    // Roofs have no windows.
    vSurface = vec4(iSurface.w, iSurface.y, iSurface.z, a.y > 0.7 ? 0.0 : 1.0);
#if LAMPS
    vNormal = n;
    vLamps = iLamps;
#endif
    gl_Position = uViewProjection * world;
}
)";

/// `vSurface` here: the share of mirror, the print, the light of its own, whether the print's windows show.
/// WINDOWS 0 for the prints without panes, the ground's: software OpenGL works out both sides of a branch,
/// so behind a test the pane's hash would still cost every pixel of the road and grass.
inline constexpr const char* kVertexLitFragment = TARMAC_LAMP TARMAC_WINDOW_PANE R"(
in vec2 vLight;
in vec2 vUv;
in vec3 vShadowPoint;
in vec3 vToEye;
flat in vec4 vColor;
flat in vec4 vSurface;
#if LAMPS
in vec3 vNormal;
flat in uint vLamps;
#endif
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uSunRadiance;
uniform vec3 uAmbient;
uniform float uFogDensity;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform sampler2DArray uPatterns;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    int pattern = int(vSurface.y + 0.5);
    vec4 print = pattern > 0 ? texture(uPatterns, vec3(vUv, float(pattern - 1))) : vec4(0.5, 0.5, 0.5, 0.0);
    base.rgb *= print.rgb * 2.0;
    vec3 p = vShadowPoint;
    bool outside = uShadows == 0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0;
    float shadow = outside ? 1.0 : texture(uShadowMap, p);
    vec3 light = uAmbient * vLight.x + uSunRadiance * (vLight.y * shadow);
#if LAMPS
    vec3 n = normalize(vNormal), world = uEye - vToEye;
    light += lamps(vLamps, n, world);
#endif
    vec3 colour = base.rgb * light;
#if WINDOWS
    float window = print.a * vSurface.w;
    if (window > 0.0) colour = mix(colour, windowPane(vUv, light, uHorizon), window);
#endif
    colour += vColor.rgb * vSurface.z;
    // Fog by the square of the distance, as the full program has it.
    float depth2 = dot(vToEye, vToEye) * uFogDensity * uFogDensity;
    colour = mix(colour, uHorizon, 1.0 - exp(-depth2));
    colour /= max(1.0, max(colour.r, max(colour.g, colour.b)));
    fragColor = vec4(colour, base.a * (1.0 - vSurface.x));
}
)";

inline constexpr const char* kDepthVertex = TARMAC_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

/// A grid over the whole screen at the far plane, its corners from the vertex number: the sky is coloured at
/// the grid's corners, smooth enough to blend between, so each pixel costs no more than its share of a corner
/// and it shades only the pixels no shape covered.
inline constexpr const char* kSkyVertex = TARMAC_SKY R"(
// From view space to the world, and the view's half extent at unit distance.
uniform mat3 uViewToWorld;
uniform vec2 uHalfExtent;
uniform vec3 uSunDirection;
uniform vec3 uSunRadiance;
uniform int uColumns;
uniform int uRows;
out vec3 vColour;
void main() {
    // Two triangles a cell, six corners each.
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    ivec2 at = ivec2(cell % uColumns, cell / uColumns) +
               ivec2(corner == 1 || corner == 2 || corner == 4 ? 1 : 0, corner == 2 || corner >= 4 ? 1 : 0);
    vec2 p = vec2(at) / vec2(uColumns, uRows) * 2.0 - 1.0;
    vec3 d = normalize(uViewToWorld * vec3(p * uHalfExtent, 1.0));
    float s = max(dot(d, -uSunDirection), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    vColour = sky(d) + uSunRadiance * (0.25 * s8 * s4);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColour;
out vec4 fragColor;
void main() { fragColor = vec4(vColour, 1.0); }
)";

/// A square facing the eye at each lamp, its corners from the vertex number, faded from the middle out.
inline constexpr const char* kHaloVertex = R"(
layout(location = 0) in vec4 iCentre;  // xyz, radius
layout(location = 1) in vec3 iColour;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec3 vColour;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vCorner = c;
    vColour = iColour;
    gl_Position = uViewProjection * vec4(iCentre.xyz + (uRight * c.x + uUp * c.y) * iCentre.w, 1.0);
}
)";

inline constexpr const char* kHaloFragment = R"(
in vec2 vCorner;
in vec3 vColour;
out vec4 fragColor;
void main() {
    float a = max(1.0 - dot(vCorner, vCorner), 0.0);
    fragColor = vec4(vColour * (a * a * a), 1.0);
}
)";

#undef TARMAC_INSTANCE_INPUTS
#undef TARMAC_SKY
#undef TARMAC_LAMP
#undef TARMAC_WINDOW_PANE

}  // namespace tarmac::frontend::shaders
