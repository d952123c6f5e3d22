// The two start pages through the retail window, as an administrator and as a cashier whose
// role adds the goods and the customers to the till screens: the tile home page of the tiles
// shell (groups, tiles, live figures, today's summary and chart only for users who may open
// the dashboard, the new-sale button) and the blank start screen of the side menu (title,
// clock, chips holder, links, figures and reminders only for an administrator, notes card,
// hint); the clock re-armed at the start of the minute on a fake clock; the search switching
// the column to its results and back; and pictures of both pages in light and dark.
#include <gtest/gtest.h>

#include "app/screens/ai_report/ai_report_window.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/list_tables/list_tables.h"
#include "app/main_window.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/dashboard/dash_texts.h"
#include "app/screens/home/blank_screen.h"
#include "app/screens/home/blank_search.h"
#include "app/screens/home/home_parts.h"
#include "app/screens/home/home_screen.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"
#include "tests/app/event_loop.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/table_rows.h"
#include "tests/app/screens/products/noted_product_windows.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;
using Texts = std::vector<std::string>;

class StartWindow : public MainWindow {
  public:
    explicit StartWindow(const std::string& mode) : MainWindow(mode) {}
    std::vector<std::string> _allowed_views() const override { return allowed; }
    Texts allowed;
};

// A screen that only counts its builds.
class CountedScreen : public Screen {
  public:
    CountedScreen(AppContext& ctx, int& builds) : Screen(ctx), builds_(builds) {}
    void build(ui::Widget*) override { ++builds_; }

  private:
    int& builds_;
};

Texts admin_views() { return role_default_views(ROLE_VIEWS(), "Admin"); }
const Texts CASHIER_VIEWS = {"pos", "history", "shifts", "products", "customers"};

class StartPages : public testing::ScriptedShellFixture<StartWindow> {
  protected:
    StartPages() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        reset_home_parts();
        window->allowed = admin_views();
        window->settings = Record{{"business_name", "  Bərəkət Market "}};
        // The chips holders the pages hand to the fetch.
        home_parts().info_load = [this](AppContext&, ui::Widget* holder) { holders.push_back(holder); };
        for (const std::string view : {"customers", "history", "products", "reports", "inventory", "pos"})
            window->set_view_screen(view, [this, view](AppContext& ctx) {
                ++opened[view];
                if (view == "inventory") presets.push_back(ctx.memory().inv_preset.value_or(""));
                return std::make_unique<CountedScreen>(ctx, builds);
            });
        add_shop();
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        reset_home_parts();
        ScriptedShellFixture::TearDown();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    void add_shop() {
        const std::string milk = db().add_product(Record{{"name", "Süd Atena 1L"}, {"price", 2.5}, {"cost", 1.5}, {"min_stock", 5}});
        const std::string yog = db().add_product(Record{{"name", "Qatıq"}, {"price", 1.8}, {"cost", 1.1}, {"min_stock", 5}});
        db().conn().run("UPDATE products SET stock = 20 WHERE id = ?", {milk});
        db().conn().run("UPDATE products SET stock = 3 WHERE id = ?", {yog});
        db().reload_products();
        db().conn().run("INSERT INTO sales(id, created_at, total, status) VALUES ('s1', ?, 12.5, 'completed')",
                        {iso_micro(now())});
        db().conn().run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES ('s1', ?, 'x', 12.5, 1)",
                        {milk});
    }
    void shell(const std::string& key) {
        std::ofstream(dir.path() / "network.json") << Record{{"admin_layout", key}}.dump();
        window->shell_choice()._lay_cache.reset();
        window->_rebuild_shell();
        settle();
    }
    void cashier() {
        window->set_signed_in_user(Record{{"username", "kassa2"}, {"role", "Kassir"}, {"full_name", "Nərgiz Əliyeva"}});
        window->allowed = CASHIER_VIEWS;
    }
    void open(const std::string& view) {
        window->_navigate(view);
        settle();
    }
    // The page the start page built (the last child of the page area).
    ui::Widget* page() { return window->content->children().back().get(); }
    static void walk(ui::Widget* w, const std::function<void(ui::Widget*)>& fn) {
        for (const auto& c : w->children()) {
            fn(c.get());
            walk(c.get(), fn);
        }
    }
    template <class Kind>
    Texts texts_of(ui::Widget* under) {
        Texts out;
        walk(under, [&](ui::Widget* w) {
            if (dynamic_cast<Kind*>(w)) out.push_back(text_of(w->cget("text")));
        });
        return out;
    }
    Texts labels() { return texts_of<ui::Label>(page()); }
    Texts buttons() { return texts_of<ui::Button>(page()); }
    // A label of the page, or a row of a table on it whose first cell is `text`.
    bool shows(const std::string& text) {
        const Texts all = labels();
        if (std::find(all.begin(), all.end(), text) != all.end()) return true;
        bool found = false;
        walk(page(), [&](ui::Widget* w) {
            if (auto* t = dynamic_cast<ListTable*>(w))
                for (const auto& cells : varokan::testing::table_cells(t))
                    found = found || (!cells.empty() && cells[0] == text);
        });
        return found;
    }
    ui::Widget* label(const std::string& text, ui::Widget* under = nullptr) {
        ui::Widget* found = nullptr;
        walk(under ? under : page(), [&](ui::Widget* w) {
            if (!found && dynamic_cast<ui::Label*>(w) && text_of(w->cget("text")) == text) found = w;
        });
        return found;
    }
    ui::Entry* entry() {
        ui::Entry* found = nullptr;
        walk(page(), [&](ui::Widget* w) {
            if (!found) found = dynamic_cast<ui::Entry*>(w);
        });
        return found;
    }
    // The quick links of the blank start screen: the chips in their order, whatever rows
    // they flow into.
    Texts links() { return texts_of<ui::Button>(button("🧮  Kalkulyator")->parent()); }
    // The rows the chips were packed into.
    std::set<std::string> chip_rows() {
        ui::Tk& tk = ui::Tk::get();
        std::set<std::string> out;
        for (const auto& child : button("🧮  Kalkulyator")->parent()->children())
            if (auto* chip = dynamic_cast<ui::Button*>(child.get()))
                out.insert(tk.call({"dict", "get", tk.call({"pack", "info", chip->path()}), "-in"}));
        return out;
    }
    ui::Button* button(const std::string& text) {
        ui::Button* found = nullptr;
        walk(page(), [&](ui::Widget* w) {
            if (!found && dynamic_cast<ui::Button*>(w) && text_of(w->cget("text")) == text)
                found = dynamic_cast<ui::Button*>(w);
        });
        return found;
    }
    void click(ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        tk({"event", "generate", w->path(), "<Button-1>"});
        settle();
    }
    // The notes card the notes refresh fills, while it lives.
    ui::Widget* notes_card() {
        return ui::find_live_widget(window->tables().root(), window->memory().home.notes_box.path);
    }
    std::string pack_of(ui::Widget* w) { return tk({"pack", "info", w->path()}); }

    std::vector<ui::Widget*> holders;
    std::map<std::string, int> opened;
    Texts presets;  // the stock filter each opening of the stock screen found
    int builds = 0;
};

const Texts TILE_HEADERS = {"GÜNDƏLIK", "ANBAR", "PUL", "ANALIZ", "İDARƏ"};

TEST_F(StartPages, TileHomePageShowsTheSummaryOnlyToThoseWhoMayOpenTheDashboard) {
    shell("tiles");
    home_parts().home_info = [](AppContext& ctx) {
        HomeFigures f;
        f.texts = {{"products", "2 mal · 1 az qalıb"}, {"users", ""}};
        f.dd = ctx.shop_store()->dashboard_data();
        return f;
    };
    open("blank");
    EXPECT_EQ(window->current_view, "home");
    Texts heads;
    for (const std::string& t : labels())
        if (std::find(TILE_HEADERS.begin(), TILE_HEADERS.end(), t) != TILE_HEADERS.end()) heads.push_back(t);
    EXPECT_EQ(heads, TILE_HEADERS);
    // ANBAR's eight tiles: rows of five and three.
    ui::Widget* safe_tile = label("Seyf")->parent();
    EXPECT_NE(tk({"grid", "info", safe_tile->path()}).find("-column 2 -row 1"), std::string::npos);
    EXPECT_EQ(safe_tile->cget("fg_color"), window->_card());
    // A figure puts the name under the icon; an empty figure is none: the name at the bottom.
    EXPECT_NE(pack_of(label("Məhsullar")).find("-side top"), std::string::npos);
    EXPECT_TRUE(shows("2 mal · 1 az qalıb"));
    EXPECT_NE(pack_of(label("İstifadəçilər")).find("-side bottom"), std::string::npos);
    // Today's summary from the store: one receipt of 12.50 ₼, the chart's last bar in the accent.
    EXPECT_TRUE(shows("Bu gün"));
    ui::Widget* sales = label("Satış")->parent();
    EXPECT_EQ(texts_of<ui::Label>(sales), (Texts{"Satış", fmt_money(12.5)}));
    EXPECT_EQ(texts_of<ui::Label>(label("Çek sayı")->parent()), (Texts{"Çek sayı", "1"}));
    EXPECT_TRUE(std::find(buttons().begin(), buttons().end(), "  Yeni satış") != buttons().end());
    // The week's chart: today's bar is the best day, the others have no sales.
    ui::Widget* chart = label("Dünən")->parent()->parent()->children().back().get();
    ASSERT_EQ(chart->children().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        ui::Widget* bar = chart->children()[i]->children().back().get();
        EXPECT_EQ(bar->cget("height"), i == 6 ? 92 : 4) << i;
        EXPECT_EQ(bar->cget("fg_color"), i == 6 ? window->_accent() : window->_tint(window->_accent(), 0.55)) << i;
    }
    EXPECT_EQ(text_of(chart->children()[6]->children().front()->cget("text")),
              home_weekday_label(weekday_index(local_today())));
    // The tiles keep their column; the summary stands to their right, its figures in sight.
    ui::Widget* first = label("İdarəetmə paneli");
    ui::Widget* sold = label(fmt_money(12.5), sales);
    EXPECT_TRUE(first->mapped());
    EXPECT_GT(label("Bu gün")->root_x(), first->root_x() + 4 * HOME_TILE_WIDTH);
    EXPECT_LE(sold->root_x() + sold->width(), window->content->root_x() + window->content->width());
    // A tile's name takes the tile's click.
    click(label("Satış tarixçəsi"));
    EXPECT_EQ(window->current_view, "history");
    EXPECT_EQ(opened["history"], 1);

    // The cashier's tiles: no dashboard, so no summary, whatever the figures hold.
    cashier();
    shell("tiles");
    ASSERT_EQ(window->_shell, "tiles");
    open("home");
    heads.clear();
    for (const std::string& t : labels())
        if (std::find(TILE_HEADERS.begin(), TILE_HEADERS.end(), t) != TILE_HEADERS.end()) heads.push_back(t);
    EXPECT_EQ(heads, (Texts{"GÜNDƏLIK", "ANBAR", "PUL"}));
    EXPECT_FALSE(shows("Bu gün"));
    EXPECT_FALSE(shows(fmt_money(12.5)));
    const Texts b = buttons();
    EXPECT_TRUE(std::find(b.begin(), b.end(), "  Yeni satış") != b.end());
    // Without the till the button goes; without the figures only the card goes.
    window->allowed = {"history", "customers", "products"};
    home_parts().home_info = [](AppContext&) { return HomeFigures{}; };
    open("home");
    EXPECT_TRUE(buttons().empty());
    EXPECT_TRUE(shows("Müştərilər · nisyə"));
}

TEST_F(StartPages, BlankScreenGivesFiguresAndRemindersToTheAdministratorAlone) {
    shell("");
    db().conn().run("INSERT INTO shifts(id, username, full_name, opened_at, status) VALUES ('sh1', 'admin1', 'Aysel Quliyeva', '2020-01-01T08:00:00', 'open')");
    open("blank");
    EXPECT_EQ(window->current_view, "blank");
    EXPECT_TRUE(shows("Bərəkət Market"));
    EXPECT_TRUE(shows(blank_clock_text(now())));
    EXPECT_TRUE(shows(blank_day_text(now())));
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0]->attrs().value("_vr_chips", false), true);
    EXPECT_EQ(links(), (Texts{"🛒  Kassa", "📥  Mal qəbulu", "＋  Yeni mal", "📦  Məhsullar", "🏢  Firmalar",
                                "👥  Müştərilər", "📈  Hesabatlar", "🧮  Kalkulyator", "🤖  AI hesabat", "🏬  Filiallar"}));
    // Ten chips do not fit beside each other in the column: they flow into rows, each
    // no wider than the search box.
    {
        ui::Tk::get().update();
        EXPECT_GE(chip_rows().size(), 2u);
        ui::Widget* holder = button("🧮  Kalkulyator")->parent();
        EXPECT_LE(holder->width(), holder->px(720));
    }
    // Today's figures: 12.50 ₼ sold, nothing yesterday, one product low and none finished.
    ui::Widget* sold = label("Bu gün satış")->parent();
    EXPECT_EQ(texts_of<ui::Label>(sold), (Texts{"Bu gün satış", fmt_money(12.5)}));
    EXPECT_EQ(texts_of<ui::Label>(label("Dünənlə müqayisə")->parent()),
              (Texts{"Dünənlə müqayisə", "—", "dünən bu vaxta satış yox idi"}));
    ui::Widget* low = label("Az qalan")->parent();
    EXPECT_EQ(texts_of<ui::Label>(low), (Texts{"Az qalan", "1"}));
    EXPECT_EQ(label("1", low)->cget("text_color"), COLOR_AMBER);
    EXPECT_EQ(label("0", label("Qurtaran")->parent())->cget("text_color"), window->_text());
    EXPECT_EQ(texts_of<ui::Label>(label("Firmalara borc")->parent()), (Texts{"Firmalara borc", fmt_money(0.0)}));
    EXPECT_TRUE(shows("🔔  Bu günün xatırlatmaları"));
    EXPECT_NE(notes_card(), nullptr);
    EXPECT_TRUE(shows("Yazmağa başlayın — nəticələr burada açılacaq   ·   barkodu skan edin — mal dərhal tapılır"));
    // The new-product link opens the empty product card; the calculator its window.
    std::vector<std::string> forms;
    std::function<void(const std::string&)> saved;
    const ProductWindows before = product_windows();
    testing::note_product_windows(forms, saved);
    button("＋  Yeni mal")->invoke();
    product_windows() = before;
    EXPECT_EQ(forms, Texts{"form:"});
    int calculators = 0;
    home_parts().calculator = [&](AppContext&) { ++calculators; };
    button("🧮  Kalkulyator")->invoke();
    EXPECT_EQ(calculators, 1);
    // The question window opens from its chip.
    button("🤖  AI hesabat")->invoke();
    ASSERT_TRUE(AiReportWindow::open_now());
    AiReportWindow::open_now()->close();
    // The branch network's window, on its first tab (outside a network the settings).
    button("🏬  Filiallar")->invoke();
    ASSERT_TRUE(BranchesWindow::current());
    EXPECT_EQ(BranchesWindow::current()->tab_now(), BR_TAB_SETTINGS);
    BranchesWindow::current()->close();
    // The figures open their screens; the low-stock half opens the stock screen filtered.
    click(label("Bu gün satış"));
    EXPECT_EQ(window->current_view, "reports");
    open("blank");
    click(label("Az qalan"));
    EXPECT_EQ(window->current_view, "inventory");
    EXPECT_EQ(presets, Texts{"Aşağı stok"});

    // The cashier: the allowed links, the calculator, the notes card and the hint; no figures.
    cashier();
    open("blank");
    EXPECT_EQ(links(), (Texts{"🛒  Kassa", "📦  Məhsullar", "👥  Müştərilər", "🧮  Kalkulyator"}));
    EXPECT_FALSE(shows("Bu gün satış"));
    EXPECT_FALSE(shows("🔔  Bu günün xatırlatmaları"));
    EXPECT_NE(notes_card(), nullptr);
    EXPECT_TRUE(shows("Yazmağa başlayın — nəticələr burada açılacaq   ·   barkodu skan edin — mal dərhal tapılır"));
    // Leaving the page: the notes card is no longer handed out.
    open("customers");
    run_for(60);
    EXPECT_EQ(notes_card(), nullptr);
    EXPECT_FALSE(blank_focus(*window));
}

TEST_F(StartPages, BlankScreenFiguresFailingLeaveTheRemindersInPlace) {
    shell("");
    db().conn().run("INSERT INTO shifts(id, username, full_name, opened_at, status) VALUES ('sh1', 'admin1', 'Aysel Quliyeva', '2020-01-01T08:00:00', 'open')");
    db().conn().run("ALTER TABLE sales RENAME TO sales_gone");
    open("blank");
    EXPECT_FALSE(shows("Bu gün satış"));
    EXPECT_FALSE(shows("Firmalara borc"));
    EXPECT_TRUE(shows("🔔  Bu günün xatırlatmaları"));
    EXPECT_NE(notes_card(), nullptr);
}

TEST_F(StartPages, ClockIsReArmedAtTheStartOfEachMinuteWhileTheScreenShows) {
    shell("");
    set_fake_now(local_time(2025, 3, 3, 10, 15, 59) + std::chrono::milliseconds(900));
    open("blank");
    ui::Widget* clock = label("10:15");
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(shows("Bazar ertəsi, 3 mart 2025"));
    // The next run comes a second later and finds the next minute.
    set_fake_now(local_time(2025, 3, 3, 10, 16, 59));
    run_for(700);
    EXPECT_EQ(text_of(clock->cget("text")), "10:15");
    run_for(500);
    EXPECT_EQ(text_of(clock->cget("text")), "10:16");
    // Another view shown (the page still there): the run writes nothing and arms nothing.
    window->current_view = "reports";
    set_fake_now(local_time(2025, 3, 4, 0, 0, 0));
    run_for(1200);
    EXPECT_EQ(text_of(clock->cget("text")), "10:16");
    window->current_view = "blank";
    run_for(1200);
    EXPECT_EQ(text_of(clock->cget("text")), "10:16");
    // A new visit starts its own chain: midnight and the new day.
    open("blank");
    EXPECT_TRUE(shows("00:00"));
    EXPECT_TRUE(shows("Çərşənbə axşamı, 4 mart 2025"));
}

TEST_F(StartPages, TypingSwitchesTheColumnToResultsAndEmptyingBringsTheIdleViewBack) {
    shell("");
    open("blank");
    ui::Entry* big = entry();
    ASSERT_NE(big, nullptr);
    ui::Widget* head = label("Bərəkət Market")->parent();
    ui::Widget* box = head->parent();
    auto key = [&](const std::string& keysym) {
        tk({"event", "generate", big->entry_path(), "<KeyRelease>", "-keysym", keysym});
    };
    EXPECT_NE(tk({"place", "info", box->path()}).find("-anchor center"), std::string::npos);
    run_for(BLANK_FOCUS_MS + 50);
    EXPECT_EQ(focus_asked(), big->entry_path());
    big->insert("end", "qat");
    key("t");
    run_for(40);
    EXPECT_EQ(head->manager(), "pack");  // the search waits for the typing to pause
    run_for(QS_WAIT_MS + 80);
    EXPECT_EQ(head->manager(), "");
    EXPECT_NE(tk({"place", "info", box->path()}).find("-anchor n"), std::string::npos);
    EXPECT_TRUE(shows("Qatıq"));
    EXPECT_FALSE(shows("Süd Atena 1L"));
    // Emptied: the idle view, the header first again.
    big->erase("0");
    key("BackSpace");
    run_for(QS_WAIT_MS + 80);
    EXPECT_EQ(head->manager(), "pack");
    EXPECT_EQ(ui::split_list(tk({"pack", "slaves", box->path()})).front(), head->path());
    EXPECT_NE(tk({"place", "info", box->path()}).find("-anchor center"), std::string::npos);
    // Escape empties the entry and brings the idle view back at once.
    big->insert("end", "süd");
    key("d");
    run_for(QS_WAIT_MS + 80);
    EXPECT_EQ(head->manager(), "");
    tk({"event", "generate", big->entry_path(), "<KeyPress-Escape>"});
    settle();
    EXPECT_EQ(big->get(), "");
    EXPECT_EQ(head->manager(), "pack");
    // Ctrl+F's way into the entry selects its text.
    big->insert("end", "su");
    loop::give_focus(window->path());
    EXPECT_TRUE(blank_focus(*window));
    EXPECT_EQ(focus_asked(), big->entry_path());
    EXPECT_EQ(tk({big->entry_path(), "selection", "present"}), "1");
}

using StartPagesPictures = StartPages;

TEST_F(StartPagesPictures, BothPagesAsAdministratorAndCashierInLightAndDark) {
    struct Shot {
        std::string shell, who, view;
    };
    const std::vector<Shot> shots = {
        {"", "admin", "blank"}, {"", "cashier", "blank"}, {"tiles", "admin", "home"}, {"tiles", "cashier", "home"}};
    for (const std::string mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        for (const Shot& s : shots) {
            if (s.who == "cashier")
                cashier();
            else {
                window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
                window->allowed = admin_views();
            }
            shell(s.shell);
            open(s.view);
            run_for(200);
            const std::string file =
                loop::screenshot("start_" + (s.shell.empty() ? std::string("side") : s.shell) + "_" + s.who + "_" + mode);
            EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
        }
        // The results layout of the administrator's blank start screen.
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        window->allowed = admin_views();
        shell("");
        open("blank");
        run_for(BLANK_FOCUS_MS + 50);  // the keys go where the keyboard is
        entry()->insert("end", "a");
        tk({"event", "generate", entry()->entry_path(), "<KeyRelease>", "-keysym", "a"});
        run_for(QS_WAIT_MS + 200);
        EXPECT_EQ(label("Bərəkət Market")->parent()->manager(), "") << mode;
        EXPECT_GT(std::filesystem::file_size(loop::screenshot("start_side_results_" + mode)), 1000u);
    }
}

TEST_F(StartPages, FigureTilesGoTwoByTwoInANarrowWindowAndKeepTheirTextsInside) {
    shell("");
    open("blank");
    auto tile_row = [&](const std::string& caption) {
        const std::string info = tk({"grid", "info", label(caption)->parent()->path()});
        return info.substr(info.find("-row ") + 5, 1);
    };
    auto inside = [&](const std::string& caption) {
        ui::Widget* cap = label(caption);
        return cap->req_width() <= cap->parent()->width();
    };
    // A 1366 pixel screen: the four tiles side by side, the long caption wrapped in its tile.
    ui::Tk::get().update();
    EXPECT_EQ(tile_row("Bu gün satış"), "0");
    EXPECT_EQ(tile_row("Firmalara borc"), "0");
    EXPECT_TRUE(inside("Dünənlə müqayisə"));
    // Narrower: two rows of two, nothing cut.
    tk({"wm", "geometry", window->path(), "1000x700"});
    run_for(120);
    EXPECT_EQ(tile_row("Bu gün satış"), "0");
    EXPECT_EQ(tile_row("Firmalara borc"), "1");
    for (const char* caption : {"Bu gün satış", "Dünənlə müqayisə", "Firmalara borc"})
        EXPECT_TRUE(inside(caption)) << caption;
    // A little wider (a 1200 pixel window): four in a row again, the stock halves' titles whole.
    tk({"wm", "geometry", window->path(), "1200x750"});
    run_for(120);
    EXPECT_EQ(tile_row("Firmalara borc"), "0");
    for (const char* half : {"Az qalan", "Qurtaran"}) {
        ui::Widget* title = label(half);
        EXPECT_LE(title->req_width(), title->parent()->width()) << half;
    }
    // The clock keeps its place at the top of a page too short for the whole box.
    EXPECT_GE(label(blank_clock_text(now()))->root_y(), window->root_y());
}

}  // namespace
}  // namespace varokan::app
