#include "platform/net/NetworkPath.h"

#include <algorithm>

namespace platform {

bool NetworkPath::usesInterfaceType(InterfaceType type) const {
    return std::ranges::any_of(interfaces, [type](const auto& item) { return item.type == type; });
}

}  // namespace platform
