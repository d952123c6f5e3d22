// Archiving chosen goods from the product screen's row menu and the archive window, in the
// retail window on a small shop: the question naming the goods, declining it, a refusal of
// the store, the rebuilt product screen with its line and archive count; the window's rows,
// search by name and barcode, selection through a search, Ctrl+A, restoring with refusals for
// codes in use, its keys, and closing with and without a restore. Screenshots of the window.
#include "app/screens/product_groups/archive_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/products/product_menu_clicks.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {
namespace {

using varokan::testing::choose;
using varokan::testing::right_click;

class ArchiveShopWindow : public varokan::testing::ViewsWindow {
  public:
    explicit ArchiveShopWindow(const std::string& mode) : ViewsWindow(mode) { allowed = {"dashboard", "products"}; }
};

class ArchiveTest : public varokan::testing::ScriptedShellFixture<ArchiveShopWindow> {
  protected:
    ArchiveTest() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        add_shop();
        loop::settle();
    }
    void TearDown() override {
        if (auto w = ArchiveWindow::open_now()) w->close();
        loop::settle();
        ScriptedShellFixture::TearDown();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    std::string add(const std::string& name, Record more = Record::object()) {
        Record p{{"name", name}, {"price", 2.5}, {"cost", 1.5}, {"unit", "əd"}};
        for (const auto& [k, v] : more.items()) p[k] = v;
        return db().add_product(p);
    }
    void add_shop() {
        milk = add("Süd Atena 1L", {{"category", "Süd məhsulları"}, {"barcode", "4760001000011"}});
        choco = add("Şokolad Alpen", {{"category", "Şirniyyat"}, {"barcode", "AB12CD"}});
        bread = add("Çörək", {{"category", "Çörək"}});
        tea = add("Köhnə çay", {{"category", "Çay"}, {"barcode", "4760009000017"}});
        juice = add("Alma şirəsi", {{"barcode", "4760002000028"}, {"price", 3.4}});
        meat = add("Mal əti", {{"weighed", 1}, {"plu", "00012"}, {"unit", "kq"}});
        db().archive_products(Record::array({tea, juice, meat}));
        // Active goods that took the archived meat's PLU and the juice's barcode meanwhile.
        add("Quzu əti", {{"weighed", 1}, {"plu", "12"}, {"unit", "kq"}});
        add("Alma şirəsi 2L", {{"barcode", "4760002000028"}});
    }
    ProductsScreen& open() {
        window->_navigate("products");
        loop::settle();
        return dynamic_cast<ProductsScreen&>(*window->current_screen());
    }
    ProductsScreen* shown() { return dynamic_cast<ProductsScreen*>(window->current_screen()); }
    // The table of the product screen shown now: a rebuilt screen has a new one.
    std::string table_now() {
        ProductsScreen* s = shown();
        return s && s->pr_tree ? s->pr_tree->path() : "";
    }
    static ui::Button* button(ProductsScreen& s, const std::string& prefix) {
        for (const auto& [label, b] : s.buttons)
            if (label.rfind(prefix, 0) == 0) return b;
        return nullptr;
    }
    static std::string label_of(ProductsScreen& s, const std::string& prefix) {
        for (const auto& [label, b] : s.buttons)
            if (label.rfind(prefix, 0) == 0) return label;
        return "";
    }
    bool archived(const std::string& id) {
        return db().conn().scalar("SELECT archived FROM products WHERE id = ?", {id}) == 1;
    }
    // Opens the archive window from the product screen's header button.
    std::shared_ptr<ArchiveWindow> open_archive(ProductsScreen& s) {
        ui::Button* b = button(s, "🗄  Arxiv (");
        if (!b) return nullptr;
        b->invoke();
        loop::settle();
        return ArchiveWindow::open_now();
    }
    // Keys go where the keyboard is: the search entry gets it first.
    static void type(ArchiveWindow& a, const std::string& text) {
        ASSERT_TRUE(loop::give_focus(a.search->entry_path()));
        a.search->erase("0");
        a.search->insert("0", text);
        ui::Tk::get().call({"event", "generate", a.search->entry_path(), "<KeyRelease>", "-keysym", "a"});
        loop::settle();
    }
    // Two clicks at table height `y` in quick succession.
    static void double_click(ArchiveWindow& a, int y) {
        for (int i = 0; i < 2; ++i)
            for (const char* kind : {"<ButtonPress-1>", "<ButtonRelease-1>"})
                ui::Tk::get().call({"event", "generate", a.tree->path(), kind, "-x", 40, "-y", y});
        loop::settle();
    }
    static std::string count_line(ArchiveWindow& a) { return text_of(a.count->cget("text")); }

    std::string milk, choco, bread, tea, juice, meat;
};

const std::string ASK_END =
    "\n\nArxivdəki mal siyahılarda, axtarışda və kassada görünmür; satış tarixçəsində adı qalır. "
    "Lazım olanda \"🗄 Arxiv\" düyməsi ilə geri qaytarılır.";

TEST_F(ArchiveTest, ArchivingAsksByNameAndRebuildsTheScreen) {
    ProductsScreen& s = open();
    const std::string built = s.pr_tree->path();
    EXPECT_EQ(label_of(s, "🗄  Arxiv ("), "🗄  Arxiv (3)");
    s.pr_tree->call("selection", {"set", Texts{milk, choco}});
    const Texts labels = right_click(s, choco);
    ASSERT_NE(std::find(labels.begin(), labels.end(), "🗄  Arxivə köçür (2 mal)"), labels.end());
    // Declined: nothing changes.
    dialogs->answers = {false};
    choose(s, "🗄  Arxivə köçür (2 mal)");
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0],
              "Arxiv|2 mal arxivə köçürülsün?\n\n• Süd Atena 1L\n• Şokolad Alpen" + ASK_END);
    EXPECT_FALSE(archived(milk));
    EXPECT_EQ(table_now(), built);
    // Accepted: both go, the screen is built anew with the count of the store.
    choose(s, "🗄  Arxivə köçür (2 mal)");
    EXPECT_TRUE(archived(milk));
    EXPECT_TRUE(archived(choco));
    ProductsScreen* again = shown();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->pr_tree->path(), built);
    EXPECT_EQ(text_of(again->pr_info->cget("text")), "🗄  2 mal arxivə köçürüldü");
    EXPECT_EQ(text_of(again->pr_info->cget("text_color")), COLOR_EMERALD);
    EXPECT_EQ(label_of(*again, "🗄  Arxiv ("), "🗄  Arxiv (5)");
    loop::run_for(500);
    loop::screenshot("products_after_archiving", window->path());
    const Texts rows = again->pr_tree->items();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), milk), 0);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ArchiveTest, NoSelectionAndAStoreRefusalLeaveTheScreenAsItWas) {
    ProductsScreen& s = open();
    const std::string built = s.pr_tree->path();
    s.pr_tree->call("selection", {"set", Texts{}});
    product_windows().archive_selected();
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{"info|Arxiv|Cədvəldə malları seçin (Ctrl / Shift, Ctrl+A)."}));
    EXPECT_TRUE(dialogs->questions.empty());
    // The store acts for a cashier (another computer's session, say): it refuses.
    db().conn().run("INSERT INTO users(username, salt, password_hash, role, full_name) "
                    "VALUES ('kassir1', '00', '00', 'Kassir', 'Kassir Bir')");
    db().set_actor("kassir1", "Kassir Bir");
    const std::string before = text_of(s.pr_info->cget("text"));
    s.pr_tree->select_only(bread);
    product_windows().archive_selected();
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->messages.back(), "error|Arxiv|İcazə yoxdur");
    EXPECT_FALSE(archived(bread));
    EXPECT_EQ(table_now(), built);
    EXPECT_EQ(text_of(s.pr_info->cget("text")), before);
}

TEST_F(ArchiveTest, TheWindowListsSearchesAndKeepsTheSelectionOfShownRows) {
    ProductsScreen& s = open();
    const std::string built = s.pr_tree->path();
    auto a = open_archive(s);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->win->title(), "Arxiv");
    EXPECT_EQ(a->tree->items(), (Texts{juice, tea, meat}));  // by name: A, K, M
    EXPECT_EQ(a->tree->values(juice), (Texts{"Alma şirəsi", "Digər", "4760002000028", "3.40 ₼", "0 əd"}));
    EXPECT_EQ(a->tree->values(meat), (Texts{"Mal əti", "Digər", "—", "2.50 ₼", "0 kq"}));
    EXPECT_EQ(count_line(*a), "3 mal");
    // The field takes the keyboard once the window is up; a loaded machine takes longer.
    run_until([&] { return ui::Tk::get().call({"focus"}) == a->search->entry_path(); });
    EXPECT_EQ(ui::Tk::get().call({"focus"}), a->search->entry_path());
    EXPECT_EQ(ui::Tk::get().call({"grab", "current"}), a->win->path());
    loop::screenshot("archive_window", a->win->path());

    type(*a, "9000");  // inside the tea's barcode only
    EXPECT_EQ(a->tree->items(), Texts{tea});
    EXPECT_EQ(count_line(*a), "1 mal (cəmi 3)");
    type(*a, "yoxdur");
    EXPECT_TRUE(a->tree->items().empty());
    EXPECT_EQ(count_line(*a), "0 mal (cəmi 3)");
    // A row the search hides leaves the selection.
    type(*a, "");
    a->tree->call("selection", {"set", Texts{juice}});
    type(*a, "çay");
    type(*a, "");
    EXPECT_TRUE(a->tree->selection().empty());
    // Ctrl+A selects the rows shown, and a restore sends only those.
    type(*a, "al");  // Alma şirəsi, Mal əti
    EXPECT_EQ(a->tree->items(), (Texts{juice, meat}));
    ASSERT_TRUE(loop::give_focus(a->tree->path()));
    ui::Tk::get().call({"event", "generate", a->tree->path(), "<Control-a>"});
    loop::settle();
    EXPECT_EQ(a->tree->selection(), (Texts{juice, meat}));
    loop::screenshot("archive_window_search", a->win->path());
    a->restore_btn->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->messages.back(),
              "info|Arxiv|✅ 0 mal geri qaytarıldı.\n\nQaytarılmadı:\n"
              "Alma şirəsi: barkod 4760002000028 başqa malda var\nMal əti: PLU 00012 başqa malda var");
    EXPECT_TRUE(archived(tea));
    // Refused goods stay, still selected, under the same search.
    EXPECT_EQ(a->tree->items(), (Texts{juice, meat}));
    EXPECT_EQ(a->tree->selection(), (Texts{juice, meat}));
    EXPECT_TRUE(a->_arch_dirty);
    // Closing after a request, even one that brought nothing back, rebuilds the screen.
    a->close_btn->invoke();
    loop::settle();
    EXPECT_FALSE(ArchiveWindow::open_now());
    EXPECT_NE(table_now(), built);
}

TEST_F(ArchiveTest, RestoringBringsGoodsBackAndEmptySelectionAsksForOne) {
    ProductsScreen& s = open();
    const std::string built = s.pr_tree->path();
    auto a = open_archive(s);
    ASSERT_TRUE(a);
    a->restore_btn->invoke();
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{"info|Arxiv|Qaytarmaq üçün malları seçin."}));
    EXPECT_FALSE(a->_arch_dirty);
    // A double click on a heading restores nothing.
    a->tree->call("selection", {"set", Texts{tea, juice}});
    double_click(*a, 5);
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(a->tree->selection(), (Texts{juice, tea}));
    a->restore_btn->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->messages.back(),
              "info|Arxiv|✅ 1 mal geri qaytarıldı.\n\nQaytarılmadı:\nAlma şirəsi: barkod 4760002000028 başqa malda var");
    EXPECT_FALSE(archived(tea));
    EXPECT_EQ(a->tree->items(), (Texts{juice, meat}));
    EXPECT_EQ(a->tree->selection(), Texts{juice});
    EXPECT_EQ(count_line(*a), "2 mal");
    // A double click on a row restores that row.
    const Texts box = ui::split_list(a->tree->call("bbox", {meat}));
    double_click(*a, std::stoi(box.at(1)) + std::stoi(box.at(3)) / 2);
    EXPECT_EQ(dialogs->messages.back(),
              "info|Arxiv|✅ 0 mal geri qaytarıldı.\n\nQaytarılmadı:\nMal əti: PLU 00012 başqa malda var");
    EXPECT_EQ(a->tree->selection(), Texts{meat});
    // Escape closes; the rebuilt screen lists the tea and counts two archived goods.
    ASSERT_TRUE(loop::give_focus(a->search->entry_path()));
    ui::Tk::get().call({"event", "generate", a->search->entry_path(), "<Escape>"});
    loop::settle();
    EXPECT_FALSE(ArchiveWindow::open_now());
    ProductsScreen* again = shown();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->pr_tree->path(), built);
    const Texts rows = again->pr_tree->items();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), tea), 1);
    EXPECT_EQ(label_of(*again, "🗄  Arxiv ("), "🗄  Arxiv (2)");
}

TEST_F(ArchiveTest, ACashierGetsNeitherTheWindowNorArchiving) {
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Leyla"}});
    ProductsScreen& s = open();
    EXPECT_EQ(button(s, "🗄  Arxiv ("), nullptr);
    product_windows().archive_dialog();
    loop::settle();
    EXPECT_FALSE(ArchiveWindow::open_now());
    s.pr_tree->select_only(bread);
    product_windows().archive_selected();
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_FALSE(archived(bread));
}

TEST_F(ArchiveTest, ClosingWithoutARestoreLeavesTheScreenAlone) {
    ProductsScreen& s = open();
    const std::string built = s.pr_tree->path();
    for (int way = 0; way < 2; ++way) {
        auto a = open_archive(s);
        ASSERT_TRUE(a);
        if (way == 0)
            a->close_btn->invoke();
        else  // the window manager's close box
            ui::Tk::get().call({"eval", ui::Tk::get().call({"wm", "protocol", a->win->path(), "WM_DELETE_WINDOW"})});
        loop::settle();
        EXPECT_FALSE(ArchiveWindow::open_now()) << way;
        EXPECT_EQ(table_now(), built) << way;
    }
}

}  // namespace
}  // namespace varokan::app
