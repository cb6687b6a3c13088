#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/services/picture_library.h"

namespace engine {

struct DecodedPicture {
    std::shared_ptr<const Picture> picture;  // null when refused
    std::string error;
    bool tooLarge = false;  // refused for its size alone, read from its header
};

// Pictures from outside (downloaded icons and interstitials) are PNG or JPEG; nothing else is
// even handed to a decoder. The size is read from the header and checked before a pixel is
// decoded.
DecodedPicture DecodePicture(std::string_view bytes, int maxSide);

}  // namespace engine
