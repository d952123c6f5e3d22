// The side menu: its screen list (exactly the allowed screens, each opening its screen,
// the mark following the open one), its header with the maker-panel button, the tool and
// window rows, the user card, and its rebuilding on a theme change; pictures in light
// and dark.
#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "app/shell/menu_texts.h"
#include "tests/app/menu_fixture.h"
#include "ui/frame.h"

namespace varokan::app::menu_test {
namespace {

using loop::run_for;
using loop::settle;

using SideMenu = MenuTest;

// The screen list as one line: "GROUP:text,text|GROUP:text".
std::string list_line(ui::ScrollableFrame* list) {
    // Takes the list's direct children in their order. A label opens a group and gets a bar before
    // it unless it is the first text; a button adds its text to the group opened last. GÜNDƏLİK
    // followed by two buttons becomes "GÜNDƏLİK:POS Kassa,Satış tarixçəsi". Children of other
    // types add nothing.
    std::string out;
    // Says whether the next button needs a comma. Each label sets it again, so the colon after a
    // group name is followed directly by the first button's text.
    bool first_in_group = true;
    for (const auto& child : list->children()) {
        // Read before the type is known, so every child of the list must answer "text" with a
        // string, even one that is then skipped.
        const std::string text = child->cget("text").get<std::string>();
        if (dynamic_cast<ui::Label*>(child.get())) {
            out += (out.empty() ? "" : "|") + text + ":";
            first_in_group = true;
        } else if (dynamic_cast<ui::Button*>(child.get())) {
            out += (first_in_group ? "" : ",") + text;
            first_in_group = false;
        }
    }
    return out;
}

// Each case replaces the allowed screens, rebuilds the sidebar and compares the list as one line.
// That one comparison covers the groups, their order, the order inside a group and the absence of
// a heading whose group has no allowed screen.
TEST_F(SideMenu, ListsExactlyTheAllowedScreensInTheirGroups) {
    struct Case {
        Texts allowed;
        std::string list;
    };
    const std::vector<Case> cases = {
        {{"pos", "history"}, "GÜNDƏLİK:POS Kassa,Satış tarixçəsi"},
        {{"history", "pos"}, "GÜNDƏLİK:POS Kassa,Satış tarixçəsi"},  // menu order, not the role's
        {{"products", "receiving", "whmove", "inventory"},
         "ANBAR:Məhsullar,Mal qəbulu,Anbar → Mağaza,Anbar idarəetməsi"},
        {{"products", "receiving", "inventory"}, "ANBAR:Məhsullar,Mal qəbulu,Anbar idarəetməsi"},
        {{"suppliers", "customers", "reports"},
         "PUL:Firmalar,Müştərilər · nisyə|ANALİZ:Hesabatlar"},
        {{"gift_cards", "service"}, "PUL:Hədiyyə kartları|İDARƏ:Servis"},
        {{"labelprint"}, ""},  // a screen outside the menu
        {{}, ""},
    };
    // The shell is set up once. After that a change of the allowed screens shows only when
    // _build_sidebar runs again.
    shell("");
    for (const auto& c : cases) {
        window->allowed = c.allowed;
        window->_build_sidebar();
        settle();
        EXPECT_EQ(list_line(menu_list()), c.list);
        // Counts the allowed screens that have a menu button, which is all but "labelprint". The
        // four stock screens give 4, while "labelprint" alone gives 0. Buttons and their pictures
        // must both match this count, so no entry of the previous build may stay behind in either
        // map.
        size_t shown = 0;
        for (const auto& v : c.allowed) shown += v != "labelprint";
        EXPECT_EQ(window->nav_buttons.size(), shown);
        EXPECT_EQ(window->_nav_imgs.size(), shown);
    }
    window->allowed = admin_views();
    window->_build_sidebar();
    EXPECT_EQ(texts<ui::Label>(menu_list()),
              (Texts{"GÜNDƏLİK", "ANBAR", "PUL", "ANALİZ", "İDARƏ"}));
    // One of an administrator's screens has no button in the menu, hence one less than the whole
    // list.
    EXPECT_EQ(window->nav_buttons.size(), admin_views().size() - 1);
}

TEST_F(SideMenu, EveryButtonOpensItsScreenAndTheMarkFollows) {
    shell("");
    window->_navigate("dashboard");
    expect_marked("dashboard");
    // The names are copied first because the presses below run the window's own code, which must
    // not happen in the middle of a walk over nav_buttons. Each button is then looked up by name.
    std::vector<std::string> views;
    for (const auto& [v, b] : window->nav_buttons) views.push_back(v);
    ASSERT_EQ(views.size(), admin_views().size() - 1);
    for (const std::string& view : views) {
        ASSERT_TRUE(window->nav_buttons.count(view)) << view;
        // nav_buttons hands out plain widgets. The cast is unchecked, so every entry has to be a
        // ui::Button for this to hold.
        static_cast<ui::Button*>(window->nav_buttons.at(view))->invoke();
        settle();
        EXPECT_EQ(window->current_view, view);
        expect_marked(view);
        // Looked up again after the press, so the colour and font are read from the button the map
        // holds now, not from the one that was pressed.
        ui::Widget* b = window->nav_buttons.at(view);
        EXPECT_EQ(b->cget("text_color"), window->_accent());
        EXPECT_EQ(b->cget("font")["weight"], "bold");
    }
    // The picture beside the name, the emoji gone from the text.
    ui::Widget* pos = window->nav_buttons.at("pos");
    EXPECT_EQ(pos->cget("text"), "POS Kassa");
    EXPECT_FALSE(pos->cget("image").is_null());
    // A menu built while the blank screen is open marks nothing.
    window->_navigate("blank");
    window->_build_sidebar();
    expect_marked("");
}

TEST_F(SideMenu, WithoutPicturesTheButtonsKeepTheirEmoji) {
    shell("");
    // Must come before the build: whether a button gets a picture or keeps the emoji in its text
    // is settled when the sidebar is built.
    no_pictures("nav");
    window->_build_sidebar();
    EXPECT_EQ(window->nav_buttons.at("pos")->cget("text"), "🛒  POS Kassa");
    EXPECT_EQ(window->nav_buttons.at("whmove")->cget("text"), "🔁  Anbar → Mağaza");
    window->_navigate("reports");
    expect_marked("reports");
    // Marking the open screen must not bring a picture back to a button built without one.
    EXPECT_TRUE(window->nav_buttons.at("reports")->cget("image").is_null());
}

TEST_F(SideMenu, TheHeaderShowsTheShopNameAndTheMakerButton) {
    shell("");
    // Finds the shop name in the header, the sidebar's first child, by its wrap width of 160,
    // since its text is what is being tested. It searches anew on each call because every build
    // makes new labels, and gives null when no label matches. Changing that width in the header
    // means changing it here.
    auto shop_label = [&]() -> ui::Widget* {
        for (ui::Label* l : all<ui::Label>(window->sidebar->children().front().get()))
            if (l->cget("wraplength") == 160) return l;
        return nullptr;
    };
    const std::string long_name =
        "Bərəkət Ərzaq Mağazası və Təsərrüfat Malları Mərkəzi MMC";  // 55 letters
    struct Case {
        std::string business_name, shown;
    };
    // A name of 55 letters is cut to its first 40, an empty one is replaced by "Market", and a
    // short one is shown as it is.
    for (const Case& c : std::vector<Case>{{long_name, first_chars(long_name, 40)},
                                           {"", "Market"},
                                           {"Nərgiz", "Nərgiz"}}) {
        window->settings = Record{{"business_name", c.business_name}};
        window->_build_sidebar();
        ASSERT_NE(shop_label(), nullptr);
        EXPECT_EQ(shop_label()->cget("text"), c.shown);
    }
    // Green while nothing owed may be shown, red when it may.
    struct Colours {
        // What may be shown as owed: null gives the green button, a record with an amount the red
        // one.
        Record debt;
        // The button's fill and border, and the colour of its second letter; the first letter is
        // white in both states.
        std::string fill, border, second;
    };
    for (const Colours& c :
         std::vector<Colours>{{nullptr, "#15803d", "#22c55e", "#bbf7d0"},
                              {Record{{"amount", 120}}, "#b91c1c", "#ef4444", "#fee2e2"}}) {
        window->maker->debt = c.debt;
        window->_build_sidebar();
        // Fetched again in each round, because the build just above replaces the button and a
        // pointer from the round before would be stale.
        ui::Widget* maker = window->bars()._vr_logo.page;
        ASSERT_NE(maker, nullptr);
        EXPECT_EQ(maker->cget("fg_color"), c.fill);
        EXPECT_EQ(maker->cget("border_color"), c.border);
        EXPECT_EQ(texts<ui::Label>(maker), (Texts{"V", "R"}));
        EXPECT_EQ(all<ui::Label>(maker)[0]->cget("text_color"), "white");
        EXPECT_EQ(all<ui::Label>(maker)[1]->cget("text_color"), c.second);
        // The side menu keeps the fill it built the button with, and that record must agree with
        // the colour really shown.
        EXPECT_EQ(window->side_menu()._vr_base.fill, c.fill);
    }
    // The second letter opens the panel as the button's edge does.
    settle();
    ui::Widget* maker = window->bars()._vr_logo.page;
    // Tk sends a click to the widget under the pointer and not to its parent, so the letter needs
    // a binding of its own. One click on the letter and one on the button must give two openings.
    tk({"event", "generate", all<ui::Label>(maker)[1]->path(), "<Button-1>"});
    tk({"event", "generate", maker->path(), "<Button-1>"});
    EXPECT_EQ(window->maker->panels, 2);
    // Two builds within 800 ms leave one blink pending.
    window->maker->blinks.clear();
    // The first build's blink would fall due at 800 ms and the second's at about 1100 ms. The
    // waits add up to 1300 ms, long enough for both, so a single entry shows that the second build
    // cancelled the first one's timer.
    window->_build_sidebar();
    run_for(300);
    window->_build_sidebar();
    run_for(1000);
    EXPECT_EQ(window->maker->blinks, std::vector<int>{0});
}

TEST_F(SideMenu, ToolAndWindowRowsShowWhatTheButtonsDoNext) {
    shell("");
    // Gives a button's width as laid out on the screen, or -1, which no real button has, when
    // there is no button with that text.
    auto width = [&](const std::string& text) {
        ui::Button* b = button(text);
        return b ? winfo("width", b) : -1;
    };
    // An admin: three equal tool buttons.
    EXPECT_NE(button("🌙  Tünd"), nullptr);
    EXPECT_EQ(button("☀️  Açıq"), nullptr);
    // One pixel of difference is allowed, since a row's width does not always divide evenly among
    // its buttons.
    EXPECT_NEAR(width("🌙  Tünd"), width("🖥  Qoşul"), 1);
    EXPECT_NEAR(width("🖥  Qoşul"), width("💾  Nüsxə"), 1);
    EXPECT_NEAR(width("—  Kiçilt"), width("⬛  Bütöv ekran"), 1);
    button("🖥  Qoşul")->invoke();
    button("💾  Nüsxə")->invoke();
    EXPECT_EQ(window->remote_helps, 1);
    EXPECT_EQ(window->backups, 1);
    // Top to bottom: header, list, card, tool row, window row.
    const auto& parts = window->sidebar->children();
    // Other tests here reach the user card as child 3, so the number and order of these parts
    // matter beyond this test.
    ASSERT_EQ(parts.size(), 5u);
    std::vector<int> tops;
    // The child order is not the order on the screen: the header is 0, then the window row 1, the
    // tool row 2 and the card 3 go upwards from the bottom, and the list 4 lies between header and
    // card. Read as 0, 4, 3, 2, 1 the tops must not decrease.
    for (size_t i : {0, 4, 3, 2, 1}) tops.push_back(winfo("y", parts[i].get()));
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end())) << ::testing::PrintToString(tops);
    EXPECT_EQ(winfo("y", parts[1].get()) + winfo("height", parts[1].get()),
              winfo("height", window->sidebar) - 8);

    // Anybody else: the theme button alone, across the row.
    varokan::testing::set_user_field(*window, "role", "Kassir");
    varokan::testing::set_user_field(*window, "role_name", "Kassir");
    // The role decides which tool buttons are made, so a changed role shows only after a new
    // build.
    window->_build_sidebar();
    settle();
    EXPECT_EQ(button("🖥  Qoşul"), nullptr);
    EXPECT_EQ(button("💾  Nüsxə"), nullptr);
    // The button is 22 pixels narrower than the sidebar, to within one: a sidebar of 260 would
    // give 238.
    EXPECT_NEAR(width("🌙  Tünd"), winfo("width", window->sidebar) - 2 * 10 - 2, 1);

    // In full screen the button offers the window, else full screen; pressing it switches
    // and rebuilds the menu.
    window->full_screen = true;
    window->_build_sidebar();
    EXPECT_EQ(button("⬛  Bütöv ekran"), nullptr);
    ui::Button* back = button("▢  Pəncərə");
    ASSERT_NE(back, nullptr);
    // Kept as text because the press destroys this button. Afterwards the pointer must not be
    // used, but Tk can still be asked whether a widget of that path exists.
    const std::string before = back->path();
    window->full_screen = false;
    back->invoke();
    settle();
    EXPECT_EQ(tk({"winfo", "exists", before}), "0");
    EXPECT_NE(button("⬛  Bütöv ekran"), nullptr);
    // The press also stores the choice in the database. Only the presence of a text is checked,
    // not its value.
    EXPECT_TRUE(db().get_meta("ui_fullscreen").is_string());
}

TEST_F(SideMenu, TheBackupButtonsServiceSaysWhereTheCopyWentOrWhyNot) {
    // A reference to the live list, so messages added later are seen through it. Each entry reads
    // kind, title and text, parted by bars.
    const std::vector<std::string>& shown = dialogs->messages;
    // The qualified name calls MainWindow's own function even where the test window overrides it,
    // so a real backup is made.
    window->MainWindow::_manual_backup();
    ASSERT_EQ(shown.size(), 1u);
    const std::string prefix = "info|Ehtiyat nüsxə|Ehtiyat nüsxə yaradıldı:\n\n";
    const std::string hint = "\n\nFləşkaya avtomatik köçürmə üçün: Parametrlər → Ehtiyat nüsxə.";
    ASSERT_EQ(shown[0].rfind(prefix, 0), 0u) << shown[0];
    // Makes sure that a path is left between the two fixed texts. Without it the subtractions
    // below could wrap around, as sizes are unsigned.
    ASSERT_GT(shown[0].size(), prefix.size() + hint.size());
    EXPECT_EQ(shown[0].substr(shown[0].size() - hint.size()), hint);
    // What remains after the prefix and the hint are cut off is the path the user is told, and a
    // file must really be there.
    EXPECT_TRUE(std::filesystem::exists(
        shown[0].substr(prefix.size(), shown[0].size() - prefix.size() - hint.size())));
    // With no store there is nothing to copy, and the user must still get an answer.
    window->replace_store(nullptr);
    window->MainWindow::_manual_backup();
    ASSERT_EQ(shown.size(), 2u);  // one warning, no second notice
    EXPECT_EQ(shown[1].rfind("warning|Ehtiyat nüsxə|", 0), 0u) << shown[1];
}

// With an extra folder the copy goes there on a worker, and the notice names both copies;
// a folder whose stick is gone is told with the warning sign, the backup itself kept.
TEST_F(SideMenu, TheBackupByHandAlsoReachesTheExtraFolder) {
    const std::vector<std::string>& shown = dialogs->messages;
    const std::filesystem::path stick = std::filesystem::path(dir.file("stick"));
    std::filesystem::create_directories(stick);
    struct Case {
        std::string folder, line;
    } cases[] = {{stick.string(), "Əlavə nüsxə: " + stick.string() + "/"},
                 {stick.string() + "/gone/deeper", "⚠ Əlavə nüsxə: "}};
    // For the existing folder the expected line names the folder. For the missing one only its
    // beginning is compared, as the reason that follows is not fixed here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        db().set_meta("backup_extra_dir", c.folder);
        const size_t before = shown.size();
        window->MainWindow::_manual_backup();
        // The notice comes only when the worker is done, so the event loop has to run meanwhile,
        // for ten seconds at most.
        ASSERT_TRUE(run_until([&] { return shown.size() == before + 1; }, 10000));
        const std::string& notice = shown.back();
        EXPECT_EQ(notice.rfind("info|Ehtiyat nüsxə|Ehtiyat nüsxə yaradıldı:\n\n", 0), 0u) << notice;
        EXPECT_NE(notice.find("\n\n" + c.line), std::string::npos) << notice;
    }
    // Two backups were made but only the first had this folder as its target, so exactly one
    // database file is expected.
    size_t copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(stick)) copies += e.path().extension() == ".db";
    EXPECT_EQ(copies, 1u);
}

TEST_F(SideMenu, IsRebuiltWholeOnAThemeChange) {
    shell("");
    window->_navigate("reports");
    std::vector<std::string> old;
    // Collects the paths of everything below a widget, at any depth. It is a std::function because
    // a lambda has to have a name to call itself.
    std::function<void(ui::Widget*)> walk = [&](ui::Widget* w) {
        for (const auto& child : w->children()) old.push_back(child->path()), walk(child.get());
    };
    walk(window->sidebar);
    ASSERT_FALSE(old.empty());
    window->_toggle_theme();
    settle();
    ASSERT_TRUE(window->_is_dark());
    // Paths are compared instead of pointers, as the old widgets are gone by now. This also
    // requires that the new widgets do not take over the old ones' names.
    for (const auto& path : old) EXPECT_EQ(tk({"winfo", "exists", path}), "0") << path;
    EXPECT_NE(button("☀️  Açıq"), nullptr);
    EXPECT_EQ(window->sidebar->children()[3]->cget("fg_color"), window->_card());  // the user card
    // The open screen is "reports", so "pos" must have the ordinary text colour of the new theme
    // and not the accent.
    EXPECT_EQ(window->nav_buttons.at("pos")->cget("text_color"), window->_text());
    expect_marked("reports");
    // The pair holds the picture for the unmarked button and the one for the marked button. Both
    // must be drawn in the new theme's colours, or the next change of screen would bring back an
    // old one.
    EXPECT_TRUE(window->_nav_imgs.at("pos").first ==
                window->icons()._nav_icon("pos", window->_muted()));
    EXPECT_TRUE(window->_nav_imgs.at("pos").second == window->icons()._nav_icon("pos", window->_accent()));
}

// ---- The user card ----

using SideMenuCard = MenuTest;

TEST_F(SideMenuCard, ShowsInitialsNameAndRole) {
    struct Case {
        Record user;
        Texts labels;  // initials, name, shift state, role
    };
    const std::string closed = "○ növbə bağlı";
    // The initials come from the first two words at most. A name is cut to 18 letters, as in
    // "Aysel Quliyeva Məm". An empty full name gives way to the user name, but one made of blanks
    // does not: it shows as nothing, with "?" for the initials. The role's own name is shown, or
    // the plain role when that is empty or missing.
    const std::vector<Case> cases = {
        {Record{{"username", "e1"},
                {"full_name", "əli kərimov"},
                {"role", "Kassir"},
                {"role_name", "Kassir"}},
         {"ƏK", "əli kərimov", closed, "Kassir"}},
        {Record{{"username", "a2"},
                {"full_name", "Aysel Quliyeva Məmmədova"},
                {"role", "Operator"},
                {"role_name", "Anbardar"}},
         {"AQ", "Aysel Quliyeva Məm", closed, "Anbardar"}},
        {Record{
             {"username", "admin"}, {"full_name", ""}, {"role", "Admin"}, {"role_name", "Admin"}},
         {"A", "admin", closed, "Admin"}},
        {Record{{"username", "i1"}, {"full_name", "ilkin"}, {"role", "Kassir"}, {"role_name", ""}},
         {"I", "ilkin", closed, "Kassir"}},
        {Record{{"username", "b1"}, {"full_name", "   "}, {"role", "Operator"}},
         {"?", "", closed, "Operator"}},
        {Record{{"username", "service"},
                {"full_name", "Servis"},
                {"role", "Super"},
                {"service", true}},
         {"S", "Servis", closed, "Super"}},
    };
    shell("");
    for (const auto& c : cases) {
        window->set_signed_in_user(c.user);
        window->_build_sidebar();
        ui::Widget* card = window->sidebar->children()[3].get();
        EXPECT_EQ(texts<ui::Label>(card), c.labels) << c.user.dump();
        EXPECT_EQ(texts<ui::Button>(card), Texts{"Çıxış"});
        for (ui::Label* line : {all<ui::Label>(card).end()[-2], all<ui::Label>(card).back()})
            EXPECT_EQ(line->cget("text_color"), window->_muted());  // the shift state and the role
    }
    // Nobody signed in: an empty bordered card.
    window->set_signed_in_user(nullptr);
    window->_build_sidebar();
    ui::Widget* card = window->sidebar->children()[3].get();
    // The card keeps its place as child 3 even when it has nothing to show.
    EXPECT_TRUE(card->children().empty());
    EXPECT_EQ(card->cget("border_width"), 1);
}

TEST_F(SideMenuCard, FollowsTheShiftAndSignsOutLeavingItOpen) {
    // Opened before the shell is built, so that the first card already shows it. The record is
    // kept for its id, which closing the shift needs.
    const Record shift =
        db().open_shift("admin1", "Aysel Quliyeva", 50, nullptr, "2026-12-27T09:05:30");
    shell("");
    // Asks for the labels anew on each call, since every build replaces them.
    auto lines = [&] { return all<ui::Label>(window->sidebar->children()[3].get()); };
    // The shift state and the role are the last two labels and share one colour: accent while a
    // shift is open, muted otherwise.
    auto expect_lines = [&](const std::string& shift_text, const std::string& color) {
        const auto l = lines();
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(l.end()[-2]->cget("text"), shift_text);
        EXPECT_EQ(l.back()->cget("text"), "Admin");
        EXPECT_EQ(l.end()[-2]->cget("text_color"), color);
        EXPECT_EQ(l.back()->cget("text_color"), color);
    };
    expect_lines("● növbə açıq (09:05)", window->_accent());
    // "Çıxış" signs out at once; the shift stays open for the next sign-in.
    const Record user = window->signed_in_user();
    button("Çıxış")->invoke();
    EXPECT_TRUE(window->signed_in_user().is_null());
    EXPECT_EQ(window->login_panels, 1);
    window->set_signed_in_user(user);
    window->_build_sidebar();
    // The same opening time after signing in again shows that signing out did not close the shift.
    expect_lines("● növbə açıq (09:05)", window->_accent());
    db().close_shift(shift["id"], 50);
    window->_build_sidebar();
    expect_lines("○ növbə bağlı", window->_muted());
}

TEST_F(SideMenuCard, ALongNameTheRoleAndTheShiftAllFitBesideTheButton) {
    // The window at its normal size, an administrator with a long name and an open shift.
    window->geometry("1200x750");
    db().open_shift("admin1", "Aysel Quliyeva", 50, nullptr, "2026-12-27T09:05:30");
    struct Case {
        std::string full_name, role_name;
    };
    for (const Case& c : {Case{"Aysel Quliyeva Məmmədova Əliqızı", "Administrator"},
                          Case{"Şəhriyar Məmmədəliyev", "Admin"}}) {
        SCOPED_TRACE(c.role_name);
        window->set_signed_in_user(Record{{"username", "admin1"},
                                         {"role", "Admin"},
                                         {"role_name", c.role_name},
                                         {"full_name", c.full_name}});
        // Comes after the user is set, so the card is built with this case's name and role.
        shell("");
        // Sizes and positions are real only after Tk has laid the window out, so the event loop
        // must run before they are read.
        run_for(100);
        ui::Widget* card = window->sidebar->children()[3].get();
        const auto labels = all<ui::Label>(card);
        ASSERT_EQ(labels.size(), 4u);
        // The labels come as initials, name, shift state and role.
        ui::Label* shift = labels[2];
        ui::Label* role = labels[3];
        ui::Button* out = button("Çıxış");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(role->cget("text"), c.role_name);
        EXPECT_LT(role->root_x() + role->width(), out->root_x());
        // Each line shows its whole text: it got at least the width it asked for, and it
        // ends inside the card.
        const int card_right = card->root_x() + card->width();
        for (ui::Label* line : labels) {
            // Tk cuts off a label's text when the label gets less width than it asks for, so
            // comparing the two widths finds a clipped line that its text alone would not reveal.
            EXPECT_GE(line->width(), line->req_width()) << line->cget("text");
            EXPECT_LE(line->root_x() + line->width(), card_right) << line->cget("text");
        }
        EXPECT_EQ(shift->cget("text"), "● növbə açıq (09:05)");
        EXPECT_LE(out->root_x() + out->width(), card_right);
        picture("side_menu_user_card_" + c.role_name);
    }
}

TEST(SideMenuNames, InitialsAndShiftTexts) {
    // Words are parted by any run of blanks or tabs, blanks at the ends do not count, and letters
    // outside ASCII are raised too: a tab, "şahin", two blanks and "ümid" give "ŞÜ".
    const std::vector<std::pair<std::string, std::string>> initials = {
        {"əli kərimov", "ƏK"},    {"ilkin", "I"}, {"aysel quliyeva məmməd", "AQ"},
        {"\tşahin  ümid ", "ŞÜ"}, {"", "?"},      {"   ", "?"},
    };
    for (const auto& [name, expected] : initials)
        EXPECT_EQ(menu_initials(name), expected) << name;
    EXPECT_EQ(menu_display_name(Record{{"full_name", "  Nigar  "}, {"username", "n"}}),
              "Nigar");
    EXPECT_EQ(
        menu_display_name(Record{{"full_name", nullptr}, {"username", " kassa "}}),
        "kassa");
    // Blanks count as a given name: they are trimmed to nothing and the user name does not step
    // in, unlike with a null name.
    EXPECT_EQ(menu_display_name(Record{{"full_name", " "}, {"username", "kassa"}}), "");
    EXPECT_EQ(menu_display_name(Record()), "");

    struct Case {
        Record shift;
        std::string text;
        bool open;
    };
    // A null or empty record means a closed shift. Any other counts as open, even when its opening
    // time cannot be read; then only the clock is left out. The time may follow a T or a blank,
    // and seconds are dropped and not rounded: 23:59:59.120 shows as 23:59.
    const std::vector<Case> shifts = {
        {Record(), "○ növbə bağlı", false},
        {Record::object(), "○ növbə bağlı", false},
        {Record{{"opened_at", "2026-12-27T09:05:30"}}, "● növbə açıq (09:05)", true},
        {Record{{"opened_at", "2026-12-27 23:59:59.120"}}, "● növbə açıq (23:59)", true},
        {Record{{"opened_at", "dünən"}}, "● növbə açıq", true},  // no clock time to show
        {Record{{"opened_at", nullptr}}, "● növbə açıq", true},
    };
    for (const auto& c : shifts)
        EXPECT_EQ(shift_state_text(c.shift), std::make_pair(c.text, c.open))
            << c.shift.dump();
}

TEST_F(SideMenu, PicturesInLightAndDark) {
    db().open_shift("admin1", "Aysel Quliyeva", 50, nullptr, "2026-12-27T08:30:00");
    // The order matters: dark comes last and stays set for the cashier's picture after the loop.
    for (const std::string mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        shell("");
        window->_navigate("history");
        run_for(300);
        const std::string file = picture("side_menu_" + mode);
        // Only shows that a picture of some substance was written; how the menu looks is left to
        // the eye.
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    }
    // A cashier's short menu with the green maker button turned red.
    window->allowed = {"pos", "history", "customers"};
    window->set_signed_in_user(Record{{"username", "k1"},
                                     {"full_name", "ilkin Səfərli"},
                                     {"role", "Kassir"},
                                     {"role_name", "Kassir"}});
    // The debt and the settings are set before the shell is built, because the header takes its
    // colours and the shop's name at that moment.
    window->maker->debt = Record{{"amount", 10}};
    window->settings =
        Record{{"business_name", "Bərəkət Ərzaq Mağazası və Təsərrüfat Malları Mərkəzi MMC"}};
    shell("");
    window->_navigate("pos");
    run_for(300);
    picture("side_menu_cashier_dark");
}

}  // namespace
}  // namespace varokan::app::menu_test
