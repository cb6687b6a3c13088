/*
 * Simulates an object's particles on the CPU and spawns new ones. Each frame moves and ages the
 * live particles, erases the expired ones and only then emits, so a new particle is first seen at
 * age zero at the emitter's position. Steady emission, bursts and contacts all go through Emit,
 * which alone enforces the cap; Stop holds back just the steady part. Colour and size are not
 * stored but worked out from age over life.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void ParticleEmitter::Describe(ClassInfo<ParticleEmitter>& c) {
    using P = ParticleEmitter;
    c.Field("rate", &P::rate_)
        .Field("ratePerMetre", &P::ratePerMetre_)
        .Field("burst", &P::burst_)
        .Field("burstOnContact", &P::burstOnContact_)
        .Field("minContactSpeed", &P::minContactSpeed_)
        .Field("lifetime", &P::lifetime_)
        .Field("speed", &P::speed_)
        .Field("direction", &P::direction_)
        .Field("spread", &P::spread_)
        .Field("gravity", &P::gravity_)
        .Field("drag", &P::drag_)
        .Field("size", &P::size_)
        .Field("color", &P::color_)
        .Field("endColor", &P::endColor_)
        .Field("mesh", &P::mesh_)
        .Field("glow", &P::glow_)
        .Field("maxParticles", &P::maxParticles_)
        .Field("emitting", &P::emitting_)
        .Operation("Play", &P::Play)
        .Operation("Stop", &P::Stop)
        .Operation("Emit", &P::Emit);
}

// A negative cap counts as zero here: cast straight to size_t it would ask for an enormous
// reserve.
void ParticleEmitter::OnCreate() {
    // Room for every particle from the start: dust and sparks begin in the middle of play.
    particles_.reserve(static_cast<size_t>(std::max(maxParticles_, 0)));
}

void ParticleEmitter::OnEnable() {
    // A move made while disabled must not count as travel, or ratePerMetre_ would pay it out at
    // once.
    hasLastPosition_ = false;
    if (burst_ > 0) Emit(burst_);
}

// Particles beyond the cap are dropped, not owed: with 195 alive and a cap of 200, Emit(10) adds
// 5.
void ParticleEmitter::Emit(int32_t count) {
    const GameObject& self = Owner();
    const glm::vec3 origin = self.Position();
    // Normalising a zero direction would give NaN, so it falls back to straight up.
    const glm::vec3 axis =
        glm::length(direction_) > 0.0f ? glm::normalize(direction_) : glm::vec3(0, 1, 0);
    const glm::quat toWorld = self.Rotation();
    // Any vector across the axis, to tilt the particle's way away from it.
    const glm::vec3 across = std::abs(axis.y) < 0.9f
                                 ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)))
                                 : glm::normalize(glm::cross(axis, glm::vec3(1, 0, 0)));
    for (int32_t i = 0; i < count && static_cast<int32_t>(particles_.size()) < maxParticles_; ++i) {
        const float tilt = glm::radians(Rng().Range(0.0f, spread_));
        const float turn = glm::radians(Rng().Range(0.0f, 360.0f));
        // Tilts away from the axis first, then spins around it; the other way round, the spin
        // would leave the axis where it is and every particle would tilt to the same side.
        const glm::vec3 tilted = glm::angleAxis(turn, axis) * (glm::angleAxis(tilt, across) * axis);
        Particle p;
        p.position = origin;
        p.velocity = toWorld * tilted * Rng().Range(speed_.x, speed_.y);
        // The floor keeps the division by life in ColorOf and SizeOf away from zero.
        p.life = std::max(0.01f, Rng().Range(lifetime_.x, lifetime_.y));
        particles_.push_back(p);
    }
}

void ParticleEmitter::OnFrame() {
    const float dt = Time().DeltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity_ * kGravity * dt;
        // Without the clamp a long frame would reverse the motion: drag 5 over 0.25 s gives a
        // factor of -0.25, held at 0.
        p.velocity *= std::max(0.0f, 1.0f - drag_ * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    // Tracked even while stopped, so that Play does not emit for the distance covered in between.
    const glm::vec3 position = Owner().Position();
    const float travelled = hasLastPosition_ ? glm::distance(position, lastPosition_) : 0.0f;
    lastPosition_ = position;
    hasLastPosition_ = true;
    if (!emitting_) return;
    // At rate 10 and frames of 0.016 s, 0.16 is owed per frame: the seventh reaches 1.12, emits
    // one and keeps 0.12.
    owed_ += rate_ * dt + ratePerMetre_ * travelled;
    const auto whole = static_cast<int32_t>(owed_);
    owed_ -= static_cast<float>(whole);
    Emit(whole);
}

void ParticleEmitter::OnCollision(const Collision& collision) {
    if (burstOnContact_ > 0 && glm::length(collision.relativeVelocity) > minContactSpeed_)
        Emit(burstOnContact_);
}

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
    return glm::mix(color_, endColor_, p.age / p.life);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    return glm::mix(size_.x, size_.y, p.age / p.life);
}

}  // namespace engine
