#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace sdk {

// A saved account as the saved-accounts list shows it.
struct SavedAccountSummary {
    std::optional<std::string> accountName;
    long loginType = 0;
    double lastLoginTime = 0;  // seconds since 1970
};

// What the theme factory reads from the session and where it gets pictures by URL: the side of
// the SDK that keeps the session installs a source (ThemeFactory::setDataSource). The defaults
// answer as an SDK without a session and without an image loader does.
class ThemeDataSource {
  public:
    using ImageCompletion = std::function<void(std::shared_ptr<const platform::ui::Image>)>;

    virtual ~ThemeDataSource() = default;

    virtual std::optional<std::string> currentAccountName() const { return std::nullopt; }
    virtual std::optional<std::string> currentToken() const { return std::nullopt; }
    virtual std::vector<SavedAccountSummary> savedAccounts() const { return {}; }

    // Fetches a picture by URL through the image loader and its cache; the completion runs on the
    // main thread, with nothing when the picture cannot be had.
    virtual void loadImage(const std::string& /*url*/, ImageCompletion /*completion*/) const {}
};

}  // namespace sdk
