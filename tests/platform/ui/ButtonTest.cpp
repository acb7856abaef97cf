/*
 * Checks how a button picks its title and colour for a state, and where it lays out its image and
 * title. State values fall back to the normal ones one property at a time, and insets move the two
 * parts after they have been centred as a pair.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"

using namespace platform::ui;

TEST(ButtonTest, StatesWithoutTheirOwnValuesUseTheNormalOne) {
    Button button(Rect{0, 0, 100, 40});
    button.setTitle("Send");
    button.setTitle("Wait", stateDisabled);
    button.setTitleColor(Color::white());
    button.setTitleColor(Color::lightGray(), stateHighlighted);
    struct Case {
        unsigned state;
        std::string title;
        Color color;
    };
    // Title and colour fall back separately: highlighted has its own colour but borrows "Send".
    // Selected with highlighted has no entry of its own and takes the highlighted colour.
    std::vector<Case> cases = {{stateNormal, "Send", Color::white()},
                               {stateHighlighted, "Send", Color::lightGray()},
                               {stateDisabled, "Wait", Color::white()},
                               {stateSelected, "Send", Color::white()},
                               {stateSelected | stateHighlighted, "Send", Color::lightGray()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(button.title(c.state), c.title);
        EXPECT_EQ(button.titleColor(c.state), c.color);
    }
    button.setEnabled(false);
    EXPECT_EQ(button.currentTitle(), "Wait");
}

TEST(ButtonTest, ImageAndTitleStandSideBySideShiftedByTheirInsets) {
    Button button(Rect{0, 0, 200, 40});
    button.setTitle("+7");
    button.setImage(Image::solidColor(Color::black(), {13, 13}));
    Rect image = button.imageRect(), title = button.titleRect();
    EXPECT_NEAR(image.maxX(), title.minX(), 1e-9);              // image first, touching the title
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 1e-9);  // centred together

    button.setImageTrailing(true);
    // Insets run top, left, bottom, right. Left 3 with right -3 moves the image 3 points right
    // without resizing it; the title's opposite pair moves it 3 left, which opens the 6 point gap.
    button.setImageEdgeInsets({0, 3, 0, -3});
    button.setTitleEdgeInsets({0, -3, 0, 3});
    image = button.imageRect();
    title = button.titleRect();
    EXPECT_NEAR(image.minX() - title.maxX(), 6, 1e-9);  // 3 points each way apart

    button.setContentEdgeInsets({8, 12, 8, 12});
    Size fit = button.sizeThatFits({});
    // The empty size sets no limit. The 1 taken off allows for rounding of the text width.
    EXPECT_GE(fit.width, 12 + 13 + title.width() + 12 - 1);
    EXPECT_GE(fit.height, 8 + 13 + 8);
}
