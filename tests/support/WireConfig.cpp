#include "tests/support/WireConfig.h"

#include <fstream>

#include "tests/support/PublisherServerProcess.h"

namespace testsupport {

const nlohmann::json& WireConfig::file() {
    static const nlohmann::json config = [] {
        std::ifstream in(PublisherServerProcess::defaultConfig());
        return nlohmann::json::parse(in);
    }();
    return config;
}

std::string WireConfig::text(const char* entry) {
    return file().at(entry).get<std::string>();
}

std::string WireConfig::serverPath(const std::string& property) {
    return file()
        .at("serverEndpointPaths")
        .at(file().at("endpointPathsKeyMap").at(property).get<std::string>())
        .get<std::string>();
}

std::string WireConfig::actionType(long code) {
    std::string names = text("actionTypeNames");
    for (long i = 0; i < code; ++i) {
        names = names.substr(names.find(',') + 1);
    }
    return names.substr(0, names.find(','));
}

}  // namespace testsupport
