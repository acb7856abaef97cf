#include "platform/store/StoreSheet.h"

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform::store {
namespace {

constexpr double panelMaxWidth = 360;
constexpr double screenMargin = 16;
constexpr double padding = 20;
constexpr double lineSpacing = 8;
constexpr double rowHeight = 44;
constexpr double rowSpacing = 12;

// The sheets on screen; each leaves when it closes.
std::vector<std::shared_ptr<StoreSheet>>& showingSheets() {
    static std::vector<std::shared_ptr<StoreSheet>> sheets;
    return sheets;
}

}  // namespace

StoreSheet::StoreSheet()
    : window_(std::make_shared<ui::Window>()), panel_(std::make_shared<ui::View>()) {
    window_->setLevel(ui::WindowLevel::alert + 1);
    window_->setBackgroundColor(ui::Color::gray(0, 0.4));
    panel_->setBackgroundColor(ui::Color::gray(0.97));
    panel_->setCornerRadius(14);
    panel_->setClipsToBounds(true);
    window_->addSubview(panel_);
    window_->setLayoutHandler([this](ui::View& window) { layout(window); });
}

StoreSheet::~StoreSheet() {
    window_->setLayoutHandler(nullptr);
}

std::shared_ptr<ui::Label> StoreSheet::addText(const std::string& text, const ui::Font& font,
                                               const std::string& accessibilityId) {
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setTextColor(ui::Color::gray(0.1));
    label->setAccessibilityId(accessibilityId);
    panel_->addSubview(label);
    lines_.push_back(label);
    return label;
}

std::vector<std::shared_ptr<ui::Button>> StoreSheet::addButtonRow(std::vector<ButtonSpec> specs) {
    std::vector<std::shared_ptr<ui::Button>> row;
    for (ButtonSpec& spec : specs) {
        auto button = std::make_shared<ui::Button>();
        button->setTitle(spec.title);
        button->setTitleColor(ui::Color::rgba(0, 0.48, 1));
        button->setTitleFont(ui::Font::system(17, ui::FontWeight::semibold));
        button->setBackgroundColor(ui::Color::white());
        button->setCornerRadius(10);
        button->setAccessibilityId(spec.accessibilityId);
        button->onTap(
            [weak = weak_from_this(), action = std::move(spec.action), closes = spec.closes] {
                const std::shared_ptr<StoreSheet> sheet = weak.lock();
                if (!sheet || !sheet->isShowing()) {
                    return;
                }
                if (closes) {
                    sheet->close();
                }
                if (action) {
                    action();
                }
            });
        panel_->addSubview(button);
        row.push_back(button);
    }
    rows_.push_back(row);
    return row;
}

void StoreSheet::show() {
    showingSheets().push_back(shared_from_this());
    window_->makeKeyAndVisible();
    window_->setNeedsLayout();
}

void StoreSheet::close() {
    if (!isShowing()) {
        return;
    }
    window_->setHidden(true);
    MainLoop::shared().post([self = shared_from_this()] { std::erase(showingSheets(), self); });
}

bool StoreSheet::isShowing() const {
    return !window_->isHidden();
}

void StoreSheet::layout(ui::View& window) {
    const ui::Rect bounds = window.bounds();
    const ui::EdgeInsets safe = window.safeAreaInsets();
    const double width = std::min(panelMaxWidth, bounds.size.width - 2 * screenMargin);
    const double inner = width - 2 * padding;
    double y = padding;
    for (const auto& line : lines_) {
        const double height = line->sizeThatFits({inner, 0}).height;
        line->setFrame({padding, y, inner, height});
        y += height + lineSpacing;
    }
    y += rowSpacing - lineSpacing;
    for (const auto& row : rows_) {
        const double gap = 8;
        const double each = (inner - gap * double(row.size() - 1)) / double(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i]->setFrame({padding + double(i) * (each + gap), y, each, rowHeight});
        }
        y += rowHeight + rowSpacing;
    }
    const double height = y - rowSpacing + padding;
    panel_->setFrame({(bounds.size.width - width) / 2,
                      bounds.size.height - safe.bottom - screenMargin - height, width, height});
}

}  // namespace platform::store
