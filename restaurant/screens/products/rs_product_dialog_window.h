// The restaurant product dialog's window and the rules it follows: which kinds a product
// may take here, what the fields start with, and the record the store gets. A new product
// is never made a dish here, and only a dish is offered the dish kind. A barcode handed in
// by goods receiving is stored on the new product; values handed in for a copy fill its
// name, category and unit. An existing product's unit is shown fixed: the store keeps the
// unit of a product once it exists.
//
// Window thread only; the dialog keeps itself while its window is open.
#pragma once

#include <memory>
#include <string>

#include "app/screens/receiving/product_form_opener.h"
#include "store/record.h"

namespace varokan::app {
class AppContext;
}

namespace varokan::ui {
class Button;
class ComboBox;
class Entry;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

// The kind keys offered for the product `p` (null: a new product), in kind order, and the
// one chosen at opening: every kind for a dish, else every kind but the dish; a new
// product is a raw material.
struct RsDialogKinds {
    Texts offered;
    std::string chosen;
};
RsDialogKinds rs_dialog_kinds(const Record& p);

// The texts of the name, category and unit fields.
struct RsDialogFields {
    std::string name, category, unit;
};
// What the fields start with: the product's own values; for a new product the `preset`'s
// name, category and unit where it has them, the unit "kq" where it has none.
RsDialogFields rs_dialog_start(const Record& p, const Record& preset);

// The record given to the store for the fields `typed` and the chosen `kind` key: the
// name and category as typed, the unit trimmed (the kind's first unit when empty), the
// station and menu flag of `p`, or of the kind for a new product (`p` null), and for a
// new product the `barcode` when there is one.
Record rs_dialog_record(const Record& p, const RsDialogFields& typed, const std::string& kind,
                        const std::string& barcode);

// The title of a kind key in the kind switch ("Menyu", "Hazır mal"...).
std::string rs_dialog_kind_title(const std::string& kind);

class RsProductDialog {
  public:
    static constexpr const char* TITLE = "Məhsul";
    static constexpr const char* NEW_HEADING = "Yeni məhsul";
    static constexpr int WIDTH = 420;
    // With the dish kind among four kinds the switch needs more room: at 420 its longest
    // title ("Yarımfabrikat") would be cut.
    static constexpr int WIDE_WIDTH = 520;
    static constexpr int GRAB_MS = 120;

    // Builds the dialog over the window of `ctx` and returns at once; the handle is for
    // callers and tests that look at the open dialog (it ends with the window).
    static std::shared_ptr<RsProductDialog> open(app::AppContext& ctx, const app::ProductFormRequest& request,
                                                 app::ProductSaved on_saved = {});

    // Saves through the restaurant store: a refusal's message stands in the error line and
    // the dialog stays; a stored product closes the window, then `on_saved` gets its id.
    void save();
    // Closes without saving.
    void close();
    bool is_open() const { return win != nullptr; }
    // Whether the dialog changes a product found in the store's list.
    bool editing() const { return p_.is_object(); }
    // What the fields hold now.
    RsDialogFields typed() const;
    // The key of the chosen kind.
    std::string chosen_kind() const;

    // The widgets; all null once the window is gone.
    ui::Toplevel* win = nullptr;
    ui::Widget* card = nullptr;
    ui::Label* heading = nullptr;
    ui::Label* barcode_note = nullptr;  // only with a barcode handed in
    ui::Entry* name_e = nullptr;
    ui::SegmentedButton* kind_var = nullptr;
    ui::Entry* cat_e = nullptr;
    ui::ComboBox* unit_cb = nullptr;
    ui::Label* err = nullptr;
    ui::Button* save_btn = nullptr;
    ui::Button* cancel_btn = nullptr;

  private:
    RsProductDialog(app::AppContext& ctx, const app::ProductFormRequest& request, app::ProductSaved on_saved);
    void build();
    void build_window();
    void build_heading(ui::Widget* box);
    void build_name_and_kind(ui::Widget* box);
    void build_category_and_unit(ui::Widget* box);
    void build_footer(ui::Widget* box);
    void attach_categories();
    void wire_keys();
    // The window goes: nothing points at its widgets any more.
    void forget_widgets();

    app::AppContext& ctx_;
    std::string pid_;
    Record p_;           // the product being changed; null for a new one
    std::string barcode_;  // for a new product only
    Record preset_;        // for a new product only
    app::ProductSaved on_saved_;
    std::shared_ptr<RsProductDialog> self_;  // held while the window is open
};

}  // namespace varokan::restaurant
