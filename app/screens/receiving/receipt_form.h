// The form of the "Yeni qəbul" tab, built anew on each build of the screen: the header
// card with the receipt's fields (the supplier box with its debt line, the invoice number,
// the amount paid, a note and, in warehouse mode, where the goods go), the search row with
// its side buttons, the table card (toolbar, line table, key hint) and the bottom bar with
// the totals and the clear and confirm buttons.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "ui/tcl.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;
class ReceivingScreen;

// The widgets of one build of the form; all null before the first build and on the list tab.
struct ReceiptFormWidgets {
    ui::Entry* supplier_e = nullptr;  // recv_supplier_e
    ui::Label* debt_lbl = nullptr;    // the debt line under it
    ui::Entry* invoice = nullptr;     // the next invoice number, not typed into
    ui::Entry* paid = nullptr;        // "Ödənildi (₼)"
    ui::Entry* note = nullptr;
    ui::SegmentedButton* loc_switch = nullptr;  // warehouse mode only
    ui::Entry* search = nullptr;      // the product search box
    ui::Widget* search_row = nullptr;  // where the side buttons go
    ui::Label* msg = nullptr;         // what became of the text typed into the search
    ListTable* tree = nullptr;        // the line table
    ui::Label* total_lbl = nullptr;   // "Alış cəmi:  ..."
    ui::Label* sale_lbl = nullptr;    // paid, debt, sale total and profit
    ui::Button* confirm_btn = nullptr;
    std::string loc = "Mağaza";       // recv_loc_var: "Mağaza" or "Anbar"
};

// A builder lives for one build only: the handlers it binds hold the screen and the
// widgets' record, never the builder.
class ReceiptForm {
  public:
    static constexpr const char* LOC_SHOP = "Mağaza";
    static constexpr const char* LOC_WAREHOUSE = "Anbar";

    ReceiptForm(AppContext& ctx, ReceivingScreen& screen, ReceiptFormWidgets& w)
        : ctx_(ctx), screen_(screen), w_(w) {}

    // Builds the whole form into `body`; the widgets land in the screen's record.
    void build(ui::Widget* body);

    // The three builders of the form: a titled column of the header's field grid, a side
    // button of the search row (`pad` pixels after the one before it), a toolbar button.
    ui::Widget* field(int col, const std::string& label);
    ui::Button* sb(const std::string& text, ui::Callback cmd, int pad = 6);
    ui::Button* tbtn(const std::string& text, ui::Callback cmd, const std::string& color = "",
                     int w = 34);

  private:
    void build_header(ui::Widget* body);
    void build_supplier_field();
    void build_paid_field();
    void build_location_field();
    void build_search_row(ui::Widget* body);
    // The buttons beside the search box: each opens a way of finding goods.
    void side_buttons();
    void build_table_card(ui::Widget* body);
    void build_toolbar(ui::Widget* card);
    void build_margin_legend(ui::Widget* bar);
    void build_bottom_bar(ui::Widget* body);

    AppContext& ctx_;
    ReceivingScreen& screen_;
    ReceiptFormWidgets& w_;
    ui::Widget* grid_ = nullptr;     // the header's field grid
    ui::Widget* toolbar_ = nullptr;  // the table card's toolbar
};

}  // namespace varokan::app
