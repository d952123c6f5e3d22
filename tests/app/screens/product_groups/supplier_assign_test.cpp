// Assigning a supplier to chosen goods from the product screen: a clicked supplier, a typed
// name (matched without case and extra blanks, or created after the question), removing
// the supplier given by hand, the marked current supplier, cut button texts, the live
// filter, the screen's supplier column, filter and information line afterwards, and the
// refusals (nothing chosen, a declined question, the store's messages, a deleted supplier).
#include "app/screens/product_groups/supplier_assign_dialog.h"

#include "app/look/colors.h"
#include "app/look/look.h"
#include "tests/app/screens/product_groups/category_move_fixture.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

class SupplierAssignTest : public MovesTest {
  protected:
    std::shared_ptr<SupplierAssignDialog> assign(ProductsScreen& s, const Texts& ids) {
        select(s, ids);
        const std::string suffix = ids.size() > 1 ? " (" + std::to_string(ids.size()) + " mal)" : "";
        menu(s, ids.front(), "🏢  Firmaya aid et…" + suffix);
        return SupplierAssignDialog::open_now();
    }
    static ui::Button* button_for(SupplierAssignDialog& d, const std::string& name) {
        for (size_t i = 0; i < d.sups.size(); ++i)
            if (text_of(d.sups[i]["name"]) == name) return d.view.buttons.at(i);
        return nullptr;
    }
    std::string supplier_of(const std::string& pid) { return product_field(pid, "supplier_id"); }
    size_t supplier_rows(const std::string& name) {
        return db().conn().query("SELECT id FROM suppliers WHERE name = ?", {name}).size();
    }
    static constexpr size_t SUPPLIER_COLUMN = 10;
};

TEST_F(SupplierAssignTest, ClickedSupplierIsAssignedAndTheScreenShowsIt) {
    ProductsScreen& s = open();
    auto d = assign(s, {apple, choco});
    ASSERT_TRUE(d);
    EXPECT_EQ(text(d->view.header), "🏢  2 mal hansı firmaya aid olsun?");
    // Only the active suppliers, by name; none of the two has its own supplier.
    ASSERT_EQ(d->sups.size(), 2u);
    EXPECT_EQ(text(d->view.buttons[0]), "Atena MMC");
    EXPECT_FALSE(d->remove_btn);
    type(d->view, "atena");  // the click does not read the entry
    button_for(*d, "Bakı Ticarət")->invoke();
    loop::settle();
    EXPECT_FALSE(d->view.is_open());
    EXPECT_EQ(supplier_of(apple), baki);
    EXPECT_EQ(supplier_of(choco), baki);
    EXPECT_EQ(s.pr_tree->values(apple).at(SUPPLIER_COLUMN), "Bakı Ticarət");
    EXPECT_EQ(info(s), "✅  2 mal \"Bakı Ticarət\" firmasına aid edildi");
    EXPECT_EQ(info_color(s), COLOR_EMERALD);
    EXPECT_EQ(last_audit(), "Firma aid edildi (toplu)|2 mal → Bakı Ticarət");
    ASSERT_TRUE(restored(s));
    EXPECT_EQ(info_color(s), window->look()._muted());
}

TEST_F(SupplierAssignTest, TypedNameFindsTheStoredSupplierWithoutAsking) {
    ProductsScreen& s = open();
    auto d = assign(s, {apple});
    ASSERT_TRUE(d);
    type(d->view, "  atena \t MMC ");
    press_return(d->view);
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_FALSE(d->view.is_open());
    EXPECT_EQ(supplier_of(apple), atena);
    EXPECT_EQ(info(s), "✅  1 mal \"Atena MMC\" firmasına aid edildi");
}

// A typed name is the stored supplier's whenever the store would count the two as one
// name: in any letter case, Azerbaijani capitals and the dotted İ included.
TEST_F(SupplierAssignTest, TypedNameInCapitalsFindsTheStoredSupplier) {
    const std::string sid = text_of(db().add_supplier("Əliyev İnşaat")[0]);
    ProductsScreen& s = open();
    for (const char* typed : {"ƏLİYEV İNŞAAT", "əliyev inşaat", " ƏLİYEV   İnşaat "}) {
        db().set_products_supplier(Record::array({apple}), "");
        auto d = assign(s, {apple});
        ASSERT_TRUE(d) << typed;
        type(d->view, typed);
        press_return(d->view);
        EXPECT_TRUE(dialogs->questions.empty()) << typed;
        EXPECT_FALSE(d->view.is_open()) << typed;
        if (d->view.is_open()) d->view.close();
        EXPECT_EQ(supplier_of(apple), sid) << typed;
        EXPECT_EQ(info(s), "✅  1 mal \"Əliyev İnşaat\" firmasına aid edildi") << typed;
        dialogs->questions.clear();
    }
}

TEST_F(SupplierAssignTest, NewSupplierByNameAfterTheQuestion) {
    ProductsScreen& s = open();
    auto d = assign(s, {apple, bread});
    ASSERT_TRUE(d);
    type(d->view, " Yeni   Tədarük ");
    dialogs->answers = {false};
    d->view.action->invoke();
    loop::settle();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], "Yeni firma|\"Yeni Tədarük\" adlı firma yoxdur. Yaradılsın?");
    ASSERT_TRUE(d->view.is_open());
    EXPECT_EQ(supplier_rows("Yeni Tədarük"), 0u);
    EXPECT_EQ(d->view.typed(), " Yeni   Tədarük ");

    dialogs->answers = {true};
    d->view.action->invoke();
    loop::settle();
    EXPECT_FALSE(d->view.is_open());
    ASSERT_EQ(supplier_rows("Yeni Tədarük"), 1u);
    const Record made = db().conn().query("SELECT * FROM suppliers WHERE name = ?", {"Yeni Tədarük"}).at(0);
    EXPECT_EQ(text_of(made["phone"]), "");
    EXPECT_EQ(supplier_of(apple), text_of(made["id"]));
    EXPECT_EQ(supplier_of(bread), text_of(made["id"]));
    EXPECT_EQ(info(s), "✅  2 mal \"Yeni Tədarük\" firmasına aid edildi");
    const Texts sups = s.pr_sup_menu->_sm_values;
    EXPECT_NE(std::find(sups.begin(), sups.end(), "Yeni Tədarük"), sups.end());
}

TEST_F(SupplierAssignTest, StoreRefusalsKeepTheDialogOpen) {
    ProductsScreen& s = open();
    // Nothing chosen: the hint only.
    select(s, {});
    product_windows().set_supplier();
    loop::settle();
    EXPECT_FALSE(SupplierAssignDialog::open_now());
    EXPECT_EQ(dialogs->messages.back(), std::string("info|Firma|") + SupplierAssignDialog::EMPTY_HINT);

    auto d = assign(s, {apple});
    ASSERT_TRUE(d);
    for (const char* typed : {"", "  \t "}) {
        type(d->view, typed);
        press_return(d->view);
        EXPECT_TRUE(d->view.is_open());
    }
    EXPECT_TRUE(dialogs->questions.empty());
    struct Case {
        const char* typed;
        const char* warning;
    };
    // A one-letter name, and an inactive supplier's name (not among the buttons).
    for (const Case& c : {Case{"X", "Firmanın adı ən azı 2 simvol olmalıdır"},
                          Case{"köhnə firma", "Bu adda firma artıq var"}}) {
        dialogs->answers = {true};
        type(d->view, c.typed);
        press_return(d->view);
        ASSERT_TRUE(d->view.is_open()) << c.typed;
        EXPECT_EQ(dialogs->messages.back(), std::string("warning|Firma|") + c.warning);
    }
    EXPECT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(supplier_of(apple), "");
    // A supplier deleted after the dialog opened.
    db().conn().run("DELETE FROM suppliers WHERE id = ?", {baki});
    button_for(*d, "Bakı Ticarət")->invoke();
    loop::settle();
    ASSERT_TRUE(d->view.is_open());
    EXPECT_EQ(dialogs->messages.back(), "error|Firma|Firma tapılmadı");
    EXPECT_EQ(supplier_of(apple), "");
    // "İmtina" and the window's close box close without a change.
    d->cancel_btn->invoke();
    loop::settle();
    EXPECT_FALSE(d->view.is_open());
    auto again = assign(s, {apple});
    ASSERT_TRUE(again);
    ui::Tk::get().call({"destroy", again->view.win->path()});
    loop::settle();
    EXPECT_FALSE(SupplierAssignDialog::open_now());
    EXPECT_EQ(info(s).rfind("✅", 0), std::string::npos);
}

TEST_F(SupplierAssignTest, RemovingTheOwnSupplierClearsEveryChosenProduct) {
    ProductsScreen& s = open();
    auto d = assign(s, {milk, apple});
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->remove_btn);  // one of the two has its own supplier
    EXPECT_EQ(text(d->remove_btn), "Firmanı çıxar");
    // A mixed selection marks no supplier.
    EXPECT_EQ(text_of(button_for(*d, "Atena MMC")->cget("fg_color")), window->look()._card());
    loop::screenshot("supplier_assign_dialog", d->view.win->path());
    d->remove_btn->invoke();
    loop::settle();
    EXPECT_FALSE(d->view.is_open());
    EXPECT_EQ(supplier_of(milk), "");
    EXPECT_EQ(supplier_of(apple), "");
    EXPECT_EQ(info(s), "✅  2 mal: əllə aid edilən firma silindi");
    EXPECT_EQ(s.pr_tree->values(milk).at(SUPPLIER_COLUMN), "—");
}

TEST_F(SupplierAssignTest, MarkedSupplierCutNamesAndFilter) {
    const std::string long_name = "Abşeron Qida Məhsulları Paylama MMC";
    db().add_supplier(long_name);
    for (int i = 0; i < 14; ++i) db().add_supplier("Firma " + std::to_string(i + 10));
    ProductsScreen& s = open();
    auto d = assign(s, {milk, kefir});
    ASSERT_TRUE(d);
    ASSERT_EQ(d->sups.size(), 17u);
    EXPECT_TRUE(dynamic_cast<ui::ScrollableFrame*>(d->view.grid));
    ui::Button* own = button_for(*d, "Atena MMC");
    EXPECT_EQ(text_of(own->cget("fg_color")), COLOR_BLUE);
    EXPECT_EQ(text_of(own->cget("text_color")), "#ffffff");
    // Cut to 28 characters, then to what its button has room for.
    const size_t long_at = static_cast<size_t>(
        std::find(d->view.buttons.begin(), d->view.buttons.end(), button_for(*d, long_name)) - d->view.buttons.begin());
    EXPECT_EQ(d->view.whole_text(long_at), "Abşeron Qida Məhsulları Payl");
    EXPECT_EQ(text(button_for(*d, long_name)).rfind("Abşeron", 0), 0u);
    // The filter: case and the search key ("baki" finds "Bakı"); hidden buttons keep cells.
    const std::string baki_cell = cell_of(button_for(*d, "Bakı Ticarət"));
    type(d->view, "BAKI");
    for (size_t i = 0; i < d->sups.size(); ++i)
        EXPECT_EQ(gridded(d->view.buttons[i]), text_of(d->sups[i]["name"]) == "Bakı Ticarət");
    type(d->view, "baki");
    EXPECT_TRUE(gridded(button_for(*d, "Bakı Ticarət")));
    EXPECT_EQ(cell_of(button_for(*d, "Bakı Ticarət")), baki_cell);
    type(d->view, "");
    for (ui::Button* b : d->view.buttons) EXPECT_TRUE(gridded(b));
    // A click passes the whole name on.
    button_for(*d, long_name)->invoke();
    loop::settle();
    EXPECT_EQ(info(s), "✅  2 mal \"" + long_name + "\" firmasına aid edildi");
}

}  // namespace
}  // namespace varokan::app
