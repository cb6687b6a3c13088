#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_vertex.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_data.h"
#include "engine/render/shadow_map.h"

namespace engine {

class MeshLibrary;
class ParticleEmitter;
class Precipitation;
class Trace;
class World;

struct RenderStats {
    int drawCalls = 0;
    int objectsDrawn = 0;
    int objectsCulled = 0;
    int shadowCasters = 0;
    int drops = 0;
    // Vertices sent down the pipeline, every instance counted: on a software renderer they are
    // shaded and set up on the drawing thread alone.
    long vertices = 0;
    long shadowVertices = 0;
};

// What one draw of a view covers: the meshes `shown` marks (one flag per gathered mesh, in
// the order of `IdentityOf`; all of them without it), and whether the sky and what moves by
// itself (particles, rain) are drawn. A kept picture takes the still meshes and the sky; the
// layer drawn live over it takes the rest.
struct SceneLayer {
    const std::vector<uint8_t>* shown = nullptr;
    bool sky = true;
    bool effects = true;
    // Into a framebuffer of two colours, without shadows: the colour in shade and half what the
    // sun adds (MeshShaderOptions::sunApart).
    bool sunApart = false;
};

// The 3D part of a frame. Once per frame it gathers every mesh renderer and draws the sun's
// shadow map around the focus camera; then, for each camera, the visible solid meshes batched by
// mesh (one instanced draw per mesh), the sky behind them, see-through meshes farthest first,
// and the rain or snow around the eye.
class ScenePass {
public:
    // False, with the reason, when the shaders do not build. Starts at `quality`, whose shadow
    // softness decides which mesh programs are built first.
    bool Init(GraphicsQuality quality, std::string& error);
    ~ScenePass();

    void SetQuality(GraphicsQuality quality);
    GraphicsQuality Quality() const { return quality_; }
    // Stretches the quality's draw distance and fog, to see what a longer view costs.
    void SetDrawDistanceScale(float scale) { drawDistanceScale_ = scale; }

    // One gathered mesh as a kept picture tells it apart: the renderer that drew it, and a
    // digest of its mesh, place and material, which changes when it moves or changes.
    struct Identity {
        const void* source;
        uint64_t look;
        bool mapOnly;
    };

    // `focus` is the camera the shadows are fitted around; none leaves the world unshadowed.
    void Prepare(const World& world, const Sky& sky, const CameraView* focus, RenderStats& stats);
    // Into `framebuffer`, which must be bound to the context's draw target.
    void Draw(const World& world, const Sky& sky, const CameraView& view, GLuint framebuffer,
              RenderStats& stats, const SceneLayer& layer = {});
    // The meshes gathered by the last Prepare.
    size_t GatheredCount() const { return items_.size(); }
    // Meshes copied to the GPU so far, and how many it holds now: a piece of the world is
    // copied when it first comes into sight and let go after a while out of it.
    uint64_t Uploads() const { return uploads_; }
    size_t ResidentMeshes() const;
    Identity IdentityOf(size_t gathered) const;
    // This frame's shadow map and the matrix from the world into it (as a texture, depth
    // included); everything lands outside it when the frame has none.
    GLuint ShadowTexture() const { return shadows_.Texture(); }
    glm::mat4 ShadowTextureMatrix() const;

private:
    struct GpuMesh {
        GpuMesh() = default;
        GpuMesh(const GpuMesh&) = delete;
        GpuMesh& operator=(const GpuMesh&) = delete;
        ~GpuMesh();
        // Index ranges of the buffer, near, far and coarse, with the sphere around them.
        struct Cluster {
            GLint first, farFirst, coarseFirst;
            GLsizei count, farCount, coarseCount;
            glm::vec3 centre;
            float radius;
        };
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;  // indices in the order of the library's vertices
        GLenum indexType = GL_UNSIGNED_INT;
        size_t indexSize = sizeof(GLuint);
        // Where index `first` starts in the index buffer, as GL takes it.
        const void* IndexOffset(GLint first) const {
            return reinterpret_cast<const void*>(size_t(first) * indexSize);
        }
        GLsizei count = 0;  // near vertices
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        PositionGrid grid;  // of its corners, which the shaders take as `gridOrigin` and `gridStep`
        std::vector<Cluster> clusters;  // at least one once uploaded
        uint64_t revision = 0;  // of the library's mesh it was uploaded from
        // A piece of the world whose bounds were known beforehand: made and uploaded when a
        // view first sees it, let go when none has for a while.
        std::string_view name;
        bool streamed = false;
        bool empty = false;  // made and found to have no corners
        uint64_t seenIn = 0;  // the frame a view last chose it
        bool Resident() const { return vao != 0; }
        void Release();
    };
    // Vertices of one mesh drawn for one item in the current pass.
    struct Range {
        GLint first;
        GLsizei count;
        float nearest;  // metres from the eye to the range's sphere
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 params;  // x: unlit, y: the material's surface kind
    };
    struct Item {
        GpuMesh* mesh;
        Instance instance;
        glm::vec3 centre;
        float radius;
        float scale;
        bool transparent;
        bool ground;
        bool mapOnly;
        const void* source = nullptr;  // the renderer it stands for, the same from frame to frame
        int stillFrames = 0;  // frames in a row it kept its mesh and place, up to a few
        float distance = 0.0f;
        // The current pass's ranges in `ranges_`; none draws the whole near mesh.
        float nearest = 0.0f;  // metres to its nearest range
        size_t rangeStart = 0, rangeCount = 0;
    };

    // Uploaded on first use and again when the library's mesh changes (a mesh with bounds of
    // its own when a view first chooses it); null for a name no mesh has.
    GpuMesh* MeshNamed(const std::string& name, MeshLibrary& library);
    // Copies `data` to the GPU as `mesh`; false when it has no corners.
    bool Upload(GpuMesh& mesh, const MeshData& data, bool generated);
    // True once `mesh` is on the GPU, uploading it if it waited for a view to choose it.
    bool MakeResident(GpuMesh& mesh);
    // Lets go of streamed meshes no view chose for a while.
    void ReleaseUnseen();
    void Gather(const World& world);
    // Chooses the clusters of `item` that `frustum` sees within `reach` of `eye`, near, far
    // (from `farFrom` metres) or coarse (from `coarseFrom`) by their distance, nearest first;
    // false when none is left.
    bool Select(Item& item, const Frustum& frustum, const glm::vec3& eye, float reach,
                float farFrom, float coarseFrom);
    Range FirstRange(const Item& item) const;
    // Counts for every item the frames it has stood still, from the last frame's counts.
    void CountStillFrames();
    void DrawShadows(const Sky& sky, const CameraView& focus, RenderStats& stats);
    ShadowMap::Start LiveMapStart(bool sceneryRedrawn) const;
    // Draws `casters` into the bound shadow map, each in the detail `focus` shows it in.
    void DrawCasters(const std::vector<Item*>& casters, const CameraView& focus,
                     const Frustum& light, RenderStats& stats);
    // Where the fog starts and where it hides everything, in metres; none for a camera without.
    std::optional<glm::vec2> FogOf(const Sky& sky, const CameraView& view) const;
    void SetMeshUniforms(const Sky& sky, const CameraView& view, bool sunApart);
    void DrawSky(const World& world, const Sky& sky, const CameraView& view, RenderStats& stats);
    void DrawPrecipitation(const World& world, const CameraView& view, RenderStats& stats);
    // Every emitter's live particles, each emitter in one instanced call.
    void DrawParticles(const Frustum& frustum, MeshLibrary& library, RenderStats& stats);
    // Orders solid_ for drawing: runs of one mesh, nearest run first, the ground after all else.
    void OrderSolidForDrawing();
    // Binds a program that draws meshes, whose corners DrawRuns places by each mesh's grid.
    void UseMeshDrawing(const GlProgram& program);
    // Draws consecutive items of one mesh as one instanced call; returns the vertices drawn.
    long DrawRuns(const std::vector<const Item*>& items, RenderStats& stats);
    void BuildTextures();

    // The mesh program for the current frame's shadow softness and wetness.
    const GlProgram& MeshProgram(bool sunApart = false) const;

    // The mesh programs of one shadow softness, wet or dry, with the sun apart or not; building
    // them anew in place of the others when the quality's softness changes.
    static constexpr int kMeshVariants = 4;
    bool BuildMeshPrograms(bool softShadows, std::string& error);

    std::array<GlProgram, kMeshVariants> meshPrograms_;
    bool softShadowPrograms_ = false;
    GLint gridOriginUniform_ = -1, gridStepUniform_ = -1;  // of the program UseMeshDrawing bound
    GlProgram shadowProgram_, skyProgram_, precipitationProgram_;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    GLuint detailTexture_ = 0, cloudTexture_ = 0;
    float maxAnisotropy_ = 1.0f;
    ShadowMap shadows_;
    bool shadowsReady_ = false;
    GraphicsQuality quality_ = GraphicsQuality::High;
    std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> meshes_;
    std::vector<Item> items_;
    const Precipitation* precipitation_ = nullptr;
    std::vector<const ParticleEmitter*> emitters_;
    std::vector<const Item*> solid_, seeThrough_;
    std::vector<Item> particles_;
    // An item's place in the drawing order, worked out once rather than in every comparison.
    struct DrawKey {
        bool ground;
        float runNearest;  // the nearest of its mesh's items
        const GpuMesh* mesh;
        GLint first;       // of its nearest range
        const Item* item;  // items_ is in gathered order, so the address breaks the last ties
    };
    std::vector<DrawKey> keys_;
    // Where each renderer stood last frame, by address, and for how many frames before.
    struct Standing {
        const void* source;
        const GpuMesh* mesh;
        uint64_t revision;  // a mesh uploaded again may come back at the same address
        glm::mat4 model;
        int stillFrames;
    };
    std::vector<Standing> standing_, standingNext_;
    // What the shadow map's scenery picture holds: the light's frame and the casters in it.
    struct SceneryCaster {
        const void* source;
        const GpuMesh* mesh;
        uint64_t revision;
        glm::mat4 model;
        bool operator==(const SceneryCaster&) const = default;
    };
    std::vector<SceneryCaster> sceneryDrawn_, sceneryWanted_;
    glm::mat4 sceneryFrame_{0.0f};
    bool sceneryValid_ = false;
    std::vector<Item*> sceneryCasters_, movingCasters_;
    // The texels the last frame's moving casters drew over the scenery.
    std::vector<glm::ivec4> dirty_;
    std::vector<const Item*> particleRun_;
    std::vector<Instance> batch_;
    std::vector<Range> ranges_;
    std::vector<const void*> offsets_;
    std::vector<GLsizei> counts_;
    float drawDistanceScale_ = 1.0f;
    uint64_t removalsSeen_ = 0;
    MeshLibrary* library_ = nullptr;  // of the world gathered last
    uint64_t frame_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace engine
