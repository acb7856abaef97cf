/*
 * Checks that a label's text geometry works both ways, from a character to its place and from a
 * point back to the character. This is what lets a tap find a link inside a sentence. Character
 * positions are byte offsets into UTF-8 text, and a label centres its text vertically in its
 * frame.
 */
#include <gtest/gtest.h>

#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

using namespace platform::ui;

TEST(LabelTest, CharacterAtPointFindsTheLinkOfASentence) {
    auto label = std::make_shared<Label>(Rect{0, 0, 300, 40});
    label->setTextAlignment(TextAlignment::center);
    label->setFont(Font::system(14));
    std::string sentence = "I agree to the 用户协议 and rules";
    std::string link = "用户协议";
    AttributedString text(sentence);
    // The link starts at byte 15 and takes 12 bytes, as each of its four characters is 3 bytes
    // long.
    std::size_t start = sentence.find(link);
    text.addAttributes(start, link.size(), {std::nullopt, Color::systemRed(), true});
    label->setAttributedText(text);

    Rect textRect = label->textRect();
    EXPECT_GT(textRect.x(), 0);  // centred: the text starts right of the edge
    EXPECT_NEAR(textRect.midY(), 20, 0.5);

    // Every character's own centre maps back to it; outside the text, nothing.
    TextLayout layout(
        text,
        {Font::system(14), Color::black(), TextAlignment::center, 1, LineBreakMode::truncateTail},
        300);
    // The first character, the first two of the link at bytes 15 and 18, and the last one. An
    // offset inside a character, such as 16, would not come back as itself.
    for (std::size_t i : {std::size_t{0}, start, start + 3, sentence.size() - 1}) {
        Rect r = layout.characterRect(i);
        // The layout measures from its own top, so the space the label leaves above the centred
        // text is added.
        double y = (40 - layout.size().height) / 2;
        auto hit = label->characterIndexAt({r.midX(), r.midY() + y});
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(*hit, i);
    }
    // Byte 21 is the link's third character; a tap anywhere on the link needs to fall within its
    // byte range.
    auto onLink = label->characterIndexAt({layout.characterRect(start + 6).midX(), 20});
    ASSERT_TRUE(onLink);
    EXPECT_TRUE(*onLink >= start && *onLink < start + link.size());
    EXPECT_FALSE(label->characterIndexAt({2, 20}));   // left of the centred text
    EXPECT_FALSE(label->characterIndexAt({150, 1}));  // above it
}

TEST(LabelTest, AttachmentsStandInTheTextWithTheirBounds) {
    auto box = Image::solidColor(Color::black(), {20, 20})->withTemplateRendering();
    AttributedString text;
    // The bounds hang 4 points below the baseline, so that a 20 point box sits level with smaller
    // text.
    text.appendAttachment({box, Rect{0, -4, 20, 20}, std::nullopt});
    text.append(" Agree");
    auto label = std::make_shared<Label>(Rect{0, 0, 200, 40});
    label->setAttributedText(text);
    auto rects = label->attachmentRects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].width(), 20, 0.01);
    EXPECT_NEAR(rects[0].height(), 20, 0.01);
    EXPECT_NEAR(rects[0].x(), 0, 0.01);
    EXPECT_GE(rects[0].y(), 0);
    EXPECT_LE(rects[0].maxY(), 40);
    // The attachment is the first character.
    auto hit = label->characterIndexAt(rects[0].center());
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, 0u);
    EXPECT_TRUE(text.replaceAttachment(0, {box, Rect{0, -4, 20, 20}, Color::white()}));
    // There is no attachment at this position, so the call refuses and returns false.
    EXPECT_FALSE(text.replaceAttachment(1, {}));
}

TEST(LabelTest, SizeThatFitsWrapsToTheWidthAndLinesAreLimited) {
    Label label;
    label.setFont(Font::system(15));
    // Mixes scripts on purpose: the Chinese part has no spaces, so it can wrap only between
    // characters.
    label.setText("A long message that wraps — длинное сообщение — 很长的消息会换行显示");
    Size one = label.sizeThatFits({});
    // 0 lifts the line limit, and the height of 0 passed below is likewise no limit, as the result
    // is more than three lines high.
    label.setNumberOfLines(0);
    label.setLineBreakMode(LineBreakMode::wordWrap);
    Size wrapped = label.sizeThatFits({120, 0});
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, one.height * 3);
    label.setNumberOfLines(2);
    Size two = label.sizeThatFits({120, 0});
    // Two lines are about twice the single line; 2 points of slack cover rounding and taller
    // glyphs.
    EXPECT_NEAR(two.height, std::ceil(one.height * 2), 2);
    label.setText("");
    // Empty text takes no room at all, not even the height of a line.
    EXPECT_EQ(label.sizeThatFits({}), Size{});
}
