// Goods receiving in the phone web app, in headless Chromium against the phone till server:
// what Enter does with a barcode, a name or a serial number, a new product made on the spot
// from an unknown barcode, the supplier's debt after the receipt, serial-number lines, and the
// ways into the screen from the sell screen and the stock-out list.
#include <gtest/gtest.h>

#include "tests/net/phone_web_app_fixture.h"

namespace varokan::net {
namespace {

class PhoneWebReceiving : public PhoneWebApp {
  protected:
    void SetUp() override {
        PhoneWebApp::SetUp();
        if (IsSkipped()) return;
        add_boss();
        on_window([&] {
            supplier_id = text_of(store->add_supplier("Azər Qida", "050 777 00 11")[0]);
            return Record();
        });
        pair_phone();
        log_in("Boss Admin", "3333");
    }
    Record lines() { return browser->run("return R.lines;"); }
    std::string supplier_id;
};

TEST_F(PhoneWebReceiving, EnterTakesABarcodeANameOrAsksTheComputer) {
    open_recv();
    struct Case {
        const char* typed;
        const char* toast;  // the banner's beginning, empty for none
        int lines;          // receipt lines afterwards
    };
    const Case cases[] = {
        {"4760001", "✓ Çörək", 1},
        {"4760001", "✓ Çörək", 1},  // the same barcode again raises the line
        {"örə", "✓ Çörək", 1},      // one name holds the text
        {"img", "✓ \"><img", 2},    // a name that looks like markup, added as text
        {"r", "2 mal tapıldı — siyahıdan seçin", 2},
        {"zz9", "Barkod tapılmadı: zz9", 2},  // short: only the computer's text, no question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        browser->run("document.getElementById('toast').textContent = '';");
        browser->type("#recv-q", std::string(c.typed) + "\n");
        EXPECT_TRUE(toast_starts(c.toast));
        EXPECT_EQ(browser->alert_text(), "");
        EXPECT_EQ(lines().size(), static_cast<size_t>(c.lines));
        browser->run("document.getElementById('recv-q').value = '';");
    }
    const Record now = lines();
    EXPECT_EQ(now[0]["id"], odd_id) << "a new line stands at the top";
    EXPECT_EQ(now[1]["qty"], "3");
    EXPECT_EQ(browser->run("return document.querySelectorAll('#recv-lines img').length;"), 0);
    EXPECT_TRUE(browser->run("return window.__hit === undefined;").get<bool>());

    // Hits under the field from two characters on, with the whole stock and the unit.
    fill("#recv-q", "ç");
    EXPECT_EQ(browser->run("return document.querySelectorAll('#recv-hits .card').length;"), 0);
    fill("#recv-q", "çö");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#recv-hits .card').length === 1"));
    EXPECT_NE(text_of_id("recv-hits").find("50 ədəd"), std::string::npos) << text_of_id("recv-hits");
}

// A barcode the computer does not know offers a new product; the product made in the sheet
// goes on the receipt with its prices as typed, and after the receipt the supplier's debt is
// the computer's new figure.
TEST_F(PhoneWebReceiving, ANewProductFromAnUnknownBarcodeAndTheSuppliersDebtAfterTheReceipt) {
    open_recv();
    browser->click("#sup-row");
    ASSERT_TRUE(browser->wait_for("document.querySelector('#m-list .card b')"));
    EXPECT_NE(text_of_id("m-list").find("050 777 00 11"), std::string::npos);
    browser->click("#m-list .card");
    ASSERT_TRUE(browser->wait_for("document.getElementById('sup-row').textContent.includes('borc yoxdur')"));

    browser->type("#recv-q", "4769990001\n");
    EXPECT_EQ(question(), "Barkod tapılmadı: 4769990001\nYeni mal yaradılsın?");
    browser->accept_alert();
    ASSERT_TRUE(browser->wait_for("document.getElementById('pm').classList.contains('on')"));
    EXPECT_EQ(browser->run("return document.getElementById('pm-bar').value;"), "4769990001");
    EXPECT_EQ(browser->run("return document.getElementById('pm-name').value;"), "") << "a number is no name";
    EXPECT_EQ(browser->run("return [...document.querySelectorAll('#pm-unit option')].map(o => o.value).join(',');"),
              "ədəd,kq,litr,metr");
    // The categories come from the supplier list already read.
    EXPECT_EQ(browser->run("return [...document.querySelectorAll('#pm-cats option')].map(o => o.value).sort().join(',');"),
              "Digər,Çörək");

    struct Refusal {
        const char* name;
        const char* price;
        const char* message;
    };
    for (const Refusal& r : {Refusal{"  ", "2", "Malın adını yazın"}, Refusal{"Kefir 1 l", "0", "Satış qiymətini yazın"},
                             Refusal{"Kefir 1 l", "abc", "Satış qiymətini yazın"},
                             Refusal{"çörək", "2", "\"çörək\" adlı mal artıq var"}}) {
        SCOPED_TRACE(r.message);
        browser->run("document.getElementById('toast').textContent = '';");
        fill("#pm-name", r.name);
        fill("#pm-price", r.price);
        browser->click("#pm-go");
        EXPECT_TRUE(toast_starts(r.message)) << text_of_id("toast");
        EXPECT_TRUE(browser->wait_for("!document.getElementById('pm-go').disabled"));
    }
    fill("#pm-name", "Kefir 1 l");
    fill("#pm-cat", "Süd");
    fill("#pm-cost", "1,20");
    fill("#pm-price", "2,50");
    shot("recv_new_product");
    browser->click("#pm-go");
    ASSERT_TRUE(browser->wait_for("!document.getElementById('pm').classList.contains('on')"));
    const Record line = lines()[0];
    EXPECT_EQ(line["qty"], "1");
    EXPECT_EQ(line["cost"], "1.2");
    EXPECT_EQ(line["price"], "2.5");
    EXPECT_EQ(browser->run("return load('ver', 'x');"), "") << "the next load fetches the whole list";
    EXPECT_EQ(browser->run("return load('prods', []).some(p => p.n === 'Kefir 1 l' && p.b === '4769990001');"), true);

    fill("#recv-lines input[data-f=\"qty\"]", "10");
    EXPECT_EQ(text_of_id("recv-total"), "12.00 ₼");
    browser->click("#recv-go");
    EXPECT_EQ(question(), "🏪 Varokan\nAzər Qida · 1 mal · 12.00 ₼\nQəbul bu filiala təsdiqlənsin? Stok dərhal artacaq.");
    browser->accept_alert();
    ASSERT_TRUE(toast_starts("✓ Qaimə № "));
    EXPECT_NE(text_of_id("toast").find("12.00 ₼ qəbul edildi"), std::string::npos) << text_of_id("toast");
    ASSERT_TRUE(browser->wait_for("document.getElementById('sup-row').textContent.includes('cari borcumuz 12.00 ₼')"))
        << text_of_id("sup-row");
    EXPECT_EQ(lines().size(), 0u);
    shot("recv_booked");

    const Record made = on_window([&] {
        return store->conn().query_one("SELECT id, unit, price, cost, stock, category FROM products WHERE name = 'Kefir 1 l'");
    });
    EXPECT_DOUBLE_EQ(made["stock"].get<double>(), 10);
    EXPECT_DOUBLE_EQ(made["cost"].get<double>(), 1.2);
    EXPECT_EQ(made["category"], "Süd");
}

// The categories for the sheet come from the computer when no supplier list was read yet.
TEST_F(PhoneWebReceiving, TheNewProductSheetAsksForTheCategoriesWhenItHasNone) {
    open_recv();
    browser->run("R.cats = []; rStore();");
    fill("#recv-q", "Ayran");
    browser->click("#recv-new");
    ASSERT_TRUE(browser->wait_for("document.getElementById('pm').classList.contains('on')"));
    EXPECT_EQ(browser->run("return document.getElementById('pm-name').value;"), "Ayran");
    EXPECT_EQ(browser->run("return document.getElementById('pm-bar').value;"), "");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#pm-cats option').length === 2"));
    EXPECT_EQ(browser->run("return load('recv', {}).cats.slice().sort().join(',');"), "Digər,Çörək");
    browser->click("#pm-close");
    EXPECT_TRUE(browser->wait_for("!document.getElementById('pm').classList.contains('on')"));
}

TEST_F(PhoneWebReceiving, SerialNumbersPassTheCheckDigitAndGoOnTheirLine) {
    const std::vector<std::pair<std::string, bool>> numbers = {
        {"490154203237518", true}, {"356938035643809", true}, {"490154203237519", false},
        {"35693803564380", false}, {"35693803564380a", false}, {"000000000000000", true},
    };
    for (const auto& [number, ok] : numbers)
        EXPECT_EQ(browser->run("return luhnOk(arguments[0]);", Record::array({number})), ok) << number;

    // No store of these editions keeps serial-numbered units: the page is given such a model.
    open_recv();
    browser->run("S.prods.push({id: 'tel1', n: 'Telefon X', p: 300, k: 250, s: 0, t: 0, u: 'ədəd', im: 1}); reindex();");
    browser->type("#recv-q", "490154203237518\n");  // no serial line yet: a barcode to ask about
    EXPECT_EQ(question(), "Barkod tapılmadı: 490154203237518\nYeni mal yaradılsın?");
    browser->dismiss_alert();

    browser->run("rAdd('tel1', 1);");
    ASSERT_TRUE(toast_starts("📱 Telefon X — IMEI-ləri oxudun"));
    EXPECT_TRUE(browser->wait_for("document.querySelector('#recv-lines .card').classList.contains('bad')"));
    struct Scan {
        const char* typed;
        const char* toast;
    };
    for (const Scan& s : {Scan{"4901-5420 3237518", "✓ IMEI 490154203237518 · 1 ədəd"},
                          Scan{"490154203237519", "IMEI səhvdir (nəzarət rəqəmi): 490154203237519"},
                          Scan{"490154203237518", "Bu IMEI artıq qaimədədir"},
                          Scan{"356938035643809", "✓ IMEI 356938035643809 · 2 ədəd"}}) {
        SCOPED_TRACE(s.typed);
        browser->run("document.getElementById('toast').textContent = ''; document.getElementById('recv-q').value = '';");
        browser->type("#recv-q", std::string(s.typed) + "\n");
        EXPECT_TRUE(toast_starts(s.toast)) << text_of_id("toast");
    }
    Record line = lines()[0];
    EXPECT_EQ(line["qty"], "2");
    EXPECT_EQ(line["imeis"], Record::array({"490154203237518", "356938035643809"}));
    EXPECT_EQ(line["cost"], "250");
    EXPECT_NE(text_of_id("recv-lines").find("2 aparat"), std::string::npos);
    EXPECT_EQ(text_of_id("recv-total"), "500.00 ₼");

    // The box takes its lines without spaces and dashes, in capitals, empty lines dropped.
    browser->run("const b = document.querySelector('#recv-lines textarea');"
                 "b.value = '35-69 38 03564 3809\\n\\n  abc123 \\n'; b.dispatchEvent(new Event('input'));");
    line = lines()[0];
    EXPECT_EQ(line["imeis"], Record::array({"356938035643809", "ABC123"}));
    EXPECT_EQ(line["qty"], "2");
    EXPECT_EQ(browser->run("return document.querySelector('#recv-lines textarea').rows;"), 3);
    shot("recv_serial");
    browser->run("const b = document.querySelector('#recv-lines textarea'); b.value = ''; b.dispatchEvent(new Event('input'));");
    EXPECT_EQ(lines()[0]["qty"], "0");
    EXPECT_TRUE(browser->run("return document.querySelector('#recv-lines .card').classList.contains('bad');").get<bool>());
    EXPECT_EQ(text_of_id("recv-total"), "0.00 ₼");
}

// Offline, goods taken into a separate warehouse raise the phone's whole stock but not the shop
// floor's, which sales draw on; goods taken onto the floor raise both.
TEST_F(PhoneWebReceiving, AnOfflineReceiptIntoTheWarehouseLeavesTheFloorStock) {
    open_recv();
    browser->run("S.flags.wh = true; drawRecv();");
    ASSERT_EQ(browser->run("return document.querySelectorAll('#recv-loc button').length;"), 2);
    server->stop();
    struct Case {
        const char* place;
        double floor, whole;
    };
    for (const Case& c : {Case{"📦 Anbara", 50, 55}, Case{"🏪 Mağazaya", 55, 60}}) {
        SCOPED_TRACE(c.place);
        browser->run("[...document.querySelectorAll('#recv-loc button')].find(b => b.textContent === arguments[0]).click();",
                     Record::array({c.place}));
        browser->type("#recv-q", "4760001\n");
        ASSERT_TRUE(browser->wait_for("R.lines.length === 1"));
        fill("#recv-lines input[data-f=\"qty\"]", "5");
        browser->click("#recv-go");
        EXPECT_FALSE(question().empty());
        browser->accept_alert();
        ASSERT_TRUE(browser->wait_for("R.lines.length === 0"));
        EXPECT_EQ(browser->run("return [byId[arguments[0]].s, byId[arguments[0]].t];", Record::array({bread_id})),
                  Record::array({c.floor, c.whole}));
    }
    EXPECT_EQ(browser->run("return OB.map(e => e.body.loc).join(',');"), "wh,store");
}

// The sell screen's "📥 Qəbul" is there only for a user who receives goods; the stock-out
// list's "＋ Alış" opens receiving with one of the product.
TEST_F(PhoneWebReceiving, TheSellScreenAndTheStockOutListLeadIntoReceiving) {
    on_window([&] {
        store->conn().run("UPDATE products SET stock = 0 WHERE id = ?", {odd_id});
        store->reload_products();
        return Record();
    });
    const Record phone = phone_as("kassa1", "1111");  // a sale makes bread a product that moved
    ASSERT_EQ(field(post("/api/sale", Record{{"dev", phone["dev"]}, {"token", phone["token"]}, {"method", "Nağd"},
                                             {"lines", Record::array({Record{{"id", bread_id}, {"qty", 50}}})}})
                        .body,
                    "error"),
              "");
    open_sell();
    EXPECT_EQ(browser->run("return document.getElementById('sell-recv').style.display;"), "");
    browser->click("#sell-recv");
    ASSERT_TRUE(shown("recv"));
    browser->click("#recv-back");
    ASSERT_TRUE(shown("home"));

    browser->click("#t-low");
    ASSERT_TRUE(shown("low"));
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#low-list [data-buy]').length === 1"));
    shot("low_buy");
    browser->click("#low-list [data-buy]");
    ASSERT_TRUE(shown("recv"));
    ASSERT_TRUE(browser->wait_for("R.lines.length === 1"));
    EXPECT_EQ(lines()[0]["id"], bread_id);
    EXPECT_EQ(lines()[0]["qty"], "1");

    // A cashier who does not receive goods sees neither.
    browser->run("document.getElementById('home-lock').click();");
    log_in("Leyla Kassir", "1111");
    open_sell();
    EXPECT_EQ(browser->run("return document.getElementById('sell-recv').style.display;"), "none");
    browser->click("#sell-back");
    browser->click("#t-low");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#low-list .card').length === 1"));
    EXPECT_EQ(browser->run("return document.querySelectorAll('#low-list [data-buy]').length;"), 0);
}

}  // namespace
}  // namespace varokan::net
