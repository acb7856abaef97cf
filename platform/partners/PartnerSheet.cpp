#include "platform/partners/PartnerSheet.h"

#include <cstdlib>
#include <vector>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::partners {
namespace {

using namespace platform::ui;

constexpr double kMargin = 20;
constexpr double kButtonHeight = 44;
constexpr double kPictureHeight = 120;

std::optional<PartnerSheet::Answer>& hookAnswer() {
    static std::optional<PartnerSheet::Answer> answer;
    return answer;
}

// One sheet on the screen: its window and the answer it still owes.
struct ShownSheet {
    std::shared_ptr<Window> window;
    PartnerSheet::Completion completion;
};

std::vector<std::shared_ptr<ShownSheet>>& shownSheets() {
    // The screen first, so that it outlives sheets still open when the process ends.
    static Screen& screen = Screen::shared();
    (void)screen;
    static std::vector<std::shared_ptr<ShownSheet>> sheets;
    return sheets;
}

void answer(const std::weak_ptr<ShownSheet>& weakSheet, PartnerSheet::Answer given) {
    auto sheet = weakSheet.lock();
    if (!sheet || !sheet->completion) {
        return;  // answered already
    }
    auto completion = std::move(sheet->completion);
    sheet->completion = nullptr;
    sheet->window->setHidden(true);
    auto& sheets = shownSheets();
    std::erase(sheets, sheet);
    // Later on the loop: the window goes with this sheet, and the button that was tapped is in it.
    MainLoop::shared().post(
        [sheet, completion = std::move(completion), given] { completion(given); });
}

std::shared_ptr<Button> makeButton(const std::string& title, const std::string& id,
                                   const Color& background) {
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setBackgroundColor(background);
    button->setCornerRadius(8);
    button->setAccessibilityId(id);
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

void PartnerSheet::setAutomaticAnswer(std::optional<Answer> answer) {
    hookAnswer() = answer;
}

std::optional<PartnerSheet::Answer> PartnerSheet::automaticAnswer() {
    if (hookAnswer()) {
        return hookAnswer();
    }
    const char* setting = std::getenv(kEnvironmentSetting);
    if (!setting) {
        return std::nullopt;
    }
    const std::string value = setting;
    if (value == "accept") {
        return Answer::accepted;
    }
    if (value == "decline") {
        return Answer::declined;
    }
    return std::nullopt;
}

std::size_t PartnerSheet::shownCount() {
    return shownSheets().size();
}

void PartnerSheet::present(Content content, Completion completion) {
    if (auto given = automaticAnswer()) {
        MainLoop::shared().post(
            [completion = std::move(completion), given = *given] { completion(given); });
        return;
    }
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
    std::shared_ptr<ImageView> picture;
    if (content.picture) {
        picture = std::make_shared<ImageView>(content.picture);
        picture->setContentMode(ContentMode::aspectFit);
        panel->addSubview(picture);
    }
    auto accept = makeButton(content.acceptTitle, kAcceptId, Color::rgba(0.0, 0.48, 1.0));
    auto decline = makeButton(content.declineTitle, kDeclineId, Color::darkGray());
    for (const auto& view :
         {std::static_pointer_cast<View>(title), std::static_pointer_cast<View>(message),
          std::static_pointer_cast<View>(accept), std::static_pointer_cast<View>(decline)}) {
        panel->addSubview(view);
    }
    window.addSubview(panel);

    // Laid out from the bottom of the screen up, inside the safe area.
    window.setLayoutHandler([panel, title, message, picture, accept, decline](View& root) {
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
        accept->setFrame({kMargin, y, inner, kButtonHeight});
        y += kButtonHeight + 10;
        decline->setFrame({kMargin, y, inner, kButtonHeight});
        y += kButtonHeight + kMargin;
        panel->setFrame({kMargin, bounds.size.height - safe.bottom - kMargin - y, width, y});
    });
    const std::weak_ptr<ShownSheet> weak = sheet;
    accept->onTap([weak] { answer(weak, Answer::accepted); });
    decline->onTap([weak] { answer(weak, Answer::declined); });
    shownSheets().push_back(sheet);
    window.makeKeyAndVisible();
    window.setNeedsLayout();
}

}  // namespace platform::partners
