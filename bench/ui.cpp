// One full SDK panel screen (dim layer, panel, logo, fields, buttons, icons, agreement text) on a
// headless phone at scale 3: a full redraw plus a hit-tested tap per frame, and a frame in which
// nothing changed. Goal: a full frame under 4 ms; an unchanged frame almost free.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "foundation/config/SDKConfig.h"
#include "platform/device/Application.h"
#include "platform/runtime/Bundle.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "ui/BasePanelViewController.h"
#include "ui/ImageUtilities.h"
#include "ui/ScreenRouter.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"

namespace {

using platform::ui::Rect;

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

    platform::ui::HeadlessDriver driver{platform::ui::DeviceProfile::notchedPhone()};
};

Scene& scene() {
    static Scene shared;
    return shared;
}

void BM_FullPanelFrameWithHitTest(benchmark::State& state) {
    Scene& s = scene();
    auto& screen = platform::ui::Screen::shared();
    for (auto _ : state) {
        screen.invalidate(screen.bounds());
        benchmark::DoNotOptimize(s.driver.render(3));
        benchmark::DoNotOptimize(screen.hitTest({195, 400}));
    }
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

}  // namespace

BENCHMARK_MAIN();
