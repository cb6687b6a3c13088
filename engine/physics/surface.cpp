#include "engine/physics/surface.h"

namespace engine {

void Surface::Describe(ClassInfo<Surface>& c) {
    c.Field("grip", &Surface::grip_).Field("rollingResistance", &Surface::rollingResistance_);
}

}  // namespace engine
