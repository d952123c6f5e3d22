// The hosts the till hands its parts, over the till's own state and services.
#include "app/screens/pos/till_part_hosts.h"

#include "app/screens/pos/sale_till.h"

namespace varokan::app {

namespace {

class TillHeldSalesHost final : public HeldSalesHost {
  public:
    explicit TillHeldSalesHost(SaleTill& till) : till_(till) {}
    LiveSale live_sale() override {
        return {till_.cart(), till_.cart_discount(), till_.cart_customer, till_.cart_bonus,
                till_.till_state().cart_gift};
    }
    PosPage* page() override { return till_.live_page(); }
    TillHost& till_host() override { return till_.host(); }
    void refresh_cart() override { till_._refresh_cart(); }
    void focus_search() override { till_._focus_search(); }
    void flash(const std::string& text, const std::string& color) override { till_._flash(text, color); }
    bool may_drop_lines(const std::string& reason) override { return till_._cart_del_ok(reason); }
    int cart_width() const override { return till_._cart_width; }
    bool classic_cart() const override { return till_._pos_cart_c; }

  private:
    SaleTill& till_;
};

}  // namespace

std::unique_ptr<HeldSalesHost> make_held_sales_host(SaleTill& till) {
    return std::make_unique<TillHeldSalesHost>(till);
}

}  // namespace varokan::app
