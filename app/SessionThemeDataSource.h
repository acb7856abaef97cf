#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/SerialQueue.h"
#include "ui/ThemeDataSource.h"

namespace sdk {

class CurlConnection;

// What the SDK's screens read of the session (the current account, its token, the saved
// accounts) from the session store, and pictures by URL: fetched over HTTP(S) on a worker
// thread, at most maximumImageBytes each, kept in memory by URL once decoded. Main thread.
class SessionThemeDataSource : public ThemeDataSource {
  public:
    static constexpr std::size_t maximumImageBytes = 4u << 20;

    SessionThemeDataSource();
    ~SessionThemeDataSource() override;

    // Installs a new source into the theme factory.
    static void install();

    std::optional<std::string> currentAccountName() const override;
    std::optional<std::string> currentToken() const override;
    std::vector<SavedAccountSummary> savedAccounts() const override;
    void loadImage(const std::string& url, ImageCompletion completion) const override;

  private:
    struct Loading;
    std::shared_ptr<Loading> loading_;
};

}  // namespace sdk
