// The quad program's sources and their compiling and linking.
#include "platform/gl_shader.h"

namespace plat {

namespace {

// Every family is expressed as colour = src0 + dst * src1 (dual-source blending), so additive,
// translucent, keyed and opaque share one GL blend state and only subtractive (reverse subtract)
// differs. Alpha is blended with the same factors the colour uses, as the fixed-function blend
// did: it matters for the intro layer, which is later drawn by its own alpha.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aParams;
layout(location = 4) in uvec4 aRect;
uniform vec4 uMap;
out vec3 vColor;
out vec2 vUv;
flat out float vFactor;
flat out int vFamily;
flat out vec4 vRect;
void main() {
  // Depth 0..1000 onto the clip range; pinned inside it so that 1000 is never lost to rounding,
  // while anything outside 0..1000 stays outside and is clipped.
  float z = aPos.z / 500.0 - 1.0;
  if (aPos.z >= 0.0 && aPos.z <= 1000.0) z = clamp(z, -1.0, 1.0);
  gl_Position = vec4(aPos.x * uMap.x + uMap.z, aPos.y * uMap.y + uMap.w, z, 1.0);
  vColor = aColor.rgb;
  vUv = aUv;
  vFactor = aParams.x;
  vFamily = int(aParams.y * 255.0 + 0.5);
  vRect = vec4(aRect);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vColor;
in vec2 vUv;
flat in float vFactor;
flat in int vFamily;
flat in vec4 vRect;
uniform sampler2D uTex;
layout(location = 0, index = 0) out vec4 oSrc;
layout(location = 0, index = 1) out vec4 oDst;
void main() {
  // Clamp to edge within the texture's own rectangle: keeping the sample point between the
  // outer texel centres is exactly what clamping does under linear filtering.
  vec2 s = clamp(vUv * vRect.zw, vec2(0.5), vRect.zw - vec2(0.5));
  vec4 t = texture(uTex, (vRect.xy + s) / vec2(textureSize(uTex, 0)));
  vec3 c = t.rgb * vColor;
  float f = vFactor;
  float a;
  float keep;
  if (vFamily <= 1) {          // additive, subtractive: dest +- src * a
    a = t.a * f + f * (1.0 - f);
    keep = 1.0;
  } else if (vFamily == 2) {   // translucent
    a = t.a * f;
    keep = 1.0 - a;
  } else if (vFamily == 3) {   // colour keyed: texels the key cleared (alpha rounds to 0) vanish
    a = t.a;
    if (a * 255.0 < 0.5) discard;
    keep = 1.0 - a;
  } else {                     // opaque copy
    oSrc = vec4(c, t.a);
    oDst = vec4(0.0);
    return;
  }
  oSrc = vec4(c * a, a * a);
  oDst = vec4(keep);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 1, &source, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compilation failed: ") + log;
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildQuadProgram(std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    gl.DeleteShader(vs);
    return 0;
  }
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.LinkProgram(program);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint linked = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace plat
