/*
 * Checks what ThemeFactory builds from its three inputs: the style table, the feature switches in
 * SDKConfig and a ThemeDataSource. The tests set switches or scripted accounts first, call the
 * factory and inspect the returned colours, rows and views directly, without a window. The data
 * source and the switches are process-wide, so the fixture installs its own source and clears both
 * afterwards.
 */
#include "ui/ThemeFactory.h"

#include <gtest/gtest.h>

#include "foundation/device/AppInfo.h"
#include "platform/ui/ImageView.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ColorUtilities.h"

namespace sdk {
namespace {

using platform::ui::Button;

class ScriptedSource : public ThemeDataSource {
  public:
    std::vector<SavedAccountSummary> savedAccounts() const override { return accounts; }
    // Completes before it returns, so a test can check a remote picture right after the factory
    // call without running a loop. The URL is recorded to show which pictures were asked for.
    void loadImage(const std::string& url, ImageCompletion completion) const override {
        requested.push_back(url);
        completion(platform::ui::Image::solidColor(platform::ui::Color::white(), {4, 4}));
    }

    std::vector<SavedAccountSummary> accounts;
    // Mutable because loadImage is const in the interface but has to record its calls.
    mutable std::vector<std::string> requested;
};

class ThemeFactoryTest : public ::testing::Test {
  protected:
    // The member initializer of source runs before this body, so the factory never receives a null
    // pointer here.
    ThemeFactoryTest() { ThemeFactory::setDataSource(source); }
    ~ThemeFactoryTest() override {
        ThemeFactory::setDataSource(nullptr);
        SDKConfig::shared().setFeatureSwitches({});
    }

    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
};

TEST_F(ThemeFactoryTest, URLsAreLettersThenSchemeSeparatorThenNoWhiteSpace) {
    // The rejected texts each break one part of the rule: no separator, a single slash, a space
    // after the scheme, a digit in front of the letters, and nothing at all.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://cdn.example/icon.png", true},
        {"ab://x", true},
        {"a[b://x", true},  // the A-z range admits the characters between Z and a
        {"login-guest.png", false},
        {"http:/x", false},
        {"https://a b", false},
        {"1http://x", false},
        {"", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ThemeFactory::isURLString(text), expected) << text;
    }
}

TEST_F(ThemeFactoryTest, TheInitResponsesColourWinsOverTheStyleTable) {
    const auto styleMain = ColorUtilities::colorWithHexString(ThemeFactory::style().mainColorHex);
    ASSERT_TRUE(styleMain);
    EXPECT_EQ(ThemeFactory::mainColor(), *styleMain);

    FeatureSwitches switches;
    // themeColors is optional and must be given a value before a colour can be set through it.
    switches.themeColors = ThemeColors{};
    switches.themeColors->mainColorHex = "#102030";
    SDKConfig::shared().setFeatureSwitches(switches);
    EXPECT_EQ(ThemeFactory::mainColor(), *ColorUtilities::colorWithHexString("#102030"));
    // Only the main colour was sent, so the panel background still comes from the style table: the
    // fallback is decided per colour.
    EXPECT_EQ(ThemeFactory::panelBackgroundColor(),
              *ColorUtilities::colorWithHexString(ThemeFactory::style().panelBackgroundColorHex));
}

TEST_F(ThemeFactoryTest, AServerColourThatIsEmptyOrBrokenLeavesTheConfiguredOne) {
    const auto styleMain = ColorUtilities::colorWithHexString(ThemeFactory::style().mainColorHex);
    ASSERT_TRUE(styleMain);
    // Covers empty, blank, too short, plain words, and six characters that are not hex digits.
    // Each must fall back to the table's colour.
    for (const char* hex : {"", "   ", "#12", "not a colour", "#GGHHII"}) {
        FeatureSwitches switches;
        switches.themeColors = ThemeColors{};
        switches.themeColors->mainColorHex = hex;
        SDKConfig::shared().setFeatureSwitches(switches);
        EXPECT_EQ(ThemeFactory::mainColor(), *styleMain) << '"' << hex << '"';
    }
}

TEST_F(ThemeFactoryTest, SavedAccountRowsComeNewestFirstWithTheIconOfTheirLoginType) {
    // The third number is the time, and the accounts are deliberately out of order: 100, 300, 200,
    // 50 must come out as 300, 200, 100, 50.
    source->accounts = {
        {"old", 3, 100}, {"newest", 9, 300}, {std::nullopt, 1, 200}, {"other", 42, 50}};
    const UIStyleConfig& style = ThemeFactory::style();
    // Each row is a JSON array of name, icon and time. A missing name becomes an empty string.
    // Login types 9, 1 and 3 have icons of their own here, and 42 gets loginMethodIcon1.
    const std::vector<nlohmann::json> expected = {
        {"newest", *style.loginMethodIcon4, 300},
        {"", *style.loginMethodIcon3, 200},
        {"old", *style.loginMethodIcon2, 100},
        {"other", *style.loginMethodIcon1, 50},
    };
    EXPECT_EQ(ThemeFactory::savedAccountRows(), expected);
}

TEST_F(ThemeFactoryTest, LoginMethodViewsFollowTheListWithDefaultOrRemoteIcons) {
    FeatureSwitches switches;
    // The disabled entry is left out, so four settings give three views, in the order of this
    // list.
    switches.loginMethodSettings = {
        {"account", {{"enabled", true}, {"title", "Account"}, {"color", "#333333"}}},
        {"facebook", {{"enabled", false}, {"title", "Facebook"}}},
        {"guest", {{"enabled", true}, {"title", "Guest"}, {"icon", "https://cdn.example/g.png"}}},
        {"phone", {{"enabled", true}, {"title", "Phone"}}},
    };
    SDKConfig::shared().setFeatureSwitches(switches);
    std::vector<std::string> tapped;
    const auto views = ThemeFactory::loginMethodButtons(
        [&](Button& button) { tapped.push_back(button.accessibilityId()); });

    ASSERT_EQ(views.size(), 3u);
    std::vector<std::string> ids;
    for (const auto& view : views) {
        // Each returned view is a container with the button as its first child and the title label
        // as its second.
        auto* button = dynamic_cast<Button*>(view->subviews().at(0).get());
        ASSERT_NE(button, nullptr);
        ids.push_back(button->accessibilityId());
        EXPECT_NE(button->image(), nullptr) << button->accessibilityId();
        // Fires the action directly, since the button is not on a screen that could be tapped.
        button->sendActions(platform::ui::ControlEvent::touchUpInside);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"account", "guest", "phone"}));
    EXPECT_EQ(tapped, ids);
    // Only the guest entry names a URL. The other two buttons got default icons without asking the
    // data source.
    EXPECT_EQ(source->requested, std::vector<std::string>{"https://cdn.example/g.png"});
    auto* accountButton = dynamic_cast<Button*>(views[0]->subviews()[0].get());
    EXPECT_TRUE(accountButton->image()->isTemplate());
    auto* title = dynamic_cast<platform::ui::Label*>(views[0]->subviews().at(1).get());
    EXPECT_EQ(title->textColor(), *ColorUtilities::colorWithHexString("#333333"));

    views[0]->setFrame({0, 0, 60, 60});
    // The title's frame is set during layout. With a container 60 points high, its top comes to 60
    // + 8 = 68, outside the container's own bounds.
    views[0]->layoutIfNeeded();
    EXPECT_EQ(title->frame().y(), 68);  // it hangs 8 points under its container
}

TEST_F(ThemeFactoryTest, TheLogoIsTheAppNameWithoutALogoURLAndTheLoadedPictureWithOne) {
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(ThemeFactory::logoView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), AppInfo::appDisplayName());
    EXPECT_EQ(label->font().size, 30);

    FeatureSwitches switches;
    switches.logoURL = "https://cdn.example/logo.png";
    SDKConfig::shared().setFeatureSwitches(switches);
    // The type of the returned view depends on the setting, so the cast itself is part of the
    // check. The picture is already there because the scripted source answers at once.
    auto image = std::dynamic_pointer_cast<platform::ui::ImageView>(ThemeFactory::logoView());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->image(), nullptr);
}

TEST_F(ThemeFactoryTest, FieldsCarryTheirPlaceholdersAndThePasswordFieldItsEyeButton) {
    auto password = ThemeFactory::passwordFieldForNewPassword(true);
    EXPECT_TRUE(password->isSecureTextEntry());
    EXPECT_EQ(password->placeholder(), ThemeFactory::texts().newPasswordPlaceholder);
    ASSERT_NE(password->rightView(), nullptr);
    // The eye button sits inside a wrapper view, which is what the field holds as its right view.
    auto* eye = dynamic_cast<Button*>(password->rightView()->subviews().at(0).get());
    ASSERT_NE(eye, nullptr);
    EXPECT_NE(eye->image(), nullptr);
    // The selected state needs a picture of its own, or the button would look the same in both
    // states.
    EXPECT_NE(eye->image(platform::ui::stateSelected), eye->image());
    EXPECT_EQ(ThemeFactory::phoneField()->keyboardType(), platform::ui::KeyboardType::numberPad);
    EXPECT_FALSE(ThemeFactory::accountField()->isSecureTextEntry());
}

}  // namespace
}  // namespace sdk
