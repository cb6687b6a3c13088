/*
 * Names asset kinds, finds record fields by name, and walks a described value to hand the
 * references inside it to callbacks. The walk follows the TypeDesc alone, so arrays of records and
 * records holding arrays need no code of their own.
 */
#include "engine/core/type_desc.h"

namespace engine {

std::string_view AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Mesh: return "mesh";
        case AssetKind::Material: return "material";
        case AssetKind::Sky: return "sky material";
        case AssetKind::SoundClip: return "sound clip";
        case AssetKind::Sprite: return "sprite";
    }
    return "asset";
}

const FieldInfo* RecordDesc::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

void VisitReferences(void* value, const TypeDesc& type,
                     const std::function<void(ObjectRef&)>& onObject,
                     const std::function<void(ComponentRefBase&)>& onComponent) {
    switch (type.kind) {
        case FieldKind::Object: onObject(*static_cast<ObjectRef*>(value)); break;
        case FieldKind::Component: onComponent(*type.asRef(value)); break;
        case FieldKind::Argument: {
            Value& argument = *static_cast<Value*>(value);
            if (argument.Kind() == ParamKind::Object) {
                // AsObject returns a copy, so the callback edits a local reference and the result
                // has to be stored back for the change to reach the argument.
                ObjectRef ref = argument.AsObject();
                onObject(ref);
                argument = Value(ref);
            }
            break;
        }
        case FieldKind::Array:
            // The length is read once, so a callback must not shrink the array it is being called
            // for.
            for (size_t i = 0, n = type.size(value); i < n; ++i)
                VisitReferences(type.at(value, i), *type.element, onObject, onComponent);
            break;
        case FieldKind::Record:
            for (const auto& field : type.record->fields)
                VisitReferences(field.In(value), *field.type, onObject, onComponent);
            break;
        default: break;
    }
}

}  // namespace engine
