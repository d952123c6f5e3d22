// The entry of the sale screen: the cached page shown again, the shift-closed panel, or a
// fresh build in this computer's layout, region after region.
#include "app/screens/pos/sale_till.h"

#include <stdexcept>

#include "app/fixed_tables/tables.h"
#include "app/look/look.h"
#include "app/screens/customer_display/customer_display.h"
#include "app/screens/messaging/birthday_banner.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "app/screens/pos/till_part_hosts.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

PosPage::PosPage() = default;
PosPage::~PosPage() = default;

SaleTill::SaleTill(AppContext& ctx, TillHost& host)
    : ctx_(ctx), host_(host), held_host_(make_held_sales_host(*this)),
      held_sales_(ctx, *held_host_),
      checkout_host_(make_checkout_host(*this)),
      checkout_(ctx, *checkout_host_),
      cart_panel_host_(make_cart_panel_host(*this)),
      cart_panel_(ctx, *cart_panel_host_) {}

SaleTill::~SaleTill() = default;

// ===== The calls of the window and the keys, handed on to the parts =====

void SaleTill::_pos_new_tab() { held_sales_._pos_new_tab(); }

std::vector<size_t> SaleTill::sale_cart_lines(const SaleCart& live) const { return held_sales_.sale_cart_lines(live); }

void SaleTill::drop_held_sales() { held_sales_.drop_held_sales(); }

void SaleTill::_refresh_cart() { cart_panel_._refresh_cart(); }

// `nofiscal` is accepted from the till port and not acted on: every sale takes the same
// road to the fiscal register.
void SaleTill::_checkout(bool) {
    if (_res_waiting) return;  // the reserved-goods warning waits on an add to this cart
    checkout_._checkout_with(std::nullopt);
}

void SaleTill::_after_sale(const Record& sale) {
    checkout_.empty_live_sale();
    _clear_scan_error();
    // The search is emptied and the text kept after the last pick forgotten: it belonged
    // to the sale just made.
    _pos_reset_search();
    held_sales_._pos_store_tab();
    if (held_sales_._pos_tabs && held_sales_._pos_tabs->size() > 1) held_sales_._pos_drop_tab(held_sales_._pos_tab_idx);
    _pos_seller_last = NO_SELLER_CHOSEN;
    if (pos_seller_var) {
        pos_seller_var = NO_SELLER_CHOSEN;
        _pos_seller_sync();
    }
    if (sale.is_object()) _cd_thanks(sale);
    _refresh_cart();
    _refresh_product_grid();
    _focus_search();
    host_.schedule("_pos_sub_refresh", 200, [this] { _pos_sub_refresh(); });
}

StoreInterface& SaleTill::store() const {
    StoreInterface* s = ctx_.shop_store();
    if (!s) throw std::runtime_error("Mağazanın bazası açılmayıb");
    return *s;
}

PosPage* SaleTill::live_page() {
    if (!page_) return nullptr;
    if (!ref_live(ctx_.content_parent(), page_->root)) {
        page_.reset();
        return nullptr;
    }
    return page_.get();
}

std::string SaleTill::_pos_layout() {
    const Record& cfg = host_.lay_cfg();
    const Record pos = cfg.is_object() ? cfg.value("pos", Record("")) : Record("");
    const std::string key = pos.is_string() ? pos.get<std::string>() : "";
    return is_pos_layout(key) ? key : "";
}

void SaleTill::show_pos() {
    // The customer display opens by itself once per program run, only in the retail-like
    // modes; a failure leaves the flag set, so it is not tried again.
    if (!_cd_tried && contains(MARKET_LIKE, ctx_.mode())) {
        _cd_tried = true;
        try {
            if (truth_of(_cd_cfg().value("on", Record(false))) && !_cd_alive())
                host_.schedule("_cd_open", 600, [this] {
                    try {
                        _cd_open();
                    } catch (const std::exception&) {
                    }
                });
        } catch (const std::exception&) {
        }
    }

    if (!ctx_.shop_store()) {  // nothing to sell from before the store is open
        ctx_._clear_content();
        return;
    }
    _pos_note_database();
    const Record shift = host_.my_shift();
    ui::Widget* cached = host_.cached_page("pos");
    if (cached && !shift.is_null() && page_ && cached == page_->pos_container) {
        ctx_._clear_content();
        cached->grid();
        _pos_on_show();
        return;
    }
    // A cached page that is gone, or the shift closed meanwhile: every cached page goes.
    // A kiosk user's page was never cached; the page area drops it by itself.
    if (cached || (page_ && page_->cached)) host_.invalidate_views();
    page_.reset();

    ctx_._clear_content();
    scan_._scan_error_on = false;
    // The live cart belongs to the current held sale: it is stored into it first, so that
    // loading the tab for the new page never puts back an older copy of its lines.
    held_sales_._pos_tabs_init();
    held_sales_._pos_store_tab();
    held_sales_._pos_load_tab(held_sales_._pos_tab_idx);
    if (shift.is_null()) {
        host_.show_open_shift_panel("pos");
        return;
    }
    try {
        _pos_build_page();
    } catch (...) {
        // A page that failed half-way is not kept for the next visit, which builds anew.
        _pos_drop_page();
        throw;
    }
}

void SaleTill::_pos_build_page() {
    ui::Widget* content = ctx_.content_parent();
    if (!content) return;
    page_ = std::make_unique<PosPage>();
    auto* root = content->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    root->grid(Record{{"row", 0},
                      {"column", 0},
                      {"sticky", "nsew"},
                      {"padx", 14},
                      {"pady", Record::array({12, 0})}});
    page_->pos_container = root;
    page_->root = WidgetRef{root, root->path()};
    if (!host_.kiosk()) {
        host_.cache_page("pos", root);
        page_->cached = true;
    }

    cart_panel_._cart_width = cart_panel_._cart_width_saved();
    _pos_lay = _pos_layout();
    const PosGrid grid = pos_grid(_pos_lay);
    cart_panel_._cart_col = grid.cart_col;
    cart_panel_._sash_cart_right = grid.sash_cart_right;
    root->columnconfigure(grid.prod_col, Record{{"weight", 1}});
    root->columnconfigure(grid.sash_col, Record{{"weight", 0}, {"minsize", 12}});
    root->columnconfigure(grid.cart_col, Record{{"weight", 0}, {"minsize", cart_panel_._cart_width}});
    if (grid.act_col) root->columnconfigure(*grid.act_col, Record{{"weight", 0}, {"minsize", 240}});
    if (grid.rail_col) root->columnconfigure(*grid.rail_col, Record{{"weight", 0}, {"minsize", 96}});
    root->rowconfigure(grid.body_row, Record{{"weight", 1}});

    const std::string acc = ctx_.look()._accent();
    _pos_build_header(root, grid, acc);
    _pos_build_products(root, grid);
    _pos_build_cart(root, grid);
    _pos_build_keys(root, grid);
    _pos_build_banners(root, grid);
}

void SaleTill::_pos_drop_page() {
    // A destroyed root leaves a dead cache entry, which the next visit passes over.
    PosPage* p = live_page();
    ui::Widget* root = p ? p->pos_container : nullptr;
    page_.reset();
    try {
        if (root) root->destroy();
    } catch (...) {
    }
}

void SaleTill::_pos_on_show() {
    _pos_apply_fresh();
    _refresh_cart();
    _pos_start_sync();
    // The window takes the keyboard, not only its search entry: see `_refocus_pos`.
    host_.schedule("_refocus_pos", 60, [this] { _refocus_pos(); });
}

void SaleTill::_recv_flash(const std::string&, const std::string&, int) {}

void PosScreen::build(ui::Widget*) { till_.show_pos(); }

void PosScreen::refresh() { till_._pos_on_show(); }

std::unique_ptr<Screen> make_pos_screen(AppContext& ctx) {
    if (auto* till = dynamic_cast<SaleTill*>(&ctx.till())) return std::make_unique<PosScreen>(ctx, *till);
    return std::make_unique<PlaceholderScreen>(ctx, "pos");
}

}  // namespace varokan::app
