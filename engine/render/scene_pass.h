#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/gl_program.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_data.h"

namespace engine {

class MeshLibrary;
class Trace;
class World;

struct RenderStats {
    int drawCalls = 0;
    int objectsDrawn = 0;
    int objectsCulled = 0;
};

// The 3D part of a frame: for each camera, its sky and then every visible mesh renderer, solid
// ones batched by mesh (one instanced draw per mesh), see-through ones after them, farthest first.
class ScenePass {
public:
    // False, with the reason, when the shaders do not build.
    bool Init(std::string& error);
    ~ScenePass();

    void Draw(const World& world, const Sky& sky, const CameraView& view, RenderStats& stats);

private:
    struct GpuMesh {
        GpuMesh() = default;
        GpuMesh(const GpuMesh&) = delete;
        GpuMesh& operator=(const GpuMesh&) = delete;
        ~GpuMesh();
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizei count = 0;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        uint64_t revision = 0;  // of the library's mesh it was uploaded from
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 params;  // x: unlit
    };
    struct Item {
        const GpuMesh* mesh;
        Instance instance;
        float distance;
    };

    // Uploaded on first use and again when the library's mesh changes; null for a name no mesh has.
    const GpuMesh* MeshNamed(const std::string& name, MeshLibrary& library);
    void DrawSky(const Sky& sky, const CameraView& view, RenderStats& stats);
    // Draws consecutive items of one mesh as one instanced call.
    void DrawRuns(const std::vector<Item>& items, RenderStats& stats);
    // Every emitter's live particles, each emitter in one instanced call.
    void DrawParticles(const World& world, const Frustum& frustum, MeshLibrary& library, RenderStats& stats);

    GlProgram meshProgram_;
    GlProgram skyProgram_;
    GLuint skyVao_ = 0;
    GLuint instanceVbo_ = 0;
    std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> meshes_;
    std::vector<Item> solid_, seeThrough_, particles_;
    std::vector<Instance> batch_;
    uint64_t removalsSeen_ = 0;
};

}  // namespace engine
