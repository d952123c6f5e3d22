// The list picker window on a bare root window: its rows flat and in folders, the status
// line, the category filter, the delayed search, picking one and several rows, the window
// that stays open, the keys, the heading and folders button switch and the row menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kits/list_picker.h"
#include "app/kits/search_menu.h"
#include "app/look/colors.h"
#include "tests/app/table_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app::kit_testing {

namespace {

struct Good {
    std::string name;
    std::string category;
};

class ListPickerTest : public TableTest {
  protected:
    void TearDown() override {
        if (picker) picker->close();
        picker.reset();
        TableTest::TearDown();
    }

    static ColumnDefs picker_columns() {
        return {{"name", "Mal", 300, "w", true}, {"cat", "Kateqoriya", 150, "w", false},
                {"price", "Qiymət", 90, "e", false}};
    }
    // Rows of `goods` whose name holds the query, ids "g0", "g1"... in list order.
    ListPicker::RowsFn source(std::vector<Good> goods) {
        return [this, goods](const std::string& query) {
            ++asked;
            asked_with.push_back(query);
            PickerRows rows;
            for (size_t i = 0; i < goods.size(); ++i) {
                if (!query.empty() && goods[i].name.find(query) == std::string::npos) continue;
                rows.push_back({"g" + std::to_string(i),
                                Record::array({goods[i].name, goods[i].category, "1.50"}),
                                {},
                                Record{{"name", goods[i].name}, {"category", goods[i].category}}});
            }
            return rows;
        };
    }
    static std::vector<Good> numbered(int n) {
        std::vector<Good> goods;
        for (int i = 0; i < n; ++i) goods.push_back({"mal " + std::to_string(i), "qida"});
        return goods;
    }
    static std::vector<Good> shop() {
        return {{"alma", "meyvə"}, {"armud", "meyvə"}, {"çörək", "Çörək"},
                {"duz", ""},       {"ayran", "içki"},  {"kola", "içki"}};
    }
    static ListPickerOptions folders(bool multi = false) {
        ListPickerOptions o;
        o.multi = multi;
        o.group_fn = [](const Record& p) { return text_of(p["category"]); };
        o.group_col = "cat";
        return o;
    }
    void open(std::vector<Good> goods, ListPickerOptions options = {}) {
        picker = ListPicker::_list_picker(
            *kit, look, "Mallar", picker_columns(), source(std::move(goods)),
            [this](const Record& p) { picks.push_back(p); }, std::move(options));
        settle();
    }

    Texts top_rows() { return picker->tree->items(); }
    Texts children(const std::string& iid) { return picker->tree->items(iid); }
    std::string status() { return text_of(picker->info->cget("text")); }
    std::string status_color() { return text_of(picker->info->cget("text_color")); }
    void select(const Texts& iids) {
        picker->tree->call("selection", {"set", iids});
        settle();
    }
    void enter_on_table() { key(picker->tree->path(), "Return"); }
    // Types `text` into the search entry, one key release per character.
    void type(const std::string& text) {
        const std::string entry = picker->q->entry_path();
        loop::give_focus(entry);
        picker->q->insert("end", text);
        for (size_t i = 0; i < text.size(); ++i)
            tk({"event", "generate", entry, "<KeyRelease>", "-keysym", "a"});
    }
    // A picture of the picker window alone.
    void shot_of(const std::string& name) { loop::screenshot(name, picker->win->path()); }
    bool run_until(const std::function<bool()>& done, int ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            loop::run_for(5);
        }
        return true;
    }

    std::shared_ptr<ListPicker> picker;
    std::vector<Record> picks;
    int asked = 0;
    Texts asked_with;
};

// The flat list shows at most 1500 rows and its status line says when rows were cut.
TEST_F(ListPickerTest, FlatListShowsAtMost1500RowsAndCountsThemAll) {
    struct Case {
        int rows;
        size_t shown;
        std::string line;
    };
    const std::vector<Case> cases{
        {0, 0, "0 sətir  •  iki klik / Enter — seç"},
        {1500, 1500, "1500 sətir  •  iki klik / Enter — seç"},
        {1501, 1500, "1501 sətir (ilk 1500 göstərilir)  •  iki klik / Enter — seç"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        open(numbered(c.rows));
        EXPECT_EQ(top_rows().size(), c.shown);
        EXPECT_EQ(picker->payloads.size(), c.shown);
        EXPECT_EQ(status(), c.line);
        EXPECT_EQ(status_color(), look._muted());
        EXPECT_EQ(picker->tree->selection().size(), c.shown ? 1u : 0u);
        picker->close();
    }
    ListPickerOptions multi;
    multi.multi = true;
    open(numbered(2), multi);
    EXPECT_EQ(status(), "2 sətir  •  Ctrl / Shift — bir neçəsini seçmək  •  iki klik / Enter — seç");
    EXPECT_EQ(text_of(picker->tree->cget("selectmode")), "extended");
}

// Folders come in the alphabet's order, upper and lower case together, "Digər" holding the rows without a category, and
// the category filter lists the same names after "Bütün kateqoriyalar".
TEST_F(ListPickerTest, FoldersAndCategoryListSortByLowerCasedName) {
    open({{"a", "beta"}, {"b", "Alfa"}, {"c", ""}, {"d", "beta"}}, folders());
    EXPECT_EQ(top_rows(), (Texts{"cat::Alfa", "cat::beta", "cat::Digər"}));
    EXPECT_EQ(picker->tree->values("cat::beta"), (Texts{"📁 beta   (2)", "", ""}));
    EXPECT_EQ(list({picker->tree->path(), "item", "cat::beta", "-tags"}), (Texts{"catrow"}));
    EXPECT_TRUE(picker->payloads.empty());
    EXPECT_EQ(picker->cat_menu->cget("values"),
              Record::array({"Bütün kateqoriyalar", "Alfa", "beta", "Digər"}));
    EXPECT_EQ(status(),
              "3 kateqoriya  •  4 mal  •  2 klik — qovluğu aç / bağla  •  axtarışa yazanda — "
              "bütün uyğun mallar");
    EXPECT_EQ(tk({picker->tree->path(), "heading", "cat", "-text"}), "Kateqoriya  📁");
}

// Enter on a closed folder opens it with its rows indented under it and the folder row still
// selected; Enter again closes it. A double click does the same.
TEST_F(ListPickerTest, EnterOnFolderOpensAndClosesIt) {
    open(shop(), folders());
    select({"cat::meyvə"});
    enter_on_table();
    EXPECT_EQ(children("cat::meyvə"), (Texts{"g0", "g1"}));
    EXPECT_EQ(picker->tree->values("g0")[0], "      alma");
    EXPECT_EQ(picker->tree->values("cat::meyvə")[0], "📂 meyvə   (2)");
    EXPECT_EQ(list({picker->tree->path(), "item", "g1", "-tags"}), (Texts{"odd"}));
    EXPECT_EQ(picker->tree->selection(), (Texts{"cat::meyvə"}));
    EXPECT_TRUE(picks.empty());
    enter_on_table();
    EXPECT_TRUE(children("cat::meyvə").empty());
    EXPECT_EQ(picker->tree->selection(), (Texts{"cat::meyvə"}));

    const auto [x, y] = cell_mid(picker->tree, "cat::içki", "name");
    for (int i = 0; i < 2; ++i) {
        tk({"event", "generate", picker->tree->path(), "<ButtonPress-1>", "-x", x, "-y", y, "-button", 1});
        tk({"event", "generate", picker->tree->path(), "<ButtonRelease-1>", "-x", x, "-y", y, "-button", 1});
    }
    settle();
    EXPECT_EQ(children("cat::içki"), (Texts{"g4", "g5"}));
    EXPECT_TRUE(picks.empty());
}

// A selected row of an open folder keeps its selection when another folder opens and loses
// it when its own folder closes; nothing is selected in its place.
TEST_F(ListPickerTest, FolderRowsKeepSelectionUntilTheirFolderCloses) {
    open(shop(), folders());
    picker->toggle("cat::meyvə");
    select({"g1"});
    picker->toggle("cat::içki");
    select({"g1"});
    picker->fill();
    EXPECT_EQ(picker->tree->selection(), (Texts{"g1"}));
    picker->opened.erase("meyvə");
    picker->fill();
    EXPECT_TRUE(picker->tree->selection().empty());
    EXPECT_EQ(picker->payloads.count("g1"), 0u);
}

// Typing in folder mode refills once, after the pause, with the flat list of all matches;
// clearing the search brings the same folders back open. Down goes to the table.
TEST_F(ListPickerTest, TypingRefillsOnceAfterThePauseAndShowsAllMatchesFlat) {
    open(shop(), folders());
    picker->toggle("cat::içki");
    const int before = asked;
    type("ar");
    EXPECT_EQ(asked, before);  // no refill until the typing pauses
    ASSERT_TRUE(run_until([&] { return asked > before; }));
    loop::run_for(ListPicker::TYPING_MS + 100);
    EXPECT_EQ(asked, before + 1);
    EXPECT_EQ(asked_with.back(), "ar");
    EXPECT_EQ(top_rows(), (Texts{"g1"}));  // armud, flat under no folder
    EXPECT_EQ(picker->tree->selection(), (Texts{"g1"}));

    picker->q->erase("0");
    tk({"event", "generate", picker->q->entry_path(), "<KeyRelease>", "-keysym", "BackSpace"});
    ASSERT_TRUE(run_until([&] { return top_rows().size() == 4; }));
    // Folder names follow the Azerbaijani alphabet: "ç" comes right after "c", before "d".
    EXPECT_EQ(top_rows(), (Texts{"cat::Çörək", "cat::Digər", "cat::içki", "cat::meyvə"}));
    EXPECT_EQ(children("cat::içki"), (Texts{"g4", "g5"}));
    EXPECT_FALSE(picker->job_id.has_value());

    const int now = asked;
    key(picker->q->entry_path(), "Down");
    tk({"event", "generate", picker->q->entry_path(), "<KeyRelease>", "-keysym", "Down"});
    loop::run_for(ListPicker::TYPING_MS + 100);
    EXPECT_EQ(asked, now);
    EXPECT_EQ(tk({"focus"}), picker->tree->path());
}

// The search text reaches the row source trimmed and in lower case, the dotted capital I
// as a small i with a combining dot.
TEST_F(ListPickerTest, SearchTextIsTrimmedAndLowerCased) {
    open(shop());
    picker->q->insert("end", "  İÇKİ ");
    picker->fill();
    EXPECT_EQ(asked_with.back(), "i\u0307çki\u0307");
}

// A chosen category lists its rows flat, also in folder mode with an empty search; "Digər"
// lists the rows without a category.
TEST_F(ListPickerTest, ChosenCategoryListsItsRowsFlat) {
    open(shop(), folders());
    picker->cat_menu->set("içki");
    picker->fill();
    EXPECT_EQ(top_rows(), (Texts{"g4", "g5"}));
    EXPECT_EQ(status(), "2 sətir  •  iki klik / Enter — seç");
    picker->cat_menu->set("Digər");
    picker->fill();
    EXPECT_EQ(top_rows(), (Texts{"g3"}));
    picker->cat_menu->_sm_reset();
    EXPECT_EQ(top_rows().size(), 4u);  // the folders again, at once
}

// With several rows allowed, one pick hands over the payloads of the item rows of the
// selection in the table's order, the folder row dropped; the window has closed by then.
TEST_F(ListPickerTest, MultiPickGivesTheListOfItemPayloads) {
    ListPickerOptions o = folders(true);
    o.groups_open = true;
    bool open_at_pick = true;
    picker = ListPicker::_list_picker(
        *kit, look, "Mallar", picker_columns(), source(shop()),
        [&](const Record& p) {
            open_at_pick = picker->alive();
            picks.push_back(p);
        },
        o);
    settle();
    EXPECT_EQ(children("cat::meyvə"), (Texts{"g0", "g1"}));
    select({"g1", "cat::içki", "g4"});
    enter_on_table();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], Record::array({Record{{"name", "ayran"}, {"category", "içki"}},
                                       Record{{"name", "armud"}, {"category", "meyvə"}}}));
    EXPECT_FALSE(open_at_pick);
    EXPECT_FALSE(picker->alive());
}

// One row picked without multi gives the payload itself; Enter in the search entry picks
// as Enter in the table does. Escape closes without a pick whatever the search holds.
TEST_F(ListPickerTest, SinglePickGivesThePayloadAndEscapePicksNothing) {
    open(shop());
    picker->q->insert("end", "kola");
    picker->fill();
    key(picker->q->entry_path(), "Return");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], (Record{{"name", "kola"}, {"category", "içki"}}));
    EXPECT_FALSE(picker->alive());

    open(shop());
    picker->q->insert("end", "alma");
    key(picker->q->entry_path(), "Escape");
    EXPECT_FALSE(picker->alive());
    EXPECT_EQ(picks.size(), 1u);
}

// A window that stays open confirms every pick in green, with the name of a single row;
// the next refill brings the muted line back. A pick whose callback closes it is quiet.
TEST_F(ListPickerTest, KeepOpenConfirmsEachPick) {
    ListPickerOptions o;
    o.multi = true;
    o.keep_open = true;
    o.no_ok = true;
    open(shop(), o);
    EXPECT_EQ(picker->ok_btn, nullptr);
    select({"g2"});
    enter_on_table();
    ASSERT_TRUE(picker->alive());
    EXPECT_EQ(status(), "✓ 1 mal əlavə olundu: çörək  •  növbətini seçin və ya «Bağla»");
    EXPECT_EQ(status_color(), COLOR_EMERALD);
    select({"g0", "g1", "g3"});
    enter_on_table();
    EXPECT_EQ(status(), "✓ 3 mal əlavə olundu  •  növbətini seçin və ya «Bağla»");
    ASSERT_TRUE(run_until([&] { return tk({"focus"}) == picker->tree->path(); }));
    picker->fill();
    EXPECT_EQ(status_color(), look._muted());
    EXPECT_EQ(picks.size(), 2u);

    picker->close();
    o.multi = false;
    picker = ListPicker::_list_picker(
        *kit, look, "Mallar", picker_columns(), source(shop()),
        [this](const Record&) { picker->close(); }, o);
    settle();
    enter_on_table();
    EXPECT_FALSE(picker->alive());
}

// Without folders there is no category filter, no folders button and no heading switch;
// with a group_col naming no column the button still switches and no heading changes.
TEST_F(ListPickerTest, FolderControlsFollowTheOptions) {
    open(shop());
    EXPECT_EQ(picker->cat_menu, nullptr);
    EXPECT_EQ(picker->folders_btn, nullptr);
    EXPECT_FALSE(picker->group);
    EXPECT_EQ(list({picker->tree->path(), "heading", "cat", "-command"}), Texts{});
    picker->close();

    ListPickerOptions o = folders();
    o.group_col = "";
    open(shop(), o);
    EXPECT_NE(picker->cat_menu, nullptr);
    EXPECT_EQ(picker->folders_btn, nullptr);
    EXPECT_TRUE(picker->group);
    picker->close();

    o.group_col = "nothing";
    o.groups_open = true;
    open(shop(), o);
    ASSERT_NE(picker->folders_btn, nullptr);
    EXPECT_EQ(tk({picker->tree->path(), "heading", "cat", "-text"}), "Kateqoriya");
    EXPECT_EQ(picker->opened.size(), 4u);
    picker->folders_btn->invoke();
    EXPECT_FALSE(picker->group);
    EXPECT_EQ(top_rows().size(), 6u);
    picker->folders_btn->invoke();
    EXPECT_TRUE(picker->group);
    EXPECT_TRUE(picker->opened.empty());  // every folder closed after a switch
}

// A click on the folder column's heading switches between folders and the flat list, and a
// second click soon after (a double click) switches back without picking the selected row.
TEST_F(ListPickerTest, HeadingClickSwitchesMode) {
    open(shop(), folders());
    loop::wait(50);
    const std::string table = picker->tree->path();
    const int x = picker->tree->column_width("name") + picker->tree->column_width("cat") / 2;
    ASSERT_EQ(picker->tree->identify("region", x, 10), "heading");
    auto click_heading = [&] {
        mouse(table, "<ButtonPress-1>", x, 10);
        mouse(table, "<ButtonRelease-1>", x, 10, 256);
    };
    click_heading();
    EXPECT_FALSE(picker->group);
    EXPECT_EQ(top_rows().size(), 6u);
    click_heading();
    ASSERT_TRUE(picker->alive());
    EXPECT_TRUE(picks.empty());
    EXPECT_TRUE(picker->group);
    EXPECT_EQ(top_rows().size(), 4u);
}

// The window is modal a moment after it opens, with the keyboard in the search entry;
// "Bağla" closes it, and the extra button hands its callback the window, which it may close.
TEST_F(ListPickerTest, OpensModalAndClosesByButtons) {
    ListPickerOptions o;
    ui::Toplevel* given = nullptr;
    o.extra_btn = std::make_pair(std::string("＋  Yeni mal"), [&](ui::Toplevel* w) {
        given = w;
        picker->close();
    });
    open(shop(), o);
    ASSERT_TRUE(run_until([&] { return tk({"grab", "current"}) == picker->win->path(); }));
    EXPECT_EQ(tk({"focus"}), picker->q->entry_path());
    EXPECT_EQ(text_of(picker->ok_btn->cget("text")), "✓  Seç");
    EXPECT_EQ(tk({"pack", "info", picker->close_btn->path()}).find("-side left") != std::string::npos, true);
    ui::Toplevel* win = picker->win;
    picker->extra->invoke();
    EXPECT_EQ(given, win);
    EXPECT_FALSE(picker->alive());
    EXPECT_TRUE(picks.empty());

    o.extra_btn.reset();
    o.no_ok = true;
    o.ok_text = "Əlavə et";
    open(shop(), o);
    EXPECT_EQ(picker->ok_btn, nullptr);
    EXPECT_NE(tk({"pack", "info", picker->close_btn->path()}).find("-side right"), std::string::npos);
    picker->close_btn->invoke();
    EXPECT_FALSE(picker->alive());
    EXPECT_TRUE(picks.empty());
}

// The category list is made once: a category that first shows up after a row action is in
// the table after done() but not in the list.
TEST_F(ListPickerTest, CategoryListIsMadeOnceWhileRowsFollowDone) {
    auto goods = std::make_shared<std::vector<Good>>(shop());
    ListPickerOptions o = folders();
    o.menu_fn = [&, goods](const Record&) {
        return std::vector<PickerMenuEntry>{{"Köçür", [goods](std::function<void()> done) {
                                                 (*goods)[0].category = "yeni";
                                                 done();
                                             }}};
    };
    o.groups_open = true;
    picker = ListPicker::_list_picker(
        *kit, look, "Mallar", picker_columns(),
        [goods](const std::string&) {
            PickerRows rows;
            for (size_t i = 0; i < goods->size(); ++i)
                rows.push_back({"g" + std::to_string(i), Record::array({(*goods)[i].name}), {},
                                Record{{"name", (*goods)[i].name},
                                       {"category", (*goods)[i].category}}});
            return rows;
        },
        [this](const Record& p) { picks.push_back(p); }, o);
    settle();
    const auto [x, y] = cell_mid(picker->tree, "g0", "name");
    mouse(picker->tree->path(), "<Button-3>", x, y);
    ASSERT_EQ(fake->popups.size(), 1u);
    tk({fake->popups[0], "invoke", 0});
    settle();
    const Texts rows = top_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "cat::yeni"), rows.end());
    EXPECT_EQ(picker->cat_menu->cget("values"),
              Record::array({"Bütün kateqoriyalar", "Çörək", "Digər", "içki", "meyvə"}));
}

// The row menu opens only on item rows, which it selects first; an action's done() refills
// the picker and takes the grab back, and does nothing once the picker has closed.
TEST_F(ListPickerTest, RowMenuRunsActionsAndDoneRefills) {
    std::function<void()> later;
    std::string acted_on;
    ListPickerOptions o = folders();
    o.groups_open = true;
    o.menu_fn = [&](const Record& p) {
        return std::vector<PickerMenuEntry>{
            {"Düzəliş et", [&, p](std::function<void()> done) {
                 acted_on = text_of(p["name"]);
                 later = done;
             }}};
    };
    open(shop(), o);
    ASSERT_TRUE(run_until([&] { return tk({"grab", "current"}) == picker->win->path(); }));
    const auto [fx, fy] = cell_mid(picker->tree, "cat::meyvə", "name");
    mouse(picker->tree->path(), "<Button-3>", fx, fy);
    EXPECT_TRUE(fake->popups.empty());
    const auto [x, y] = cell_mid(picker->tree, "g1", "name");
    mouse(picker->tree->path(), "<Button-3>", x, y);
    ASSERT_EQ(fake->popups.size(), 1u);
    EXPECT_EQ(picker->tree->selection(), (Texts{"g1"}));
    EXPECT_EQ(tk({fake->popups[0], "entrycget", 0, "-label"}), "Düzəliş et");
    tk({fake->popups[0], "invoke", 0});
    settle();
    EXPECT_EQ(acted_on, "armud");
    EXPECT_EQ(tk({"grab", "current"}), "");
    const int before = asked;
    later();
    EXPECT_EQ(asked, before + 1);
    EXPECT_EQ(tk({"grab", "current"}), picker->win->path());
    picker->close();
    later();
    EXPECT_EQ(asked, before + 1);
}

// The window as the user sees it: folders open with an extra button, and the flat list.
TEST_F(ListPickerTest, PictureOfFoldersAndFlatList) {
    ListPickerOptions o = folders(true);
    o.groups_open = true;
    o.extra_btn = std::make_pair(std::string("＋  Yeni mal"), [](ui::Toplevel*) {});
    open(shop(), o);
    loop::wait(200);
    shot_of("list_picker_folders");
    picker->toggle_mode();
    select({"g0", "g2"});
    loop::wait(100);
    shot_of("list_picker_flat");
}

}  // namespace

}  // namespace varokan::app::kit_testing
