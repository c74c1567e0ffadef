#pragma once
/// Building GLSL programs: every shader gets the same version line and a block of defines before its source.
#include <string>

#include "frontend/gl.hpp"
#include "frontend/view_math.hpp"

namespace tarmac::frontend {

/// The linked program, or 0 with the driver's log in `error`.
GLuint linkProgram(const char* vertex, const char* fragment, const char* defines, std::string& error);

inline GLint uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

inline void setMatrix(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data());
}

inline void setVec3(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace tarmac::frontend
