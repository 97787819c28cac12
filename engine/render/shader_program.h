// A linked GLSL program and its uniform locations (GL objects by id).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/math/math.h"

namespace bistro::render {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure `error` holds the compiler's log, prefixed with `name`.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Release();
  void Use() const;
  unsigned id() const { return program_; }

  void Set(const char* uniform, float v);
  void Set(const char* uniform, int v);
  void Set(const char* uniform, const Vector2& v);
  void Set(const char* uniform, const Vector3& v);
  void Set(const char* uniform, const Vector4& v);
  void Set(const char* uniform, const Matrix4x4& m);

 private:
  int Location(const char* uniform);
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace bistro::render
