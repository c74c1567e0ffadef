/*
 * Compiles a vertex and a fragment shader and links them into a program that the caller owns. A
 * failure at either stage deletes what was made, puts the driver's log in the error string and
 * returns 0; success leaves that string untouched.
 */
#include "frontend/render/gl_program.hpp"

namespace tarmac::frontend {

namespace {

GLuint compile(GLenum type, const char* source, const char* defines, std::string& error) {
    GLuint shader = glCreateShader(type);
    // GL joins the strings in this order, so the source sees the defines.
    const char* sources[] = {kShaderHeader, defines, source};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint linkProgram(const char* vertex, const char* fragment, const char* defines, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, error);
    // Skipped when the vertex shader failed, which keeps that shader's log in error.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, defines, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only marked for deletion here; GL frees them with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace tarmac::frontend
