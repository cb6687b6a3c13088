#pragma once

#include <epoxy/gl.h>

#include <string>

namespace engine {

// A linked GL shader program, deleted with its owner.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's or linker's log in `error`, when the sources do not build.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace engine
