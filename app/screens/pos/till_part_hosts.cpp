// The hosts the till hands its parts, over the till's own state and services.
#include "app/screens/pos/till_part_hosts.h"

#include "app/screens/pos/sale_till.h"

namespace varokan::app {

namespace {

// Builds the sale view that all three hosts return, so their parts work on the same cart,
// customer, bonus and gift. The braces fill LiveSale by position, so this order has to match the
// order it expects.
LiveSale live_sale_of(SaleTill& till) {
    return {till.cart(), till.cart_customer, till.cart_bonus, till.till_state().cart_gift};
}

// Serves the held-sales part by forwarding each call to the till at the moment it is made. The
// host caches nothing, so a page rebuilt between two calls is seen by the second one.
class TillHeldSalesHost final : public HeldSalesHost {
  public:
    explicit TillHeldSalesHost(SaleTill& till) : till_(till) {}
    LiveSale live_sale() override { return live_sale_of(till_); }
    PosPage* page() override { return till_.live_page(); }
    TillHost& till_host() override { return till_.host(); }
    void refresh_cart() override { till_._refresh_cart(); }
    void focus_search() override { till_._focus_search(); }
    void flash(const std::string& text, const std::string& color) override { till_._flash(text, color); }
    bool may_drop_lines(const std::string& reason) override { return till_._cart_del_ok(reason); }
    int cart_width() const override { return till_.cart_panel()._cart_width; }
    bool classic_cart() const override { return till_._pos_cart_c; }

  private:
    // Not owned: the till has to outlive the host.
    SaleTill& till_;
};

// Gives checkout the store, the live sale and the till's payment dialog, and takes the finished
// sale back through after_sale. Only notice adds a condition of its own; the other methods forward
// straight to the till.
class TillCheckoutHost final : public CheckoutHost {
  public:
    explicit TillCheckoutHost(SaleTill& till) : till_(till) {}
    StoreInterface& store() override { return till_.store(); }
    TillHost& till_host() override { return till_.host(); }
    PosPage* page() override { return till_.live_page(); }
    LiveSale live_sale() override { return live_sale_of(till_); }
    Record gift_card() override { return till_._cart_gift_active(); }
    Record reservations() override { return till_._res_map(true); }
    std::optional<std::string> discount_refusal() override { return till_._discount_limit_error(); }
    std::optional<std::string> seller() const override { return till_.pos_seller_var; }
    void refresh_cart() override { till_._refresh_cart(); }
    std::optional<PaymentResult> pay(const PaymentRequest& request) override { return till_._pay_dialog(request); }
    void after_sale(const Record& sale) override { till_._after_sale(sale); }
    void notice(const std::string& text, const std::string& color) override {
        // A notice is dropped, not queued, while the screen is not live or a scan error is on, so
        // it cannot replace that error.
        if (!till_._pos_alive() || till_.scan()._scan_error_on) return;
        till_._flash(text, color);
    }

  private:
    SaleTill& till_;
};

// Serves the cart panel in both directions: it reads state and switches from the till and sends
// line actions back. The panel names a line by its pid, which does not shift when other lines come
// or go.
class TillCartPanelHost final : public CartPanelHost {
  public:
    explicit TillCartPanelHost(SaleTill& till) : till_(till) {}
    LiveSale live_sale() override { return live_sale_of(till_); }
    PosPage* page() override { return till_.live_page(); }
    TillHost& till_host() override { return till_.host(); }
    // A reference into the till state, so what the panel writes here changes the till's own value.
    std::optional<std::string>& flash_pid() override { return till_.till_state().cart_flash_pid; }
    void sync_prices() override { till_._ws_sync(); }
    bool alive() override { return till_._pos_alive(); }
    void flash(const std::string& text, const std::string& color) override { till_._flash(text, color); }
    void customer_label_refresh() override { till_._pos_customer_label_refresh(); }
    void render_held_tabs() override { till_.held_sales()._render_pos_tabs(); }
    void total_fit(int width) override { till_._pos_total_fit(width); }
    bool display_open() override { return till_._cd_alive(); }
    void display_push() override { till_._cd_push(); }
    bool classic_cart() const override { return till_._pos_cart_c; }
    bool show_codes() const override { return till_._cart_codes; }
    bool price_edit() const override { return till_._price_edit; }
    std::pair<bool, bool> price_flags() override { return till_._cart_ws_flags(); }
    double sellable(const Record& product) override { return till_._sell_qty(product); }
    void step(const std::string& pid, double delta) override { till_._update_cart_qty(pid, delta); }
    void remove(const std::string& pid) override { till_._remove_from_cart(pid); }
    void line_discount(const std::string& pid) override { till_._open_line_discount(pid); }
    void quantity_dialog(const std::string& pid) override {
        // The dialog takes a line index, looked up at the moment of the call. Index 0, the first
        // line, passes the test; a negative one opens nothing.
        if (const int idx = till_._cart_index(pid); idx >= 0) till_._qty_dialog(idx);
    }
    void price_dialog(const std::string& pid) override {
        if (const int idx = till_._cart_index(pid); idx >= 0) till_._price_dialog(idx);
    }

  private:
    SaleTill& till_;
};

}  // namespace

// The caller owns the returned host and sees only its interface, as with the two makers below.
std::unique_ptr<CartPanelHost> make_cart_panel_host(SaleTill& till) {
    return std::make_unique<TillCartPanelHost>(till);
}

std::unique_ptr<CheckoutHost> make_checkout_host(SaleTill& till) { return std::make_unique<TillCheckoutHost>(till); }

std::unique_ptr<HeldSalesHost> make_held_sales_host(SaleTill& till) {
    return std::make_unique<TillHeldSalesHost>(till);
}

}  // namespace varokan::app
