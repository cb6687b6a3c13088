#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/class_info.h"

namespace engine {

// Drives its object's animations from named parameters that game code sets. Scenes author
// nothing on it; the parameters exist once something sets them.
class Animator : public Component {
public:
    static void Describe(ClassInfo<Animator>& c);

    void SetFloat(std::string name, float value) { floats_[std::move(name)] = value; }
    // 0 for a parameter nobody has set.
    float GetFloat(std::string_view name) const;

private:
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
