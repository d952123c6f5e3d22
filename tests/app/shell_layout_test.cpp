// The shell around the screens: the shell chosen per computer in its network file, the
// frame each shell builds, the rebuild after a new choice, the bars of the top menu, the
// tile screen and till mode, the tooltips, and pictures of every shell in light and dark.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/shell/menu_texts.h"
#include "app/module_setup.h"
#include "platform/screen_capture.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;

using ui::Tk;

using ShellWindow = varokan::testing::ViewsWindow;

// A product screen that notes, under the view shown, every new item asked of it.
class ProductStandIn : public Screen {
  public:
    // The list is borrowed by reference, so what the screen notes lands in the test's own vector,
    // which can be read after the window has built the screen through its factory.
    ProductStandIn(AppContext& ctx, std::vector<std::string>& forms) : Screen(ctx), forms_(forms) {}
    void build(ui::Widget*) override {}
    // The view is read at the moment of the call, so the entry also proves the order: a form asked
    // for before the switch to the products screen would be noted under the previous view.
    void new_item() override { forms_.push_back(ctx_.view_now()); }

  private:
    std::vector<std::string>& forms_;
};

Texts admin_views() { return role_default_views(ROLE_VIEWS(), "Admin"); }

// Warnings go to the fake dialogs.
class Shell : public testing::ShellFixture<ShellWindow> {
  protected:
    Shell() : ShellFixture("1280x800") {}
    // The base set-up runs first; the lines after it replace what this window uses for dialogs,
    // allowed views and settings. The business name set here is the one the tile bar test expects
    // to read back.
    void SetUp() override {
        ShellFixture::SetUp();
        testing::install_fake_dialogs(*window);
        window->allowed = admin_views();
        window->settings = Record{{"business_name", "Bərəkət Market"}};
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the window reads it. The cached choice is left alone: a caller
    // that wants the new text seen must reset `_lay_cache` too.
    void write_config(const std::string& json) {
        std::ofstream(dir.path() / "network.json") << json;
    }
    // Switches the window to the shell `key` the way a saved choice would. The cache has to go
    // before the rebuild, or the rebuild would still use the earlier choice, and the settling
    // gives the new widgets real sizes to measure. A till user gets the classic frame whatever the
    // key is.
    void shell(const std::string& key) {
        write_config(Record{{"admin_layout", key}}.dump());
        window->shell_choice()._lay_cache.reset();
        window->_rebuild_shell();
        settle();
    }
    // Only for questions that Tk answers with a whole number, such as width or y; std::stoi throws
    // on a reply that does not start with one.
    int winfo(const char* what, ui::Widget* w) { return std::stoi(tk({"winfo", what, w->path()})); }
    // Texts of the buttons anywhere under `w`, in building order.
    std::vector<std::string> button_texts(ui::Widget* w) {
        std::vector<std::string> out;
        for (const auto& child : w->children()) {
            if (dynamic_cast<ui::Button*>(child.get()))
                out.push_back(child->cget("text").get<std::string>());
            // A button comes before the buttons inside it, and one child's whole subtree before
            // the next child. The result therefore follows creation order, which can differ from
            // the order on the screen.
            for (auto& t : button_texts(child.get())) out.push_back(t);
        }
        return out;
    }
    // Depth-first search for the first button whose text matches exactly, leading blanks and arrow
    // included. Null means there is none, which the tile bar test uses to show that the home
    // button is absent.
    ui::Button* button(ui::Widget* w, const std::string& text) {
        for (const auto& child : w->children()) {
            if (auto* b = dynamic_cast<ui::Button*>(child.get()); b && b->cget("text") == text)
                return b;
            if (auto* b = button(child.get(), text)) return b;
        }
        return nullptr;
    }
    std::string picture(const std::string& name, bool whole_screen = false) {
        // "." is Tk's path of the main window; the empty name is passed when windows beside it
        // have to be in the picture as well.
        return loop::screenshot(name, whole_screen ? "" : ".");
    }
};

TEST_F(Shell, TheShellChoiceIsReadFromThisComputersNetworkFile) {
    struct Case {
        std::optional<std::string> file;  // none: no network file
        // `pos` and `admin` are the texts expected from `_lay_cfg()`, `shell` is what
        // `_admin_layout()` makes of `admin`.
        std::string pos, admin, shell;
    };
    // Two steps are told apart here. Reading keeps a non-empty value as text, so "Tiles" stays
    // "Tiles" and 5 becomes "5", while null, false, 0 and an empty list become "". Choosing then
    // accepts exact keys only: "Tiles" and " top" survive the reading but still give the classic
    // shell, "".
    const std::vector<Case> cases = {
        {std::nullopt, "", "", ""},
        {R"({"admin_layout": "tiles", "pos_layout": "dock"})", "dock", "tiles", "tiles"},
        {R"({"admin_layout": "top"})", "", "top", "top"},
        {R"({"admin_layout": "rail"})", "", "rail", "rail"},
        {R"({"admin_layout": "Tiles"})", "", "Tiles", ""},
        {R"({"admin_layout": " top"})", "", " top", ""},
        {R"({"admin_layout": null})", "", "", ""},
        {R"({"admin_layout": false})", "", "", ""},
        {R"({"admin_layout": 0})", "", "", ""},
        {R"({"admin_layout": 5})", "", "5", ""},
        {R"({"admin_layout": []})", "", "", ""},
        {R"({"admin_layout": "top")", "", "", ""},  // not JSON
        {R"(["top"])", "", "", ""},                 // not an object
    };
    for (const auto& c : cases) {
        // Removing the file first keeps the previous case's text from reaching a case without a
        // file. A file that is not there is no error for remove.
        std::filesystem::remove(dir.path() / "network.json");
        if (c.file) write_config(*c.file);
        window->shell_choice()._lay_cache.reset();
        EXPECT_EQ(window->shell_choice()._lay_cfg(), (Record{{"pos", c.pos}, {"admin", c.admin}}))
            << c.file.value_or("none");
        EXPECT_EQ(window->shell_choice()._admin_layout(), c.shell) << c.file.value_or("none");
    }
    // A till user always gets the classic frame.
    write_config(R"({"admin_layout": "tiles"})");
    window->shell_choice()._lay_cache.reset();
    window->allowed = {"pos", "history", "shifts"};
    EXPECT_EQ(window->shell_choice()._admin_layout(), "");
    // ... unless it is the service login, which is never a till user.
    varokan::testing::set_user_field(*window, "service", true);
    EXPECT_EQ(window->shell_choice()._admin_layout(), "tiles");
}

TEST_F(Shell, TheFileIsReadOnceUntilTheChoiceIsReset) {
    write_config(R"({"admin_layout": "top"})");
    EXPECT_EQ(window->shell_choice()._admin_layout(), "top");
    write_config(R"({"admin_layout": "rail"})");
    // The disk says "rail" by now, yet the cached "top" stands until the reset. This is why each
    // test that writes the file and expects the new choice resets the cache first.
    EXPECT_EQ(window->shell_choice()._admin_layout(), "top");
    window->shell_choice()._lay_cache.reset();
    EXPECT_EQ(window->shell_choice()._admin_layout(), "rail");
}

TEST_F(Shell, EachShellPlacesTheMenuAndThePageArea) {
    struct Case {
        std::string key;
        int menu_width;  // 0: across the whole window
    };
    // With a menu at the side, the page starts exactly where the menu ends and takes the rest: in
    // a window 1280 wide the rail's 78 leaves 1202. With a menu on top, both span the window and
    // their heights add up to the window's height.
    for (const Case& c : std::vector<Case>{{"", 240}, {"rail", 78}, {"top", 0}, {"tiles", 0}}) {
        shell(c.key);
        // A rebuild leaves the page area empty, so a screen is opened before anything is measured.
        window->_navigate("pos");
        settle();
        // Both pointers are fetched again in each round, because the rebuild starts a fresh frame
        // and widgets of the round before may be gone.
        ui::Widget* menu = window->sidebar;
        ui::Widget* page = window->content;
        EXPECT_EQ(window->_shell, c.key);
        // Measured rather than taken from the requested size, so the sums hold for whatever width
        // the window really got.
        const int W = winfo("width", window.get());
        if (c.menu_width) {
            EXPECT_EQ(winfo("width", menu), c.menu_width) << c.key;
            EXPECT_EQ(winfo("x", page), c.menu_width) << c.key;
            EXPECT_EQ(winfo("height", menu), winfo("height", window.get())) << c.key;
            EXPECT_EQ(winfo("width", page), W - c.menu_width) << c.key;
        } else {
            EXPECT_EQ(winfo("width", menu), W) << c.key;
            EXPECT_EQ(winfo("y", page), winfo("height", menu)) << c.key;
            EXPECT_EQ(winfo("width", page), W) << c.key;
            EXPECT_EQ(winfo("y", page) + winfo("height", page), winfo("height", window.get()))
                << c.key;
        }
    }
    // Till mode: no menu shows, the page area covers the window.
    window->allowed = {"pos", "history", "shifts"};
    // The file asks for the top menu, but the three till views decide. The menu widget still
    // exists in this mode, so the check is that it is not mapped.
    shell("top");
    EXPECT_EQ(window->_shell, "");
    EXPECT_EQ(tk({"winfo", "ismapped", window->sidebar->path()}), "0");
    EXPECT_EQ(winfo("width", window->content), winfo("width", window.get()));
    EXPECT_EQ(winfo("height", window->content), winfo("height", window.get()));
}

TEST_F(Shell, ARebuildKeepsTheUserAndTheViewAndStartsAFreshFrame) {
    shell("");
    window->_navigate("reports");
    // Fills the page cache with the page now shown, so that the empty cache below proves it was
    // cleared. The page is a child of the old page area and must not be reused in the new frame.
    window->pages()._cache_page("reports", window->content->children().front().get());
    write_config(R"({"admin_layout": "top"})");
    window->shell_choice()._lay_cache.reset();
    window->_rebuild_shell();
    settle();
    EXPECT_EQ(window->_shell, "top");
    EXPECT_EQ(window->current_view, "reports");
    EXPECT_EQ(window->signed_in_user().at("username"), "admin1");
    EXPECT_TRUE(window->pages()._view_cache.empty());
    EXPECT_TRUE(window->content->children().empty());
    // The classic frame's weights do not stay behind.
    EXPECT_EQ(tk({"grid", "columnconfigure", ".", 1, "-weight"}), "0");
    EXPECT_EQ(tk({"grid", "rowconfigure", ".", 0, "-weight"}), "0");
    EXPECT_EQ(tk({"grid", "rowconfigure", ".", 1, "-weight"}), "1");
}

TEST_F(Shell, TheTopMenuShowsTheCurrentGroupItsPagesAndTheQuickButtons) {
    std::vector<std::string> forms;
    window->set_view_screen("products", [&forms](AppContext& ctx) {
        return std::make_unique<ProductStandIn>(ctx, forms);
    });
    shell("top");
    window->_navigate("inventory");
    const std::vector<std::string> texts = button_texts(window->sidebar);
    const std::vector<std::string> expected = {
        "Gündəlik  ▾", "Anbar  ▾", "Pul  ▾", "Analiz  ▾", "İdarə  ▾", "AQ   Aysel  ▾",
        // the quick buttons, packed from the right end: they read "＋ Yeni satış", "Mal qəbulu",
        // "＋ Yeni mal"
        "＋ Yeni mal", "Mal qəbulu", "＋ Yeni satış", "  Məhsullar", "  Mal qəbulu",
        "  Anbar → Mağaza", "  Anbar idarəetməsi", "  Anbar sənədləri", "  Ümumi sənədlər",
        "  Sair xərclər", "  Seyf"};
    EXPECT_EQ(texts, expected);
    // The two bars mark their current button differently: the group gets a tint of the accent over
    // a transparent row, the page a full emerald fill among buttons in the card colour.
    EXPECT_EQ(button(window->sidebar, "Anbar  ▾")->cget("fg_color"),
              window->_tint(window->_accent(), 0.14));
    EXPECT_EQ(button(window->sidebar, "Pul  ▾")->cget("fg_color"), "transparent");
    EXPECT_EQ(button(window->sidebar, "  Anbar idarəetməsi")->cget("fg_color"), COLOR_EMERALD);
    EXPECT_EQ(button(window->sidebar, "  Seyf")->cget("fg_color"), window->_card());
    // The blank start screen: the first group, no page marked.
    window->_navigate("blank");
    EXPECT_EQ(button(window->sidebar, "Gündəlik  ▾")->cget("fg_color"),
              window->_tint(window->_accent(), 0.14));
    EXPECT_EQ(button(window->sidebar, "  POS Kassa")->cget("fg_color"), window->_card());
    // Quick buttons only for allowed screens; the new product form opens over the products screen.
    button(window->sidebar, "＋ Yeni mal")->invoke();
    EXPECT_EQ(window->current_view, "products");
    // The view was "blank" before the click, so the entry "products" shows that the button
    // navigates first and asks for the new item afterwards.
    EXPECT_EQ(forms, std::vector<std::string>{"products"});
    window->allowed = {"receiving", "reports"};
    // Navigating alone redraws the menu for the smaller list, with no shell rebuild. Groups
    // without an allowed screen disappear, receiving keeps its quick button, and the page row
    // lists only the allowed pages of the group that holds "reports".
    window->_navigate("reports");
    EXPECT_EQ(button_texts(window->sidebar),
              (std::vector<std::string>{"Anbar  ▾", "Analiz  ▾", "AQ   Aysel  ▾",
                                        "Mal qəbulu", "  Hesabatlar"}));
}

TEST_F(Shell, TheTileBarShowsHomeOrTheOpenScreen) {
    shell("tiles");
    window->_navigate("home");
    auto labels = [&] {
        std::vector<std::string> out;
        // A lambda cannot name itself while its type is still being deduced, so the recursive walk
        // is held in a std::function. Capturing by reference is enough, as it runs only inside
        // this call.
        std::function<void(ui::Widget*)> walk = [&](ui::Widget* w) {
            for (const auto& child : w->children()) {
                if (dynamic_cast<ui::Label*>(child.get()))
                    out.push_back(child->cget("text").get<std::string>());
                walk(child.get());
            }
        };
        walk(window->sidebar);
        return out;
    };
    std::vector<std::string> home = labels();
    // An ASSERT, because the lines below index entries 2 and 3 and must not run on a shorter list.
    ASSERT_GE(home.size(), 4u);  // the monogram's two letters, the shop, the date
    EXPECT_EQ(home[2], "Bərəkət Market");
    EXPECT_EQ(home[3], today_line());
    EXPECT_EQ(button(window->sidebar, "  Əsas ekran"), nullptr);
    window->_navigate("customers");
    EXPECT_NE(button(window->sidebar, "  Əsas ekran"), nullptr);
    // The whole list is compared, so this also shows that the monogram, the shop name and the date
    // have left the bar.
    EXPECT_EQ(labels(), std::vector<std::string>{"Müştərilər · nisyə"});
    // The home button brings the tiles back.
    button(window->sidebar, "  Əsas ekran")->invoke();
    EXPECT_EQ(window->current_view, "home");
    window->settings = Record{{"business_name", ""}};
    // The bar is rebuilt by hand after the settings change. An empty business name falls back to
    // "Market", at the same index because the two monogram letters still come first.
    window->_build_sidebar();
    EXPECT_EQ(labels()[2], "Market");
}

TEST_F(Shell, TooltipsShowBesideTheWidgetAndGoOnLeaveOrClick) {
    shell("rail");
    ui::Widget* tile = window->nav_buttons.at("reports");
    settle();
    auto tips = [&] {
        int n = 0;
        // Tk lists a top-level window among the children of the widget it was created under, so
        // the tooltip is found below the tile although it is a separate window on the screen.
        for (const auto& p : ui::split_list(tk({"winfo", "children", tile->path()})))
            if (p.find(".tip") != std::string::npos) ++n;
        return n;
    };
    int own_enters = 0;
    // The last argument adds this handler to those already bound instead of replacing them, and
    // Flow::Go lets the others run. The tooltip's own binding therefore has to work beside it.
    tile->bind(
        "<Enter>", [&](const ui::Event&) { return ++own_enters, ui::Flow::Go; }, true);
    tk({"event", "generate", tile->path(), "<Enter>"});
    // A second enter without a leave between them must not open a second box: the handler above
    // counts two, the tooltips stay at one.
    tk({"event", "generate", tile->path(), "<Enter>"});
    settle();
    EXPECT_EQ(tips(), 1);
    EXPECT_EQ(own_enters, 2);  // bindings made before or after still run
    const std::string box = ui::split_list(tk({"winfo", "children", tile->path()})).back();
    // The box sits 6 px right of the tile's right edge and 8 px below its top: a tile at screen x
    // 10 that is 60 wide puts it at 76.
    EXPECT_EQ(tk({"winfo", "rootx", box}), std::to_string(tile->root_x() + tile->width() + 6));
    EXPECT_EQ(tk({"winfo", "rooty", box}), std::to_string(tile->root_y() + 8));
    EXPECT_EQ(tk({box + ".text", "cget", "-text"}), "Hesabatlar");
    tk({"event", "generate", tile->path(), "<Leave>"});
    // No settling is needed before counting, since Tk runs the bindings of a generated event
    // before the call returns.
    EXPECT_EQ(tips(), 0);
    tk({"event", "generate", tile->path(), "<Leave>"});  // nothing shown: nothing to do
    tk({"event", "generate", tile->path(), "<Enter>"});
    EXPECT_EQ(tips(), 1);
    tk({"event", "generate", tile->path(), "<Button-1>"});
    EXPECT_EQ(tips(), 0);
}

TEST_F(Shell, MenuIconsAreDrawnOncePerKeyAndColour) {
    const ui::ThemedImage a = window->icons()._nav_icon("pos", "#16a34a");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a.width(), 18);
    EXPECT_TRUE(window->icons()._nav_icon("pos", "#16a34a") == a);
    EXPECT_FALSE(window->icons()._ico("pos", "#16a34a", 18) ==
                 a);  // another entry point, another picture
    EXPECT_EQ(window->icons()._ico("nonesuch", "#000000", 10).width(), 10);  // the fallback circle
    // Equality here means the same stored picture, not the same look. Colours are told apart as
    // written, so two spellings of white give two pictures.
    EXPECT_FALSE(window->icons()._arrow("#FFFFFF") == window->icons()._arrow("#ffffff"));
}

TEST_F(Shell, PicturesOfEveryShellInLightAndDark) {
    window->set_signed_in_user(
        Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    struct Shot {
        std::string key, view, name;
        Texts allowed;
    };
    const std::vector<Shot> shots = {
        {"", "history", "side_menu", admin_views()},
        {"top", "inventory", "top_menu", admin_views()},
        {"rail", "customers", "icon_rail", admin_views()},
        {"tiles", "home", "tiles_home", admin_views()},
        {"tiles", "reports", "tiles_screen", admin_views()},
        {"", "shifts", "till_mode", {"pos", "history", "shifts"}},
    };
    for (const std::string mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        for (const auto& s : shots) {
            // Set before the rebuild, which picks the frame by these views. Each shot sets its own
            // list, so the till views of the last one do not carry over into the dark round.
            window->allowed = s.allowed;
            shell(s.key);
            window->_navigate(s.view);
            run_for(300);
            const std::string file = picture("shell_" + s.name + "_" + mode);
            // A rough check that something was drawn and saved; the picture's content is not
            // compared. file_size throws if the file is missing.
            EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
        }
    }
    // The cover of a slow build and a rail tooltip are windows of their own: the whole screen.
    window->allowed = admin_views();
    shell("rail");
    window->_navigate("reports");
    run_for(300);
    ui::Widget* tile = window->nav_buttons.at("pos");
    tk({"event", "generate", tile->path(), "<Enter>"});
    // No build is slow here, so the flag is raised by hand, before the freeze that reads it. The
    // tooltip is already open then, and the appearance is still dark from the loop's last round.
    window->page_cover()._freeze_slow = true;
    window->page_cover()._freeze(true);
    run_for(50);
    const std::string file = picture("shell_cover_and_tooltip", true);
    // The cover is lifted before the size check, so a throw over a missing file cannot leave the
    // window frozen for the teardown.
    window->page_cover()._freeze(false);
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace varokan::app
