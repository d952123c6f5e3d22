// The currency converter on the retail window under Xvfb: its cards from the home cache's
// rates, typing in one card recomputing the others through the manat, and the edits of the
// card list and the home page's stars stored at once in `fx_cards` and `home_currs`, with
// the chips holder it was opened from repainted after a star change.
#include "app/screens/home/fx_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/home/fx_amounts.h"
#include "app/shell/screen_memory.h"
#include "store/text_fold.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/pointer.h"
#include "tests/app/user_record.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

namespace loop = app::loop;

using Rates = std::map<std::string, double>;

const Rates RATES = {{"USD", 1.7}, {"EUR", 2.0}, {"RUB", 0.02}, {"GBP", 2.2}, {"TRY", 0.05}};
const std::map<std::string, std::string> NAMES = {
    {"USD", "ABŞ dolları"},    {"EUR", "Avro"},
    {"RUB", "Rusiya rublu"},   {"GBP", "Britaniya funt sterlinqi"},
    {"TRY", "Türkiyə lirəsi"}, {"KGS", "Qırğızıstan somu"},
    {"CHF", "İsveçrə frankı"}, {"SEK", "İsveç kronu"},
};

class Converter : public testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        dialogs = &testing::install_fake_dialogs(*window);
        window->replace_store(window->open_local_store("market"));
        window->set_signed_in_user(testing::user_record("kassir1", "Kassir", "Kassir"));
        window->geometry("1280x860+0+0");
        holder = window->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        holder->pack(Record{{"fill", "x"}});
        set_rates(RATES);
        loop::settle();
    }
    void TearDown() override {
        if (fx) fx->close();
        fx.reset();
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
        WindowFixture::TearDown();
    }
    void set_rates(const Rates& rates) {
        auto r = std::make_shared<HomeRates>();
        r->date = "30.12.2026";
        r->rates = rates;
        r->names = NAMES;
        window->memory().home.cache.rates = r;
    }
    // The home page's currencies as the home page reads its setting.
    Texts home_currs() {
        const std::string v = trim(text_of(window->_get_meta("home_currs", "")));
        if (v.empty()) return {"USD", "EUR", "RUB", "TRY"};
        Texts out;
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = v.find(',', from);
            const std::string piece = trim(v.substr(from, comma - from));
            if (!piece.empty() && out.size() < 8) out.push_back(pyupper(piece));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        return out;
    }
    FxWindow& open(bool from_chips = true) {
        if (fx) fx->close();
        fx =
            _home_fx_window(*window, from_chips ? holder : nullptr,
                            FxWindowHooks{[this] { return home_currs(); }, [this] { ++repaints; }});
        loop::settle();
        EXPECT_NE(fx, nullptr);
        return *fx;
    }
    std::string meta(const std::string& key) { return text_of(window->_get_meta(key, "")); }
    bool stored(const std::string& key) { return !window->_get_meta(key).is_null(); }

    // Every card's code and amount text, in card order.
    Texts shown() {
        Texts out;
        for (const FxWindow::Card& c : fx->cards()) out.push_back(c.code + " " + c.entry->get());
        return out;
    }
    Texts codes_shown() {
        Texts out;
        for (const FxWindow::Card& c : fx->cards()) out.push_back(c.code);
        return out;
    }
    const FxWindow::Card& card(const std::string& code) {
        for (const FxWindow::Card& c : fx->cards())
            if (c.code == code) return c;
        ADD_FAILURE() << "no card " << code;
        return fx->cards().front();
    }
    // The grid cell the card's frame stands in, as Tk has it: "row,column".
    std::string cell(const std::string& code) {
        const std::string path = card(code).frame->path();
        const std::string info = tk({"grid", "info", path});
        return tk({"dict", "get", info, "-row"}) + "," + tk({"dict", "get", info, "-column"});
    }
    static std::string keysym(char c) {
        switch (c) {
            case ' ':
                return "space";
            case ',':
                return "comma";
            case '.':
                return "period";
            case '-':
                return "minus";
            default:
                return std::string(1, c);
        }
    }
    // The keys of `text` typed into the Tk entry `path` (holding the keyboard), each
    // pressed and released.
    void keys(const std::string& path, const std::string& text) {
        for (char c : text) {
            tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym(c)});
            tk({"event", "generate", path, "<KeyRelease>", "-keysym", keysym(c)});
        }
        loop::settle();
    }
    // Clicks into the card's field (which selects its text) and types `text` over it; an
    // empty text deletes the selection with BackSpace.
    void type(const std::string& code, const std::string& text) {
        const std::string path = card(code).entry->entry_path();
        tk({"focus", window->path()});
        loop::settle();
        ASSERT_TRUE(loop::give_focus(path));
        if (text.empty()) {
            tk({"event", "generate", path, "<KeyPress>", "-keysym", "BackSpace"});
            tk({"event", "generate", path, "<KeyRelease>", "-keysym", "BackSpace"});
            loop::settle();
        } else {
            keys(path, text);
        }
    }
    // Puts `text` into the card's field at once, as a paste does, and releases the key.
    void paste(const std::string& code, const std::string& text) {
        ui::Entry* e = card(code).entry;
        ASSERT_TRUE(loop::give_focus(e->entry_path()));
        e->erase("0", "end");
        e->insert("0", text);
        tk({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", "v", "-state", 4});
        loop::settle();
    }
    void click(ui::Widget* w) { loop::click_widget(w); }
    // Opens the picker's list and presses the row showing `item`.
    void choose(const std::string& item) {
        ui::ComboBox* pick = fx->picker();
        const Texts& values = pick->values();
        const auto at = std::find(values.begin(), values.end(), item);
        ASSERT_NE(at, values.end()) << item;
        pick->open();
        loop::settle();
        ui::DropdownMenu& d = pick->dropdown();
        ASSERT_TRUE(d.is_open());
        const int row = static_cast<int>(at - values.begin());
        const int top = std::atoi(tk({d.list_path(), "canvasy", 0}).c_str());
        const int y = row * d.row_height() + d.row_height() / 2 - top;
        tk({"event", "generate", d.list_path(), "<Enter>", "-x", 20, "-y", y});
        tk({"event", "generate", d.list_path(), "<Motion>", "-x", 20, "-y", y});
        tk({"event", "generate", d.list_path(), "<ButtonPress-1>", "-x", 20, "-y", y, "-button",
            1});
        tk({"event", "generate", d.list_path(), "<ButtonRelease-1>", "-x", 20, "-y", y, "-button",
            1});
        loop::wait(50);
    }
    // Types `text` into the picker's field over what it shows and presses Enter.
    void search(const std::string& text) {
        ui::ComboBox* pick = fx->picker();
        ASSERT_TRUE(loop::give_focus(pick->entry_path()));
        pick->set(text);
        tk({"event", "generate", pick->entry_path(), "<KeyPress>", "-keysym", "Return"});
        loop::settle();
    }
    std::string item(const std::string& code) { return fx_item(code, NAMES.at(code)); }

    testing::FakeDialogs* dialogs = nullptr;
    ui::Frame* holder = nullptr;  // stands for the home page's chips holder
    std::shared_ptr<FxWindow> fx;
    int repaints = 0;
};

TEST_F(Converter, AFreshShopOpensOnOneManatInFourCards) {
    FxWindow& w = open();
    EXPECT_EQ(w.window()->title(), "Valyuta konvertoru");
    EXPECT_EQ(shown(), (Texts{"AZN 1", "USD 0.5882", "EUR 0.5", "RUB 50"}));
    EXPECT_EQ(cell("AZN"), "0,0");
    EXPECT_EQ(cell("USD"), "0,1");
    EXPECT_EQ(cell("EUR"), "0,2");
    EXPECT_EQ(cell("RUB"), "1,0");
    EXPECT_EQ(card("AZN").remove, nullptr);
    EXPECT_EQ(card("AZN").star, nullptr);
    EXPECT_EQ(text_of(card("AZN").rate_line->cget("text")), "1 AZN = 1 AZN");
    EXPECT_EQ(text_of(card("USD").rate_line->cget("text")), "1 AZN = 0.5882 USD");
    EXPECT_EQ(text_of(card("AZN").badge->cget("text")), "₼");
    EXPECT_EQ(text_of(card("EUR").name->cget("text")), "Avro");
    EXPECT_EQ(text_of(card("AZN").name->cget("text")), "Azərbaycan manatı");
    // The home page's default four are starred; the manat's card has no star.
    for (const char* c : {"USD", "EUR", "RUB"}) {
        EXPECT_EQ(text_of(card(c).star->cget("text")), FX_STAR_ON) << c;
        EXPECT_EQ(text_of(card(c).star->cget("text_color")), COLOR_AMBER) << c;
    }
    EXPECT_EQ(w.picker()->get(), FX_PICK_TEXT);
    EXPECT_EQ(w.avail(), (Texts{item("EUR"), item("GBP"), item("RUB"), item("TRY"), item("USD")}));
    EXPECT_EQ(w.picker()->values(), w.avail());

    // Modal after 100 ms; the manat's field has the keyboard with its text selected after 200.
    loop::wait(300);
    EXPECT_EQ(ui::grab_current(), w.window()->path());
    const std::string azn = card("AZN").entry->entry_path();
    EXPECT_EQ(tk({"focus", "-lastfor", w.window()->path()}), azn);
    EXPECT_EQ(tk({azn, "selection", "present"}), "1");
    EXPECT_EQ(tk({azn, "index", "sel.first"}), "0");
    EXPECT_EQ(tk({azn, "index", "sel.last"}), tk({azn, "index", "end"}));
    // Its place is kept for the next opening, once it has rested.
    loop::wait(700);
    EXPECT_TRUE(window->_ui_state()["win"].contains("fx"));
    // Opening stores nothing.
    EXPECT_FALSE(stored("fx_cards"));
    EXPECT_FALSE(stored("home_currs"));
}

TEST_F(Converter, NoCurrencyRateOpensNothing) {
    for (bool empty_map : {false, true}) {
        dialogs->messages.clear();
        if (empty_map)
            set_rates({});
        else
            window->memory().home.cache.rates.reset();
        EXPECT_EQ(_home_fx_window(*window, holder, {}), nullptr);
        EXPECT_EQ(dialogs->messages, (Texts{std::string("info|Valyuta|") + FX_NO_RATES}));
        for (const auto& child : window->children())
            EXPECT_EQ(dynamic_cast<ui::Toplevel*>(child.get()), nullptr);
    }
}

TEST_F(Converter, TypingInOneCardRecomputesTheOthersThroughTheManat) {
    const struct {
        const char* card;
        const char* typed;
        Texts shown;
        double amt_azn;
        bool pasted = false;  // put in at once, then one key released
    } cases[] = {
        {"USD", "100", {"AZN 170", "USD 100", "EUR 85", "RUB 8 500"}, 170.0},
        {"AZN", "1 000,5", {"AZN 1 000,5", "USD 588.5294", "EUR 500.25", "RUB 50 025"}, 1000.5},
        {"EUR", "", {"AZN 0", "USD 0", "EUR ", "RUB 0"}, 0.0},
        {"USD", "-2", {"AZN -3.4", "USD -2", "EUR -1.7", "RUB -170"}, -3.4},
        {"RUB", "1 500", {"AZN 30", "USD 17.6471", "EUR 15", "RUB 1 500"}, 30.0},
        // Not numbers: the other cards keep the opening amount.
        {"USD", "1,234.5", {"AZN 1", "USD 1,234.5", "EUR 0.5", "RUB 50"}, 1.0, true},
        // Typed key by key, "1,234" was read as 1.234 before the second point came.
        {"USD", "1,234.5", {"AZN 2.1", "USD 1,234.5", "EUR 1.0489", "RUB 104.89"}, 1.234 * 1.7},
        {"EUR", "   ", {"AZN 1", "USD 0.5882", "EUR    ", "RUB 50"}, 1.0},
        // The keys before the letter were converted; the letter changes nothing.
        {"AZN", "12a", {"AZN 12a", "USD 7.0588", "EUR 6", "RUB 600"}, 12.0},
    };
    for (const auto& c : cases) {
        open();
        if (c.pasted)
            paste(c.card, c.typed);
        else
            type(c.card, c.typed);
        EXPECT_EQ(shown(), c.shown) << c.card << " [" << c.typed << "]";
        EXPECT_DOUBLE_EQ(fx->amount_azn(), c.amt_azn) << c.card << " [" << c.typed << "]";
        EXPECT_FALSE(fx->busy());
    }
}

TEST_F(Converter, ACardWithoutAUsableRateIsNeverWritten) {
    Rates rates = RATES;
    rates["KGS"] = 0.0;
    rates["SEK"] = -0.2;  // no rate either
    set_rates(rates);
    window->_set_meta("fx_cards", "AZN,KGS,USD,CHF,SEK");  // CHF has no rate today
    open();
    EXPECT_EQ(shown(), (Texts{"AZN 1", "KGS ", "USD 0.5882", "SEK "}));
    EXPECT_EQ(cell("SEK"), "1,1");  // CHF's cell stays empty
    EXPECT_EQ(text_of(card("KGS").rate_line->cget("text")), "1 AZN = — KGS");
    type("USD", "10");
    EXPECT_EQ(shown(), (Texts{"AZN 17", "KGS ", "USD 10", "SEK "}));
    type("KGS", "5");
    EXPECT_EQ(shown(), (Texts{"AZN 0", "KGS 5", "USD 0", "SEK "}));
    EXPECT_EQ(fx->amount_azn(), 0.0);
    EXPECT_EQ(meta("fx_cards"), "AZN,KGS,USD,CHF,SEK");
}

TEST_F(Converter, ARepeatedCodeHasOneCard) {
    window->_set_meta("fx_cards", "AZN,USD,USD,EUR");
    open();
    EXPECT_EQ(codes_shown(), (Texts{"AZN", "USD", "EUR"}));
    EXPECT_EQ(cell("EUR"), "1,0");  // the repeat keeps its place empty
    type("USD", "10");
    EXPECT_EQ(shown(), (Texts{"AZN 17", "USD 10", "EUR 8.5"}));
    // Its ✕ takes out the first of the two; the other still has the card.
    click(card("USD").remove);
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,EUR");
    EXPECT_EQ(shown(), (Texts{"AZN 17", "USD 10", "EUR 8.5"}));
}

TEST_F(Converter, AddingStoresTheWholeListAndShowsTheKeptAmount) {
    open();
    type("USD", "100");
    choose(item("GBP"));
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,EUR,RUB,GBP");
    // Every card is refilled from the kept 170 manat, the new one last.
    EXPECT_EQ(shown(), (Texts{"AZN 170", "USD 100", "EUR 85", "RUB 8 500", "GBP 77.2727"}));
    EXPECT_EQ(cell("GBP"), "1,1");
    EXPECT_EQ(fx->picker()->get(), FX_PICK_TEXT);

    search("try");
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,EUR,RUB,GBP,TRY");
    EXPECT_EQ(codes_shown().back(), "TRY");
    search("Türkiyə");  // already on a card: nothing
    choose(item("GBP"));
    search(FX_PICK_TEXT);
    click(fx->add_button());
    search("");
    search("yen");
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,EUR,RUB,GBP,TRY");
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(repaints, 0);
    EXPECT_FALSE(stored("home_currs"));
}

TEST_F(Converter, ASearchWithSeveralMatchesNarrowsThePicker) {
    Rates rates = RATES;
    rates["CHF"] = 1.9;
    rates["SEK"] = 0.16;
    set_rates(rates);
    open();
    search("isveç");
    EXPECT_EQ(fx->picker()->values(), (Texts{item("CHF"), item("SEK")}));
    EXPECT_EQ(fx->picker()->get(), "isveç");
    EXPECT_FALSE(fx->picker()->dropdown().is_open());
    EXPECT_FALSE(stored("fx_cards"));
    choose(item("SEK"));
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,EUR,RUB,SEK");
    EXPECT_EQ(fx->picker()->values(), fx->avail());
    EXPECT_EQ(fx->picker()->get(), FX_PICK_TEXT);
    search("İSVEÇRƏ");  // one name holds it
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,EUR,RUB,SEK,CHF");
}

TEST_F(Converter, ATwelfthCodeFillsTheList) {
    // Twelve codes, one without a rate (eleven cards).
    window->_set_meta("fx_cards", "AZN,USD,EUR,RUB,TRY,QQA,QQB,QQC,QQD,QQE,QQF,QQG");
    open();
    EXPECT_EQ(codes_shown(), (Texts{"AZN", "USD", "EUR", "RUB", "TRY"}));
    choose(item("GBP"));
    EXPECT_EQ(dialogs->messages, (Texts{std::string("info|Valyuta|") + FX_CARDS_FULL}));
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,EUR,RUB,TRY,QQA,QQB,QQC,QQD,QQE,QQF,QQG");
    EXPECT_EQ(fx->picker()->get(), item("GBP"));  // left as it was
}

TEST_F(Converter, RemovingStoresTheListWithoutItAndKeepsItsStar) {
    open();
    type("EUR", "10");
    click(card("EUR").remove);
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,RUB");
    EXPECT_EQ(shown(), (Texts{"AZN 20", "USD 11.7647", "RUB 1 000"}));
    EXPECT_EQ(cell("RUB"), "0,2");
    EXPECT_FALSE(stored("home_currs"));
    EXPECT_EQ(repaints, 0);
    // It can come back, last.
    choose(item("EUR"));
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,RUB,EUR");
    EXPECT_EQ(text_of(card("EUR").star->cget("text")), FX_STAR_ON);
}

TEST_F(Converter, StarsAreStoredInTheHomeListAndRepaintTheChips) {
    const struct {
        const char* home;  // stored before; "" none
        const char* code;
        bool from_chips;
        const char* stored;  // after
        int repaints;
        const char* message;
    } cases[] = {
        {"", "GBP", true, "USD,EUR,RUB,TRY,GBP", 1, ""},
        {"", "USD", true, "EUR,RUB,TRY", 1, ""},
        {"USD", "USD", true, "", 1, ""},
        {"USD,EUR,RUB,TRY,CHF,SEK,KGS,JPY", "GBP", true, "USD,EUR,RUB,TRY,CHF,SEK,KGS,JPY", 0,
         FX_HOME_FULL},
        {"USD,EUR,RUB,TRY,CHF,SEK,KGS,JPY", "USD", true, "EUR,RUB,TRY,CHF,SEK,KGS,JPY", 1, ""},
        {"", "GBP", false, "USD,EUR,RUB,TRY,GBP", 0, ""},
    };
    window->_set_meta("fx_cards", "AZN,USD,EUR,GBP");
    for (const auto& c : cases) {
        window->_set_meta("home_currs", c.home);
        dialogs->messages.clear();
        repaints = 0;
        open(c.from_chips);
        click(card(c.code).star);
        const std::string what = std::string(c.home) + " / " + c.code;
        EXPECT_EQ(meta("home_currs"), c.stored) << what;
        EXPECT_EQ(repaints, c.repaints) << what;
        EXPECT_EQ(dialogs->messages,
                  *c.message ? Texts{std::string("info|Valyuta|") + c.message} : Texts{})
            << what;
        // The rebuilt star shows what the home page now reads.
        const Texts home = home_currs();
        const bool on = std::find(home.begin(), home.end(), c.code) != home.end();
        EXPECT_EQ(text_of(card(c.code).star->cget("text")), on ? FX_STAR_ON : FX_STAR_OFF) << what;
        EXPECT_EQ(text_of(card(c.code).star->cget("text_color")),
                  on ? COLOR_AMBER : window->look()._muted())
            << what;
    }
    // Emptied, the home list reads as its default four, starred again.
    EXPECT_EQ(meta("fx_cards"), "AZN,USD,EUR,GBP");
}

TEST_F(Converter, TheChipsHolderGoneIsNotRepainted) {
    open();
    holder->destroy();
    holder = nullptr;
    click(card("USD").star);
    EXPECT_EQ(meta("home_currs"), "EUR,RUB,TRY");
    EXPECT_EQ(repaints, 0);
}

TEST_F(Converter, EscapeClosesFromAnyFieldAndSavesNothing) {
    for (const char* code : {"AZN", "EUR"}) {
        open();
        type(code, "5");
        const std::string path = card(code).entry->entry_path();
        const std::string win = fx->window()->path();
        tk({"event", "generate", path, "<KeyPress>", "-keysym", "Escape"});
        loop::settle();
        EXPECT_EQ(tk({"winfo", "exists", win}), "0") << code;
        EXPECT_EQ(fx->window(), nullptr) << code;
    }
    EXPECT_FALSE(stored("fx_cards"));
    EXPECT_FALSE(stored("home_currs"));
}

TEST_F(Converter, AWindowDestroyedFromOutsideLeavesNothingToActOn) {
    open();
    tk({"destroy", fx->window()->path()});
    loop::settle();
    EXPECT_EQ(fx->window(), nullptr);
    EXPECT_TRUE(fx->cards().empty());
    fx->recalc("AZN");
    fx->add();
    fx->remove("USD");
    fx->toggle_home("USD");
    fx->build();
    EXPECT_FALSE(stored("fx_cards"));
    EXPECT_FALSE(stored("home_currs"));
    EXPECT_EQ(repaints, 0);
}

// ----- Pictures -----

class ConverterPictures : public Converter {};

TEST_F(ConverterPictures, LightAndDark) {
    Rates rates = RATES;
    rates["KGS"] = 0.0;
    set_rates(rates);
    window->_set_meta("fx_cards", "AZN,USD,EUR,RUB,GBP,KGS,TRY");
    window->_set_meta("home_currs", "USD,EUR,GBP");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->configure(Record{{"fg_color", window->look()._bg()}});
        open();
        loop::wait(300);  // the manat field has taken the keyboard
        type("USD", "250");
        tk({"raise", fx->window()->path()});
        loop::screenshot(std::string("fx_window_") + mode, fx->window()->path());
    }
}

}  // namespace
}  // namespace varokan::app
