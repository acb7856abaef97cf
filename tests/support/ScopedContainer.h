#pragma once

#include <filesystem>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A fresh app container in a temporary folder, named in APP_CONTAINER for the life of the
// object.
class ScopedContainer {
  public:
    const std::filesystem::path& path() const { return folder_.path(); }

  private:
    TempDir folder_;
    ScopedEnvironment environment_{"APP_CONTAINER", folder_.path().string()};
};

}  // namespace testsupport
