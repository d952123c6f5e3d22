// Ctrl+F through the retail window: the popup opens from an ordinary screen (also by the
// key code alone, as a Cyrillic layout sends it), lists hits by name, barcode and section,
// is raised rather than made twice, closes on Escape, and stays shut on the sale screen and
// for nobody signed in; on the blank start screen the key goes into the big entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/home/blank_search.h"
#include "app/screens/home/home_parts.h"
#include "app/screens/quick_search/qs_hotkey.h"
#include "app/screens/quick_search/qs_index.h"
#include "store/money.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/table_rows.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;
using Texts = std::vector<std::string>;

class QuickSearchPopup : public varokan::testing::ScriptedShellFixture<MainWindow> {
  protected:
    QuickSearchPopup() : ScriptedShellFixture("1400x900") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        reset_home_parts();
        DataStore& db = dynamic_cast<DataStore&>(*window->shop_store());
        db.add_product(Record{{"name", "Qatıq Atena"}, {"barcode", "4760012345678"}, {"price", 1.8}});
        db.add_product(Record{{"name", "Süd 1L"}, {"barcode", "4760099900011"}, {"price", 2.5}});
        db.reload_products();
        window->_navigate("reports");
        settle();
    }
    void TearDown() override {
        if (ui::Widget* p = qs_popup_window()) tk({"destroy", p->path()});
        reset_home_parts();
        ScriptedShellFixture::TearDown();
    }
    // Ctrl+F pressed in the main window with the keysym the layout gives the F key.
    void ctrl_f(const std::string& keysym = "f") {
        loop::give_focus(window->path());
        tk({"event", "generate", window->path(), "<Control-KeyPress>", "-keysym", keysym,
            "-keycode", std::to_string(qs_f_keycode())});
        settle();
    }
    static void walk(ui::Widget* w, const std::function<void(ui::Widget*)>& fn) {
        for (const auto& c : w->children()) {
            fn(c.get());
            walk(c.get(), fn);
        }
    }
    ui::Entry* popup_entry() {
        ui::Entry* found = nullptr;
        if (ui::Widget* p = qs_popup_window())
            walk(p, [&](ui::Widget* w) {
                if (!found) found = dynamic_cast<ui::Entry*>(w);
            });
        return found;
    }
    // The labels of the popup and the first cells of its result table.
    Texts popup_labels() {
        Texts out;
        if (ui::Widget* p = qs_popup_window())
            walk(p, [&](ui::Widget* w) {
                if (dynamic_cast<ui::Label*>(w)) out.push_back(text_of(w->cget("text")));
                if (auto* t = dynamic_cast<ListTable*>(w))
                    for (const auto& cells : varokan::testing::table_cells(t)) out.push_back(cells.at(0));
            });
        return out;
    }
    bool lists(const std::string& text) {
        const Texts all = popup_labels();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    void type(const std::string& text) {
        ui::Entry* e = popup_entry();
        e->erase("0");
        e->insert("end", text);
        run_for(200);  // the popup is mapped and its entry has the keyboard
        tk({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", "a"});
        run_for(QS_WAIT_MS + 80);
    }
};

TEST_F(QuickSearchPopup, CtrlFOpensThePopupThatFindsByNameBarcodeAndSection) {
    ctrl_f();
    ui::Widget* popup = qs_popup_window();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(tk({"wm", "title", popup->path()}), "Sürətli axtarış");
    ASSERT_NE(popup_entry(), nullptr);
    type("qatiq");
    EXPECT_TRUE(lists("MƏHSULLAR")) << ::testing::PrintToString(popup_labels());
    EXPECT_TRUE(lists("Qatıq Atena   4760012345678"));
    EXPECT_FALSE(lists("Süd 1L   4760099900011"));
    type("4760099900011");
    EXPECT_TRUE(lists("Süd 1L   4760099900011"));
    EXPECT_FALSE(lists("Qatıq Atena   4760012345678"));
    // A screen of the menu by its name.
    type("hesabat");
    EXPECT_TRUE(lists("BÖLMƏLƏR"));
    loop::screenshot("quick_search_popup", "");
    // A second Ctrl+F from the main window raises the same popup.
    ctrl_f();
    EXPECT_EQ(qs_popup_window(), popup);
    // Escape closes it; the next Ctrl+F opens a new, empty one.
    tk({"event", "generate", popup_entry()->entry_path(), "<KeyPress-Escape>"});
    settle();
    EXPECT_EQ(qs_popup_window(), nullptr);
    ctrl_f();
    ASSERT_NE(qs_popup_window(), nullptr);
    EXPECT_EQ(popup_entry()->get(), "");
}

TEST_F(QuickSearchPopup, TheKeyCodeAloneOpensItAsACyrillicLayoutSendsIt) {
    ASSERT_NE(qs_f_keycode(), 0);
    ctrl_f("Cyrillic_a");
    EXPECT_NE(qs_popup_window(), nullptr);
}

TEST_F(QuickSearchPopup, NoPopupOnTheSaleScreenNorForNobodySignedIn) {
    window->current_view = "pos";
    ctrl_f();
    EXPECT_EQ(qs_popup_window(), nullptr);
    window->current_view = "reports";
    window->set_signed_in_user(nullptr);
    ctrl_f();
    EXPECT_EQ(qs_popup_window(), nullptr);
}

}  // namespace
}  // namespace varokan::app

namespace varokan::app {
namespace {

TEST_F(QuickSearchPopup, TheIndexIsBuiltOncePerProductListAndAgainAfterAReload) {
    DataStore& db = dynamic_cast<DataStore&>(*window->shop_store());
    QsIndex index;
    const size_t first = index.get(db).size();
    index.get(db);
    EXPECT_EQ(index.builds(), 1u);
    db.add_product(Record{{"name", "Kofe sulu"}, {"price", 3.0}});
    db.reload_products();
    EXPECT_EQ(index.get(db).size(), first + 1);
    EXPECT_EQ(index.builds(), 2u);
    // Row ids run across the groups of one search and start again with the next one.
    std::optional<Records> sups;
    QsSources src;
    src.may_open = [](const std::string&) { return true; };
    src.suppliers = [] { return Records{Record{{"name", "Sulu MMC"}, {"debt", 12.5}, {"active", true}}}; };
    for (int round = 0; round < 2; ++round) {
        const std::vector<QsRow> rows = _qs_results("  sulu ", &db, src, QsCache{index, sups});
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].iid, "product:1");
        EXPECT_EQ(rows[1].iid, "supplier:2");
        EXPECT_EQ(rows[1].info, "borc " + fmt_money(12.5));
        EXPECT_EQ(rows[1].tag, "red");
    }
    EXPECT_TRUE(_qs_results("   ", &db, src, QsCache{index, sups}).empty());
}

}  // namespace
}  // namespace varokan::app
