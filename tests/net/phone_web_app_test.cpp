// The phone web app in a real headless Chromium against the phone till server on 127.0.0.1:
// pairing, PIN login, a sale by tile and by typed code with a discount, a customer and change,
// and offline sales queued and each booked once under the seller who made it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/net/phone_web_app_fixture.h"

namespace varokan::net {
namespace {

// Money is checked at each stage of one sale: bar, cart, change, done screen and the row booked in
// the database. The amounts hang together, so a changed price in the fixture or another discount
// means working them all out again: 3 × 0.80 + 2.50 = 4.90, less 10% is 4.41, and 5.00 paid leaves
// 0.59.
TEST_F(PhoneWebApp, PairsLogsInAndSellsByTileAndTypedCodeWithDiscountCustomerAndChange) {
    pair_phone();
    log_in("Leyla Kassir", "1111");
    open_sell();
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#tiles .tile').length === 2"));
    // A product name that looks like markup is shown as text and runs nothing.
    EXPECT_EQ(browser->run("return document.querySelectorAll('#tiles img').length;"), 0);
    EXPECT_NE(text_of_id("tiles").find(ODD_NAME), std::string::npos);

    tap_tile(bread_id);
    tap_tile(bread_id);
    // The newline acts as Enter and submits the code. Bread is already in the cart from the two
    // taps, so this makes its quantity three.
    browser->type("#q", "4760001\n");
    browser->type("#q", "4760002\n");
    // The bar counts pieces, not cart lines: three breads and one odd product give 4, though the
    // cart has two different goods.
    ASSERT_TRUE(browser->wait_for("document.getElementById('bar-n').textContent === '4 mal'"));
    EXPECT_EQ(text_of_id("bar-sum"), "4.90 ₼");

    browser->click("#cart-bar");
    ASSERT_TRUE(shown("cart"));
    browser->click("#disc-row");
    // The prompt must be read and answered before the next script runs, because an open dialog
    // blocks other WebDriver commands.
    EXPECT_EQ(browser->alert_text(), "Səbətə endirim, % (ən çox 10%)");
    browser->answer_prompt("10");
    ASSERT_TRUE(browser->wait_for("document.getElementById('cart-total').textContent === '4.41 ₼'"));

    browser->click("#cust-row");
    browser->type("#m-q", "Aynur");
    // Waits for a found customer to be drawn, since a click before that would have no card to hit.
    ASSERT_TRUE(browser->wait_for("document.querySelector('#m-list .card b')"));
    browser->click("#m-list .card");
    ASSERT_TRUE(browser->wait_for("document.getElementById('cust-row').textContent.includes('Aynur Əliyeva')"));

    EXPECT_EQ(browser->run("return [...document.querySelectorAll('#cash button')].map(b => b.textContent).join(' ');"),
              "Dəqiq 5 10 20 50 100");
    browser->run("[...document.querySelectorAll('#cash button')].find(b => b.textContent === '5').click();");
    EXPECT_EQ(text_of_id("change"), "Qalıq: 0.59 ₼");
    shot("cart");
    browser->click("#sell-go");
    ASSERT_TRUE(shown("done"));
    // An ends-with check: the text must stand at the very end of the line, and whatever the page
    // writes before it is left open.
    EXPECT_EQ(text_of_id("done-info").find("4.41 ₼ · Nağd · Aynur Əliyeva"), text_of_id("done-info").size() - std::string("4.41 ₼ · Nağd · Aynur Əliyeva").size());
    EXPECT_EQ(text_of_id("done-change"), "Qalıq: 0.59 ₼ (5.00 ₼-dan)");
    shot("done");
    // The product name would set this flag if it were ever run as markup. Checking it this late
    // also covers the cart and done screens, which the tile check above could not.
    EXPECT_TRUE(browser->run("return window.__hit === undefined;").get<bool>());

    const Records booked = sales();
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_DOUBLE_EQ(booked[0]["total"].get<double>(), 4.41);
    // The discount is stored as an amount, not a percentage: 10% of 4.90 is 0.49.
    EXPECT_DOUBLE_EQ(booked[0]["cart_discount"].get<double>(), 0.49);
    EXPECT_EQ(booked[0]["cashier_username"], "kassa1");
    EXPECT_EQ(text_of(booked[0]["customer_id"]), customer_id);
    // The cart saved in the browser must be an empty list, so a reload cannot bring back goods
    // already sold. The null fallback makes the script fail if nothing is stored at all.
    EXPECT_EQ(browser->run("return load('cart', null).length;"), 0);
}

TEST_F(PhoneWebApp, OfflineSalesWaitForTheirOwnSellerAndAreBookedOnceEach) {
    pair_phone();
    log_in("Leyla Kassir", "1111");
    open_sell();
    tap_tile(bread_id);
    // Stopped only after login and the tap, so the phone already holds its session, the products
    // and a filled cart when the connection goes.
    server->stop();
    sell_cash("Dəqiq");
    EXPECT_NE(text_of_id("done-offline").find("Oflayn saxlandı"), std::string::npos);
    back_home();
    lock();
    EXPECT_EQ(outbox_size(), 1);
    EXPECT_EQ(browser->run("return byId[arguments[0]].s;", Record::array({bread_id})), 49)
        << "the phone's copy of the stock goes down at once";
    shot("offline_done");

    // Another seller logs in while the first one's sale waits: it must not go under her session.
    server->start("127.0.0.1");
    // Loads the page anew, so the waiting sale has to come from browser storage and not from
    // memory. The address was built at the first start, so the restarted server has to answer on
    // the same port.
    browser->go(url);
    log_in("Nigar Kassir", "2222");
    // Nothing can be waited for when the expected result is that no sale arrives, so a fixed pause
    // gives the phone time to send it wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(sales().empty()) << "Leyla's sale is not booked in Nigar's shift";
    EXPECT_EQ(outbox_size(), 1);
    EXPECT_TRUE(browser->wait_for("document.getElementById('ob-line').textContent === '⏳ Göndərilməyib: 1 · 1 başqa satıcının'"));
    shot("home_waiting");

    // Nigar sells offline too; her sale goes as soon as the computer answers again.
    open_sell();
    tap_tile(odd_id);
    server->stop();
    sell_cash("Dəqiq");
    EXPECT_EQ(outbox_size(), 2);
    server->start("127.0.0.1");
    back_home();
    // One entry must remain: Nigar's sale leaves the outbox, while Leyla's stays until she logs in
    // herself.
    ASSERT_TRUE(browser->wait_for("OB.length === 1", 30));
    Records booked = sales();
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0]["cashier_username"], "kassa2");
    // The booked sale is marked as made offline in its terminal text.
    EXPECT_NE(text_of(booked[0]["terminal"]).find("(oflayn)"), std::string::npos);

    lock();
    log_in("Leyla Kassir", "1111");
    ASSERT_TRUE(browser->wait_for("OB.length === 0", 30));
    booked = sales();
    ASSERT_EQ(booked.size(), 2u);
    // Booked at the time it was made offline, so it stands first.
    EXPECT_EQ(booked[0]["cashier_username"], "kassa1");
    // One bread at 0.80 shows that the first row is Leyla's sale and not the odd product Nigar
    // sold for 2.50.
    EXPECT_DOUBLE_EQ(booked[0]["total"].get<double>(), 0.8);
    EXPECT_EQ(booked[1]["cashier_username"], "kassa2");
}

// The customer's number for WhatsApp as the seller may type it.
TEST_F(PhoneWebApp, WhatsAppNumbersTakeTheCountryCodeAndRefuseOtherLengths) {
    // Punctuation and spaces are dropped first. Ten digits with a leading 0 lose the 0 and gain
    // 994, nine digits gain 994, and a number already starting with 994 stays. Eleven digits from
    // 0, or ten without the 0, give null. The expected value is a Record so that it can hold
    // either text or null.
    const std::vector<std::pair<std::string, Record>> cases = {
        {"050 123 45 67", "994501234567"}, {"501234567", "994501234567"}, {"+994 (55) 765-43-21", "994557654321"},
        {"05012345678", nullptr}, {"1234567890", nullptr}, {"", nullptr},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(browser->run("return waNumber(arguments[0]);", Record::array({typed})), expected) << typed;
}

// After an offline sale the printers wait for the sale to arrive; the page opens again from the
// service worker's cache with the computer away (127.0.0.1 is a secure origin), keeping the
// output choice and the queued sale.
TEST_F(PhoneWebApp, AnOfflineSaleIsNotPrintedBeforeItArrivesAndThePageReopensOffline) {
    pair_phone();
    log_in("Leyla Kassir", "1111");
    // The service worker must control the page before the server stops, otherwise the later reload
    // would have no cache to open from.
    ASSERT_TRUE(browser->wait_for("navigator.serviceWorker.controller", 20));
    open_sell();
    tap_tile(bread_id);
    server->stop();
    sell_cash("Dəqiq");
    for (const char* output : {"Mağazanın çek printeri", "Mobil printer"}) {
        browser->run("[...document.querySelectorAll('#done-rc .card')].find(c => c.textContent.includes(arguments[0])).click();",
                     Record::array({output}));
        browser->click("#done-go");
        EXPECT_TRUE(browser->wait_for("document.getElementById('toast').textContent.startsWith('Oflayn satış: çeki')")) << output;
        // Clears the banner so the second output cannot pass on the message left by the first.
        browser->run("document.getElementById('toast').textContent = '';");
    }
    shot("done_offline_mobile");
    // The server is still stopped here. Reaching home directly shows that the login survives the
    // reload as well as the page.
    browser->go(url);
    ASSERT_TRUE(shown("home"));
    // The mobile printer was the last choice made in the loop, so it is the one that must be
    // remembered.
    EXPECT_EQ(browser->run("return load('rc', '');"), "mobile");
    EXPECT_EQ(outbox_size(), 1);
    EXPECT_TRUE(browser->wait_for("document.getElementById('home-note').textContent.includes('səhifə oflayn da açılır')"));
    shot("home_reopened_offline");
}

// The stock-out list shows a sold-out good by its name as text; a return from today's receipts
// cuts a quantity above the sold one and books the part asked for.
TEST_F(PhoneWebApp, TheStockOutListAndAPartialReturnFromTodaysReceipts) {
    // Stock is set to 1 straight in the database, so selling one piece brings it to zero. The
    // reload is needed for the store to see a change made behind its back.
    on_window([&] {
        store->add_user("boss", "pass11", "Admin", "Boss Admin");
        set_mobile_pin(*store, "boss", "3333");
        store->conn().run("UPDATE products SET stock = 1 WHERE id = ?", {odd_id});
        store->reload_products();
        return Record();
    });
    const Record phone = phone_as("kassa1", "1111");
    // Sold through the server's interface, not the browser, so the receipt exists before the phone
    // page logs in. The order of lines matters: bread comes second, which makes it index 1 in the
    // return form below.
    const MobileReply sold = post("/api/sale", Record{{"dev", phone["dev"]}, {"token", phone["token"]}, {"method", "Nağd"},
                                                      {"lines", Record::array({Record{{"id", odd_id}, {"qty", 1}},
                                                                               Record{{"id", bread_id}, {"qty", 2}}})}});
    ASSERT_EQ(field(sold.body, "error"), "") << sold.body;

    pair_phone();
    log_in("Boss Admin", "3333");
    browser->click("#t-low");
    ASSERT_TRUE(shown("low"));
    ASSERT_TRUE(browser->wait_for("document.getElementById('low-sub').textContent === '1 bitib · 0 az qalıb'"));
    EXPECT_NE(text_of_id("low-list").find(ODD_NAME), std::string::npos);
    EXPECT_EQ(browser->run("return document.querySelectorAll('#low-list img').length;"), 0);
    browser->click("#s-low .back");

    browser->click("#t-ret");
    ASSERT_TRUE(shown("ret"));
    ASSERT_TRUE(browser->wait_for("document.querySelector('#ret-body .card')"));
    browser->click("#ret-body .card");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#ret-body input').length === 2"));
    browser->type("#ret-body input[data-i=\"1\"]", "5");
    EXPECT_EQ(browser->run("return document.querySelector('#ret-body input[data-i=\"1\"]').value;"), "2")
        << "a quantity above the sold one is cut to it";
    // A value set by script raises no input event, so it is sent by hand to make the page work out
    // the total again.
    browser->run("const f = document.querySelector('#ret-body input[data-i=\"1\"]'); f.value = '1'; f.dispatchEvent(new Event('input'));");
    EXPECT_EQ(text_of_id("ret-total"), "0.80 ₼");
    shot("return");
    browser->click("#ret-go");
    EXPECT_NE(browser->alert_text().find("Qaytarılır: 0.80 ₼"), std::string::npos);
    browser->accept_alert();
    ASSERT_TRUE(browser->wait_for("document.getElementById('toast').textContent.startsWith('✓ Qaytarıldı: 0.80 ₼')"));
    const Record row = on_window([&] { return store->conn().query_one("SELECT stock FROM products WHERE id = ?", {bread_id}); });
    // 50 at the start, less 2 sold, plus 1 returned gives 49.
    EXPECT_DOUBLE_EQ(row["stock"].get<double>(), 49);
}

// A goods receipt confirmed without a connection is queued, raises the phone's stock at once,
// and is booked once under the receiver when the computer answers.
TEST_F(PhoneWebApp, AGoodsReceiptMadeOfflineIsBookedOnceWhenTheComputerAnswers) {
    on_window([&] {
        store->add_user("boss", "pass11", "Admin", "Boss Admin");
        set_mobile_pin(*store, "boss", "3333");
        return Record();
    });
    pair_phone();
    log_in("Boss Admin", "3333");
    browser->click("#t-recv");
    ASSERT_TRUE(shown("recv"));
    ASSERT_TRUE(browser->wait_for("S.prods.length === 2 && S.prods[0].k !== undefined"));
    browser->type("#recv-q", "4760001\n");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#recv-lines input').length === 3"));
    // 5 × 0,5 gives the 2.50 checked next, which also shows that a decimal comma is accepted. Both
    // input events are needed for the page to notice the values.
    browser->run("const [q, c] = document.querySelectorAll('#recv-lines input');"
                 "q.value = '5'; q.dispatchEvent(new Event('input')); c.value = '0,5'; c.dispatchEvent(new Event('input'));");
    EXPECT_EQ(text_of_id("recv-total"), "2.50 ₼");
    server->stop();
    browser->click("#recv-go");
    EXPECT_NE(browser->alert_text().find("Firmasız · 1 mal · 2.50 ₼"), std::string::npos);
    browser->accept_alert();
    ASSERT_TRUE(browser->wait_for("OB.length === 1"));
    EXPECT_EQ(browser->run("return byId[arguments[0]].s;", Record::array({bread_id})), 55);
    EXPECT_TRUE(browser->wait_for("document.getElementById('recv-go').disabled")) << "an empty receipt cannot be confirmed";
    shot("recv_offline");
    server->start("127.0.0.1");
    browser->click("#recv-back");
    ASSERT_TRUE(browser->wait_for("OB.length === 0", 30));
    const Record rows = on_window([&] {
        return Record(store->conn().query("SELECT note, total, username FROM receipts"));
    });
    // Exactly one row shows the queued receipt was not booked twice.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(text_of(rows[0]["note"]).find("(oflayn"), std::string::npos);
    EXPECT_EQ(rows[0]["username"], "boss");
    const Record stock = on_window([&] { return store->conn().query_one("SELECT stock FROM products WHERE id = ?", {bread_id}); });
    // The store reaches the same 50 + 5 = 55 the phone showed while offline. A second booking
    // would give 60.
    EXPECT_DOUBLE_EQ(stock["stock"].get<double>(), 55);
}

TEST_F(PhoneWebApp, BranchAddressesTakeTheirNormalForm) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"192.168.1.5", "http://192.168.1.5:8780"}, {" HTTPS://shop.ts.net:9000/ ", "https://shop.ts.net:9000"},
        {"http://kassa.local:8780//", "http://kassa.local:8780"}, {"", ""}, {"http://", ""},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(browser->run("return brNorm(arguments[0]);", Record::array({typed})), expected) << typed;
}

// A branch link's entries that the phone does not know are added only on the user's yes; a
// known address is renamed; the list leaves the address bar either way.
TEST_F(PhoneWebApp, ABranchLinkAddsNewBranchesOnlyOnTheUsersYes) {
    const std::string self = "http://127.0.0.1:" + std::to_string(server->port());
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Forgets the branches of the earlier pass, so the second address is unknown again and the
        // question is asked both times.
        browser->run("localStorage.removeItem('vr_branches');");
        // The page's own encoder builds the link. The second address is left without scheme and
        // port to show that it is normalised before the user sees it.
        const std::string link = browser->run(
            "return b64e([{n: 'Mərkəz filialı', u: arguments[0]}, {n: 'Sumqayıt', u: '10.9.9.9'}]);",
            Record::array({self})).get<std::string>();
        // Changing only the hash does not load a page again, so the reload makes the app start
        // with the link in its address.
        browser->run("location.hash = '#br=' + arguments[0]; location.reload();", Record::array({link}));
        std::string question;
        // The question comes up while the page is loading, so it is polled for about five seconds:
        // 100 tries with 50 ms between them.
        for (int i = 0; i < 100 && question.empty(); ++i) {
            question = browser->alert_text();
            if (question.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_NE(question.find("• Sumqayıt — 10.9.9.9:8780"), std::string::npos) << question;
        if (yes) browser->accept_alert();
        else browser->dismiss_alert();
        // The typeof test keeps the condition from throwing while the page's script has not yet
        // defined BR.
        ASSERT_TRUE(browser->wait_for("typeof BR !== 'undefined' && location.hash === ''"));
        const Record list = browser->run("return load('branches', []);");
        ASSERT_EQ(list.size(), yes ? 2u : 1u) << list;
        EXPECT_EQ(list[0]["u"], self);
        // The branch button is shown only when there is a choice: hidden with one branch, visible
        // with two.
        EXPECT_EQ(browser->run("return document.querySelector('.brbtn').style.display;"), yes ? "" : "none");
        if (yes) EXPECT_EQ(list[1]["u"], "http://10.9.9.9:8780");
    }
}

// The outbox is stored before the product copy: when storage is full the copy gives way; when
// even that does not make room, the offline sale is refused and the cart stays.
TEST_F(PhoneWebApp, AnOfflineSaleThatCannotBeStoredIsRefusedAndTheCartStays) {
    pair_phone();
    log_in("Leyla Kassir", "1111");
    open_sell();
    tap_tile(bread_id);
    server->stop();
    // Fills storage with blocks from 1048576 characters down, halving the size each time one no
    // longer fits. By size 1 only a few characters can be left, too few for a sale.
    const std::string fill =
        "let n = 0; for (let size = 1 << 20; size >= 1; size = size >> 1) {"
        "  try { for (;;) localStorage.setItem('junk' + (n++), 'x'.repeat(size)); } catch (e) {} }";

    struct Case {
        const char* what;
        bool keep_product_copy;
        bool queued;
    };
    for (const Case& c : {Case{"the product copy gives way", true, true}, Case{"nothing left to give", false, false}}) {
        SCOPED_TRACE(c.what);
        // Removes the earlier pass's filler, then enlarges the product copy with 400 made-up goods
        // so that giving it up frees enough room for a sale. It has to be saved before the
        // filling, or it would not fit.
        browser->run("for (const k of Object.keys(localStorage)) if (k.startsWith('junk')) localStorage.removeItem(k);"
                     "S.prods = S.prods.concat(Array.from({length: 400}, (_, i) => ({id: 'pad' + i, n: 'Dolğu malı ' + i, p: 1, s: 1})));"
                     "reindex(); save('prods', S.prods);");
        // Dropped before the filling, so the filler takes this room too and nothing is left to
        // give up.
        if (!c.keep_product_copy) browser->run("drop('prods');");
        browser->run(fill);
        const int before = outbox_size();
        // The first pass sold the tapped bread and emptied the cart, so the refused sale needs a
        // new one.
        if (!c.queued) browser->run("if (!S.cart.length) add(arguments[0], 1);", Record::array({bread_id}));
        // Calls the page's functions directly because the passes start from different screens:
        // sell in the first, done in the second.
        browser->run("show('cart'); drawCart(); document.getElementById('sell-go').click();");
        if (c.queued) {
            ASSERT_TRUE(shown("done"));
            EXPECT_EQ(outbox_size(), before + 1);
            EXPECT_EQ(browser->run("return load('outbox', []).length;"), before + 1) << "the entry is in storage";
            // Null means the key is gone: the product copy was removed from storage to make room
            // for the sale.
            EXPECT_EQ(browser->run("return localStorage.getItem('vr_prods');"), nullptr);
        } else {
            ASSERT_TRUE(browser->wait_for("document.getElementById('toast').textContent.includes('satış saxlanılmadı')"));
            // A refused sale must not stay in the in-memory queue either, or it could be sent
            // later while its goods are still in the cart.
            EXPECT_EQ(outbox_size(), before);
            EXPECT_EQ(browser->run("return S.cart.length;"), 1) << "the cart stays for a sale later";
            shot("refused");
        }
    }
}

}  // namespace
}  // namespace varokan::net
