#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class Button;
class ImageView;
class Label;

enum class CellStyle { basic, value1, subtitle };
enum class CellAccessory { none, checkmark, disclosureIndicator };

// One row of a table: a content view holding an optional image and one or
// two labels, an accessory at the right, a separator line at the bottom.
// Sliding the content left uncovers the delete button of swipe-to-delete.
class TableViewCell : public View {
  public:
    explicit TableViewCell(CellStyle style = CellStyle::basic, std::string reuseIdentifier = "");
    ~TableViewCell() override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View& contentView() const { return *contentView_; }
    Label& textLabel();
    Label& detailTextLabel();
    ImageView& imageView();

    CellAccessory accessory() const { return accessory_; }
    void setAccessory(CellAccessory accessory);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    // Called before a reused cell is handed out again.
    virtual void prepareForReuse() {}

    // Swipe-to-delete: 0 closed, negative values slide the content left.
    double swipeOffset() const { return swipeOffset_; }
    double deleteButtonWidth() const;
    Button& deleteButton();

    void layoutSubviews() override;
    void draw(cairo_t* cr) override;

  private:
    friend class TableView;
    void setSwipeOffset(double offset, bool animated);
    void setSeparator(bool visible, const Color& color);

    CellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_, detailLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Button> deleteButton_;
    CellAccessory accessory_ = CellAccessory::none;
    bool selected_ = false;
    bool separator_ = true;
    Color separatorColor_ = Color::gray(0.78);
    double swipeOffset_ = 0;
};

}  // namespace platform::ui
