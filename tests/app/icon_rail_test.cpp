// The icon rail: the allowed screens as icon buttons with lines between sections, each
// opening its screen with the mark following, the round user button and its menu, the
// scroll bar only when the buttons do not fit, the rebuild on a theme change; pictures in
// light and dark.
#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "tests/app/menu_fixture.h"
#include "ui/frame.h"

namespace varokan::app::menu_test {
namespace {

using loop::run_for;
using loop::settle;

using IconRail = MenuTest;

// The text of the tooltip that appears over `w`.
std::string tip_text(ui::Widget* w) {
    // The tip is found as a child of `w`: its path holds ".tip" and its words sit in a ".text"
    // child. Tk runs the <Enter> handlers before `event generate` returns, so the children are
    // listed only after it. With no tip the result stays empty.
    ui::Tk& tk = ui::Tk::get();
    tk.call({"event", "generate", w->path(), "<Enter>"});
    const auto boxes = ui::split_list(tk.call({"winfo", "children", w->path()}));
    std::string text;
    for (const auto& box : boxes)
        if (box.find(".tip") != std::string::npos) text = tk.call({box + ".text", "cget", "-text"});
    // Sent only once the text is read, as leaving the widget may take the tip away.
    tk.call({"event", "generate", w->path(), "<Leave>"});
    return text;
}

// Goes by child order, not by place on the screen: the logo is child 0, this button 1 and the list
// 2, though the list is shown between them. Needs a built sidebar with at least two children;
// gives null when the second is no button, so callers check it.
ui::Button* user_button(ui::Widget* sidebar) {
    return dynamic_cast<ui::Button*>(sidebar->children()[1].get());
}

TEST_F(IconRail, ShowsTheAllowedScreensWithALineBetweenSections) {
    struct Case {
        Texts allowed;
        size_t buttons, lines;
    };
    // Lines stand only between sections that have a button: the second case has four buttons but
    // two lines, so three groups. One of the admin views gets no button, hence the size less 1.
    const std::vector<Case> cases = {
        {{"pos"}, 1, 0},
        {{"pos", "history", "products", "reports"}, 4, 2},
        {admin_views(), admin_views().size() - 1, 4},
        {{}, 0, 0},
    };
    shell("rail");
    for (const auto& c : cases) {
        // The allowed screens are read while the sidebar is built, so each case sets them first
        // and then fetches the list anew.
        window->allowed = c.allowed;
        window->_build_sidebar();
        ui::ScrollableFrame* list = menu_list();
        ASSERT_NE(list, nullptr);
        size_t buttons = 0, lines = 0;
        std::string order;
        bool line_before = false;
        for (const auto& child : list->children()) {
            if (auto* b = dynamic_cast<ui::Button*>(child.get())) {
                ++buttons;
                EXPECT_EQ(b->cget("text"), "");
                EXPECT_FALSE(b->cget("image").is_null());
                line_before = false;
            } else {
                // Whatever is not a button counts as a line here, so another kind of child in the
                // list would upset the count.
                ++lines;
                EXPECT_FALSE(line_before) << "two lines in a row";
                EXPECT_EQ(child->cget("fg_color"), window->_border());
                line_before = true;
            }
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(lines, c.lines);
        // The map must shrink as well: the last case goes from all admin views to none, and
        // entries left from the build before would show here.
        EXPECT_EQ(window->nav_buttons.size(), c.buttons);
    }
    // The rail's parts: the logo on top, the user button at the foot, the list between.
    window->allowed = admin_views();
    window->_build_sidebar();
    settle();
    const auto& parts = window->sidebar->children();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].get(), window->bars()._vr_logo.page);
    EXPECT_EQ(winfo("y", parts[0].get()), 14);
    EXPECT_EQ(winfo("y", parts[1].get()) + winfo("height", parts[1].get()),
              winfo("height", window->sidebar) - 14);
    EXPECT_EQ(tip_text(window->nav_buttons.at("dashboard")), "İdarəetmə paneli");
}

TEST_F(IconRail, EveryButtonOpensItsScreenAndTheMarkFollows) {
    shell("rail");
    // The names are copied and each button is looked up again by name, so the loop does not depend
    // on the map staying unchanged while screens open.
    std::vector<std::string> views;
    for (const auto& [v, b] : window->nav_buttons) views.push_back(v);
    ASSERT_EQ(views.size(), admin_views().size() - 1);
    for (const std::string& view : views) {
        static_cast<ui::Button*>(window->nav_buttons.at(view))->invoke();
        settle();
        EXPECT_EQ(window->current_view, view);
        expect_marked(view);
        EXPECT_EQ(window->nav_buttons.at(view)->cget("hover_color"),
                  window->_tint(window->_accent(), 0.24));
    }
    // Built while no screen is open: nothing is marked.
    window->current_view = "";
    window->_build_sidebar();
    expect_marked("");
}

TEST_F(IconRail, WithoutPicturesTheButtonsShowTheMenuSymbol) {
    shell("rail");
    // The size must be the 20 that the rail asks its icons in, and the sidebar is built again
    // because the buttons already made have their pictures.
    no_pictures("ico", 20);
    window->_build_sidebar();
    EXPECT_EQ(window->nav_buttons.at("pos")->cget("text"), "🛒");
    EXPECT_TRUE(window->nav_buttons.at("pos")->cget("image").is_null());
    window->_navigate("pos");
    expect_marked("pos");
    EXPECT_EQ(window->nav_buttons.at("pos")->cget("font")["size"], 13);
}

TEST_F(IconRail, TheUserButtonShowsTheInitialsAndOpensTheUserMenu) {
    struct Case {
        Record user;
        std::string initials, tip;
    };
    // Initials come from the first two words, so three names still give "AN". An empty full name
    // falls back to the username, but one of blanks does not: it is trimmed to nothing, which
    // leaves "?" and a tip without a name.
    const std::vector<Case> cases = {
        {Record{{"username", "a"}, {"full_name", "aysel nur quliyeva"}, {"role", "Admin"}}, "AN",
         "aysel nur quliyeva — menyu"},
        {Record{{"username", "kassa1"}, {"full_name", ""}, {"role", "Kassir"}}, "K",
         "kassa1 — menyu"},
        {Record{{"username", "b"}, {"full_name", "   "}, {"role", "Kassir"}}, "?", " — menyu"},
        {Record(), "?", "? — menyu"},
    };
    shell("rail");
    for (const auto& c : cases) {
        window->set_signed_in_user(c.user);
        window->_build_sidebar();
        settle();
        ui::Button* user = user_button(window->sidebar);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->cget("text"), c.initials);
        EXPECT_EQ(tip_text(user), c.tip);
        EXPECT_EQ(user->cget("fg_color"), COLOR_EMERALD);
        EXPECT_EQ(user->cget("text_color"), "white");
    }
    // The loop ended with an empty user, so a real one is set before the menu is opened.
    window->set_signed_in_user(cases[0].user);
    window->_build_sidebar();
    ui::Button* user = user_button(window->sidebar);
    user->invoke();
    ASSERT_EQ(window->popups.size(), 1u);
    EXPECT_EQ(window->popups[0].anchor, user);
    EXPECT_EQ(window->popups[0].width, 250);
    // `items` is a number, so only the count of entries is compared, not their texts.
    EXPECT_EQ(window->popups[0].items, window->bars()._user_menu_items().size());
}

TEST_F(IconRail, TheScrollBarShowsOnlyWhenTheButtonsDoNotFit) {
    window->allowed = {"dashboard", "pos", "history", "reports", "settings"};
    shell("rail");
    run_for(150);
    EXPECT_FALSE(menu_list()->scrollbar_shown());
    window->allowed = admin_views();  // 19 buttons: more than 800 pixels
    window->_build_sidebar();
    run_for(150);
    EXPECT_TRUE(menu_list()->scrollbar_shown());
}

TEST_F(IconRail, IsRebuiltWithTheColoursOfANewTheme) {
    shell("rail");
    window->_navigate("customers");
    ui::Widget* before = window->nav_buttons.at("pos");
    // Copied before the switch, because the rebuild destroys the button and `before` must not be
    // used after it.
    const std::string path = before->path();
    window->_toggle_theme();
    settle();
    EXPECT_EQ(tk({"winfo", "exists", path}), "0");
    // "customers" is the open screen, so "pos" is unmarked and has the plain hover colour, not the
    // accent tint of a marked button.
    EXPECT_EQ(window->nav_buttons.at("pos")->cget("hover_color"), window->_card());
    EXPECT_TRUE(window->_nav_imgs.at("pos").first ==
                window->icons()._ico("pos", window->_muted(), 20));
    expect_marked("customers");
}

TEST_F(IconRail, PicturesInLightAndDark) {
    for (const std::string mode : {"light", "dark"}) {
        // Set before the shell is made, so that the rail is built in this mode from the start.
        ui::set_appearance_mode(mode);
        shell("rail");
        window->_navigate("customers");
        run_for(300);
        const std::string file = picture("icon_rail_" + mode);
        // Only shows that a picture of some size was written; its look is not compared. A missing
        // file makes `file_size` throw.
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    }
}

}  // namespace
}  // namespace varokan::app::menu_test
