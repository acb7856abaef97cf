#include "core/Corvantis.h"

#include <string>

#include "foundation/SDKConfig.h"

namespace sdk {

void Corvantis::load() {
    SDKConfig::shared().setSdkTag(std::string(kClassName));
}

}  // namespace sdk
