/*
 * Compiles and links a vertex and a fragment shader into one program and sets its uniforms by
 * name. Build releases the old program first, so a failed build leaves none. Call Use before Set,
 * because the glUniform calls write to whichever program is in use. Set finds locations through a
 * cache that lasts as long as the program.
 */
#include "engine/render/shader_program.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace bistro::render {

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the closing zero. At least one zero byte is allocated, so an
  // empty log becomes an empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

// On success the caller owns the shader. On failure it is already deleted, its log is in `error`,
// and 0 is returned.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
  Release();
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = name + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    error = name + " fragment shader: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // An attached shader is only marked here and goes away with the program, so Release has just one
  // object to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    // The log has to be read before Release deletes the program that holds it.
    error = name + " link: " + InfoLog(program_, true);
    Release();
    return false;
  }
  return true;
}

void ShaderProgram::Release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  // Locations belong to one linked program; kept after a rebuild, they could address the wrong
  // uniforms.
  locations_.clear();
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A name the program does not use gives -1, which is cached too. GL ignores writes to -1, so
  // such a Set does nothing.
  int loc = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

void ShaderProgram::Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
// The overload must match the GLSL type: a literal 1 meant for a float uniform lands here and GL
// rejects it, so pass 1.0f.
void ShaderProgram::Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
void ShaderProgram::Set(const char* uniform, const Vector2& v) { glUniform2fv(Location(uniform), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* uniform, const Vector3& v) { glUniform3fv(Location(uniform), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* uniform, const Vector4& v) { glUniform4fv(Location(uniform), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* uniform, const Matrix4x4& m) {
  // No transpose is needed, as glm stores columns in the order GL reads them.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace bistro::render
