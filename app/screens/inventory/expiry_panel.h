// The expiry panel ("Son istifadə tarixi"): the goods in stock whose expiry date has passed
// or falls within a chosen number of days, with their value at cost, from which a product
// is opened in the product card to renew its date or has its date cleared (audited). The
// day preset chosen last is kept as the shop's expiry warning window (`expiry_days`),
// except when the panel was opened on a preset of its caller's.
//
// The store is read at opening and after each of the panel's own actions.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/kits/held_window.h"
#include "app/kits/open_now.h"
#include "store/record.h"
#include "ui/variable.h"

namespace varokan::ui {
class Button;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class ExpiryPanel : public std::enable_shared_from_this<ExpiryPanel>, public OpenNow<ExpiryPanel> {
  public:
    static constexpr const char* TITLE = "Son istifadə tarixi";

    // Opens the panel on `preset_days` (-1, 3, 7, 14 or 30) or, without one, on the shop's
    // warning window, and returns at once. The handle is for tests that look at it.
    static std::shared_ptr<ExpiryPanel> _expiry_panel(AppContext& ctx, std::optional<int> preset_days = {});

    // Refills the list and the information line; stores the day preset chosen.
    void fill();
    // The focused product in the product card; a save there refills the panel.
    void open_sel();
    // The focused product's date cleared after a question, with an audit entry.
    void clear_sel();
    // Closes the panel and opens the stock screen.
    void writeoff_jump();
    void close();

    // The rows shown now by product id.
    std::map<std::string, Record> row_map;
    std::unique_ptr<ui::Variable> preset_var;
    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* presets = nullptr;
    ui::Label* info = nullptr;
    ListTable* tree = nullptr;
    ui::Button* writeoff_btn = nullptr;

  private:
    explicit ExpiryPanel(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void build_header(ui::Widget* card);
    void build_buttons(ui::Widget* card);
    const Record* focused() const;

    AppContext& ctx_;
    bool one_shot_ = false;
    HeldWindow held_;
};

}  // namespace varokan::app
