// The new transfer dialog and the central price dialog over the branches window of a centre,
// against the test relay (a process on the loopback) with a branch in a database of its own:
// a transfer to every branch with one of them refused and the stock of both databases
// checked, a line whose goods left the catalogue, the window answering while a transfer is
// on its way, and a central price reaching the branch after a sync.
#include <gtest/gtest.h>

#include "app/screens/branches/branches_window.h"
#include "app/screens/branches/central_price_dialog.h"
#include "app/screens/branches/transfer_dialog.h"
#include "net/filial/branch_config.h"
#include "net/filial/catalogue_changes.h"
#include "net/filial/sync_cycle.h"
#include "net/filial/transfers.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/branch_screens/branch_screen_fixture.h"
#include "tests/filial/relay_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeDialogs;
using varokan::testing::Shop;

Record product_named(DataStore& st, const std::string& name) {
    for (const Record& p : *st.products())
        if (field(p, "name") == name) return p;
    return nullptr;
}

class TransferDialogs : public varokan::testing::BranchScreenFixture {
  protected:
    void SetUp() override {
        BranchScreenFixture::SetUp();
        sync_all();
    }
    std::shared_ptr<BranchesWindow> open_window() { return open_on(context(*centre), BR_TAB_SETTINGS); }
    // The dialog over the branches window: its newest window.
    ui::Toplevel* dialog(BranchesWindow& w) {
        auto all = varokan::testing::widgets_under<ui::Toplevel>(w.win);
        return all.empty() ? nullptr : all.back();
    }
    template <class T>
    std::vector<T*> under(ui::Widget* at) {
        return varokan::testing::widgets_under<T>(at);
    }
    ui::Button* button(ui::Widget* at, const std::string& prefix) {
        const auto all = buttons_under(at, prefix);
        return all.empty() ? nullptr : all.front();
    }
    // Types `text` in place of the entry's text: key events go to the focused entry.
    void type_into(ui::Entry* e, const std::string& text) {
        tk({"focus", "-force", e->entry_path()});
        e->erase("0");
        e->insert("0", text);
        tk({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", "a"});
        loop::settle();
    }
    void type_search(ui::Toplevel* d, const std::string& text) { type_into(under<ui::Entry>(d).front(), text); }
    std::string shot(const std::string& name, ui::Toplevel* d) { return loop::screenshot(name, d->path()); }
};

// To every branch: the branch that the relay knows gets the goods, the one it does not know
// refuses and its document is cancelled, so this store's stock falls once; the branch books
// the goods when it accepts.
TEST_F(TransferDialogs, ToAllBranchesWithOneRefused) {
    centre->add("Çay Azərçay", 3, 50, "4760012");
    Record c = filial::cfg(*centre->store);
    c["names"]["zz9"] = "Xətai";  // a branch the relay has never heard of
    filial::save_cfg(*centre->store, c);
    sync_of(*centre);  // publishes the goods card
    c = filial::cfg(*centre->store);
    c["names"]["zz9"] = "Xətai";  // the sync took the names from the relay again
    filial::save_cfg(*centre->store, c);
    auto w = open_window();
    bool done = false;
    open_transfer_dialog(*w, TransferDialogArgs{[&] { done = true; }, "", {}, true});
    loop::settle();
    ui::Toplevel* d = dialog(*w);
    ASSERT_NE(d, nullptr);
    ui::OptionMenu* dest = under<ui::OptionMenu>(d).front();
    EXPECT_EQ(dest->values(), (std::vector<std::string>{"Nərimanov", "Xətai", "Bütün filiallar (2)"}));
    EXPECT_EQ(dest->get(), "Bütün filiallar (2)");
    type_search(d, "azər");
    ui::Button* hit = button(d, "Çay Azərçay   ·   stok 50");
    ASSERT_NE(hit, nullptr);
    hit->invoke();
    hit = button(d, "Çay Azərçay   ·   stok 50");
    hit->invoke();  // a second click adds nothing
    loop::settle();
    auto qty = under<ui::Entry>(d);
    ASSERT_EQ(qty.size(), 3u);  // search, the one line, the note
    type_into(qty[1], "2,5");
    shot("transfer_dialog_light", d);
    button(d, "📤")->invoke();
    EXPECT_EQ(button(d, "📤")->cget("state").get<std::string>(), "disabled");
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty() && dialogs->messages.back().rfind("info", 0) == 0; },
                          20000));
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("1 mal 2 filialın hər birinə göndərilsin?"), std::string::npos);
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_EQ(dialogs->messages[0].rfind("error|Köçürmə|Xətai: ", 0), 0u) << dialogs->messages[0];
    EXPECT_NE(dialogs->messages[1].find("Göndərildi:\nNərimanov — № "), std::string::npos);
    EXPECT_EQ(dialogs->messages[1].find("Xətai"), std::string::npos);
    EXPECT_TRUE(done);
    EXPECT_EQ(syncs, 1);
    EXPECT_DOUBLE_EQ(stock(*centre, "Çay Azərçay"), 47.5);

    const Record r = sync_of(*branch);
    ASSERT_EQ(r["incoming"].size(), 1u);
    filial::transfer_accept(*branch->store, r["incoming"][0], "Mərkəz", "Admin");
    EXPECT_DOUBLE_EQ(stock(*branch, "Çay Azərçay"), 2.5);
}

// Two branches of one name stay two destinations; the one chosen gets the goods.
TEST_F(TransferDialogs, BranchesOfOneNameAreTwoDestinations) {
    centre->add("Su", 1, 10);
    Record c = filial::cfg(*centre->store);
    const std::string real = [&] {
        for (const auto& it : c["names"].items())
            if (it.key() != field(c, "bid")) return it.key();
        return std::string();
    }();
    Record names = Record::object();
    names[field(c, "bid")] = "Mərkəz";
    names[real] = "Gənclik";
    names["zz9"] = "Gənclik";
    sync_of(*centre);  // publishes the goods card
    c = filial::cfg(*centre->store);
    c["names"] = names;
    filial::save_cfg(*centre->store, c);
    auto w = open_window();
    open_transfer_dialog(*w, TransferDialogArgs{nullptr, real, {{field(product_named(*centre->store, "Su"), "id"), 4}}, false});
    loop::settle();
    ui::Toplevel* d = dialog(*w);
    ui::OptionMenu* dest = under<ui::OptionMenu>(d).front();
    EXPECT_EQ(dest->get(), "Gənclik (" + real + ")");
    EXPECT_EQ(dest->values().back(), "Bütün filiallar (2)");
    EXPECT_EQ(under<ui::Entry>(d)[1]->get(), "4");
    button(d, "📤")->invoke();
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 20000));
    EXPECT_EQ(dialogs->messages[0].rfind("info|Köçürmə|Göndərildi:\nGənclik (" + real + ") — № ", 0), 0u)
        << dialogs->messages[0];
    EXPECT_DOUBLE_EQ(stock(*centre, "Su"), 6);
    EXPECT_EQ(sync_of(*branch)["incoming"].size(), 1u);
}

// A line whose goods were archived stays on screen, marked, and can be removed; then the
// rest goes.
TEST_F(TransferDialogs, LineOfGoodsThatLeftTheCatalogueCanBeRemoved) {
    const std::string tea = centre->add("Çay", 3, 50, "111");
    const std::string old = centre->add("Köhnə mal", 1, 5, "222");
    auto w = open_window();
    open_transfer_dialog(*w, TransferDialogArgs{nullptr, "", {{tea, 1}, {old, 2}, {tea, 3}}, false});
    loop::settle();
    ui::Toplevel* d = dialog(*w);
    EXPECT_EQ(under<ui::Entry>(d)[1]->get(), "3");  // a product named twice: one line, the last quantity
    centre->store->archive_products(Record::array({old}));
    button(d, "✕")->invoke();  // repaint by removing and adding back the tea line
    type_search(d, "çay");
    button(d, "Çay   ·   stok")->invoke();
    loop::settle();
    EXPECT_TRUE(varokan::testing::shows_text(d, "⚠ Mal artıq siyahıda yoxdur — silin"));
    const auto rows = under<ui::Button>(d);
    int removes = 0;
    for (ui::Button* b : rows) removes += b->cget("text").get<std::string>() == "✕";
    ASSERT_EQ(removes, 2);
    shot("transfer_dialog_missing_line", d);
    button(d, "✕")->invoke();  // the marked line comes first now
    loop::settle();
    EXPECT_FALSE(varokan::testing::shows_text(d, "⚠ Mal artıq siyahıda yoxdur — silin"));
    button(d, "📤")->invoke();
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 20000));
    EXPECT_EQ(dialogs->messages[0].rfind("info|", 0), 0u) << dialogs->messages[0];
    EXPECT_DOUBLE_EQ(stock(*centre, "Çay"), 49);
}

TEST_F(TransferDialogs, WarningsLeaveEverythingAsItWas) {
    const std::string tea = centre->add("Çay", 3, 50, "111");
    auto w = open_window();
    open_transfer_dialog(*w, TransferDialogArgs{nullptr, "", {{tea, "abc"}}, false});
    loop::settle();
    ui::Toplevel* d = dialog(*w);
    button(d, "📤")->invoke();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "warning|Köçürmə|Say düzgün deyil");
    ui::Entry* q = under<ui::Entry>(d)[1];
    type_into(q, "0");
    button(d, "📤")->invoke();
    EXPECT_EQ(dialogs->messages.back(), "warning|Köçürmə|Mal əlavə edin");
    dialogs->answer = false;
    type_into(q, "1");
    button(d, "📤")->invoke();
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialog(*w), d);
    EXPECT_DOUBLE_EQ(stock(*centre, "Çay"), 50);
    tk({"event", "generate", d->path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(dialog(*w), nullptr);
}

TEST_F(TransferDialogs, NoOtherBranchOpensNothing) {
    Record c = filial::cfg(*centre->store);
    c["names"] = Record::object();
    filial::save_cfg(*centre->store, c);
    auto w = open_window();
    open_transfer_dialog(*w);
    EXPECT_EQ(dialog(*w), nullptr);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "info|Köçürmə|Şəbəkədə başqa filial yoxdur (və ya hələ yenilənməyib — 🔄 basın).");
}

// The price changes here, goes out with the next publication and reaches the branch; the
// branch's own goods were never overwritten when sending was switched on.
TEST_F(TransferDialogs, CentralPriceReachesTheBranchAfterASync) {
    const std::string tea = centre->add("Çay", 3, 50, "111");
    sync_of(*centre);
    sync_of(*branch);
    // The branch sends nothing yet; it has goods of its own under another price.
    branch->add("Şəkər", 2, 5, "555");
    centre->add("Şəkər", 9, 5, "555");
    Record bc = filial::cfg(*branch->store);
    bc["recv_cat"] = true;
    filial::save_cfg(*branch->store, bc);
    Record cc = filial::cfg(*centre->store);
    cc["send_cat"] = false;
    filial::save_cfg(*centre->store, cc);

    auto w = open_window();
    dialogs->answers = {true};
    open_central_price_dialog(*w);
    loop::settle();
    EXPECT_TRUE(truth_of(member(filial::cfg(*centre->store), "send_cat")));
    ui::Toplevel* d = dialog(*w);
    ASSERT_NE(d, nullptr);
    type_search(d, "111");
    button(d, "Çay   ·   ")->invoke();
    loop::settle();
    ui::Entry* price = under<ui::Entry>(d)[1];
    price->insert("0", "4,125");
    button(d, "✓  Yadda saxla")->invoke();
    loop::settle();
    EXPECT_DOUBLE_EQ(number_of(product_named(*centre->store, "Çay")["price"]), 4.13);  // half up
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(price->get(), "");
    EXPECT_TRUE(varokan::testing::shows_text(d, "✓ Çay — " + fmt_money(4.13) +
                                                   "; filiallara göndərildi (10 dəq ərzində tətbiq olunur)"));
    shot("central_price_dialog_light", d);
    const Records rows = [&] {
        const Record a = centre->store->list_audit(nullptr, nullptr, nullptr, "Filiallar: qiymət");
        return Records(a.begin(), a.end());
    }();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(field(rows[0], "details"), "Çay: 3.0 → 4.13 (bütün filiallara)");

    sync_of(*centre);
    sync_of(*branch);
    EXPECT_DOUBLE_EQ(number_of(product_named(*branch->store, "Çay")["price"]), 4.13);
    // Switching sending on published nothing that stood before it.
    EXPECT_DOUBLE_EQ(number_of(product_named(*branch->store, "Şəkər")["price"]), 2);
}

TEST_F(TransferDialogs, CentralPriceWarningsAndRefusedSwitch) {
    centre->add("Çay", 3, 50, "111");
    Record cc = filial::cfg(*centre->store);
    cc["send_cat"] = false;
    filial::save_cfg(*centre->store, cc);
    auto w = open_window();
    dialogs->answers = {false};
    open_central_price_dialog(*w);
    EXPECT_EQ(dialog(*w), nullptr);
    EXPECT_FALSE(truth_of(member(filial::cfg(*centre->store), "send_cat")));

    open_central_price_dialog(*w);  // answered yes now
    loop::settle();
    ui::Toplevel* d = dialog(*w);
    button(d, "✓  Yadda saxla")->invoke();
    EXPECT_EQ(dialogs->messages.back(), "warning|Qiymət|Qiyməti düzgün yazın");
    under<ui::Entry>(d)[1]->insert("0", "5");
    button(d, "✓  Yadda saxla")->invoke();
    EXPECT_EQ(dialogs->messages.back(), "warning|Qiymət|Mal seçin və qiyməti yazın");
    EXPECT_DOUBLE_EQ(number_of(product_named(*centre->store, "Çay")["price"]), 3);
    EXPECT_EQ(syncs, 0);
}

}  // namespace
}  // namespace varokan::app
