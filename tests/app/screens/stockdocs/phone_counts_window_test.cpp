// The window of the stock counts phones sent, opened from the stock documents screen's
// button: the difference of the chosen counts from the stock (moved on by the stock moves
// since each count), approval as one inventory document, dropping, the button following
// what is left, and the rights of the signed-in user.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/screens/phone_counts/count_difference.h"
#include "app/screens/phone_counts/phone_counts_window.h"
#include "net/vrbridge.h"
#include "store/clock.h"
#include "tests/app/screens/stockdocs/stockdocs_fixture.h"
#include "ui/window.h"

namespace varokan::app::stockdocs_test {
namespace {

using net::vrbridge::CountedProduct;

TEST(PhoneCountDifference, RowsSumsTagsAndOrder) {
    const Records catalogue = {
        Record{{"id", "a"}, {"name", "şəkər"}, {"stock", 4}},
        Record{{"id", "b"}, {"name", "Alma"}, {"stock", 3}},
        Record{{"id", "c"}, {"name", "alma"}, {"stock", nullptr}},
        Record{{"id", "d"}, {"name", "Çay"}, {"stock", 250000.5}},
        Record{{"id", "e"}, {"name", "ALMA"}, {"stock", 1}},
    };
    const CountDifference d = count_difference(
        {{"a", 3.75, 3.75}, {"c", 2, 2}, {"gone", 5, 5}, {"b", 3, 3}, {"d", 250000.125, 250000.125}, {"e", 0, 0}},
        catalogue);
    EXPECT_EQ(d.counted, 6u);    // the product no longer listed counts here
    EXPECT_EQ(d.differing, 4u);  // but not here, nor the one that agrees
    struct Want {
        const char* name;
        const char* stock;
        const char* counted;
        const char* diff;
        const char* tag;
    } want[] = {
        // Names that differ in case alone sort together, in the order they were counted.
        {"alma", "0", "2", "+2", "plus"},
        {"Alma", "3", "3", "0", ""},
        {"ALMA", "1", "0", "-1", "minus"},
        {"Çay", "250000", "250000", "-0.375", "minus"},
        {"şəkər", "4", "3.75", "-0.25", "minus"},
    };
    ASSERT_EQ(d.rows.size(), std::size(want));
    for (size_t i = 0; i < d.rows.size(); ++i) {
        const CountDiffRow& r = d.rows[i];
        EXPECT_EQ(r.name, want[i].name) << i;
        EXPECT_EQ(signed_qty(r.diff), want[i].diff) << i;
        EXPECT_EQ(r.tag(), want[i].tag) << i;
    }
    // Large and small quantities are written in full, never with an exponent.
    const struct { double d; const char* text; } signs[] = {
        {0.0004, "0"}, {-0.0004, "0"}, {0.001, "+0.001"}, {-0.5, "-0.5"}, {2, "+2"}, {1234567.25, "+1234567"},
    };
    for (const auto& s : signs) EXPECT_EQ(signed_qty(s.d), s.text) << s.d;
}

class PhoneCountsWindowTest : public StockDocsTest {
  protected:
    // A count of `lines` ({product, n}) in `zone`, stored now as the bridge stores one.
    void count(const std::string& cid, const std::string& zone, const std::vector<std::pair<Record, double>>& lines) {
        Record items = Record::array();
        for (const auto& [p, n] : lines) items.push_back(Record{{"id", p["id"]}, {"n", n}});
        Records waiting = net::vrbridge::counts(store());
        const TimePoint at = now();
        waiting.push_back(Record{{"cid", cid},
                                 {"dev", "d1"},
                                 {"user", "oper1"},
                                 {"uname", "Orxan Operator"},
                                 {"zone", zone},
                                 {"ts", iso_seconds(at)},
                                 {"items", items},
                                 {"at", iso_micro(at)}});
        net::vrbridge::set_counts(store(), waiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // later moves fall after it
    }
    ui::Button* count_button() { return screen().cnt_btn(); }
    PhoneCountsWindow& from_button() {
        open_screen();
        EXPECT_NE(count_button(), nullptr);
        if (count_button()) count_button()->invoke();
        loop::settle();
        PhoneCountsWindow* w = phone_counts_open();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    std::vector<Texts> diff_rows(PhoneCountsWindow& w) { return varokan::testing::table_cells(w.diff_tree); }
    std::string summary(PhoneCountsWindow& w) { return w.summary->cget("text").get<std::string>(); }
};

TEST_F(PhoneCountsWindowTest, TheButtonOpensTheCountsAndApprovalBooksWhatWasCountedMovedOnToNow) {
    count("c1", "Rəf 1", {{milk, 2.5}, {bread, 20}});
    count("c2", "Anbar", {{milk, 1.25}});
    // Two milk written off after the counts: counted 3.75 then, 1.75 now.
    store().add_stock_doc("writeoff", Record::array({Record{{"product_id", id(milk)}, {"quantity", 2}}}), nullptr,
                          "", "xarab");
    PhoneCountsWindow& w = from_button();
    EXPECT_EQ(text_of(count_button()->cget("text")), "📲  Telefondan sayım: 2 — bax və təsdiq et");
    EXPECT_EQ(w.win->title(), "Telefondan sayımlar");
    // Newest first, all chosen.
    EXPECT_EQ(w.counts_tree->items(), (Texts{"c2", "c1"}));
    EXPECT_EQ(w.counts_tree->selection().size(), 2u);
    const std::vector<Texts> cells = varokan::testing::table_cells(w.counts_tree);
    EXPECT_EQ(cells[0][0], "Anbar");
    EXPECT_EQ(cells[0][1], "Orxan Operator");
    EXPECT_EQ(cells[0][2].size(), 16u);
    EXPECT_EQ(cells[0][3], "1");
    EXPECT_EQ(cells[1][3], "2");
    // Bread agrees; milk: 8 in the program, 3.75 counted less the 2 written off since.
    EXPECT_EQ(diff_rows(w), (std::vector<Texts>{{"Çörək Bakı", "20", "20", "0"}, {"Süd Atena 1L", "8", "1.75", "-6.25"}}));
    EXPECT_EQ(summary(w), "Sayılan mal: 2 · fərqi olan: 1");
    const Texts shown = w.diff_tree->items();
    EXPECT_EQ(w.diff_tree->call("item", {shown[1], "-tags"}).find("minus") != std::string::npos, true);
    EXPECT_EQ(w.diff_tree->call("item", {shown[0], "-tags"}).find("minus"), std::string::npos);
    EXPECT_EQ(w.diff_tree->call("tag", {"configure", "minus", "-foreground"}), COLOR_RED);
    loop::screenshot("phone_counts_window", w.win->path());

    // Only the older count chosen: its own lines.
    w.counts_tree->call("selection", {"set", Texts{"c1"}});
    loop::settle();
    EXPECT_EQ(diff_rows(w), (std::vector<Texts>{{"Çörək Bakı", "20", "20", "0"}, {"Süd Atena 1L", "8", "0.5", "-7.5"}}));
    w.counts_tree->call("selection", {"set", Texts{"c1", "c2"}});
    loop::settle();

    dialogs->answers = {true};
    w.approve_btn->invoke();
    loop::settle();
    ASSERT_FALSE(dialogs->questions.empty());
    EXPECT_EQ(dialogs->questions.back(), "Sayım|Seçilmiş sayımlar təsdiq edilsin?\nSayılan malların qalığı sayılan "
                                         "miqdara bərabərləşəcək.");
    EXPECT_EQ(last_message(), "info|Sayım|✓ Inventarizasiya sənədi yaradıldı.");
    EXPECT_NEAR(stock_of(milk), 1.75, 1e-9);
    EXPECT_NEAR(stock_of(bread), 20, 1e-9);
    const Records made = docs();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(text_of(made.front()["kind"]), "inventory");
    EXPECT_EQ(text_of(made.front()["note"]), "📱 Telefon sayımı: Anbar, Rəf 1");
    EXPECT_EQ(text_of(made.front()["username"]), "admin1");
    EXPECT_TRUE(net::vrbridge::counts(store()).empty());
    EXPECT_TRUE(w.counts_tree->items().empty());
    EXPECT_EQ(summary(w), "Sayılan mal: 0 · fərqi olan: 0");

    // Nothing left: closing takes the button away.
    ASSERT_TRUE(loop::give_focus(w.win->path()));
    ui::Tk::get().call({"event", "generate", w.win->path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(phone_counts_open(), nullptr);
    EXPECT_EQ(screen().cnt_btn(), nullptr);
}

TEST_F(PhoneCountsWindowTest, DroppingChangesNoStockAndTheButtonFollowsWhatIsLeft) {
    for (const char* cid : {"k1", "k2", "k3", "k4", "k5"}) count(cid, "Rəf", {{sugar, 5}});
    PhoneCountsWindow& w = from_button();
    // Approving counts that all agree makes no document and still takes them out.
    w.counts_tree->call("selection", {"set", Texts{"k5"}});
    loop::settle();
    const size_t docs_before = docs().size();
    w.approve();
    EXPECT_EQ(last_message(), "info|Sayım|Fərq yoxdur — qalıqlar onsuz da düzdür.");
    EXPECT_EQ(docs().size(), docs_before);
    // Two chosen and dropped: only those go; a count that came in meanwhile stays.
    count("k6", "Rəf", {{sugar, 1}});
    w.counts_tree->call("selection", {"set", Texts{"k1", "k2"}});
    loop::settle();
    dialogs->answers = {false, true};
    w.remove();
    EXPECT_EQ(net::vrbridge::counts(store()).size(), 5u);  // "no": nothing dropped
    w.counts_tree->call("selection", {"set", Texts{"k1", "k2"}});
    loop::settle();
    w.remove();
    EXPECT_EQ(dialogs->questions.back(), "Sayım|2 sayım silinsin (təsdiq edilmədən)?");
    Texts left;
    for (const Record& c : net::vrbridge::counts(store())) left.push_back(text_of(c["cid"]));
    EXPECT_EQ(left, (Texts{"k3", "k4", "k6"}));
    EXPECT_NEAR(stock_of(sugar), 5, 1e-9);
    EXPECT_EQ(docs().size(), docs_before);

    // With nothing chosen both buttons do nothing, asking nothing.
    w.counts_tree->call("selection", {"set", Texts{}});
    loop::settle();
    EXPECT_TRUE(diff_rows(w).empty());
    EXPECT_EQ(summary(w), "Sayılan mal: 0 · fərqi olan: 0");
    const size_t asked = dialogs->questions.size();
    w.approve();
    w.remove();
    EXPECT_EQ(dialogs->questions.size(), asked);

    w.close_btn->invoke();
    loop::settle();
    ASSERT_NE(screen().cnt_btn(), nullptr);
    EXPECT_EQ(text_of(screen().cnt_btn()->cget("text")), "📲  Telefondan sayım: 3 — bax və təsdiq et");
}

TEST_F(PhoneCountsWindowTest, OnlyAnAdministratorSeesTheButtonAndApprovesOrDrops) {
    count("m1", "Rəf", {{milk, 1}});
    open_screen();
    EXPECT_NE(count_button(), nullptr);
    sign_in("kassa1", "Kassir", "Leyla Kassir");
    open_screen();
    EXPECT_EQ(count_button(), nullptr);
    // The window reached another way refuses the cashier.
    PhoneCountsWindow& w = open_phone_counts(*window);
    w.approve();
    w.remove();
    EXPECT_EQ(last_message(), "warning|Sayım|Sayımı yalnız Admin təsdiq edə və ya silə bilər.");
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(net::vrbridge::counts(store()).size(), 1u);
    EXPECT_NEAR(stock_of(milk), 10, 1e-9);
    w.close();
    // Nothing waiting: no button for the administrator either.
    sign_in("admin1", "Admin", "Administrator");
    net::vrbridge::set_counts(store(), {});
    open_screen();
    EXPECT_EQ(count_button(), nullptr);
}

}  // namespace
}  // namespace varokan::app::stockdocs_test
