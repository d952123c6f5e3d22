// Moving between two branches, each its own phone till server on its own port of 127.0.0.1
// (so each has its own origin and browser storage), in headless Chromium: the list travels in
// the address, the second branch asks for its own pairing and books its own sale, and the open
// goods receipt stays with the branch where it was made.
#include <gtest/gtest.h>

#include "tests/net/phone_web_app_fixture.h"

namespace varokan::net {
namespace {

class PhoneWebBranchMove : public PhoneWebApp {
  protected:
    void SetUp() override {
        PhoneWebApp::SetUp();
        if (IsSkipped()) return;
        add_boss();
        on_window([&] {
            store->set_meta("business_name", "Mərkəz");
            other = open_store("market", dir.file("sumqayit.db"));
            other->set_meta("business_name", "Sumqayıt");
            other->set_meta("net_token", "654321");
            other->add_user("satici", "pass11", "Kassir", "Sevda Satıcı");
            set_mobile_pin(*other, "satici", "4444");
            Record tea = testing::product("Çay", 3);
            tea["barcode"] = "4760099";
            tea["quick"] = 1;
            tea_id = other->add_product(tea);
            other->conn().run("UPDATE products SET stock = 5 WHERE id = ?", {tea_id});
            other->reload_products();
            return Record();
        });
        second = std::make_unique<MobileServer>(*other, invoker, 0);
        second->set_clock(phone_web_wall_seconds);
        second->set_static_files([](const std::string& path) {
            const phone_web::PhoneWebFile f = phone_web::file_for(path, APP_VERSION);
            return std::make_pair(f.body, f.type);
        });
        second->start("127.0.0.1");
        home = "http://127.0.0.1:" + std::to_string(server->port());
        away = "http://127.0.0.1:" + std::to_string(second->port());
    }
    void TearDown() override {
        second.reset();
        on_window([&] {
            other.reset();
            return Record();
        });
        PhoneWebApp::TearDown();
    }
    // Picks the branch named `name` in the branch sheet.
    void pick_branch(const std::string& name) {
        browser->run("document.querySelector('section.on .brbtn').click();");
        ASSERT_TRUE(browser->wait_for("document.getElementById('modal').classList.contains('on')"));
        ASSERT_TRUE(browser->wait_for("[...document.querySelectorAll('#m-list .card')].some(c => c.textContent.includes(" +
                                      Record(name).dump() + "))"));
        browser->run("[...document.querySelectorAll('#m-list .card')].find(c => c.textContent.includes(arguments[0])).click();",
                     Record::array({name}));
    }
    std::unique_ptr<DataStore> other;
    std::unique_ptr<MobileServer> second;
    std::string tea_id, home, away;
};

TEST_F(PhoneWebBranchMove, TheListTravelsEachBranchPairsAndSellsOnItsOwnAndTheOpenReceiptStays) {
    pair_phone();
    log_in("Boss Admin", "3333");
    // The owner's branch link names both shops; the other one is added on the owner's yes.
    const std::string link =
        browser->run("return b64e([{n: 'Mərkəz', u: arguments[0]}, {n: 'Sumqayıt', u: arguments[1]}]);",
                     Record::array({home, away}))
            .get<std::string>();
    browser->run("location.hash = '#br=' + arguments[0]; location.reload();", Record::array({link}));
    EXPECT_NE(question().find("• Sumqayıt — 127.0.0.1:" + std::to_string(second->port())), std::string::npos);
    browser->accept_alert();
    ASSERT_TRUE(shown("home"));
    ASSERT_TRUE(browser->wait_for("BR.length === 2 && location.hash === ''"));
    EXPECT_EQ(browser->run("return document.querySelector('#s-home .brbtn').style.display;"), "");

    open_recv();
    browser->type("#recv-q", "4760001\n");
    ASSERT_TRUE(browser->wait_for("R.lines.length === 1"));
    EXPECT_EQ(text_of_id("recv-sub"), "🏪 Mərkəz");
    pick_branch("Sumqayıt");
    EXPECT_EQ(question(), "Bu filialda yarımçıq qaimə var (1 mal) — o burada saxlanır. Keçilsin?");
    browser->dismiss_alert();
    EXPECT_TRUE(shown("recv")) << "no: the phone stays";
    pick_branch("Sumqayıt");
    EXPECT_FALSE(question().empty());
    browser->accept_alert();

    // The other branch: its own storage, so it asks for its own join code.
    // Its own storage knows no branch yet: the one the phone came from is added on a yes.
    EXPECT_EQ(question(), "Linkdə yeni filial var:\n• Mərkəz — 127.0.0.1:" + std::to_string(server->port()) +
                              "\nSiyahıya əlavə edilsin?");
    browser->accept_alert();
    ASSERT_TRUE(browser->wait_for("location.port === " + Record(std::to_string(second->port())).dump(), 20));
    ASSERT_TRUE(shown("pair"));
    ASSERT_TRUE(browser->wait_for("document.getElementById('pair-shop').textContent === 'Sumqayıt'"));
    ASSERT_TRUE(browser->wait_for("location.hash === '' && BR.length === 2"));
    shot("branch_pair_second");
    browser->type("#pair-code", "654321");
    browser->click("#pair-go");
    log_in("Sevda Satıcı", "4444");
    open_sell();
    tap_tile(tea_id);
    sell_cash("Dəqiq");
    const Record away_sale = on_window([&] {
        return other->conn().query_one("SELECT cashier_username, total FROM sales");
    });
    EXPECT_EQ(away_sale["cashier_username"], "satici");
    EXPECT_DOUBLE_EQ(away_sale["total"].get<double>(), 3);
    EXPECT_TRUE(sales().empty()) << "nothing reached the first branch";
    browser->click("#done-new");
    browser->click("#sell-back");
    ASSERT_TRUE(shown("home"));
    pick_branch("Mərkəz");

    // Back at the first branch: still logged in there, the receipt where it was left.
    ASSERT_TRUE(browser->wait_for("location.port === " + Record(std::to_string(server->port())).dump(), 20));
    ASSERT_TRUE(shown("home"));
    EXPECT_EQ(browser->run("return R.lines.length;"), 1);
    EXPECT_EQ(browser->run("return load('branches', []).map(b => b.n).join(',');"), "Mərkəz,Sumqayıt");
    shot("branch_back_home");
}

}  // namespace
}  // namespace varokan::net
