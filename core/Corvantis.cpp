#include "core/Corvantis.h"

#include <string>

#include "foundation/config/SDKConfig.h"

namespace sdk {

void Corvantis::load() {
    SDKConfig::shared().setSdkTag(std::string(kClassName));
}

}  // namespace sdk
