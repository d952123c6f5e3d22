// What the quick search detail card holds for each kind of hit: the colour bounds of stock
// and debts, what an administrator sees beyond a cashier, the buttons by the user's screens
// and rights (the first always Enter's action), a failed fact read, and the new product's
// code taken from the typed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/quick_search/qs_actions.h"
#include "app/screens/quick_search/qs_card.h"
#include "store/money.h"

namespace varokan::app {
namespace {

using Texts = std::vector<std::string>;

// Sets only the kind and the object; the other fields keep their QsRow defaults. The object is
// usually a JSON object, but for "view" and "new" it is a plain string: the section id or the
// typed text.
QsRow hit(const std::string& kind, Record obj) {
    QsRow r;
    r.kind = kind;
    r.obj = std::move(obj);
    return r;
}

// The base facts each test starts from. The product read counts as successful with nothing sold
// and no receipt yet, which differs from an empty product_info, a failed read. Rights and the
// admin flag stay at their defaults, so a test that depends on them sets them itself.
QsCardFacts everyone(std::set<std::string> allowed = {"products", "receiving", "suppliers"}) {
    QsCardFacts f;
    f.allowed = std::move(allowed);
    f.product_info = Record{{"sold_month", 0}, {"last_receipt", nullptr}};
    return f;
}

// A function that returns a value cannot use ASSERT, so a missing plan is reported with EXPECT and
// an empty plan is returned. The test then runs on without reading an empty optional.
QsCardPlan card(const QsRow& h, const QsCardFacts& f) {
    const std::optional<QsCardPlan> c = qs_card_plan(h, f);
    EXPECT_TRUE(c.has_value());
    return c.value_or(QsCardPlan{});
}

// The pointer leads into the plan's own tiles, so pass a named plan that outlives it, not the
// temporary result of card(). Null means that no tile has the label, which some tests expect.
const QsTile* tile(const QsCardPlan& c, const std::string& label) {
    for (const QsTile& t : c.tiles)
        if (t.label == label) return &t;
    return nullptr;
}

// Keeps the button order, so comparing the result also checks which action stands first.
Texts actions(const QsCardPlan& c) {
    Texts out;
    for (const QsButton& b : c.buttons) out.push_back(b.action);
    return out;
}

TEST(QuickSearchCard, StockColoursTurnAtZeroAndAtFive) {
    struct Case {
        Record stock;
        std::string color;
    };
    // Both bounds belong to the lower colour: 0 is still red and 5 still amber, while 5.001 is
    // already emerald. A missing stock counts as none. The stock is held as a Record so that null
    // fits in the same table as the numbers.
    const std::vector<Case> cases = {{0, COLOR_RED},     {-2, COLOR_RED},      {nullptr, COLOR_RED},
                                     {0.5, COLOR_AMBER}, {5, COLOR_AMBER},     {5.001, COLOR_EMERALD}};
    for (const Case& k : cases) {
        const QsCardPlan c = card(hit("product", Record{{"id", "p"}, {"name", "Çay"}, {"stock", k.stock}, {"unit", "ədəd"}}),
                                  everyone());
        ASSERT_NE(tile(c, "Stok"), nullptr);
        EXPECT_EQ(tile(c, "Stok")->color, k.color) << k.stock.dump();
    }
    // Without a unit the figure keeps its blank; without code, category and unit no sub-line.
    const QsCardPlan bare = card(hit("product", Record{{"id", "p"}, {"name", "Çay"}, {"stock", 2}}), everyone());
    // The blank between figure and unit stays even when the unit is empty, hence "2 " and not "2".
    EXPECT_EQ(tile(bare, "Stok")->value, "2 ");
    EXPECT_EQ(bare.sub, "");
    const QsCardPlan full = card(
        hit("product", Record{{"id", "p"}, {"name", "Çay"}, {"barcode", "476"}, {"category", "İçki"}, {"unit", "kq"}}),
        everyone());
    EXPECT_EQ(full.sub, "476  ·  İçki  ·  kq");
}

TEST(QuickSearchCard, TheCostAndTheLastPurchasePriceAreForAdministratorsOnly) {
    const Record p{{"id", "p"}, {"name", "Çay"}, {"stock", 9}, {"price", 4}, {"cost", 2.5}};
    QsCardFacts f = everyone();
    f.product_info = Record{{"sold_month", 3},
                            {"last_receipt", Record{{"date", "2026-03-05T14:30:00"}, {"supplier", "Azərçay"},
                                                    {"quantity", 12}, {"cost", 2.5}}}};
    // Both plans come from the same product and facts; only the admin flag changes between them,
    // so each difference in tiles and lines is due to it. The cashier's line ends at the quantity,
    // 12, the administrator's goes on with the cost.
    const QsCardPlan cashier = card(hit("product", p), f);
    EXPECT_EQ(tile(cashier, "Maya"), nullptr);
    ASSERT_EQ(cashier.tiles.size(), 3u);
    EXPECT_EQ(cashier.tiles[2].label, "Bu ay satılıb");
    EXPECT_EQ(cashier.lines, Texts{"Son qəbul: 05.03.2026  ·  Azərçay  ·  12"});
    f.admin = true;
    const QsCardPlan admin = card(hit("product", p), f);
    ASSERT_NE(tile(admin, "Maya"), nullptr);
    EXPECT_EQ(tile(admin, "Maya")->value, fmt_money(2.5));
    EXPECT_EQ(admin.lines, Texts{"Son qəbul: 05.03.2026  ·  Azərçay  ·  12 × " + fmt_money(2.5)});
    // A receipt without a supplier leaves that part out.
    f.product_info = Record{{"sold_month", 0}, {"last_receipt", Record{{"date", "2026-03-05"}, {"quantity", 1}, {"cost", 1}}}};
    // The admin flag is still set here, so the cost stays in the line. A date without a time reads
    // the same as one with it.
    EXPECT_EQ(card(hit("product", p), f).lines, Texts{"Son qəbul: 05.03.2026  ·  1 × " + fmt_money(1)});
}

TEST(QuickSearchCard, AFailedFactReadDropsTheMonthTileAndTheLastReceiptOnly) {
    const Record p{{"id", "p"}, {"name", "Çay"}, {"stock", 9}};
    QsCardFacts f = everyone();
    const QsCardPlan sold_none = card(hit("product", p), f);
    ASSERT_NE(tile(sold_none, "Bu ay satılıb"), nullptr);
    // A month without sales is a known figure and shows "0"; only an unread one takes the tile
    // away.
    EXPECT_EQ(tile(sold_none, "Bu ay satılıb")->value, "0");
    EXPECT_TRUE(sold_none.lines.empty());
    f.product_info.reset();
    const QsCardPlan failed = card(hit("product", p), f);
    EXPECT_EQ(tile(failed, "Bu ay satılıb"), nullptr);
    EXPECT_EQ(failed.tiles.size(), 2u);
    // The buttons do not depend on the read facts: these are recv, label and plist, as for any
    // user with both screens but no product_edit.
    EXPECT_EQ(failed.buttons.size(), 3u);
}

TEST(QuickSearchCard, ButtonsFollowTheScreensAndRightsWithEntersActionFirst) {
    struct Case {
        std::string kind;
        std::set<std::string> allowed;
        bool product_edit, recv_edit;
        Record obj;
        Texts actions;
    };
    const Record p{{"id", "p"}, {"name", "Çay"}};
    const Record done{{"invoice_no", "Q-7"}, {"status", "completed"}, {"created_at", "2026-01-02T09:05:00"}};
    const Record void_{{"invoice_no", "Q-8"}, {"status", "cancelled"}};
    // For a product, "card" needs both the products screen and product_edit, "recv" the receiving
    // screen, "plist" the products screen, and "label" nothing, so it is the last resort for
    // Enter. A supplier's receipt buttons need receiving, its payment and list buttons suppliers,
    // and with neither no button is left. A receipt's "edit" needs recv_edit and the completed
    // status: the cancelled one is tried with the right granted, so the status alone withholds it.
    const std::vector<Case> cases = {
        {"product", {"products", "receiving"}, true, false, p, {"card", "recv", "label", "plist"}},
        {"product", {"products", "receiving"}, false, false, p, {"recv", "label", "plist"}},
        {"product", {"receiving"}, true, false, p, {"recv", "label"}},
        {"product", {}, true, false, p, {"label"}},
        {"supplier", {"receiving", "suppliers"}, false, false, Record{{"name", "A"}}, {"recv_list", "recv_new", "pay", "slist"}},
        {"supplier", {"suppliers"}, false, false, Record{{"name", "A"}}, {"pay", "slist"}},
        {"supplier", {}, false, false, Record{{"name", "A"}}, {}},
        {"customer", {}, false, false, Record{{"name", "Aysel"}}, {"main"}},
        {"receipt", {}, false, true, done, {"main", "edit"}},
        {"receipt", {}, false, false, done, {"main"}},
        {"receipt", {}, false, true, void_, {"main"}},
        {"view", {}, false, false, "reports", {"main"}},
        {"new", {}, false, false, "Yaşıl çay", {"main"}},
    };
    for (const Case& k : cases) {
        QsCardFacts f = everyone(k.allowed);
        f.product_edit = k.product_edit;
        f.recv_edit = k.recv_edit;
        const QsCardPlan c = card(hit(k.kind, k.obj), f);
        EXPECT_EQ(actions(c), k.actions) << k.kind << " " << k.obj.dump();
    }
    QsCardFacts editor = everyone();
    editor.recv_edit = true;
    const QsCardPlan receipt = card(hit("receipt", done), editor);
    EXPECT_EQ(receipt.buttons[1].text, "✎  Düzəlt");
    EXPECT_EQ(receipt.buttons[1].color, COLOR_AMBER);
    EXPECT_EQ(receipt.sub, "Firma yoxdur  ·  02.01.2026 09:05");
    EXPECT_TRUE(receipt.lines.empty());
    EXPECT_EQ(card(hit("receipt", void_), editor).lines, Texts{"Bu qaimə ləğv edilib / düzəldilib."});
    // An unknown kind has no plan at all, so qs_card_plan is called directly; card() would report
    // a failure.
    EXPECT_FALSE(qs_card_plan(hit("odd", nullptr), editor).has_value());
}

TEST(QuickSearchCard, DebtsTurnRedAboveAHalfCentAndAnAdvanceShowsApart) {
    struct Case {
        double debt;
        std::string owed, owed_color, advance;
    };
    // The bound is inclusive: 0.005 is already red, 0.004 still emerald. A negative debt is money
    // paid ahead, so -25 shows nothing owed and an advance of 25.
    const std::vector<Case> cases = {{0.004, fmt_money(0.004), COLOR_EMERALD, fmt_money(0.0)},
                                     {0.005, fmt_money(0.005), COLOR_RED, fmt_money(0.0)},
                                     {-25, fmt_money(0.0), COLOR_EMERALD, fmt_money(25.0)}};
    for (const Case& k : cases) {
        const QsCardPlan s = card(hit("supplier", Record{{"name", "Azərçay"}, {"debt", k.debt}}), everyone());
        EXPECT_EQ(tile(s, "Borcumuz")->value, k.owed) << k.debt;
        EXPECT_EQ(tile(s, "Borcumuz")->color, k.owed_color) << k.debt;
        EXPECT_EQ(tile(s, "Avans")->value, k.advance) << k.debt;
        // A customer's debt follows the same colour bound as a supplier's.
        const QsCardPlan c = card(hit("customer", Record{{"name", "Aysel"}, {"debt", k.debt}}), everyone());
        EXPECT_EQ(tile(c, "Nisyə borcu")->color, k.owed_color) << k.debt;
    }
    const QsCardPlan s = card(hit("supplier", Record{{"name", "A"}, {"address", "Bakı"}}), everyone());
    EXPECT_EQ(s.sub, "Bakı");
    EXPECT_EQ(s.tiles.size(), 4u);
    EXPECT_EQ(card(hit("customer", Record{{"name", "Aysel"}}), everyone()).sub, "");
}

TEST(QuickSearchCard, ASectionOutsideTheMenuIsTitledWithItsId) {
    QsCardFacts f = everyone();
    // Without a view_title in the facts the title falls back to the hit's own object, the section
    // id.
    EXPECT_EQ(card(hit("view", "safe"), f).title, "safe");
    f.view_title = "📊  Hesabatlar";
    EXPECT_EQ(card(hit("view", "reports"), f).title, "📊  Hesabatlar");
}

TEST(QuickSearchCard, ANewProductTakesTheTypedDigitsAsItsCodeFromSixCharactersOn) {
    struct Case {
        std::string typed, code;
    };
    // The length is taken after trimming the ends but with inner blanks counted, and the blanks
    // are dropped only from the resulting code. So "12 345" has six characters and gives the five
    // digits 12345, while "   12345   " trims to five and gives none. One letter anywhere makes
    // the text a name, not a code.
    const std::vector<Case> cases = {{"4760012345678", "4760012345678"},
                                     {"  4760012345678  ", "4760012345678"},
                                     {"12 345", "12345"},  // six with the blank
                                     {"12345", ""},
                                     {"   12345   ", ""},   // blanks around do not count
                                     {"47600a2345", ""},
                                     {"Yaşıl çay", ""}};
    for (const Case& k : cases) EXPECT_EQ(qs_new_barcode(k.typed), k.code) << k.typed;
}

}  // namespace
}  // namespace varokan::app
