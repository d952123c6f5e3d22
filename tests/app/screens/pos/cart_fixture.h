// The cart tests' window: the classic sale screen with the shift open, goods made to
// measure, the message line read back and a cashier who needs the cart-delete code.
#pragma once

#include <chrono>

#include "store/clock.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {

class CartTest : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        build("");
    }
    // The sale screen built fresh in `layout`; the cart starts empty.
    void build(const std::string& layout) {
        window->_invalidate_views();
        set_layout(layout);
        open_pos();
        ASSERT_NE(page(), nullptr);
        window->cart.lines.clear();
        till()._refresh_cart();
    }
    // A product with `stock` and the members of `more`.
    std::string good(const std::string& name, double price, double stock, const Record& more = Record::object()) {
        Record p{{"name", name}, {"price", price}};
        for (auto it = more.begin(); it != more.end(); ++it) p[it.key()] = it.value();
        return varokan::testing::add_product_with(db(), p, Record{{"stock", stock}});
    }
    // The text now on the sale screen's message line.
    std::string flash() { return text_of(page()->scan_msg); }
    void clear_flash() { page()->scan_msg->configure(Record{{"text", ""}}); }
    // The cart line of `pid`; null when none.
    Record line(const std::string& pid) {
        for (const Record& l : to_record(window->cart.lines))
            if (varokan::text_of(l["product"]["id"]) == pid) return l;
        return nullptr;
    }
    double qty(const std::string& pid) { return line(pid)["quantity"].get<double>(); }
    // A cashier signs in, and the cart-delete code "4321" is set.
    void cashier_with_code() {
        store().set_pos_code("cartdel", "4321");
        sign_in_cashier();
    }
    static std::string day(int offset) { return iso_date(now() + std::chrono::hours(24 * offset)); }
    // The text of a plain Tk widget.
    static std::string tk_text(ui::Widget* w) { return ui::Tk::get().call({w->path(), "cget", "-text"}); }
    static std::string tk_opt(ui::Widget* w, const std::string& opt) {
        return ui::Tk::get().call({w->path(), "cget", opt});
    }
};

}  // namespace varokan::app::pos_test
