/*
 * Lists the layout fields of UiRect in its class description, each under the name of its member.
 */
#include "engine/ui/ui_rect.h"

namespace engine {

void UiRect::Describe(ClassInfo<UiRect>& c) {
    c.Field("anchor", &UiRect::anchor)
        .Field("position", &UiRect::position)
        .Field("size", &UiRect::size)
        .Field("pivot", &UiRect::pivot)
        .Field("stretch", &UiRect::stretch)
        .Field("order", &UiRect::order);
}

}  // namespace engine
