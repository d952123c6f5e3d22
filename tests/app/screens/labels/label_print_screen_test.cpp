// The label print screen in the retail window over a small shop: the list and its search
// (codes in any letter case), category and filters; scanning a code three times; Space,
// plus and minus, clicks on ✓; the count editor walked down with Return; all shown goods
// ticked past 300 rows after a question; the selection kept over a visit elsewhere; and the
// selection handed to the label dialog in the order it was made.
#include "app/screens/labelprint/label_print_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/list_tables/table_tree.h"
#include "app/screens/labelprint/label_rows.h"
#include "tests/app/screens/labels/label_shop.h"
#include "ui/window_exists.h"

namespace varokan::app {
namespace {

class LabelPrintScreenTest : public testing::LabelShop {
  protected:
    LabelPrintScreen& open() {
        window->_navigate("labelprint");
        loop::settle();
        auto* s = dynamic_cast<LabelPrintScreen*>(window->current_screen());
        EXPECT_TRUE(s);
        return *s;
    }
    static Texts rows(LabelPrintScreen& s) { return s.lp_tree->items(); }
    static Texts row_values(LabelPrintScreen& s, const std::string& id) { return s.lp_tree->values(id); }
    void search(LabelPrintScreen& s, const std::string& text) {
        put(s.lp_q, text);
        ASSERT_TRUE(loop::give_focus(s.lp_q->entry_path()));
        ui::Tk::get().call({"event", "generate", s.lp_q->entry_path(), "<KeyRelease>", "-keysym", "a"});
        loop::wait(LabelPrintScreen::SEARCH_MS + 80);
    }
    void scan(LabelPrintScreen& s, const std::string& code) {
        put(s.lp_q, code);
        ASSERT_TRUE(loop::give_focus(s.lp_q->entry_path()));
        ui::Tk::get().call({"event", "generate", s.lp_q->entry_path(), "<Return>"});
        loop::settle();
    }
    void key(LabelPrintScreen& s, const std::string& keysym) {
        ASSERT_TRUE(loop::give_focus(s.lp_tree->path()));
        ui::Tk::get().call({"event", "generate", s.lp_tree->path(), "<KeyPress>", "-keysym", keysym});
        loop::settle();
    }
    Texts names(LabelPrintScreen& s) {
        Texts out;
        for (const std::string& id : rows(s)) out.push_back(row_values(s, id).at(1));
        return out;
    }
};

TEST_F(LabelPrintScreenTest, SearchCategoryAndFiltersChooseTheRows) {
    LabelPrintScreen& s = open();
    EXPECT_EQ(names(s), (Texts{"Süd Atena 1L", "Mal əti", "Kartof", "Çörək", "Duz", "Şokolad Alpen"}));
    EXPECT_EQ(row_values(s, meat).at(3), "PLU 0042");
    EXPECT_EQ(row_values(s, bread).at(3), "—");
    EXPECT_EQ(s.lp_tree->call("item", {bread, "-tags"}), "red odd");
    EXPECT_EQ(row_values(s, milk).at(4), "2.50 ₼");
    EXPECT_EQ(s.lp_cat_menu->values(),
              (Texts{"Bütün kateqoriyalar", "Süd", "Tərəvəz", "Çörək", "Şirniyyat", "Ərzaq", "Ət"}));
    struct Case {
        const char* typed;
        Texts found;
    } cases[] = {{"ab12", {"Şokolad Alpen"}},    // a code with capitals, typed in lower case
                 {"AB12", {"Şokolad Alpen"}},
                 {"000022", {"Süd Atena 1L"}},   // part of an additional barcode
                 {"sokolad", {"Şokolad Alpen"}},  // Azerbaijani letters simplified
                 {"4760009", {}}};               // the archived tea is never listed
    for (const Case& c : cases) {
        search(s, c.typed);
        EXPECT_EQ(names(s), c.found) << c.typed;
    }
    search(s, "");
    struct Filter {
        const char* name;
        Texts found;
    } filters[] = {{"Çəki malları", {"Mal əti", "Kartof"}}, {"Barkodu olmayan", {"Mal əti", "Kartof", "Çörək", "Duz"}},
                   {"Son 7 gündə qəbul edilən", {}}};
    for (const Filter& f : filters) {
        s.lp_filter_menu->set(f.name);
        s._lp_refresh();
        EXPECT_EQ(names(s), f.found) << f.name;
    }
    s.lp_filter_menu->set("Hamısı");
    s.lp_cat_menu->set("Ət");
    s._lp_refresh();
    EXPECT_EQ(names(s), Texts{"Mal əti"});
}

TEST_F(LabelPrintScreenTest, ScansCountAndKeysTickAndStep) {
    LabelPrintScreen& s = open();
    for (int i = 0; i < 3; ++i) {
        scan(s, "4760001000022");  // the milk's additional code
        EXPECT_EQ(s.lp_q->get(), "");
        EXPECT_EQ(s.lp_tree->selection(), Texts{milk});
    }
    EXPECT_EQ(s.lp_selected().count(milk), 3);
    EXPECT_EQ(row_values(s, milk).at(5), "3");
    EXPECT_EQ(row_values(s, milk).at(0), "☑");
    scan(s, "Duz");  // a name is no code: nothing counted, the text stays
    EXPECT_EQ(s.lp_q->get(), "Duz");
    EXPECT_EQ(s.lp_selected().size(), 1u);
    put(s.lp_q, "");
    s._lp_refresh();
    s.lp_tree->call("selection", {"set", Texts{bread, salt}});
    key(s, "space");
    EXPECT_EQ(s.lp_selected().count(bread), 1);
    EXPECT_EQ(s.lp_selected().count(salt), 1);
    key(s, "plus");
    EXPECT_EQ(s.lp_selected().count(bread), 2);
    key(s, "KP_Subtract");
    key(s, "minus");
    EXPECT_FALSE(s.lp_selected().has(bread));
    EXPECT_FALSE(s.lp_selected().has(salt));
    s.lp_tree->call("selection", {"set", Texts{potato}});
    key(s, "minus");  // minus on an unticked row changes nothing
    EXPECT_FALSE(s.lp_selected().has(potato));
    key(s, "KP_Add");
    EXPECT_EQ(s.lp_selected().count(potato), 1);
    EXPECT_EQ(text(s.lp_info), "6 mal  •  seçilib: 2 mal, 4 etiket");
    EXPECT_EQ(text(s.lp_print_btn), "🏷  Seçilənləri çap et (4)");
    // The selection is kept over a visit elsewhere; the search starts empty again.
    window->_navigate("products");
    loop::settle();
    LabelPrintScreen& again = open();
    EXPECT_EQ(again.lp_selected().count(milk), 3);
    EXPECT_EQ(again.lp_q->get(), "");
    EXPECT_EQ(row_values(again, potato).at(5), "1");
    // Printing hands the selection to the dialog in its order and leaves it as it was.
    again._lp_print();
    loop::settle();
    auto d = LabelDialog::open_now();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->lines.size(), 2u);
    EXPECT_EQ(field(d->lines[0].product, "id"), milk);
    EXPECT_EQ(d->lines[0].qty_e->get(), "3");
    EXPECT_EQ(field(d->lines[1].product, "id"), potato);
    loop::screenshot("label-dialog-from-screen", d->win->path());
    d->close();
    EXPECT_EQ(again.lp_selected().total(), 4);
    again._lp_clear();
    EXPECT_EQ(text(again.lp_info), "6 mal  •  seçilib: 0 mal, 0 etiket");
    EXPECT_EQ(text_of(again.lp_print_btn->cget("state")), "disabled");
}

TEST_F(LabelPrintScreenTest, TheCountEditorWalksDownWithReturn) {
    LabelPrintScreen& s = open();
    s.lp_selected().set(meat, 5);
    s._lp_refresh();
    s._lp_edit(milk);
    loop::settle();
    struct Step {
        const char* typed;
        std::string id;
        long long count;  // 0: not ticked
    } steps[] = {{"", milk, 0}, {"2,5", meat, 2}, {"9999", potato, 9999}, {"0,5", bread, 0}};
    // Each editor starts with the count, or 1 for an unticked row; Return takes it and opens
    // the next row's.
    for (const Step& st : steps) {
        auto* editor = s.lp_tree->_vr_editor;
        ASSERT_TRUE(editor) << st.typed;
        const std::string path = s.lp_tree->_vr_editor_path;
        ui::Tk::get().call({path, "delete", "0", "end"});
        ui::Tk::get().call({path, "insert", "0", st.typed});
        ui::Tk::get().call({"event", "generate", path, "<Return>"});
        loop::settle();
        EXPECT_EQ(s.lp_selected().count(st.id).value_or(0), st.count) << st.typed;
    }
    // Refused: the count stays and the editor stays open.
    for (const char* bad : {"10000", "-1", "çox"}) {
        const std::string path = s.lp_tree->_vr_editor_path;
        ui::Tk::get().call({path, "delete", "0", "end"});
        ui::Tk::get().call({path, "insert", "0", bad});
        ui::Tk::get().call({"event", "generate", path, "<Return>"});
        loop::settle();
        EXPECT_FALSE(s.lp_selected().has(salt)) << bad;
        EXPECT_TRUE(ui::window_exists(path)) << bad;
    }
}

TEST_F(LabelPrintScreenTest, SelectingAllShownAsksPastThreeHundred) {
    for (int i = 0; i < 296; ++i) add("Sabun " + std::to_string(i), {{"barcode", std::to_string(4760100000000LL + i)}});
    LabelPrintScreen& s = open();
    ASSERT_EQ(rows(s).size(), 302u);
    s.lp_selected().set(milk, 4);
    dialogs->answers = {false};
    s._lp_select_visible();
    ASSERT_EQ(dialogs->questions, Texts{"Etiket|302 mal seçilsin (hər birinə 1 etiket)?"});
    EXPECT_EQ(s.lp_selected().size(), 1u);
    dialogs->answers = {true};
    s._lp_select_visible();
    EXPECT_EQ(s.lp_selected().size(), 302u);
    EXPECT_EQ(s.lp_selected().count(milk), 4);  // counts already set stay
    // 300 rows ask nothing.
    s.lp_selected().clear();
    search(s, "sabun");
    ASSERT_EQ(rows(s).size(), 296u);
    dialogs->questions.clear();
    s._lp_select_visible();
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(s.lp_selected().size(), 296u);
}

class LabelPictures : public LabelPrintScreenTest {};

TEST_F(LabelPictures, ScreenAndDialogLightAndDark) {
    for (const char* theme : {"light", "dark"}) {
        LabelPrintScreen& s = open();
        s.lp_selected().set(milk, 3);
        s.lp_selected().set(meat, 1);
        s._lp_refresh();
        s.lp_tree->select_only(meat);
        loop::wait(300);
        loop::screenshot(std::string("label-print-screen-") + theme);
        s._lp_print();
        loop::wait(300);
        auto d = LabelDialog::open_now();
        ASSERT_TRUE(d);
        loop::screenshot(std::string("label-dialog-") + theme, d->win->path());
        d->do_print();
        loop::wait(300);
        if (auto p = LabelPreviewWindow::open_now()) {
            loop::screenshot(std::string("label-preview-") + theme, p->win->path());
            p->back();
        }
        d->close();
        loop::settle();
        if (std::string(theme) == "light") window->_toggle_theme();
        loop::settle();
    }
}

TEST(LabelSelection, KeepsTheOrderOfTickingAndNeverAZeroCount) {
    LabelSelection sel;
    sel.set("a", 2);
    sel.set("b", 1);
    sel.set("a", 5);  // keeps its place
    sel.set("c", 0);  // never stored
    EXPECT_EQ(sel.ordered(), (std::vector<std::pair<std::string, long long>>{{"a", 5}, {"b", 1}}));
    sel.set("a", -1);
    sel.set("a", 1);  // removed and added again: to the end
    EXPECT_EQ(sel.ordered(), (std::vector<std::pair<std::string, long long>>{{"b", 1}, {"a", 1}}));
    EXPECT_EQ(sel.total(), 2);
    struct Case {
        const char* typed;
        std::optional<long long> n;
    } cases[] = {{"", 0}, {" 3 ", 3}, {"2,5", 2}, {"0,5", 0}, {"9999", 9999}, {"10000", std::nullopt},
                 {"-1", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(lp_typed_count(c.typed), c.n) << c.typed;
}

}  // namespace
}  // namespace varokan::app
