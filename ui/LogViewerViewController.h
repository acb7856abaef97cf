#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "foundation/logging/LogViewerModel.h"
#include "platform/runtime/LifetimeGuard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace sdk {

// The developer screen that shows the stored log files by day and shares them: a bar with a
// cancel item, a refresh item, a share item and a day chooser, over the log text.
class LogViewerViewController : public platform::ui::ViewController {
  public:
    // What a share offers: all stored text, or one file.
    using ShareItem = std::variant<std::string, std::filesystem::path>;
    using ShareHandler = std::function<void(const ShareItem&)>;

    static constexpr double barHeight = 44;
    static constexpr double textInset = 8;

    // The installed file destination's viewer in a navigation controller of its own, presented
    // over the whole window of the given controller.
    static void showFromViewController(platform::ui::ViewController& presenter);
    // Where shares go (the platform's share sheet); without one, sharing does nothing.
    static void setShareHandler(ShareHandler handler);

    // No destination: the file destination was not installed.
    explicit LogViewerViewController(std::shared_ptr<FileLogDestination> destination);

    void viewDidLoad() override;

    void reloadLog();
    void updateTitle();
    void chooseDate();
    void shareLogs();
    void shareFile(const std::filesystem::path& file);

    const LogViewerModel& model() const { return model_; }
    platform::ui::TextView& textView() const { return *textView_; }
    platform::ui::Label& titleLabel() const { return *titleLabel_; }

  private:
    void buildBar();
    void share(const ShareItem& item);

    LogViewerModel model_;
    std::shared_ptr<platform::ui::TextView> textView_;
    std::shared_ptr<platform::ui::View> bar_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    // The log reads and alerts answer later; they do nothing once the viewer is gone.
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
