// The maker's panel window on the main window: the tabs with their counters, the news cards
// with their "YENİ" badge, the update card whose button opens the update window, the
// products and the debt strip; the seen marks written at opening and the logo's blink that
// rests afterwards; links that are not web addresses opening nothing.
#include "app/screens/maker_panel/maker_panel_window.h"

#include <gtest/gtest.h>

#include "app/background/service_ticks.h"
#include "app/lifecycle/lan_server_start.h"
#include "app/screens/maker_panel/debt_dialog.h"
#include "app/screens/maker_panel/news_pictures.h"
#include "app/screens/maker_panel/shop_maker_panel.h"
#include "app/shell/shell_bars.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/shell/side_menu.h"
#include "net/client_link.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/fake_platform.h"
#include "tests/app/pointer.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/gd_pictures.h"
#include "tests/maker_site/fake_panel_site.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using Base = varokan::testing::ShellFixture<varokan::testing::ViewsWindow>;

// Three items, 5 seen already; 7 has a link that is no web address, 6 a picture served by
// the site and 7 one cached before the panel opens.
std::string news_of(const std::string& site) {
    // The items are stored as 5, 7, 6, so the order 7, 6, 5 on the panel can only come from
    // sorting.
    return R"([{"id": 5, "title": "Köhnə xəbər", "body": "", "url": "", "kind": "xeber", "date": "2026-11-01", "image": ""},)"
           R"( {"id": 7, "title": "Bayram endirimi", "body": "Bütün lisenziyalara 20% endirim.", "url": "file:///etc/passwd", "kind": "aksiya", "date": "2026-12-20", "image": ")" +
           site + R"(/p7.png"},)"
           R"( {"id": 6, "title": "Yeni tərəzi dəstəyi", "body": "CAS tərəziləri artıq birbaşa qoşulur.", "url": "https://varokan.az/terezi", "kind": "yenilik", "date": "2026-12-10", "image": ")" +
           site + R"(/p6.png"}])";
}

// Each test starts signed in as an administrator, with two unseen news items, an update offer and
// a debt in the shop's own store. Tests for other situations change the user or the stored values
// before they open the panel.
class MakerPanelWindowTest : public Base {
  protected:
    MakerPanelWindowTest() : Base("1100x760") {}
    void SetUp() override {
        Base::SetUp();
        site.use();
        // Kept so that TearDown can put it back; an unset variable leaves cache_before empty.
        if (const char* old = std::getenv("XDG_CACHE_HOME")) cache_before = old;
        ::setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
        // Picture 6 is on the site only and 7 in the cache only, so a request for 7 would mean the
        // cache was passed over.
        site.file("/p6.png", varokan::testing::one_colour_png(700, 200, 0x1e3a8a));
        // Writes under XDG_CACHE_HOME, so the variable must already point into the test's folder
        // or the picture would land in the user's real cache.
        ASSERT_TRUE(store_news_picture(site.url("/p7.png"), varokan::testing::one_colour_png(1040, 300, 0xb91c1c)));
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        // The settings below are written through store(), which needs an open store.
        open_own_store();
        window->set_os(os.bundle());
        window->set_maker_panel(std::make_unique<ShopMakerPanel>(*window));
        store().set_meta("vr_news", news_of(site.origin()));
        // Items 6 and 7 are above this mark and therefore new; 5 is not.
        store().set_meta("vr_news_seen", "5");
        store().set_meta("vr_debt", R"({"amount": 45.5, "note": "Dekabr abunəsi", "date": "2026-12-01"})");
        store().set_meta("update_release", R"({"id": 41, "version": "99.1", "notes": "", "size": 0, "date": ""})");
    }
    // The reference cast throws std::bad_cast if the window holds another kind of store, so a
    // wrong set-up fails at once.
    DataStore& store() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    ShopMakerPanel& panel() { return dynamic_cast<ShopMakerPanel&>(window->maker_panel()); }
    // Opens the panel the way the program does and lets the pending events run. The search goes
    // through all children, so the last panel among them is returned, or null when there is none.
    MakerPanelWindow* open(const std::optional<std::string>& tab = std::nullopt) {
        panel()._vr_panel(tab);
        loop::settle();
        MakerPanelWindow* found = nullptr;
        for (const auto& child : window->children())
            if (auto* w = dynamic_cast<MakerPanelWindow*>(child.get())) found = w;
        return found;
    }
    // Asks exists() as well, because the C++ object of a closed panel may still be among the
    // children after its Tk window is gone.
    bool panel_shown() {
        for (const auto& child : window->children())
            if (auto* w = dynamic_cast<MakerPanelWindow*>(child.get()); w && w->exists()) return true;
        return false;
    }
    // The role decides what the panel shows: a "Kassir" gets neither the offer nor the debt. The
    // sign-in lasts until another user is set, so a test that needs the administrator again must
    // set one.
    void cashier() {
        window->set_signed_in_user(Record{{"username", "kassa1"}, {"role", "Kassir"}, {"full_name", "Nigar"}});
    }
    // A key that was never written reads as an empty text.
    std::string meta(const std::string& key) { return text_of(store().get_meta(key, "")); }
    // Counts whole texts only, so the badge " YENİ " must match with its spaces.
    static int count_text(ui::Widget* w, const std::string& text) {
        int n = 0;
        for (const std::string& t : varokan::testing::texts_under(w)) n += t == text;
        return n;
    }
    // The first button with exactly this text, or null, which tests also use to show that a button
    // is absent.
    ui::Button* button(ui::Widget* under, const std::string& text) {
        for (auto* b : varokan::testing::widgets_under<ui::Button>(under))
            if (text_of(b->cget("text")) == text) return b;
        return nullptr;
    }

    void TearDown() override {
        // The window goes first, while the cache path is still the test's; the variable is
        // restored afterwards.
        Base::TearDown();
        if (cache_before.empty()) ::unsetenv("XDG_CACHE_HOME");
        else ::setenv("XDG_CACHE_HOME", cache_before.c_str(), 1);
    }
    // What XDG_CACHE_HOME held before the test; empty stands for not set.
    std::string cache_before;
    // The labels under `w` that show a picture.
    static int pictures_under(ui::Widget* w) {
        int n = 0;
        // A label without a picture may hold null or an empty value, so both are left out.
        for (auto* l : varokan::testing::widgets_under<ui::Label>(w)) n += !l->cget("image").is_null() && !l->cget("image").empty();
        return n;
    }

    varokan::testing_panel::FakePanelSite site;
    varokan::testing::FakePlatform os;
    varokan::testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(MakerPanelWindowTest, AnAdminsPanelShowsTheOfferTheNewsAndTheDebtAndMarksThemSeen) {
    // The site holds its answers back, so picture 6 cannot arrive before the "loading" text is
    // checked.
    site.hold(true);
    MakerPanelWindow* win = open();
    ASSERT_NE(win, nullptr);
    // Two unseen news items and the update offer make 3.
    EXPECT_EQ(win->tabs(), (std::vector<std::string>{"✨  Yeniliklər  (3)", PRODUCTS_TAB, CONTACT_TAB}));
    EXPECT_EQ(win->tab_bar()->get(), win->tabs()[0]);
    EXPECT_TRUE(varokan::testing::shows_text(win, "Yeni versiya hazırdır!"));
    // The badges are drawn against the mark as it was before the opening, although by now the
    // stored mark is already 7.
    EXPECT_EQ(count_text(win->body(), " YENİ "), 2);  // items 7 and 6; 5 was seen
    EXPECT_TRUE(varokan::testing::shows_text(win, "2026-11-01"));  // the seen item shows its date
    EXPECT_TRUE(varokan::testing::shows_text(win, "⚠  Varokan-ya borc: " + fmt_money(45.5) + "  —  Dekabr abunəsi"));
    // The newest first.
    const std::vector<std::string> texts = varokan::testing::texts_under(win->body());
    // Position of a text among the labels, which follow the order on the panel.
    const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("Bayram endirimi"), at("Yeni tərəzi dəstəyi"));
    EXPECT_LT(at("Yeni tərəzi dəstəyi"), at("Köhnə xəbər"));
    // The highest id in the list, not the number of items.
    EXPECT_EQ(meta("vr_news_seen"), "7");
    // The offer has a mark of its own, holding the version shown.
    EXPECT_EQ(meta("vr_upd_seen"), "99.1");
    // The cached picture at once; the other once the prefetch has fetched it and redrawn.
    EXPECT_EQ(pictures_under(win->body()), 1);
    EXPECT_TRUE(varokan::testing::shows_text(win->body(), "🖼  Şəkil yüklənir…"));
    // Lets the held answer go, so the prefetch can finish and redraw the tab.
    site.hold(false);
    // Waits for the condition with the event loop running, since the redraw arrives as an event.
    ASSERT_TRUE(run_until([&] { return pictures_under(win->body()) == 2; }, 20000, 5));
    // The redraw takes the picture from the cache and does not ask the site again.
    EXPECT_EQ(site.gets("/p6.png"), 1);
    EXPECT_EQ(site.gets("/p7.png"), 0);
    loop::screenshot("maker_panel_news_light", win->path());
}

TEST_F(MakerPanelWindowTest, OnlyWebLinksOfTheNewsReachTheBrowser) {
    MakerPanelWindow* win = open();
    ASSERT_NE(win, nullptr);
    std::vector<ui::Button*> more;
    for (auto* b : varokan::testing::widgets_under<ui::Button>(win->body()))
        if (text_of(b->cget("text")) == "Ətraflı »") more.push_back(b);
    // Item 5 has an empty link and gets no button.
    ASSERT_EQ(more.size(), 2u);
    // The cards stand newest first, so the file link of item 7 is pressed before the https link of
    // item 6.
    for (ui::Button* b : more) b->invoke();  // "file:///etc/passwd", then an https page
    EXPECT_EQ(os.browser.opened, (std::vector<std::string>{"https://varokan.az/terezi"}));
}

TEST_F(MakerPanelWindowTest, TheUpdateButtonClosesThePanelAndOpensTheUpdateWindowForTheRelease) {
    // Makes the update window stop at its first check, so the test downloads nothing.
    window->update_world.installed = [] { return false; };
    MakerPanelWindow* win = open();
    ASSERT_NE(win, nullptr);
    ui::Button* go = button(win->body(), "⬇   Yüklə və yenilə");
    ASSERT_NE(go, nullptr);
    // Copied before the press: the button closes the panel, and `win` must not be used after that.
    const std::string path = win->path();
    go->invoke();
    loop::settle();
    // Asks Tk by the saved path whether the window is still there.
    EXPECT_EQ(ui::Tk::get().call({"winfo", "exists", path}), "0");
    // The update window's own start: outside an installed program it says so.
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "info|Yeniləmə|Avtomatik yeniləmə yalnız quraşdırılmış proqramda işləyir.");
}

TEST_F(MakerPanelWindowTest, ACashierSeesNeitherOfferNorDebt) {
    cashier();
    MakerPanelWindow* win = open();
    ASSERT_NE(win, nullptr);
    // The offer is not counted for a cashier, which leaves the two unseen news items.
    EXPECT_EQ(win->tabs()[0], "✨  Yeniliklər  (2)");
    EXPECT_FALSE(varokan::testing::shows_text(win, "Yeni versiya hazırdır!"));
    EXPECT_EQ(button(win, "Ətraflı"), nullptr);  // no debt strip
    EXPECT_TRUE(panel()._vr_debt_shown().is_null());
    // The news mark belongs to the shop, so an opening by a cashier moves it too.
    EXPECT_EQ(meta("vr_news_seen"), "7");
    // The offer was not shown, so its mark stays unwritten and an administrator will still find it
    // new.
    EXPECT_EQ(meta("vr_upd_seen"), "");
}

// The name is matched by case: "products" opens the second tab, while "Products" is unknown and
// falls back to the first, as no name does.
TEST_F(MakerPanelWindowTest, TheFirstTabFollowsTheAskedNameExactly) {
    struct Case {
        std::optional<std::string> tab;
        int index;
    } cases[] = {{std::nullopt, 0}, {"news", 0}, {"products", 1}, {"contact", 2}, {"Products", 0}};
    for (const Case& c : cases) {
        MakerPanelWindow* win = open(c.tab);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->tab_bar()->get(), win->tabs()[static_cast<size_t>(c.index)]) << c.tab.value_or("none");
        // Closed before the next case, so that the next open() builds a panel with its own first
        // tab.
        win->destroy();
        loop::settle();
    }
}

TEST_F(MakerPanelWindowTest, EveryProductCardOpensItsPageOnTheMakersSite) {
    MakerPanelWindow* win = open("products");
    ASSERT_NE(win, nullptr);
    for (const MakerProduct& p : MAKER_PRODUCTS) EXPECT_TRUE(varokan::testing::shows_text(win->body(), p.name)) << p.name;
    ui::Widget* name = nullptr;
    for (auto* l : varokan::testing::widgets_under<ui::Label>(win->body()))
        if (text_of(l->cget("text")) == "Varokan Restoran") name = l;
    // The card answers a click on its label, not only on a button.
    loop::click_widget(name);
    EXPECT_EQ(os.browser.opened, (std::vector<std::string>{site.url("/restoran/")}));
    loop::screenshot("maker_panel_products_light", win->path());
    win->select(2);
    loop::settle();
    EXPECT_TRUE(varokan::testing::shows_text(win->body(), site.origin().substr(8)));
    // Looked up again because the tab was redrawn and the product's label is gone.
    for (auto* l : varokan::testing::widgets_under<ui::Label>(win->body()))
        if (text_of(l->cget("text")) == site.origin().substr(8)) name = l;
    loop::click_widget(name);
    EXPECT_EQ(os.browser.opened.back(), site.url("/"));
    loop::screenshot("maker_panel_contact_light", win->path());
}

TEST_F(MakerPanelWindowTest, TheDebtStripClosesThePanelAndTheNoticeWritesToTheMaker) {
    // The contact is kept outside the window, so the test clears it again at its end.
    set_maker_contact({"012 345 67 89", "destek@example.az"});
    // The shop's name goes into the message to the maker.
    window->settings = Record{{"business_name", "Bərəkət Market"}};
    MakerPanelWindow* win = open();
    ASSERT_NE(win, nullptr);
    ui::Button* more = button(win, "Ətraflı");
    ASSERT_NE(more, nullptr);
    more->invoke();
    // The notice takes the grab only after GRAB_MS; the extra 50 ms let that timer run before the
    // grab is checked.
    loop::run_for(DebtDialog::GRAB_MS + 50);
    DebtDialog* notice = nullptr;
    for (const auto& child : window->children())
        if (auto* d = dynamic_cast<DebtDialog*>(child.get())) notice = d;
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(panel_shown());  // the panel closed first
    EXPECT_TRUE(varokan::testing::shows_text(notice, fmt_money(45.5)));
    // The debt's note comes first and its date follows on a line of its own.
    EXPECT_TRUE(varokan::testing::shows_text(notice, "Dekabr abunəsi\n(qeyd: 2026-12-01)"));
    EXPECT_TRUE(varokan::testing::shows_text(notice, "Ödəniş edilibsə, bizə yazın — qeyd silinəcək."));
    EXPECT_EQ(tk({"grab", "current"}), notice->path());
    loop::screenshot("maker_debt_notice", notice->path());
    // WhatsApp twice: the link twice, the notice stays; the message names the shop and the sum.
    for (int i = 0; i < 2; ++i) button(notice, "💬  WhatsApp ilə yaz")->invoke();
    ASSERT_EQ(os.browser.opened.size(), 2u);
    // The leading 0 of the local number gives way to 994: "012 345 67 89" becomes 994123456789.
    // The message uses the sum alone from the debt, so the note and the date are not needed here.
    EXPECT_EQ(os.browser.opened[0],
              wa_link("994123456789", debt_message("Bərəkət Market", Record{{"amount", 45.5}}, net::machine_id()), "web"));
    // The "ü" goes into the link as its two UTF-8 bytes, %C3%BC, and the space as %20.
    EXPECT_NE(os.browser.opened[0].find("Komp%C3%BCter%20kodu"), std::string::npos);
    tk({"event", "generate", notice->path(), "<Escape>"});
    loop::settle();
    // Closing has to release the grab, or the main window would take no input.
    EXPECT_EQ(tk({"grab", "current"}), "");
    set_maker_contact({});
}

// An empty note counts as a missing one and gets the general text; the date line is added only
// when there is a date. Without a shop name the message keeps its two spaces before the dash.
TEST(DebtNoticeTexts, NoteDateAndMessage) {
    EXPECT_EQ(debt_note_text(Record{{"amount", 0.01}}), "Proqram / xidmət üzrə ödənilməmiş məbləğ.");
    EXPECT_EQ(debt_note_text(Record{{"amount", 1}, {"note", ""}, {"date", "2024-05-01"}}),
              "Proqram / xidmət üzrə ödənilməmiş məbləğ.\n(qeyd: 2024-05-01)");
    EXPECT_EQ(debt_message("", Record{{"amount", 1500}}, "AB12"),
              "Salam!  — Varokan ödənişi (" + fmt_money(1500.0) + ") barədə yazıram. Kompüter kodu: AB12");
}

TEST_F(MakerPanelWindowTest, ContactCardsFollowTheRoleTheUnreadCountAndTheKnownContacts) {
    set_maker_contact({"012 345 67 89", "destek@example.az"});
    int unread = 0, chats = 0;
    // Captures the counter by reference, so a later change of `unread` is seen the next time the
    // panel asks.
    panel().chat_unread = [&] { return unread; };
    panel().open_chat = [&] { ++chats; };
    MakerPanelWindow* win = open("contact");
    ASSERT_NE(win, nullptr);
    // Card titles are recognised by font size 14. The body is asked for anew on each call, since
    // choosing a tab redraws it.
    auto titles = [&] {
        std::vector<std::string> out;
        // The font may be something other than an object, so its kind is checked before the size
        // is read.
        for (auto* l : varokan::testing::widgets_under<ui::Label>(win->body()))
            if (l->cget("font").is_object() && l->cget("font").value("size", Record(0)) == 14) out.push_back(text_of(l->cget("text")));
        return out;
    };
    const std::string host = site.origin().substr(8);
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Varokan-ya yaz", "WhatsApp", "Problemi videoya çək", "Zəng", host, "E-poçt"}));
    EXPECT_TRUE(varokan::testing::shows_text(win->body(), "012 345 67 89 — sual, sifariş"));
    EXPECT_TRUE(varokan::testing::shows_text(win->body(), "Kompüter kodu: " + net::machine_id()));
    EXPECT_TRUE(varokan::testing::shows_text(win, "012 345 67 89"));  // the header's help block
    loop::screenshot("maker_panel_contact_rows", win->path());
    // A new count shows at the next drawing of the tab.
    unread = 12;
    // Leaving the tab and coming back makes it draw again, and with that read the new count.
    win->select(0);
    win->select(2);
    loop::settle();
    EXPECT_EQ(titles().front(), "Varokan-ya yaz  •  12 yeni cavab");
    // The call and the e-mail by their own links; the footer does nothing.
    auto label = [&](const std::string& text) -> ui::Widget* {
        for (auto* l : varokan::testing::widgets_under<ui::Label>(win->body()))
            if (text_of(l->cget("text")) == text) return l;
        return nullptr;
    };
    loop::click_widget(label("Zəng"));
    loop::click_widget(label("destek@example.az"));
    // The telephone link carries the international form with "+994", and both links go through the
    // list for other programs, not the one for web pages.
    EXPECT_EQ(os.browser.app_links, (std::vector<std::string>{"tel:+994123456789", "mailto:destek@example.az"}));
    loop::click_widget(label("WhatsApp"));
    ASSERT_FALSE(os.browser.opened.empty());
    // Only the start is compared, up to the encoded "Salam! ", because the rest depends on the
    // shop and the computer.
    EXPECT_EQ(os.browser.opened.back().rfind("https://web.whatsapp.com/send?phone=994123456789&text=Salam%21%20", 0), 0u)
        << os.browser.opened.back();
    // Counted before the click, so a page opened by the footer would show as one more.
    const std::size_t opened = os.browser.opened.size();
    loop::click_widget(label("Kompüter kodu: " + net::machine_id()));
    EXPECT_EQ(os.browser.opened.size(), opened);
    // The chat card closes the panel and opens the chat.
    loop::click_widget(label("Varokan-ya yaz  •  12 yeni cavab"));
    loop::settle();
    EXPECT_EQ(chats, 1);
    EXPECT_FALSE(panel_shown());
    set_maker_contact({});
}

TEST_F(MakerPanelWindowTest, ACashierWithoutKnownContactsSeesTheSiteOnly) {
    cashier();
    // With the chat available, the missing card can only come from the cashier's role.
    panel().open_chat = [] {};
    MakerPanelWindow* win = open("contact");
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(varokan::testing::shows_text(win->body(), "Varokan-ya yaz"));
    EXPECT_FALSE(varokan::testing::shows_text(win->body(), "WhatsApp"));
    EXPECT_FALSE(varokan::testing::shows_text(win->body(), "Zəng"));
    EXPECT_FALSE(varokan::testing::shows_text(win, "Kömək"));
    EXPECT_TRUE(varokan::testing::shows_text(win->body(), site.origin().substr(8)));
}

TEST_F(MakerPanelWindowTest, TheLogoBlinksWhileSomethingIsNewAndRestsOnceThePanelWasOpened) {
    // A plain frame takes the place of the logo tile; the blink reaches it through _vr_logo and
    // changes its fill and border.
    auto* logo = window->make<ui::Frame>(Record{{"width", 40}, {"height", 40}, {"border_width", 1}});
    window->bars()._vr_logo = WidgetRef{logo, logo->path()};
    const SideMenu::MakerColors c = window->side_menu()._vr_base;
    const auto fill = [&] { return text_of(logo->cget("fg_color")); };
    const auto border = [&] { return text_of(logo->cget("border_color")); };
    // Phase 2 is the bright step: edge colour inside, white border. Phase 0 below goes back to the
    // base fill.
    panel()._vr_blink(2);
    EXPECT_EQ(fill(), c.bright);
    EXPECT_EQ(border(), "#ffffff");
    panel()._vr_blink(0);
    EXPECT_EQ(fill(), c.fill);
    // Opening writes the seen marks, after which nothing is new.
    MakerPanelWindow* win = open();
    ASSERT_NE(win, nullptr);
    // Seen now: the blink restarted at once and rests.
    panel()._vr_blink(2);
    EXPECT_EQ(fill(), c.fill);
    EXPECT_EQ(border(), c.bright);
    // A tile that is gone ends the chain.
    logo->destroy();
    // Emptied first, so an id found here afterwards would mean that the blink had set another
    // timer.
    window->_vr_blink_job.clear();
    panel()._vr_blink(0);
    EXPECT_TRUE(window->_vr_blink_job.empty());
}

TEST_F(MakerPanelWindowTest, ANewsPictureOpensThePanelOnceForAnAdministrator) {
    // Counts all the panels among the window's children, so a second one would be noticed.
    const auto panels = [&] {
        int n = 0;
        for (const auto& child : window->children()) n += dynamic_cast<MakerPanelWindow*>(child.get()) != nullptr;
        return n;
    };
    cashier();
    panel()._news_popup();
    // The condition never holds, so this simply runs the event loop for 300 ms, time in which a
    // wrong popup could appear.
    run_until([] { return false; }, 300, 5);
    EXPECT_EQ(panels(), 0);
    // A cashier's call leaves the mark alone, so the administrator still gets the popup.
    EXPECT_EQ(meta("vr_news_popped"), "");
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    // The newest picture is 7, above both the seen mark 5 and the unwritten popped mark.
    panel()._news_popup();
    EXPECT_EQ(meta("vr_news_popped"), "7");  // marked before anything is shown
    EXPECT_EQ(panels(), 0);                    // the pictures come first
    ASSERT_TRUE(run_until([&] { return panels() == 1; }, 20000, 5));
    // Picture 6 had to be fetched before the panel opened; 7 was in the cache.
    EXPECT_EQ(site.gets("/p6.png"), 1);
    panel()._news_popup();  // the same news again: nothing
    run_until([] { return false; }, 300, 5);
    EXPECT_EQ(panels(), 1);
}

TEST_F(MakerPanelWindowTest, ThePingOfTheShopsComputerStoresTheReplyAndTheLogoBlinksForIt) {
    // The ping needs the real services, so they replace the fake ones from SetUp.
    window->set_net_services(std::make_unique<LanServerServices>(*window));
    // A known start value: the wait below ends when the reply has replaced it. The debt is emptied
    // too, so what is found later came from the ping.
    store().set_meta("vr_news", "[]");
    store().set_meta("vr_debt", "");
    store().set_meta("chat_token", "t");
    // The id and the sum arrive as texts and must be stored as numbers.
    site.reply(R"({"news": [{"id": "12", "title": "Yeni menyu", "image": ")" + site.url("/p6.png") +
               R"("}], "debt": {"amount": "19.999", "note": "Abunə"}, "chat_unread": 3})");
    auto* logo = window->make<ui::Frame>(Record{{"width", 40}, {"height", 40}, {"border_width", 1}});
    window->bars()._vr_logo = WidgetRef{logo, logo->path()};
    window->service_ticks()._panel_ping();
    // The reply comes back through the event loop, so the stored value is watched instead of read
    // at once.
    ASSERT_TRUE(run_until([&] { return meta("vr_news") != "[]"; }, 20000, 5));
    ASSERT_EQ(site.pings().size(), 1u);
    EXPECT_EQ(Record::parse(site.pings()[0].body)["app"], "market");
    const Record news = Record::parse(meta("vr_news"));
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]["id"], 12);
    EXPECT_EQ(news[0]["image"], site.url("/p6.png"));
    // "19.999" is rounded to two decimals, which gives 20.0.
    EXPECT_EQ(Record::parse(meta("vr_debt"))["amount"], 20.0);
    EXPECT_EQ(meta("chat_unread"), "3");
    EXPECT_FALSE(panel()._vr_debt_shown().is_null());
    // Something is new: the blink's bright step shows a white border.
    panel()._vr_blink(2);
    EXPECT_EQ(text_of(logo->cget("border_color")), "#ffffff");
}

TEST_F(MakerPanelWindowTest, ThePanelInTheDarkAppearance) {
    ui::set_appearance_mode("dark");
    // A new panel for each tab, so each picture shows a tab as it looks right after being chosen.
    for (int tab = 0; tab < 3; ++tab) {
        MakerPanelWindow* win = open();
        ASSERT_NE(win, nullptr);
        win->select(tab);
        loop::settle();
        loop::screenshot("maker_panel_dark_" + std::to_string(tab), win->path());
        win->destroy();
        loop::settle();
    }
}

// The unread replies at opening: the strip over the tabs with its "Oxu" button that closes
// the panel and opens the chat, and the Contact tab's counter; for an administrator only,
// and only while the program can open the chat.
TEST_F(MakerPanelWindowTest, UnreadRepliesShowAStripAndTheContactCounterForAnAdministrator) {
    // Without the debt its strip is gone and the chat strip stands alone over the tabs.
    store().set_meta("vr_debt", "");
    int chats = 0;
    // The panel's own open_chat is not set here, so the button has to reach the window's opener.
    window->chat_window_opener = [&] { ++chats; };
    panel().chat_unread = [] { return 3; };
    MakerPanelWindow* win = open("contact");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->tabs()[2], "💬  Əlaqə  (3)");
    EXPECT_TRUE(varokan::testing::shows_text(win, "💬  Varokan sizə cavab yazıb (3)"));
    EXPECT_TRUE(varokan::testing::shows_text(win->body(), "Varokan-ya yaz  •  3 yeni cavab"));
    loop::screenshot("maker_panel_chat_strip", win->path());
    ui::Button* read = button(win, "Oxu");
    ASSERT_NE(read, nullptr);
    read->invoke();
    loop::settle();
    EXPECT_EQ(chats, 1);
    EXPECT_FALSE(panel_shown());

    // An administrator whose program cannot open the chat still sees the counter but gets no
    // strip; a cashier gets neither. A count of -4 is treated like 0.
    struct Case {
        bool admin, opener;
        int unread;
        bool strip;
        std::string contact_tab;
    } cases[] = {
        {true, true, 0, false, CONTACT_TAB},
        {true, true, -4, false, CONTACT_TAB},
        {true, false, 3, false, "💬  Əlaqə  (3)"},
        {false, true, 3, false, CONTACT_TAB},
    };
    for (const Case& c : cases) {
        // The cashier stays signed in for the following cases, so the case with admin false must
        // remain the last one.
        if (!c.admin) cashier();
        // An empty function means that the program has no way to open the chat.
        window->chat_window_opener = c.opener ? std::function<void()>([&] { ++chats; }) : nullptr;
        // The count is copied into the function, which outlives this pass of the loop.
        panel().chat_unread = [n = c.unread] { return n; };
        MakerPanelWindow* w = open("contact");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(button(w, "Oxu") != nullptr, c.strip) << c.unread;
        EXPECT_EQ(w->tabs()[2], c.contact_tab) << c.unread;
        // The chat card depends on the role and the opener alone; it is there with no unread
        // replies as well.
        EXPECT_EQ(varokan::testing::shows_text(w->body(), "Varokan-ya yaz"), c.admin && c.opener) << c.unread;
        w->destroy();
        loop::settle();
    }
}

// With the real net services the count is the stored "chat_unread" of this computer.
TEST_F(MakerPanelWindowTest, TheStoredUnreadCountReachesTheStripAndTheNews) {
    // The fake services from SetUp would not read the stored count.
    window->set_net_services(std::make_unique<LanServerServices>(*window));
    window->chat_window_opener = [] {};
    store().set_meta("chat_unread", "5");
    MakerPanelWindow* win = open("contact");
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(varokan::testing::shows_text(win, "💬  Varokan sizə cavab yazıb (5)"));
    // Once the panel marked the news and the offer seen, only the replies are new.
    EXPECT_TRUE(vr_has_new(panel().news_context()));
    store().set_meta("chat_unread", "0");
    EXPECT_FALSE(vr_has_new(panel().news_context()));
    win->destroy();
    // A stored text that is no number counts as no replies, and the tab keeps its plain name.
    store().set_meta("chat_unread", "yox");
    win = open("contact");
    EXPECT_EQ(win->tabs()[2], CONTACT_TAB);
}

}  // namespace
}  // namespace varokan::app
