/*
 * Registers three operations by name that set the owning object's active flag; Toggle reads
 * ActiveSelf and sets the opposite.
 */
#include "engine/core/show_hide.h"

#include "engine/core/game_object.h"

namespace engine {

void ShowHide::Describe(ClassInfo<ShowHide>& c) {
    c.Operation("Show", &ShowHide::Show).Operation("Hide", &ShowHide::Hide).Operation("Toggle", &ShowHide::Toggle);
}

void ShowHide::Show() { Owner().SetActive(true); }
void ShowHide::Hide() { Owner().SetActive(false); }
void ShowHide::Toggle() { Owner().SetActive(!Owner().ActiveSelf()); }

}  // namespace engine
