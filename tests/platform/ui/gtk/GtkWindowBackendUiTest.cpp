/*
 * Checks that GtkWindowBackend mirrors the windows of the shared Screen into one GTK toplevel, and
 * that GTK input finds its way back to the views. A test changes views, then either calls sync()
 * and inspects the GTK widgets, or runs the main loop until the expected pixels appear. Input is
 * made up as GDK events and read back as view state. The tests need a display and are skipped
 * where the backend cannot open.
 */
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/NativeView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/gtk/GtkWindowBackend.h"

using namespace platform;
using namespace platform::ui;

namespace {

class GtkWindowBackendUiTest : public ::testing::Test {
  protected:
    // The screen is reset before the backend is built, so the backend starts from a known device.
    // After a skip here GoogleTest leaves out the test body but still calls TearDown, which copes
    // with an empty window list.
    void SetUp() override {
        Screen::shared().reset(DeviceProfile::classicPhone());
        backend = std::make_unique<GtkWindowBackend>();
        if (!backend->isOpen()) {
            GTEST_SKIP() << "no display";
        }
    }
    // Takes things down in dependency order: the windows go while the backend still exists, then
    // the backend, and last the screen they shared is reset for the next test.
    void TearDown() override {
        windows.clear();
        backend.reset();
        Screen::shared().reset(DeviceProfile::classicPhone());
    }

    // The level is set before the window is shown, so it enters the screen at its final place. The
    // fixture keeps a reference too, so a test that wants the window off the screen must hide it;
    // dropping its own pointer is not enough.
    std::shared_ptr<Window> show(double level) {
        auto w = std::make_shared<Window>();
        w->setLevel(level);
        w->makeKeyAndVisible();
        windows.push_back(w);
        return w;
    }

    // Hands a made-up event to GTK's normal dispatch, which handles it before returning, so a test
    // can check the result on the next line. Key presses use keyval and ignore x and y; other
    // types are filled in as events of button 1 at a point in the toplevel's GDK window.
    void send(GdkEventType type, double x, double y, guint keyval = 0) {
        GdkWindow* target = gtk_widget_get_window(backend->toplevel());
        GdkEvent* event = gdk_event_new(type);
        GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(target));
        if (type == GDK_KEY_PRESS) {
            // gdk_event_free releases the event's window, so the event needs a reference of its
            // own.
            event->key.window = GDK_WINDOW(g_object_ref(target));
            event->key.keyval = keyval;
            gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
        } else {
            event->button.window = GDK_WINDOW(g_object_ref(target));
            event->button.x = x;
            event->button.y = y;
            event->button.button = 1;
            gdk_event_set_device(event, gdk_seat_get_pointer(seat));
        }
        gtk_main_do_event(event);
        gdk_event_free(event);
    }

    // The colour GTK shows at the window point, as 0xRRGGBB.
    guint32 pixelAt(int x, int y) const {
        GdkWindow* gw = gtk_widget_get_window(backend->toplevel());
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gw, x, y, 1, 1);
        // A failed read gives 0, the same value as a black pixel.
        if (!pixbuf) {
            return 0;
        }
        const guchar* p = gdk_pixbuf_read_pixels(pixbuf);
        // Packs the three channel bytes into one number, so ff, 00, 00 becomes 0xff0000. This must
        // happen before the unref, because the bytes belong to the pixbuf.
        guint32 rgb = (p[0] << 16) | (p[1] << 8) | p[2];
        g_object_unref(pixbuf);
        return rgb;
    }

    std::unique_ptr<GtkWindowBackend> backend;
    std::vector<std::shared_ptr<Window>> windows;
};

}  // namespace

TEST_F(GtkWindowBackendUiTest, OneLayerPerVisibleWindowInLevelOrder) {
    // The higher window is shown first, so the right stacking can come from the levels but not
    // from the order of showing.
    auto top = show(WindowLevel::alert);
    auto bottom = show(WindowLevel::normal);
    backend->sync();
    EXPECT_EQ(backend->layerCount(), 2);
    GtkWidget* topLayer = backend->layerOf(top.get());
    GtkWidget* bottomLayer = backend->layerOf(bottom.get());
    ASSERT_NE(topLayer, nullptr);
    ASSERT_NE(bottomLayer, nullptr);
    GtkWidget* overlay = gtk_widget_get_parent(topLayer);
    int topIndex = 0, bottomIndex = 0;
    // GtkOverlay draws children with a higher index later, and so in front.
    gtk_container_child_get(GTK_CONTAINER(overlay), topLayer, "index", &topIndex, nullptr);
    gtk_container_child_get(GTK_CONTAINER(overlay), bottomLayer, "index", &bottomIndex, nullptr);
    EXPECT_GT(topIndex, bottomIndex);

    top->setHidden(true);
    backend->sync();
    EXPECT_EQ(backend->layerCount(), 1);
    EXPECT_EQ(backend->layerOf(top.get()), nullptr);
}

TEST_F(GtkWindowBackendUiTest, MouseClicksAndKeysReachTheViews) {
    auto window = show(WindowLevel::normal);
    int taps = 0;
    auto button = std::make_shared<Button>(Rect{20, 100, 120, 44});
    button->onTap([&] { ++taps; });
    window->addSubview(button);
    auto field = std::make_shared<TextField>(Rect{20, 200, 200, 40});
    window->addSubview(field);
    backend->sync();

    // The button covers x 20 to 140 and y 100 to 144, so press and release both fall inside it and
    // make one tap.
    send(GDK_BUTTON_PRESS, 60, 120);
    send(GDK_BUTTON_RELEASE, 60, 120);
    EXPECT_EQ(taps, 1);

    // Clicking the field makes it first responder. The key events carry no position, so they
    // depend on this focus to reach it.
    send(GDK_BUTTON_PRESS, 60, 220);
    send(GDK_BUTTON_RELEASE, 60, 220);
    ASSERT_TRUE(field->isFirstResponder());
    send(GDK_KEY_PRESS, 0, 0, GDK_KEY_a);
    // A key outside Latin checks that key values become UTF-8 text. The b that follows is removed
    // again by BackSpace, which leaves two letters.
    send(GDK_KEY_PRESS, 0, 0, GDK_KEY_Cyrillic_ya);
    send(GDK_KEY_PRESS, 0, 0, GDK_KEY_b);
    send(GDK_KEY_PRESS, 0, 0, GDK_KEY_BackSpace);
    EXPECT_EQ(field->text(), "aя");
}

TEST_F(GtkWindowBackendUiTest, NativeWidgetsFollowTheirViewIntoTheWindowLayer) {
    auto window = show(WindowLevel::normal);
    // Sinking the floating reference makes the test an owner of the label, so it can still be
    // examined after its layer is gone.
    GtkWidget* label = GTK_WIDGET(g_object_ref_sink(gtk_label_new("native")));
    auto slot = std::make_shared<NativeView>(Rect{10, 20, 100, 50});
    slot->setNativeWidget(label);
    auto container = std::make_shared<View>(Rect{0, 100, 300, 300});
    container->addSubview(slot);
    window->addSubview(container);
    backend->sync();

    // The label sits directly in the window's layer and not in a widget for the container, so its
    // position must be given in window coordinates.
    EXPECT_EQ(gtk_widget_get_parent(label), backend->layerOf(window.get()));
    EXPECT_TRUE(gtk_widget_get_visible(label));
    int x = 0, y = 0, w = 0, h = 0;
    gtk_container_child_get(GTK_CONTAINER(backend->layerOf(window.get())), label, "x", &x, "y", &y,
                            nullptr);
    gtk_widget_get_size_request(label, &w, &h);
    EXPECT_EQ(x, 10);
    // The container's y of 100 plus the slot's y of 20.
    EXPECT_EQ(y, 120);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);

    // The slot itself is not hidden; its widget must follow the hidden ancestor.
    container->setHidden(true);
    backend->sync();
    EXPECT_FALSE(gtk_widget_get_visible(label));

    window->setHidden(true);
    backend->sync();
    EXPECT_EQ(gtk_widget_get_parent(label), nullptr);  // the layer went, the widget stays
    slot.reset();
    container.reset();
    // Destroying makes GTK and other holders let go of the label; the unref then gives up the
    // test's own reference.
    gtk_widget_destroy(label);
    g_object_unref(label);
}

TEST_F(GtkWindowBackendUiTest, LayersShowTheWindowsBelowThroughTheirClearParts) {
    auto bottom = show(WindowLevel::normal);
    auto red = std::make_shared<View>(Rect{0, 0, 100, 100});
    red->setBackgroundColor(Color::rgba(1, 0, 0));
    bottom->addSubview(red);
    auto top = show(WindowLevel::alert);
    auto blue = std::make_shared<View>(Rect{50, 50, 100, 100});
    blue->setBackgroundColor(Color::rgba(0, 0, 1));
    top->addSubview(blue);

    // Drawing happens while the main loop runs, so the pixels are polled for up to ten seconds.
    // The point (75, 75) lies in both views and must show the upper blue. The point (25, 25) lies
    // in red alone and must show through the clear part of the top window.
    bool drawn = MainLoop::shared().runUntil(
        [&] { return pixelAt(75, 75) == 0x0000ff && pixelAt(25, 25) == 0xff0000; },
        std::chrono::seconds(10));
    EXPECT_TRUE(drawn) << std::hex << pixelAt(25, 25) << " " << pixelAt(75, 75);
    // Neither view covers this point, so it shows black.
    EXPECT_EQ(pixelAt(300, 500), 0x000000u);

    // A change shows on the next frame.
    blue->setBackgroundColor(Color::rgba(0, 1, 0));
    EXPECT_TRUE(MainLoop::shared().runUntil([&] { return pixelAt(75, 75) == 0x00ff00; },
                                            std::chrono::seconds(10)));
}

TEST_F(GtkWindowBackendUiTest, FramesComeOnlyWhileSomethingChangesOrMoves) {
    auto window = show(WindowLevel::normal);
    auto box = std::make_shared<View>(Rect{0, 0, 100, 100});
    box->setBackgroundColor(Color::rgba(1, 0, 0));
    window->addSubview(box);
    auto& loop = MainLoop::shared();
    const auto settled = [&] { return !backend->isDrawingFrames(); };
    // Waits for the first drawing and for frames to stop, so that the frames seen next can be put
    // down to the colour change.
    ASSERT_TRUE(loop.runUntil([&] { return pixelAt(50, 50) == 0xff0000 && settled(); },
                              std::chrono::seconds(10)));

    // A change asks for frames until it is drawn.
    box->setBackgroundColor(Color::rgba(0, 1, 0));
    // Checked before the loop runs again, so the change itself must have asked for frames.
    EXPECT_TRUE(backend->isDrawingFrames());
    EXPECT_TRUE(loop.runUntil([&] { return pixelAt(50, 50) == 0x00ff00 && settled(); },
                              std::chrono::seconds(10)));

    // An animation is drawn along its way, not only at its end, and frames stop after it.
    bool ended = false;
    bool seenHalfway = false;
    // The box moves from centre x 50 to 250. At the start it covers x 0 to 100 and at the end 200
    // to 300, so the pixel at x 150 turns green in between and at neither end.
    Animation::run(
        1.0,
        [&] {
            box->setCenter({250, 50});
        },
        [&](bool) { ended = true; });
    EXPECT_TRUE(loop.runUntil(
        [&] {
            // Remembers a single sighting, because the box has left this pixel by the time the
            // animation ends.
            seenHalfway = seenHalfway || pixelAt(150, 50) == 0x00ff00;
            return ended;
        },
        std::chrono::seconds(10)));
    EXPECT_TRUE(seenHalfway);
    EXPECT_TRUE(loop.runUntil([&] { return pixelAt(250, 50) == 0x00ff00 && settled(); },
                              std::chrono::seconds(10)));
    // The place the box left must be cleared as well.
    EXPECT_EQ(pixelAt(50, 50), 0x000000u);
}
