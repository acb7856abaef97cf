#include "ui/LogViewerViewController.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "foundation/config/ConfigEntry.h"
#include "foundation/logging/LogSetup.h"
#include "platform/ui/NavigationController.h"
#include "ui/AlertView.h"
#include "ui/ThemeFactory.h"

namespace sdk {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

constexpr double kIconSide = 22;
constexpr double kItemWidth = 40;

LogViewerViewController::ShareHandler& shareHandler() {
    static LogViewerViewController::ShareHandler handler;
    return handler;
}

// The bar's symbols, drawn as template images so that they take the bar's tint.
std::shared_ptr<const platform::ui::Image> symbol(const std::function<void(cairo_t*)>& strokes) {
    auto image = platform::ui::Image::drawn({kIconSide, kIconSide}, 3, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        strokes(cr);
        cairo_stroke(cr);
    });
    return image->withTemplateRendering();
}

std::shared_ptr<const platform::ui::Image> refreshSymbol() {
    return symbol([](cairo_t* cr) {
        const double c = kIconSide / 2;
        cairo_arc(cr, c, c, 7, -std::numbers::pi / 3, 1.5 * std::numbers::pi);
        cairo_move_to(cr, c + 1, c - 10);
        cairo_line_to(cr, c + 4, c - 7);
        cairo_line_to(cr, c + 1, c - 4);
    });
}

std::shared_ptr<const platform::ui::Image> shareSymbol() {
    return symbol([](cairo_t* cr) {
        cairo_move_to(cr, 8, 9);
        cairo_line_to(cr, 5, 9);
        cairo_line_to(cr, 5, 20);
        cairo_line_to(cr, 17, 20);
        cairo_line_to(cr, 17, 9);
        cairo_line_to(cr, 14, 9);
        cairo_move_to(cr, 11, 14);
        cairo_line_to(cr, 11, 2);
        cairo_move_to(cr, 7.5, 5.5);
        cairo_line_to(cr, 11, 2);
        cairo_line_to(cr, 14.5, 5.5);
    });
}

std::shared_ptr<const platform::ui::Image> bookmarksSymbol() {
    return symbol([](cairo_t* cr) {
        cairo_move_to(cr, 6, 3);
        cairo_line_to(cr, 16, 3);
        cairo_line_to(cr, 16, 20);
        cairo_line_to(cr, 11, 16);
        cairo_line_to(cr, 6, 20);
        cairo_close_path(cr);
    });
}

std::shared_ptr<Button> barItem(const std::string& accessibilityId, const Color& tint) {
    auto button = std::make_shared<Button>();
    button->setAccessibilityId(accessibilityId);
    button->setTitleFont(platform::ui::Font::system(17));
    button->setTitleColor(tint);
    button->setTitleColor(Color::lightGray(), platform::ui::stateHighlighted);
    return button;
}

}  // namespace

void LogViewerViewController::showFromViewController(platform::ui::ViewController& presenter) {
    auto viewer = std::make_shared<LogViewerViewController>(LogSetup::fileDestination());
    presenter.present(std::make_shared<platform::ui::NavigationController>(viewer), true);
}

void LogViewerViewController::setShareHandler(ShareHandler handler) {
    shareHandler() = std::move(handler);
}

LogViewerViewController::LogViewerViewController(std::shared_ptr<FileLogDestination> destination)
    : model_(std::move(destination)) {}

void LogViewerViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle(entryText(ThemeFactory::style().logViewerTitle));
    const auto& root = view();
    root->setBackgroundColor(Color::white());
    buildBar();

    textView_ = std::make_shared<platform::ui::TextView>();
    textView_->setFont(platform::ui::Font::system(11));
    textView_->setTextColor(Color::black());
    textView_->setBackgroundColor(Color::white());
    root->addSubview(textView_);

    root->setLayoutHandler([this](platform::ui::View& holder) {
        const platform::ui::EdgeInsets safe = holder.safeAreaInsets();
        const Rect area = holder.bounds();
        bar_->setFrame({0, safe.top, area.width(), barHeight});
        const double top = safe.top + barHeight;
        textView_->setFrame({safe.left + textInset, top,
                             area.width() - safe.left - safe.right - 2 * textInset,
                             area.height() - top});
    });
    reloadLog();
}

void LogViewerViewController::buildBar() {
    bar_ = std::make_shared<platform::ui::View>();
    bar_->setBackgroundColor(Color::gray(0.97));
    view()->addSubview(bar_);

    titleLabel_ = std::make_shared<platform::ui::Label>();
    titleLabel_->setFont(platform::ui::Font::boldSystem(17));
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::center);
    titleLabel_->setText(title());
    bar_->addSubview(titleLabel_);

    auto cancel = barItem("logViewer.cancel", bar_->tintColor());
    cancel->setTitle(entryText(ThemeFactory::style().logViewerCancelTitle));
    cancel->onTap([this] {
        // The navigation controller around the viewer is what was presented.
        ViewController* presented = navigationController();
        (presented ? presented : this)->dismiss(true);
    });
    bar_->addSubview(cancel);

    // Right to left: the day chooser, share, refresh.
    std::vector<std::shared_ptr<Button>> right;
    auto addRight = [&](const char* id, std::shared_ptr<const platform::ui::Image> image,
                        std::function<void()> action) {
        auto item = barItem(id, bar_->tintColor());
        item->setImage(std::move(image));
        item->onTap(std::move(action));
        bar_->addSubview(item);
        right.push_back(item);
    };
    addRight("logViewer.chooseDate", bookmarksSymbol(), [this] { chooseDate(); });
    addRight("logViewer.share", shareSymbol(), [this] { shareLogs(); });
    addRight("logViewer.refresh", refreshSymbol(), [this] { reloadLog(); });

    std::weak_ptr<Button> weakCancel = cancel;
    bar_->setLayoutHandler([this, weakCancel, right](platform::ui::View& bar) {
        const Size size = bar.size();
        if (auto item = weakCancel.lock()) {
            const double width = item->sizeThatFits({}).width + 16;
            item->setFrame({8, 0, width, size.height});
        }
        double x = size.width - 8;
        for (const auto& item : right) {
            x -= kItemWidth;
            item->setFrame({x, 0, kItemWidth, size.height});
        }
        const double titleWidth = std::max(0.0, size.width - 2 * (3 * kItemWidth + 16));
        titleLabel_->setFrame({(size.width - titleWidth) / 2, 0, titleWidth, size.height});
    });
}

void LogViewerViewController::reloadLog() {
    model_.reload(lifetime_.guard([this](std::string text) {
        if (!textView_) {
            return;
        }
        platform::ui::TextView& shown = *textView_;
        shown.setText(text);
        view()->layoutIfNeeded();  // the text view's size decides where the end is
        shown.layoutIfNeeded();
        const double end = shown.contentSize().height - shown.bounds().height();
        shown.setContentOffset({0, std::max(0.0, end)});
        updateTitle();
    }));
}

void LogViewerViewController::updateTitle() {
    setTitle(model_.title());
    if (titleLabel_) {
        titleLabel_->setText(title());
    }
}

void LogViewerViewController::chooseDate() {
    if (!model_.destination()) {
        return;
    }
    const UIStyleConfig& style = ThemeFactory::style();
    std::vector<LogViewerModel::DayChoice> choices = model_.dayChoices();
    if (choices.size() < 2) {  // only "all days": there is no file
        AlertView::showWithTitle(entryText(style.logViewerNoFilesTitle),
                                 entryText(style.logViewerEmptyText),
                                 {entryText(style.logViewerOKTitle)}, nullptr);
        return;
    }
    std::vector<std::string> titles;
    for (const auto& choice : choices) {
        titles.push_back(choice.title);
    }
    titles.push_back(entryText(style.logViewerCancelTitle));
    AlertView::showWithTitle(
        entryText(style.logViewerChooseDateTitle), "", titles,
        lifetime_.guard([this, choices = std::move(choices)](int index) {
            if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) {
                return;  // cancelled
            }
            model_.setSelectedDate(choices[static_cast<std::size_t>(index)].day);
            reloadLog();
        }));
}

void LogViewerViewController::shareLogs() {
    if (!model_.destination()) {
        return;
    }
    const UIStyleConfig& style = ThemeFactory::style();
    std::vector<LogViewerModel::FileChoice> files = model_.fileChoices();
    if (files.empty()) {
        AlertView::showWithTitle(entryText(style.logViewerNoFilesTitle),
                                 entryText(style.logViewerNoFilesToShareMessage),
                                 {entryText(style.logViewerOKTitle)}, nullptr);
        return;
    }
    std::vector<std::string> titles{entryText(style.logViewerShareAllTitle)};
    for (const auto& file : files) {
        titles.push_back(file.title);
    }
    titles.push_back(entryText(style.logViewerCancelTitle));
    AlertView::showWithTitle(
        entryText(style.logViewerShareTitle), "", titles,
        lifetime_.guard([this, files = std::move(files)](int index) {
            if (index == 0) {
                model_.rawTextForSharing(lifetime_.guard([this](std::string text) {
                    if (!text.empty()) {
                        share(std::move(text));
                    }
                }));
            } else if (static_cast<std::size_t>(index) <= files.size()) {
                shareFile(files[static_cast<std::size_t>(index) - 1].file);
            }
        }));
}

void LogViewerViewController::shareFile(const std::filesystem::path& file) {
    share(file);
}

void LogViewerViewController::share(const ShareItem& item) {
    if (const auto& handler = shareHandler()) {
        handler(item);
    }
}

}  // namespace sdk
