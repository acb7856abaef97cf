// One full SDK panel screen (dim layer, panel, logo, fields, buttons, icons, agreement text) on a
// headless phone at scale 3: a full redraw plus a hit-tested tap per frame, and a frame in which
// nothing changed. Goal: a full frame under 4 ms; an unchanged frame almost free. Then the real
// login home from the router to its first frame on screen (goal under 16 ms), and one keystroke
// in the account login's account field to its frame (goal under 4 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "foundation/config/SDKConfig.h"
#include "platform/device/Application.h"
#include "platform/runtime/Bundle.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "tests/ui/account/AccountScreenTestSupport.h"
#include "ui/BasePanelViewController.h"
#include "ui/ImageUtilities.h"
#include "ui/ScreenRouter.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"
#include "ui/account/AccountLoginViewController.h"
#include "ui/account/LoginHomeViewController.h"

namespace {

using platform::ui::Rect;

// Scene registers this panel under loginHome, so the router opens it like any SDK screen until
// accountScreens() puts the real login home in its place. All frames are fixed numbers, which
// keeps the drawn content the same from run to run.
class SamplePanel : public sdk::BasePanelViewController {
  public:
    void viewDidLoad() override {
        BasePanelViewController::viewDidLoad();
        const auto& panel = view();
        auto logo = sdk::ThemeFactory::logoView();
        logo->setFrame({56, 16, 248, 44});
        panel->addSubview(logo);
        auto account = sdk::ThemeFactory::accountField();
        account->setFrame({24, 76, 312, 44});
        panel->addSubview(account);
        auto password = sdk::ThemeFactory::passwordFieldForNewPassword(false);
        password->setFrame({24, 132, 312, 44});
        panel->addSubview(password);
        auto login = sdk::ThemeFactory::primaryButtonWithTitle("Log in · Войти · 登录");
        login->setFrame({24, 188, 312, 44});
        panel->addSubview(login);
        const auto& style = sdk::ThemeFactory::style();
        // Four icons 40 wide at a step of 60: x is 70, 130, 190 and 250, leaving gaps of 20, and
        // the last one ends at 290.
        double x = 70;
        for (const auto& icon : {style.loginMethodIcon1, style.loginMethodIcon2,
                                 style.loginMethodIcon3, style.loginMethodIcon4}) {
            auto image =
                std::make_shared<platform::ui::ImageView>(sdk::ImageUtilities::sdkImageNamed(icon));
            image->setFrame({x, 244, 40, 40});
            panel->addSubview(image);
            x += 60;
        }
        auto agreement = sdk::ThemeFactory::labelWithText(
            "I have read and agree to the User Agreement and the Privacy Policy");
        agreement->setNumberOfLines(0);
        agreement->setFrame({24, 290, 312, 28});
        panel->addSubview(agreement);
    }
};

// Process-wide setup for all the benchmarks here. Language, main bundle and SDK tag are set before
// the router builds a screen, and the first layout and drawing happen in the constructor, outside
// the timed loops.
struct Scene {
    Scene() {
        setenv("LANGUAGE", "en", 1);
        platform::Bundle::setMain(std::filesystem::path(SDK_APP_BUNDLE_DIR));
        sdk::SDKConfig::shared().setSdkTag(SDK_TAG);
        platform::Application::shared().becomeActive();
        sdk::ScreenRouter::registerScreen(sdk::ScreenType::loginHome,
                                          [] { return std::make_shared<SamplePanel>(); });
        sdk::ScreenRouter::showScreenWithType(sdk::ScreenType::loginHome, {});
        driver.runUntilIdle();
        driver.render();
    }

    // The default initializer runs before the constructor body, so the driver already exists when
    // the body activates the application and shows the screen.
    platform::ui::HeadlessDriver driver{platform::ui::DeviceProfile::notchedPhone()};
};

// Built on the first call and then shared, so each benchmark starts with the screen the previous
// one left. The two sample panel benchmarks must therefore run before those that call
// accountScreens(); the library runs them in the order of registration.
Scene& scene() {
    static Scene shared;
    return shared;
}

void BM_FullPanelFrameWithHitTest(benchmark::State& state) {
    Scene& s = scene();
    auto& screen = platform::ui::Screen::shared();
    for (auto _ : state) {
        // Marks the whole screen as changed in each iteration. Without it, only the first pass
        // could have a full redraw to do and the rest would measure an unchanged frame.
        screen.invalidate(screen.bounds());
        benchmark::DoNotOptimize(s.driver.render(3));
        benchmark::DoNotOptimize(screen.hitTest({195, 400}));
    }
    // Area of the last render only, not a sum or an average over the iterations.
    state.counters["redrawn_pt2"] = s.driver.lastRedrawnArea();
}
BENCHMARK(BM_FullPanelFrameWithHitTest)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.driver.render(3));
    }
    state.counters["redrawn_pt2"] = s.driver.lastRedrawnArea();
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// The account screens replace the sample panel from here on.
std::shared_ptr<sdk::accounttest::RecordingDelegate> accountScreens() {
    // The static's initializer registers the real screens once, on the first call; later calls
    // only return the same delegate, which the static keeps alive until exit.
    static auto delegate = [] {
        sdk::AccountScreens::registerWithRouter();
        return std::make_shared<sdk::accounttest::RecordingDelegate>();
    }();
    return delegate;
}

void BM_LoginHomeToFirstFrame(benchmark::State& state) {
    Scene& s = scene();
    auto delegate = accountScreens();
    for (auto _ : state) {
        // Closing the previous window and drawing the result stay off the clock, so the timed part
        // begins from a settled screen and holds only the opening of the login home.
        state.PauseTiming();
        sdk::UIManager::shared().closeAllWindows();
        s.driver.runUntilIdle();
        s.driver.render();
        state.ResumeTiming();
        sdk::ScreenRouter::showScreenWithType(sdk::ScreenType::loginHome, {}, delegate);
        s.driver.runUntilIdle();
        benchmark::DoNotOptimize(s.driver.render());
    }
}
BENCHMARK(BM_LoginHomeToFirstFrame)->Unit(benchmark::kMillisecond);

// Walks from the login home to the account login as a player would. The returned pointer is not
// owning: it is good only while that window stays open, and it is null when another controller is
// on top.
sdk::AccountLoginViewController* accountLoginScreen(Scene& s) {
    auto delegate = accountScreens();
    sdk::UIManager::shared().closeAllWindows();
    sdk::ScreenRouter::showScreenWithType(sdk::ScreenType::loginHome, {}, delegate);
    s.driver.runUntilIdle();
    auto* home = dynamic_cast<sdk::LoginHomeViewController*>(
        dynamic_cast<platform::ui::NavigationController*>(
            sdk::UIManager::shared().topWindow()->rootViewController().get())
            ->topViewController());
    home->accountLoginTapped();
    s.driver.runUntilIdle();
    s.driver.advance(std::chrono::seconds(1));
    // Looked up afresh because the tap changes the top controller.
    return dynamic_cast<sdk::AccountLoginViewController*>(
        dynamic_cast<platform::ui::NavigationController*>(
            sdk::UIManager::shared().topWindow()->rootViewController().get())
            ->topViewController());
}

void BM_KeystrokeToFrame(benchmark::State& state) {
    Scene& s = scene();
    auto* screen = accountLoginScreen(s);
    // After SkipWithError the timed loop must not be entered, hence the return.
    if (!screen) {
        state.SkipWithError("the account login did not open");
        return;
    }
    platform::ui::TextField& field = screen->accountField();
    // The tap and its redraw come before the loop, so the first timed keystroke does not pay for
    // them.
    s.driver.tap(field);
    s.driver.render();
    for (auto _ : state) {
        // Keeps the text short so that the cost of a keystroke does not grow with the iteration
        // count: lengths 0 to 15 are typed onto, and at 16 the field is emptied first. The render
        // inside the pause keeps the redraw of the cleared field out of the next keystroke's time.
        if (field.text().size() >= 16) {
            state.PauseTiming();
            field.setText("");
            s.driver.render();
            state.ResumeTiming();
        }
        s.driver.type("k");
        benchmark::DoNotOptimize(s.driver.render());
    }
    state.counters["redrawn_pt2"] = s.driver.lastRedrawnArea();
}
BENCHMARK(BM_KeystrokeToFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
