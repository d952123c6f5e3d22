// The supplier movement table ("Firmaların hərəkət cədvəli"): for a period chosen by a
// preset or two typed days, one row per supplier with what was received, returned, sold,
// the profit, the stock left and the debt; a double click or Enter on a supplier shows
// its goods, "◀  Bütün firmalar" goes back. Five cards sum the rows; the columns of each
// level can be hidden (kept in the shop's settings); the table is exported as shown.
//
// Not modal; Escape and "Bağla" close it. Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/kits/open_now.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class SupplierMovementWindow : public OpenNow<SupplierMovementWindow> {
  public:
    // Opens the window on all suppliers, or on the goods of the supplier named `supplier`.
    static std::shared_ptr<SupplierMovementWindow> open(AppContext& ctx,
                                                        const std::optional<std::string>& supplier = {});

    // Reads the rows of the period at the current level and shows them.
    void load();
    // A preset chosen; the typed days applied ("Göstər", Enter).
    void seg();
    void custom();
    // Into the selected supplier's goods; back to all suppliers.
    void open_sup();
    void go_back();
    // The window of the level's visible columns; the export of the table as shown.
    void col_menu();
    void export_to(const std::string& path);
    void export_rows();
    void close();

    ui::Toplevel* win = nullptr;
    ui::Label* title = nullptr;
    ui::Button* back = nullptr;
    ui::SegmentedButton* per = nullptr;
    ui::Button* cal = nullptr;  // the calendar of the two dates
    ui::Entry* d1 = nullptr;
    ui::Entry* d2 = nullptr;
    ui::Frame* sumrow = nullptr;
    ListTable* tree = nullptr;
    ui::Label* info = nullptr;
    ui::Toplevel* columns_win = nullptr;
    std::optional<std::string> sup;  // the supplier whose goods are shown
    Records rows;                    // the last load's rows, in table order
    bool cust = false;               // a typed range is in force

  private:
    explicit SupplierMovementWindow(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void build_header(ui::Widget* card);
    void build_tree();
    void apply_hidden();

    AppContext& ctx_;
    ui::Frame* tbl_ = nullptr;
    ui::Widget* tree_frame_ = nullptr;
    std::shared_ptr<SupplierMovementWindow> self_;
};

// Opens the movement table (the suppliers screen's "📊  Hərəkət cədvəli").
void _supplier_movement_dialog(AppContext& ctx, const std::optional<std::string>& supplier = {});

}  // namespace varokan::app
