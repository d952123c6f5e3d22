// The goods receiving screen ("Mal qəbulu"): its two tabs, "Yeni qəbul" where the receipt
// being entered is built line by line and "Qaimələr" for the recorded receipts; the tab it
// opens on, starting a new receipt, the store a receipt goes to (this one or another shop
// of the network, for administrators) with its warning line, the green banner over the
// screen, the receipt form with its supplier (receipt_form.h, receipt_supplier.h), adding
// products to the open receipt by scan, by name or from a list, and confirming it. The
// receipt and the choices live in the window's screen memory, so they outlive rebuilds of
// the screen and leaving it; the widgets are made anew on each build.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "app/screen.h"
#include "app/screens/receiving/line_table.h"
#include "app/screens/receiving/receipt_clone.h"
#include "app/screens/receiving/receipt_drafts.h"
#include "app/screens/receiving/receipt_editing.h"
#include "app/screens/receiving/receipt_form.h"
#include "app/screens/receiving/receipt_header_texts.h"
#include "app/screens/receiving/receipt_posting.h"
#include "app/screens/receiving/receipt_search.h"
#include "app/screens/receiving/receipt_supplier.h"
#include "app/screens/receiving/receipts_history.h"
#include "app/screens/receiving/receiving_keys.h"
#include "app/screens/receiving/receiving_lines.h"
#include "app/screens/receiving/receiving_pickers.h"
#include "app/screens/receiving/receiving_products.h"
#include "app/screens/receiving/table_tools.h"
#include "store/product_codes.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Label;
class OptionMenu;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class ReceivingScreen : public Screen, public ReceivingKeys {
  public:
    explicit ReceivingScreen(AppContext& ctx);

    void build(ui::Widget* parent) override;
    KeyAnswer on_key(const ScreenKey& key) override {
        if (const KeyAnswer saved = _recv_save_key(key)) return saved;
        _recv_editing = state().edit.open();
        return _receiving_key(key);
    }

    // Coming to the screen: the receipt in progress opens on "Yeni qəbul", else the list.
    void _recv_enter();
    // Builds the whole screen for `recv_tab` into the page area.
    void show_receiving();
    // "Yeni qəbul" (lines already entered stay) and a switch of tab; both rebuild.
    void _recv_start_new() override;
    void _switch_recv_tab(const std::string& tab);

    // The target-store menu's choice, the other store chosen (null for this store, and
    // always on the list tab) and the warning line beside the menu.
    void set_target(const std::string& v);
    Record _recv_target_peer() const;
    void _recv_target_hint();

    // The green notice over the content area for `ms` milliseconds; one at a time, a
    // click removes it. Never reports an error.
    void _recv_banner(const std::string& text, int ms = 8000);

    // Adding products to the open receipt: one product (a repeated one raises its line),
    // a chosen suggestion (the search box emptied, the cursor to the quantity), several
    // products from a list (those already on the receipt are skipped), one for a blank row.
    // A single product passes the edition's `_recv_admit` first; true when it joined. Of
    // several, those the edition does not admit unasked are left out and counted on the
    // message line.
    bool _recv_add_product(const Record& product);
    void _recv_pick_product(const Record& product);
    void _recv_focus_qty(const std::string& key);
    void _recv_add_many(const Records& products);
    void _recv_add_many_blank(const Record& product);
    // Enter in the search box: the typed barcode, weight code or single name match joins
    // the receipt; anything else is told on the message line.
    void _recv_add_from_search() { search_._recv_add_from_search(); }

    // The goods lists and the products made or corrected through the product card.
    ReceivingPickers& pickers() { return pickers_; }
    ReceivingProducts& products() { return products_; }
    void _recv_new_product() override { products_._recv_new_product(); }
    // The receipts tab ("Qaimələr"): its list, summary cards, cancelling and re-activating.
    ReceiptsHistory& history() { return history_; }
    // Ends with the screen: a callback that may come later checks it first.
    std::weak_ptr<int> life() const { return life_; }

    // The receipt table again from the lines, the focus on `focus_pid` when given; one
    // row again in place.
    void _recv_redraw(const std::string& focus_pid = "");
    void _recv_update_row(const ReceivingLine& ln, bool focus = false);
    // The totals under the table again; the purchase total, none while a line holds a
    // quantity or price that cannot be read.
    std::optional<double> _recv_recalc();
    // The selected lines removed, and the whole receipt emptied, each after asking.
    void _recv_remove_selected();
    void _recv_clear();

    // The receipt's supplier (the box of the form and its debt line).
    SupplierChoice& supplier() { return supplier_; }
    // Enter in the paid field: a barcode a scanner typed there goes to the search and is
    // added; the focus goes on to the search box.
    void _recv_paid_enter();
    // Checks the receipt and records it in the store; then the list tab with the banner.
    // A refused check or a refusal of the store leaves the form as it was.
    void _recv_confirm();

    // The table's tools: the find bar, the row menu, labels, the supplier discount and
    // the markup (table_tools.h).
    TableTools& tools() { return tools_; }
    void _recv_find_open(const std::string& text = "") { tools_.find_bar.open(text); }

    // What a test reads: the state, the widgets of the build shown now (null when absent).
    ReceivingState& state() const;
    ui::Widget* page() const { return page_; }
    const ReceiptFormWidgets& form() const { return form_; }
    ui::Entry* recv_search() const { return form_.search; }
    ListTable* recv_tree() const { return form_.tree; }
    ui::OptionMenu* target_menu() const { return target_menu_; }
    ui::Label* hint() const;
    ui::Label* banner() const;
    ui::Label* message() const { return form_.msg; }
    const std::string& cursor_key() const { return table_.cursor().key; }

    // ----- The header's chip, the search box and copying a line's product -----
    // The search box's Enter and its message line; "Eynisini yarat" of a line (offered
    // while `clone().available()`).
    ReceiptSearch& search() { return search_; }
    void _recv_flash(const std::string& text, const std::string& color, int ms = 2500) {
        search_._recv_flash(text, color, ms);
    }
    ReceiptClone& clone() { return clone_; }
    void _recv_clone_product(const ReceivingLine& ln) { clone_._recv_clone_product(ln); }
    // The header's status chip (null when gone), and the receipt's number written on it.
    ui::Label* recv_chip() const;
    void _recv_chip_invoice();
    // The header's typed texts kept over a rebuild and when another view opens, put back
    // into the next form, and dropped from the form once its receipt is recorded (the
    // supplier stays).
    void keep_header();
    void restore_header();
    void _recv_forget_header();

    // Whether the edition offers the optional tool `tool` ("labels", "scale") of the form,
    // where the retail screen would (Edition::_recv_tool_on).
    bool _recv_tool_on(const std::string& tool) const;
    // "📋 Mallar": the list of goods to pick from, one after another.
    virtual void _recv_pick_list() { pickers_._recv_products_list(); }
    // What an edition keeps of the search box's type-ahead items (each with its `product`
    // and `label`), in their order; all of them by default.
    virtual void _recv_suggestions_edition(std::vector<Record>& items) const { (void)items; }

    // What an edition changes in the values of a line's row, in the table's column order;
    // the line table asks it for every row.
    virtual void _recv_vals_edition(const ReceivingLine& ln, Texts& values) const {
        (void)ln;
        (void)values;
    }

  protected:
    // The form of "Yeni qəbul": an edition's screen runs this one and then adapts it.
    virtual void _recv_new(ui::Widget* body);
    // The record a single product joins the receipt as; none when the edition refuses it
    // (and has said why). Every product joins as it is by default.
    virtual std::optional<Record> _recv_admit(const Record& product) { return product; }
    // Whether `product` may join among several picked at once, where nobody is asked about
    // it; every product may by default.
    virtual bool _recv_admits_unasked(const Record& product) const {
        (void)product;
        return true;
    }

  private:
    // `fn` for a timer or an idle call of a widget: the widgets of a page outlive the
    // screen object by a moment after another view opened, so it runs only while the
    // screen still exists.
    std::function<void()> while_alive(std::function<void()> fn) const;
    void set_tab(const std::string& tab);
    // The line table's hooks to the tools and the draft, and the list's to editing.
    void join_table();
    bool receipt_in_progress() const;
    bool _recv_saved_has_lines() const;
    void build_header(ui::Widget* page);
    void build_target_menu(ui::Widget* bar);
    void _recv_history(ui::Widget* body);
    void _recv_status(const std::string& text, const std::string& color);

    ui::Widget* area_ = nullptr;
    ui::Widget* page_ = nullptr;
    ReceiptFormWidgets form_;  // the widgets of the form of this build
    SupplierChoice supplier_;
    ui::OptionMenu* target_menu_ = nullptr;
    ui::Widget* hint_row_ = nullptr;    // the row under the header that holds the warning line
    ui::Label* hint_ = nullptr;         // may be gone already: checked by path
    std::string hint_path_;
    ui::Label* banner_ = nullptr;       // may be gone already: checked by path
    std::string banner_path_;
    std::map<std::string, Record> _recv_peers;  // other stores by name, in the menu now
    Texts peer_order_;
    std::string _recv_cur_name;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // ends with the screen
    ReceivingPickers pickers_{ctx_, *this};
    ReceivingProducts products_{ctx_, *this};
    ui::Label* chip_ = nullptr;  // may be gone already: checked by path
    std::string chip_path_;
    ReceiptSearch search_{ctx_, *this};
    ReceiptClone clone_{ctx_, *this};
    // The line table: cell cursor, editing, typing, clicks, blank rows, moving lines.
  public:
    LineTable& table() { return table_; }

  private:
    LineTable table_{ctx_, *this};
    TableTools tools_{ctx_, *this};
    ReceiptsHistory history_{ctx_};  // the receipts tab

    // ----- The draft, confirming, the edit of a confirmed receipt and sending it to
    // another store (receipt_drafts.h, receipt_confirm.cpp, receipt_editing.h,
    // receipt_posting.h) -----
  public:
    ReceiptDrafts& drafts() { return drafts_; }
    ReceiptEditForm& edit_form() { return edit_form_; }
    void _recv_save(bool manual = false) { drafts_._recv_save(manual); }
    // Opens the confirmed receipt `rid` for editing on this screen.
    void _recv_edit_open(const std::string& rid);
    void _recv_edit_cancel() override { edit_form_._recv_edit_cancel(); }
    // The end of a form build: a handed receipt or an open edit taken over, else the
    // user's draft restored into an empty form.
    void _recv_form_loaded();
    // Ctrl+S in the main window on "Yeni qəbul": the draft saved at once.
    KeyAnswer _recv_save_key(const ScreenKey& key);

  private:
    // What the checks before a write found: the items, the paid amount, the purchase
    // total, the supplier and how many sale prices change.
    struct CheckedReceipt {
        Record items;
        double paid = 0;
        double total = 0;
        Record supplier_id;
        std::size_t changed_prices = 0;
    };
    std::optional<CheckedReceipt> confirm_checks();
    // The number of lines that change a sale price; none after the warning to a user who
    // may not change prices.
    std::optional<std::size_t> changed_prices(const Record& items);
    void confirm_here(const CheckedReceipt& checked, const PostedHeader& header);
    Record items_with_extras(const Record& items) const;
    bool edit_accepted(const Record& items);
    ReceiptDrafts drafts_{ctx_, state(), life_, form_};
    // The screen again on the tab the state names.
    void show_state_tab() { _switch_recv_tab(state().recv_tab); }
    ReceiptEditForm edit_form_{ctx_, state(), form_, supplier_, [this] { show_state_tab(); }};
    ReceiptPosting posting_{ctx_, state(), life_, [this] { show_state_tab(); }};
};

}  // namespace varokan::app
