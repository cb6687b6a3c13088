/*
 * Keeps one counter for the whole process, raised by each Surface created or destroyed.
 */
#include "engine/physics/surface.h"

#include <atomic>

namespace engine {

namespace {

// Relaxed order keeps the count itself exact but publishes no other data to the threads reading
// it.
std::atomic<uint64_t> generation{0};

}  // namespace

void Surface::Describe(ClassInfo<Surface>& c) {
    c.Field("grip", &Surface::grip_).Field("rollingResistance", &Surface::rollingResistance_);
}

void Surface::OnCreate() {
    generation.fetch_add(1, std::memory_order_relaxed);
}

void Surface::OnDestroy() {
    generation.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Surface::Generation() {
    return generation.load(std::memory_order_relaxed);
}

}  // namespace engine
