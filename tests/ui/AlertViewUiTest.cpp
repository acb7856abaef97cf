#include "ui/AlertView.h"

#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/ThemeFactory.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using platform::ui::Button;
using platform::ui::Rect;
using uitest::UiTest;

class AlertViewUiTest : public UiTest {
  protected:
    std::shared_ptr<AlertView> show(const std::string& title, const std::string& message,
                                    std::vector<std::string> buttons) {
        auto alert = AlertView::showWithTitle(title, message, std::move(buttons),
                                              [this](int index) { answers.push_back(index); });
        driver.advance(300ms);
        platform::ui::Screen::shared().layoutIfNeeded();
        return alert;
    }

    std::vector<Rect> buttonRects(const AlertView& alert) const {
        std::vector<Rect> rects;
        for (const auto& button : alert.buttonStackView().arrangedSubviews()) {
            rects.push_back(uitest::screenRect(*button));
        }
        return rects;
    }

    std::vector<int> answers;
};

TEST_F(AlertViewUiTest, TwoButtonsStandInARowAndOneOrThreeInAColumnEachReportingItsIndex) {
    struct Case {
        std::vector<std::string> titles;
        bool row;
        int tapped;
    };
    const std::vector<Case> cases = {
        {{"OK"}, false, 0},
        {{"Yes", "No"}, true, 1},
        {{"First", "Second", "Third"}, false, 1},
    };
    for (const Case& c : cases) {
        answers.clear();
        auto alert = show("Title", "Message", c.titles);
        const std::vector<Rect> rects = buttonRects(*alert);
        ASSERT_EQ(rects.size(), c.titles.size());
        const Rect box = uitest::screenRect(alert->alertBoxView());
        EXPECT_DOUBLE_EQ(box.width(), AlertView::boxWidth);
        EXPECT_DOUBLE_EQ(box.midX(), platform::ui::Screen::shared().bounds().midX());
        EXPECT_DOUBLE_EQ(rects.back().maxY(), box.maxY());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_DOUBLE_EQ(rects[i].height(), AlertView::buttonHeight);
            if (c.row) {
                EXPECT_DOUBLE_EQ(rects[i].width(), (AlertView::boxWidth - 1) / 2);
                EXPECT_DOUBLE_EQ(rects[i].y(), rects[0].y());
            } else {
                EXPECT_DOUBLE_EQ(rects[i].width(), AlertView::boxWidth);
                EXPECT_DOUBLE_EQ(rects[i].y(), rects[0].y() + 41.0 * static_cast<double>(i));
            }
        }
        driver.tap(*alert->buttonStackView().arrangedSubviews()[c.tapped]);
        driver.advance(300ms);
        EXPECT_EQ(answers, std::vector<int>{c.tapped});
        EXPECT_EQ(UIManager::shared().windowCount(), 0u);
    }
}

TEST_F(AlertViewUiTest, MissingTextsLeaveTheirLabelsOutAndTheNextItemStartsTwentyBelowTheTop) {
    struct Case {
        std::string title, message;
        bool hasTitle, hasMessage;
    };
    const std::vector<Case> cases = {
        {"Title", "Message", true, true},
        {"", "Message", false, true},
        {"Title", "  ", true, false},
        {"", "", false, false},
    };
    for (const Case& c : cases) {
        auto alert = show(c.title, c.message, {"OK"});
        EXPECT_EQ(alert->titleLabel() != nullptr, c.hasTitle);
        EXPECT_EQ(alert->messageLabel() != nullptr, c.hasMessage);
        const double boxTop = uitest::screenRect(alert->alertBoxView()).y();
        platform::ui::View* first = &alert->buttonStackView();
        if (c.hasTitle) {
            first = alert->titleLabel();
        } else if (c.hasMessage) {
            first = alert->messageLabel();
        }
        EXPECT_DOUBLE_EQ(uitest::screenRect(*first).y() - boxTop, 20) << c.title << c.message;
        if (c.hasTitle && c.hasMessage) {
            EXPECT_DOUBLE_EQ(uitest::screenRect(*alert->messageLabel()).y(),
                             uitest::screenRect(*alert->titleLabel()).maxY() + 10);
        }
        UIManager::shared().closeAllWindows();
        driver.runUntilIdle();
    }
}

TEST_F(AlertViewUiTest, AnAlertWithoutButtonsGetsAnOkButtonThatClosesIt) {
    auto alert = show("Title", "Message", {});
    ASSERT_EQ(alert->buttonStackView().arrangedSubviews().size(), 1u);
    auto* ok = dynamic_cast<Button*>(alert->buttonStackView().arrangedSubviews()[0].get());
    EXPECT_EQ(ok->title(), ThemeFactory::texts().okButtonTitle.value_or("?"));
    driver.tap(*ok);
    driver.advance(300ms);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
}

TEST_F(AlertViewUiTest, ASecondAlertLiesOnTopAndAfterItsAnswerTheFirstIsAnswerable) {
    auto first = show("First", "", {"A"});
    auto second = show("Second", "", {"B", "C"});
    ASSERT_EQ(UIManager::shared().windowCount(), 2u);
    driver.tap(uitest::screenRect(first->buttonStackView()).center());  // covered by the second
    driver.advance(300ms);
    EXPECT_TRUE(answers.empty());

    driver.tap(*second->buttonStackView().arrangedSubviews()[0]);
    driver.advance(300ms);
    driver.tap(*first->buttonStackView().arrangedSubviews()[0]);
    driver.advance(300ms);
    EXPECT_EQ(answers, (std::vector<int>{0, 0}));
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
    EXPECT_TRUE(game.window->isKey());
}

}  // namespace
}  // namespace sdk
