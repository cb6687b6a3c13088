#include "engine/services/link_opener.h"

#include "engine/core/trace.h"

namespace engine {

void LinkOpener::Open(const std::string& link) {
    opened_.push_back(link);
    trace_.Write("open link " + link);
}

}  // namespace engine
