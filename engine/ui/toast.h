#pragma once

#include <string>

#include "engine/core/class_info.h"

namespace engine {

// A short notice over everything else, such as "Opening the store page": `Show` puts the text on
// the object's Label and shows the object, which hides itself again after `seconds`. The time
// counts in real frame time, so a notice shown behind a slowed or paused game still goes away.
class Toast : public Component {
public:
    static void Describe(ClassInfo<Toast>& c);

    void OnFrame() override;

    void Show(std::string text);
    void Hide();

    float seconds = 2.5f;

private:
    float remaining_ = 0.0f;
};

}  // namespace engine
