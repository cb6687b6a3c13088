#pragma once

#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"
#include "engine/core/type_desc.h"

namespace engine {

// Cuts its object's mesh into pieces for a prop that shatters: the mesh's bounds are split into
// `pieces` x `pieces` x `pieces` blocks, each a hidden child with a box collider and its own body
// of `pieceMass`, painted with `material` (the prop's own when unset), ready to be switched on and
// flung when the prop breaks. Made once, when the object is first active.
class PieceGenerator : public Component {
public:
    static void Describe(ClassInfo<PieceGenerator>& c);

    void OnCreate() override;
    const std::vector<ObjectRef>& Pieces() const { return pieces_; }

private:
    int32_t pieces = 2;
    float pieceMass = 2.0f;
    Asset<AssetKind::Material> material;
    std::vector<ObjectRef> pieces_;
};

}  // namespace engine
