#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"

using namespace platform::ui;

// The preparation lays text out on a thread of its own while the main thread does too.
TEST(TextLayoutTest, TextLaidOutWhileFontsArePreparedMeasuresAsAfterwards) {
    const TextStyle style{Font::system(17), Color::black(), TextAlignment::natural, 0,
                          LineBreakMode::wordWrap};
    const std::string text = "Logging in… 正在登录";
    TextLayout::prepareInBackground();
    TextLayout::prepareInBackground();  // does nothing
    const TextLayout during(text, style, 120);
    // Lay out more while the preparation may still run.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(TextLayout(text, style, 120).size(), during.size());
    }
    EXPECT_GT(during.size().width, 0);
    EXPECT_GT(during.lineCount(), 1);
}
