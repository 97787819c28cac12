// GLSL 3.30 sources of the scene passes (see mesh_pass.h for how they are used).
#include "engine/render/mesh_shaders.h"

namespace bistro::render {

// The locations must match the ones MeshPass::Init sets: 0 and 1 advance per vertex, 2 to 12 per
// instance. vObjPos is scaled by iShape.xyz so that patterns and bevels are measured in the
// shape's size and do not stretch with it. The normal stays in object space because the fragment
// shader bends it before applying the normal matrix, which travels as three columns. Instance
// values are flat, as they are equal at all three corners.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iPatternColor;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec4 iShape;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vObjPos;
out vec3 vObjNormal;
flat out vec3 vN0;
flat out vec3 vN1;
flat out vec3 vN2;
flat out vec4 vColor;
flat out vec4 vPatternColor;
flat out vec4 vParams;
flat out vec4 vShape;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  vWorldPos = world.xyz;
  vObjPos = aPos * iShape.xyz;
  vObjNormal = aNormal;
  vN0 = iN0; vN1 = iN1; vN2 = iN2;
  vColor = iColor; vPatternColor = iPatternColor; vParams = iParams; vShape = iShape;
  gl_Position = uViewProj * world;
}
)";

// Soft toy lighting: wrapped lambert (shaded sides never go black), a sky /
// ground ambient, a small highlight for the glossy materials and a rim of light
// on silhouettes. Boxes get rounded edges by bending the normal near them.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vObjPos;
in vec3 vObjNormal;
flat in vec3 vN0;
flat in vec3 vN1;
flat in vec3 vN2;
flat in vec4 vColor;
flat in vec4 vPatternColor;
flat in vec4 vParams;
flat in vec4 vShape;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform int uOrtho;
out vec4 fragColor;

float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

void main() {
  vec3 n = normalize(vObjNormal);
  vec3 an = abs(n);
  vec2 uv;
  vec2 halfSize;
  vec3 ta;
  vec3 tb;
  if (an.x > an.y && an.x > an.z) { uv = vObjPos.zy; halfSize = vShape.zy * 0.5; ta = vec3(0, 0, 1); tb = vec3(0, 1, 0); }
  else if (an.y >= an.z) { uv = vObjPos.xz; halfSize = vShape.xz * 0.5; ta = vec3(1, 0, 0); tb = vec3(0, 0, 1); }
  else { uv = vObjPos.xy; halfSize = vShape.xy * 0.5; ta = vec3(1, 0, 0); tb = vec3(0, 1, 0); }

  vec3 base = vColor.rgb;
  int pattern = int(vParams.z + 0.5);
  if (pattern != 0) {
    vec2 p = uv / max(vParams.w, 1e-3);
    if (pattern == 1) {
      float t = abs(fract(p.x) - 0.5);
      float w = max(fwidth(p.x), 1e-4);
      base = mix(base, vPatternColor.rgb, smoothstep(0.25 - w, 0.25 + w, t));
    } else {
      vec2 f = abs(fract(p) - 0.5);
      float e = max(f.x, f.y);
      float w = max(fwidth(e), 1e-4);
      vec2 cell = floor(p);
      if (pattern == 3) base = mix(base, vPatternColor.rgb, mod(cell.x + cell.y, 2.0));
      base *= 0.97 + 0.05 * Hash(cell);
      vec3 grout = pattern == 2 ? vPatternColor.rgb : base * 0.9;
      base = mix(base, grout, smoothstep(0.46 - w, 0.46 + w, e));
    }
  }

  float bevel = vShape.w;
  if (bevel > 0.0) {
    vec2 d = halfSize - abs(uv);
    vec2 k = 1.0 - clamp(d / bevel, 0.0, 1.0);
    n = normalize(n + ta * (k.x * sign(uv.x)) + tb * (k.y * sign(uv.y)));
  }
  vec3 N = normalize(mat3(vN0, vN1, vN2) * n);
  vec3 L = -uLightDir;
  vec3 V = uOrtho == 1 ? -uCameraForward : normalize(uCameraPos - vWorldPos);
  float ndl = dot(N, L);
  float diffuse = clamp(ndl * 0.6 + 0.4, 0.0, 1.0);
  vec3 ambient = mix(uGround, uSky, N.y * 0.5 + 0.5);
  float rough = vParams.x;
  float specular = 0.0;
  if (rough < 0.95 && ndl > 0.0) {
    vec3 H = normalize(L + V);
    specular = pow(max(dot(N, H), 0.0), mix(64.0, 8.0, rough)) * (1.0 - rough) * 0.35;
  }
  float edge = 1.0 - clamp(dot(N, V), 0.0, 1.0);
  float rim = edge * edge * edge * vParams.y;
  vec3 color = base * (ambient + uLightColor * diffuse) + uLightColor * specular + uSky * rim;
  fragColor = vec4(min(color, vec3(1.0)), vColor.a);
}
)";

// Lays the quad level in the world: the corner's second coordinate moves z, and y stays at the
// centre's height. With centre (2, 0, 3), radius (1, 0.5) and corner (1, -1), the vertex is at (3,
// 0, 2.5). Unequal radii give an ellipse, because vCorner still runs from -1 to 1.
const char* const kBlobVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in vec2 iRadius;
layout(location = 3) in float iAlpha;
uniform mat4 uViewProj;
out vec2 vCorner;
flat out float vAlpha;
void main() {
  vCorner = aCorner;
  vAlpha = iAlpha;
  gl_Position = uViewProj * vec4(iCenter + vec3(aCorner.x * iRadius.x, 0.0, aCorner.y * iRadius.y), 1.0);
}
)";

// Full strength out to 0.45 of the radius, then a smooth fade to nothing at 1; at d = 0.725 an
// alpha of 0.4 has dropped to 0.2. The quad's corners, at d = 1.41, give 0, which changes nothing
// under the maximum blend. The colour is masked off in DrawShadows, so only alpha matters.
const char* const kBlobFragment = R"(#version 330 core
in vec2 vCorner;
flat in float vAlpha;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vAlpha * (1.0 - smoothstep(0.45, 1.0, d));
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Darkens by the shadow amount gathered in the frame's alpha.
const char* const kFullscreenVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A constant colour is enough, because the blend in DrawShadows weighs it by the alpha already in
// the frame. The alpha written here is masked off.
const char* const kShadeFragment = R"(#version 330 core
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() { fragColor = vec4(uShadowColor, 1.0); }
)";

// iSize is the full width, hence the half: with size 0.4, corner (1, 1) moves 0.2 along uRight and
// 0.2 along uUp. Both must be unit vectors in world space for the quad to keep that size and face
// the camera.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in float iSize;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
flat out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = iColor;
  vec3 p = iCenter + (uRight * aCorner.x + uUp * aCorner.y) * (iSize * 0.5);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.7, 1.0, d));
  if (a <= 0.002) discard;
  fragColor = vec4(mix(vColor.rgb, vec3(1.0), 0.25 * (1.0 - d)), a);
}
)";

}  // namespace bistro::render
