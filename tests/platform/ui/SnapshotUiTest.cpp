/*
 * Draws one composed screen without a display and compares the pixels with a stored picture, with
 * a full redraw and with the screen's own earlier state. The tests build the driver with a small
 * device profile first, then the screen, and let the driver render whatever the key window shows.
 * Change tracking lives in the driver across render() calls, so the order of changes and renders
 * decides how much is redrawn. The comparison takes a surface on one side and a PNG path on the
 * other, which is why reference pictures go through a temporary directory.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/ImageComparison.h"
#include "tests/support/TempDir.h"

using namespace platform::ui;
using std::chrono::milliseconds;

namespace {

constexpr const char* starSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
    R"(<path d="M12 2l3 7h7l-5.5 4.5 2 7.5-6.5-4.5-6.5 4.5 2-7.5L2 9h7z" fill="#f5a623"/></svg>)";

// Small enough to keep pictures cheap: 320 by 260 points at scale 2 give 640 by 520 pixels. The
// empty safe area keeps insets out of the layout.
DeviceProfile smallDevice() {
    DeviceProfile p;
    p.portraitSize = {320, 260};
    p.scale = 2;
    p.portraitSafeArea = {};
    return p;
}

// A panel with text in three scripts, a button, a field, segments, an image
// and a spinner over a dimmed background.
struct ComposedScreen {
    // Title and spinner are members because tests change them after construction; the other views
    // are reached only through the view tree.
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<Label> title = std::make_shared<Label>(Rect{16, 12, 248, 24});
    std::shared_ptr<ActivityIndicator> spinner =
        std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::medium);

    // Any change to the views built here changes the picture, so the stored reference then has to
    // be made anew. The panel leaves 20 points on every side of the 320 by 260 screen, and the
    // wide rows leave 16 on both sides of the panel: 280 - 2 * 16 = 248.
    ComposedScreen() {
        window->setBackgroundColor(Color::black().withAlpha(0.3));
        auto panel = std::make_shared<View>(Rect{20, 20, 280, 220});
        panel->setBackgroundColor(Color::white());
        panel->setCornerRadius(8);
        panel->setBorder(1, Color::hex(0x2d7ff9));
        panel->setClipsToBounds(true);
        window->addSubview(panel);

        title->setText("Sign in · Вход · 登录");
        title->setFont(Font::boldSystem(17));
        title->setTextAlignment(TextAlignment::center);
        panel->addSubview(title);

        auto body = std::make_shared<Label>(Rect{16, 40, 248, 40});
        AttributedString text("Accept the ");
        text.append("terms", {Font::system(13), Color::hex(0x2d7ff9), true});
        text.append(" — Примите условия，接受条款。");
        body->setAttributedText(text);
        body->setFont(Font::system(13));
        body->setTextColor(Color::darkGray());
        body->setNumberOfLines(0);
        body->setLineBreakMode(LineBreakMode::wordWrap);
        panel->addSubview(body);

        auto field = std::make_shared<TextField>(Rect{16, 86, 248, 36});
        field->setPlaceholder("Телефон / 手机号");
        field->setFont(Font::system(15));
        // At scale 2 this is 1.2 pixels, so the picture also covers a border that does not fall on
        // whole pixels.
        field->setBorder(0.6, Color::hex(0x2d7ff9));
        field->setCornerRadius(2);
        panel->addSubview(field);

        auto button = std::make_shared<Button>(Rect{16, 132, 248, 40});
        button->setTitle("Continue 继续");
        button->setTitleFont(Font::system(16));
        button->setBackgroundImage(Image::solidColor(Color::hex(0x2d7ff9)));
        button->setCornerRadius(2);
        button->setClipsToBounds(true);
        button->setImage(Image::fromBytes(starSvg));
        panel->addSubview(button);

        auto segments =
            std::make_shared<SegmentedControl>(std::vector<std::string>{"Один", "二", "Three"});
        segments->setFrame({16, 182, 200, 28});
        segments->setSelectedSegmentIndex(1);
        panel->addSubview(segments);

        // Level with the segments, whose middle is at 182 + 28 / 2 = 196.
        spinner->setCenter({244, 196});
        spinner->setColor(Color::hex(0x2d7ff9));
        panel->addSubview(spinner);

        auto badge = std::make_shared<ImageView>(Image::fromBytes(starSvg));
        // The frame has to be set before the rotation: once a view has a transform, setting its
        // frame moves it but leaves its size alone. The badge reaches over the title's right end,
        // so its half transparency is drawn over other content.
        badge->setFrame({250, 4, 24, 24});
        badge->setAlpha(0.5);
        badge->setTransform(Transform::rotation(0.3));
        panel->addSubview(badge);

        window->makeKeyAndVisible();
    }
};

}  // namespace

TEST(SnapshotUiTest, ComposedScreenMatchesItsReference) {
    HeadlessDriver driver(smallDevice());
    ComposedScreen screen;
    screen.spinner->startAnimating();
    // The driver's clock is moved by hand, so the spinner stands at the same step in every run.
    driver.advance(milliseconds(250));  // three steps of the spinner
    cairo_surface_t* image = driver.render();
    EXPECT_EQ(cairo_image_surface_get_width(image), 640);
    EXPECT_EQ(cairo_image_surface_get_height(image), 520);
    testsupport::TempDir out;
    // The last path is the directory for the pictures written when the comparison fails.
    auto result = compareWithReference(
        image, std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/composed-screen.png",
        (out.path() / "snapshots").string(), 8, 40);
    EXPECT_TRUE(result.matches) << result.message;
}

TEST(SnapshotUiTest, OnlyChangedAreasAreRedrawnAndTheResultEqualsAFullRedraw) {
    HeadlessDriver driver(smallDevice());
    ComposedScreen screen;
    driver.render();
    // The area is counted in points, so the first render must cover at least 320 * 260 = 83200.
    EXPECT_GT(driver.lastRedrawnArea(), 320 * 260 - 1);
    // The spinner was not started here; a running one could change the screen between two renders.
    driver.render();
    EXPECT_EQ(driver.lastRedrawnArea(), 0);  // nothing changed, nothing drawn

    screen.title->setText("Регистрация 注册");
    cairo_surface_t* partial = driver.render();
    EXPECT_GT(driver.lastRedrawnArea(), 0);
    // The title covers 248 * 24 = 5952 points, below the limit of 8320; redrawing the whole panel,
    // 280 * 220 = 61600, would fail.
    EXPECT_LT(driver.lastRedrawnArea(), 320 * 260 / 10);

    // A new renderer has no earlier picture to build on, so it draws everything. Its scale must
    // equal the device's or the sizes would differ.
    ScreenRenderer fresh;
    cairo_surface_t* full = fresh.render(2);
    // Group edges may round differently in a partial redraw; nothing more.
    testsupport::TempDir dir;
    std::string fullPath = (dir.path() / "full.png").string();
    ASSERT_EQ(cairo_surface_write_to_png(full, fullPath.c_str()), CAIRO_STATUS_SUCCESS);
    auto result = compareWithReference(partial, fullPath, dir.path().string(), 3);
    EXPECT_TRUE(result.matches) << result.message;
}

TEST(SnapshotUiTest, ComparisonReportsDifferencesAndWritesADiff) {
    HeadlessDriver driver(smallDevice());
    ComposedScreen screen;
    testsupport::TempDir dir;
    std::string reference = (dir.path() / "ref.png").string();
    // The screen serves as its own reference, so the first comparison must match and only the new
    // title can make the second one fail.
    ASSERT_TRUE(driver.writePng(reference));
    auto same = compareWithReference(driver.render(), reference, dir.path().string());
    EXPECT_TRUE(same.matches) << same.message;

    screen.title->setText("Changed");
    auto changed = compareWithReference(driver.render(), reference, dir.path().string());
    EXPECT_FALSE(changed.matches);
    EXPECT_GT(changed.differingPixels, 100);
    // The names come from the reference's file name: ref.png gives ref.diff.png and ref.actual.png
    // in the output directory.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "ref.diff.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "ref.actual.png"));

    // A reference that cannot be read is reported as a mismatch with a message, so a forgotten
    // picture fails a test instead of passing it.
    auto missing = compareWithReference(driver.render(), (dir.path() / "none.png").string(),
                                        dir.path().string());
    EXPECT_FALSE(missing.matches);
    EXPECT_NE(missing.message.find("no readable reference"), std::string::npos);
}
