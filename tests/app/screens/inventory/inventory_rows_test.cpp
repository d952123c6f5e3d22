// What the stock screen shows of the product list, without a window: the figure cards'
// counts, the stock filters and statuses on the edges of stock and minimum, the search by
// name, category and code, the warehouse columns and the line under the table.
#include "app/screens/inventory/inventory_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varokan::app {
namespace {

Record product(const std::string& id, double stock, double min_stock, Record more = Record::object()) {
    Record p{{"id", id},          {"name", "Mal" + id}, {"category", "Digər"}, {"barcode", ""},
             {"price", 2.0},      {"stock", stock},      {"min_stock", min_stock}, {"unit", "ədəd"}};
    for (const auto& [k, v] : more.items()) p[k] = v;
    return p;
}

Texts ids(const std::vector<TableRow>& rows) {
    Texts out;
    for (const TableRow& r : rows) out.push_back(r.iid);
    return out;
}

std::vector<TableRow> rows_for(const Records& ps, const std::string& stock, const UsedIds& used = {},
                               const std::string& search = "", const std::string& cat = "") {
    return inventory_rows(ps, nullptr, InvFilters{search, cat, stock}, used, false);
}

TEST(InventoryRows, StatusAndStockFiltersOnTheEdgesOfStockAndMinimum) {
    struct Case {
        double stock, min;
        bool used;
        const char* status;
        const char* tag;
        bool low, out, never;
    };
    const std::vector<Case> cases = {
        {0, 0, false, "Tükənib", "red", false, true, true},
        {0, 0, true, "Tükənib", "red", false, true, false},
        {-2, 5, true, "Mənfi", "red", false, true, false},
        {-2, 5, false, "Mənfi", "red", false, true, true},
        {3, 3, false, "Azdır", "amber", true, false, false},
        {3.001, 3, false, "Normal", "", false, false, false},
        {0.0004, 0, false, "Normal", "", false, false, false},
        {4, 10, false, "Azdır", "amber", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stock) + " / " + std::to_string(c.min));
        const Records ps{product("p", c.stock, c.min)};
        const UsedIds used = c.used ? UsedIds{"p"} : UsedIds{};
        const InvStatus st = inv_status(c.stock, c.min);
        EXPECT_EQ(st.text, c.status);
        EXPECT_EQ(st.tag, c.tag);
        EXPECT_EQ(rows_for(ps, INV_LOW_STOCK, used).size(), c.low ? 1u : 0u);
        EXPECT_EQ(rows_for(ps, INV_OUT_OF_STOCK, used).size(), c.out ? 1u : 0u);
        EXPECT_EQ(rows_for(ps, INV_NEVER_RECEIVED, used).size(), c.never ? 1u : 0u);
        EXPECT_EQ(rows_for(ps, INV_ALL_STOCK, used).size(), 1u);
    }
}

TEST(InventoryRows, FiguresCountLowAboveZeroOutAtOrBelowZeroAndValueAtSellingPrice) {
    const Records ps{product("a", 5, 5),   product("b", 5.5, 5), product("c", 0, 5),
                     product("d", 0, 0),   product("e", -2, 0, {{"price", 3.0}}),
                     product("f", 10, 0, {{"price", 1.25}})};
    const Records expiring{Record{{"id", "a"}, {"left", -1}}, Record{{"id", "b"}, {"left", 0}},
                           Record{{"id", "f"}, {"left", 12}}};
    const InvFigures f = inventory_figures(ps, expiring);
    EXPECT_EQ(f.total, 6);
    EXPECT_EQ(f.low, 1);  // a; c has no stock and b is above its minimum
    EXPECT_EQ(f.out, 3);  // c, d and e, whether they ever moved or not
    EXPECT_DOUBLE_EQ(f.value, 5 * 2 + 5.5 * 2 - 6 + 12.5);
    EXPECT_EQ(f.soon, 2);  // today counts among those still to come
    EXPECT_EQ(f.expired, 1);
    EXPECT_TRUE(f.expiring);

    const InvFigures empty = inventory_figures({}, {});
    EXPECT_EQ(empty.total + empty.low + empty.out, 0);
    EXPECT_EQ(empty.value, 0);
    EXPECT_FALSE(empty.expiring);
}

// A card counts exactly the goods its filter lists, and those are the rows whose status
// belongs to it: goods never received with no stock among the out-of-stock ones too.
TEST(InventoryRows, EachCardCountsTheRowsItsFilterListsWithTheirStatuses) {
    const Records ps{product("a", 0, 0),  product("b", 0, 3),   product("c", -1, 0),
                     product("d", 2, 3),  product("e", 3, 3),   product("f", 7, 3),
                     product("g", 0.5, 0), product("h", 0, 0)};
    const UsedIds used{"b", "c"};
    const InvFigures f = inventory_figures(ps, {});
    const struct {
        const char* filter;
        int64_t card;
        Texts statuses;
    } cases[] = {
        {INV_OUT_OF_STOCK, f.out, {"Tükənib", "Mənfi"}},
        {INV_LOW_STOCK, f.low, {"Azdır"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const auto listed = rows_for(ps, c.filter, used);
        EXPECT_EQ(static_cast<int64_t>(listed.size()), c.card);
        size_t with_status = 0;
        for (const TableRow& r : rows_for(ps, INV_ALL_STOCK, used)) {
            const std::string status = text_of(r.values[r.values.size() - 1]);
            with_status += std::find(c.statuses.begin(), c.statuses.end(), status) != c.statuses.end();
        }
        EXPECT_EQ(listed.size(), with_status);
    }
    EXPECT_EQ(f.out, 4);  // a, b, c and h
    EXPECT_EQ(f.low, 2);  // d and e
    // The goods never received are the out-of-stock ones in no document line.
    EXPECT_EQ(ids(rows_for(ps, INV_NEVER_RECEIVED, used)), (Texts{"a", "h"}));
}

TEST(InventoryRows, SearchFindsNameCategoryAndCodesInLowerCase) {
    const Records ps{product("1", 1, 0, {{"name", "Coca Cola 1L"}}),
                     product("2", 1, 0, {{"category", "Coca-Cola"}}),
                     product("3", 1, 0, {{"barcode", "COLA1"}}),
                     product("4", 1, 0, {{"alt_barcodes", "x cola2"}}),
                     product("5", 1, 0, {{"name", "Su"}, {"category", "İçki"}})};
    EXPECT_EQ(ids(rows_for(ps, INV_ALL_STOCK, {}, "cola")), (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ(ids(rows_for(ps, INV_ALL_STOCK, {}, "COLA")), (Texts{"1", "2", "3", "4"}));
    // A space is a search; nothing typed is none.
    EXPECT_EQ(ids(rows_for(ps, INV_ALL_STOCK, {}, " ")), (Texts{"1", "4"}));
    EXPECT_EQ(rows_for(ps, INV_ALL_STOCK, {}, "").size(), 5u);
    // The category is compared exactly; one that no product has leaves the table empty.
    EXPECT_EQ(ids(rows_for(ps, INV_ALL_STOCK, {}, "", "İçki")), Texts{"5"});
    EXPECT_TRUE(rows_for(ps, INV_ALL_STOCK, {}, "", "içki").empty());
    EXPECT_EQ(rows_for(ps, INV_ALL_STOCK, {}, "", "Bütün kateqoriyalar").size(), 5u);
}

TEST(InventoryRows, RowValuesWithAndWithoutTheWarehouse) {
    const Records ps{product("p", 10, 0, {{"wh_stock", 4}, {"price", 1250}, {"name", "Un"}, {"unit", "kq"}}),
                     product("q", -1, 0, {{"barcode", "4760001"}})};
    const auto plain = inventory_rows(ps, nullptr, InvFilters{"", "", INV_ALL_STOCK}, {}, false);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].values, Record::parse(R"([1, "Un", "Digər", "—", "1,250.00 ₼", "10 kq", "Normal"])"));
    EXPECT_EQ(plain[1].values[0], 2);
    EXPECT_EQ(plain[1].values[3], "4760001");
    EXPECT_EQ(plain[1].tags, Texts{"red"});
    const auto wh = inventory_rows(ps, nullptr, InvFilters{"", "", INV_ALL_STOCK}, {}, true);
    EXPECT_EQ(wh[0].values, Record::parse(R"([1, "Un", "Digər", "—", "1,250.00 ₼", "10 kq", "4", "6", "Normal"])"));
    EXPECT_EQ(wh[1].values[6], "0");
    EXPECT_EQ(wh[1].values[7], "-1");
    EXPECT_EQ(inventory_columns(true)[5].heading, "Stok (cəmi)");
    EXPECT_EQ(inventory_columns(false).size(), 7u);
}

TEST(InventoryRows, TheLineUnderTheTable) {
    EXPECT_EQ(inv_sel_text(0, 0), "Məhsul tapılmadı");
    EXPECT_EQ(inv_sel_text(120, 1), "120 mal  •  Ctrl+A — hamısını seç  •  sağ klik — əməliyyatlar");
    EXPECT_EQ(inv_sel_text(120, 0), "120 mal  •  Ctrl+A — hamısını seç  •  sağ klik — əməliyyatlar");
    EXPECT_EQ(inv_sel_text(120, 5), "120 mal  •  seçilib: 5");
}

}  // namespace
}  // namespace varokan::app
