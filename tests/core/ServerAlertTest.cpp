// A server's alert text shown over the game through the installed alert presenter.

#include "core/ServerAlert.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/config/SDKConfig.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

TEST(ServerAlertTest, ShowsTheTextUnderTheConfiguredTitleWhileAPresenterIsInstalled) {
    const std::optional<std::string>& title = SDKConfig::shared().dialogTexts().alertTitle;
    ASSERT_TRUE(title);
    std::optional<testing::RecordingUI> ui;
    ui.emplace();
    ServerAlert::show("Maintenance at noon");
    EXPECT_EQ(ui->journal, (std::vector<std::string>{"alert " + *title + ": Maintenance at noon"}));

    ui.reset();
    ServerAlert::show("nobody sees this");
}

}  // namespace
}  // namespace sdk
