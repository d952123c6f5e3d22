// The phone web app in a real headless Chromium against the phone till server on 127.0.0.1:
// a market store with two cashiers who have phone PINs, bread and a product whose name looks
// like markup, a customer, and the taps and checks the tests share.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "store/editions.h"
#include "tests/net/mobile_server_fixture.h"
#include "tests/net/web_driver.h"
#include "tests/ui/screenshot_folder.h"
#include "web/phone/phone_web_files.h"

namespace varokan::net {

inline double phone_web_wall_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class PhoneWebApp : public MobileServerTest {
  protected:
    void SetUp() override {
        if (!testing::WebDriver::available()) GTEST_SKIP() << "Chromium or chromedriver is not installed";
        MobileServerTest::SetUp();
        server->set_clock(phone_web_wall_seconds);
        on_window([&] {
            bread_id = stocked("Çörək", 0.8, 50, {{"barcode", "4760001"}, {"quick", 1}, {"category", "Çörək"}});
            odd_id = stocked(ODD_NAME, 2.5, 10, {{"barcode", "4760002"}, {"quick", 1}});
            customer_id = text_of(store->add_customer("Aynur Əliyeva", "0501234567"));
            return Record();
        });
        server->set_static_files([](const std::string& path) {
            const phone_web::PhoneWebFile f = phone_web::file_for(path, APP_VERSION);
            return std::make_pair(f.body, f.type);
        });
        server->start("127.0.0.1");
        browser = std::make_unique<testing::WebDriver>(dir.file("chromium"));
        url = "http://127.0.0.1:" + std::to_string(server->port()) + "/";
        browser->go(url);
    }
    void TearDown() override {
        browser.reset();
        if (server) MobileServerTest::TearDown();
    }

    bool shown(const std::string& screen) {
        return browser->wait_for("document.getElementById('s-" + screen + "').classList.contains('on')");
    }
    std::string text_of_id(const std::string& id) {
        return browser->run("return document.getElementById(arguments[0]).textContent;", Record::array({id}))
            .get<std::string>();
    }
    void pair_phone() {
        ASSERT_TRUE(shown("pair"));
        browser->type("#pair-code", "12 34-56");
        browser->click("#pair-go");
        ASSERT_TRUE(shown("login"));
    }
    // Logs `name` in with `pin` on the login screen, tapping the PIN keys.
    void log_in(const std::string& full_name, const std::string& pin) {
        ASSERT_TRUE(shown("login"));
        ASSERT_TRUE(browser->wait_for("[...document.querySelectorAll('#login-users button')].some(b => b.textContent.includes('" + full_name + "'))"));
        browser->run("[...document.querySelectorAll('#login-users button')].find(b => b.textContent.includes(arguments[0])).click();",
                     Record::array({full_name}));
        for (char d : pin)
            browser->run("[...document.querySelectorAll('#login-pad button')].find(b => b.textContent === arguments[0]).click();",
                         Record::array({std::string(1, d)}));
        browser->run("[...document.querySelectorAll('#login-pad button')].find(b => b.textContent === '✓').click();");
        ASSERT_TRUE(shown("home"));
    }
    void tap_tile(const std::string& id) {
        ASSERT_TRUE(browser->wait_for("document.querySelector('.tile[data-id=\"" + id + "\"]')"));
        browser->click(".tile[data-id=\"" + id + "\"]");
    }
    void open_sell() {
        browser->click("#t-sell");
        ASSERT_TRUE(shown("sell"));
    }
    // Goes to the cart, picks the cash button `cash` and sells.
    void sell_cash(const std::string& cash) {
        browser->click("#cart-bar");
        ASSERT_TRUE(shown("cart"));
        browser->run("[...document.querySelectorAll('#cash button')].find(b => b.textContent === arguments[0]).click();",
                     Record::array({cash}));
        browser->click("#sell-go");
        ASSERT_TRUE(shown("done"));
    }
    void back_home() {
        browser->click("#done-new");
        ASSERT_TRUE(shown("sell"));
        browser->click("#sell-back");
        ASSERT_TRUE(shown("home"));
    }
    void lock() {
        browser->run("document.querySelector('section.on [id$=\"-lock\"]').click();");
    }
    Records sales() {
        return on_window([&] {
            Record out = Record::array();
            for (const Record& r : store->conn().query(
                     "SELECT id, total, cart_discount, payment_method, cashier, cashier_username, customer_id, terminal "
                     "FROM sales ORDER BY created_at"))
                out.push_back(r);
            return out;
        }).get<Records>();
    }
    int outbox_size() { return browser->run("return OB.length;").get<int>(); }
    // An administrator with the phone PIN 3333: receives goods and changes prices.
    void add_boss() {
        on_window([&] {
            store->add_user("boss", "pass11", "Admin", "Boss Admin");
            set_mobile_pin(*store, "boss", "3333");
            return Record();
        });
    }
    // Waits for the banner to begin with `text`.
    bool toast_starts(const std::string& text) {
        return browser->wait_for("document.getElementById('toast').textContent.startsWith(" + Record(text).dump() + ")");
    }
    // Waits for a confirm or prompt box and gives its text (empty when none came).
    std::string question() {
        std::string text;
        for (int i = 0; i < 100 && text.empty(); ++i) {
            text = browser->alert_text();
            if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return text;
    }
    // Sets the field `css` to `value` as typing does.
    void fill(const std::string& css, const std::string& value) {
        browser->run("const f = document.querySelector(arguments[0]); f.value = arguments[1];"
                     "f.dispatchEvent(new Event('input'));",
                     Record::array({css, value}));
    }
    // A picture of the page, left in the window tests' picture folder as "phone_web_" + name.
    void shot(const std::string& name) {
        browser->screenshot((testing::screenshot_folder() / ("phone_web_" + name + ".png")).string());
    }
    void open_recv() {
        browser->click("#t-recv");
        ASSERT_TRUE(shown("recv"));
        ASSERT_TRUE(browser->wait_for("S.prods.length > 0 && S.prods[0].k !== undefined"));
    }

    static constexpr const char* ODD_NAME = "\"><img src=x onerror=window.__hit=1>";
    std::string bread_id, odd_id, customer_id, url;
    std::unique_ptr<testing::WebDriver> browser;
};

}  // namespace varokan::net
