// The retail program itself with the phone till switched on, and a phone's browser (headless
// Chromium) on its address: the phone pairs, logs in and sells, the receipt comes out of this
// computer's receipt printer (a private print server's raw queue), the phone's own printer
// bytes are made again for 80 mm paper, and part of the sale comes back.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "store/phone_devices.h"
#include "tests/app/till_programs.h"
#include "tests/net/web_driver.h"
#include "tests/platform/private_cups.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

// A port no program listens on now.
int phone_web_free_port() {
    // The port in the address stays zero, so bind lets the kernel choose a free one and
    // getsockname reads the choice back into the same struct. Closing the socket gives the port up
    // again for the program to listen on.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // getsockname runs only after a successful bind; when either fails the result is 0, which
    // SetUp refuses.
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0;
    close(fd);
    return ok ? ntohs(a.sin_port) : 0;
}

// SetUp prepares the print server and fills the shop's database while the program is not yet
// running; the test body then starts the program and the browser, so `browser` is null until then
// and the helpers below need it made first.
class PhoneWebProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip returns from SetUp at once, but TearDown still runs, so it must cope with members
        // that were never made.
        if (!WebDriver::available()) GTEST_SKIP() << "Chromium or chromedriver is not installed";
        if (find_program("cupsd").empty() || find_program("lpadmin").empty())
            GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
        if (geteuid() != 0) GTEST_SKIP() << "the private print server runs its device as root: run as root";
        init_store_module(true);
        cups = std::make_unique<PrivateCups>();
        spooler = platform::make_system_spooler(3000, cups->socket());
        ASSERT_TRUE(cups->wait_ready(*spooler)) << cups->log();
        // The queue's device writes to kassa.bin, the file the test later reads as the printed
        // receipt. Here -E follows -p, where it enables the queue and lets it accept jobs; before
        // -p it would ask for encryption instead.
        ASSERT_EQ(cups->lpadmin({"-p", "Kassa", "-v", "capture:" + cups->file("kassa.bin").string(), "-E"}), 0)
            << cups->log();
        // The value is copied into a string before setenv, which may invalidate the pointer from
        // getenv. An unset variable is kept as "", and TearDown then unsets it.
        const char* before = std::getenv("CUPS_SERVER");
        old_cups = before ? before : "";
        setenv("CUPS_SERVER", cups->socket().c_str(), 1);  // the program's print server

        port = phone_web_free_port();
        ASSERT_NE(port, 0);
        program = std::make_unique<TillProgram>(Record::object());
        // The database lies in the program's own folder, so `program` has to be made first, though
        // it is started only in the test.
        std::unique_ptr<DataStore> s = open_store("market", program->folder() + "/varokan_market.db");
        s->set_meta("business_name", "Bərəkət Market");
        s->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
        set_mobile_pin(*s, "kassa1", "1111");
        s->set_meta("mobile_on", "1");
        s->set_meta("mobile_port", std::to_string(port));
        // The test types these same digits as the pairing code.
        s->set_meta("net_token", "123456");
        s->set_meta("receipt_printer", "Kassa");
        s->set_meta("receipt_print_mode", "escpos");
        s->set_return_code("4321");  // a cashier's returns ask for the shop's return code
        Record tea = product("Cay Azercay", 3.4);
        tea["quick"] = 1;
        tea_id = s->add_product(tea);
        s->conn().run("UPDATE products SET stock = 10 WHERE id = ?", {tea_id});
        // Closed before the program starts, so that it finds all these settings when it opens the
        // database.
        s->close();
    }
    void TearDown() override {
        // The browser goes before the program whose page it shows.
        browser.reset();
        program.reset();
        if (cups) {
            // `cups` is null when SetUp skipped before changing the environment, and then the
            // variable is left alone.
            if (old_cups.empty()) unsetenv("CUPS_SERVER");
            else setenv("CUPS_SERVER", old_cups.c_str(), 1);
        }
    }
    // Each screen is an element with the id "s-" plus its name, and the one on show carries the
    // class "on".
    bool shown(const std::string& screen) {
        return browser->wait_for("document.getElementById('s-" + screen + "').classList.contains('on')", 20);
    }
    std::string text_of_id(const std::string& id) {
        return browser->run("return document.getElementById(arguments[0]).textContent;", Record::array({id}))
            .get<std::string>();
    }
    // Clicks the first match in document order whose text contains `text`, so a short text can
    // also match a longer label. With no match the script itself fails on undefined.
    void tap(const std::string& css_list, const std::string& text) {
        browser->run("[...document.querySelectorAll(arguments[0])].find(b => b.textContent.includes(arguments[1])).click();",
                     Record::array({css_list, text}));
    }
    // dump() turns the text into a quoted and escaped JSON string, which is also a valid
    // JavaScript literal inside the expression.
    bool toast_starts(const std::string& text) {
        return browser->wait_for("document.getElementById('toast').textContent.startsWith(" + Record(text).dump() + ")", 20);
    }
    // The longest run of one separator character in the phone's printer bytes: about the paper's width.
    int widest_rule() {
        // atob gives one character per byte. A run holds one kind of character, so "--==" counts
        // as 2, not 4; without any rule the result is 0.
        return browser->run("const t = atob(S.last.escpos); let best = 0;"
                            "for (const m of t.matchAll(/-+|=+/g)) best = Math.max(best, m[0].length); return best;")
            .get<int>();
    }
    void shot(const std::string& name) {
        browser->screenshot((screenshot_folder() / ("phone_web_program_" + name + ".png")).string());
    }

    // Members are destroyed in reverse order, so the spooler goes before the print server it talks
    // to.
    std::unique_ptr<PrivateCups> cups;
    std::unique_ptr<platform::Spooler> spooler;
    std::string old_cups, tea_id;
    int port = 0;
    std::unique_ptr<TillProgram> program;
    std::unique_ptr<WebDriver> browser;
};

TEST_F(PhoneWebProgram, APhoneSalePrintsOnTheShopsPrinterIsMadeAgainFor80MmAndComesBack) {
    TillProgram& t = *program;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.wait_for_interpreter(60s)) << t.output();
    t.send("wm geometry . 1366x768+0+0");
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    browser = std::make_unique<WebDriver>(t.folder() + "/chromium");
    ASSERT_TRUE(TillProgram::wait_until(
        [&] {
            try {
                browser->go(url);  // refused until the program's phone till listens
                // Looking for the pairing screen proves that the till's own page was loaded, not
                // just any page.
                return browser->run("return !!document.getElementById('s-pair');").get<bool>();
            } catch (const std::exception&) {
                // An exception only means "not yet": wait_until calls again until its time is up.
                return false;
            }
        },
        60s))
        << t.net_log();

    ASSERT_TRUE(shown("pair"));
    ASSERT_TRUE(browser->wait_for("document.getElementById('pair-shop').textContent === 'Bərəkət Market'", 20));
    browser->type("#pair-code", "123456");
    browser->click("#pair-go");
    ASSERT_TRUE(shown("login"));
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#login-users button.sel').length === 1", 20))
        << "the only seller is chosen";
    // Four digits of the PIN set in SetUp, then the key that confirms them.
    for (const char* key : {"1", "1", "1", "1", "✓"}) tap("#login-pad button", key);
    ASSERT_TRUE(shown("home"));
    browser->click("#t-sell");
    ASSERT_TRUE(shown("sell"));
    ASSERT_TRUE(browser->wait_for("document.querySelector('.tile[data-id=\"" + tea_id + "\"]')", 20));
    // Two taps put two of the product in the cart: 2 × 3.40 = 6.80, so 10.00 in cash leaves 3.20.
    browser->click(".tile[data-id=\"" + tea_id + "\"]");
    browser->click(".tile[data-id=\"" + tea_id + "\"]");
    browser->click("#cart-bar");
    ASSERT_TRUE(shown("cart"));
    tap("#cash button", "10");
    browser->click("#sell-go");
    ASSERT_TRUE(shown("done"));
    EXPECT_EQ(text_of_id("done-change"), "Qalıq: 3.20 ₼ (10.00 ₼-dan)");

    // The shop's printer: the receipt goes to the print server's raw queue.
    browser->click("#done-go");
    ASSERT_TRUE(toast_starts("Çek çapa göndərildi")) << text_of_id("toast") << t.output();
    const std::string printed = wait_for_file(cups->file("kassa.bin"));
    EXPECT_NE(printed.find("Cay Azercay"), std::string::npos) << printed.size() << " bytes\n" << cups->log();
    // rfind with position 0 matches only at the very start. ESC @ resets the printer, and finding
    // it there shows that nothing was put before the job.
    EXPECT_EQ(printed.rfind("\x1b@", 0), 0u) << "an ESC/POS job from its first byte";

    // The phone's own printer bytes: 58 mm with the sale, again for 80 mm on asking.
    tap("#done-rc .card", "Mobil printer");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#done-pw button').length === 2"));
    const int narrow = widest_rule();
    EXPECT_TRUE(narrow > 24 && narrow <= 32) << narrow;
    tap("#done-pw button", "80 mm");
    ASSERT_TRUE(browser->wait_for("load('pw', 0) === 48"));
    // The narrow receipt's rule was at most 32 characters, so one over 40 can only come from bytes
    // made again after the choice.
    ASSERT_TRUE(TillProgram::wait_until([&] { return widest_rule() > 40; }, 20s)) << widest_rule();
    EXPECT_LE(widest_rule(), 48);
    shot("done_80mm");

    // One of the two comes back from today's receipts.
    browser->click("#done-new");
    ASSERT_TRUE(shown("sell"));
    browser->click("#sell-back");
    browser->click("#t-ret");
    ASSERT_TRUE(shown("ret"));
    ASSERT_TRUE(browser->wait_for("document.querySelector('#ret-body .card')", 20))
        << text_of_id("ret-body") << " | " << text_of_id("toast");
    browser->click("#ret-body .card");
    ASSERT_TRUE(browser->wait_for("document.querySelectorAll('#ret-body input').length === 1", 20));
    // Setting `value` from a script fires no event, so the input event is sent by hand for the
    // page to notice the quantity.
    browser->run("const f = document.querySelector('#ret-body input'); f.value = '1'; f.dispatchEvent(new Event('input'));");
    EXPECT_EQ(text_of_id("ret-total"), "3.40 ₼");
    // The first press has no return code and must be refused; the second, with the code, brings up
    // a dialog that has to be accepted.
    browser->click("#ret-go");
    EXPECT_TRUE(browser->wait_for("document.getElementById('toast').textContent === 'Qaytarma kodunu yazın'"));
    browser->type("#ret-code", "4321");
    browser->click("#ret-go");
    browser->accept_alert();
    // Only the beginning is compared, as the new receipt's number follows it.
    ASSERT_TRUE(toast_starts("✓ Qaytarıldı: 3.40 ₼ · yeni çek № ")) << text_of_id("toast");
    shot("returned");
    t.shoot("phone_web_program_market");
    // Stopped before the database is opened again, so the checks read what the program left
    // behind.
    t.stop();

    std::unique_ptr<DataStore> s = open_store("market", t.folder() + "/varokan_market.db");
    // The part kept stands as the return's new receipt beside the one returned.
    const Records sales = s->query_sales();
    ASSERT_EQ(sales.size(), 2u);
    for (const Record& sale : sales) {
        EXPECT_EQ(field(sale, "cashier_username"), "kassa1");
        EXPECT_EQ(field(sale, "terminal"), "Telefon 1");
    }
    const Record stock = s->conn().query_one("SELECT stock FROM products WHERE id = ?", {tea_id});
    // 10 in stock, less 2 sold, plus 1 returned, is 9.
    EXPECT_DOUBLE_EQ(stock["stock"].get<double>(), 9);
}

}  // namespace
}  // namespace varokan::testing
