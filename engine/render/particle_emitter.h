#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/type_desc.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
};

// A small CPU particle system: sparks, dust, smoke, glows, rain. Particles leave the emitter's
// object along `direction` (in its own axes) within a cone of `spread` degrees, fall under
// `gravity`, slow by `drag`, grow from `size.x` to `size.y` and fade from `color` to `endColor`
// over a life picked in `lifetime`. Emission comes from a steady `rate`, from `ratePerMetre`
// of the emitter's own travel (dust from wheels), from a `burst` each time it is enabled, and
// from `burstOnContact` on each collision of its object harder than `minContactSpeed`. The
// renderer draws each emitter's particles in one instanced call of `mesh`, see-through,
// unlit when `glow` is set. Random values come from the world's seeded source.
class ParticleEmitter : public Component {
public:
    static void Describe(ClassInfo<ParticleEmitter>& c);

    void Play() { emitting_ = true; }
    void Stop() { emitting_ = false; }
    void Emit(int32_t count);

    const std::vector<Particle>& Particles() const { return particles_; }
    // Colour and size of a particle now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    const AssetName& Mesh() const { return mesh_; }
    bool Glows() const { return glow_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnCollision(const Collision& collision) override;

private:
    float rate_ = 10.0f;
    float ratePerMetre_ = 0.0f;
    int32_t burst_ = 0;
    int32_t burstOnContact_ = 0;
    float minContactSpeed_ = 2.0f;
    glm::vec2 lifetime_{1.0f, 1.5f};
    glm::vec2 speed_{1.0f, 2.0f};
    glm::vec3 direction_{0.0f, 1.0f, 0.0f};
    float spread_ = 25.0f;
    float gravity_ = 0.0f;
    float drag_ = 0.0f;
    glm::vec2 size_{0.2f, 0.5f};
    glm::vec4 color_{1.0f};
    glm::vec4 endColor_{1.0f, 1.0f, 1.0f, 0.0f};
    Asset<AssetKind::Mesh> mesh_{"sphere"};
    bool glow_ = false;
    int32_t maxParticles_ = 200;
    bool emitting_ = true;

    std::vector<Particle> particles_;
    float owed_ = 0.0f;  // fractions of a particle carried to the next frame
    glm::vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
};

}  // namespace engine
