/*
 * Looks up named float parameters, and gives scenes no fields to author.
 */
#include "engine/render/animator.h"

namespace engine {

void Animator::Describe(ClassInfo<Animator>& /*c*/) {}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
