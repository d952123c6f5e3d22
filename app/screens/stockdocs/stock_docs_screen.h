// The stock documents screen ("Anbar Sənədləri"): its two tabs, "Yeni sənəd", the editor of
// returns to suppliers, write-offs, transfers to another shop and stocktakes, and
// "Tarixçə", the stored documents. The document being written lives in the window's stock
// state (sd_state.h), so it outlives rebuilds of the form, tab switches and leaving the
// screen; the widgets are made anew on every build and everything that runs later on a
// timer checks that its widget, and the screen, still exist.
//
// Each subject has its own file: the screen and its tabs (stock_docs_screen.cpp), the form
// (sd_form.cpp), the lines and the message line (sd_lines.cpp), the table and totals
// (sd_table.cpp), the scan entry (sd_search.cpp), the table's keys and cell editing
// (sd_keys.cpp), posting (sd_posting.cpp), the transfer to another shop (sd_transfer.cpp), the category loader (sd_category.cpp), the A4
// count sheet (sd_count_sheet.cpp), the count import (sd_count_import.cpp) and the history
// with the opening of a stored document for correction (sd_history.cpp).
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screen.h"
#include "app/screens/stockdocs/sd_rows.h"
#include "app/screens/stockdocs/sd_state.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class OptionMenu;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListPicker;
class ListTable;

// The widgets of one build of the form; null where the build made none.
struct SdForm {
    ui::Widget* root = nullptr;
    ui::SegmentedButton* kind_btn = nullptr;
    ui::Entry* supplier = nullptr;
    ui::OptionMenu* target = nullptr;
    ui::SegmentedButton* loc = nullptr;
    ui::Entry* no = nullptr;
    ui::Entry* note = nullptr;
    ui::Entry* search = nullptr;
    ui::OptionMenu* cat = nullptr;
    ui::Label* msg = nullptr;
    ListTable* tree = nullptr;
    ui::Label* total = nullptr;
    ui::Button* confirm = nullptr;
    ui::Label* banner = nullptr;
    ui::Widget* banner_bar = nullptr;  // the bottom bar, where a correction banner goes
    std::string proposed_no;           // the number the form proposed (sent as "" while unchanged)
};

class StockDocsScreen : public Screen {
  public:
    explicit StockDocsScreen(AppContext& ctx);

    void build(ui::Widget* parent) override;
    std::string closing_loss() const override;

    // ----- The screen and its tabs -----
    void show_stockdocs();
    void _sd_switch_tab(const std::string& tab);
    void _sd_render_body();
    // Why the user may not write a document of `kind`; none when they may.
    std::optional<std::string> _sd_lock_reason(const std::string& kind) const;

    // ----- The form -----
    void _sd_new();
    std::vector<Record> sup_suggest(const std::string& q) const;
    // The count location chosen ("Mağaza" or "Anbar"): remembered, and the table redrawn.
    void loc_pick(const std::string& v);

    // ----- Lines, kind and the message line -----
    std::string kind() const;
    std::string _sd_field() const;
    Record* _sd_line(const std::string& pid);
    void _sd_add(const Record& product, double qty = 1.0);
    void _sd_pick(const Record& product, double qty = 1.0);
    void _sd_remove(const std::string& pid);
    void _sd_remove_selected();
    void _sd_clear();
    void _sd_set_kind(const std::string& title);
    void _sd_flash(const std::string& text, const std::string& color);

    // ----- The table and its totals -----
    StockDocRow _sd_row(int n, const Record& ln) const;
    void _sd_redraw(const std::string& focus_pid = "");
    void _sd_update_row(const Record& ln, bool focus = false);
    void _sd_recalc();

    // ----- The scan and search entry -----
    void _sd_search_enter();
    std::vector<Record> _sd_suggestions(const std::string& q) const;

    // ----- The table's keys and cell editing -----
    ui::Flow _sd_tree_key(const ui::Event& e);
    void _sd_kbuf_flush();
    void _sd_kbuf_start(const std::string& text);
    bool _sd_tree_key_now(const std::string& ch);
    ui::Flow _sd_tree_enter();
    ui::Flow _sd_tree_click(const ui::Event& e);
    void _sd_edit(const std::string& pid, std::string col);

    // ----- Posting -----
    void _sd_confirm();
    // Sends the checked `items` to the shop chosen in the form (sd_transfer.cpp).
    void _sd_transfer(const Record& items);

    // ----- The stocktake's tools -----
    // Every active product of the chosen category not in the document yet; an edition with
    // its own goods (the restaurant's stocked kinds) replaces which products are taken.
    virtual void _sd_load_category();
    void _sd_a4_sheet();
    void _sd_import_excel();

    // ----- The history tab and corrections -----
    void _sd_history();
    void _sd_edit_cancel();

    // What a test reads.
    SdState& state() const;
    const SdForm& form() const { return form_; }
    ui::Widget* page() const { return page_; }
    ui::Widget* body() const { return body_; }
    ui::Button* cnt_btn() const { return _sd_cnt_btn; }
    ListTable* history_tree() const { return hist_tree_; }
    // The count location of the form now ("Mağaza" or "Anbar"), "" when it offers none.
    std::string loc_now() const;

  protected:
    // What an edition keeps of the editor's product suggestions (the type-ahead and the one
    // name Enter finds), in their order; all of them by default.
    virtual void _sd_suggestions_edition(std::vector<Record>& items) const { (void)items; }
    // The record a scanned or picked product joins the document as; none when the edition
    // refuses it (and has said why). Every product joins as it is by default.
    virtual std::optional<Record> _sd_admit(const Record& product) { return product; }
    // Whether the stocktake's category loader takes `p`.
    virtual bool loads_product(const Record& p) const {
        (void)p;
        return true;
    }

  private:
    // `fn` runs later only while this screen still exists.
    std::function<void()> while_alive(std::function<void()> fn) const;
    void after(int ms, std::function<void()> fn);
    bool alive(const ui::Widget* w) const;
    ui::Widget* root() const;
    // The phone counts' button in the header (administrators, counts waiting here), and
    // its text following the number left when the counts window closes.
    void build_count_button(ui::Widget* head);
    void count_button_follow(size_t waiting);
    // The form's parts.
    void build_top_bar(ui::Widget* f);
    void build_lock(ui::Widget* f, const std::string& reason);
    void build_header(ui::Widget* f);
    ui::Widget* header_field(ui::Widget* row, const std::string& label, int weight);
    void build_supplier_field(ui::Widget* row);
    void build_target_field(ui::Widget* row);
    void build_loc_field(ui::Widget* row);
    void build_search_row(ui::Widget* f);
    void build_table_card(ui::Widget* f);
    void build_bottom_bar(ui::Widget* f);
    void build_correction();
    // Posting's steps.
    std::optional<Record> posted_items(const std::string& kind);
    std::optional<Record> chosen_supplier();
    void post(const std::string& kind, const Record& items, const Record& supplier_id);
    void open_doc(const std::string& did);
    // The history's rows for the filter and search now.
    void fill_history();
    void open_history_doc(bool edit);

    ui::Widget* area_ = nullptr;
    ui::Widget* page_ = nullptr;
    ui::Widget* body_ = nullptr;
    ui::Button* _sd_cnt_btn = nullptr;
    SdForm form_;
    std::vector<std::pair<std::string, Record>> _sd_suppliers;  // active, by name
    std::vector<std::pair<std::string, Record>> _sd_peers;      // other shops, in list order
    std::string this_store_;
    // The history tab's widgets.
    ListTable* hist_tree_ = nullptr;
    ui::Entry* hist_search_ = nullptr;
    ui::OptionMenu* hist_kind_ = nullptr;
    // The table's key buffer: typed text, the time of its last key, the pending flush.
    struct KeyBuffer {
        std::string s;
        double t = 0;
        std::string job;
    };
    std::optional<KeyBuffer> _sd_kbuf;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The phone counts' button text for `waiting` counts.
std::string phone_count_button_text(size_t waiting);

// Opening the editor from other screens. Each sets the window's document state and
// navigates to the stock documents screen.
// A stored return, write-off or stocktake opened for correction (administrators).
void _sd_edit_open(AppContext& ctx, const Record& doc);
// A supplier return prepared elsewhere: the supplier's name (may be ""), items of
// {product_id, quantity, cost} and a note.
void _supplier_return_start(AppContext& ctx, const std::string& supplier, const Records& items = {},
                            const std::string& note = "");
// The picker of the supplier to return goods to (active suppliers by name or phone), then
// the start above for the one picked; the picker (null without suppliers).
std::shared_ptr<ListPicker> _supplier_return_pick(AppContext& ctx);
// A return of the goods of the goods receipt `rid`.
void _supplier_return_from_receipt(AppContext& ctx, const std::string& rid);

// The document viewer of the stored stock document `did`, with its edit action.
void sd_show_doc(AppContext& ctx, const std::string& did, std::function<void()> on_change = {});
// Puts this editor in place as the one the document viewer and the journal open a stored
// return, write-off or stocktake in (the window does it once as it is made).
void install_stock_doc_editing();

}  // namespace varokan::app
