#pragma once

#include <gtest/gtest.h>

#include "foundation/config/SDKConfig.h"
#include "platform/runtime/Bundle.h"

namespace sdk {

// Points the process's main bundle at the app bundle the build laid out and sets the SDK tag,
// before any test reads the shared configuration.
class SharedBundleEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        platform::Bundle::setMain(std::filesystem::path(SDK_APP_BUNDLE_DIR));
        SDKConfig::shared().setSdkTag(SDK_TAG);
    }
};

inline ::testing::Environment* const kSharedBundle =
    ::testing::AddGlobalTestEnvironment(new SharedBundleEnvironment);

}  // namespace sdk
