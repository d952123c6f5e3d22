// The price check window (F3): opening and raising, the lookups by code and by name, the
// price with its automatic discount as the cart charges it, the stock line, adding the
// shown product, closing, and the stock of the other stores asked off the window thread.
#include <atomic>
#include <future>
#include <chrono>
#include <thread>

#include "app/look/colors.h"
#include "net/branch_peers.h"
#include "net/connection_test.h"
#include "store/editions.h"
#include "store/pricing.h"
#include "tests/app/loopback_shop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// Drives the price window through its own handlers and judges it by the label texts it then shows.
// Control runs from opened(), which creates or raises the window, to look(), which fills the entry
// and calls the lookup directly, and back through info_texts() and shows(), which read the result
// area anew. Discount rules, the store list and the branch_stock switch are shared state that the
// tests set before the lookup or the opening that should use them. Lookups of other stores finish
// on another thread, so their tests turn the event loop with run_until or loop::wait before
// reading a label.
class PriceCheck : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use page()
        // without checking it again.
        ASSERT_NE(page(), nullptr);
    }
    // Asks the till each time instead of keeping a pointer: the answer is null once the window is
    // closed and another object may stand there after the next opening.
    SaleTill::PriceCheckWin* pc() { return till()._pc_win(); }
    SaleTill::PriceCheckWin& opened() {
        // Also right when the window is already open, as the till then raises the one it has.
        // Settling lets the pending window events run before a test reads sizes or labels.
        till()._price_check();
        loop::settle();
        EXPECT_NE(pc(), nullptr);
        return *pc();
    }
    // Types `text` into the window's entry and presses Enter there.
    void look(const std::string& text) {
        pc()->ent->erase("0");
        pc()->ent->insert("0", text);
        // The handler is called directly, so the lookup works whether or not the window has the
        // keyboard. Break is expected whatever was typed, found or not.
        EXPECT_EQ(till()._pc_look(), ui::Flow::Break);
        loop::settle();
    }
    // Every label text of the result area, in building order.
    Texts info_texts() {
        // Comparing this whole list, as the message tests do, also proves that nothing else is
        // left in the result area; shows() proves only that one text is there.
        Texts out;
        for (ui::Label* l : all<ui::Label>(pc()->info)) out.push_back(text_of(l));
        return out;
    }
    // The whole label text must match, not a part of it. A price of "9.00 ₼" and its unit " / kq"
    // are therefore looked for as two labels.
    bool shows(const std::string& text) {
        for (const std::string& t : info_texts())
            if (t == text) return true;
        return false;
    }
    bool add_enabled() { return pc()->add_btn->cget("state") == "normal"; }
    // Gives the quantity of the first line with this product and 0 when there is none. Quantities
    // of several lines are not summed, so an expected 3 also means that three additions went into
    // one line.
    double cart_qty(const std::string& pid) {
        for (const Record& line : to_record(window->cart.lines))
            if (varokan::text_of(line["product"]["id"]) == pid) return line["quantity"].get<double>();
        return 0;
    }
    // The stores this computer asks, written into its network file.
    void set_peers(const Record& peers) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the next lookup reads it. Each call replaces the whole file, not just its list of
        // stores.
        std::ofstream(dir.path() / "network.json") << Record{{"branch_peers", peers}}.dump();
    }
};

TEST_F(PriceCheck, OpensOnceOnTheSaleScreenOnly) {
    SaleTill::PriceCheckWin& first = opened();
    ui::Toplevel* win = first.win;
    EXPECT_EQ(win->title(), "Qiymət yoxla");
    till()._price_check();  // F3 again raises the same window
    // Equal widget pointers show that the second call built no new window.
    EXPECT_EQ(pc()->win, win);
    till()._pc_close();
    EXPECT_EQ(pc(), nullptr);

    // The window is closed before leaving, so a null pc() below means that opening was refused on
    // the other page, not that an old window went away.
    window->_navigate("dashboard");
    loop::settle();
    till()._price_check();
    EXPECT_EQ(pc(), nullptr);
}

TEST_F(PriceCheck, AFreshWindowAsksForAScanAndCannotAdd) {
    opened();
    // The prompt is the only label at this point. Its muted colour sets it apart from a failed
    // lookup, which is written in red.
    EXPECT_EQ(info_texts(), Texts{"Barkodu oxudun"});
    EXPECT_EQ(all<ui::Label>(pc()->info)[0]->cget("text_color"), window->look()._muted());
    EXPECT_FALSE(add_enabled());
    // Not below the main window's top edge less than 120 px, never off the screen.
    EXPECT_GE(pc()->win->root_x(), 0);
    EXPECT_GE(pc()->win->root_y(), 0);
}

TEST_F(PriceCheck, NameLookupsShowOneProductOrSayWhy) {
    opened();
    // One table serves both outcomes: a filled message means that this text alone is shown, an
    // empty one that the product called name is shown.
    struct Case {
        std::string typed, message;  // "" message: a product is shown
        std::string name;
    };
    // The cases share one window and their order matters. "  AZƏRÇAY " needs trimming and letter
    // case ignored beyond ASCII; "ç" then fits two goods right after a product was shown, so it
    // also proves that the old result is removed and the add button switched off again.
    for (const Case& c : {Case{"süd", "", "Süd 1 L"},
                          Case{"  AZƏRÇAY ", "", "Çay Azərçay 100 q"},
                          Case{"ç", "2 mal tapıldı — dəqiq yazın", ""},
                          Case{"Qəhvə Gold", "Tapılmadı: Qəhvə Gold", ""}}) {
        look(c.typed);
        if (c.message.empty()) {
            EXPECT_TRUE(shows(c.name)) << c.typed;
            EXPECT_TRUE(add_enabled()) << c.typed;
        } else {
            EXPECT_EQ(info_texts(), Texts{c.message}) << c.typed;
            EXPECT_EQ(all<ui::Label>(pc()->info)[0]->cget("text_color"), COLOR_RED);
            EXPECT_FALSE(add_enabled()) << c.typed;
        }
        // The entry is emptied after a miss as well as after a hit; otherwise the next scanned
        // code would be joined to the old text.
        EXPECT_EQ(pc()->ent->get(), "") << c.typed;  // ready for the next scan
    }
}

TEST_F(PriceCheck, BlankEnterChangesNothing) {
    opened();
    look("süd");
    // Three spaces count as nothing typed. Unlike a failed lookup, this leaves the entry as it is
    // and keeps the earlier product on show.
    pc()->ent->insert("0", "   ");
    EXPECT_EQ(till()._pc_look(), ui::Flow::Break);
    EXPECT_EQ(pc()->ent->get(), "   ");
    EXPECT_TRUE(shows("Süd 1 L"));
}

TEST_F(PriceCheck, CodeLookupShowsItsProduct) {
    // Makes sure first that the till itself knows this barcode, so a failure further down points
    // to the window and not to the goods.
    ASSERT_TRUE(till()._lookup_code("4760001000028").first);
    opened();
    look("4760001000028");
    EXPECT_TRUE(shows("Süd 1 L"));
    // Category and code share one label, with two spaces on each side of the dot.
    EXPECT_TRUE(shows("Süd  ·  4760001000028"));
    EXPECT_EQ(pc()->ent->get(), "");
}

TEST_F(PriceCheck, ThePriceIsWhatTheCartCharges) {
    using varokan::testing::add_product_with;
    // The category "Süd" is the key under which the rules below are found. The second product is
    // in another category and has a price whose discount does not come out in whole cents.
    const std::string ten = add_product_with(db(), Record{{"name", "Pendir"}, {"price", 10.0}, {"category", "Süd"},
                                                            {"discount_eligible", 1}},
                                             Record{{"stock", 5}});
    const std::string odd = add_product_with(db(), Record{{"name", "Saqqız"}, {"price", 0.85}, {"category", "Şirniyyat"},
                                                            {"discount_eligible", 1}},
                                             Record{{"stock", 5}});
    opened();
    // promo is a percentage for the whole shop, rules holds percentages by category name, and an
    // empty tag stands for a price without discount.
    struct Case {
        double promo;
        Record rules;
        std::string name, price, tag;
    };
    // The larger discount wins and the two are not added: 10 with a category rule of 15 gives
    // 10.00 − 1.50 = 8.50, not 7.50. At 10 against 10 the price is 9.00 either way and the tag
    // names the promotion.
    for (const Case& c : {Case{0, Record::object(), "Pendir", "10.00 ₼", ""},
                          Case{10, Record::object(), "Pendir", "9.00 ₼", "aksiya −10%"},
                          Case{10, Record{{"Süd", {{"disc", 15}}}}, "Pendir", "8.50 ₼", "kateqoriya −15%"},
                          Case{10, Record{{"Süd", {{"disc", 10}}}}, "Pendir", "9.00 ₼", "aksiya −10%"},
                          Case{12.5, Record::object(), "Pendir", "8.75 ₼", "aksiya −12.5%"},
                          // The cart takes 0.085 off (rounded to 0.09): 0.76, not 0.765 rounded.
                          Case{10, Record::object(), "Saqqız", "0.76 ₼", "aksiya −10%"}}) {
        // Both values are set before the lookup, so the shown price and the line added afterwards
        // are worked out under the same rules.
        till()._promo_pct = c.promo;
        till()._cat_rules = c.rules;
        look(c.name);
        EXPECT_TRUE(shows(c.price)) << c.name << " " << c.promo;
        // A missing label cannot be looked for by its text, so the undiscounted case counts labels
        // instead. A label added to the result area changes this number.
        if (c.tag.empty())
            EXPECT_EQ(info_texts().size(), 4u) << "no struck price and no tag";
        else
            EXPECT_TRUE(shows(c.tag)) << c.name << " " << c.promo;
        // The same product added to the cart costs the shown price.
        window->cart.lines.clear();
        pc()->add_btn->invoke();
        // Stops the test before lines[0] is read from an empty cart. One line also means that the
        // button added the product just once.
        ASSERT_EQ(window->cart.size(), 1u);
        // Compares formatted money on both sides, with the cart's own net sum for a quantity of 1
        // as the measure. A discount rounded differently in the window and in the cart fails here.
        EXPECT_EQ(fmt_money(line_net(to_record(window->cart.lines[0]))), c.price) << c.name;
    }
    (void)ten;
    (void)odd;
}

TEST_F(PriceCheck, StockAndCodeLines) {
    using varokan::testing::add_product_with;
    // Has a PLU and no barcode, so the code line falls back to "PLU 12". Its unit appears twice:
    // beside the price and after the stock.
    add_product_with(db(), Record{{"name", "Kartof"}, {"price", 1.2}, {"category", "Tərəvəz"}, {"plu", "12"},
                                  {"unit", "kq"}, {"weighed", 1}},
                     Record{{"stock", 25}});
    add_product_with(db(), Record{{"name", "Qənd"}, {"price", 2.0}, {"category", "Baqqal"}}, Record{{"stock", 3}});
    opened();
    look("kartof");
    EXPECT_TRUE(shows("Tərəvəz  ·  PLU 12"));
    EXPECT_TRUE(shows(" / kq"));
    EXPECT_TRUE(shows("Stok: 25 kq"));
    look("qənd");
    // With neither barcode nor PLU the line says so in words instead of ending after the dot.
    EXPECT_TRUE(shows("Baqqal  ·  kod yoxdur"));
}

TEST_F(PriceCheck, AddPutsTheShownProductInTheCartEachTime) {
    using varokan::testing::add_product_with;
    const std::string long_name = add_product_with(
        db(), Record{{"name", "Şokolad Alpen Gold fındıqlı südlü 90 q"}, {"price", 2.5}}, Record{{"stock", 10}});
    opened();
    look("şokolad");
    // The three presses come without a new lookup between them, so the shown product has to stay
    // addable after each one.
    for (int i = 0; i < 3; ++i) pc()->add_btn->invoke();
    EXPECT_EQ(cart_qty(long_name), 3.0);
    EXPECT_TRUE(add_enabled());
    EXPECT_TRUE(shows("Şokolad Alpen Gold fındıqlı südlü 90 q"));
    EXPECT_EQ(pc()->ent->get(), "");
    // The message label may be missing or already blank by now; its text is checked only while
    // there is one.
    if (page()->scan_msg && !text_of(page()->scan_msg).empty()) {
        // The name is cut to its first 30 characters, ending in the middle of "südlü". These are
        // letters, not bytes: "Ş", "ı" and "ü" take two bytes each in UTF-8, and a cut by bytes
        // would end earlier.
        EXPECT_EQ(text_of(page()->scan_msg), "＋ Şokolad Alpen Gold fındıqlı sü");
    }
}

TEST_F(PriceCheck, EveryWayOfClosingGivesTheSearchBack) {
    for (const std::string how : {"<Escape>", "<F3>", "button", "close box"}) {
        // Each pass needs a window of its own, because the pass before ended by closing it.
        opened();
        // The window takes the keyboard 120 ms after it opens; keys go where the focus is.
        ASSERT_TRUE(run_until([&] { return ui::Tk::get().call({"focus"}) == pc()->ent->entry_path(); }, 3000, 2));
        if (how == "button")
            pc()->close_btn->invoke();
        else if (how == "close box")
            till()._pc_close();
        else
            ui::Tk::get().call({"event", "generate", pc()->ent->entry_path(), how});
        loop::settle();
        EXPECT_EQ(pc(), nullptr) << how;
    }
    loop::settle();
    // Asks which widget of the main window gets the keyboard when that window has it. The answer
    // does not depend on the window manager having already made the main window active.
    EXPECT_EQ(ui::Tk::get().call({"focus", "-lastfor", "."}), page()->search_entry->entry_path());
}

TEST_F(PriceCheck, BranchTextOfOneAnswer) {
    struct Case {
        Record answer;
        std::string text;
    };
    // The second argument is the unit for items that bring none: 5 becomes "5 ədəd", while an item
    // with its own unit reads "2.5 kq". A failed answer and an empty one differ only in ok. The
    // split is added when shop and wh are given, here 7 + 5 = 12.
    for (const Case& c :
         {Case{{{"name", "Gəncə"}, {"ok", false}, {"items", Record::array()}}, "əlaqə yoxdur"},
          Case{{{"name", "Gəncə"}, {"ok", true}, {"items", Record::array()}}, "bu mal yoxdur"},
          Case{{{"ok", true}, {"items", {{{"stock", 5}}}}}, "5 ədəd"},
          Case{{{"ok", true}, {"items", {{{"stock", 2.5}, {"unit", "kq"}}}}}, "2.5 kq"},
          Case{{{"ok", true}, {"items", {{{"stock", 12}, {"shop", 7}, {"wh", 5}}}}}, "12 ədəd  (mağaza 7 · anbar 5)"}})
        EXPECT_EQ(SaleTill::_branch_txt(c.answer, "ədəd"), c.text) << c.answer.dump();
}

TEST_F(PriceCheck, BranchLineWithNobodyToAsk) {
    // Set before opening, since the height checked next belongs to a window opened with the branch
    // line switched on.
    window->_set_meta("branch_stock", "1");
    opened();
    EXPECT_EQ(pc()->info->cget("height"), 240);
    // look() is not used here: it settles the event loop, and the "being asked" text could be
    // replaced before it is read.
    pc()->ent->insert("0", "süd");
    till()._pc_look();
    EXPECT_TRUE(shows("🏪 Filiallar: soruşulur…"));  // the answer comes from the event loop
    loop::wait(50);
    EXPECT_TRUE(shows("🏪 Filial siyahısı boşdur (Parametrlər → Şəbəkə)"));
    // A store is listed but this computer never paired with it: it is not asked, and reads
    // as not reachable.
    set_peers(Record::array({{{"name", "Gəncə"}, {"host", "10.0.0.2"}}}));
    // The window stays open while the file changes, so this lookup proves that the store list is
    // read again and not kept from the opening.
    look("süd");
    // The lambda after << runs only when the expectation fails, and then lists the labels that
    // were there instead.
    EXPECT_TRUE(run_until([&] { return shows("🏪 Gəncə: əlaqə yoxdur"); }, 3000, 2)) << [&] {
        std::string out;
        for (const std::string& t : info_texts()) out += t + " | ";
        return out;
    }();
}

TEST_F(PriceCheck, BranchAnswersComeOffTheWindowThreadOneLookupAtATimeAndOnlyForTheShownProduct) {
    window->_set_meta("branch_stock", "1");
    set_peers(Record::array({{{"name", "Gəncə"}, {"host", "10.0.0.2"}}, {{"name", "Sumqayıt"}, {"host", "10.0.0.3"}}}));
    const auto window_thread = std::this_thread::get_id();
    // These are atomic because the replaced ask function writes them on another thread while the
    // test reads them here.
    std::atomic<bool> off_thread{true};
    std::atomic<bool> release_first{false};
    std::atomic<int> asking{0}, most_at_once{0}, asked{0};
    // Stands in for the network. It notes the thread it runs on and how many calls overlap, and it
    // captures the test's locals by reference, so both lookups have to finish before the test
    // ends.
    till()._branch_ask = [&](const Records& peers, const Record& query) {
        if (std::this_thread::get_id() == window_thread) off_thread = false;
        most_at_once = std::max(most_at_once.load(), ++asking);
        ++asked;
        // Only the first product's call is held. The second passes straight through, so its delay
        // can come only from waiting its turn.
        if (query["name"] == "Süd 1 L")
            while (!release_first) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Records out;
        for (const Record& peer : peers)
            out.push_back(Record{{"name", peer["name"]}, {"ok", true}, {"items", {{{"stock", 4}}}}});
        --asking;
        return out;
    };
    opened();
    look("süd");  // its answer is held back
    look("azərçay");  // waits for it
    loop::wait(150);
    // 150 ms is time enough for a second call to start if lookups ran side by side.
    EXPECT_EQ(asked, 1) << "the later lookups wait for the one that runs";
    EXPECT_TRUE(shows("🏪 Filiallar: soruşulur…"));
    release_first = true;
    // After the release the first call returns and the second starts: asked goes from 1 to 2 while
    // most_at_once stays 1. The answers stand in one label, in the order of the store list.
    ASSERT_TRUE(run_until([&] { return shows("🏪 Gəncə: 4 ədəd   ·   Sumqayıt: 4 ədəd"); }, 3000, 2));
    ui::Label* line = pc()->branch_line;
    EXPECT_EQ(line->cget("text_color"), window->look()._text());
    // Waits once more so that anything arriving late has its chance to disturb the shown product
    // before the final checks.
    loop::wait(150);
    EXPECT_TRUE(shows("Çay Azərçay 100 q"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(most_at_once, 1);
    EXPECT_TRUE(off_thread);
}

TEST_F(PriceCheck, AnAnswerAfterClosingOrPastTheLimitDoesNoHarm) {
    window->_set_meta("branch_stock", "1");
    set_peers(Record::array({{{"name", "Gəncə"}, {"host", "10.0.0.2"}}}));
    std::atomic<bool> release{false};
    till()._branch_ask = [&](const Records&, const Record&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Records{Record{{"name", "Gəncə"}, {"ok", true}, {"items", Record::array()}}};
    };
    // Shortens the limit so that the held call passes it soon. The line then reads as not
    // reachable although the call itself is still running.
    till()._branch_limit_ms = 200;
    opened();
    look("süd");
    ASSERT_TRUE(run_until([&] { return shows("🏪 Server: əlaqə yoxdur"); }, 3000, 2));
    // The order matters: a second lookup is made while the first call still hangs, the window is
    // closed, and only then may the answers come.
    look("azərçay");
    till()._pc_close();
    release = true;
    loop::wait(300);
    EXPECT_EQ(pc(), nullptr);
    // An error raised in a Tk callback does not reach the test by itself; this counter is where a
    // late answer that failed on the closed window would show.
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(PriceCheck, AStorePairedWithItsJoinCodeAnswersF3OverTheLanAndAnUnpairedOneIsNotAsked) {
    varokan::testing::LoopbackShop ganja(dir.path() / "ganja");
    // The other shop has the same barcode but a price of 2.40 and a stock of 7. The 7 in the
    // branch line can therefore be told from this shop's own figures.
    ganja.with_store([](DataStore& store) {
        Record p = varokan::testing::product("Süd 1 L", 2.4);
        p["barcode"] = "4760001000028";
        varokan::testing::set_stock(store, store.add_product(p), 7);
        store.reload_products();
        return Record();
    });
    // The pairing, as the network page's add row makes it: the join code once.
    std::future<std::pair<bool, std::string>> paired = std::async(std::launch::async, [&] {
        // Pairing waits for a network reply, so it runs on its own thread while run_until below
        // keeps the event loop turning.
        return net::test_connection("127.0.0.1", ganja.port(), varokan::testing::LoopbackShop::JOIN);
    });
    // A wait of zero seconds only polls. get() is called once the result is ready and so does not
    // block.
    ASSERT_TRUE(run_until([&] { return paired.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    ASSERT_TRUE(paired.get().first);
    ASSERT_EQ(net::add_branch_peer("Gəncə", "127.0.0.1", ganja.port()), "");
    // Takes a port that surely differs from the paired shop's: 9, or 10 should that shop have been
    // given 9. The second store is thus an address that was never paired.
    ASSERT_EQ(net::add_branch_peer("Şəki", "127.0.0.1", ganja.port() == 9 ? 10 : 9), "");
    window->_set_meta("branch_stock", "1");
    opened();
    look("süd");
    // One store's failure does not hide the other's answer: both appear in the same line, in the
    // order they were added.
    ASSERT_TRUE(run_until([&] { return shows("🏪 Gəncə: 7 ədəd   ·   Şəki: əlaqə yoxdur"); }, 15000, 5))
        << [&] {
               std::string out;
               for (const std::string& t : info_texts()) out += t + " | ";
               return out;
           }();
    loop::screenshot("price_check_branches", pc()->win->path());
}

// Adds nothing but a suite name of its own, so a test filter can run or leave out the pictures
// separately.
class PriceCheckPictures : public PriceCheck {};

TEST_F(PriceCheckPictures, ProductWithPromotionLightAndDark) {
    using varokan::testing::add_product_with;
    add_product_with(db(), Record{{"name", "Pendir Motal 400 q"}, {"price", 10.0}, {"category", "Süd"},
                                  {"barcode", "4760001000059"}, {"unit", "ədəd"}, {"discount_eligible", 1}},
                     Record{{"stock", 14}});
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // The light picture is taken without the branch line and the dark one with it. The switch
        // is set before opening because the window's height depends on it.
        window->_set_meta("branch_stock", std::string(mode) == "dark" ? "1" : "0");
        till()._promo_pct = 10;
        opened();
        look("motal");
        loop::wait(120);
        loop::screenshot(std::string("price_check_") + mode, pc()->win->path());
        // Without closing, the next pass would only raise this window instead of building one in
        // the other appearance.
        till()._pc_close();
        loop::settle();
    }
    // The appearance is set by a free function, not on this test's window, so it is put back for
    // whatever runs next.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
