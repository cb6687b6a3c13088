#include "engine/physics/piece_generator.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

constexpr std::string_view kPiecePrefix = "Piece ";
// Pieces a little smaller than their block, so that they do not start out wedged together.
constexpr float kPieceFill = 0.9f;
constexpr int32_t kMostPiecesPerAxis = 4;
// Debris, not props: a piece's tumbling dies away sooner than a whole body's, and once it lies
// still it sleeps at once instead of after Bullet's two seconds. Awake, every piece is tested
// against the road's triangles each step, and a broken crate's pieces made up most of a step.
constexpr float kPieceAngularDrag = 0.6f;
constexpr float kPieceSleepDelay = 0.3f;

}  // namespace

void PieceGenerator::Describe(ClassInfo<PieceGenerator>& c) {
    c.Field("pieces", &PieceGenerator::pieces)
        .Field("pieceMass", &PieceGenerator::pieceMass)
        .Field("material", &PieceGenerator::material);
}

void PieceGenerator::OnCreate() {
    GameObject& prop = Owner();
    // A copy of a prop already carries its pieces.
    for (GameObject* child : prop.Children())
        if (child->Name().starts_with(kPiecePrefix)) pieces_.push_back(child->Ref());
    if (!pieces_.empty()) return;

    const MeshRenderer* look = prop.GetComponent<MeshRenderer>();
    MeshLibrary* meshes = GetWorld().Service<MeshLibrary>();
    const MeshData* mesh = look && meshes ? meshes->Find(look->Mesh().Name()) : nullptr;
    if (!mesh) {
        Log().Write("PieceGenerator " + prop.Name() + ": no mesh to cut into pieces");
        return;
    }
    const int32_t n = std::clamp(pieces, 1, kMostPiecesPerAxis);
    const glm::vec3 block = (mesh->boundsMax - mesh->boundsMin) / static_cast<float>(n);
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y)
            for (int32_t z = 0; z < n; ++z) {
                GameObject& piece = prop.GetWorld().CreateObject(
                    std::string(kPiecePrefix) + std::to_string(pieces_.size() + 1), &prop);
                piece.SetActive(false);
                piece.SetLocalPosition(mesh->boundsMin + block * (glm::vec3(x, y, z) + 0.5f));
                piece.SetLocalScale(block * kPieceFill);
                auto* renderer = piece.AddComponent<MeshRenderer>();
                renderer->SetMesh("box");
                renderer->SetMaterial(material.IsSet() ? material.Name() : look->Material().Name());
                piece.AddComponent<BoxCollider>();
                auto* body = piece.AddComponent<Rigidbody>();
                body->SetMass(pieceMass);
                body->SetAngularDrag(kPieceAngularDrag);
                body->SetSleepDelay(kPieceSleepDelay);
                pieces_.push_back(piece.Ref());
            }
}

}  // namespace engine
