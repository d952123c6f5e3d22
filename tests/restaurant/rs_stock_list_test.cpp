// The restaurant's stock list: only the stocked kinds, with their status words, values and
// the four figures over the listed rows, found by name or category, in category order; on
// the window, the kind filter outlives the screen while the search does not.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/stock/rs_stock_memory.h"
#include "restaurant/screens/stock/rs_stock_rows.h"
#include "restaurant/screens/stock/rs_stock_screen.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"

namespace varokan::restaurant {
namespace {

// Stock, minimum and cost are passed as Records, not numbers, so that a case can leave one of them
// null.
Record product(const std::string& id, const std::string& name, const std::string& kind, const std::string& cat,
               const Record& stock, const Record& min, const Record& cost) {
    return Record{{"id", id}, {"name", name}, {"rs_kind", kind}, {"category", cat}, {"stock", stock},
                  {"min_stock", min}, {"cost", cost}, {"unit", "kq"}};
}

// Gives nullptr for a product that is not listed. The pointer leads into the list's own rows, so
// the list must outlive it.
const app::TableRow* row_of(const RsStockList& list, const std::string& id) {
    for (const app::TableRow& r : list.rows)
        if (r.iid == id) return &r;
    return nullptr;
}

// Each case lists a single raw material, so the low and out counters describe that one row and can
// be checked beside its word and tag.
TEST(RsStockRows, StatusValueAndTagFollowStockAgainstTheMinimum) {
    struct Case {
        const char* what;
        Record stock, min, cost;
        const char* qty;
        const char* value;
        const char* word;
        Texts tags;
        int64_t low, out;
    };
    // Out is decided before low: stock 0 with a minimum of 3 is below the minimum too, but counts
    // only as out. Low includes equality, so 5 against 5 is low and 5 against 4 is not. The value
    // is stock times cost, 0.25 × 8 = 2.00, and negative stock is worth 0, not a minus amount.
    const Case cases[] = {
        {"out at exactly 0", 0, 3, 2.5, "0 kq", "0.00 ₼", "Bitib", {"red"}, 0, 1},
        {"negative stock adds no value", -2, 0, 4, "-2 kq", "0.00 ₼", "Mənfi", {"red"}, 0, 1},
        {"stock at its minimum is low", 5, 5, 2, "5 kq", "10.00 ₼", "Azdır", {"amber"}, 1, 0},
        {"stock over its minimum", 5, 4, 2, "5 kq", "10.00 ₼", "", {}, 0, 0},
        {"no minimum is never low", 5, nullptr, 2, "5 kq", "10.00 ₼", "", {}, 0, 0},
        {"no purchase price", 5, nullptr, nullptr, "5 kq", "0.00 ₼", "", {}, 0, 0},
        {"a fraction of a kilo", 0.25, 1, 8, "0.25 kq", "2.00 ₼", "Azdır", {"amber"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RsStockList list = rs_stock_rows({product("1", "Un", "raw", "Bakaleya", c.stock, c.min, c.cost)},
                                               std::nullopt, "");
        ASSERT_EQ(list.rows.size(), 1u);
        // Cells are checked by position: 2 is the quantity with its unit, 4 the purchase price, 5
        // the value and 6 the status word. A new column before these shifts the numbers.
        const Record& v = list.rows[0].values;
        EXPECT_EQ(v[2], c.qty);
        EXPECT_EQ(v[5], c.value);
        EXPECT_EQ(v[6], c.word);
        EXPECT_EQ(list.rows[0].tags, c.tags);
        EXPECT_EQ(list.low, c.low);
        EXPECT_EQ(list.out, c.out);
        // A missing price is shown as 0.00 ₼, the same text as a price of zero.
        EXPECT_EQ(text_of(v[4]), c.cost.is_null() ? "0.00 ₼" : fmt_money(number_of(c.cost)));
    }
}

TEST(RsStockRows, KindSearchAndCategoryOrderChooseAndSortTheRows) {
    // The products are given out of order on purpose of the sort: neither ids, names nor
    // categories are already in the expected sequence.
    const Records list = {
        product("d", "Dolma", "dish", "Süd", 4, 0, 1),           // never listed
        product("n", "Qəhvə", "", "Bakaleya", 4, 0, 1),          // no kind: a dish
        product("s", "Süd 3%", "raw", "Süd", 10, 2, 1.2),
        product("b", "Zeytun", "goods", "Bakaleya", 1, 0, 5),
        product("a", "Ayran", "goods", "Əsas", 2, 0, 0.5),
        product("k", "Kətçup", "semi", "Souslar", -1, 0, 3),
        product("u", "Un", "raw", "Bakaleya", 8, 0, 0.9),
        product("m", "Mal əti", "raw", "Ət", 3, 5, 12),
        product("l", "Lavaş", "semi", "Unlu", 2, 0, 1),
    };
    struct Case {
        const char* what;
        std::optional<std::string> kind;
        const char* q;
        Texts ids;
    };
    // Rows sort by category first and by name inside it, so Un comes before Zeytun within
    // Bakaleya. The kind and the search text must both fit: "un" alone finds three rows, but among
    // goods only the olives.
    const Case cases[] = {
        // Bakaleya before Süd whatever the names; a category starting with Ə after a to z.
        {"every stocked kind", std::nullopt, "", {"u", "b", "k", "s", "l", "a", "m"}},
        {"raw materials only", std::string("raw"), "", {"u", "s", "m"}},
        {"semi-finished only", std::string("semi"), "", {"k", "l"}},
        // "un" finds flour and olives by name and the flatbread by its category, not the dish.
        {"name or category", std::nullopt, "un", {"u", "b", "l"}},
        {"category text in any case", std::nullopt, "bakal", {"u", "b"}},
        {"a dish's name finds nothing", std::nullopt, "dolma", {}},
        {"the kind narrows the search", std::string("goods"), "un", {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RsStockList got = rs_stock_rows(list, c.kind, c.q);
        // Ids are collected in row order, so one comparison checks both which rows were chosen and
        // how they were sorted.
        Texts ids;
        for (const app::TableRow& r : got.rows) ids.push_back(r.iid);
        EXPECT_EQ(ids, c.ids);
    }
    // The figures are taken over the unfiltered list, where the two dishes must add nothing
    // although they have stock and a price.
    const RsStockList all = rs_stock_rows(list, std::nullopt, "");
    // Flour 7.20, olives 5.00, ketchup nothing (negative), milk 12.00, beef 36.00, ayran 1.00,
    // flatbread 2.00.
    EXPECT_NEAR(all.total, 63.2, 1e-9);
    // A minimum of 0 does not make positive stock low, so the olives, ayran and flatbread are not
    // counted.
    EXPECT_EQ(all.low, 1);  // beef: 3 against 5
    EXPECT_EQ(all.out, 1);  // ketchup
    ASSERT_NE(row_of(all, "m"), nullptr);
    EXPECT_EQ(row_of(all, "m")->values[1], "Ət");
    // A search with no match gives an empty list with a zero total, not an error.
    const RsStockList none = rs_stock_rows(list, std::nullopt, "yoxdur");
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.total, 0.0);
}

TEST(RsStockRows, TheSegmentsAreAllThenEachStockedKind) {
    // The order matters to the window test below, which clicks a segment by its index: "Xammal" is
    // number 2, counting from 0.
    EXPECT_EQ(rs_stock_titles(), (Texts{"Hamısı", "Hazır mal", "Xammal", "Yarımfabrikat"}));
    EXPECT_EQ(rs_segment_kinds("Xammal"), Texts{"raw"});
    EXPECT_EQ(rs_segment_kinds("Hamısı"), (Texts{"goods", "raw", "semi"}));
    // A title that is no segment falls back to the full set of stocked kinds, and in the other
    // direction a kind without a segment falls back to "Hamısı".
    EXPECT_EQ(rs_segment_kinds("Menyu"), (Texts{"goods", "raw", "semi"}));  // dishes are no segment
    EXPECT_EQ(rs_segment_title(std::nullopt), "Hamısı");
    EXPECT_EQ(rs_segment_title(std::string("semi")), "Yarımfabrikat");
    EXPECT_EQ(rs_segment_title(std::string("dish")), "Hamısı");
}

// Drives the real stock screen: products go in through the store and the database, and the filters
// are worked with Tk events, so the widgets' own bindings are tested as well as the rows.
class RsStockListTest : public RsWindowTest {
  protected:
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    // The kind, stock, minimum and unit are written straight to the table after the product is
    // added. The store does not learn of that by itself, so the caller must run reload_products()
    // once its products are made and before the screen opens.
    void make(const std::string& name, const std::string& kind, const std::string& cat, double stock,
              double min, double cost) {
        const std::string id = rs().add_product(Record{{"name", name}, {"category", cat}, {"cost", cost}});
        auto& db = rs().conn();
        db.transaction([&] {
            db.run("UPDATE products SET rs_kind = ?, stock = ?, min_stock = ?, unit = 'kq' WHERE id = ?",
                   {kind, stock, min, id});
        });
    }
    RsStockScreen& screen() { return dynamic_cast<RsStockScreen&>(*window->current_screen()); }
    // Reads the names from the table widget in the order shown, so it checks what the user sees
    // and not the computed list.
    Texts names() {
        Texts out;
        for (const std::string& iid : screen().tree()->items()) out.push_back(text_of(screen().tree()->values(iid)[0]));
        return out;
    }
    // Presses and releases the mouse in the middle of segment i, counted from 0: a segment from
    // 100 to 180 is clicked at 140. The span is asked for at each click because widths depend on
    // the titles.
    void click(ui::SegmentedButton* seg, int i) {
        const auto [left, right] = seg->segment_span(i);
        const int x = (left + right) / 2;
        ui::Tk::get().call({"event", "generate", seg->path(), "<ButtonPress-1>", "-x", x, "-y", 10});
        ui::Tk::get().call({"event", "generate", seg->path(), "<ButtonRelease-1>", "-x", x, "-y", 10});
        app::loop::settle();
    }
    // Puts the text in by program, then sends one key release to set off the search. The "a" adds
    // no letter; the filter reads the text already in the field. The placeholder goes first so
    // that it is not mixed with the query, and the focus is forced because Tk delivers key events
    // to the focused widget.
    void type(const std::string& text) {
        ui::Entry* e = screen().search();
        e->remove_placeholder();
        e->erase("0", "end");
        e->insert("0", text);
        e->focus_force();
        app::loop::settle();
        ui::Tk::get().call({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", "a"});
        app::loop::settle();
    }
};

TEST_F(RsStockListTest, TheFiltersNarrowTheListAndTheFiguresAndTheKindIsKeptAcrossVisits) {
    make("Un", "raw", "Bakaleya", 8, 2, 0.9);
    make("Mal əti", "raw", "Ət", 3, 5, 12);
    make("Kətçup", "semi", "Souslar", -1, 0, 3);
    make("Zeytun", "goods", "Bakaleya", 0, 0, 5);
    make("Dolma", "dish", "Yeməklər", 4, 0, 1);
    // One reload after the last product makes the direct table changes visible to the store.
    rs().reload_products();
    sign_in("Admin", "stock");
    ASSERT_NE(dynamic_cast<RsStockScreen*>(window->current_screen()), nullptr) << "the stock list, not the placeholder";
    EXPECT_EQ(screen().kind_filter()->get(), "Hamısı");
    // Dolma is a dish and stays out although it has stock. The rest follow their categories:
    // Bakaleya, Souslar, Ət.
    EXPECT_EQ(names(), (Texts{"Un", "Zeytun", "Kətçup", "Mal əti"}));
    // Value 7.20 + 36.00; beef is low, olives and ketchup are out.
    EXPECT_EQ(label_texts(*screen().summary()),
              (Texts{"43.20 ₼", "anbarın dəyəri", "4", "mal", "1", "azalan", "2", "bitən"}));
    app::loop::screenshot("rs_stock_list_all", window->path());

    click(screen().kind_filter(), 2);  // "Xammal"
    EXPECT_EQ(names(), (Texts{"Un", "Mal əti"}));
    // The value stays 43.20 because the hidden olives and ketchup added nothing to it. The count
    // falling from 4 to 2 and the out figure from 2 to 0 show that the figures follow the filter.
    EXPECT_EQ(label_texts(*screen().summary()),
              (Texts{"43.20 ₼", "anbarın dəyəri", "2", "mal", "1", "azalan", "0", "bitən"}));
    // Zeytun is in Bakaleya too, but it is goods, so the search works inside the chosen kind.
    type("bakal");
    EXPECT_EQ(names(), Texts{"Un"});
    app::loop::screenshot("rs_stock_list_raw_search", window->path());
    type("xyz");
    EXPECT_TRUE(names().empty());
    // With no row left the four figures fall to zero and do not keep the previous numbers.
    EXPECT_EQ(label_texts(*screen().summary()),
              (Texts{"0.00 ₼", "anbarın dəyəri", "0", "mal", "0", "azalan", "0", "bitən"}));

    window->_navigate("home");
    app::loop::settle();
    // Coming back opens the list with the search cleared, so Mal əti, hidden by the last query, is
    // listed again.
    window->_navigate("stock");
    app::loop::settle();
    EXPECT_EQ(screen().kind_filter()->get(), "Xammal");
    EXPECT_EQ(screen().search()->get(), "");
    EXPECT_EQ(names(), (Texts{"Un", "Mal əti"}));
    // The choice is kept with the window, as the kind "raw" and not as the segment's title.
    EXPECT_EQ(rs_stock_memory(*window)._stk_kind, std::optional<std::string>("raw"));
}

}  // namespace
}  // namespace varokan::restaurant
