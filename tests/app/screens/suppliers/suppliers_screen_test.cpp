// The suppliers screen in the retail window: its toolbar per role, the table's columns and
// colours, the period figures against sums made by hand, the search over the rows read
// last, the remembered period, the refresh once the screen is gone, and the row tasks.
#include <algorithm>
#include <functional>

#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/periods/period_bar.h"
#include "app/screens/supplier_docs/reconciliation_window.h"
#include "app/screens/supplier_docs/supplier_docs_window.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "app/till_port.h"
#include "app/screens/suppliers/suppliers_screen.h"
#include "net/client_store.h"
#include "store/clock.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/glyph_fonts.h"
#include "tests/app/widget_walk.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "tests/app/table_rows.h"
#include "tests/store/supplier_rows.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app::suppliers_test {
namespace {

using varokan::testing::table_cells;
using varokan::testing::widgets_under;

// The window's store counting its supplier list reads; with `old_server` it answers as the
// client of a server too old for a period does.
class CountingStore : public DataStore {
  public:
    using DataStore::DataStore;
    Records list_suppliers(const Record& active_only, const Record& with_balance, const Record& start,
                           const Record& end) override {
        ++reads;
        if (old_server && (!start.is_null() || !end.is_null()))
            throw net::ServerOutdated("Server kompüterindəki proqram köhnədir (server v1.0, bu kompüter v2.0).");
        return DataStore::list_suppliers(active_only, with_balance, start, end);
    }
    int reads = 0;
    bool old_server = false;
};

class SuppliersScreenTest : public SuppliersTest {
  protected:
    void SetUp() override {
        SuppliersTest::SetUp();
        popups = &varokan::testing::install_fake_table_dialogs(window->tables());
    }
    // Puts a counting store on the same database in place of the window's.
    CountingStore& counting_store() {
        window->replace_store(nullptr);
        window->replace_store(std::make_unique<CountingStore>("market"));
        db().set_actor("admin1", "Aysel Quliyeva");
        return dynamic_cast<CountingStore&>(*window->shop_store());
    }
    SuppliersScreen* screen() { return dynamic_cast<SuppliersScreen*>(window->current_screen()); }
    SuppliersScreen& open() {
        open_suppliers();
        SuppliersScreen* s = screen();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // The shown buttons' texts that `keep` takes, left to right as they read on screen.
    std::vector<std::string> shown_buttons(const std::function<bool(ui::Button&, const std::string&)>& keep) {
        std::vector<std::pair<int, std::string>> at;
        for (ui::Button* b : widgets_under<ui::Button>(window->content_parent())) {
            const std::string text = text_of(b->cget("text"));
            if (b->mapped() && keep(*b, text)) at.emplace_back(b->root_x(), text);
        }
        std::sort(at.begin(), at.end());
        std::vector<std::string> texts;
        for (auto& [x, text] : at) texts.push_back(text);
        return texts;
    }
    // The toolbar: the tall buttons with a symbol.
    std::vector<std::string> toolbar() {
        return shown_buttons([](ui::Button& b, const std::string& text) {
            return b.height() >= 38 && text.find("  ") != std::string::npos;
        });
    }
    // The row of supplier `sid` as shown, or none.
    std::vector<std::string> row_of(const std::string& sid) {
        ListTable* t = screen()->sup_tree;
        for (const std::string& iid : t->items())
            if (iid == sid) return t->values(iid);
        return {};
    }
    // The summary cards' value texts, left to right.
    std::vector<std::string> cards() {
        std::vector<std::string> values;
        for (const auto& card : screen()->sup_sum->children()) {
            const auto labels = widgets_under<ui::Label>(card.get());
            values.push_back(labels.size() > 1 ? text_of(labels[1]->cget("text")) : "");
        }
        return values;
    }
    void type_search(const std::string& text) {
        ui::Entry* q = screen()->sup_q;
        q->erase("0", "end");
        q->insert("0", text);
        ASSERT_TRUE(loop::give_focus(q->entry_path()));
        ui::Tk::get().call({"event", "generate", q->entry_path(), "<KeyRelease>", "-keysym", "a"});
        loop::settle();
    }
    // The page of the content area that holds `w`.
    ui::Widget* page_of(ui::Widget* w) {
        while (w && w->parent() != window->content_parent()) w = w->parent();
        return w;
    }
    ui::Button* button_under(ui::Widget* w, const std::string& text) {
        for (ui::Button* b : widgets_under<ui::Button>(w))
            if (text_of(b->cget("text")) == text) return b;
        return nullptr;
    }
    varokan::testing::FakeTableDialogs* popups = nullptr;
};

TEST_F(SuppliersScreenTest, TheToolbarFollowsTheRole) {
    struct Case {
        const char* role;
        bool service;
        std::vector<std::string> reads;
    };
    const std::vector<Case> cases = {
        {"Admin", false, {"📥  Firmaları yüklə", "↩  Firmaya qaytarma", "📊  Hərəkət cədvəli", "💵  Firmaya ödəniş", "＋  Yeni firma"}},
        {"Super", true, {"📥  Firmaları yüklə", "↩  Firmaya qaytarma", "📊  Hərəkət cədvəli", "💵  Firmaya ödəniş", "＋  Yeni firma"}},
        {"Operator", false, {"↩  Firmaya qaytarma", "📊  Hərəkət cədvəli", "💵  Firmaya ödəniş", "＋  Yeni firma"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        sign_in("u1", c.role, "Aysel Quliyeva", c.service);
        if (std::find(window->allowed.begin(), window->allowed.end(), "suppliers") == window->allowed.end())
            window->allowed.push_back("suppliers");
        window->_navigate("dashboard");
        open();
        EXPECT_EQ(toolbar(), c.reads);
    }
}

TEST_F(SuppliersScreenTest, ColumnsAlignAndRowsAreColouredByWhatIsOwed) {
    const std::string owed = supplier("Alfa MMC", "050 111 22 33");
    const std::string ahead = supplier("Bravo");
    const std::string off = supplier("Cahan");
    supplier("Delta");
    receipt(owed, 10, 1.25);     // 12.50 owed
    payment(ahead, 40);          // an advance of 40
    receipt(off, 4, 2.0);
    ASSERT_TRUE(store().update_supplier(off, "Cahan", "", "", "", false).is_null());
    SuppliersScreen& s = open();
    ListTable& t = *s.sup_tree;
    std::vector<std::string> heads, anchors;
    for (const ColumnDef& c : t.columns()) {
        heads.push_back(t.call("heading", {c.id, "-text"}));
        anchors.push_back(t.call("column", {c.id, "-anchor"}));
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"Firmalar", "Mal qəbulu", "Ödəniş", "Qaytarılıb", "Borcumuz",
                                               "Telefon", "Ünvan"}));
    EXPECT_EQ(anchors, (std::vector<std::string>{"w", "center", "center", "center", "center", "center", "w"}));
    EXPECT_EQ(t.call("tag", {"configure", "debt", "-foreground"}), COLOR_RED);
    EXPECT_EQ(t.call("tag", {"configure", "adv", "-foreground"}), COLOR_EMERALD);
    EXPECT_EQ(t.call("tag", {"configure", "off", "-foreground"}), window->look()._muted());
    // Active ones first by name, the inactive one last.
    EXPECT_EQ(t.items(), (Texts{owed, ahead, text_of(s._sup_rows()->at(2)["id"]), off}));
    EXPECT_EQ(row_of(owed), (std::vector<std::string>{"Alfa MMC", "12.50 ₼", "—", "—", "12.50 ₼",
                                                      "050 111 22 33", "—"}));
    EXPECT_EQ(row_of(ahead)[4], "-40.00 ₼");
    const auto tags = [&](const std::string& iid) { return t.call("item", {iid, "-tags"}); };
    EXPECT_EQ(tags(owed), "debt");
    EXPECT_EQ(tags(ahead), "adv odd");
    EXPECT_EQ(tags(off), "off odd");  // owes 8 but is switched off
    // The inactive supplier's debt still counts.
    EXPECT_EQ(cards(), (std::vector<std::string>{"4", "20.50 ₼", "40.00 ₼"}));
    loop::wait(250);
    loop::screenshot("suppliers_screen_market", window->path());
}

// Documents before, inside and after this month; the figures of "Bu ay" and "Hamısı"
// against sums worked out by hand.
TEST_F(SuppliersScreenTest, PeriodFiguresAreThePeriodsAndTheDebtIsAtItsEnd) {
    const std::string sid = supplier("Alfa MMC");
    const std::string idle = supplier("Bravo");
    const auto at = [](int month, int day) { return local_time(2026, month, day, 10, 0, 0); };
    set_fake_now(at(11, 20));
    receipt(sid, 100, 2.0, 50);  // 200 bought, 50 paid with it
    payment(sid, 30);
    varokan::testing::insert_supplier_return(db(), "ret-nov", "2026-11-21T09:00:00", sid, 15);
    set_fake_now(at(12, 5));
    receipt(sid, 40, 2.5, 0);  // 100 bought
    payment(sid, 20, "Kart");
    payment(sid, 5.55);
    varokan::testing::insert_supplier_return(db(), "ret-dec", "2026-12-06T09:00:00", sid, 12.25);
    varokan::testing::insert_supplier_return(db(), "ret-void", "2026-12-06T10:00:00", sid, 99,
                                             Record{{"status", "cancelled"}});
    set_fake_now(at(12, 29));
    SuppliersScreen& s = open();
    // All time: 300 bought, 105.55 paid, 27.25 returned, 167.20 owed.
    EXPECT_EQ(s.sup_range->mode, "all");
    EXPECT_EQ(row_of(sid), (std::vector<std::string>{"Alfa MMC", "300.00 ₼", "105.55 ₼", "27.25 ₼", "167.20 ₼",
                                                     "—", "—"}));
    EXPECT_EQ(row_of(idle), (std::vector<std::string>{"Bravo", "—", "—", "—", "—", "—", "—"}));
    s.sup_range->pick("month");
    loop::settle();
    // December: 100 bought, 25.55 paid, 12.25 returned; the debt is the one at the end.
    EXPECT_EQ(row_of(sid), (std::vector<std::string>{"Alfa MMC", "100.00 ₼", "25.55 ₼", "12.25 ₼", "167.20 ₼",
                                                     "—", "—"}));
    // Up to the last of November: the debt then was 200 − 80 − 15.
    s.sup_range->e1->erase("0", "end");
    s.sup_range->e1->insert("0", "01.11.2026");
    s.sup_range->e2->erase("0", "end");
    s.sup_range->e2->insert("0", "30.11.2026");
    s.sup_range->custom();
    loop::settle();
    EXPECT_EQ(row_of(sid), (std::vector<std::string>{"Alfa MMC", "200.00 ₼", "80.00 ₼", "15.00 ₼", "105.00 ₼",
                                                     "—", "—"}));
    EXPECT_EQ(cards(), (std::vector<std::string>{"2", "105.00 ₼", "0.00 ₼"}));
    // A day that cannot be read keeps the list as it was; the bar says why.
    s.sup_range->e2->erase("0", "end");
    s.sup_range->e2->insert("0", "31.13.2026");
    s.sup_range->custom();
    loop::settle();
    EXPECT_EQ(row_of(sid)[4], "105.00 ₼");
    EXPECT_NE(text_of(s.sup_range->err->cget("text")), "");
    set_fake_now(std::nullopt);
}

TEST_F(SuppliersScreenTest, SearchNarrowsTheRowsReadLastWithoutReadingAgain) {
    const std::string alfa = supplier("Alfa MMC", "050 123 45 67");
    supplier("bravo süd", "055 765 43 21");
    receipt(alfa, 10, 1.25);
    CountingStore& counted = counting_store();
    SuppliersScreen& s = open();
    const int reads = counted.reads;
    // Written behind the screen's back: the search does not see it until a reload.
    varokan::testing::insert_supplier(db(), "late", "Alfa Yeni");
    payment(alfa, 2.5);
    s.sup_tree->select_only(alfa);
    type_search("ALFA");
    EXPECT_EQ(s.sup_tree->items(), Texts{alfa});
    EXPECT_EQ(s.sup_tree->selection(), Texts{alfa});  // kept through the refill
    EXPECT_EQ(row_of(alfa)[2], "—");
    EXPECT_EQ(cards(), (std::vector<std::string>{"1", "12.50 ₼", "0.00 ₼"}));
    type_search("050");
    EXPECT_EQ(s.sup_tree->items(), Texts{alfa});
    type_search("yoxdur");
    EXPECT_TRUE(s.sup_tree->items().empty());
    EXPECT_EQ(cards(), (std::vector<std::string>{"0", "0.00 ₼", "0.00 ₼"}));
    EXPECT_EQ(s._sup_names.size(), 2u);  // every supplier read, whatever the search
    // "✕" empties the search and shows the cached rows again.
    ui::Button* clear = button_under(window->content_parent(), "✕");
    ASSERT_NE(clear, nullptr);
    clear->invoke();
    loop::settle();
    EXPECT_EQ(s.sup_q->get(), "");
    EXPECT_EQ(s.sup_tree->items().size(), 2u);
    EXPECT_EQ(counted.reads, reads);
    // A refresh from another window reads the store again.
    _suppliers_refresh(*window);
    loop::settle();
    EXPECT_EQ(s.sup_tree->items().size(), 3u);
    EXPECT_EQ(row_of(alfa)[2], "2.50 ₼");
}

TEST_F(SuppliersScreenTest, ThePeriodIsRememberedAndTheSearchIsNot) {
    const std::string sid = supplier("Alfa MMC");
    set_fake_now(local_time(2026, 11, 3, 10, 0, 0));
    receipt(sid, 10, 1.0);
    set_fake_now(local_time(2026, 12, 3, 10, 0, 0));
    receipt(sid, 5, 1.0);
    SuppliersScreen& first = open();
    first.sup_range->pick("month");
    type_search("alfa");
    window->_navigate("dashboard");
    loop::settle();
    SuppliersScreen& again = open();
    EXPECT_EQ(again.sup_range->mode, "month");
    EXPECT_EQ(again.sup_q->get(), "");
    EXPECT_EQ(row_of(sid)[1], "5.00 ₼");
    EXPECT_EQ(row_of(sid)[4], "15.00 ₼");
    set_fake_now(std::nullopt);
}

TEST_F(SuppliersScreenTest, ARefreshOnceTheScreenIsGoneDoesNothing) {
    supplier("Alfa MMC");
    CountingStore& counted = counting_store();
    open();
    EXPECT_NE(SuppliersScreen::live(*window), nullptr);
    window->_navigate("dashboard");
    loop::settle();
    EXPECT_EQ(SuppliersScreen::live(*window), nullptr);
    supplier("Bravo");
    const int reads = counted.reads;
    _suppliers_refresh(*window);
    _suppliers_refresh(*window, false);
    loop::settle();
    EXPECT_EQ(counted.reads, reads);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

// Every sign at the front of a task, on the screen and in the supplier's documents
// window, is in a font of this machine: none shows as a box.
TEST_F(SuppliersScreenTest, EveryTaskSignIsDrawnByAnInstalledFont) {
    const std::string sid = supplier("Alfa MMC");
    SuppliersScreen& s = open();
    std::vector<std::string> texts = varokan::testing::row_menu_labels(*s.sup_tree, *popups, sid);
    for (const std::string& t : varokan::testing::texts_under(window->content_parent())) texts.push_back(t);
    _supplier_docs_window(*window, sid);
    loop::settle();
    const std::shared_ptr<SupplierDocsWindow> docs = SupplierDocsWindow::open_now();
    ASSERT_TRUE(docs);
    for (const std::string& t : varokan::testing::texts_under(docs->win)) texts.push_back(t);
    docs->close();
    loop::settle();
    EXPECT_EQ(varokan::testing::undrawable(texts), std::vector<std::string>{});
}

TEST_F(SuppliersScreenTest, RowMenuAndBarOfferTheSameTasks) {
    const std::string sid = supplier("Alfa MMC");
    supplier("Bravo");
    SuppliersScreen& s = open();
    const std::vector<std::string> tasks{"📄  Sənədlər", "💵  Ödəniş",   "📋  Ödənişlər (düzəlt)", "👁  Üzləşmə aktı",
                                         "↩  Qaytar",    "✏️  Düzəlt", "🗑  Sil"};
    EXPECT_EQ(varokan::testing::row_menu_labels(*s.sup_tree, *popups, sid), tasks);
    EXPECT_EQ(s.sup_tree->selection(), Texts{sid});
    ui::Widget* bar = nullptr;
    for (ui::Button* b : widgets_under<ui::Button>(window->content_parent()))
        if (text_of(b->cget("text")) == "📥  Excel") bar = b;
    ASSERT_NE(bar, nullptr);
    std::map<std::string, std::string> colour;
    const std::vector<std::string> shown = shown_buttons([&](ui::Button& b, const std::string& text) {
        colour[text] = text_of(b.cget("text_color"));
        return std::find(tasks.begin(), tasks.end(), text) != tasks.end();
    });
    EXPECT_EQ(shown, tasks);
    EXPECT_EQ(colour["💵  Ödəniş"], COLOR_EMERALD);
    EXPECT_EQ(colour["🗑  Sil"], COLOR_RED);
    EXPECT_EQ(colour["✏️  Düzəlt"], window->look()._text());
    // "✏️  Düzəlt" from the bar opens the card of the focused row; a double click too.
    button_under(window->content_parent(), "✏️  Düzəlt")->invoke();
    loop::settle();
    const std::string card = toplevel_titled("Firmanı redaktə et");
    ASSERT_NE(card, "");
    ui::Tk::get().call({"destroy", card});
    loop::settle();
    // The statement of the focused row, and a return to it in the stock documents editor.
    button_under(window->content_parent(), "👁  Üzləşmə aktı")->invoke();
    loop::settle();
    auto statement = ReconciliationWindow::open_now();
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement->output_name(), "uzlesme_Alfa MMC");
    statement->close();
    loop::settle();
    window->allowed.push_back("stockdocs");
    button_under(window->content_parent(), "↩  Qaytar")->invoke();
    loop::settle();
    EXPECT_EQ(window->view_now(), "stockdocs");
    EXPECT_EQ(window->memory().sd._sd_last_supplier, "Alfa MMC");
    EXPECT_EQ(window->memory().sd.sd_kind.value_or(""), "supplier_return");
    window->_navigate("suppliers");
    loop::settle();
    SuppliersScreen& again = *SuppliersScreen::live(*window);
    again.sup_tree->select_only(sid);
    // With no row chosen the bar says so. The bar is the new page's: the page left before is
    // torn down a moment after the new one is built and may still hold its own.
    ui::Tk::get().call({again.sup_tree->path(), "selection", "set", ""});
    ui::Tk::get().call({again.sup_tree->path(), "focus", ""});
    button_under(page_of(again.sup_tree), "🗑  Sil")->invoke();
    loop::settle();
    ASSERT_FALSE(popups->boxes.empty());
    EXPECT_EQ(std::get<1>(popups->boxes.back()), "Seçim");
}

TEST_F(SuppliersScreenTest, NewSupplierOpensAnEmptyCardAndADoubleClickTheRowsDocuments) {
    const std::string sid = supplier("Alfa MMC");
    SuppliersScreen& s = open();
    button_under(window->content_parent(), "＋  Yeni firma")->invoke();
    loop::settle();
    const std::string fresh = toplevel_titled("Yeni firma");
    ASSERT_NE(fresh, "");
    ui::Tk::get().call({"destroy", fresh});
    loop::settle();
    ListTable& t = *s.sup_tree;
    t.call("see", {sid});
    loop::settle();
    int x = 0, y = 0, w = 0, h = 0;
    std::sscanf(t.call("bbox", {sid}).c_str(), "%d %d %d %d", &x, &y, &w, &h);
    for (int i = 0; i < 2; ++i)
        for (const char* event : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            ui::Tk::get().call({"event", "generate", t.path(), event, "-x", x + 40, "-y", y + h / 2, "-button", 1});
    loop::settle();
    const std::string docs = toplevel_titled("Sənədlər — Alfa MMC");
    ASSERT_NE(docs, "");
    ui::Tk::get().call({"destroy", docs});
    loop::settle();
}

TEST_F(SuppliersScreenTest, AnOldServerGivesAllTimeSaidOnceInABoxAndOnEveryFillBesideTheBar) {
    const std::string sid = supplier("Alfa MMC");
    set_fake_now(local_time(2026, 11, 3, 10, 0, 0));
    receipt(sid, 10, 1.0);
    set_fake_now(local_time(2026, 12, 3, 10, 0, 0));
    CountingStore& old = counting_store();
    old.old_server = true;
    SuppliersScreen& s = open();
    EXPECT_TRUE(dialogs->messages.empty());
    s.sup_range->pick("month");
    loop::settle();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "warning|Firmalar|Server kompüterindəki proqram köhnədir (server v1.0, bu kompüter v2.0).\n\n"
              "Hələlik firmalar dövrə görə yox, bütün vaxt üzrə göstərilir.");
    EXPECT_EQ(row_of(sid)[1], "10.00 ₼");  // all time
    EXPECT_EQ(text_of(s.sup_range->err->cget("text")), "köhnə server: bütün vaxt üzrə");
    window->_navigate("dashboard");
    loop::settle();
    SuppliersScreen& again = open();
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(text_of(again.sup_range->err->cget("text")), "köhnə server: bütün vaxt üzrə");
    again.sup_range->pick("all");
    loop::settle();
    EXPECT_EQ(text_of(again.sup_range->err->cget("text")), "");
    EXPECT_GT(old.reads, 0);
    set_fake_now(std::nullopt);
}

}  // namespace
}  // namespace varokan::app::suppliers_test
