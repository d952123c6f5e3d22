// The label print screen "Etiket çapı": the whole catalogue to find goods in by scanning a
// barcode or typing a name, with a category and a filter; goods are ticked with a label
// count (Space, a click on ✓, plus and minus, the count typed into its cell, all shown
// goods at once) and sent to the label printing dialog. The ticked goods live in the
// window's screen memory, so they survive leaving the screen and printing.
//
// Window thread only.
#pragma once

#include <map>
#include <unordered_map>
#include <memory>
#include <string>

#include "app/screen.h"
#include "app/screens/labelprint/label_rows.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class OptionMenu;
class Variable;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class LabelPrintScreen : public Screen {
  public:
    explicit LabelPrintScreen(AppContext& ctx);
    ~LabelPrintScreen() override;

    void build(ui::Widget* parent) override;
    void refresh() override { _lp_refresh(); }
    void products_changed() override { _lp_refresh(); }

    void _lp_refresh();
    void _lp_update(const Texts& pids);
    void _lp_toggle(const Texts& pids);
    ui::Flow _lp_step(int d);
    void _lp_select_visible();
    ui::Flow _lp_click(const ui::Event& e);
    ui::Flow _lp_dclick(const ui::Event& e);
    void _lp_edit(const std::string& pid);
    void _lp_clear();
    void _lp_info_update(std::optional<std::size_t> shown = std::nullopt);
    void _lp_print();
    // A scan or Enter in the search field.
    ui::Flow on_enter();
    // A key released in the search field: the list follows 250 ms after the last one.
    void on_key(const ui::Event& e);

    LabelSelection& lp_selected();

    ui::Entry* lp_q = nullptr;
    ui::OptionMenu* lp_cat_menu = nullptr;
    ui::OptionMenu* lp_filter_menu = nullptr;
    ListTable* lp_tree = nullptr;
    ui::Label* lp_info = nullptr;
    ui::Button* lp_print_btn = nullptr;
    ui::Button* lp_all_btn = nullptr;
    std::string _lp_job;  // the pending delayed refresh

    static constexpr int SEARCH_MS = 250;
    static constexpr int FOCUS_MS = 150;
    static constexpr std::size_t ASK_ABOVE = 300;

  private:
    void build_header(ui::Widget* page);
    void build_search(ui::Widget* page);
    void build_table(ui::Widget* page);
    void bind_table();
    bool table_alive() const;
    // The search, category and filter as one key.
    std::string query_key() const;
    ui::Callback while_alive(std::function<void(LabelPrintScreen&)> fn);

    // The products of the rows shown now, into the product list the refresh read (kept).
    std::unordered_map<std::string, const Record*> _lp_by_id;
    std::shared_ptr<const Records> shown_list_;
    // The search, category and filter the rows were chosen by.
    std::string shown_query_;
    std::size_t shown_rows_ = 0;
    static constexpr std::size_t FEW_ROWS = 32;
    std::string tree_path_;
    std::shared_ptr<LabelPrintScreen*> self_;
};

}  // namespace varokan::app
