#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"

namespace engine {

namespace {

// Flat shading makes the light the same at every corner of a triangle, so it is worked out per
// vertex; the fragments only interpolate. On a software renderer that is most of the frame.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in mat4 model;
layout(location = 7) in vec4 tint;
layout(location = 8) in vec4 params;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 fogColor;
uniform vec2 fogRange;
out vec4 shade;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vec3 n = normalize(mat3(model) * normal);
    float diffuse = max(dot(n, -sunDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = mix(ambient * (0.7 + 0.6 * sky) + sunColor * diffuse, vec3(1.0), params.x);
    vec4 surface = vec4(color, 1.0) * tint;
    float fog = clamp((distance(world.xyz, eye) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
    shade = vec4(mix(surface.rgb * light, fogColor, fog), surface.a);
    gl_Position = viewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec4 shade;
out vec4 fragment;
void main() {
    fragment = shade;
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    ndc = corner * 2.0 - 1.0;
    // On the far plane: drawn after the solid meshes, the sky only fills what they left open.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 ndc;
uniform mat4 inverseViewProjection;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
out vec4 fragment;
void main() {
    vec4 near = inverseViewProjection * vec4(ndc, -1.0, 1.0);
    vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 colour = ray.y >= 0.0 ? mix(horizon, zenith, pow(ray.y, 0.5))
                               : mix(horizon, ground, pow(-ray.y, 0.35));
    fragment = vec4(colour, 1.0);
}
)";

constexpr float kDegenerateScale = 1e-8f;

}  // namespace

bool ScenePass::Init(std::string& error) {
    if (!meshProgram_.Build(kMeshVertex, kMeshFragment, error)) return false;
    if (!skyProgram_.Build(kSkyVertex, kSkyFragment, error)) return false;
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceVbo_);
    return true;
}

ScenePass::GpuMesh::~GpuMesh() {
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    if (vbo != 0) glDeleteBuffers(1, &vbo);
}

ScenePass::~ScenePass() {
    meshes_.clear();
    if (instanceVbo_ != 0) glDeleteBuffers(1, &instanceVbo_);
    if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
}

const ScenePass::GpuMesh* ScenePass::MeshNamed(const std::string& name, MeshLibrary& library) {
    const uint64_t revision = library.Revision(name);
    auto it = meshes_.find(name);
    if (it != meshes_.end() && (it->second ? it->second->revision == revision : revision == 0))
        return it->second.get();
    const MeshData* data = library.Find(name);
    std::unique_ptr<GpuMesh>& slot = meshes_[name];
    slot.reset();
    if (!data || data->vertices.empty()) return nullptr;
    slot = std::make_unique<GpuMesh>();
    GpuMesh& mesh = *slot;
    mesh.revision = library.Revision(name);
    mesh.count = GLsizei(data->vertices.size());
    mesh.centre = data->Center();
    mesh.radius = data->Radius();
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data->vertices.size() * sizeof(MeshVertex)),
                 data->vertices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // Every mesh reads its instances from the one shared buffer, refilled before each draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto instanceStride = GLsizei(sizeof(Instance));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
            reinterpret_cast<void*>(offsetof(Instance, model) + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<void*>(offsetof(Instance, params)));
    glVertexAttribDivisor(8, 1);
    glBindVertexArray(0);
    return &mesh;
}

void ScenePass::DrawSky(const Sky& sky, const CameraView& view, RenderStats& stats) {
    // The sky turns with the camera but never moves with it.
    glm::mat4 rotationOnly = view.view;
    rotationOnly[3] = glm::vec4(0, 0, 0, 1);
    const glm::mat4 inverse = glm::inverse(view.projection * rotationOnly);
    glUseProgram(skyProgram_.Id());
    glUniformMatrix4fv(skyProgram_.Uniform("inverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3fv(skyProgram_.Uniform("zenith"), 1, glm::value_ptr(sky.zenith));
    glUniform3fv(skyProgram_.Uniform("horizon"), 1, glm::value_ptr(sky.horizon));
    glUniform3fv(skyProgram_.Uniform("ground"), 1, glm::value_ptr(sky.ground));
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
}

void ScenePass::Draw(const World& world, const Sky& sky, const CameraView& view,
                     RenderStats& stats) {
    const glm::ivec4& vp = view.viewport;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    MeshLibrary* library = world.Service<MeshLibrary>();
    if (library && library->Removals() != removalsSeen_) {
        // Meshes of an unloaded scene (its terrain, its roads) leave the GPU with it.
        removalsSeen_ = library->Removals();
        for (auto it = meshes_.begin(); it != meshes_.end();)
            it = library->Revision(it->first) == 0 ? meshes_.erase(it) : std::next(it);
    }
    const glm::mat4 viewProjection = view.ViewProjection();
    const Frustum frustum(viewProjection);
    solid_.clear();
    seeThrough_.clear();
    world.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
        for (const MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
            if (!library || !renderer->IsEnabled() || !renderer->Mesh().IsSet()) continue;
            const GpuMesh* mesh = MeshNamed(renderer->Mesh().Name(), *library);
            if (mesh == nullptr) continue;
            const glm::mat4 model = object.LocalToWorld();
            const float scale =
                std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2]))});
            if (scale < kDegenerateScale) continue;
            const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->centre, 1.0f));
            if (!frustum.Intersects(centre, mesh->radius * scale)) {
                ++stats.objectsCulled;
                continue;
            }
            const Material& material = FindMaterial(renderer->Material().Name());
            Item item{mesh,
                      {model, material.color, {material.unlit ? 1.0f : 0.0f, 0, 0, 0}},
                      glm::distance(centre, view.eye)};
            (material.transparent ? seeThrough_ : solid_).push_back(item);
            ++stats.objectsDrawn;
        }
    });
    std::stable_sort(solid_.begin(), solid_.end(),
                     [](const Item& a, const Item& b) { return a.mesh < b.mesh; });
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });

    glUseProgram(meshProgram_.Id());
    glUniformMatrix4fv(meshProgram_.Uniform("viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(meshProgram_.Uniform("eye"), 1, glm::value_ptr(view.eye));
    const glm::vec3 sun = glm::normalize(sky.sunDirection);
    glUniform3fv(meshProgram_.Uniform("sunDirection"), 1, glm::value_ptr(sun));
    glUniform3fv(meshProgram_.Uniform("sunColor"), 1, glm::value_ptr(sky.sunColor));
    glUniform3fv(meshProgram_.Uniform("ambient"), 1, glm::value_ptr(sky.ambient));
    glUniform3fv(meshProgram_.Uniform("fogColor"), 1, glm::value_ptr(sky.horizon));
    const bool fog = view.camera == nullptr || view.camera->HasFog();
    constexpr float kBeyondSight = 2.0f * CameraView::kFar;
    glUniform2f(meshProgram_.Uniform("fogRange"), fog ? sky.fogStart : kBeyondSight,
                fog ? sky.fogEnd : kBeyondSight + 1.0f);

    // Outward faces turn clockwise on screen in a left-handed view.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawRuns(solid_, stats);
    DrawSky(sky, view, stats);
    glUseProgram(meshProgram_.Id());

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawRuns(seeThrough_, stats);
    if (library) DrawParticles(world, frustum, *library, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void ScenePass::DrawRuns(const std::vector<Item>& items, RenderStats& stats) {
    for (size_t start = 0; start < items.size();) {
        size_t end = start;
        batch_.clear();
        while (end < items.size() && items[end].mesh == items[start].mesh)
            batch_.push_back(items[end++].instance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(Instance)), batch_.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(items[start].mesh->vao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, items[start].mesh->count, GLsizei(batch_.size()));
        ++stats.drawCalls;
        start = end;
    }
}

void ScenePass::DrawParticles(const World& world, const Frustum& frustum, MeshLibrary& library,
                              RenderStats& stats) {
    world.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
        for (const ParticleEmitter* emitter : object.GetComponents<ParticleEmitter>()) {
            if (emitter->Particles().empty()) continue;
            const GpuMesh* mesh = MeshNamed(emitter->Mesh().Name(), library);
            if (mesh == nullptr) continue;
            particles_.clear();
            for (const Particle& p : emitter->Particles()) {
                const float size = emitter->SizeOf(p);
                if (!frustum.Intersects(p.position, mesh->radius * size)) continue;
                glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), p.position), glm::vec3(size));
                particles_.push_back({mesh, {model, emitter->ColorOf(p), {emitter->Glows() ? 1.0f : 0.0f, 0, 0, 0}}, 0.0f});
            }
            if (particles_.empty()) continue;
            // One emitter, one mesh: a single instanced call.
            DrawRuns(particles_, stats);
            ++stats.objectsDrawn;
        }
    });
}


}  // namespace engine
