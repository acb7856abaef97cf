/*
 * Types into text fields through the headless driver and checks the text, the order of events, the
 * layout of the side views and the keyboard's coming and going. A tap makes a field first
 * responder, and only then do typed characters reach it. The field's actions write to a shared
 * event list, which lets tests check what happened and also what raised no event. Keyboard state
 * belongs to the shared screen, follows the first responder and is announced through the
 * notification center. Layout results are read after layoutIfNeeded().
 */
#include <gtest/gtest.h>

#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {

class TextFieldUiTest : public ::testing::Test {
  protected:
    // Declared first and so destroyed last: the field's actions write here through the fixture,
    // even if one fires while the views are being torn down.
    std::vector<std::string> events;
    HeadlessDriver driver;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{20, 100, 300, 40});

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(field);
        // Builds an action that notes the given name. The names are literals, so keeping the bare
        // pointer is fine.
        auto record = [this](const char* name) {
            return [this, name](Control&) { events.push_back(name); };
        };
        field->addAction(ControlEvent::editingDidBegin, record("begin"));
        field->addAction(ControlEvent::editingChanged, record("changed"));
        field->addAction(ControlEvent::editingDidEnd, record("end"));
        field->addAction(ControlEvent::editingDidEndOnExit, record("return"));
    }
};

}  // namespace

TEST_F(TextFieldUiTest, TapThenTypeEditsTheText) {
    driver.type("ignored");  // nothing is first responder yet
    EXPECT_EQ(field->text(), "");
    driver.tap(*field);
    EXPECT_TRUE(field->isFirstResponder());
    driver.type("Ab");
    driver.type("Юй中");
    EXPECT_EQ(field->text(), "AbЮй中");
    driver.backspace(2);  // whole characters, not bytes
    EXPECT_EQ(field->text(), "AbЮ");
    field->setText("set");  // programmatic: no event
    // One change for each type() call, however many characters it brings, and one for each deleted
    // character: 1 + 1 + 2 = 4.
    EXPECT_EQ(events,
              (std::vector<std::string>{"begin", "changed", "changed", "changed", "changed"}));
}

TEST_F(TextFieldUiTest, ReturnKeyEndsEditingOnlyWhenAsked) {
    driver.tap(*field);
    driver.pressReturn();
    EXPECT_TRUE(field->isFirstResponder());
    // Without this callback the return key still sends its event but leaves the field editing.
    // When it says yes, "return" comes before "end".
    field->setShouldReturn([](TextField&) { return true; });
    driver.pressReturn();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "return", "return", "end"}));
}

TEST_F(TextFieldUiTest, ShouldChangeLimitsLengthAndNumberPadTypesDigits) {
    field->setShouldChange(
        [](TextField& f, std::size_t, std::size_t length, const std::string& text) {
            // The length after the edit: current text, less the replaced part, plus the new text.
            // For "4567" after "123" that is 3 - 0 + 4 = 7, refused; for "456" it is 6, accepted;
            // a backspace gives 6 - 1 + 0 = 5. Sizes are in bytes, which equal characters for
            // digits.
            return f.text().size() - length + text.size() <= 6;
        });
    field->setKeyboardType(KeyboardType::numberPad);
    driver.tap(*field);
    // The number pad drops the letter alone and keeps the digits around it.
    driver.type("12a3");
    EXPECT_EQ(field->text(), "123");
    driver.type("4567");  // would make seven characters: refused whole
    EXPECT_EQ(field->text(), "123");
    driver.type("456");
    EXPECT_EQ(field->text(), "123456");
    driver.backspace();
    EXPECT_EQ(field->text(), "12345");
}

TEST_F(TextFieldUiTest, ClearButtonShowsWhileEditingWithTextAndEmptiesTheField) {
    field->setClearButtonMode(ViewMode::whileEditing);
    driver.tap(*field);
    driver.runUntilIdle();
    Screen::shared().layoutIfNeeded();
    EXPECT_TRUE(field->clearButton()->isHidden());  // no text yet
    driver.type("secret");
    // The button's visibility is brought up to date by layout, so it is read after one.
    Screen::shared().layoutIfNeeded();
    ASSERT_FALSE(field->clearButton()->isHidden());
    // Taken while the button is shown, to prove later that the text gets the room back.
    Rect before = field->textRect();
    driver.tap(*field->clearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFirstResponder());
    // Clearing by tap counts as the user's edit and raises an event, unlike setText().
    EXPECT_EQ(events.back(), "changed");
    Screen::shared().layoutIfNeeded();
    EXPECT_TRUE(field->clearButton()->isHidden());
    EXPECT_GT(field->textRect().width(), before.width());
}

TEST_F(TextFieldUiTest, SideViewsNarrowTheTextArea) {
    auto left = std::make_shared<View>(Rect{0, 0, 10, 40});
    auto right = std::make_shared<Button>(Rect{0, 0, 40, 40});
    field->setLeftView(left);
    field->setRightView(right);
    Screen::shared().layoutIfNeeded();
    EXPECT_EQ(left->frame(), Rect(0, 0, 10, 40));
    // Side views keep their width and are placed in the field's coordinates: the right one starts
    // at 300 - 40 = 260, and the text gets the 300 - 10 - 40 = 250 between them.
    EXPECT_EQ(right->frame(), Rect(260, 0, 40, 40));
    EXPECT_EQ(field->textRect(), Rect(10, 0, 250, 40));
    // A tap on the right view's button is the button's, not the field's.
    int taps = 0;
    right->onTap([&] { ++taps; });
    driver.tap(*right);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldUiTest, KeyboardNotificationsCarryTheFrames) {
    std::vector<std::pair<std::string, nlohmann::json>> posted;
    // Held to the end of the test to keep the observers registered. Declared after posted, so the
    // tokens go first and the list the callbacks refer to outlives them.
    std::vector<ObserverToken> tokens;
    for (const char* name : {keyboardWillShowNotification, keyboardDidShowNotification,
                             keyboardWillHideNotification, keyboardDidHideNotification}) {
        tokens.push_back(NotificationCenter::shared().addObserver(
            name,
            [&posted, name](const nlohmann::json& info) { posted.emplace_back(name, info); }));
    }
    auto other = std::make_shared<TextField>(Rect{20, 200, 300, 40});
    window->addSubview(other);

    driver.tap(*field);
    // Both notifications, will and did, have been posted by the time the tap returns.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].first, keyboardWillShowNotification);
    Rect end = Keyboard::endFrame(posted[0].second);
    Rect screen = Screen::shared().bounds();
    EXPECT_EQ(end.maxY(), screen.maxY());
    EXPECT_EQ(end.width(), screen.width());
    EXPECT_GT(end.height(), 200);
    // The keyboard slides in from just below the screen, so its first frame starts at the bottom
    // edge.
    EXPECT_EQ(Keyboard::rectFromJson(posted[0].second["frameBegin"]).y(), screen.maxY());
    EXPECT_DOUBLE_EQ(Keyboard::duration(posted[0].second), 0.25);
    EXPECT_TRUE(Screen::shared().keyboard().isVisible());

    driver.tap(*other);  // moving between fields keeps the keyboard up
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_TRUE(other->isFirstResponder());

    // A touch on the keyboard belongs to the keyboard.
    int taps = 0;
    // Lies wholly under the keyboard, which is more than 200 points high; the tap 30 points above
    // the bottom edge falls within both.
    auto hidden = std::make_shared<Button>(Rect{0, screen.maxY() - 60, screen.width(), 60});
    hidden->onTap([&] { ++taps; });
    window->addSubview(hidden);
    driver.tap({100, screen.maxY() - 30});
    EXPECT_EQ(taps, 0);

    window->endEditing();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[2].first, keyboardWillHideNotification);
    // Hidden means moved below the screen, so the end frame starts at the bottom edge.
    EXPECT_EQ(Keyboard::endFrame(posted[2].second).y(), screen.maxY());
    EXPECT_FALSE(Screen::shared().keyboard().isVisible());
}

TEST_F(TextFieldUiTest, ClosingTheKeyWindowTakesTheKeyboardAway) {
    // Made key after the fixture's window and before the top one, so it is the window that takes
    // over when the top one is hidden.
    auto below = std::make_shared<Window>();
    below->makeKeyAndVisible();
    auto top = std::make_shared<Window>();
    top->makeKeyAndVisible();
    auto topField = std::make_shared<TextField>(Rect{0, 100, 200, 40});
    top->addSubview(topField);
    driver.tap(*topField);
    EXPECT_TRUE(Screen::shared().keyboard().isVisible());
    top->setHidden(true);
    EXPECT_TRUE(below->isKey());
    EXPECT_FALSE(Screen::shared().keyboard().isVisible());
}
