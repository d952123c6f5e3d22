// The phone web app's outbox in headless Chromium against the phone till server: with sending
// by itself switched off nothing goes until the user sends all; a refused entry keeps its error
// and does not hold up those behind it; the user may drop it for good.
#include <gtest/gtest.h>

#include <thread>

#include "tests/net/phone_web_app_fixture.h"

namespace varokan::net {
namespace {

using PhoneWebOutbox = PhoneWebApp;

TEST_F(PhoneWebOutbox, SentOnAskingARefusedEntryKeepsItsErrorAndTheRestGo) {
    pair_phone();
    log_in("Leyla Kassir", "1111");
    open_sell();
    server->stop();
    for (const std::string& id : {odd_id, bread_id, bread_id}) {
        tap_tile(id);
        sell_cash("Dəqiq");
        browser->click("#done-new");
        ASSERT_TRUE(shown("sell"));
    }
    ASSERT_EQ(outbox_size(), 3);
    browser->run("save('autoSend', false);");
    // Meanwhile the first sale's goods were taken out of the catalogue at the till.
    on_window([&] {
        store->conn().run("DELETE FROM products WHERE id = ?", {odd_id});
        store->reload_products();
        return Record();
    });
    server->start("127.0.0.1");
    browser->click("#sell-back");
    ASSERT_TRUE(shown("home"));
    browser->run("loadProducts(false);");  // the computer answers again
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(outbox_size(), 3) << "switched off: neither the home screen nor the computer's return sends";
    EXPECT_TRUE(sales().empty());

    browser->click("#ob-line");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#m-list .card').length === 5"));
    EXPECT_NE(text_of_id("m-list").find("☐ Əlaqə gələndə özü göndərilsin"), std::string::npos);
    shot("outbox_sheet");
    browser->run("document.querySelector('#m-list .card').click();");  // send all
    ASSERT_TRUE(browser->wait_for("OB.length === 1 && OB[0].err !== ''", 30))
        << browser->run("return JSON.stringify(OB.map(e => [e.label, e.err])) + ' ' + document.getElementById('toast').textContent;");
    EXPECT_NE(browser->run("return OB[0].label;").get<std::string>().find("2.50 ₼"), std::string::npos)
        << "the refused one is the first sale";
    const Records booked = sales();
    ASSERT_EQ(booked.size(), 2u);
    for (const Record& r : booked) EXPECT_DOUBLE_EQ(r["total"].get<double>(), 0.8);
    ASSERT_TRUE(browser->wait_for("document.getElementById('ob-line').textContent === '⏳ Göndərilməyib: 1 · ✕ 1 xəta'"));
    EXPECT_TRUE(browser->run("return document.getElementById('ob-line').classList.contains('bad');").get<bool>());
    shot("outbox_refused");

    // The refused entry: not sent again, then dropped for good.
    browser->click("#ob-line");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#m-list .card').length === 3"));
    EXPECT_NE(text_of_id("m-list").find(browser->run("return OB[0].err;").get<std::string>()), std::string::npos);
    browser->run("document.querySelectorAll('#m-list .card')[2].click();");
    EXPECT_EQ(question(), "Yenidən göndərilsin?");
    browser->dismiss_alert();
    EXPECT_EQ(question(), "Bu əməliyyat silinsin? Bazaya DÜŞMƏYƏCƏK.");
    browser->accept_alert();
    ASSERT_TRUE(browser->wait_for("OB.length === 0 && load('outbox', null).length === 0"));
    EXPECT_EQ(sales().size(), 2u);
    EXPECT_EQ(browser->run("return document.getElementById('ob-line').style.display;"), "none");
}

}  // namespace
}  // namespace varokan::net
