// The restaurant's goods list of the receiving screen ("📋 Mallar"): a modal window that
// lists the stocked products (ready goods, raw materials, semi-finished products; never a
// dish) with a kind filter and a search. A double click, Enter or "Əlavə et" adds the
// focused product to the open receipt at once and the window stays open for the next one;
// the status line names the last product added and products already on the receipt are
// marked "✓  " in the muted colour. "+ Yeni məhsul" leaves for the product form, whose
// product then joins the receipt too. "Bitdi", Escape and the close box end it.
//
// The chosen segment outlives the window in the window's stock memory; the search does not.
// The picker works on the receiving screen shown at each action, and closes when none is.
//
// Window thread only; the picker keeps itself while its window is open.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::app {
class AppContext;
class ListTable;
class ReceivingScreen;
}  // namespace varokan::app
namespace varokan::ui {
class Entry;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class ZidezizaDev;

// The picker's columns: name, category, unit, stock, cost.
app::ColumnDefs rs_pick_columns();

// The picker's rows for `list` (in list order): the products of `kinds`, kept when `q`
// (trimmed, lower case) is empty, finds the name through nmatch or occurs in the
// lower-cased category; "✓  " before the name and the tag "off" for a product in
// `in_receipt`; sorted by the lower-cased name without its leading blanks, in code-point
// order. The cost shows as money, "—" for none or 0.
std::vector<app::TableRow> rs_pick_rows(const Records& list, const Texts& kinds, const std::string& q,
                                        const std::set<std::string>& in_receipt);

class RsRecvPicker : public std::enable_shared_from_this<RsRecvPicker> {
  public:
    static constexpr const char* TITLE = "Mallar";
    static constexpr const char* HINT =
        "İki klik və ya Enter — qaiməyə əlavə olunur. Bir neçəsini ardıcıl seçə bilərsiniz.";
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 640;
    static constexpr int FOCUS_MS = 120;

    // Opens the picker over `window` for the receiving screen shown there (the one open
    // already when there is one) and returns it.
    static std::shared_ptr<RsRecvPicker> open(app::AppContext& ctx, ZidezizaDev& window);
    // The picker open now over `ctx`'s window; null when none is.
    static RsRecvPicker* current(const app::AppContext& ctx);

    // The list again from the store, the segment, the search and the open receipt.
    void fill();
    // Adds the product of the focused row (else the first selected one) to the receipt,
    // says so, refills and selects its row again; nothing without such a row. Always Break.
    ui::Flow add();
    // Closes the picker and opens the product form for a new product.
    void new_product();
    // Ends the window (and with it the grab and the picker).
    void close();

    // The window's parts; they end with the window.
    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* kind = nullptr;
    ui::Entry* search = nullptr;
    app::ListTable* tree = nullptr;
    ui::Label* status = nullptr;

  private:
    RsRecvPicker(app::AppContext& ctx, ZidezizaDev& window) : ctx_(ctx), window_(window) {}
    void build();
    void build_top(ui::Widget* body);
    void build_table(ui::Widget* body);
    void build_buttons(ui::Widget* body);
    void bind_keys();
    // The receiving screen shown now; when there is none the window closes.
    app::ReceivingScreen* screen_or_close();

    app::AppContext& ctx_;
    ZidezizaDev& window_;
    std::string win_path_;
};

}  // namespace varokan::restaurant
