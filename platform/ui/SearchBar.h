#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class TextField;

// A rounded search field with a magnifier on a light background. Reports
// every text change and the search (return) key.
class SearchBar : public View {
  public:
    SearchBar();
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;

    const std::string& text() const;
    void setText(const std::string& text);
    void setPlaceholder(const std::string& placeholder);
    TextField& searchField() const { return *field_; }

    void setTextDidChange(std::function<void(SearchBar&, const std::string&)> f) {
        textDidChange_ = std::move(f);
    }
    void setSearchButtonClicked(std::function<void(SearchBar&)> f) {
        searchClicked_ = std::move(f);
    }

    void layoutSubviews() override;

  private:
    std::shared_ptr<TextField> field_;
    std::function<void(SearchBar&, const std::string&)> textDidChange_;
    std::function<void(SearchBar&)> searchClicked_;
};

}  // namespace platform::ui
