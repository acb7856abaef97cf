#pragma once

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace testsupport {

// A bundle folder that plays the built app bundle against a server of the test's: the same
// executable, Info.json, frameworks and resources (linked), and a plain copy of the SDK
// configuration whose initial host is the given address. The game runs with it when APP_BUNDLE
// names path():
//   ServerBoundBundle bundle(GameProcess::defaultExecutable().parent_path(), server.baseUrl(),
//                            server.configPath());
//   options.environment = {{"APP_BUNDLE", bundle.path().string()}, ...};
class ServerBoundBundle {
  public:
    // Throws std::runtime_error when the built bundle has no resource bundle or the
    // configuration cannot be read.
    ServerBoundBundle(const std::filesystem::path& builtBundle, const std::string& hostURL,
                      const std::filesystem::path& configuration);

    const std::filesystem::path& path() const { return path_; }

  private:
    TempDir folder_;
    std::filesystem::path path_;
};

}  // namespace testsupport
