// The searchable drop-down: its face, value access, clear button and the popup with its
// filter, keys, presses and focus handling.
#include "app/kits/search_menu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/kits/search_menu.h"
#include "app/look/colors.h"
#include "platform/screen_capture.h"
#include "store/text_fold.h"
#include "tests/app/event_loop.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollbar.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;

using Texts = std::vector<std::string>;

const std::string ALL = "Bütün kateqoriyalar";
// Azerbaijani letters in both cases, and a value that would run code if it were ever
// pasted into a Tcl script.
const Texts CATS = {ALL,
                    "İçkilər",
                    "Şirniyyat",
                    "Süd məhsulları",
                    "Ət məhsulları",
                    "Meyvə-tərəvəz",
                    "Isti içkilər",
                    "Kart [POS] $x {1}"};

class SearchMenuTest : public testing::BareWindowFixture {
  protected:
    void SetUp() override {
        BareWindowFixture::SetUp();
        window->geometry("900x600+0+0");
        row = window->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 0}});
        row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 20}});
        settle();
    }
    void before_window_ends() override { var.reset(); }

    // Runs the event loop for `ms` milliseconds (the widget's timers fire meanwhile).
    void wait(int ms) { loop::wait(ms); }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    int tk_int(const ui::Words& words) { return std::atoi(tk(words).c_str()); }

    // A drop-down packed at the left of the filter row, as the screens place it, whose
    // command records what it was called with.
    SearchMenu* menu(const std::string& value = ALL, Texts values = CATS, int width = 180,
                     Record options = Record::object()) {
        var = std::make_unique<ui::Variable>(value);
        auto* m = row->make<SearchMenu>(
            look, var->name(), std::move(values),
            [this](const std::string& v) { calls.push_back(v); }, width, 34, options);
        m->pack(Record{{"side", "left"}});
        wait(30);
        return m;
    }
    std::string face_text(SearchMenu* m) {
        return tk({m->path(), "itemcget", m->text_item(), "-text"});
    }
    std::string border(SearchMenu* m) { return m->cget("border_color").get<std::string>(); }
    bool clear_shown(SearchMenu* m) { return m->_sm_clear->manager() == "pack"; }

    // Opens the popup as a press on the face does and waits for the focus step.
    const SearchMenu::Popup& open(SearchMenu* m) {
        m->_sm_open();
        wait(60);
        EXPECT_NE(m->popup(), nullptr);
        return *m->popup();
    }
    Texts rows(SearchMenu* m) {
        const std::string lb = m->popup()->lb->path();
        Texts out;
        const int n = tk_int({lb, "size"});
        for (int i = 0; i < n; ++i) out.push_back(tk({lb, "get", i}));
        return out;
    }
    int selected(SearchMenu* m) {
        auto sel = ui::split_list(tk({m->popup()->lb->path(), "curselection"}));
        return sel.empty() ? -1 : std::atoi(sel.front().c_str());
    }
    // Puts `text` into the filter entry and releases a key there, as typing ends.
    void type(SearchMenu* m, const std::string& text, const std::string& keysym = "a") {
        ui::Entry* q = m->popup()->q;
        q->erase("0", "end");
        q->insert("end", text);
        release(q->entry_path(), keysym);
    }
    void press_key(const std::string& path, const std::string& keysym) {
        loop::give_focus(path);
        tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        settle();
    }
    void release(const std::string& path, const std::string& keysym) {
        loop::give_focus(path);
        tk({"event", "generate", path, "<KeyRelease>", "-keysym", keysym});
        settle();
    }
    // The path is a copy: the key may end the widget that held it.
    void key(const std::string path, const std::string& keysym) {
        press_key(path, keysym);
        if (tk({"winfo", "exists", path}) == "1") release(path, keysym);
    }
    void click(const std::string& path, int x, int y) {
        tk({"event", "generate", path, "<ButtonPress-1>", "-x", x, "-y", y, "-button", 1});
        tk({"event", "generate", path, "<ButtonRelease-1>", "-x", x, "-y", y, "-button", 1});
        settle();
    }
    // Presses and releases the mouse over row `i` of the open list.
    void click_row(SearchMenu* m, int i) {
        const std::string lb = m->popup()->lb->path();
        tk({lb, "see", i});
        settle();
        auto box = ui::split_list(tk({lb, "bbox", i}));
        ASSERT_EQ(box.size(), 4u);
        click(lb, std::atoi(box[0].c_str()) + 5,
              std::atoi(box[1].c_str()) + std::atoi(box[3].c_str()) / 2);
    }
    // Counts the writes of the drop-down's variable from now on.
    int* count_writes() {
        auto* n = &writes;
        const std::string cmd = ui::Tk::get().command([n] { ++*n; });
        tk({"trace", "add", "variable", var->name(), "write", cmd});
        return n;
    }

    ui::Frame* row = nullptr;
    std::unique_ptr<ui::Variable> var;
    Texts calls;
    int writes = 0;
};

// ---- the face ----

TEST_F(SearchMenuTest, AFaceStartsAtItsDefaultSizeAndLook) {
    var = std::make_unique<ui::Variable>(ALL);
    auto* m = row->make<SearchMenu>(look, var->name(), CATS);  // no command
    m->pack(Record{{"side", "left"}});
    wait(30);
    EXPECT_EQ(m->req_width(), 180);
    EXPECT_EQ(m->req_height(), 34);
    EXPECT_FALSE(m->_sm_cmd);
    EXPECT_EQ(m->_sm_width, 180);
    EXPECT_EQ(m->_sm_default, ALL);
    EXPECT_EQ(m->_sm_values, CATS);
    EXPECT_EQ(m->_sm_var, var->name());
    EXPECT_EQ(m->_sm_pop, nullptr);
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(&m->_sm_look, &look);
    const std::vector<std::pair<std::string, Record>> face = {{"fg_color", look._card()},
                                                              {"hover_color", look._bg()},
                                                              {"text_color", look._text()},
                                                              {"border_width", 1},
                                                              {"border_color", look._border()},
                                                              {"corner_radius", 10},
                                                              {"anchor", "w"},
                                                              {"font", 12}};
    for (const auto& [key, want] : face) EXPECT_EQ(m->cget(key), want) << key;
    EXPECT_EQ(face_text(m), ALL + "  ▾");
    // The clear button waits, unplaced, in the same parent.
    ui::Button* clear = m->_sm_clear;
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->parent(), row);
    EXPECT_FALSE(clear_shown(m));
    const std::vector<std::pair<std::string, Record>> options = {
        {"text", "✕"},
        {"width", 30},
        {"height", 34},
        {"corner_radius", 10},
        {"text_color", COLOR_RED},
        {"fg_color", look._card()},
        {"hover_color", look._bg()},
        {"border_width", 1},
        {"border_color", look._border()},
        {"font", Record{{"size", 13}, {"weight", "bold"}}}};
    for (const auto& [key, want] : options) EXPECT_EQ(clear->cget(key), want) << key;
    // A press on the clear button of a face at its default changes nothing.
    clear->invoke();
    EXPECT_EQ(var->get(), ALL);
}

TEST_F(SearchMenuTest, FurtherOptionsReachTheButton) {
    auto* m = menu(ALL, CATS, 240, Record{{"corner_radius", 6}, {"text_color", "#123456"}});
    EXPECT_EQ(m->req_width(), 240);
    EXPECT_EQ(m->cget("corner_radius"), 6);
    EXPECT_EQ(m->cget("text_color"), "#123456");
    EXPECT_EQ(m->cget("fg_color"), look._card());
}

TEST_F(SearchMenuTest, TheFaceShowsTheValueCutToItsWidth) {
    // At most width / 8 - 3 characters (never fewer than 6), the last one "…" when cut.
    struct Case {
        int width;
        std::string value, face;
    };
    const std::vector<Case> cases = {
        {180, "Ət və ət məhsulları", "Ət və ət məhsulları"},          // 19 letters: whole
        {180, "Şirniyyat və çərəzlər dəsti", "Şirniyyat və çərəz…"},  // 27: 18 and "…"
        {180, "", ""},
        {40, "Meyvə-tərəvəz", "Meyvə…"},  // never below 6
        {40, "Süd", "Süd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.value);
        auto* m = menu(ALL, CATS, c.width);
        m->set(c.value);
        settle();
        EXPECT_EQ(face_text(m), c.face + "  ▾");
        EXPECT_EQ(m->get(), c.value);  // the value itself is whole
        if (c.width >= 180) {
            EXPECT_EQ(m->width(), c.width);
        }
        m->destroy();
    }
    // Letters too wide for the face at its font: shortened further, the face keeps its width.
    const std::vector<std::pair<int, std::string>> wide = {
        {100, "Meyvə-tərəvəz"}, {180, "ŞÜŞƏ MƏMULATI ŞÖBƏSİ"}, {180, "ŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞ"}};
    for (const auto& [width, value] : wide) {
        SCOPED_TRACE(value);
        auto* m = menu(ALL, CATS, width);
        m->set(value);
        settle();
        const std::string face = face_text(m);
        ASSERT_GT(face.size(), std::string("…  ▾").size());
        EXPECT_EQ(face.substr(face.size() - std::string("…  ▾").size()), "…  ▾");
        const std::string head = face.substr(0, face.size() - std::string("…  ▾").size());
        EXPECT_EQ(value.rfind(head, 0), 0u);  // a beginning of the value
        EXPECT_LT(char_count(head), static_cast<size_t>(width / 8 - 4));
        EXPECT_EQ(m->width(), width);
        auto box = ui::split_list(tk({m->path(), "bbox", m->text_item()}));
        ASSERT_EQ(box.size(), 4u);
        EXPECT_LE(std::stoi(box[2]), width - 3);  // the mark stays inside the face
        m->destroy();
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(SearchMenuTest, AtAnotherScalingTheFaceKeepsItsWidthAndFitsItsText) {
    auto* m = menu("Şirniyyat və çərəzlər dəsti");
    for (double f : {1.5, 2.0, 1.0}) {
        SCOPED_TRACE(f);
        window->set_scaling(f);
        settle();
        EXPECT_EQ(m->width(), static_cast<int>(180 * f));
        EXPECT_EQ(m->height(), static_cast<int>(34 * f));
        auto box = ui::split_list(tk({m->path(), "bbox", m->text_item()}));
        ASSERT_EQ(box.size(), 4u);
        EXPECT_LE(std::stoi(box[2]), m->width() - 3);
        const std::string face = face_text(m);
        EXPECT_EQ(face.substr(face.size() - std::string("…  ▾").size()), "…  ▾");
    }
    EXPECT_EQ(face_text(m), "Şirniyyat və çərəz…  ▾");
}

TEST_F(SearchMenuTest, TheBorderAndTheClearButtonFollowEveryWrite) {
    auto* m = menu();
    auto* neighbour = row->make<ui::Label>(Record{{"text", "Firma"}});
    neighbour->pack(Record{{"side", "left"}});
    struct Case {
        const char* how;
        std::function<void()> write;
        std::string face;
        bool differs;
    };
    const std::vector<Case> cases = {
        {"set", [&] { m->set("Şirniyyat"); }, "Şirniyyat", true},
        {"the screen writes the variable", [&] { var->set(ALL); }, ALL, false},
        {"a value not in the list", [&] { m->set("Köhnə kateqoriya"); }, "Köhnə kateqoriya", true},
        {"set back to the default", [&] { m->set(ALL); }, ALL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.write();
        settle();
        EXPECT_EQ(face_text(m), c.face + "  ▾");
        EXPECT_EQ(border(m), c.differs ? COLOR_EMERALD : look._border());
        EXPECT_EQ(clear_shown(m), c.differs);
        if (c.differs) {  // right after the face, before what was packed later
            auto order = ui::split_list(tk({"pack", "slaves", row->path()}));
            ASSERT_EQ(order.size(), 3u);
            EXPECT_EQ(order[0], m->path());
            EXPECT_EQ(order[1], m->_sm_clear->path());
            EXPECT_EQ(order[2], neighbour->path());
        }
    }
    EXPECT_TRUE(calls.empty());  // no write of the variable runs the command
}

TEST_F(SearchMenuTest, AFaceMadeWithAnotherValueGetsTheClearButtonOncePacked) {
    auto* m = menu("İçkilər");
    EXPECT_TRUE(clear_shown(m));
    EXPECT_EQ(border(m), COLOR_EMERALD);
    // A face in a grid never gets it.
    auto* grid_box = window->make<ui::Frame>();
    grid_box->pack();
    ui::Variable other("Şirniyyat");
    auto* gridded = grid_box->make<SearchMenu>(look, other.name(), CATS);
    gridded->grid(Record{{"row", 0}, {"column", 0}});
    wait(30);
    EXPECT_EQ(border(gridded), COLOR_EMERALD);
    EXPECT_EQ(gridded->_sm_clear->manager(), "");
    gridded->destroy();
}

TEST_F(SearchMenuTest, TheClearButtonResetsOnceAndOnlyAwayFromTheDefault) {
    auto* m = menu("Süd məhsulları");
    ASSERT_TRUE(clear_shown(m));
    const int* n = count_writes();
    click(m->_sm_clear->path(), 10, 10);
    EXPECT_EQ(var->get(), ALL);
    EXPECT_EQ(calls, Texts{ALL});
    EXPECT_EQ(*n, 1);
    EXPECT_FALSE(clear_shown(m));
    EXPECT_EQ(border(m), look._border());
    m->_sm_reset();  // at the default already: nothing
    EXPECT_EQ(calls, Texts{ALL});
    EXPECT_EQ(*n, 1);
}

TEST_F(SearchMenuTest, ValuesAreCopiedReplacedAndLeaveTheChoiceAlone) {
    auto* m = menu("Şirniyyat");
    Record copy = m->cget("values");
    EXPECT_EQ(copy.size(), CATS.size());
    EXPECT_EQ(copy[0], ALL);
    copy.push_back("Əlavə");
    EXPECT_EQ(m->cget("values").size(), CATS.size());  // the copy is the caller's

    // New values lacking the choice: the variable and the face stay; the new first value
    // is the default from now on.
    m->configure(Record{{"values", Record::array({"Bütün firmalar", "Azərsun", "Sevimli Dad"})}});
    EXPECT_EQ(m->get(), "Şirniyyat");
    EXPECT_EQ(face_text(m), "Şirniyyat  ▾");
    EXPECT_EQ(m->_sm_default, "Bütün firmalar");
    EXPECT_EQ(m->cget("values"), Record::array({"Bütün firmalar", "Azərsun", "Sevimli Dad"}));
    m->set("Bütün firmalar");
    EXPECT_EQ(border(m), look._border());
    EXPECT_FALSE(clear_shown(m));

    // An empty list keeps the default; other options go on to the button.
    m->configure(Record{{"values", Record::array()}, {"width", 200}}, true);
    EXPECT_EQ(m->_sm_default, "Bütün firmalar");
    EXPECT_TRUE(m->_sm_values.empty());
    EXPECT_EQ(m->cget("width"), 200);
    settle();
    EXPECT_EQ(m->req_width(), 200);
    EXPECT_TRUE(calls.empty());
}

// ---- the popup ----

TEST_F(SearchMenuTest, ThePopupOpensUnderTheFaceWithEveryValue) {
    auto* m = menu("Şirniyyat");
    click(m->path(), 10, 10);  // the face's command
    wait(60);
    ASSERT_NE(m->popup(), nullptr);
    const auto& p = *m->popup();
    ASSERT_EQ(m->_sm_pop, p.pop);
    const std::string pop = p.pop->path();
    EXPECT_EQ(pop.rfind(m->path() + ".", 0), 0u);  // a child of the face
    EXPECT_EQ(tk({"wm", "overrideredirect", pop}), "1");
    EXPECT_EQ(tk({"winfo", "rootx", pop}), std::to_string(m->root_x()));
    EXPECT_EQ(tk_int({"winfo", "rooty", pop}), m->root_y() + m->height() + 2);
    EXPECT_EQ(tk_int({"winfo", "width", pop}), 300);
    EXPECT_EQ(tk_int({"winfo", "height", pop}), 380);
    EXPECT_EQ(tk({pop, "cget", "-background"}), look._border());
    const std::string lb = p.lb->path();
    const std::vector<std::pair<std::string, std::string>> list = {
        {"-activestyle", "none"},       {"-borderwidth", "0"},
        {"-highlightthickness", "0"},   {"-background", look._card()},
        {"-foreground", look._text()},  {"-selectbackground", COLOR_EMERALD},
        {"-selectforeground", "white"}, {"-exportselection", "0"}};
    for (const auto& [option, want] : list) EXPECT_EQ(tk({lb, "cget", option}), want) << option;
    EXPECT_EQ(p.q->placeholder(), "Axtar…");
    EXPECT_EQ(rows(m), CATS);  // special characters arrive as plain text
    EXPECT_EQ(p.shown, CATS);
    EXPECT_EQ(selected(m), 2);  // the current choice
    EXPECT_EQ(tk({"focus"}), p.q->entry_path());
    EXPECT_EQ(tk({"grab", "current"}), pop);

    // A second press on the face closes it and opens nothing.
    click(m->path(), 10, 10);
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(m->_sm_pop, nullptr);
    EXPECT_EQ(tk({"winfo", "exists", pop}), "0");
    EXPECT_EQ(tk({"grab", "current"}), "");
    wait(40);
    EXPECT_EQ(m->popup(), nullptr);
    // The next press opens a fresh popup with an empty filter.
    click(m->path(), 10, 10);
    wait(60);
    ASSERT_NE(m->popup(), nullptr);
    EXPECT_NE(m->popup()->pop->path(), pop);
    EXPECT_EQ(m->popup()->q->get(), "");
    m->_sm_open();  // the command itself toggles too
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SearchMenuTest, ThePopupStaysOnTheScreen) {
    const int screen_w = 1600, screen_h = 1000;  // the test display
    struct Case {
        const char* where;
        std::string geometry;
        int face_width;
    };
    const std::vector<Case> cases = {
        {"top left", "900x600+0+0", 180},
        {"wide face", "900x600+0+0", 360},
        {"near the bottom: above the face", "900x300+0+680", 180},
        {"near the right edge", "600x300+1450+100", 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        window->geometry(c.geometry);
        settle();
        auto* m = menu(ALL, CATS, c.face_width);
        open(m);
        const std::string pop = m->popup()->pop->path();
        const int w = std::max(300, m->width());
        int y = m->root_y() + m->height() + 2;
        if (y + 380 > screen_h - 40) y = std::max(0, m->root_y() - 382);
        const int x = std::min(m->root_x(), screen_w - w);
        EXPECT_EQ(tk_int({"winfo", "width", pop}), w);
        EXPECT_EQ(tk_int({"winfo", "height", pop}), 380);
        EXPECT_EQ(tk_int({"winfo", "rooty", pop}), y);
        EXPECT_EQ(tk_int({"winfo", "rootx", pop}), x);
        EXPECT_LE(x + w, screen_w);
        m->destroy();
        settle();
    }
}

TEST_F(SearchMenuTest, TypingNarrowsTheListFoldingCaseAndAzerbaijaniLetters) {
    auto* m = menu();
    open(m);
    struct Case {
        std::string query;
        Texts rows;
    };
    const std::vector<Case> cases = {
        {"", CATS},
        {"   ", CATS},
        {"içki", {"İçkilər", "Isti içkilər"}},
        {"İÇKİ", {"İçkilər", "Isti içkilər"}},
        {"ISTI", {"Isti içkilər"}},
        {"məhsul", {"Süd məhsulları", "Ət məhsulları"}},
        {"MƏHSUL", {"Süd məhsulları", "Ət məhsulları"}},
        {"  süd   məhsulları ", {"Süd məhsulları"}},
        {"sirniyyat", {"Şirniyyat"}},  // ş typed as s
        {"sud", {"Süd məhsulları"}},
        {"[pos] $x", {"Kart [POS] $x {1}"}},
        {"xyz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.query + "'");
        type(m, c.query);
        EXPECT_EQ(rows(m), c.rows);
        EXPECT_EQ(m->popup()->shown, c.rows);
        // The choice (the first value) when it is listed, else the first row.
        EXPECT_EQ(selected(m), c.rows.empty() ? -1 : 0);
    }
    // A real key typed into the field narrows the list on its release.
    type(m, "");
    key(m->popup()->q->entry_path(), "z");
    EXPECT_EQ(m->popup()->q->get(), "z");
    EXPECT_EQ(rows(m), (Texts{"Meyvə-tərəvəz"}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(SearchMenuTest, TheChoiceStaysHighlightedWhileItIsListed) {
    auto* m = menu("Ət məhsulları");
    open(m);
    EXPECT_EQ(selected(m), 4);
    type(m, "məhsul");
    EXPECT_EQ(selected(m), 1);
    type(m, "içki");
    EXPECT_EQ(selected(m), 0);
}

TEST_F(SearchMenuTest, OnlyOtherKeysRefilterOnRelease) {
    auto* m = menu();
    open(m);
    const std::string q = m->popup()->q->entry_path();
    m->popup()->q->insert("end", "məhsul");
    for (const char* k : {"Up", "Down", "Return", "Escape"}) {
        SCOPED_TRACE(k);
        release(q, k);
        ASSERT_NE(m->popup(), nullptr);
        EXPECT_EQ(rows(m), CATS);
    }
    release(q, "Shift_L");  // a modifier key refilters
    EXPECT_EQ(rows(m), (Texts{"Süd məhsulları", "Ət məhsulları"}));
}

TEST_F(SearchMenuTest, ArrowsAndEnterChoose) {
    struct Case {
        const char* how;
        std::string start;           // the choice when the popup opens
        std::string query;           // typed first
        bool unselect;               // the highlight is removed first
        Texts keys;                  // pressed in the filter entry
        int highlight_before_enter;  // -1: none
        std::string picked;          // "" : Enter picks nothing and the popup stays open
    };
    const Texts fruit = {"Meyvə-tərəvəz"};
    const std::vector<Case> cases = {
        {"two down", ALL, "", false, {"Down", "Down"}, 2, "Şirniyyat"},
        {"down stops at the last row",
         ALL,
         "məhsul",
         false,
         {"Down", "Down", "Down"},
         1,
         "Ət məhsulları"},
        {"up stops at the first row", "İçkilər", "", false, {"Up", "Up", "Up"}, 0, ALL},
        {"down with nothing highlighted", ALL, "", true, {"Down"}, 0, ALL},
        {"up with nothing highlighted", ALL, "", true, {"Up"}, 0, ALL},
        {"enter with nothing highlighted takes the first row",
         ALL,
         "içki",
         true,
         {},
         -1,
         "İçkilər"},
        {"a choice not in the list: the first row", "Köhnə", "", false, {}, 0, ALL},
        {"nothing listed", ALL, "xyz", false, {"Down", "Up"}, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        calls.clear();
        auto* m = menu(c.start);
        open(m);
        if (!c.query.empty()) type(m, c.query);
        if (c.unselect) tk({m->popup()->lb->path(), "selection", "clear", 0, "end"});
        const std::string q = m->popup()->q->entry_path();
        for (const auto& k : c.keys) key(q, k);
        EXPECT_EQ(selected(m), c.highlight_before_enter);
        EXPECT_EQ(m->popup()->q->get(), c.query);  // the keys did not move into the text
        key(q, "Return");
        if (c.picked.empty()) {
            ASSERT_NE(m->popup(), nullptr);  // stays open
            EXPECT_EQ(m->get(), c.start);
            EXPECT_TRUE(calls.empty());
        } else {
            EXPECT_EQ(m->popup(), nullptr);
            EXPECT_EQ(m->get(), c.picked);
            EXPECT_EQ(face_text(m), c.picked + "  ▾");
            EXPECT_EQ(calls, c.picked == c.start ? Texts{} : Texts{c.picked});
        }
        m->destroy();
        settle();
    }
}

TEST_F(SearchMenuTest, PickingTheCurrentValueWritesNothing) {
    auto* m = menu("Şirniyyat");
    const int* n = count_writes();
    open(m);
    key(m->popup()->q->entry_path(), "Return");
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(*n, 0);
    EXPECT_TRUE(calls.empty());
    // A different value: the popup is gone when the command runs, the face shows the value.
    SearchMenu* seen = m;
    bool popup_gone = false;
    std::string face_then;
    m->_sm_cmd = [&](const std::string& v) {
        popup_gone = seen->popup() == nullptr && seen->_sm_pop == nullptr;
        face_then = face_text(seen);
        calls.push_back(v);
    };
    open(m);
    key(m->popup()->q->entry_path(), "Down");
    key(m->popup()->q->entry_path(), "Return");
    EXPECT_EQ(*n, 1);
    EXPECT_EQ(calls, Texts{"Süd məhsulları"});
    EXPECT_TRUE(popup_gone);
    EXPECT_EQ(face_then, "Süd məhsulları  ▾");
}

TEST_F(SearchMenuTest, EscapeClosesWithoutChoosingAndGoesOn) {
    int app_wide = 0;
    const std::string counter = ui::Tk::get().command([&] { ++app_wide; });
    tk({"bind", "all", "<Escape>", "+" + counter});
    auto* m = menu();
    struct Case {
        const char* where;
        std::function<std::string()> target;
    };
    const std::vector<Case> cases = {
        {"filter entry", [&] { return m->popup()->q->entry_path(); }},
        {"list", [&] { return m->popup()->lb->path(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        app_wide = 0;
        open(m);
        tk({m->popup()->lb->path(), "selection", "clear", 0, "end"});
        tk({m->popup()->lb->path(), "selection", "set", 3});
        press_key(c.target(), "Escape");
        EXPECT_EQ(m->popup(), nullptr);
        EXPECT_EQ(app_wide, 1);  // the event was not stopped
        EXPECT_EQ(m->get(), ALL);
        EXPECT_EQ(tk({"grab", "current"}), "");
    }
    EXPECT_TRUE(calls.empty());
    tk({"bind", "all", "<Escape>", ""});
}

TEST_F(SearchMenuTest, PressesChooseARowOrCloseThePopup) {
    auto* m = menu();
    // A press and release on a row takes it.
    open(m);
    click_row(m, 3);
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(m->get(), "Süd məhsulları");
    EXPECT_EQ(calls, Texts{"Süd məhsulları"});

    // A release below the last row takes nothing.
    open(m);
    type(m, "məhsul");
    const std::string lb = m->popup()->lb->path();
    click(lb, 20, tk_int({"winfo", "height", lb}) - 10);
    ASSERT_NE(m->popup(), nullptr);
    EXPECT_EQ(calls.size(), 1u);

    // A press anywhere else in the program closes it and does nothing else (its release,
    // which Tk hands to the list that had the last press, chooses nothing either).
    click(".", 700, 500);
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(tk({"grab", "current"}), "");
    EXPECT_EQ(m->get(), "Süd məhsulları");
    EXPECT_EQ(calls.size(), 1u);
    wait(200);
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(tk({"winfo", "children", m->path()}), "");  // the popup's widgets have ended
}

TEST_F(SearchMenuTest, TheKeyboardLeavingThePopupClosesIt) {
    auto* field = row->make<ui::Entry>(Record{{"width", 160}});
    field->pack(Record{{"side", "left"}, {"padx", 10}});
    auto* m = menu();
    field->focus_force();
    settle();
    open(m);
    // Between the filter entry and the list the popup stays open.
    tk({"focus", m->popup()->lb->path()});
    wait(200);
    ASSERT_NE(m->popup(), nullptr);
    tk({"focus", m->popup()->q->entry_path()});
    wait(200);
    ASSERT_NE(m->popup(), nullptr);
    // The scroll bar takes no focus: a press on it keeps the popup open.
    click(m->popup()->sb->path(), 5, 40);
    wait(200);
    ASSERT_NE(m->popup(), nullptr);
    // Closing by a choice gives the keyboard back to where it was.
    key(m->popup()->q->entry_path(), "Return");
    EXPECT_EQ(tk({"focus"}), field->entry_path());
    // Another field of the window: closed within 150 ms.
    open(m);
    field->focus();
    wait(200);
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(tk({"focus"}), field->entry_path());
    EXPECT_TRUE(calls.empty());
}

TEST_F(SearchMenuTest, InADialogTheGrabGoesBackAndACommandMayEndTheWidget) {
    auto* dialog = window->make<ui::Toplevel>();
    dialog->geometry("400x300+100+100");
    ui::Variable choice(ALL);
    SearchMenu* m = nullptr;
    m = dialog->make<SearchMenu>(look, choice.name(), CATS,
                                 [&](const std::string&) { m->destroy(); });
    m->pack(Record{{"pady", 20}});
    wait(30);
    dialog->grab_set();
    ASSERT_EQ(tk({"grab", "current"}), dialog->path());
    const std::string face = m->path(), clear = m->_sm_clear->path();
    open(m);
    EXPECT_EQ(tk({"grab", "current"}), m->popup()->pop->path());
    click_row(m, 2);
    EXPECT_EQ(choice.get(), "Şirniyyat");
    EXPECT_EQ(tk({"grab", "current"}), dialog->path());
    EXPECT_EQ(tk({"winfo", "exists", face}), "0");
    wait(30);
    // Its clear button went with it.
    EXPECT_EQ(tk({"winfo", "exists", clear}), "0");
    EXPECT_TRUE(dialog->children().empty());
    choice.set("İçkilər");  // the variable outlives the widget: nothing is left to repaint
    settle();
}

TEST_F(SearchMenuTest, AnEmptyListShowsOnlyTheMarkAndAPopupWithoutRows) {
    auto* m = menu("", Texts{});
    EXPECT_EQ(m->_sm_default, "");
    EXPECT_EQ(face_text(m), "  ▾");
    EXPECT_EQ(border(m), look._border());
    EXPECT_FALSE(clear_shown(m));
    open(m);
    EXPECT_TRUE(rows(m).empty());
    const std::string q = m->popup()->q->entry_path();
    for (const char* k : {"Down", "Up", "Return"}) {
        SCOPED_TRACE(k);
        key(q, k);
        ASSERT_NE(m->popup(), nullptr);
        EXPECT_EQ(selected(m), -1);
    }
    click(m->popup()->lb->path(), 20, 20);  // a click on the empty list takes nothing
    ASSERT_NE(m->popup(), nullptr);
    key(m->popup()->q->entry_path(), "Escape");
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(m->get(), "");
    EXPECT_TRUE(calls.empty());
}

TEST_F(SearchMenuTest, APressOnARowMovesTheKeyboardThereAndItsReleaseTakesIt) {
    auto* m = menu();
    open(m);
    const std::string lb = m->popup()->lb->path();
    auto box = ui::split_list(tk({lb, "bbox", 5}));
    ASSERT_EQ(box.size(), 4u);
    const int x = std::atoi(box[0].c_str()) + 5, y = std::atoi(box[1].c_str()) + 4;
    tk({"event", "generate", lb, "<ButtonPress-1>", "-x", x, "-y", y, "-button", 1});
    wait(200);  // the focus went from the filter to the list: still open
    ASSERT_NE(m->popup(), nullptr);
    EXPECT_EQ(tk({"focus"}), lb);
    EXPECT_EQ(selected(m), 5);
    EXPECT_TRUE(calls.empty());
    tk({"event", "generate", lb, "<ButtonRelease-1>", "-x", x, "-y", y, "-button", 1});
    settle();
    EXPECT_EQ(m->popup(), nullptr);
    EXPECT_EQ(calls, Texts{"Meyvə-tərəvəz"});
}

TEST_F(SearchMenuTest, AFaceEndingWithItsPopupOpenTakesThePopupAlong) {
    auto* m = menu();
    open(m);
    const std::string pop = m->popup()->pop->path();
    const std::string clear = m->_sm_clear->path();
    m->destroy();
    wait(200);  // the focus check and the repaint timer find nothing to touch
    EXPECT_EQ(tk({"winfo", "exists", pop}), "0");
    EXPECT_EQ(tk({"winfo", "exists", clear}), "0");
    EXPECT_EQ(tk({"grab", "current"}), "");
    var->set("İçkilər");  // the variable lives on: nothing is repainted
    settle();
    EXPECT_TRUE(calls.empty());
}

// Picture-only: nothing is checked, the pictures are for a person to look at.
using SearchMenuPictures = SearchMenuTest;

TEST_F(SearchMenuPictures, TheFaceAndThePopup) {
    for (const std::string mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        ui::set_appearance_mode(mode);
        window->configure(Record{{"fg_color", look._bg()}});
        row->configure(Record{{"fg_color", look._bg()}});
        auto* plain = menu(ALL, CATS, 170);
        ui::Variable firm("Azərsun Holdinq MMC — Bakı filialı");
        auto* chosen = row->make<SearchMenu>(
            look, firm.name(), Texts{"Bütün firmalar", "Azərsun Holdinq MMC — Bakı filialı"},
            SearchMenu::Command{}, 160);
        chosen->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
        wait(40);
        loop::screenshot("search_menu_face_" + mode);
        open(plain);
        key(plain->popup()->q->entry_path(), "Down");
        wait(40);
        loop::screenshot("search_menu_popup_" + mode, "");
        plain->_sm_close();
        open(plain);
        type(plain, "iç");
        wait(40);
        loop::screenshot("search_menu_filtered_" + mode, "");
        plain->_sm_close();
        plain->destroy();
        chosen->destroy();
        settle();
    }
}

}  // namespace
}  // namespace varokan::app
