#include "engine/render/scene_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <limits>
#include <optional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_capabilities.h"
#include "engine/render/gpu_vertex.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/precipitation.h"
#include "engine/render/scene_shaders.h"
#include "engine/render/surface_detail.h"

namespace engine {

namespace {

constexpr float kDegenerateScale = 1e-8f;
// How far above the shadowed area casters may stand (trees, houses, a bridge).
constexpr float kShadowReach = 80.0f;
// Frames an object must stand still before its shadow is kept with the scenery's: a car that
// stops for a moment is not worth drawing the scenery again for, twice.
constexpr int kSettledFrames = 10;
constexpr GLenum kMaxAnisotropy = 0x84FE;        // GL_TEXTURE_MAX_ANISOTROPY
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;   // GL_MAX_TEXTURE_MAX_ANISOTROPY
constexpr GLint kDetailUnit = 0, kShadowUnit = 1, kCloudUnit = 2;
// A piece of the world no view has chosen for this many frames leaves the GPU: long enough
// that one at the edge of sight, or turned away from for a moment, is not made again and
// again; a software renderer holds every buffer in the process's own memory.
constexpr uint64_t kUnseenFrames = 300;

// Far meshes draw where one pixel is wider than this many metres: what they leave out (bevels,
// lamps, trim, half the facets) is then a pixel or less. Coarse meshes leave out whole windows
// and sills, a couple of pixels each where a pixel is this wide, far into the haze.
constexpr float kFarDetailMetres = 0.1f;
constexpr float kCoarseDetailMetres = 0.3f;

// From how many metres on `view` draws meshes plainer than their near form where a pixel is
// `metres` wide; for a view without perspective (a map from above), everywhere or nowhere.
float DetailFrom(const CameraView& view, float metres) {
    const float pixelsPerMetre = 0.5f * view.projection[1][1] * float(view.viewport.w);
    const bool perspective = view.projection[2][3] != 0.0f;
    if (perspective) return metres * pixelsPerMetre;
    return pixelsPerMetre * metres < 1.0f ? 0.0f : std::numeric_limits<float>::infinity();
}

// Anything drawn with this matrix lands outside the shadow map, which reads as full sunlight.
const glm::mat4 kNoShadow = glm::mat4(glm::vec4(0), glm::vec4(0), glm::vec4(0), glm::vec4(2.0f));


bool Build(GlProgram& program, const std::string& vertex, const std::string& fragment,
           std::string& error) {
    return program.Build(vertex.c_str(), fragment.c_str(), error);
}

}  // namespace

// Index of a mesh program among those of one shadow softness: bit 0 wet, bit 1 the sun apart.
int VariantOf(bool wet, bool sunApart) {
    return (wet ? 1 : 0) | (sunApart ? 2 : 0);
}

bool ScenePass::BuildMeshPrograms(bool softShadows, std::string& error) {
    std::array<GlProgram, kMeshVariants> built;
    for (int variant = 0; variant < kMeshVariants; ++variant) {
        const MeshShaderOptions options{softShadows, (variant & 1) != 0, (variant & 2) != 0};
        GlProgram& program = built[size_t(variant)];
        if (!Build(program, MeshVertexShader(options), MeshFragmentShader(options), error))
            return false;
        glUseProgram(program.Id());
        glUniform1i(program.Uniform("detail"), kDetailUnit);
        glUniform1i(program.Uniform("shadowMap"), kShadowUnit);
    }
    glUseProgram(0);
    meshPrograms_ = std::move(built);
    softShadowPrograms_ = softShadows;
    return true;
}

bool ScenePass::Init(GraphicsQuality quality, std::string& error) {
    quality_ = quality;
    if (!BuildMeshPrograms(ProfileOf(quality_).shadowTaps > 1, error)) return false;
    if (!Build(shadowProgram_, ShadowVertexShader(), ShadowFragmentShader(), error) ||
        !Build(skyProgram_, SkyVertexShader(), SkyFragmentShader(), error) ||
        !Build(precipitationProgram_, PrecipitationVertexShader(), PrecipitationFragmentShader(),
               error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    // At 4 samples Mesa's llvmpipe took four times as long per frame: only hardware filters so.
    if (!IsSoftwareRasteriser() && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")))
        glGetFloatv(kMaxAnisotropyLimit, &maxAnisotropy_);
    BuildTextures();
    glUseProgram(skyProgram_.Id());
    glUniform1i(skyProgram_.Uniform("clouds"), kCloudUnit);
    glUseProgram(0);
    SetQuality(quality_);
    return true;
}

ScenePass::GpuMesh::~GpuMesh() { Release(); }

void ScenePass::GpuMesh::Release() {
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    if (vbo != 0) glDeleteBuffers(1, &vbo);
    if (ibo != 0) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
    clusters.clear();
    clusters.shrink_to_fit();
}

ScenePass::~ScenePass() {
    meshes_.clear();
    if (instanceVbo_ != 0) glDeleteBuffers(1, &instanceVbo_);
    if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
    if (detailTexture_ != 0) glDeleteTextures(1, &detailTexture_);
    if (cloudTexture_ != 0) glDeleteTextures(1, &cloudTexture_);
}

void ScenePass::BuildTextures() {
    glGenTextures(1, &detailTexture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, detailTexture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSurfaceDetailSize, kSurfaceDetailSize,
                 kSurfaceKindCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int kind = 0; kind < kSurfaceKindCount; ++kind) {
        const std::vector<uint8_t> pixels = SurfaceDetailPixels(SurfaceKind(kind));
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, kind, kSurfaceDetailSize, kSurfaceDetailSize,
                        1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // Detail is faint enough that the step between two mip levels does not show; blending
    // them would double the texture reads.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenTextures(1, &cloudTexture_);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<uint8_t> clouds = CloudPixels();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudSize, kCloudSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 clouds.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void ScenePass::SetQuality(GraphicsQuality quality) {
    quality_ = quality;
    const QualityProfile& profile = ProfileOf(quality);
    // Only the programs of this quality's shadow softness are kept, each over a megabyte of the
    // driver's. Should they not build, the old ones go on drawing with the other softness.
    std::string error;
    if ((profile.shadowTaps > 1) != softShadowPrograms_) BuildMeshPrograms(profile.shadowTaps > 1, error);
    shadowsReady_ = shadows_.Resize(profile.shadowMapSize);
    sceneryValid_ = false;
    if (maxAnisotropy_ > 1.0f) {
        glBindTexture(GL_TEXTURE_2D_ARRAY, detailTexture_);
        glTexParameterf(GL_TEXTURE_2D_ARRAY, kMaxAnisotropy,
                        std::min(profile.anisotropy, maxAnisotropy_));
    }
}

ScenePass::GpuMesh* ScenePass::MeshNamed(const std::string& name, MeshLibrary& library) {
    const uint64_t revision = library.Revision(name);
    auto it = meshes_.find(name);
    if (it != meshes_.end() && (it->second ? it->second->revision == revision : revision == 0))
        return it->second.get();
    const bool generated = library.IsGenerated(name);
    const std::optional<MeshBounds> bounds = generated ? library.Bounds(name) : std::nullopt;
    const auto slot = it != meshes_.end() ? it : meshes_.emplace(name, nullptr).first;
    slot->second.reset();
    auto mesh = std::make_unique<GpuMesh>();
    mesh->name = slot->first;
    if (bounds) {
        // A piece of the world waits for a view to choose it by the sphere around its bounds.
        mesh->streamed = true;
        mesh->revision = revision;
        mesh->grid = GridFor(bounds->min, bounds->max, kWorldGridStep);
        mesh->centre = (bounds->min + bounds->max) * 0.5f;
        mesh->radius = 0.5f * glm::distance(bounds->min, bounds->max) + glm::length(mesh->grid.step);
    } else {
        const std::shared_ptr<const MeshData> data = library.Borrow(name);
        if (!data || !Upload(*mesh, *data, generated)) return nullptr;
        mesh->revision = library.Revision(name);  // building it on first use gave it one
    }
    slot->second = std::move(mesh);
    return slot->second.get();
}

bool ScenePass::MakeResident(GpuMesh& mesh) {
    mesh.seenIn = frame_;
    if (mesh.Resident()) return true;
    if (mesh.empty || library_ == nullptr) return false;
    const std::shared_ptr<const MeshData> data = library_->Borrow(mesh.name);
    mesh.empty = !data || !Upload(mesh, *data, true);
    return !mesh.empty;
}

void ScenePass::ReleaseUnseen() {
    for (auto& [name, mesh] : meshes_)
        if (mesh && mesh->streamed && mesh->Resident() && frame_ - mesh->seenIn > kUnseenFrames)
            mesh->Release();
}

size_t ScenePass::ResidentMeshes() const {
    return size_t(std::count_if(meshes_.begin(), meshes_.end(),
                                [](const auto& entry) { return entry.second && entry.second->Resident(); }));
}

bool ScenePass::Upload(GpuMesh& mesh, const MeshData& data, bool generated) {
    if (data.vertices.empty()) return false;
    ++uploads_;
    mesh.count = GLsizei(data.vertices.size());
    mesh.centre = data.Center();
    // Generated pieces of the world share one grid, so that the corners neighbours have in
    // common stay one point; a model takes the finest grid that holds it.
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto* list : {&data.vertices, &data.farVertices, &data.coarseVertices})
        for (const MeshVertex& v : *list) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
    mesh.grid = GridFor(low, high, generated ? kWorldGridStep : kFinestGridStep);
    // Rounding to the grid moves a corner by less than its steps.
    const float slack = glm::length(mesh.grid.step);
    mesh.radius = data.Radius() + slack;
    // The far vertices follow the near ones in the same buffer, and the coarse ones follow them;
    // a mesh without one of them draws the finer form in its place.
    const auto farOffset = GLint(data.farVertices.empty() ? 0 : data.vertices.size());
    const auto coarseOffset = GLint(data.vertices.size() + data.farVertices.size());
    const bool coarse = !data.coarseVertices.empty();
    if (data.clusters.empty()) {
        const auto farCount = GLsizei(data.farVertices.empty() ? data.vertices.size()
                                                                : data.farVertices.size());
        mesh.clusters.push_back({0, farOffset, coarse ? coarseOffset : farOffset, mesh.count,
                                 farCount,
                                 coarse ? GLsizei(data.coarseVertices.size()) : farCount,
                                 mesh.centre, mesh.radius});
    }
    for (const MeshCluster& c : data.clusters) {
        const GLint farFirst = farOffset + GLint(c.farFirst);
        mesh.clusters.push_back({GLint(c.first), farFirst,
                                 coarse ? coarseOffset + GLint(c.coarseFirst) : farFirst,
                                 GLsizei(c.count), GLsizei(c.farCount),
                                 GLsizei(coarse ? c.coarseCount : c.farCount),
                                 (c.boundsMin + c.boundsMax) * 0.5f,
                                 0.5f * glm::distance(c.boundsMin, c.boundsMax) + slack});
    }
    // Corners that two triangles of one flat face share are shaded once: the triangles keep
    // their order (and the clusters their ranges) as indices into the corners kept.
    struct Key {
        GpuVertex vertex;
        bool operator==(const Key& other) const {
            return std::memcmp(&vertex, &other.vertex, sizeof(GpuVertex)) == 0;
        }
    };
    struct Hash {
        size_t operator()(const Key& key) const {
            return std::hash<std::string_view>()(
                std::string_view(reinterpret_cast<const char*>(&key.vertex), sizeof(GpuVertex)));
        }
    };
    std::unordered_map<Key, GLuint, Hash> seen;
    std::vector<GpuVertex> vertices;
    std::vector<GLuint> indices;
    indices.reserve(data.vertices.size() + data.farVertices.size() +
                    data.coarseVertices.size());
    for (const auto* list : {&data.vertices, &data.farVertices, &data.coarseVertices})
        for (const MeshVertex& v : *list) {
            const GpuVertex corner = PackVertex(v, mesh.grid);
            auto [it, added] = seen.try_emplace(Key{corner}, GLuint(vertices.size()));
            if (added) vertices.push_back(corner);
            indices.push_back(it->second);
        }
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    // Most meshes, a square of ground or of merged scenery among them, have fewer corners than
    // a short counts: their indices take half the room.
    if (vertices.size() <= std::numeric_limits<GLushort>::max()) {
        const std::vector<GLushort> shorter(indices.begin(), indices.end());
        mesh.indexType = GL_UNSIGNED_SHORT;
        mesh.indexSize = sizeof(GLushort);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shorter.size() * sizeof(GLushort)),
                     shorter.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // Every input in one buffer, as a software renderer fetches each input on its own.
    const auto stride = GLsizei(sizeof(GpuVertex));
    auto attribute = [&](GLuint index, GLint size, GLenum type, GLboolean normalised, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalised, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, GL_UNSIGNED_SHORT, GL_FALSE, offsetof(GpuVertex, position));
    attribute(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, offsetof(GpuVertex, normal));
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GpuVertex, color));
    attribute(3, 2, GL_UNSIGNED_SHORT, GL_FALSE, offsetof(GpuVertex, corner));
    // Every mesh reads its instances from the one shared buffer, refilled before each draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto instanceStride = GLsizei(sizeof(Instance));
    auto instanceAttribute = [&](GLuint index, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(index, 1);
    };
    for (GLuint column = 0; column < 4; ++column)
        instanceAttribute(kInstanceAttributes + column,
                          offsetof(Instance, model) + column * sizeof(glm::vec4));
    instanceAttribute(kInstanceAttributes + 4, offsetof(Instance, color));
    instanceAttribute(kInstanceAttributes + 5, offsetof(Instance, params));
    glBindVertexArray(0);
    return true;
}

void ScenePass::Gather(const World& world) {
    items_.clear();
    emitters_.clear();
    precipitation_ = nullptr;
    MeshLibrary* library = world.Service<MeshLibrary>();
    library_ = library;
    ++frame_;
    ReleaseUnseen();
    if (library && library->Removals() != removalsSeen_) {
        // Meshes of an unloaded scene (its terrain, its roads) leave the GPU with it.
        removalsSeen_ = library->Removals();
        for (auto it = meshes_.begin(); it != meshes_.end();)
            it = library->Revision(it->first) == 0 ? meshes_.erase(it) : std::next(it);
    }
    world.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
        if (precipitation_ == nullptr)
            for (const Precipitation* weather : object.GetComponents<Precipitation>())
                if (weather->IsEnabled()) precipitation_ = weather;
        for (const ParticleEmitter* emitter : object.GetComponents<ParticleEmitter>())
            if (!emitter->Particles().empty()) emitters_.push_back(emitter);
        for (const MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
            if (!library || !renderer->IsEnabled() || !renderer->Mesh().IsSet()) continue;
            GpuMesh* mesh = MeshNamed(renderer->Mesh().Name(), *library);
            if (mesh == nullptr || mesh->empty) continue;
            const glm::mat4 model = object.LocalToWorld();
            const float scale =
                std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2]))});
            if (scale < kDegenerateScale) continue;
            const Material& material = FindMaterial(renderer->Material().Name());
            items_.push_back({mesh,
                              {model, material.color,
                               {material.unlit ? 1.0f : 0.0f, float(material.surface), 0, 0}},
                              glm::vec3(model * glm::vec4(mesh->centre, 1.0f)),
                              mesh->radius * scale,
                              scale,
                              material.transparent,
                              renderer->IsGround(),
                              renderer->IsMapOnly(),
                              renderer});
        }
    });
    // Room for every gathered mesh in any pass, so that a view that sees more than the others
    // (a kept picture's wide square) does not grow the lists in the middle of play.
    size_t clusters = 0;
    for (const Item& item : items_) clusters += item.mesh->clusters.size();
    for (auto* list : {&solid_, &seeThrough_}) list->reserve(items_.size());
    keys_.reserve(items_.size());
    batch_.reserve(items_.size());
    ranges_.reserve(clusters);
    offsets_.reserve(clusters);
    counts_.reserve(clusters);
    CountStillFrames();
}

void ScenePass::CountStillFrames() {
    auto bySource = [](const Standing& a, const Standing& b) { return a.source < b.source; };
    standingNext_.clear();
    for (Item& item : items_) {
        Standing here{item.source, item.mesh, item.mesh->revision, item.instance.model, 0};
        const auto last = std::lower_bound(standing_.begin(), standing_.end(), here, bySource);
        const bool still = last != standing_.end() && last->source == here.source &&
                           last->mesh == here.mesh && last->revision == here.revision &&
                           last->model == here.model;
        here.stillFrames = still ? std::min(last->stillFrames + 1, kSettledFrames) : 0;
        item.stillFrames = here.stillFrames;
        standingNext_.push_back(here);
    }
    std::sort(standingNext_.begin(), standingNext_.end(), bySource);
    std::swap(standing_, standingNext_);
}

void ScenePass::Prepare(const World& world, const Sky& sky, const CameraView* focus,
                        RenderStats& stats) {
    Gather(world);
    if (focus != nullptr && shadowsReady_) DrawShadows(sky, *focus, stats);
}

void ScenePass::DrawShadows(const Sky& sky, const CameraView& focus, RenderStats& stats) {
    const QualityProfile& profile = ProfileOf(quality_);
    // Most of what the player looks at lies ahead of the camera, so the map is centred there.
    const glm::vec3 forward = glm::normalize(glm::vec3(glm::inverse(focus.view)[2]));
    glm::vec3 ahead = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z) + glm::vec3(1e-6f));
    const glm::vec3 centre = focus.eye + ahead * (profile.shadowRadius * 0.55f);
    shadows_.Fit(centre, sky.sunDirection, profile.shadowRadius, kShadowReach);
    const Frustum light(shadows_.LightViewProjection());
    // What has stood still for a while is drawn once into the scenery's picture and kept there
    // while the map stays put; what moves is drawn over a copy of it every frame.
    sceneryCasters_.clear();
    movingCasters_.clear();
    sceneryWanted_.clear();
    // Room for every item once, so that a frame in which more of them move allocates nothing.
    for (auto* list : {&sceneryCasters_, &movingCasters_}) list->reserve(items_.size());
    sceneryWanted_.reserve(items_.size());
    sceneryDrawn_.reserve(items_.size());
    dirty_.reserve(items_.size());
    for (Item& item : items_) {
        if (item.transparent || item.mapOnly || item.instance.params.x >= 0.5f ||
            !light.Intersects(item.centre, item.radius))
            continue;
        if (item.stillFrames >= kSettledFrames) {
            sceneryCasters_.push_back(&item);
            sceneryWanted_.push_back(
                {item.source, item.mesh, item.mesh->revision, item.instance.model});
        } else {
            movingCasters_.push_back(&item);
        }
    }
    const bool redraw = !sceneryValid_ || sceneryFrame_ != shadows_.LightViewProjection() ||
                        sceneryWanted_ != sceneryDrawn_;

    UseMeshDrawing(shadowProgram_);
    glUniformMatrix4fv(shadowProgram_.Uniform("lightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(shadows_.LightViewProjection()));
    // Only the faces turned away from the sun go into the map: lit faces then never shadow
    // themselves, and the open ground, which faces the sun, costs nothing.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (redraw) {
        shadows_.BeginScenery();
        DrawCasters(sceneryCasters_, focus, light, stats);
        std::swap(sceneryDrawn_, sceneryWanted_);
        sceneryFrame_ = shadows_.LightViewProjection();
        sceneryValid_ = true;
    }
    shadows_.BeginDrawing(LiveMapStart(redraw), dirty_);
    DrawCasters(movingCasters_, focus, light, stats);
    dirty_.clear();
    for (const Item* item : movingCasters_)
        dirty_.push_back(shadows_.Footprint(item->centre, item->radius));
    stats.shadowCasters = int(sceneryCasters_.size() + movingCasters_.size());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

ShadowMap::Start ScenePass::LiveMapStart(bool sceneryRedrawn) const {
    // Until anything has stood still (a level's first frames) there is no scenery to keep.
    if (sceneryDrawn_.empty()) return ShadowMap::Start::Clear;
    if (sceneryRedrawn) return ShadowMap::Start::Scenery;
    // Copying back most of the map texel by texel costs more than copying all of it at once.
    long area = 0;
    for (const glm::ivec4& r : dirty_) area += long(r.z) * long(r.w);
    const long texels = long(shadows_.Size()) * long(shadows_.Size());
    return area * 4 > texels ? ShadowMap::Start::Scenery : ShadowMap::Start::Mended;
}

void ScenePass::DrawCasters(const std::vector<Item*>& casters, const CameraView& focus,
                            const Frustum& light, RenderStats& stats) {
    // Casters keep the detail the player sees them in.
    const float farFrom = DetailFrom(focus, kFarDetailMetres);
    const float coarseFrom = DetailFrom(focus, kCoarseDetailMetres);
    solid_.clear();
    ranges_.clear();
    for (Item* item : casters)
        if (Select(*item, light, focus.eye, std::numeric_limits<float>::infinity(), farFrom,
                   coarseFrom))
            solid_.push_back(item);
    // The lists point into items_ in order, so the address keeps equal keys in gathered order
    // without the buffer a stable sort would allocate every frame.
    std::sort(solid_.begin(), solid_.end(), [this](const Item* a, const Item* b) {
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        const GLint fa = FirstRange(*a).first, fb = FirstRange(*b).first;
        return fa != fb ? fa < fb : a < b;
    });
    stats.shadowVertices += DrawRuns(solid_, stats);
}

std::optional<glm::vec2> ScenePass::FogOf(const Sky& sky, const CameraView& view) const {
    // A camera may see without fog (a map from above); its fog never starts.
    if (view.camera != nullptr && !view.camera->HasFog()) return std::nullopt;
    return FogRange(sky.fogStart, sky.fogEnd, quality_, drawDistanceScale_);
}

const GlProgram& ScenePass::MeshProgram(bool sunApart) const {
    const bool raining = precipitation_ != nullptr && !precipitation_->IsSnow() &&
                         precipitation_->Intensity() > 0.0f;
    return meshPrograms_[size_t(VariantOf(raining, sunApart))];
}

glm::mat4 ScenePass::ShadowTextureMatrix() const {
    return shadowsReady_ && shadows_.Size() > 0 ? shadows_.TextureMatrix() : kNoShadow;
}

void ScenePass::SetMeshUniforms(const Sky& sky, const CameraView& view, bool sunApart) {
    const GlProgram& program = MeshProgram(sunApart);
    UseMeshDrawing(program);
    glUniformMatrix4fv(program.Uniform("viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.ViewProjection()));
    glUniform3fv(program.Uniform("eye"), 1, glm::value_ptr(view.eye));
    const glm::vec3 sun = glm::normalize(sky.sunDirection);
    glUniform3fv(program.Uniform("sunDirection"), 1, glm::value_ptr(sun));
    glUniform3fv(program.Uniform("sunColor"), 1, glm::value_ptr(sky.sunColor));
    glUniform1f(program.Uniform("sunHaze"), sky.sunHaze);
    glUniform3fv(program.Uniform("skyLight"), 1, glm::value_ptr(sky.ambient));
    glUniform3fv(program.Uniform("groundLight"), 1, glm::value_ptr(sky.groundLight));
    glUniform3fv(program.Uniform("horizon"), 1, glm::value_ptr(sky.horizon));
    const std::optional<glm::vec2> fog = FogOf(sky, view);
    const float span = fog ? std::max(fog->y - fog->x, 1e-3f) : 1.0f;
    glUniform2f(program.Uniform("fog"), fog ? 1.0f / span : 0.0f, fog ? -fog->x / span : 0.0f);
    if (precipitation_ != nullptr)
        glUniform1f(program.Uniform("wetness"), precipitation_->Intensity());
    glUniformMatrix4fv(program.Uniform("lightMatrix"), 1, GL_FALSE,
                       glm::value_ptr(ShadowTextureMatrix()));
    glUniform1f(program.Uniform("shadowNormalOffset"), 1.5f * shadows_.TexelMetres());
    const float texel = 1.0f / float(std::max(shadows_.Size(), 1));
    glUniform2f(program.Uniform("shadowTexel"), texel, texel);
    glActiveTexture(GL_TEXTURE0 + kDetailUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, detailTexture_);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadows_.Texture());
    glActiveTexture(GL_TEXTURE0);
}

void ScenePass::DrawSky(const World& world, const Sky& sky, const CameraView& view,
                        RenderStats& stats) {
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
    const glm::vec3 sun = glm::normalize(sky.sunDirection);
    glUniform3fv(skyProgram_.Uniform("sunDirection"), 1, glm::value_ptr(sun));
    glUniform3fv(skyProgram_.Uniform("sunColor"), 1, glm::value_ptr(sky.sunColor));
    glUniform1f(skyProgram_.Uniform("sunHaze"), sky.sunHaze);
    glUniform1f(skyProgram_.Uniform("sunSize"), sky.sunSize);
    glUniform3fv(skyProgram_.Uniform("cloudColor"), 1, glm::value_ptr(sky.cloudColor));
    glUniform1f(skyProgram_.Uniform("cloudCover"), sky.cloudCover);
    const glm::vec2 drift = sky.cloudDrift * float(std::fmod(world.Time().TimeSinceStart(), 1e4));
    glUniform2fv(skyProgram_.Uniform("cloudOffset"), 1, glm::value_ptr(drift));
    glActiveTexture(GL_TEXTURE0 + kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glActiveTexture(GL_TEXTURE0);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
}

void ScenePass::DrawPrecipitation(const World& world, const CameraView& view,
                                  RenderStats& stats) {
    if (precipitation_ == nullptr) return;
    const Precipitation& weather = *precipitation_;
    const int drops = int(float(ProfileOf(quality_).precipitationDrops) * weather.Intensity());
    if (drops <= 0) return;
    const bool snow = weather.IsSnow();
    glUseProgram(precipitationProgram_.Id());
    glUniformMatrix4fv(precipitationProgram_.Uniform("viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.ViewProjection()));
    glUniform3fv(precipitationProgram_.Uniform("eye"), 1, glm::value_ptr(view.eye));
    glUniform1f(precipitationProgram_.Uniform("time"),
                float(std::fmod(world.Time().TimeSinceStart(), 1e4)));
    glUniform1f(precipitationProgram_.Uniform("radius"), weather.Radius());
    glUniform1f(precipitationProgram_.Uniform("height"), 16.0f);
    glUniform1f(precipitationProgram_.Uniform("fallSpeed"), snow ? 1.2f : 14.0f);
    glUniform2f(precipitationProgram_.Uniform("wind"), snow ? 0.3f : 1.2f, snow ? 0.2f : 0.6f);
    glUniform1f(precipitationProgram_.Uniform("snow"), snow ? 1.0f : 0.0f);
    const glm::vec4 colour = snow ? glm::vec4(1.0f, 1.0f, 1.0f, 0.9f)
                                  : glm::vec4(0.78f, 0.82f, 0.90f, 0.55f);
    glUniform4fv(precipitationProgram_.Uniform("dropColor"), 1, glm::value_ptr(colour));
    glBindVertexArray(emptyVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, drops);
    ++stats.drawCalls;
    stats.drops = drops;
}

ScenePass::Identity ScenePass::IdentityOf(size_t gathered) const {
    const Item& item = items_[gathered];
    struct Look {
        const GpuMesh* mesh;
        Instance instance;
    };
    const Look look{item.mesh, item.instance};
    static_assert(sizeof(Look) == sizeof(void*) + sizeof(Instance), "hashed byte for byte");
    const auto digest = uint64_t(std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(&look), sizeof(look))));
    return {item.source, digest, item.mapOnly};
}

void ScenePass::Draw(const World& world, const Sky& sky, const CameraView& view,
                     GLuint framebuffer, RenderStats& stats, const SceneLayer& layer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const glm::ivec4& vp = view.viewport;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // Past the end of the fog a mesh is one flat haze to the last pixel: the sky behind it is
    // as good a picture, and costs nothing per vertex.
    const std::optional<glm::vec2> fog = FogOf(sky, view);
    const float drawDistance = std::min(ProfileOf(quality_).drawDistance * drawDistanceScale_,
                                        fog ? fog->y : std::numeric_limits<float>::infinity());
    const float farFrom = DetailFrom(view, kFarDetailMetres);
    const float coarseFrom = DetailFrom(view, kCoarseDetailMetres);
    const Frustum frustum(view.ViewProjection());
    solid_.clear();
    seeThrough_.clear();
    ranges_.clear();
    const bool mapMarks = view.camera != nullptr && view.camera->ShowsMapMarks();
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if ((item.mapOnly && !mapMarks) || (layer.shown != nullptr && (*layer.shown)[i] == 0))
            continue;
        item.distance = glm::distance(item.centre, view.eye);
        if (item.distance - item.radius > drawDistance ||
            !frustum.Intersects(item.centre, item.radius) ||
            !Select(item, frustum, view.eye, drawDistance, farFrom, coarseFrom)) {
            ++stats.objectsCulled;
            continue;
        }
        (item.transparent ? seeThrough_ : solid_).push_back(&item);
        ++stats.objectsDrawn;
    }
    // Runs of one mesh keep their single draw, nearest run first and the ground after all else:
    // what lies behind a drawn pixel then fails the depth test before it is shaded, which is
    // most of a software renderer's frame.
    OrderSolidForDrawing();
    std::sort(seeThrough_.begin(), seeThrough_.end(), [](const Item* a, const Item* b) {
        return a->distance != b->distance ? a->distance > b->distance : a < b;
    });

    SetMeshUniforms(sky, view, layer.sunApart);
    // Outward faces turn clockwise on screen in a left-handed view.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats.vertices += DrawRuns(solid_, stats);
    if (layer.sky) {
        // The sky has no second colour: what the sun adds to it stays as cleared.
        const GLenum one[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};
        const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        if (layer.sunApart) glDrawBuffers(2, one);
        DrawSky(world, sky, view, stats);
        if (layer.sunApart) glDrawBuffers(2, both);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    UseMeshDrawing(MeshProgram(layer.sunApart));
    stats.vertices += DrawRuns(seeThrough_, stats);
    if (layer.effects) {
        if (MeshLibrary* library = world.Service<MeshLibrary>())
            DrawParticles(frustum, *library, stats);
        DrawPrecipitation(world, view, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

bool ScenePass::Select(Item& item, const Frustum& frustum, const glm::vec3& eye, float reach,
                       float farFrom, float coarseFrom) {
    item.rangeStart = ranges_.size();
    item.rangeCount = 0;
    if (!MakeResident(*item.mesh)) return false;
    const std::vector<GpuMesh::Cluster>& clusters = item.mesh->clusters;
    for (const GpuMesh::Cluster& cluster : clusters) {
        const glm::vec3 centre = clusters.size() == 1
                                     ? item.centre
                                     : glm::vec3(item.instance.model * glm::vec4(cluster.centre, 1.0f));
        const float radius = clusters.size() == 1 ? item.radius : cluster.radius * item.scale;
        const float distance = glm::distance(centre, eye);
        if (distance - radius > reach || (clusters.size() > 1 && !frustum.Intersects(centre, radius)))
            continue;
        const float nearest = distance - radius;
        if (nearest > coarseFrom)
            ranges_.push_back({cluster.coarseFirst, cluster.coarseCount, nearest});
        else if (nearest > farFrom)
            ranges_.push_back({cluster.farFirst, cluster.farCount, nearest});
        else
            ranges_.push_back({cluster.first, cluster.count, nearest});
    }
    item.rangeCount = ranges_.size() - item.rangeStart;
    const auto begin = ranges_.begin() + std::ptrdiff_t(item.rangeStart);
    std::sort(begin, ranges_.end(),
              [](const Range& a, const Range& b) { return a.nearest < b.nearest; });
    item.nearest = item.rangeCount > 0 ? begin->nearest : 0.0f;
    return item.rangeCount > 0;
}

ScenePass::Range ScenePass::FirstRange(const Item& item) const {
    return item.rangeCount > 0 ? ranges_[item.rangeStart] : Range{0, item.mesh->count, 0.0f};
}

void ScenePass::OrderSolidForDrawing() {
    // The lists point into items_ in order, so the address keeps equal keys in gathered order,
    // as a stable sort would, without the buffer one allocates every frame.
    std::sort(solid_.begin(), solid_.end(), [](const Item* a, const Item* b) {
        return a->mesh != b->mesh ? a->mesh < b->mesh : a < b;
    });
    keys_.clear();
    for (size_t start = 0, end = 0; start < solid_.size(); start = end) {
        float runNearest = std::numeric_limits<float>::infinity();
        for (end = start; end < solid_.size() && solid_[end]->mesh == solid_[start]->mesh; ++end)
            runNearest = std::min(runNearest, solid_[end]->nearest);
        for (size_t i = start; i < end; ++i) {
            const Item* item = solid_[i];
            keys_.push_back({item->ground, runNearest, item->mesh, FirstRange(*item).first, item});
        }
    }
    std::sort(keys_.begin(), keys_.end(), [](const DrawKey& a, const DrawKey& b) {
        if (a.ground != b.ground) return b.ground;
        if (a.mesh != b.mesh)
            return a.runNearest != b.runNearest ? a.runNearest < b.runNearest : a.mesh < b.mesh;
        return a.first != b.first ? a.first < b.first : a.item < b.item;
    });
    for (size_t i = 0; i < keys_.size(); ++i) solid_[i] = keys_[i].item;
}

void ScenePass::UseMeshDrawing(const GlProgram& program) {
    glUseProgram(program.Id());
    gridOriginUniform_ = program.Uniform("gridOrigin");
    gridStepUniform_ = program.Uniform("gridStep");
}

long ScenePass::DrawRuns(const std::vector<const Item*>& items, RenderStats& stats) {
    long vertices = 0;
    for (size_t start = 0; start < items.size();) {
        const Item& head = *items[start];
        const Range first = FirstRange(head);
        // Items of one mesh drawn whole at one detail share an instanced call; an item drawn a
        // few clusters at a time takes one call of its own.
        size_t end = start + 1;
        if (head.rangeCount <= 1)
            while (end < items.size() && items[end]->mesh == head.mesh &&
                   items[end]->rangeCount <= 1 && FirstRange(*items[end]).first == first.first)
                ++end;
        batch_.clear();
        for (size_t i = start; i < end; ++i) batch_.push_back(items[i]->instance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(Instance)), batch_.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(head.mesh->vao);
        const PositionGrid& grid = head.mesh->grid;
        glUniform3fv(gridOriginUniform_, 1, glm::value_ptr(grid.origin));
        glUniform3fv(gridStepUniform_, 1, glm::value_ptr(grid.step));
        if (head.rangeCount <= 1) {
            glDrawElementsInstanced(GL_TRIANGLES, first.count, head.mesh->indexType,
                                    head.mesh->IndexOffset(first.first), GLsizei(batch_.size()));
            vertices += long(first.count) * long(batch_.size());
        } else {
            offsets_.clear();
            counts_.clear();
            for (size_t r = head.rangeStart; r < head.rangeStart + head.rangeCount; ++r) {
                offsets_.push_back(head.mesh->IndexOffset(ranges_[r].first));
                counts_.push_back(ranges_[r].count);
                vertices += ranges_[r].count;
            }
            glMultiDrawElements(GL_TRIANGLES, counts_.data(), head.mesh->indexType, offsets_.data(),
                                GLsizei(offsets_.size()));
        }
        ++stats.drawCalls;
        start = end;
    }
    return vertices;
}

void ScenePass::DrawParticles(const Frustum& frustum, MeshLibrary& library, RenderStats& stats) {
    for (const ParticleEmitter* emitter : emitters_) {
        GpuMesh* mesh = MeshNamed(emitter->Mesh().Name(), library);
        if (mesh == nullptr || !MakeResident(*mesh)) continue;
        particles_.clear();
        for (const Particle& p : emitter->Particles()) {
            const float size = emitter->SizeOf(p);
            if (!frustum.Intersects(p.position, mesh->radius * size)) continue;
            const glm::mat4 model =
                glm::scale(glm::translate(glm::mat4(1.0f), p.position), glm::vec3(size));
            particles_.push_back({mesh,
                                  {model, emitter->ColorOf(p), {emitter->Glows() ? 1.0f : 0.0f, 0, 0, 0}},
                                  p.position,
                                  mesh->radius * size,
                                  size,
                                  true,
                                  false,
                                  false});
        }
        if (particles_.empty()) continue;
        particleRun_.clear();
        for (const Item& item : particles_) particleRun_.push_back(&item);
        // One emitter, one mesh: a single instanced call.
        stats.vertices += DrawRuns(particleRun_, stats);
        ++stats.objectsDrawn;
    }
}

}  // namespace engine
