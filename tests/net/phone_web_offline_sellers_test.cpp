// Two sellers on one phone while the computer is away, in headless Chromium against the phone
// till server: a cashier's sale and an administrator's goods receipt wait in the outbox, each
// goes only under its own seller's session and is booked once, also when it is sent again.
#include <gtest/gtest.h>

#include <thread>

#include "tests/net/phone_web_app_fixture.h"

namespace varokan::net {
namespace {

class PhoneWebSellers : public PhoneWebApp {
  protected:
    Records receipts() {
        return on_window([&] {
            return Record(store->conn().query("SELECT id, total, username FROM receipts"));
        }).get<Records>();
    }
    // Sends the stored body of the waiting entry of `kind` again, as after a lost reply.
    void send_again(const std::string& kind) {
        browser->run("window.__again = 0; api(arguments[0], window.__bodies[arguments[0]]).then(() => window.__again = 1,"
                     " () => window.__again = 2);",
                     Record::array({kind}));
        ASSERT_TRUE(browser->wait_for("window.__again === 1")) << browser->run("return window.__again;");
    }
    void keep_bodies() {
        browser->run("window.__bodies = window.__bodies || {}; for (const e of OB) window.__bodies[e.kind] = e.body;");
    }
};

TEST_F(PhoneWebSellers, ASaleAndAReceiptMadeOfflineAreBookedOnceEachUnderTheirOwnSeller) {
    add_boss();
    pair_phone();
    log_in("Leyla Kassir", "1111");
    open_sell();
    tap_tile(bread_id);
    tap_tile(bread_id);
    server->stop();
    sell_cash("Dəqiq");
    back_home();
    lock();  // while the computer is away: the session ends on the phone only
    ASSERT_TRUE(shown("login"));
    EXPECT_EQ(outbox_size(), 1);

    // Back again: the administrator logs in and receives goods; the cashier's sale waits.
    server->start("127.0.0.1");
    browser->go(url);
    log_in("Boss Admin", "3333");
    open_recv();
    browser->type("#recv-q", "4760002\n");
    ASSERT_TRUE(browser->wait_for("R.lines.length === 1"));
    fill("#recv-lines input[data-f=\"qty\"]", "4");
    fill("#recv-lines input[data-f=\"cost\"]", "1,5");
    server->stop();
    browser->click("#recv-go");
    EXPECT_NE(question().find("Firmasız · 1 mal · 6.00 ₼"), std::string::npos);
    browser->accept_alert();
    ASSERT_TRUE(toast_starts("⏳ Qaimə oflayn saxlandı"));
    ASSERT_EQ(outbox_size(), 2);
    keep_bodies();
    browser->click("#recv-back");
    ASSERT_TRUE(browser->wait_for("document.getElementById('ob-line').textContent === '⏳ Göndərilməyib: 2 · 1 başqa satıcının'"));
    shot("two_sellers_waiting");

    server->start("127.0.0.1");
    ASSERT_TRUE(browser->wait_for("OB.length === 1", 30)) << "the administrator's receipt goes at the next trigger";
    Records booked = receipts();
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0]["username"], "boss");
    EXPECT_DOUBLE_EQ(booked[0]["total"].get<double>(), 6);
    EXPECT_EQ(browser->run("return OB[0].kind + ' ' + OB[0].user;"), "sale kassa1");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(sales().empty()) << "the cashier's sale is not booked in the administrator's shift";
    send_again("receipt");
    EXPECT_EQ(receipts().size(), 1u) << "the receipt id books it once";

    lock();
    log_in("Leyla Kassir", "1111");
    ASSERT_TRUE(browser->wait_for("OB.length === 0", 30));
    Records sold = sales();
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0]["cashier_username"], "kassa1");
    EXPECT_DOUBLE_EQ(sold[0]["total"].get<double>(), 1.6);
    EXPECT_NE(text_of(sold[0]["terminal"]).find("(oflayn)"), std::string::npos);
    keep_bodies();
    send_again("sale");
    EXPECT_EQ(sales().size(), 1u) << "the sale id books it once";
    const Record stock = on_window([&] {
        return store->conn().query_one("SELECT (SELECT stock FROM products WHERE id = ?) AS bread,"
                                       " (SELECT stock FROM products WHERE id = ?) AS odd",
                                       {bread_id, odd_id});
    });
    EXPECT_DOUBLE_EQ(stock["bread"].get<double>(), 48);
    EXPECT_DOUBLE_EQ(stock["odd"].get<double>(), 14);
    shot("two_sellers_booked");
}

}  // namespace
}  // namespace varokan::net
