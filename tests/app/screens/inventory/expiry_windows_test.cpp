// The expiry panel and the window "Son tarixlər" in the retail window: which goods each
// lists and how, the day presets and the warning window they keep, a date cleared with its
// audit row, the product card opened from a row, the split window from the stock screen's
// expiry card, and a store that cannot answer.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/screens/inventory/expiry_panel.h"
#include "app/screens/inventory/expiry_rows.h"
#include "app/screens/inventory/expiry_split_window.h"
#include "app/screens/inventory/inventory_screen.h"
#include "tests/app/screens/inventory/stock_windows_fixture.h"
#include "tests/app/widget_walk.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::stock_test {
namespace {

class ExpiryWindowsTest : public StockWindowsTest {
  protected:
    // The dates sit on the edges of the lists: yesterday, today, and 30 and 31 days ahead. Two
    // products share the 30th day to test the order of equal dates, and Kefir is added before Bal
    // so that insertion order would give the wrong result.
    void SetUp() override {
        StockWindowsTest::SetUp();
        today = add("Qatıq", 2, 0, {{"expiry", days_from_today(0)}, {"barcode", "4760001"}});
        yesterday = add("ayran", 3, 0, {{"expiry", days_from_today(-1)}, {"cost", nullptr}});
        month = add("Kefir", 4, 0, {{"expiry", days_from_today(30)}});
        later = add("Pendir", 5, 0, {{"expiry", days_from_today(31)}});
        same_day = add("Bal", 1, 0, {{"expiry", days_from_today(30)}});
        add("Boş", 0, 0, {{"expiry", days_from_today(1)}});
        // Writes a date that is no calendar day directly into the table. Neither this product nor
        // the sold-out one below, both with no stock, appears in any list the tests expect.
        db().conn().run("UPDATE products SET expiry = '2025-13-45' WHERE name = 'Boş'");
        add("Satılmış", 0, 0, {{"expiry", days_from_today(2)}});
    }
    // Without a preset the panel starts from the stored warning window. With one it shows that
    // number of days instead.
    std::shared_ptr<ExpiryPanel> panel(std::optional<int> preset = {}) {
        auto p = ExpiryPanel::_expiry_panel(*window, preset);
        loop::settle();
        return p;
    }
    void choose(ExpiryPanel& p, const std::string& label) {
        // What a click on a segment does: it selects the label and refills.
        p.preset_var->set(label);
        p.fill();
        loop::settle();
    }
    std::string meta() { return text_of(db().get_meta(EXPIRY_DAYS_KEY)); }
    std::string today, yesterday, month, later, same_day;
};

TEST_F(ExpiryWindowsTest, PanelPresetsKeepTheWarningWindowOnlyWhenChosen) {
    db().set_meta(EXPIRY_DAYS_KEY, "14");
    EXPECT_EQ(_exp_days(*window), 14);
    auto p = panel();
    EXPECT_EQ(p->preset_var->get(), "14 gün");
    EXPECT_EQ(p->tree->items(), (Texts{yesterday, today}));
    EXPECT_EQ(meta(), "14");
    // The stored form is year-month-day, so the day is cut from position 8, the month from 5 and
    // the year from 0. This product has no cost, hence the value 0.00.
    EXPECT_EQ(p->tree->values(yesterday),
              (Texts{"ayran", "Digər", "", "3 ədəd", days_from_today(-1).substr(8, 2) + "." +
                                                         days_from_today(-1).substr(5, 2) + "." +
                                                         days_from_today(-1).substr(0, 4),
                     "keçib (1 gün)", "0.00 ₼"}));
    EXPECT_EQ(ui::split_list(p->tree->call("item", {yesterday, "-tags"})).front(), "old");
    EXPECT_EQ(ui::split_list(p->tree->call("item", {today, "-tags"})).front(), "near");
    // The whole 3.00 comes from today's product, as yesterday's has no cost and adds nothing.
    EXPECT_EQ(text_of(p->info->cget("text")).rfind("2 mal  •  keçib: 1  •  maya dəyəri ilə 3.00 ₼.", 0), 0u);

    // Choosing the past goods only filters the list. It is not a number of days, so the stored 14
    // stays.
    choose(*p, "Keçənlər");
    EXPECT_EQ(p->tree->items(), Texts{yesterday});
    EXPECT_EQ(meta(), "14");
    choose(*p, "30 gün");
    // Same dates in name order, letter case aside.
    EXPECT_EQ(p->tree->items(), (Texts{yesterday, today, same_day, month}));
    EXPECT_EQ(meta(), "30");
    ui::Tk::get().call({"event", "generate", p->tree->path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(ExpiryPanel::open_now(), nullptr);

    // A caller's preset is shown but not kept until the user refills.
    db().set_meta(EXPIRY_DAYS_KEY, "3");
    auto q = panel(7);
    EXPECT_EQ(q->preset_var->get(), "7 gün");
    EXPECT_EQ(meta(), "3");
    // Refilling is what stores the shown preset: the setting goes from 3 to 7 here, not when the
    // panel opened.
    q->fill();
    EXPECT_EQ(meta(), "7");
    q->close();
}

TEST_F(ExpiryWindowsTest, ClearingADateIsAskedAuditedAndLeavesTheList) {
    auto p = panel(30);
    p->tree->select_only(month);
    // The answers are used in turn: the first clear_sel() is refused and must leave the date
    // alone, the second is accepted.
    dialogs->answers = {false, true};
    p->clear_sel();
    EXPECT_EQ(dialogs->questions.back(), "Son tarix|\"Kefir\" — son tarix silinsin (izlənməsin)?");
    EXPECT_EQ(text_of(db().conn().scalar("SELECT expiry FROM products WHERE id = ?", {month})), days_from_today(30));
    // The row is still focused after the refusal, so it needs no new selection.
    p->clear_sel();
    EXPECT_EQ(text_of(db().conn().scalar("SELECT expiry FROM products WHERE id = ?", {month})), "");
    EXPECT_EQ(audit("Son tarix silindi"), Texts{"Kefir"});
    EXPECT_EQ(p->tree->items(), (Texts{yesterday, today, same_day}));
    // Nothing focused: the buttons do nothing and say nothing.
    p->tree->call("focus", {""});
    const size_t asked = dialogs->questions.size();
    p->clear_sel();
    p->open_sel();
    EXPECT_EQ(dialogs->questions.size(), asked);
    EXPECT_TRUE(opened.empty());

    // A double click opens the product card; its save refills the panel.
    double_click(*p->tree, today, "n");
    ASSERT_EQ(opened, Texts{today});
    // The new date lies beyond the panel's 30 days, so the product must drop out once the list is
    // read again.
    db().update_product(today, Record{{"expiry", days_from_today(60)}});
    ASSERT_TRUE(on_saved);
    // The test plays the product card's part and calls the save callback itself, which is what
    // makes the panel refill.
    on_saved(today);
    loop::settle();
    EXPECT_EQ(p->tree->items(), (Texts{yesterday, same_day}));
    ASSERT_NE(p->writeoff_btn, nullptr);
    p->close();

    // Takes away every view but the dashboard before a new panel is built. The write-off button
    // must then be missing, and its pointer is null.
    window->views = {"dashboard"};
    auto cashier = panel();
    EXPECT_EQ(cashier->writeoff_btn, nullptr);
    cashier->close();
}

TEST_F(ExpiryWindowsTest, TheExpiryCardOpensTheSplitWindowForThirtyDays) {
    window->_navigate("inventory");
    loop::settle();
    // The cast is to a reference, so it throws if the navigation ended on another screen.
    auto& screen = dynamic_cast<InventoryScreen&>(*window->current_screen());
    ui::Label* card = nullptr;
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(window->content_parent()))
        if (l->cget("text") == "⏰  Son tarix (30 gün)") card = l;
    ASSERT_NE(card, nullptr) << screen.figures.soon;
    ui::Tk::get().call({"event", "generate", card->path(), "<Button-1>"});
    loop::settle();
    auto w = ExpirySplitWindow::open_now();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text_of(w->headings[0]->cget("text")), "⏳  30 gün içində bitənlər — 3 mal");
    EXPECT_EQ(text_of(w->headings[1]->cget("text")), "⛔  Son tarixi keçmiş mallar — 1 mal");
    // Ordered by date and then by name. The product 31 days away is left out, and yesterday's is
    // in the second table.
    EXPECT_EQ(w->tables[0]->items(), (Texts{today, same_day, month}));
    EXPECT_EQ(w->tables[0]->values(today)[4], "bu gün bitir");
    EXPECT_EQ(w->tables[0]->values(month)[4], "30 gün qalıb");
    EXPECT_EQ(w->tables[1]->values(yesterday)[4], "keçib (1 gün)");
    double_click(*w->tables[1], yesterday, "n");
    EXPECT_EQ(opened, Texts{yesterday});
    w->close();
    loop::settle();

    // Nothing near: both sections show the placeholder, which opens nothing.
    db().conn().run("UPDATE products SET expiry = ''");
    // The update above went past the store's own methods, so the products have to be loaded again
    // for the store to know the empty dates.
    db().reload_products();
    auto empty = ExpirySplitWindow::_expiry_split_window(*window, 7);
    loop::settle();
    EXPECT_EQ(text_of(empty->headings[0]->cget("text")), "⏳  7 gün içində bitənlər — 0 mal");
    EXPECT_EQ(empty->tables[1]->items(), Texts{"_none"});
    double_click(*empty->tables[1], "_none", "n");
    // Still only the earlier product: the double click on the placeholder added nothing.
    EXPECT_EQ(opened, Texts{yesterday});
    empty->close();
    loop::settle();
}

// A store whose expiry list cannot be read.
class ExpiryFailingStore : public DataStore {
  public:
    using DataStore::DataStore;
    Records expiring_products(const Record& days) override {
        if (failing) throw std::runtime_error("disk I/O error");
        return DataStore::expiring_products(days);
    }
    // True from the start, so the very first reading of the list fails. When it is false the call
    // goes through to the real store.
    bool failing = true;
};

TEST_F(ExpiryWindowsTest, AFailingStoreIsShownAndOpensNoWindow) {
    // Copied while the old store still exists, because the next line takes it away.
    const std::string path = db().db_path();
    // The old store is let go first, so that the same database file is not held by two stores at
    // once.
    window->replace_store(nullptr);
    window->replace_store(std::make_unique<ExpiryFailingStore>("market", path));
    // The number of child widgets before the attempts. The same number at the end proves that
    // neither window left a widget behind.
    const size_t children = window->children().size();
    EXPECT_EQ(ExpirySplitWindow::_expiry_split_window(*window, 30), nullptr);
    EXPECT_EQ(dialogs->messages, Texts{"error|Son tarixlər|Son tarixləri oxumaq alınmadı:\ndisk I/O error"});
    loop::settle();
    EXPECT_EQ(ExpirySplitWindow::open_now(), nullptr);
    // The panel neither: no half-built window stays behind.
    EXPECT_EQ(ExpiryPanel::_expiry_panel(*window, 7), nullptr);
    EXPECT_EQ(dialogs->messages.back(), "error|Son istifadə tarixi|Siyahını oxumaq alınmadı:\ndisk I/O error");
    loop::settle();
    EXPECT_EQ(ExpiryPanel::open_now(), nullptr);
    EXPECT_EQ(window->children().size(), children);
}

class ExpiryPictures : public ExpiryWindowsTest {};

TEST_F(ExpiryPictures, LightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        // The mode is set before either window is built, so both are drawn in its colours from the
        // start.
        ui::set_appearance_mode(mode);
        auto p = panel(30);
        picture(p->win->path(), std::string("expiry_panel_") + mode);
        p->close();
        auto w = ExpirySplitWindow::_expiry_split_window(*window, 30);
        picture(w->win->path(), std::string("expiry_split_") + mode);
        w->close();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app::stock_test
