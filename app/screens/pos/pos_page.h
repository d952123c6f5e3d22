// The widgets of one built sale-screen page that other parts of the screen read and write.
// The page's widgets are owned by its root frame; this record only points at them and is
// dropped together with the page (SaleTill::live_page), so a pointer here is valid while
// the record is. A widget that exists only in some layouts or with some features stays
// null unless its condition held at the build; every reader tests for null. A part that
// destroys one of these widgets itself sets its pointer back to null.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kits/widget_ref.h"
#include "app/screens/pos/cart_row.h"
#include "ui/images.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class Variable;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

struct PosPage {
    PosPage();
    ~PosPage();

    // ----- Entry and frame -----
    ui::Frame* pos_container = nullptr;  // root of the page, in the window's page area
    WidgetRef root;                      // the same root, to tell whether it still lives
    bool cached = false;                 // kept in the page cache (not for a kiosk user)

    // ----- Header and scan row -----
    ui::Label* pos_sub = nullptr;          // sub line under the till name
    ui::Label* pos_clock = nullptr;        // the clock
    ui::Button* _fiscal_badge = nullptr;   // null when fiscal sending is off
    ui::Label* scan_msg = nullptr;         // scan message at the right of the header
    std::unique_ptr<ui::Variable> search_var;  // text of the scan and search entry
    ui::Entry* search_entry = nullptr;
    // The header's arrangement: its children by line (the first holds the logo, names,
    // scan row, till-mode bar and clock, the second the shortcut, gift and fiscal buttons
    // and the scan message), the two line frames they go into when one line cannot hold
    // them all, and whether they do now.
    struct HeadLines {
        ui::Frame* head = nullptr;
        ui::Frame* first = nullptr;
        ui::Frame* second = nullptr;
        std::vector<ui::Widget*> first_items, second_items;  // in packing order
        bool two = false;
    } head_lines;

    // ----- Product area and sash -----
    ui::Frame* pos_chips_frame = nullptr;  // holder of the category chips
    ui::Frame* product_area = nullptr;     // holder of the product tile grid
    ui::Frame* _pos_bday_host = nullptr;   // the product column, host of the birthday strip
    ui::Frame* pos_sash = nullptr;         // the sash between products and cart
    ui::Frame* _grid_body = nullptr;       // the drawn page of tiles in product_area
    std::string _grid_sig;                 // the structure the page was drawn with
    // The stock label of each tile on the page by product id, with the prefix its text
    // was made with and, on tiles where the text is cut to the room beside the price, the
    // font and width it is cut to, for the in-place update.
    struct GridStock {
        ui::Label* label = nullptr;
        std::string prefix;
        bool fitted = false;  // false: the text is shown whole
        std::string font;
        int width = 0;
    };
    std::map<std::string, GridStock> _grid_stock;
    std::vector<ui::ThemedImage> _grid_images;  // the pictures the page's tiles show

    // ----- Picking: category chips -----
    std::map<std::string, ui::Button*> pos_tab_buttons;  // the chips of the row, by title

    // ----- Cart column -----
    ui::Frame* _pos_cart_frame = nullptr;  // the cart column's frame
    ui::Frame* pos_tabs_frame = nullptr;   // the held-sale tab strip
    ui::Widget* cart_scroll = nullptr;     // the cart lines
    ui::Label* cart_count_label = nullptr;
    ui::Label* cart_customer_label = nullptr;
    ui::Button* cart_bonus_btn = nullptr;
    ui::Label* pos_big_info = nullptr;      // 'dock' (cart band) and 'big' (extras) only
    std::map<std::string, ui::Widget*> _pos_ct;  // seller card: card, av, nm, bn
    ui::Label* _pos_big_total = nullptr;   // 'dock': the big total of the cart band
    ui::Frame* _pos_cart_bottom = nullptr; // the bottom area the totals are packed into
    // The cart rows by product id, the rows put aside for the next lines (their widgets
    // kept, not placed), the order the shown rows are packed in and the empty-cart text.
    std::map<std::string, CartRow> _cart_rows;
    std::vector<CartRow> _cart_spare_rows;
    std::vector<std::string> _cart_row_order;
    ui::Widget* cart_empty_label = nullptr;

    // ----- Totals, checkout and payment buttons -----
    ui::Label* cart_sub_title = nullptr;    // "Ara cəm"
    ui::Label* cart_subtotal_label = nullptr;
    ui::Label* cart_discount_label = nullptr;
    ui::Label* cart_total_label = nullptr;  // made by the totals, or by the 'big' extras
    std::string cart_customer_text;  // the customer label's whole text
    ui::Label* cart_c_info = nullptr;
    static constexpr int C_INFO_LINE = 16;  // the height of one line of it
    ui::Frame* cart_bonus_row = nullptr;
    ui::Label* cart_bonus_label = nullptr;
    ui::Frame* _cart_total_frame = nullptr;
    ui::Button* checkout_btn = nullptr;     // totals (classic, 'dock') or extras ('col', 'big')
    ui::Button* cart_disc_btn = nullptr;
    // The payment-method buttons by stored method (the layouts that have them).
    std::map<std::string, ui::Button*> pay_buttons;

    // ----- Key strip, action tiles and layout extras -----
    ui::Frame* pos_keys_frame = nullptr;    // the key strip
    ui::Button* pos_race_lbl = nullptr;     // the sales-race line; null when the race is off
    ui::Widget* _pos_seller_tile = nullptr; // the widget that shows the seller
    // The scan-error popup while it is shown (Enter and Escape dismiss it); its maker sets
    // it and clears it when the popup goes.
    ui::Widget* _scan_popup = nullptr;

    // ----- Banners -----
    ui::Label* _pos_shift_age_lbl = nullptr;  // a shift open a day or longer
    ui::Label* _pos_promo_lbl = nullptr;      // a running promotion

    // ----- Held-sale tab strip: what it was last built and drawn with -----
    struct TabStrip {
        std::string key;                   // tab count, several tabs, classic layout, accent
        std::vector<ui::Button*> tabs;     // the tab buttons in tab order
        std::vector<std::string> paths;    // their Tk paths, to tell a destroyed button
        std::vector<std::map<std::string, std::string>> applied;  // options each tab shows
        ui::Button* hold = nullptr;        // "＋ Gözlət F8"; null in the classic layout
        std::string hold_state;
        std::vector<ui::Button*> order;    // every button in strip order
        std::vector<int> rows;             // the row of the strip each button stands in
        int limit = 0;                     // the width the rows were laid out for
    };
    TabStrip _vr;
};

}  // namespace varokan::app
