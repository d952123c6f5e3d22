// The phone app's settings page on the server computer's window, with the bridge running
// against the fake relay on the loopback: switched on it starts the bridge and shows the
// phones and waiting counts; a phone is paired for a chosen employee through the QR window
// (its code read back from the screen by zbarimg and joined by a test phone), listed with
// its employee, role and last contact, and removed. Failures show their warning.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <future>

#include "app/screens/login/app_entry.h"
#include "app/screens/phone_counts/phone_counts_window.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/screens/settings/settings_screen.h"
#include "app/screens/settings/vrmobil/pairing_qr_window.h"
#include "app/screens/settings/vrmobil/phone_app_page.h"
#include "app/shell/screen_memory.h"
#include "net/vrbridge.h"
#include "net/vrbridge_bridge.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/lan_server_window.h"
#include "app/kits/settings_kit.h"
#include "ui/scrollable_frame.h"
#include "tests/app/table_rows.h"
#include "tests/app/widget_walk.h"
#include "tests/net/fake_phone_relay.h"
#include "ui/option_menu.h"
#include "ui/switch.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// Below 180 s the text stays "indi", then whole minutes rounded down, so 3599 s gives 59. A
// contact time ahead of the clock (-500 s) also reads as now.
TEST(PhoneLastContact, MinutesAndTheDateBeyondAnHour) {
    const double now_s = 1'800'000'000;
    const struct { double ago; const char* text; } cases[] = {
        {0, "● indi"}, {179, "● indi"}, {180, "3 dəq əvvəl"}, {3599, "59 dəq əvvəl"}, {-500, "● indi"},
    };
    for (const auto& c : cases) EXPECT_EQ(phone_last_contact(now_s - c.ago, now_s), c.text) << c.ago;
    // An age of exactly 3600 s is already past the minutes and shows a date. Its shape is checked,
    // not its value: 2+1+2+1+2+1+2 = 11 characters with a dot at index 2.
    const std::string dated = phone_last_contact(now_s - 3600, now_s);
    EXPECT_EQ(dated.size(), 11u) << dated;  // "dd.mm HH:MM"
    EXPECT_EQ(dated[2], '.');
    // A contact time of 0 gives an empty text instead of a date in 1970.
    EXPECT_EQ(phone_last_contact(0, now_s), "");
}

// What zbarimg reads on the screen: every code's text, one per line.
std::string codes_on_screen(const std::string& shot) {
    std::array<char, 1024> buf{};
    std::string read;
    // The shell starts even when zbarimg is not installed, so that case gives an empty text rather
    // than a null pipe, and the caller's parse check reports it. The path stands inside single
    // quotes and must hold none itself.
    FILE* p = ::popen(("zbarimg -q --raw '" + shot + "' 2>/dev/null").c_str(), "r");
    if (!p) return read;
    while (fgets(buf.data(), buf.size(), p)) read += buf.data();
    ::pclose(p);
    while (!read.empty() && (read.back() == '\n' || read.back() == '\r')) read.pop_back();
    // zbarimg ends a code with a newline. It is stripped so that the result is the bare text,
    // which the test phone is later built from.
    return read;
}

class PhoneAppPageTest : public varokan::testing::LanServerWindow {
  protected:
    void SetUp() override {
        LanServerWindow::SetUp();
        // The store is replaced before the reference below is taken, so that the users and the
        // relay address go into the store the tests work on.
        window->replace_store(window->_open_store("market"));
        StoreInterface& s = store();
        s.add_user("oper1", "pass22", "Operator", "Orxan Operator");
        s.add_user("kassa1", "pass33", "Kassir", "Leyla Kassir");
        // The tests start the bridge with nothing but the store, so the fake relay's address must
        // be in it before any bridge starts.
        s.set_meta(net::vrbridge::URL_KEY, relay.url());
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        window->geometry("1280x860");
        window->app_entry()._enter_app(
            Record{{"username", "admin1"}, {"full_name", "Administrator"}, {"role", "Admin"}});
        loop::wait(300);
    }
    // A test that stopped at a failed assertion may leave the QR window open, so it is dismissed
    // here. The bridge is stopped while the window and the relay still exist: the relay is a
    // member and goes only after TearDown.
    void TearDown() override {
        if (PairingQrWindow* qr = pairing_qr_open()) qr->dismiss();
        window->net_services()._stop_bridge();
        LanServerWindow::TearDown();
    }
    // The store is asked from the window on each call, so no pointer is kept from before a
    // replacement.
    StoreInterface& store() { return *window->shop_store(); }
    // Navigates only when another view is shown, so repeated calls leave an open settings screen
    // in place. The cast to a reference throws if the current screen is of another type.
    SettingsScreen& settings() {
        if (window->view_now() != "settings") window->_navigate("settings");
        loop::settle();
        return dynamic_cast<SettingsScreen&>(*window->current_screen());
    }
    PhoneAppPage& open_page() {
        settings()._set_open("vrmobil");
        loop::settle();
        return *page();
    }
    // Gives null when a different settings page is open, which the QR window test relies on.
    // Calling it also brings the settings view back if the window shows something else.
    PhoneAppPage* page() { return dynamic_cast<PhoneAppPage*>(settings().page()); }
    bool shows(const std::string& text) { return varokan::testing::shows_text(window->content_parent(), text); }
    // Waits until the page was built again (a new page object) and shows `text`.
    bool rebuilt_showing(const PhoneAppPage* before, const std::string& text, int ms = 8000) {
        // The old page may be gone by now, so `before` is compared by address and never read. The
        // caller has to take it before the action that causes the rebuild.
        return run_until([&] { return page() && page() != before && shows(text); }, ms, 5);
    }
    // Gives the first button whose text matches exactly, or null. With several phones listed,
    // "Ayır" would mean the first one found.
    ui::Button* button(const std::string& text) {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(window->content_parent()))
            if (b->cget("text").get<std::string>() == text) return b;
        return nullptr;
    }
    // Returns void because the ASSERT macros need it. The page pointer is taken before the toggle,
    // since switching on replaces the page.
    void switch_on() {
        PhoneAppPage* before = &open_page();
        auto switches = varokan::testing::widgets_under<ui::Switch>(window->content_parent());
        ASSERT_EQ(switches.size(), 1u);
        switches[0]->toggle();
        ASSERT_TRUE(rebuilt_showing(before, "📱  Telefonlar (0)"));
        // The bridge exists only once the page has been switched on, so its periods can be
        // shortened no earlier than this.
        ASSERT_NE(lan->bridge(), nullptr);
        lan->bridge()->set_periods(0.1, 0.3);
    }

    varokan::testing::FakePhoneRelay relay;
    varokan::testing::FakeDialogs* dialogs = nullptr;
};

// Follows one phone through its whole life. After each step the page, the store and, where it
// matters, the relay are compared, so a change that reaches only one of them fails the test.
TEST_F(PhoneAppPageTest, SwitchedOnAPhoneIsPairedFromTheQrCodeListedAndRemoved) {
    open_page();
    EXPECT_TRUE(shows("Varokan Mobil açıq"));
    EXPECT_FALSE(shows("🧮  Telefondan sayımlar"));  // off: the first card alone
    EXPECT_EQ(text_of(page()->status()->cget("text")), "");

    switch_on();
    EXPECT_EQ(text_of(store().get_meta(net::vrbridge::ON_KEY, "")), "1");
    EXPECT_TRUE(shows("Hələ telefon qoşulmayıb."));
    EXPECT_TRUE(shows("Gözləyən sayım: 0"));
    // A last_ok above 0 means the bridge has reached the relay. The page is opened again after
    // that, so that its status line is read with the contact already made.
    ASSERT_TRUE(run_until([&] { return lan->bridge()->last_ok() > 0; }, 10000, 5));
    open_page();
    EXPECT_EQ(text_of(page()->status()->cget("text")), "✓ Varokan saytı ilə əlaqə var");
    EXPECT_EQ(text_of(page()->status()->cget("text_color")), COLOR_EMERALD);

    // The signed-in administrator is chosen first; the phone is paired for the operator.
    ui::OptionMenu* chooser = page()->chooser();
    EXPECT_EQ(chooser->get(), "Administrator");
    EXPECT_EQ(chooser->values(), (std::vector<std::string>{"Administrator", "Orxan Operator", "Leyla Kassir"}));
    // The chooser works with full names, while the bridge pairs by username ("oper1" for this
    // employee), so the page has to map one to the other.
    chooser->set("Orxan Operator");
    PhoneAppPage* before = page();
    button("＋  Telefon qoş (QR)")->invoke();
    // The window does not open within the button's call: the pairing is first asked of the relay
    // through the bridge, so the test waits for it.
    ASSERT_TRUE(run_until([&] { return pairing_qr_open() != nullptr; }, 20000, 5));
    PairingQrWindow& qr = *pairing_qr_open();
    EXPECT_EQ(qr.win->title(), "Varokan Mobil — telefon qoş");
    EXPECT_EQ(text_of(qr.who->cget("text")),
              "Varokan Mobil → «QR ilə qoşul». İşçi: Orxan Operator\nKod 10 dəqiqə etibarlıdır, bir dəfə işləyir.");
    loop::wait(200);
    // The pairing text is taken from the drawn picture, not from the program's memory, so this
    // also proves that the code can be scanned.
    const std::string pairing = codes_on_screen(loop::screenshot("phone_app_pairing_qr", qr.win->path()));
    // With exceptions turned off, unreadable text gives a discarded value that is not an object,
    // and the next check prints what was read.
    const Record p = Record::parse(pairing, nullptr, false);
    ASSERT_TRUE(p.is_object()) << pairing;
    EXPECT_EQ(field(p, "u"), relay.url());
    EXPECT_EQ(field(p, "c").size(), 10u);
    // The text is the shop's key: it stands in the picture alone.
    for (const std::string& t : varokan::testing::texts_under(qr.win)) {
        EXPECT_EQ(t.find(field(p, "c")), std::string::npos) << t;
        EXPECT_EQ(t.find(field(p, "k")), std::string::npos) << t;
    }

    varokan::testing::TestBridgePhone phone(pairing);
    // The join blocks until the phone has its answer, so it runs on a thread of its own and leaves
    // this one to wait for the result.
    auto joined = std::async(std::launch::async, [&] { return phone.join("Anbar telefonu"); });
    const std::string dev = answer_of(joined);
    ASSERT_TRUE(run_until([&] { return net::vrbridge::devices(store()).contains(dev); }, 20000, 5));
    // Being stored and being online are separate facts. The second is awaited too, because the row
    // checked below shows the phone as in contact now.
    ASSERT_TRUE(run_until([&] { return !lan->bridge()->devs_online().empty(); }, 20000, 5));
    qr.ready_btn->invoke();
    loop::settle();
    EXPECT_EQ(pairing_qr_open(), nullptr);
    EXPECT_TRUE(page() == before);  // rebuilt only 4 s after "Hazırdır"
    // The 8 s limit leaves room for the 4 s that pass between the button and the rebuild.
    ASSERT_TRUE(rebuilt_showing(before, "📱  Anbar telefonu", 8000));
    EXPECT_TRUE(shows("📱  Telefonlar (1)"));
    EXPECT_TRUE(shows("Orxan Operator · Operator · ● indi"));
    loop::screenshot("phone_app_page_paired", "");

    // "No" leaves the phone; "yes" drops it at the relay and here.
    dialogs->answers = {false};
    button("Ayır")->invoke();
    // A refused removal gives no event to wait for, so a short time is let pass in which a wrong
    // removal could show.
    loop::wait(300);
    EXPECT_TRUE(relay.has_phone(dev));
    // The page was rebuilt after the pairing, so the earlier pointer is stale and a new one is
    // taken before the removal.
    before = page();
    dialogs->answers = {true};
    button("Ayır")->invoke();
    ASSERT_TRUE(rebuilt_showing(before, "Hələ telefon qoşulmayıb.", 20000));
    EXPECT_EQ(dialogs->questions.back(), "Varokan Mobil|«Anbar telefonu» ayrılsın? Telefon daha məlumat ala bilməyəcək.");
    EXPECT_FALSE(relay.has_phone(dev));
    EXPECT_FALSE(net::vrbridge::devices(store()).contains(dev));

    // Switched off: the bridge stops, the first card alone again.
    before = page();
    varokan::testing::widgets_under<ui::Switch>(window->content_parent())[0]->toggle();
    ASSERT_TRUE(run_until([&] { return page() && page() != before; }, 8000, 5));
    EXPECT_EQ(lan->bridge(), nullptr);
    // The default differs from the expected empty text, so the check fails if the default comes
    // back instead of a stored "".
    EXPECT_EQ(text_of(store().get_meta(net::vrbridge::ON_KEY, "∅")), "");
    EXPECT_FALSE(shows("🧮  Telefondan sayımlar"));
}

// Covers two kinds of failure: first no bridge at all, then a bridge whose relay has closed. In
// both the action warns, the page is built again and the phones stay listed.
TEST_F(PhoneAppPageTest, WithoutABridgeOrTheRelayTheActionsWarnAndNothingChanges) {
    // Switched on, but no bridge runs on this computer: the stored phones and counts show.
    store().set_meta(net::vrbridge::ON_KEY, "1");
    // The phone is bound straight in the store, without pairing, with an unknown user and an empty
    // name. The page must still list it, under the plain word "Telefon".
    net::vrbridge::bind_device(store(), "dx", "gone", "", random_bytes(32));
    store().save_role("Anbardar", "Operator", Record::array({"stockdocs"}));
    store().add_user("anbar1", "pass44", "Anbardar", "Rəşad Anbardar");
    net::vrbridge::bind_device(store(), "dy", "anbar1", "Rəf telefonu", random_bytes(32));
    net::vrbridge::set_counts(store(), {Record{{"cid", "c1"}, {"zone", "Rəf"}, {"items", Record::array()}}});
    open_page();
    // The setting is on but no bridge runs, so the status line claims neither contact nor failure.
    EXPECT_EQ(text_of(page()->status()->cget("text")), "");
    EXPECT_TRUE(shows("📱  Telefonlar (2)"));
    EXPECT_TRUE(shows("📱  Telefon"));
    EXPECT_TRUE(shows("gone · —"));                // the user no longer exists
    EXPECT_TRUE(shows("Rəşad Anbardar · Operator"));  // a custom role by its base role
    EXPECT_TRUE(shows("Gözləyən sayım: 1"));
    page()->pair();
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 8000, 5));
    EXPECT_EQ(dialogs->messages.back(), std::string("warning|Varokan Mobil|") + NO_BRIDGE_TEXT);
    EXPECT_EQ(pairing_qr_open(), nullptr);
    PhoneAppPage* before = page();
    page()->rm("dx", "Telefon");
    ASSERT_TRUE(rebuilt_showing(before, "📱  Telefonlar (2)"));
    // One warning came from the pairing and one from the removal, so each failed action warned
    // once.
    EXPECT_EQ(dialogs->messages.size(), 2u);

    // "Bax…" opens the counts window; closing it shows the number left.
    button("Bax…")->invoke();
    loop::settle();
    ASSERT_NE(phone_counts_open(), nullptr);
    phone_counts_open()->close();

    // The bridge running and the relay gone: removing fails and the phone stays.
    lan->_start_bridge(store());
    ASSERT_NE(lan->bridge(), nullptr);
    relay.close();
    // The page is opened again and the old messages are cleared, so that the single message
    // counted below belongs to this removal.
    before = &open_page();
    dialogs->messages.clear();
    page()->rm("dy", "Rəf telefonu");
    ASSERT_TRUE(rebuilt_showing(before, "📱  Telefonlar (2)", 40000));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // Only the start is compared, as the rest of the text depends on how the connection failed.
    EXPECT_EQ(dialogs->messages[0].rfind("warning|Varokan Mobil|", 0), 0u) << dialogs->messages[0];
    EXPECT_TRUE(net::vrbridge::devices(store()).contains("dy"));
}

// The window is opened directly with a given text and the page's own callback, so neither a bridge
// nor a pairing is needed. Each case then closes it by the button or by Escape and watches whether
// the page object changes.
TEST_F(PhoneAppPageTest, TheQrWindowRebuildsThePageOnlyWhenReadyAndStillShown) {
    struct Case {
        const char* what;
        std::string text;
        bool ready;      // "Hazırdır", else Escape
        bool move_away;  // another settings page opened within the 4 s
        bool rebuilt;
    } cases[] = {
        {"ready", R"({"v":1,"c":"0123456789"})", true, false, true},
        {"ready, then another page", R"({"v":1})", true, true, false},
        {"escape", R"({"v":1})", false, false, false},
        // Too long for any QR code: the red line takes the picture's place.
        {"too long", std::string(8000, 'x'), true, false, true},
    };
    for (const Case& c : cases) {
        PhoneAppPage* before = &open_page();
        // The employee's name is empty here, so the line checked next ends right after "İşçi: ".
        PairingQrWindow& qr = open_pairing_qr(*window, c.text, "", before->rebuild_when_shown());
        EXPECT_EQ(text_of(qr.who->cget("text")),
                  "Varokan Mobil → «QR ilə qoşul». İşçi: \nKod 10 dəqiqə etibarlıdır, bir dəfə işləyir.");
        const std::string line = text_of(qr.picture->cget("text"));
        // The 4000 only separates the 8000-character case from the short ones. The largest QR code
        // holds 7089 characters, and that for digits alone, so 8000 letters cannot fit.
        if (c.text.size() > 4000) {
            EXPECT_EQ(line, "QR çəkilmədi: mətn QR koda sığmadı") << c.what;
            EXPECT_EQ(text_of(qr.picture->cget("text_color")), COLOR_RED);
        } else {
            EXPECT_EQ(line, "") << c.what;
        }
        EXPECT_NE(qr.ready_btn, nullptr);
        loop::wait(150);  // mapped, and the grab set
        // Tk delivers generated key events to the widget that has the focus, so without it Escape
        // might not reach this window.
        ASSERT_TRUE(loop::give_focus(qr.win->path()));
        if (c.ready)
            qr.ready_btn->invoke();
        else
            ui::Tk::get().call({"event", "generate", qr.win->path(), "<Escape>"});
        loop::settle();
        EXPECT_EQ(pairing_qr_open(), nullptr) << c.what;
        if (c.move_away) settings()._set_open("biz");
        // Checks shortly before the delay ends: with 4000 ms this is 3500 ms after closing, and
        // the page must still be the same object, or null if another page was opened.
        loop::wait(PairingQrWindow::READY_AFTER_MS - 500);
        EXPECT_TRUE(page() == (c.move_away ? nullptr : before)) << c.what;
        if (c.rebuilt)
            EXPECT_TRUE(run_until([&] { return page() != nullptr && page() != before; }, 5000, 5)) << c.what;
        else {
            // 3500 + 800 = 4300 ms, so a rebuild due at 4000 ms would have happened by now.
            loop::wait(800);  // past the 4 s: nothing came
            EXPECT_TRUE(page() == (c.move_away ? nullptr : before)) << c.what;
        }
    }
}

// Takes one count the whole way: sent by the phone, stored by the bridge, answered, approved at
// the desk, and written to the product's stock.
TEST_F(PhoneAppPageTest, APhonesCountThroughTheRelayIsApprovedFromTheStockDocumentsButton) {
    const std::string tea = store().add_product(varokan::testing::product("Çay Azerçay", 3.4));
    auto& own = dynamic_cast<DataStore&>(store());
    own.conn().run("UPDATE products SET stock = 10 WHERE id = ?", {tea});
    // The stock was written by SQL behind the store's back, so the products are loaded again
    // before anything reads them.
    own.reload_products();
    store().set_meta(net::vrbridge::ON_KEY, "1");
    lan->_start_bridge(store());
    ASSERT_NE(lan->bridge(), nullptr);
    lan->bridge()->set_periods(0.1, 0.3);
    auto pairing = std::async(std::launch::async, [&] { return lan->bridge()->new_pair("oper1"); });
    varokan::testing::TestBridgePhone phone(answer_of(pairing));
    const std::string dev = phone.join("Anbar telefonu");
    ASSERT_TRUE(run_until([&] { return net::vrbridge::devices(store()).contains(dev); }, 20000, 5));

    // The zone is sent with two spaces and is expected in the table below with one. The product
    // has 10 in stock and 7 counted.
    phone.send("count", "m1",
               Record{{"cid", "z1"}, {"zone", "Rəf  2"}, {"items", Record::array({Record{{"id", tea}, {"n", 7}}})}});
    ASSERT_TRUE(run_until([&] { return net::vrbridge::counts(store()).size() == 1; }, 20000, 5));
    // Fetches again on each try until the answer to "m1" is there. A failed fetch ends that try
    // before the reply is looked up.
    ASSERT_TRUE(run_until([&] { return phone.fetch() && phone.reply_to("m1").has_value(); }, 20000, 5));
    // A reply without the "stored" field reads as false and fails here.
    EXPECT_EQ(phone.reply_to("m1")->value("stored", false), true);

    // The screen is opened only after the count is stored, because its button exists only while
    // counts are waiting.
    window->_navigate("stockdocs");
    loop::settle();
    auto& docs = dynamic_cast<StockDocsScreen&>(*window->current_screen());
    ASSERT_NE(docs.cnt_btn(), nullptr);
    EXPECT_EQ(text_of(docs.cnt_btn()->cget("text")), "📲  Telefondan sayım: 1 — bax və təsdiq et");
    loop::wait(800);  // past the page cover
    loop::screenshot("stock_docs_phone_count_button", "");
    docs.cnt_btn()->invoke();
    loop::settle();
    PhoneCountsWindow* w = phone_counts_open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(varokan::testing::table_cells(w->counts_tree)[0][0], "Rəf 2");
    // The columns are product, stock, counted and difference: 7 - 10 = -3.
    EXPECT_EQ(varokan::testing::table_cells(w->diff_tree), (std::vector<Texts>{{"Çay Azerçay", "10", "7", "-3"}}));
    // The number of pushes is taken before the approval, so that a later rise can be put down to
    // the new stock.
    const int pushes = relay.calls("push");
    dialogs->answers = {true};
    w->approve_btn->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->messages.back(), "info|Sayım|✓ Inventarizasiya sənədi yaradıldı.");
    EXPECT_NEAR(number_of(own.product_by_id(tea)->at("stock")), 7, 1e-9);
    // The phones hear of the new stock at once, not at the next period.
    EXPECT_TRUE(run_until([&] { return relay.calls("push") > pushes; }, 10000, 5));
    w->close();
    loop::settle();
    // With no count left waiting, closing the window takes the button off the screen that is
    // already open.
    EXPECT_EQ(docs.cnt_btn(), nullptr);
}

// The role is checked where the action runs, not only by hiding the page: the cashier gets a
// working page and a running bridge, and both actions are still refused.
TEST_F(PhoneAppPageTest, ACashierSwitchesNothingAndPairsNoPhone) {
    store().set_meta(net::vrbridge::ON_KEY, "1");
    lan->_start_bridge(store());
    ASSERT_NE(lan->bridge(), nullptr);
    window->app_entry()._enter_app(Record{{"username", "kassa1"}, {"full_name", "Leyla Kassir"}, {"role", "Kassir"}});
    loop::wait(300);
    // The settings window lists no such page for a cashier: the page is built alone.
    SettingsPageKit kit(*window, window->look(), window->dialogs());
    auto* top = window->make<ui::Toplevel>();
    auto* body = top->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    body->pack(Record{{"fill", "both"}, {"expand", true}});
    // The page holds a reference to the kit, so it is declared after it and destroyed before it.
    PhoneAppPage cashiers(SettingsPage::Env{*window, kit, "vrmobil", [](const std::string&) {}});
    cashiers.build(body);
    loop::settle();
    varokan::testing::widgets_under<ui::Switch>(body)[0]->toggle();
    loop::settle();
    EXPECT_EQ(text_of(cashiers.status()->cget("text")), "✗ Bu iş yalnız Admin üçündür");
    // The refusal must leave both the stored setting and the running bridge as they were.
    EXPECT_EQ(text_of(store().get_meta(net::vrbridge::ON_KEY, "")), "1");
    EXPECT_NE(lan->bridge(), nullptr);
    // The bridge asks who is at the desk: a cashier gets no pairing text.
    cashiers.chooser()->set("Orxan Operator");
    cashiers.pair();
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 20000, 5));
    EXPECT_EQ(dialogs->messages.back(), "warning|Varokan Mobil|Bu iş yalnız Admin üçündür");
    EXPECT_EQ(pairing_qr_open(), nullptr);
    // No pairing call reached the relay, so the refusal came before anything was sent.
    EXPECT_EQ(relay.calls("pair"), 0);
    top->destroy();
}

}  // namespace
}  // namespace varokan::app
