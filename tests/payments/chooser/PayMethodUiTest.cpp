#include <gtest/gtest.h>

#include "payments/chooser/PayChannelCell.h"
#include "payments/chooser/PayMethodViewController.h"
#include "platform/ui/testing/ImageComparison.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ImageUtilities.h"
#include "ui/ScreenRouter.h"
#include "ui/ThemeFactory.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;

PayChannel channel(std::string name, std::string type, std::string price, bool header,
                   std::optional<std::string> tag = std::nullopt) {
    PayChannel c;
    c.name = std::move(name);
    c.type = std::move(type);
    c.price = std::move(price);
    c.showsHeader = header;
    c.tagText = std::move(tag);
    c.detailText = "60 gems";
    c.noteText = "+6 bonus";
    return c;
}

constexpr const char* kStoreIcon = "https://icons.test/store.png";
constexpr const char* kMissingIcon = "https://icons.test/missing.png";

PayOrder twoChannelOrder() {
    PayOrder order;
    order.serverOrderNumber = "PO1";
    order.price = "6.00";
    order.channels = {channel("App Store", "appstore", "6.00", false, "Pay with your [[account]]"),
                      channel("Web", "web", "5.50", true, " ")};
    order.channels[0].iconURL = kStoreIcon;
    order.channels[1].iconURL = kMissingIcon;
    return order;
}

// The image loader: holds each request until the test answers it; the store icon is a picture,
// any other URL has none.
struct HeldImageSource : ThemeDataSource {
    void loadImage(const std::string& url, ImageCompletion completion) const override {
        held.emplace_back(url, std::move(completion));
    }
    void answerAll() const {
        auto answering = std::move(held);
        held.clear();
        for (auto& [url, completion] : answering) {
            completion(url == kStoreIcon ? storeIcon : nullptr);
        }
    }
    std::shared_ptr<const platform::ui::Image> storeIcon =
        platform::ui::Image::solidColor(platform::ui::Color::rgba(0.1, 0.6, 0.3), {48, 48});
    mutable std::vector<std::pair<std::string, ImageCompletion>> held;
};

struct ChooserDelegate : PanelScreenDelegate {
    bool supports(Operation operation) const override {
        return operation == Operation::payWithChannel || operation == Operation::cancelPayment;
    }
    void payWithChannel(const PayChannel& channel) override {
        paid.push_back(channel.name.value_or(""));
    }
    void cancelPayment() override { ++cancels; }
    std::vector<std::string> paid;
    int cancels = 0;
};

class PayMethodUiTest : public uitest::UiTest {
  protected:
    PayMethodUiTest() {
        PayMethodViewController::registerScreen();
        ThemeFactory::setDataSource(images);
    }
    ~PayMethodUiTest() override {
        ThemeFactory::setDataSource(nullptr);
        ScreenRouter::registerScreen(ScreenType::payMethod, {});
    }

    PayMethodViewController& open(const PayOrder& order) {
        ScreenRouter::showScreenWithType(ScreenType::payMethod, toJson(order), delegate);
        driver.advance(500ms);
        driver.render(1);  // lays the table's rows out
        auto* navigation = dynamic_cast<SDKNavigationController*>(
            platform::ui::Screen::shared().windows().back()->rootViewController().get());
        EXPECT_NE(navigation, nullptr);
        auto* screen =
            dynamic_cast<PayMethodViewController*>(navigation->viewControllers().front().get());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    std::string payTitle(const std::string& price) const {
        return ThemeFactory::texts().payButtonTitle.value_or("") + " " + price;
    }
    PayChannelCell* cell(PayMethodViewController& screen, int row) {
        return dynamic_cast<PayChannelCell*>(screen.table().cellForRow({0, row}));
    }

    static std::shared_ptr<const platform::ui::Image> placeholder() {
        return ImageUtilities::sdkImageNamed(
            ThemeFactory::style().payChannelIconPlaceholderImageName);
    }
    // The icon shows the placeholder: the same pixels, whatever its tint.
    static bool showsPlaceholder(const PayChannelCell& cell) {
        const auto& shown = cell.iconView().image();
        return shown && placeholder() && shown->isTemplate() &&
               shown->size() == placeholder()->size();
    }

    std::shared_ptr<HeldImageSource> images = std::make_shared<HeldImageSource>();
    std::shared_ptr<ChooserDelegate> delegate = std::make_shared<ChooserDelegate>();
    testsupport::TempDir out;
};

TEST_F(PayMethodUiTest, OpensOnTheFirstChannelAndFollowsTheChoice) {
    PayMethodViewController& screen = open(twoChannelOrder());
    EXPECT_EQ(screen.selectedIndex(), 0);
    EXPECT_EQ(screen.payButton().title(), payTitle("6.00"));
    ASSERT_TRUE(cell(screen, 0) && cell(screen, 1));
    EXPECT_TRUE(cell(screen, 0)->selectionMark().isSelected());
    EXPECT_EQ(cell(screen, 0)->tagLabel().text(), "Pay with your account");
    EXPECT_FALSE(cell(screen, 0)->tagLabel().isHidden());
    EXPECT_TRUE(cell(screen, 1)->tagLabel().isHidden()) << "a blank tag is hidden";
    const std::string detailTitle = ThemeFactory::texts().payHeaderTitle1.value_or("") + ":";
    EXPECT_EQ(uitest::shownLabel(detailTitle), nullptr) << "no header for this channel";

    driver.tap(*cell(screen, 1));
    driver.advance(300ms);
    driver.render(1);
    EXPECT_EQ(screen.selectedIndex(), 1);
    EXPECT_EQ(screen.payButton().title(), payTitle("5.50"));
    EXPECT_FALSE(cell(screen, 0)->selectionMark().isSelected());
    EXPECT_NE(uitest::shownLabel(detailTitle), nullptr);
    EXPECT_NE(uitest::shownLabel("+6 bonus"), nullptr);
}

TEST_F(PayMethodUiTest, PayingClosesTheScreenFirstAndClosingCancels) {
    const std::size_t before = platform::ui::Screen::shared().windows().size();
    PayMethodViewController& screen = open(twoChannelOrder());
    driver.tap(*cell(screen, 1));
    driver.tap(screen.payButton());
    driver.advance(500ms);
    EXPECT_EQ(delegate->paid, std::vector<std::string>{"Web"});
    EXPECT_EQ(platform::ui::Screen::shared().windows().size(), before) << "the chooser closed";
    EXPECT_EQ(delegate->cancels, 0);

    PayMethodViewController& again = open(twoChannelOrder());
    driver.tap(again.closeButton());
    driver.advance(500ms);
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_EQ(delegate->paid.size(), 1u);
}

TEST_F(PayMethodUiTest, ChannelIconsLoadFromTheirURLsWithAPlaceholderUntilAndUnlessTheyArrive) {
    PayOrder order = twoChannelOrder();
    order.channels.push_back(channel("Card", "card", "6.00", false));  // no icon URL
    PayMethodViewController& screen = open(order);
    ASSERT_TRUE(cell(screen, 0) && cell(screen, 1) && cell(screen, 2));
    std::vector<std::string> asked;
    for (const auto& [url, completion] : images->held) {
        asked.push_back(url);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{kStoreIcon, kMissingIcon}))
        << "one load per URL, none without one";
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(showsPlaceholder(*cell(screen, row))) << "while loading: row " << row;
    }
    images->answerAll();
    EXPECT_EQ(cell(screen, 0)->iconView().image(), images->storeIcon);
    EXPECT_TRUE(showsPlaceholder(*cell(screen, 1))) << "a picture that cannot be had";
    EXPECT_TRUE(showsPlaceholder(*cell(screen, 2)));
}

TEST_F(PayMethodUiTest, AReusedCellKeepsItsNewChannelsIcon) {
    auto reused = std::make_shared<PayChannelCell>();
    PayChannel store = channel("App Store", "appstore", "6.00", false);
    store.iconURL = kStoreIcon;
    reused->setChannel(store);
    reused->setChannel(channel("Card", "card", "6.00", false));
    images->answerAll();  // the store icon arrives late, for the cell's old channel
    EXPECT_TRUE(showsPlaceholder(*reused));
    EXPECT_EQ(reused->accessibilityId(), "card");
}

TEST_F(PayMethodUiTest, LooksLikeItsReferenceImage) {
    PayMethodViewController& screen = open(twoChannelOrder());
    images->answerAll();
    ASSERT_NE(cell(screen, 1), nullptr);
    driver.tap(*cell(screen, 1));
    driver.advance(500ms);
    const auto result = platform::ui::compareWithReference(
        driver.render(1), std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/sdk-pay-method.png",
        (out.path() / "snapshots").string(), 8, 60);
    EXPECT_TRUE(result.matches) << result.message;
}

}  // namespace
}  // namespace sdk
