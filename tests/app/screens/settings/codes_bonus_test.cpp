// The codes and bonus pages under a real window: codes set and cleared, the F9 switches and
// their audit line, the credit card left out while credit is switched off; the Admin card
// stored only once a printer took it (label printer failing, receipt printer taking it;
// both failing: the old card stays in force); the bonus numbers with the minimum receipt
// kept to the qəpik, the sellers, and the gift-card switch changing the menu at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/kits/settings_kit.h"
#include "app/main_window.h"
#include "app/screens/settings/sale_rules/admin_card.h"
#include "app/screens/settings/sale_rules/bonus_page.h"
#include "app/screens/settings/sale_rules/codes_page.h"
#include "store/guarded_meta.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/settings/page_on_window.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/textbox.h"

namespace varokan::app {
namespace {

// Drives the codes page and the bonus page inside a real main window, on a store of the test's own
// and with an Admin signed in. Each test opens a page, fills its widgets or flips its variables,
// then calls save() or the page's own handler, and reads the outcome back through meta() and
// audits(). The fake dialogs answer from a queue, so an answer has to be pushed before the press
// that asks. Whatever decides which cards a page shows must be stored before open_page() runs.
// Opening a page again gives a fresh one, whose starting values come from the store.
class PageTest : public varokan::testing::WindowFixture<MainWindow>,
                 protected testing_pages::PageOnWindow {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->geometry("1280x900");
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
    }
    void TearDown() override {
        // The page sits on the window, so it is closed before the base fixture's teardown runs.
        close_page();
        WindowFixture::TearDown();
    }
    // Precondition: the window's shop store is a DataStore, because the result of the cast is
    // dereferenced at once.
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    // The default "∅" marks a key that was never written, which keeps it apart from a key stored
    // as an empty string.
    std::string meta(const std::string& key) { return text_of(db().get_meta(key, "∅")); }
    // Counts over the whole log, so expectations within one test are running totals: 1 after the
    // first change, 2 after the second.
    int64_t audits(const std::string& action) {
        return db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action}).get<int64_t>();
    }
    // `before` receives the page, which lets a test put in its own printers or publisher.
    template <class Page>
    Page& open_page(const std::function<void(Page&)>& before = {}) {
        return open_on<Page>(*window, "", before);
    }
    // The masked entry of the code row with the placeholder `ph`.
    ui::Entry* code_entry(const std::string& ph) {
        // The search starts at the body of the open page, so an entry must be looked up again
        // after the page is reopened. The placeholder has to match exactly; without a match the
        // result is null.
        for (ui::Entry* e : varokan::testing::widgets_under<ui::Entry>(body))
            if (text_of(e->cget("placeholder_text")) == ph) return e;
        return nullptr;
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(PageTest, CodesAreSetAndClearedAndTheF9SwitchesAuditAChange) {
    CodesPage& p = open_page<CodesPage>();
    EXPECT_EQ(kit->_set_savers.size(), 6u);
    EXPECT_FALSE(p.credit_var.on());  // a new shop has sold nothing on credit
    EXPECT_TRUE(p.qty_var.on());      // cartdel_qty missing counts as on
    // The spaces around the code are dropped before it is stored: the check below succeeds with
    // plain "4521".
    code_entry("məs. 4521")->insert("0", " 4521 ");
    // Four characters but not four digits, so this code is refused.
    code_entry("məs. 1234")->insert("0", "12a4");
    p.ret_var.set_on(true);
    // A refused code does not hold back the other savers: the return code, the F9 pair and the
    // quantity switch checked below are all stored by this same save.
    EXPECT_EQ(save(), "✗ Silmə kodu: ən azı 4 rəqəm olmalıdır");
    EXPECT_FALSE(loop::screenshot("codes_page_saved").empty());
    EXPECT_EQ(db().check_return_code("4521"), true);
    EXPECT_EQ(db().pos_code_set("cartdel"), false);
    EXPECT_EQ(code_entry("məs. 1234")->get(), "12a4");  // kept for correcting
    EXPECT_EQ(meta("cashier_return"), "1");
    EXPECT_EQ(meta("cashier_return_code"), "");
    EXPECT_EQ(meta("pos_credit"), "0");  // the derived default fixed
    EXPECT_EQ(meta("cartdel_qty"), "1");
    EXPECT_EQ(audits("Kassir qaytarması (F9)"), 1);
    save();  // the pair still differs from the opening one
    EXPECT_EQ(audits("Kassir qaytarması (F9)"), 2);

    // Clearing: "✕" asks and clears at once.
    open_page<CodesPage>();
    ui::Entry* entry = code_entry("məs. 4521");
    ASSERT_NE(entry, nullptr);
    // Only the entry's own row is searched, so a "✕" elsewhere on the page cannot be pressed by
    // mistake.
    ui::Widget* row = entry->parent();
    ui::Button* clear = nullptr;
    for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(row))
        if (text_of(b->cget("text")) == "✕") clear = b;
    ASSERT_NE(clear, nullptr);
    dialogs->answers.push_back(true);
    clear->invoke();
    // The hash is already empty here, before save() is called.
    EXPECT_EQ(meta("return_code_hash"), "");
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    // The reopened page started from the stored pair, so this save sees no difference and the
    // total stays at 2.
    EXPECT_EQ(audits("Kassir qaytarması (F9)"), 2);  // unchanged pair: no line
}

TEST_F(PageTest, WithCreditSwitchedOffTheJournalTakesItsPlaceAndCreditIsLeftAlone) {
    // The second list names the services switched off. It is set before the page opens, because
    // the page chooses its cards then.
    db().set_service_toggles(Record::array(), Record::array({"credit"}));
    CodesPage& p = open_page<CodesPage>();
    // Two savers fewer than the six of the full page.
    EXPECT_EQ(kit->_set_savers.size(), 4u);
    ASSERT_NE(p.journal_card, nullptr);
    // Tk's "grid info" returns a dict; its -column entry shows that the journal card stands in the
    // first column.
    EXPECT_EQ(tk({"dict", "get", tk({"grid", "info", p.journal_card->path()}), "-column"}), "0");
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    // The key is still missing, whereas a save with the credit card present fixes it to "0" in the
    // test above.
    EXPECT_EQ(meta("pos_credit"), "∅");
}

TEST_F(PageTest, TheAdminCardIsStoredOnlyOnceAPrinterTookIt) {
    std::vector<std::vector<devices::EscposLine>> printed;
    std::string receipt_error;
    int label_tries = 0;
    // Everything is captured by reference, so a later change to receipt_error takes effect at the
    // next press without reopening the page.
    const auto printers = [&] {
        AdminCardPrinters p;
        p.label = [&](const Record&) {
            ++label_tries;
            throw std::runtime_error("Etiket printeri seçilməyib (Parametrlər → Etiket çapı).");
        };
        // An empty receipt_error means the printer takes the slip and its lines are kept for the
        // checks.
        p.receipt = [&](const std::vector<devices::EscposLine>& lines) {
            if (!receipt_error.empty()) throw std::runtime_error(receipt_error);
            printed.push_back(lines);
        };
        return p;
    };
    CodesPage& p = open_page<CodesPage>([&](CodesPage& page) { page.printers = printers; });
    EXPECT_EQ(text_of(p.card_row->_vr_sub->cget("text")), "kod yerinə barkodlu kart: yoxdur");
    p.make_card();
    EXPECT_TRUE(dialogs->questions.empty());  // no card yet: nothing asked
    // The label printer was tried once and threw; the slip then went to the receipt printer.
    EXPECT_EQ(label_tries, 1);
    ASSERT_EQ(printed.size(), 1u);
    // The number is read from the slip's barcode line, because the store holds no plain copy of it
    // to compare with.
    const std::string number = printed[0][3].text;
    EXPECT_EQ(printed[0][3].style, "BAR");
    EXPECT_EQ(printed[0][0].text, "ADMIN KARTI");
    EXPECT_EQ(printed[0][1].text, "Varokan");  // an empty business name
    EXPECT_EQ(db().check_return_code(number), true);
    EXPECT_EQ(text_of(p.card_row->_vr_sub->cget("text")), "çap olundu ✓");
    // No meta value contains the number in clear text, not even as part of a longer value.
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM meta WHERE value LIKE ?", {"%" + number + "%"}), 0);

    // Answered no: the old card stays.
    dialogs->answers.push_back(false);
    // A card exists now, so this press asks first, and the queued no ends it before anything is
    // printed.
    p.make_card();
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(db().check_return_code(number), true);

    // Both printers failing: nothing stored, the card on paper still works.
    receipt_error = "Çek printeri seçilməyib (Parametrlər → Çek printeri).";
    dialogs->answers.push_back(true);
    p.make_card();
    EXPECT_EQ(db().check_return_code(number), true);
    // The message carries the receipt printer's error, the last one met, not the label printer's.
    EXPECT_EQ(text_of(p.card_row->_vr_sub->cget("text")),
              "çap alınmadı, köhnə kart qüvvədədir (Çek printeri seçilməyib (Parametrlər → Çek "
              "printeri).)");
    EXPECT_FALSE(loop::screenshot("codes_admin_card_failed").empty());
    // Three presses so far, but only the one that stored a card left an audit line.
    EXPECT_EQ(audits("Admin kartı"), 1);

    // A cashier's press does nothing.
    window->set_signed_in_user(Record{{"username", "kassa1"}, {"role", "Kassir"}});
    // The receipt printer would take a slip again, so only the user's role can be what stops the
    // next press.
    receipt_error.clear();
    p.make_card();
    EXPECT_EQ(printed.size(), 1u);
}

TEST_F(PageTest, BonusNumbersKeepTheMinimumReceiptToTheQepikAndSellersAreKeptOnce) {
    BonusPage& p = open_page<BonusPage>();
    EXPECT_EQ(p.entries.at("customer_pct")->get(), "0");
    EXPECT_EQ(p.entries.at("customer_min")->get(), "0");
    EXPECT_FALSE(p.web_var.on());
    EXPECT_EQ(text_of(p.web_status->cget("text")).rfind("Söndürülüb", 0), 0u);
    // The field already holds "0"; without erasing it, inserting at the front would give "2,50".
    p.entries.at("customer_pct")->erase("0", "end");
    // A decimal comma is accepted and stored as a point: "2,5" becomes "2.5".
    p.entries.at("customer_pct")->insert("0", "2,5");
    p.entries.at("customer_min")->erase("0", "end");
    p.entries.at("customer_min")->insert("0", "12345.67");
    // Trimming comes before the cut to 120 characters. The other way round, the two leading spaces
    // would count and only 118 x's would remain.
    p.web_msg->insert("0", "  " + std::string(150, 'x') + "  ");
    // The blank line is dropped, "kassa 1" counts as a repeat of "Kassa 1" despite its case and
    // spaces, and the 50 letters are cut to 40.
    p.sellers->insert("1.0", "Kassa 1\n\n  kassa 1  \nKassa 2\n" + std::string(50, 'A'));
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_FALSE(loop::screenshot("bonus_page_saved").empty());
    EXPECT_EQ(meta("customer_bonus_pct"), "2.5");
    EXPECT_EQ(meta("customer_bonus_min"), "12345.67");
    EXPECT_EQ(meta("bonus_web_msg"), std::string(120, 'x'));
    EXPECT_EQ(db().sellers(), Record::array({"Kassa 1", "Kassa 2", std::string(40, 'A')}));

    BonusPage& again = open_page<BonusPage>();
    EXPECT_EQ(again.entries.at("customer_min")->get(), "12345.67");
    again.entries.at("cashier_pct")->erase("0", "end");
    // One above the upper limit of 50.
    again.entries.at("cashier_pct")->insert("0", "51");
    again.web_msg->erase("0", "end");
    again.web_msg->insert("0", "Həftəsonu 2× bonus");
    again.sellers->erase("1.0", "end");
    EXPECT_EQ(save(), "✗ Dəyər 0 ilə 50 arasında olmalıdır.");
    EXPECT_EQ(meta("bonus_web_msg"), "Həftəsonu 2× bonus");  // saved before the numbers
    EXPECT_EQ(db().sellers().size(), 3u);                     // the names wait for good numbers
    // An emptied percentage is not an error: the next save gets past it and complains about the
    // minimum receipt instead.
    again.entries.at("cashier_pct")->erase("0", "end");
    again.entries.at("customer_min")->erase("0", "end");
    again.entries.at("customer_min")->insert("0", "1000001");
    EXPECT_EQ(save(), "✗ Dəyər 0 ilə 1000000 arasında olmalıdır.");
}

TEST_F(PageTest, TheSwitchesOfTheBonusPageStoreAtOnceAndTheGiftSwitchChangesTheMenu) {
    int published = 0;
    bool published_off = false;
    BonusPage& p = open_page<BonusPage>([&](BonusPage& page) {
        // This publisher only notes the call and runs `done` at once, so nothing has to be waited
        // for.
        page.publish = [&](bool off, std::function<void()> done) {
            ++published;
            published_off = off;
            done();
        };
    });
    // The variable is set first because the handler, called by hand here, reads the new state from
    // it.
    p.web_var.set_on(true);
    p.bw_toggle();
    EXPECT_EQ(meta("bonus_web"), "1");
    EXPECT_EQ(published, 1);
    EXPECT_FALSE(published_off);
    EXPECT_EQ(text_of(p.web_status->cget("text")), "Açıqdır — ilk göndərmə bir neçə dəqiqəyə gedir.");
    p.web_var.set_on(false);
    p.bw_toggle();
    EXPECT_TRUE(published_off);
    EXPECT_EQ(audits("Bonus saytda"), 2);

    // The menu entry is closed at first, which shows that the switch alone opens it in the same
    // session.
    EXPECT_FALSE(window->_may_open("gift_cards"));
    p.gift_var.set_on(true);
    p.gift_toggle();
    EXPECT_EQ(meta("gift_cards"), "1");
    EXPECT_TRUE(window->_may_open("gift_cards"));
    EXPECT_EQ(audits("Hədiyyə kartları"), 1);
}

TEST_F(PageTest, WithTheCustomerBonusSwitchedOffItsValuesAreLeftAsStored) {
    // The values are stored while the service is still on; nullopt means they were accepted.
    ASSERT_EQ(db().save_bonus_settings("3", "50", "1"), std::nullopt);
    db().set_meta("bonus_web_msg", "köhnə");
    db().set_service_toggles(Record::array(), Record::array({"customer_bonus"}));
    BonusPage& p = open_page<BonusPage>();
    // The customer fields are not built at all: no map entry and a null message box, so saving
    // must do without them.
    EXPECT_EQ(p.entries.count("customer_pct"), 0u);
    EXPECT_EQ(p.web_msg, nullptr);
    p.entries.at("cashier_pct")->erase("0", "end");
    p.entries.at("cashier_pct")->insert("0", "4");
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    // The same save that changed the cashier percentage kept the customer's 3 and 50.
    EXPECT_EQ(meta("customer_bonus_pct"), "3");
    EXPECT_EQ(meta("customer_bonus_min"), "50");
    EXPECT_EQ(meta("bonus_web_msg"), "köhnə");
    EXPECT_EQ(meta("cashier_bonus_pct"), "4");
}

}  // namespace
}  // namespace varokan::app
