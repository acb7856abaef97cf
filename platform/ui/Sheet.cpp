#include "platform/ui/Sheet.h"

#include <vector>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

constexpr double kMargin = 20;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 10;
constexpr double kPictureHeight = 120;

// One sheet on the screen: its window and the answer it still owes.
struct ShownSheet {
    std::shared_ptr<Window> window;
    Sheet::Completion completion;
};

std::vector<std::shared_ptr<ShownSheet>>& shownSheets() {
    // The screen first, so that it outlives sheets still open when the process ends.
    static Screen& screen = Screen::shared();
    (void)screen;
    static std::vector<std::shared_ptr<ShownSheet>> sheets;
    return sheets;
}

void answer(const std::weak_ptr<ShownSheet>& weakSheet, const std::string& buttonId) {
    auto sheet = weakSheet.lock();
    if (!sheet || !sheet->completion) {
        return;  // answered already
    }
    auto completion = std::move(sheet->completion);
    sheet->completion = nullptr;
    sheet->window->setHidden(true);
    std::erase(shownSheets(), sheet);
    // Later on the loop: the window goes with this sheet, and the button that was tapped is in it.
    MainLoop::shared().post(
        [sheet, completion = std::move(completion), buttonId] { completion(buttonId); });
}

std::shared_ptr<ui::Button> makeButton(const Sheet::Button& content) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(content.title);
    button->setTitleColor(Color::white());
    button->setBackgroundColor(content.background);
    button->setCornerRadius(8);
    button->setAccessibilityId(content.id);
    return button;
}

std::shared_ptr<Label> makeLabel(const std::string& text, const Font& font) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::center);
    return label;
}

}  // namespace

std::size_t Sheet::shownCount() {
    return shownSheets().size();
}

void Sheet::present(Content content, Completion completion) {
    auto sheet = std::make_shared<ShownSheet>();
    sheet->completion = std::move(completion);
    sheet->window = std::make_shared<Window>();
    auto& window = *sheet->window;
    window.setLevel(WindowLevel::alert + 100);
    window.setBackgroundColor(Color::gray(0, 0.4));

    auto panel = std::make_shared<View>();
    panel->setBackgroundColor(Color::white());
    panel->setCornerRadius(14);
    auto title = makeLabel(content.title, Font::boldSystem(18));
    auto message = makeLabel(content.message, Font::system(15));
    panel->addSubview(title);
    panel->addSubview(message);
    std::shared_ptr<ImageView> picture;
    if (content.picture) {
        picture = std::make_shared<ImageView>(content.picture);
        picture->setContentMode(ContentMode::aspectFit);
        panel->addSubview(picture);
    }
    const std::weak_ptr<ShownSheet> weak = sheet;
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (const auto& item : content.buttons) {
        auto button = makeButton(item);
        button->onTap([weak, id = item.id] { answer(weak, id); });
        panel->addSubview(button);
        buttons.push_back(std::move(button));
    }
    window.addSubview(panel);

    // Laid out from the bottom of the screen up, inside the safe area.
    window.setLayoutHandler([panel, title, message, picture, buttons](View& root) {
        const Rect bounds = root.bounds();
        const EdgeInsets safe = root.safeAreaInsets();
        const double width = bounds.size.width - 2 * kMargin;
        const double inner = width - 2 * kMargin;
        const double titleHeight = title->sizeThatFits({inner, 0}).height;
        const double messageHeight = message->sizeThatFits({inner, 0}).height;
        double y = kMargin;
        title->setFrame({kMargin, y, inner, titleHeight});
        y += titleHeight + 8;
        message->setFrame({kMargin, y, inner, messageHeight});
        y += messageHeight + kMargin;
        if (picture) {
            picture->setFrame({kMargin, y, inner, kPictureHeight});
            y += kPictureHeight + kMargin;
        }
        for (const auto& button : buttons) {
            button->setFrame({kMargin, y, inner, kButtonHeight});
            y += kButtonHeight + kButtonGap;
        }
        y += kMargin - kButtonGap;
        panel->setFrame({kMargin, bounds.size.height - safe.bottom - kMargin - y, width, y});
    });
    shownSheets().push_back(sheet);
    // Shown without becoming key: the sheet takes no typing, and what the app adds to its key
    // window meanwhile (a loading HUD) stays there, beneath the sheet, instead of covering it.
    window.setHidden(false);
    window.setNeedsLayout();
}

}  // namespace platform::ui
