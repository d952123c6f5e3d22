// The supplier of the receipt being entered: the supplier box of the receipt header, the
// name typed in it resolved to an active supplier, its type-ahead list, Enter, the
// suppliers picker ("📋") with its "✏  Düzəliş et" entry, a new supplier ("＋") and the
// debt line under the box. Only the full name of an active supplier, in any letter case,
// resolves; reaching a supplier by part of its name is the job of the list and the picker.
//
// The box and its debt line are widgets of one build of the form; the supplier text the
// next build puts into the box lives in the screen's state.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/list_picker.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class SupplierCard;
struct ReceivingState;

class SupplierChoice {
  public:
    // What the choice asks of the screen: the totals again (they show the debt that
    // remains), and the screen built again (after a new supplier was made).
    struct Hooks {
        std::function<void()> recalc;
        std::function<void()> rebuild;
    };

    SupplierChoice(AppContext& ctx, ReceivingState& state, Hooks hooks);

    // A new build of the form: reads the active suppliers, puts the remembered supplier
    // into `box` when one of them has exactly that name, and binds the box's keys and its
    // type-ahead list. `paid` takes the focus once a supplier is chosen.
    void attach(ui::Entry* box, ui::Label* debt_lbl, ui::Entry* paid);

    // The id of the supplier whose name is the box text (trimmed, any letter case), or null;
    // also kept as `_recv_sup_id`.
    Record _recv_supplier_id();
    // The resolution again, the remembered text, the debt line and the totals.
    void _recv_supplier_changed();
    // A key released in the box: the step above, except for the list's own keys.
    void _recv_supplier_typed(const ui::Event* event = nullptr);
    // Enter in the box: the list's highlighted supplier, else the typed name; the focus
    // goes on to the paid field. Always Break.
    ui::Flow _recv_supplier_enter();
    // The supplier put into the box, the focus on to the paid field.
    void _recv_pick_supplier(const Record& supplier);
    // The suppliers picker and the supplier card for a new supplier.
    std::shared_ptr<ListPicker> _recv_suppliers_list();
    std::shared_ptr<SupplierCard> _recv_new_supplier();
    // After a supplier card opened from the picker was saved: the list again, the box
    // following a renamed supplier.
    void _recv_after_supplier_edit();

    // Type-ahead items for `q` (trimmed and lower-cased): `supplier` and `label`.
    std::vector<Record> _supplier_suggestions(const std::string& q) const;
    // The picker's rows for its search text, read afresh from the store.
    PickerRows picker_rows(const std::string& q) const;

    Records recv_suppliers;            // the active suppliers with balances, in the store's order
    Record _recv_sup_id;               // the supplier the box resolved to last
    std::optional<double> _recv_cur_debt;  // its balance before this receipt
    ui::Entry* box() const;            // null when the box of this build is gone
    ui::Label* debt_lbl() const;

  private:
    Records read_suppliers() const;
    void show_debt(const std::string& text, const std::string& color);
    void set_box_text(const std::string& text);
    void focus_paid();
    // `fn` for a card's callback: it runs only while this choice still exists.
    std::function<void(const std::string&)> while_alive(std::function<void(const std::string&)> fn) const;

    AppContext& ctx_;
    ReceivingState& state_;
    Hooks hooks_;
    ui::Entry* box_ = nullptr;
    std::string box_path_;
    ui::Label* debt_lbl_ = nullptr;
    std::string debt_path_;
    ui::Entry* paid_ = nullptr;
    std::string paid_path_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // ends with the choice
};

}  // namespace varokan::app
