// The reorder list's lines without a window: the lines made from the store's groups, the
// cells of ticked and unticked lines, the search and the check box, the tick rule for
// several lines, typed quantities, the counts and the two outputs' texts and order.
#include "app/screens/inventory/reorder_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varokan::app {
namespace {

// Hand-built store records go straight into the reorder functions, and the lines, cells, texts and
// A4 request that come back are compared as exact values. item() gives a record with defaults that
// `more` overrides, grouped() puts such records under supplier keys, and pids() reduces lines to
// their ids so that order and filtering fit into one comparison. The tests share no state, so each
// can change its own lines freely.
Record item(const std::string& id, const std::string& name, Record more = Record::object()) {
    Record it{{"product_id", id}, {"name", name},    {"barcode", ""},  {"unit", "ədəd"},
              {"stock", 0.0},     {"min_stock", 2.0}, {"qty", 4.0},    {"cost", 1.0}, {"relevant", true}};
    for (const auto& [k, v] : more.items()) it[k] = v;
    return it;
}

// The supplier keys are in neither byte order nor alphabetical order, so any sorting in
// reorder_lines() would show. a1 brings fractions and another unit, u1 is not relevant and has no
// minimum, and u2 has negative stock and a barcode.
Record grouped() {
    return Record{{"Zeta", Record::array({item("z1", "süd 1L"), item("z2", "Ayran")})},
                  {"alfa", Record::array({item("a1", "Çay", {{"qty", 1.3}, {"unit", "kq"}, {"stock", 0.2}})})},
                  {"Firma məlum deyil",
                   Record::array({item("u1", "Duz", {{"relevant", false}, {"min_stock", 0.0}, {"qty", 1.0}}),
                                  item("u2", "Şəkər", {{"stock", -2.0}, {"barcode", "4760"}})})}};
}

Texts pids(const ReorderLines& lines) {
    Texts out;
    for (const ReorderLine& l : lines) out.push_back(l.pid());
    return out;
}

TEST(ReorderLines, LinesCellsAndWhatTheSearchShows) {
    // The lines follow the store's groups and items as given.
    ReorderLines lines = reorder_lines(grouped());
    EXPECT_EQ(pids(lines), (Texts{"z1", "z2", "a1", "u1", "u2"}));
    EXPECT_EQ(lines[3].sup, "Firma məlum deyil");
    // The numeric 1.0 becomes the text "1", without a decimal part.
    EXPECT_EQ(lines[3].qty, "1");
    EXPECT_EQ(reorder_row_vals(lines[0]), Record::array({"☑", "Zeta", "süd 1L", "0 ədəd", "2", "4 ədəd"}));
    EXPECT_EQ(reorder_row_vals(lines[2]), Record::array({"☑", "alfa", "Çay", "0.2 kq", "2", "1.3 kq"}));
    // A copy is unticked, because the search cases below still use `lines`. An unticked line shows
    // an empty order cell although its quantity is kept.
    ReorderLine off = lines[0];
    off.on = false;
    EXPECT_EQ(reorder_row_vals(off)[0], "☐");
    EXPECT_EQ(reorder_row_vals(off)[5], "");

    struct Case {
        const char* typed;
        bool all;
        Texts shown;
    };
    // u1 appears only with `all` set, since its record is not relevant. "  SÜD " must be trimmed
    // and lowered, Ü included, to find "süd 1L", while "zet" and "məlum" match the supplier and
    // not the product name.
    const std::vector<Case> cases = {
        {"", false, {"z1", "z2", "a1", "u2"}},
        {"", true, {"z1", "z2", "a1", "u1", "u2"}},
        {"  SÜD ", false, {"z1"}},
        {"zet", false, {"z1", "z2"}},
        {"məlum", true, {"u1", "u2"}},
        {"yoxdur", false, {}},
    };
    for (const Case& c : cases) {
        ReorderLines shown;
        for (const ReorderLine& l : lines)
            if (reorder_visible(l, reorder_query(c.typed), c.all)) shown.push_back(l);
        EXPECT_EQ(pids(shown), c.shown) << c.typed << " " << c.all;
    }
}

TEST(ReorderLines, TickRuleTypedQuantitiesAndCounts) {
    ReorderLine a{"S", item("1", "A")}, b{"S", item("2", "B")}, c{"S", item("3", "C")};
    c.on = false;
    // One unticked line among the chosen ones means tick them all; only when all are ticked does
    // the answer turn to untick.
    EXPECT_TRUE(reorder_toggle_to({&a, &b, &c}));
    EXPECT_FALSE(reorder_toggle_to({&a, &b}));
    EXPECT_TRUE(reorder_toggle_to({&c}));

    // Zero is a valid quantity and differs from nullopt, which marks text that is refused. "-0"
    // passes as zero, while "-3" is refused.
    const std::vector<std::pair<std::string, std::optional<double>>> typed = {
        {"2,5", 2.5}, {" 3.000 ", 3.0}, {"0", 0.0}, {"-3", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"-0", 0.0}};
    for (const auto& [text, want] : typed) EXPECT_EQ(reorder_typed_qty(text), want) << text;

    // The hint about hidden goods needs both a count above zero and the box unticked.
    EXPECT_EQ(reorder_info(12, 10, 3, false), "12 mal  •  sifarişdə: 10  •  minimumu olmayan 3 tükənmiş mal gizlədilib");
    EXPECT_EQ(reorder_info(12, 10, 3, true), "12 mal  •  sifarişdə: 10");
    EXPECT_EQ(reorder_info(12, 10, 0, false), "12 mal  •  sifarişdə: 10");
}

TEST(ReorderLines, OrderTextGroupsBySupplierInCharacterOrder) {
    ReorderLines lines = {
        {"Firma məlum deyil", item("u", "Duz"), true, "1"},
        {"abc", item("x", "Un", {{"unit", ""}}), true, "10"},
        {"ABC", item("y", "Yağ"), true, "2.5"},
        {"ABC", item("w", "Ayran"), true, "0"},
        {"Çiçək", item("c", "Çay"), true, "3"},
    };
    // Capitals precede small letters and Ç follows the ASCII letters, hence ABC, Firma, abc,
    // Çiçək. Within ABC the given order stays, so Yağ precedes Ayran. An empty shop name falls
    // back to "Varokan", and an empty unit leaves the blank after 10.
    EXPECT_EQ(reorder_text(lines, "", "07.03.2025"),
              "Varokan — SİFARİŞ\n07.03.2025\n\n"
              "*ABC*\n- Yağ: 2.5 ədəd\n- Ayran: 0 ədəd\n\n"
              "*Firma məlum deyil*\n- Duz: 1 ədəd\n\n"
              "*abc*\n- Un: 10 \n\n"
              "*Çiçək*\n- Çay: 3 ədəd");
    EXPECT_EQ(reorder_text(lines, "Bravo", "07.03.2025").rfind("Bravo — SİFARİŞ\n07.03.2025\n\n*ABC*", 0), 0u);
    EXPECT_EQ(reorder_text({}, "Bravo", "07.03.2025"), "");
}

TEST(ReorderLines, A4SheetByNameInAnyCaseWithRunningNumbers) {
    ReorderLines lines = {
        {"ABC", item("y", "yağ", {{"stock", -2.0}}), true, "2.5"},
        {"ABC", item("w", "Ayran", {{"barcode", "4760"}}), true, "3"},
        {"Aqua", item("i", "İçki"), true, "1"},
    };
    const A4Request req = reorder_a4(lines, "07.03.2025", "20250307");
    EXPECT_EQ(req.title, "SİFARİŞ SİYAHISI");
    EXPECT_EQ(req.fname, "sifaris_20250307");
    ASSERT_EQ(req.meta.size(), 2u);
    // The value is the number of lines, not the 6.5 their quantities add up to.
    EXPECT_EQ(req.meta[1].second, 3);
    EXPECT_EQ(req.headers, (Texts{"№", "Firma", "Mal", "Barkod", "Stok", "Sifariş"}));
    ASSERT_EQ(req.rows.size(), 3u);
    // Ayran was given second but sorts before yağ. The numbering runs on across suppliers, so
    // Aqua's line gets 3 and does not restart at 1.
    EXPECT_EQ(Record(req.rows[0]), Record::array({1, "ABC", "Ayran", "4760", "0", "3 ədəd"}));
    EXPECT_EQ(Record(req.rows[1]), Record::array({2, "ABC", "yağ", "", "-2", "2.5 ədəd"}));
    EXPECT_EQ(req.rows[2][0], 3);
    EXPECT_EQ(req.signs, Texts{"Tərtib etdi:"});
    EXPECT_EQ(*req.aligns, (Texts{"l", "l", "l", "l", "r", "r"}));
}

}  // namespace
}  // namespace varokan::app
