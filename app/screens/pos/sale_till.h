// The retail sale screen, the view `pos`: its build in the four layouts and everything that
// keeps it live (held sales in tabs, the till keys, the clock and shift line, the sync of
// goods changed elsewhere). One object lives as long as the window (it is the window's till
// port); each visit of the view builds the page or shows the cached one again, and the
// page's widgets are reached only through `live_page`, which answers null once the page is
// gone.
//
// The methods keep the names the till's operations have everywhere; each part of the
// screen lives in a source file of its own:
//   sale_till.cpp         entry and frame: show_pos, the re-show, the layout grid
//   pos_header.cpp        header and scan row
//   pos_products.cpp      product area, chips holder, birthday host and the sash
//   pos_cart_column.cpp   cart column
//   pos_totals.cpp        totals, the sale button and the payment buttons
//   pos_key_strip.cpp     the key list and the classic key strip, Ctrl+M and Ctrl+Q
//   pos_banners.cpp       banners, the first refresh and the start of the sync
//   pos_layout_extras.cpp the payment-column, touch-strip and big-total extras
//   pos_action_tiles.cpp  the action tiles of the new layouts
//   pos_keys.cpp          typing anywhere, Escape, the pay key and *
//   pos_sync.cpp          liveness and the product-version sync
//   pos_sub_line.cpp      sub line, clock and focus
//   pos_tabs.cpp          held sales in tabs, the part HeldSales (held_sales.h)
//   till_part_hosts.cpp   what each part asks of the till
// the parts it holds, each with its own header:
//   tile_grid.h           the tile grid: pages, tiles, sizes, pictures, picking and the
//                         tile menu (TileGrid)
//   scan_entry.h          the scan and search entry, its message line and code lookup
//                         (ScanEntry)
// and the till services the screen calls, until their own modules replace them:
//   scan_codes.cpp        the coupons and gift cards the scan entry hands on
//   alert_sound.cpp       the not-found sound and the bell menu
//   stock_figures.cpp     the sellable quantity, warehouse mode and stock texts
//   quick_pick.cpp        the quick-pick list and its order
//   tile_grid_host.cpp    what the till answers its tile grid: a pick and a stock text
//   qty_dialog.cpp        the quantity dialog of a cart line
//   price_dialog.cpp      the price dialog of a cart line
//   box_unit_dialog.cpp   the box-unit dialog of a cart line
//   fiscal_badge.cpp      fiscal sending, the header's fiscal badge and the gift key
//   cart_panel.cpp        the cart's refresh, the part CartPanel (cart_panel.h), its
//                         rows (cart_rows.cpp) and the divider (cart_divider.cpp)
//   cart_tools_row.cpp    the classic cart's tools row: seller card, reservations, clear
//   tile_page.cpp         the goods of the chip and the search, and one page of them
//   checkout.cpp          checkout, the part Checkout (checkout.h)
//   pay_keys.cpp          its pay key and payment methods
//   payment_customer.cpp  its credit offer and bonus lines for the payment dialog
//   payment_till_host.cpp the payment dialog over this till (payment_dialog.h; the
//                         dialog itself in payment_dialog.cpp, payment_amounts.cpp and
//                         payment_return_discount.cpp)
//   cart_discounts.cpp    the line and cart discounts and the role limit of the sale
//   customer_picker.cpp   the till's customer picker
//   sellers.cpp           the seller of the sale and the cashiers' race line
//   till_actions.cpp      cash in, the wish list and reservations
//   customer_display.cpp  the customer display's settings and window
//
// Window thread only.
#pragma once

#include <chrono>
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/background/branch_lookup.h"
#include "app/list_tables/table_kit.h"
#include "app/screen.h"
#include "app/screens/customer_display/display_timing.h"
#include "app/screens/pos/cart_panel.h"
#include "app/screens/pos/catalogue_index.h"
#include "app/screens/pos/checkout.h"
#include "app/screens/pos/held_sales.h"
#include "app/screens/pos/payment_dialog.h"
#include "app/screens/pos/pos_layouts.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/scan_entry.h"
#include "app/screens/pos/tile_grid.h"
#include "app/screens/pos/tile_page.h"
#include "app/screens/pos/till_host.h"
#include "app/screens/pos/till_keys.h"
#include "app/screens/race/race_board.h"
#include "app/screens/race/race_settings.h"
#include "app/till_port.h"
#include "store/cart.h"
#include "store/record.h"
#include "ui/images.h"

namespace varokan::ui {
class OptionMenu;
class SegmentedButton;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class BackgroundJob;
class CustomerDisplay;
class CustomerPicker;
class TillDebtPayment;
class TillCashIn;
class TillPayout;
class DiscountDialog;
class ListTable;
class ReserveWarning;
class BirthdayBanner;
struct SaleLookup;

// One till operation of the key list: the key as shown, its title in lower case, the action.
struct PosKey {
    std::string key, title;
    std::function<void()> action;
};

class SaleTill : public TillPort, public TillKeys, public TileGridHost, public ScanEntryHost {
  public:
    SaleTill(AppContext& ctx, TillHost& host);
    ~SaleTill() override;

    StoreInterface& store() const;
    AppContext& ctx() const { return ctx_; }
    TillHost& host() const { return host_; }

    // ===== The till's parts =====
    // Each reaches the till only through its own host (till_part_hosts.cpp).
    HeldSales& held_sales() { return held_sales_; }
    Checkout& checkout() { return checkout_; }
    CartPanel& cart_panel() { return cart_panel_; }
    // The widgets of the built page while its root still lives; null otherwise (the
    // record is dropped then).
    PosPage* live_page() override;

    // ===== Entry and frame =====
    void show_pos();
    // This computer's layout key: the network file's `pos` choice when it is a layout.
    std::string _pos_layout();
    void _pos_on_show();
    // The fresh page: root, grid and the regions in order.
    void _pos_build_page();
    // Forgets a page whose build failed, and takes it out of the page cache.
    void _pos_drop_page();
    // The customer display (app/screens/customer_display/): its settings of this
    // computer, whether its window is open, opening it (when its setting is on, or for a
    // test; an open one is closed first) and closing it, and the thank-you screen after a
    // recorded sale. Each opening reads the settings and lists the monitors anew.
    Record _cd_cfg();
    bool _cd_alive() override;
    void _cd_open(bool test = false) override;
    void _cd_close() override;
    void _cd_thanks(const Record& sale);
    // The open display; null when none is.
    CustomerDisplay* _cd_window() const { return _cd.get(); }
    CustomerDisplayTiming _cd_timing;  // its delays (tests shorten them)
    bool _cd_tried = false;       // the customer display was tried since the program started
    std::string _pos_lay;         // the layout in force
    int64_t _pos_seen_pver = 0;   // product version last taken over
    bool _pos_sync_on = false;    // the sync's timer chain runs

    // ===== Header and scan row =====
    void _pos_build_header(ui::Frame* container, const PosGrid& grid, const std::string& acc);
    // The stretches of the header card: logo and names at the left; clock, till-mode bar,
    // shortcut, gift and fiscal buttons and the scan message at the right; the scan row.
    void _pos_head_identity(ui::Frame* head);
    void _pos_head_right(ui::Frame* head, const std::string& acc);
    void _pos_head_scan_row(ui::Frame* head);
    void _pos_head_bind_entry(ui::Entry* entry);
    // The header's children on one line when it is `width` screen px wide and they fit
    // there with room for a scan message; otherwise on two lines (the second below the
    // scan entry). Nothing moves when the arrangement stays the same.
    void _pos_head_fit(int width);
    // The width (screen px) the header's children take on one line, the room kept for
    // a scan message included.
    int _pos_head_one_line_width();
    std::string _pos_msg_fit(const std::string& text) override;
    // The name shown after the till name: the last word of the full name (or of the user
    // name when the full name is empty); "" when both are empty.
    static std::string _pos_who(const Record& user);
    // The label of the gift-sale key id; "" for an id GIFT_KEYS does not know.
    static std::string _gift_key_label(const std::string& key);
    // Opens the not-found sound menu at `anchor`.
    void _alert_pick(ui::Widget* anchor);

    // ===== Product area and sash =====
    void _pos_build_products(ui::Frame* container, const PosGrid& grid);
    bool _pos_show_cats = false;
    std::string pos_cat_filter;
    std::set<std::string> _pos_bday_hidden;  // kept across rebuilds
    std::unique_ptr<BirthdayBanner> _pos_bday_banner;  // made at the first refresh

    // ===== Cart column =====
    // Builds the cart column under the cart palette, then its totals into its bottom area,
    // and puts the palette in force before back.
    void _pos_build_cart(ui::Frame* container, const PosGrid& grid);
    bool _pos_cart_c = false;   // the classic layout's cart ('' layout)
    bool _pos_ctools = false;   // the cart tools row is shown
    bool _cart_codes = false;   // cart lines show the product codes
    // (show cost, show wholesale price) of the cart rows; none: read the shop switches again.
    std::optional<std::pair<bool, bool>> _ws_flags;
    // The seller: the chosen name or "Satıcı seçilməyib"; null when the shop keeps none.
    std::optional<std::string> pos_seller_var;
    std::vector<std::string> _pos_sellers;
    std::string _pos_seller_last;

    // ===== Totals, checkout and payment buttons =====
    // The totals, the sale button and the payment buttons, packed into `bottom`, the cart
    // column's bottom area.
    void _pos_build_totals(ui::Frame* bottom, const PosGrid& grid);

    // ===== Key strip =====
    // Makes the key list, builds the classic strip or the layout extras, binds Ctrl+M / Ctrl+Q.
    void _pos_build_keys(ui::Frame* container, const PosGrid& grid);
    std::vector<PosKey> _pos_keys;
    // The key list of this build, in strip order; `keys` is the strip frame handed to
    // the edition's keys.
    std::vector<PosKey> _pos_key_list(ui::Frame* keys);
    // The classic strip: a button per key (F2 aside), the seller tile and the clear tile,
    // in rows that fit the width of the strip frame `keys`.
    void _pos_classic_strip(ui::Frame* keys);
    // The seller tile (when the shop has sellers) and the clear tile after the keys.
    void _pos_strip_tail(ui::Frame* strip);
    // A button of the classic strip in `strip`, not yet placed.
    ui::Button* _pos_strip_button(ui::Frame* strip, const std::string& text,
                                  const std::string& color, std::function<void()> action);

    // ===== Banners and start =====
    void _pos_build_banners(ui::Frame* container, const PosGrid& grid);
    double _promo_pct = 0.0;
    Record _cat_rules = Record::object();
    // The race button at the strip's right end, when the race line is on.
    void _pos_race_button(ui::Frame* strip);
    // The warning of a shift open a day or longer.
    void _pos_shift_age_notice(ui::Frame* strip);
    // Records the product version in force and starts the sync unless its chain runs.
    void _pos_start_sync();

    // ===== Layout extras =====
    void _pos_layout_extras(ui::Frame* container, const std::string& L,
                            const std::vector<PosKey>& kk, const PosGrid& grid);
    // The operations the new layouts show as tiles: the key list without "F2", "F1" and
    // "F3", the "Ctrl+M" tile giving way in its place to the seller tile when the shop has
    // sellers, and the seller tile appended when there was no "Ctrl+M" (never twice).
    std::vector<PosKey> _pos_act_list(const std::vector<PosKey>& kk) const;
    void _pos_extras_col(ui::Frame* container, const std::vector<PosKey>& acts, const PosGrid& grid);
    // The method buttons and the pay button at the foot of the operations column; gives
    // the pay button.
    ui::Button* _pos_col_payment(ui::Frame* col);
    void _pos_extras_dock(ui::Frame* container, const std::vector<PosKey>& acts, const PosGrid& grid);
    void _pos_extras_big(ui::Frame* container, const std::vector<PosKey>& acts, const PosGrid& grid);
    // The total banner of 'big': "YEKUN" over the total, the summary, the method buttons
    // and the pay button.
    void _pos_big_banner(ui::Frame* container, const PosGrid& grid);
    // The banner's method buttons and pay button, at its right end; gives the pay button.
    ui::Button* _pos_big_pay(ui::Frame* ban);

    // ===== Action tiles =====
    // A tile of one operation in mode "row", "dock" or "rail"; made in `parent`, not placed.
    ui::Frame* _pos_act_tile(ui::Widget* parent, const std::string& key, const std::string& title,
                             std::function<void()> fn, const std::string& mode);
    // The icon kind and accent colour of an operation's tile; an empty accent stands for
    // the muted text colour. A key not in the table gets the check icon, no accent.
    struct ActStyle {
        std::string icon, accent;
    };
    static ActStyle POS_ACT_STYLE(const std::string& key);

    // ===== Sale-screen keys =====
    ui::Flow _pos_global_key(const ui::Event& e) override;
    // What an edition adds to the key list (the retail edition adds nothing).
    virtual std::vector<PosKey> _pos_extra_keys(ui::Widget* keys);
    // Whether a key event is the live sale screen's: typed in the main window while the
    // screen is live. `cls` gets the Tk class of the widget that got the key.
    bool _pos_key_ours(const ui::Event& e, std::string& cls);
    // Whether the space bar pays now (the pay key is Space, the cart holds lines and the
    // blank would not go into a text field that wants it).
    bool _pos_space_pays(const ui::Event& e, const std::string& cls);
    // Enter, keypad Enter and Escape while the scan-error popup shows, and Escape.
    KeyAnswer _pos_escape_key(const ui::Event& e);
    // A printable character typed outside the text fields: appended to the search.
    ui::Flow _pos_type_into_search(const std::string& ch);

    // ===== Product-version sync =====
    static constexpr int SYNC_FIRST_MS = 4000;  // first run after a build or re-show
    static constexpr int SYNC_EVERY_MS = 3000;  // from the end of one run to the next
    static constexpr int SYNC_POLL_MS = 50;     // looks at a LAN request in flight
    bool _pos_alive() const override;
    void _set_cat_rules(const Record& rules) override { _cat_rules = rules; }
    void _shop_rules_changed() override {
        _ws_flags.reset();
        _wh_cache.reset();
        _gift_key_v.reset();
    }
    void _pos_sync();
    void _pos_apply_fresh();
    // On this computer's database: takes in what another program wrote since the last look,
    // and notes where the database stands, so that the sync's first run already sees the
    // writes made after the screen was shown.
    void _pos_note_database();
    // Applies the store's product version when it moved since the screen last took one.
    void _pos_take_version();
    void _pos_sync_next();
    // A LAN client: one small request to the server on a thread of its own, then the
    // version taken over on the window thread.
    void _pos_sync_ask_server(StoreInterface& st);
    void _pos_sync_wait(std::shared_ptr<BackgroundJob> job, StoreInterface* asked);

    // ===== Sub line, clock and focus =====
    static constexpr int CLOCK_EVERY_MS = 20000;
    void _pos_sub_refresh();
    void _pos_clock_tick();
    void _focus_search() override;
    // Gives the window the X keyboard focus and the search entry Tk's: on showing the
    // till and after its own windows close. Tk's plain focus moves only while the program
    // holds the X focus, and without a window manager a click leaves that where it was (on
    // the root window once a window of the program that held it has closed).
    void _refocus_pos();
    void _pos_go_home();

    // ===== Held sales in tabs (the part HeldSales) =====
    // F8 and what the window reads of the held sales, handed on to the part.
    void _pos_new_tab() override;
    std::vector<size_t> sale_cart_lines(const SaleCart& live) const override;
    void drop_held_sales() override;

    // ===== Scan feedback: the not-found sound =====
    // This computer's not-found sound choice ("0" none .. "5"), and playing it.
    std::string _alert_kind();
    void _alert_sound() override;

    // ===== Scan feedback: the bell menu and the sound's end =====
    // The bell menu's choice `key`: kept in this computer's network file (a file that
    // cannot be written keeps the old choice), played at once and named on the message line.
    void _alert_choose(const std::string& key);
    // Once the play of `job` has ended: the window's bell when it could not be played.
    void _alert_after(std::shared_ptr<BackgroundJob> job);
    static constexpr int ALERT_POLL_MS = 50;
    struct AlertMenu;
    std::shared_ptr<AlertMenu> _alert_menu;  // the bell menu, made on its first opening

    // ===== Codes the scan entry hands on =====
    // A coupon code ("AD" or "GD" and six digits, upper-cased): a birthday present handed
    // over, or the coupon's percent as the cart discount within the cashier's limit.
    void _apply_coupon(const std::string& code) override;
    // Whether gift cards are in use in this shop.
    bool _gift_on_till() override;
    // A scanned gift card: false when no card has the code; otherwise the card is taken
    // (a usable card noted for the payment, an unusable one reported) and true.
    bool _gift_scan(const std::string& code) override;
    // Applies usable card `card` (a gift_cards row) to the sale now on the till and says
    // how much of it pays and what is left.
    void _gift_apply(const Record& card);
    // Asks for a card code and hands it to `_gift_scan`; an unknown code is a scan error.
    // Nothing opens it on the till yet: cards come through the scan entry.
    void _gift_pos_dialog();
    // The sale window of an unsold card (the gift-card module's); empty: the till names
    // the card as unsold.
    std::function<void(const Record& card)> _gift_sell_dialog;
    // The return of a sale found by its receipt number.
    void _receipt_return(const Record& sale) override;

    // ===== Stock figures and warehouse mode =====
    // The quantity of `p` the till may sell: the shop-floor part in warehouse mode, else
    // its stock.
    double _sell_qty(const Record& p) override;
    // Whether warehouse mode is on, asked of the store at most once every 30 seconds.
    bool _wh_on();
    // "Mağazada" in warehouse mode, else "Stokda".
    std::string _where();
    // A tile's stock text: "Tükənib" at zero, else `prefix` and the quantity.
    static std::string _stock_txt(const Record& sq, const std::string& prefix);

    // ===== Warehouse cache =====
    // How long a warehouse answer is kept, in seconds.
    static constexpr double WH_KEEP_SECONDS = 30.0;
    // The last warehouse answer and when it was read (seconds of the system clock); none at
    // first. The setting that switches the mode resets it.
    std::optional<std::pair<bool, double>> _wh_cache;

    // ===== Quick-pick list =====
    std::vector<std::string> _quick_order() override;
    std::vector<std::string> _quick_ids() override;
    void _quick_move(const std::string& pid, const std::string& where) override;
    void _pos_toggle_quick(const std::string& pid) override;

    // ===== Picking: chips, pictures and the cart divider =====
    // Selects the chip `vid`: the grid from its first page, the chips restyled in place,
    // the grid redrawn and the keyboard back in the search entry.
    void _pos_filter_type(const std::string& vid);

    // ===== Cart line dialogs =====
    // The quantity, price and box-unit dialogs of cart line `idx`.
    void _qty_dialog(int idx);
    void _price_dialog(int idx);
    void _box_unit_dialog(int idx);

    // ===== Cart dialogs, customer label and wholesale sync (cartdialogs) =====
    // The cart line dialog open now: its parts (tests drive them) and what it took from the
    // line when it opened. All null when none is open; one is open at a time.
    struct LineDialog {
        ui::Toplevel* win = nullptr;
        std::string win_path;  // with the pointer, tells the window from a later one
        std::string kind;      // "qty", "price" or "box"
        std::string pid;   // the product of the line it changes
        ui::Label* name = nullptr;
        ui::Label* info = nullptr;
        ui::SegmentedButton* unit = nullptr;  // the box dialog's pieces or boxes
        ui::Entry* entry = nullptr;
        ui::Label* hint = nullptr;  // the hint and error line (the box dialog's live line)
        ui::Button* ok = nullptr;
        double sale_price = 0.0;   // the price dialog's sale price of the line
        int per_box = 0;           // the box dialog's pieces per box
        double piece_price = 0.0;  // the box dialog's price of one piece and of one box
        double box_price = 0.0;
    };
    LineDialog _line_dlg;
    // The open dialog's window while it lives; null (and the record emptied) once it is gone.
    ui::Toplevel* _line_dialog_win();
    // The first cart line of product `pid`; null when none has it.
    CartLine* _cart_line_of(const std::string& pid);
    // The dialog window titled `title` for the line of `pid` and its rounded card; the parts
    // are packed into the card by the dialog's own builder.
    ui::Frame* _line_dialog_open(const std::string& title, const std::string& kind, const std::string& pid);
    // The built dialog placed at width x height: Escape and the close box close it, the grab
    // and the focus in its entry come 100 ms later.
    void _line_dialog_show(int width, int height);
    // Closes the open dialog without a change; the search entry gets the focus 80 ms later.
    void _line_dialog_close();
    // The dialog's entry, its hint line and the OK button, packed into `card`.
    void _line_dialog_entry(ui::Frame* card, const std::string& text, int pad_y);
    void _line_dialog_ok(ui::Frame* card, std::function<void()> ok);
    void _line_dialog_error(const std::string& text);
    // The confirm steps of the three dialogs, the box dialog's reading of its entry and its
    // live line.
    void _qty_confirm();
    void _price_confirm();
    std::pair<std::string, std::optional<long long>> _box_cur();
    void _box_recalc();
    void _box_confirm();
    void _box_choose(const std::string& unit);
    // Ctrl+U: the box dialog of the line added last (else the cart's last line).
    KeyAnswer _mk_unit_last() override;

    // The wholesale and last-price sync the cart redraw runs first: a wholesale buyer's
    // lines at the buyer's last price, else the wholesale price, else the retail price; the
    // retail prices back when the buyer goes. Hand-set prices and box lines stay as they are.
    void _ws_sync();
    // Reads the cart's price switches when _ws_flags is empty.
    void _ws_read_settings();
    // The sale's wholesale buyer's id; none when the sale has none.
    std::optional<std::string> _ws_buyer() const;
    bool _ws_use_last = true;       // the buyer's last prices are used
    bool _price_edit = false;       // the cashier may change a line's price
    std::optional<std::string> _ws_cid;  // the buyer whose last prices are loaded
    Record _ws_last = Record::object();  // product id to the buyer's last unit price

    // The customer label's refresh in the palette in force.
    void _pos_customer_label_refresh_impl();
    // Shows `text` in the customer label, cut to its room; a new room (<Configure>) cuts
    // the whole text again.
    void _pos_customer_label_show(const std::string& text, const std::string& color);
    std::string _pos_customer_label_fitted(int width);
    void _pos_customer_label_fit(int width);
    // The classic layout's total beside the sale button: its full size while the amount
    // fits its half of the row (`width` screen px, the row's width), a smaller one for a
    // large amount, so that every digit and the ₼ sign stay in sight.
    void _pos_total_fit(int width);

    std::vector<std::string> _pos_cat_list;  // the chip names the chips were built from

    // ===== Till services: product tiles and chips =====
    // A tile picked: the product into the cart, the search text kept selected.
    void _pos_pick(const std::string& pid) override;
    void _pos_chips_sync();
    // The chip names: the quick-pick chip, then "Hamısı" and the categories when shown.
    std::vector<std::string> _pos_cats();
    void _pos_build_chips();
    // The birthday card of customers due, in the product column.
    void _pos_bday_refresh(int idx = 0);
    void _price_check() override;
    KeyAnswer _pos_products_dialog() override;
    void _select_search() override { scan_._select_search(); }
    // Fiscal sending: whether it is on, the header's badge, the fiscal notice on the
    // message line (fiscal_notice.cpp) and the fiscal panel.
    bool _fiscal_on();
    void _fiscal_badge_refresh() override;
    void _fiscal_badge_paint(ui::Button& badge);
    void _fiscal_msg(bool ok, const std::string& text) override;
    static constexpr int FISCAL_ERROR_MS = 6000;
    void _fiscal_panel();
    // The gift-sale key id of the shop ("" none, "F4", "F12", "KP_Subtract"), cached.
    std::string _gift_key();
    std::optional<std::string> _gift_key_v;

    // ===== Product list window and price check =====
    // The product list window (F1): its parts while it is open (tests drive them).
    struct ProductListWin {
        ui::Toplevel* win = nullptr;
        ui::Entry* search = nullptr;
        ui::OptionMenu* category = nullptr;
        ListTable* table = nullptr;
        ui::Label* status = nullptr;
        ui::Button* add_btn = nullptr;
        ui::Button* close_btn = nullptr;
        std::string job;  // the pending refill
    };
    static constexpr int PLIST_LIMIT = 400;
    static constexpr int PLIST_REFILL_MS = 150;
    // The open product list window; null when none is open (a closed one reads as none).
    ProductListWin* _pos_plist();
    void _plist_fill();
    void _plist_on_key(const ui::Event& e);
    ui::Flow _plist_move(int step);
    ui::Flow _plist_add();
    void _plist_close();
    // The rows of the list for `query` (trimmed, lower case) and `category` ("Bütün
    // kateqoriyalar" for all): the first PLIST_LIMIT matches in list order, sorted by
    // name; `matched` gets the number of all matches.
    std::vector<TableRow> _plist_rows(const std::string& query, const std::string& category,
                                      size_t& matched);
    std::unique_ptr<ProductListWin> _plist;

    // The price check window (F3): its parts while it is open (tests drive them).
    struct PriceCheckWin {
        ui::Toplevel* win = nullptr;
        ui::Entry* ent = nullptr;
        ui::Frame* info = nullptr;
        ui::Button* add_btn = nullptr;
        ui::Button* close_btn = nullptr;
        ui::Label* branch_line = nullptr;  // null while none is shown
        std::string branch_path;
        Record p;  // the shown product; null: none
        std::string acc;
        ui::ThemedImage picture;
    };
    // The open price check window; null when none is open.
    PriceCheckWin* _pc_win();
    // Shows `p` (null: none, with `msg` in red, or the prompt when `msg` is empty).
    void _pc_show(const Record& p, const std::string& msg = "");
    void _pc_show_product(PriceCheckWin& pc, const Record& p);
    void _pc_price_row(PriceCheckWin& pc, const Record& p);
    ui::Flow _pc_look();
    void _pc_add();
    void _pc_close();
    // The branch answer for product `pid`: dropped unless that product is still shown.
    void _pc_got(const Records& res, const std::string& pid);
    // What the price check shows for `p`: the price one piece costs in the cart, with its
    // automatic discount, and the rule (null: none).
    std::pair<double, Record> _pc_price(const Record& p);
    std::unique_ptr<PriceCheckWin> _pc;

    // Stock in the shop's other stores (app/background/branch_lookup.h). The peers are
    // asked on a worker thread, one lookup of this till at a time; the answer comes back on
    // the window thread, or after `_branch_limit_ms` a "Server" failure does.
    using BranchAsk = app::BranchAsk;
    int _branch_limit_ms = 15000;
    bool _branch_on();
    Records _branch_peers();
    void _branch_stock_async(const Record& p, std::function<void(const Records&)> done);
    // One store's answer as one line of text.
    static std::string _branch_txt(const Record& r, const std::string& unit);
    BranchAsk _branch_ask;  // empty: the LAN lookup of the open store (tests put fakes in)
    std::unique_ptr<BranchLookups> branch_lookups_;

    // ===== Till services: the cart =====
    // The live cart state: the lines and discount rule the window keeps, the customer and
    // the bonus used as payment.
    SaleCart& cart() { return host_.cart(); }
    Record cart_customer;  // null: none
    double cart_bonus = 0.0;
    // Puts product `pid` into the cart: `qty` is a quantity (a number or numeric text; 0,
    // empty or null count as 1) or "box" for one box. True when a line was made or grown;
    // false when nothing was added (the refusal has shown its own message).
    bool _add_to_cart(const std::string& pid, const Record& qty = Record(1.0)) override;
    // The cart panel's redraw (handed on to the part).
    void _refresh_cart();
    void _clear_cart();
    void _open_cart_discount() override;
    bool _has_customer_label() const override;
    void _open_customer_dialog() override;
    bool _cart_del_ok(const std::string& reason, bool qty_only = false);
    ui::Flow _pos_qty_last();
    void _return_cart() override;
    // The cart tools row (seller card, reservations, clear) in row `row` of the cart frame.
    void _pos_cart_tools_build(ui::Frame* cart_frame, int row, const std::vector<std::string>& sellers);
    // The customer label of the cart column: the chosen customer or "müştəri seçilməyib".
    void _pos_customer_label_refresh();
    std::string _cart_last_pid;       // the product added last (the quantity key's line)

    // ===== Cart lines: adding, quantity steps, selling by the box and the rows =====
    // The catalogue's current record of a line's product; the line's own copy when the
    // catalogue no longer has it.
    Record _mk_live(const CartLine& item);
    // The catalogue's current record of product `pid`; null when it has none.
    Record _cart_product(const std::string& pid);
    CatalogueIndex _cart_catalogue;
    CartTotals _cart_totals();
    // The gift card applied to the sale now on the till: it belongs to the sale (its tab),
    // so stepping, removing or clearing lines keeps it; another held sale does not see it.
    // Null while the cart is empty.
    Record _cart_gift_active();
    // Applies `card` to the sale now on the till (the gift card scan calls it).
    void _cart_gift_take(Record card);
    // The identity of the sale now on the till (its held-sale tab).
    uint64_t _cart_sale_id();
    // One step of `delta` on the line of `pid` (whole boxes on a box line).
    void _update_cart_qty(const std::string& pid, double delta);
    void _remove_from_cart(const std::string& pid);
    // The line discount dialog of `pid` (it comes with the discounts module).
    void _open_line_discount(const std::string& pid);
    // The index of the line of `pid` in the cart; -1 when none.
    int _cart_index(const std::string& pid);

    // Selling by the box. `unit` is "box" for boxes; any other text means pieces.
    // Pieces per box of `p` (above 1), or 0 when it has no box.
    int _mk_box(const Record& p) override;
    double _mk_box_price(const Record& live, double piece_price);
    // Rewrites line `item` as `n` boxes or `n` pieces; no checks, no redraw.
    void _mk_apply(CartLine& item, const std::string& unit, double n);
    std::string _mk_qty_text(const Record& p, const Record& qty);
    // Sets the unit and count of cart line `idx` with the stock and permission checks and
    // redraws; false when refused.
    bool _mk_set(int idx, const std::string& unit, double n);
    bool _mk_add_box(const Record& product);

    // Reservations as the cart meets them: the active reservations by product id (kept 15
    // seconds), whether a new quantity still leaves the reserved goods alone, and the
    // warning that lets the cashier sell reserved goods (answers allowed and the id of the
    // reservation taken, null for none).
    // The map is the till's own, valid until the next read; callers only read it.
    const Record& _res_map(bool fresh = false);
    std::pair<bool, Record> _res_check(const Record& product, double new_qty);
    virtual std::pair<bool, Record> _res_warn_dialog(const Record& product, const Record& open);
    // The reserving customer of reservation `res_id` of `pid` becomes the sale's customer
    // while the sale has none; a failure to read it leaves the sale as it was.
    void _cart_res_customer(const std::string& pid, const Record& res_id);
    // Appends a new line of `q` of `product` (one box of it when `box`), noting the
    // reservation taken, then redraws and warns of a near expiry.
    void _cart_append(const Record& product, double q, const Record& disc, const Record& res_id, bool box = false);
    // The amber warning for a new line of a product past its expiry date.
    void _cart_expiry_warn(const Record& product);
    Record _res_cache;
    std::chrono::steady_clock::time_point _res_cache_at;
    const StoreInterface* _res_cache_store = nullptr;
    bool _res_cache_good = false;   // the cached map is the answer of the last read
    bool _res_ever_read = false;    // some read has ever answered
    bool _res_unread_told = false;  // the till has said that reservations could not be read
    // The reserved-goods warning is waiting for the cashier: no cart change runs meanwhile,
    // and adds asked for meanwhile wait in _cart_queued, in order, until it has answered.
    bool _res_waiting = false;
    bool _cart_draining = false;
    std::deque<std::pair<std::string, Record>> _cart_queued;
    // The add itself (see _add_to_cart).
    bool _cart_add_now(const std::string& pid, const Record& qty);
    // The warning while it is up (tests answer it); null otherwise.
    ReserveWarning* _res_warn_open = nullptr;

    // (show cost, show wholesale price) of the cart rows, read once into _ws_flags.
    std::pair<bool, bool> _cart_ws_flags();

    // On a LAN client, a product missing from the list: the list is asked of the server
    // in the background and the product added when it has come.
    void _cart_fetch_missing(const std::string& pid, const Record& qty);
    std::set<std::string> _cart_fetching;

    // ===== Checkout and payment (the part Checkout) =====
    void _checkout(bool nofiscal = false) override;
    // After a recorded sale: the live sale emptied and its tab dropped when others are
    // open, the seller back to none, the customer display's thanks for `sale`, the cart,
    // the tiles and the sub line redrawn.
    void _after_sale(const Record& sale = Record());
    bool _pos_credit() override { return checkout_._pos_credit(); }
    ui::Flow _pay_key_hit(const std::string& key) override;

    // ===== The payment dialog over this till (payment_till_host.cpp) =====
    // Opens the payment dialog and waits for its answer (none: cancelled).
    virtual std::optional<PaymentResult> _pay_dialog(const PaymentRequest& request);

    // ===== Payment dialog: its own members =====
    // What the payment dialog asks of this till; made at the first payment and kept with
    // the till, since a customer picked in the dialog may call back after it closed.
    std::unique_ptr<PaymentHost> _pay_host;

    // ===== Discounts (cart_discounts.cpp) =====
    // The refusal text when the sale's manual discount passes the user's role limit.
    std::optional<std::string> _discount_limit_error();

    // ===== Discounts: their own members =====
    // The discount a rule takes off `base`, and the discount of one cart line on its own.
    static double _calc_discount(const Record& rule, double base);
    static double _line_discount(const Record& line);
    // The short text of a rule: "10%", "2.00 ₼", with " aksiya" or " kateqoriya".
    static std::string _rule_text(const Record& rule);
    // The manual discount limit of `role` in percent ("" : the signed-in user's role), from
    // the stored limits over the built-in ones; 0 for a role the table does not know.
    double _disc_limit(const std::string& role = "");
    // Opens the discount dialog over the till and returns at once; `on_apply` gets the
    // chosen rule (null: none) and answers a refusal text or none.
    void _discount_dialog(const std::string& title, double base, const Record& current,
                          std::function<std::optional<std::string>(const Record&)> on_apply);
    // The discount dialog open now; null when none is.
    DiscountDialog* _disc_dialog();
    std::shared_ptr<DiscountDialog> _disc_dlg;  // the last one opened

    // ===== Coupons and the eligibility lists: their own members =====
    // A birthday present coupon: closed once the cashier confirms the present was handed over.
    void _coupon_gift(const std::string& code, const Record& coupon);

    // ===== The customer picker (customer_picker.cpp) =====
    // The modal customer picker under `title`. With `on_pick`, the chosen customer goes to
    // it 50 ms after the picker closed; without, it becomes the sale's customer. `on_close`
    // runs whenever the picker has closed.
    void _open_customer_dialog(std::function<void(const Record&)> on_pick, const std::string& title,
                               std::function<void()> on_close = {});

    // ===== Cart panel and clearing: their own members =====
    // Hands the cart to the customer display while its window is open; nothing when it
    // shows this cart already, unless `force`.
    void _cd_push(bool force = false);
    // Draws `state` (lines, totals and discount of the cart) on the customer display; the
    // display's own module does the drawing.
    virtual void _cd_draw(const Record& state);
    std::string _cd_sig;  // the state the customer display shows now
    std::unique_ptr<CustomerDisplay> _cd;
    // The till's customer picker while it is open; null otherwise.
    std::shared_ptr<CustomerPicker> _cust_picker;
    // ===== The debt payment at the till (debt_payment.h) =====
    // F11 and the key strip: the customer is picked first.
    KeyAnswer _pos_debt_payment() override;
    // The payment of `cust` (null: the picker asks for the customer first).
    void _pos_debt_payment(const Record& cust);
    std::shared_ptr<TillDebtPayment> _debt_payment;

    // ===== Return by receipt number (receipt_return.cpp): its own members =====
    // Whether the user returns a receipt without the return code: a role that refunds, or
    // any user while cashiers may return without the code.
    bool _return_without_code();
    // The partial return dialog of `sale` (an older one closes without effect); its
    // closing gives the focus back to the search entry 80 ms later.
    void _return_dialog(const Record& sale);
    // The partial return dialog while it is open, else null.
    class PartialReturnDialog* _return_dlg_open();
    std::shared_ptr<class PartialReturnDialog> _return_dlg;
    // The return code check with its wrong-try lock; made at the first code asked.
    std::shared_ptr<class TillReturnCodes> _return_codes;

    // ===== Return without a receipt (return_cart.cpp): its own members =====
    // Whether the signed-in user may return goods without a receipt now: an Admin always;
    // anyone else while the shop allows it, with the return code or the Admin card when
    // the shop asks for one. A refusal is shown (a wrong code is also audited).
    bool _return_access();
    // True when neither the cart nor any of its lines carries a discount rule: the payment
    // dialog then asks which discount the earlier purchase had.
    bool _return_ask_disc();
    // The return's payment and recording (return_cart_finish.cpp): the payment dialog in
    // return mode, the seller, the negative sale in `shift`, its audit row, then the till
    // emptied, the drawer opened for cash and the receipt shown. Nothing is written and
    // the cart stays as it is when a dialog is cancelled or the store refuses.
    void _return_cart_finish(const Record& shift, const std::optional<DiscountRule>& cart_rule,
                             bool ask_disc = false);
    // The seller who sold the returned goods: the seller chosen on the till while the shop
    // still lists that name, else the one picked in the seller dialog; "" for no seller;
    // none when the dialog was cancelled.
    std::optional<std::string> _return_seller();
    // The seller bonus on the returned goods worth `amount`; 0 when it cannot be computed.
    double _return_seller_bonus(double amount, const Records& items);
    // The seller dialog (return_seller.cpp) over `names`: modal, it waits until closed and
    // gives the chosen name, "" for none, none for Escape or the close box.
    std::optional<std::string> _return_seller_dialog(const std::vector<std::string>& names);
    struct ReturnSellerDialog {  // the open dialog's parts (tests drive them); null when closed
        ui::Toplevel* win = nullptr;
        ui::OptionMenu* menu = nullptr;
        ui::Button* ok = nullptr;
    };
    ReturnSellerDialog _ret_seller_dlg;
    // The id the return is written under: the same while the same goods and amount are
    // tried again, so that a store that recorded the return but failed to answer answers
    // with that return instead of taking the goods back twice.
    std::string _return_sale_id(const Record& signature);
    std::string _ret_pending_sig, _ret_pending_id;
    bool _return_running = false;  // a return is under way (F9 starts no second one)

    // ===== Till services: sellers and the sales race =====
    // The shop's seller names read afresh into _pos_sellers (the list read last when the
    // store cannot answer).
    std::vector<std::string> _pos_reload_sellers();
    // Pops up the seller menu at `anchor` (above it, or below when asked or out of room).
    void _pos_seller_pick(ui::Widget* anchor, bool below = false);
    // Brings the seller displays up to date with pos_seller_var.
    void _pos_seller_sync();
    // The till line of the cashiers' race (text, colour); none when the race line is off.
    std::optional<std::pair<std::string, std::string>> _race_pos_text();
    void _race_pos_refresh();
    // Opens the race ranking window over the till.
    void _race_popup();
    // The race settings and rankings of this till's store, and what its boards need.
    RaceData _race_data();
    RaceBoardContext _race_context();
    // What the seller tile shows: the first word of the chosen seller, or "Satıcı" while
    // none is chosen or the shop keeps no sellers.
    std::string _pos_seller_word() const;
    // Unpaid seller bonus per seller name; empty when the store cannot tell.
    Record _seller_bonus_map();
    // The seller bonus window with its payouts, over the till.
    void _seller_bonus_dialog();
    // Whether the seller bonus is in use (the service login is never limited).
    bool _seller_bonus_on();
    // The chosen seller becomes `name` (the no-seller marker included).
    void _pos_seller_choose(const std::string& name);

    // ===== Till services: cash in, wish list and reservations =====
    ui::Flow _pos_cash_in() override;
    ui::Flow _wish_add_dialog() override;
    KeyAnswer _pos_payout() override;
    bool _res_on();
    void _reserve_panel();
    // Whether the user has an open shift; otherwise says so under "Növbə" with `refusal`.
    bool _till_shift_or_refuse(const std::string& refusal);
    // The cash-in (till_cash_in.h) and payout (till_payout.h) dialogs while open.
    std::shared_ptr<TillCashIn> _cash_in_dlg;
    std::shared_ptr<TillPayout> _payout_dlg;

    // ===== The tile grid (tile_grid.h) =====
    TileGrid& grid() { return grid_; }
    void _refresh_product_grid() { grid_._refresh_product_grid(); }
    const std::string& grid_chip() const override { return pos_cat_filter; }
    std::string grid_stock_text(double sq, const std::string& prefix) override;

    // ===== The scan entry (scan_entry.h) =====
    ScanEntry& scan() { return scan_; }
    void note_products_version(int64_t version) override { _pos_seen_pver = version; }
    // What the rest of the till asks of the entry and its message line.
    void _flash(const std::string& text, const std::string& color) override { scan_._flash(text, color); }
    void _flash_for(const std::string& text, const std::string& color, int ms) {
        scan_._flash_for(text, color, ms);
    }
    void _scan_error(const std::string& text, bool popup = true) { scan_._scan_error(text, popup); }
    void _clear_scan_error() { scan_._clear_scan_error(); }
    void _pos_clear_search() { scan_._pos_clear_search(); }
    void _pos_reset_search() { scan_._pos_reset_search(); }
    std::pair<std::optional<Record>, double> _lookup_code(const std::string& text) {
        return scan_._lookup_code(text);
    }

    // ===== The till port =====
    void _recv_flash(const std::string& text, const std::string& color, int ms = 2500) override;
    TillState& till_state() override { return till_; }

  private:
    AppContext& ctx_;
    TillHost& host_;
    std::unique_ptr<PosPage> page_;
    TillState till_;
    TileGrid grid_{ctx_, host_, till_, *this};
    ScanEntry scan_{ctx_, host_, grid_, *this};
    std::unique_ptr<HeldSalesHost> held_host_;
    HeldSales held_sales_;
    std::unique_ptr<CheckoutHost> checkout_host_;
    Checkout checkout_;
    std::unique_ptr<CartPanelHost> cart_panel_host_;
    CartPanel cart_panel_;
};

// The screen navigation makes for the view `pos`: its build shows the window's sale till,
// and the keys the window hands it go to the till.
class PosScreen : public Screen {
  public:
    PosScreen(AppContext& ctx, SaleTill& till) : Screen(ctx), till_(till) {}
    void build(ui::Widget* parent) override;
    void refresh() override;
    KeyAnswer on_key(const ScreenKey& key) override { return till_._till_key(key); }
    std::string closing_loss() const override { return ""; }

  private:
    SaleTill& till_;
};

// The factory of the view `pos`: the sale screen over the window's sale till; the
// placeholder page where the window's till port is another (a test's fake).
std::unique_ptr<Screen> make_pos_screen(AppContext& ctx);

}  // namespace varokan::app
