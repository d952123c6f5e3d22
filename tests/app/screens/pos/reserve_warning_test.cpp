// The reserved-goods warning at the till: its lines, the choice of a holder, the sale to
// another buyer with an Admin's approval (an Admin's yes, a till code or the Admin card,
// wrong codes refused in the note line), the ways of cancelling, the cart holding still
// while it waits, and the reservation map kept through a failing store.
#include "store/clock.h"
#include "store/errors.h"
#include "tests/app/screens/pos/cart_fixture.h"
#include "tests/app/screens/pos/reserve_warning_answer.h"
#include "app/screens/reservations/reservation_texts.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::run_sql;

// Each test writes reservations straight into the store, refreshes the till's map with
// _res_map(true), and schedules an answer through when_warned before calling _add_to_cart, which
// does not return until the warning is answered. The outcome is then read from the add's return
// value, the cart line with its "res" list of reservation ids, the audit log and the note line.
// The later fixture swaps in a store whose map read can be made to fail, and checks that the till
// goes on with what it last knew. The goods under test have a stock of 5, so a warning is due when
// an add would eat into what the holders have reserved.
class ReserveWarn : public CartTest {
  protected:
    void SetUp() override {
        CartTest::SetUp();
        su = good("Su Sirab 1.5 L", 1.0, 5, Record{{"unit", "ədəd"}});
    }
    // Returns the new reservation's id, the same text a cart line later carries in "res". The
    // deposit is booked in cash on the open shift. The till's map is not refreshed here, so a test
    // calls _res_map(true) after its last reservation.
    std::string reserve(const std::string& who, double qty, double deposit, int days, const std::string& phone = "") {
        return varokan::text_of(store().reserve_create(su, qty, who, phone, deposit, "Nəğd", day(days), "", nullptr,
                                              window->access()._my_shift()["id"], "Aysel Quliyeva", "admin1"));
    }
    // Signs in a user without the Admin role, for whom selling to another buyer goes through the
    // code prompt instead of a yes/no question.
    void kassir() {
        window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"role_name", "Kassir"},
                                         {"full_name", "Nigar Kassir"}});
    }
    // Inside the fixture the inherited text_of(widget) hides the namespace function of that name,
    // which is why record values are read with the qualified varokan::text_of.
    std::string text(ui::Widget* w) { return PosTest::text_of(w); }
    Records audits(const std::string& action) {
        return db().conn().query("SELECT details FROM audit_log WHERE action = ?", {action});
    }
    std::string su;
};

// Needs no window: the three text functions are called directly with hand-made reservation
// records.
TEST_F(ReserveWarn, TheLinesOfAReservation) {
    const Day today = local_today();
    struct Case {
        std::string what;
        Record res;
        std::string customer, detail, button;
    };
    // The end date is counted from the same `today` that is passed to warn_detail_line, so today +
    // 3 must read as 3 days left. A zero deposit is still printed in the detail line as 0.00 but
    // is left out of the button text.
    const std::string in3 = iso_text(add_days(today, 3));
    const std::string d3 = dmy_text(in3);
    const std::vector<Case> cases = {
        {"ends today, no phone, no deposit",
         Record{{"customer_name", "Aynur"}, {"qty", 2}, {"deposit", 0}, {"until", iso_text(today)}}, "Aynur",
         "2 ədəd  •  beh 0.00 ₼  •  " + dmy_text(iso_text(today)) + "-ə qədər (bu gün bitir)",
         "✔  Bu müştəridir — bronla sat"},
        {"three days, a phone and a deposit",
         Record{{"customer_name", "Rəşad"}, {"phone", "0501112233"}, {"qty", 1.5}, {"deposit", 12.5}, {"until", in3}},
         "Rəşad  ·  0501112233", "1.5 ədəd  •  beh 12.50 ₼  •  " + d3 + "-ə qədər (3 gün qalıb)",
         "✔  Bu müştəridir — bronla sat (beh 12.50 ₼ çıxılacaq)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(warn_customer_line(c.res), c.customer);
        EXPECT_EQ(warn_detail_line(c.res, "ədəd", today), c.detail);
        EXPECT_EQ(warn_pick_text(c.res), c.button);
    }
}

// Two reservations of 2 leave 1 of the 5 free, so adding 2 warns. Aynur is listed first although
// her reservation ends later, in 3 days against 1: the order is that of creation, not of the end
// date.
TEST_F(ReserveWarn, TheSecondHolderIsChosenAndTheFirstStillWarns) {
    const std::string first = reserve("Aynur", 2, 0, 3);
    const std::string second = reserve("Rəşad", 2, 5, 1, "0551234567");
    till()._res_map(true);
    std::vector<Texts> shown;
    when_warned(till(), [&](ReserveWarning& w) {
        // The texts are copied out before the pick, because the widgets go away with the window it
        // closes.
        shown.push_back({text(w.picks[0]), text(w.picks[1]), text(w.note)});
        w.picks[1]->invoke();
    });
    ASSERT_TRUE(till()._add_to_cart(su, 2));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (Texts{"✔  Bu müştəridir — bronla sat", "✔  Bu müştəridir — bronla sat (beh 5.00 ₼ çıxılacaq)",
                               "Başqa alıcıya satmaq üçün Admin icazəsi lazımdır."}));
    // The line carries the id of the chosen holder alone; the other reservation stays in force
    // against it.
    EXPECT_EQ(line(su)["res"], Record::array({second}));
    // Stock 5, the untaken 2 held: the line grows to 3 silently, at 4 the first holder is asked about alone.
    ASSERT_TRUE(till()._add_to_cart(su));
    // Stays 0 if no warning opens, so the check for 1 below also proves that the fourth piece was
    // asked about.
    size_t listed = 0;
    when_warned(till(), [&](ReserveWarning& w) {
        listed = w.picks.size();
        w.picks[0]->invoke();
    });
    ASSERT_TRUE(till()._add_to_cart(su));
    EXPECT_EQ(listed, 1u);
    // A second choice is appended to the line's list and does not replace the first, so both
    // reservations are tied to the one line of 4.
    EXPECT_EQ(line(su)["res"], Record::array({second, first}));
    EXPECT_DOUBLE_EQ(qty(su), 4);
}

// The reservations of 4 and 1 hold the whole stock, so both holders stand in the warning.
TEST_F(ReserveWarn, AnAdminApprovesAnotherBuyerWithAYes) {
    reserve("Aynur", 4, 0, 3);
    reserve("Rəşad", 1, 0, 3);
    till()._res_map(true);
    // Taken in order, one for each press of sell_other: the first press is refused, the second
    // goes through.
    dialogs->answers = {false, true};
    when_warned(till(), [](ReserveWarning& w) {
        w.sell_other->invoke();  // no: the window stays as it was
        w.sell_other->invoke();  // yes
    });
    ASSERT_TRUE(till()._add_to_cart(su, 2));
    // A sale to somebody else must not be tied to a reservation, so the line has no "res" at all.
    EXPECT_FALSE(line(su).contains("res"));
    ASSERT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(dialogs->questions[0], "Bron|\"Su Sirab 1.5 L\" bron edilib. Yenə də başqa alıcıya satılsın?");
    const Records rows = audits("Bron edilmiş mal satıldı");
    ASSERT_EQ(rows.size(), 1u);
    // One row names both holders; the refused first press has left no row of its own.
    EXPECT_EQ(rows[0]["details"], "Su Sirab 1.5 L • bron: Aynur, Rəşad");
}

TEST_F(ReserveWarn, ACashierNeedsACodeOrTheCard) {
    struct Case {
        std::string what;
        std::string code_kind;  // "" none set
        bool card;
        // What the code prompt gives back; nullopt stands for a prompt closed without an answer.
        std::optional<std::string> typed;
        bool approved;
        std::string note;
    };
    // One card serves the whole table; a case that needs it registers it again after the clean-up
    // below.
    const std::string card = varokan::text_of(store().new_admin_card());
    const std::vector<Case> cases = {
        {"nothing set", "", false, std::nullopt, false, "✗ Admin kodu təyin olunmayıb — yalnız Admin sata bilər"},
        {"the card alone, scanned", "", true, card, true, ""},
        {"the card alone, a wrong text", "", true, std::string("1234"), false, "✗ Kod səhvdir"},
        {"the cart-delete code typed", "cartdel", false, std::string("4321"), true, ""},
        {"the cart-delete code set, the card scanned", "cartdel", true, card, true, ""},
        {"the prompt cancelled", "credit", false, std::nullopt, false,
         "Başqa alıcıya satmaq üçün Admin icazəsi lazımdır."},
    };
    reserve("Aynur", 4, 0, 3);
    kassir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so each code and the card are blanked first. Otherwise the
        // 4321 of one case would still be valid in the next.
        for (const char* k : {"credit", "cartdel"}) store().set_pos_code(k, "");
        store().set_return_code("");
        if (!c.code_kind.empty()) store().set_pos_code(c.code_kind, "4321");
        store().set_meta("return_card_hash", "");
        if (c.card) store().set_admin_card(card);
        // An approved case leaves its line behind, and the next add would then start from 2
        // instead of an empty cart.
        window->cart.lines.clear();
        till()._res_map(true);
        dialogs->values = {c.typed};
        std::string note;
        when_warned(till(), [&](ReserveWarning& w) {
            // Copied before the press: an approval destroys the window, and `w` must not be used
            // again until its path is known to exist.
            const std::string path = w.win->path();
            w.sell_other->invoke();
            // An approval has closed the window; a refusal leaves it open with its note.
            if (!ui::window_exists(path)) return;
            note = text(w.note);
            w.cancel->invoke();
        });
        // With 4 of 5 reserved, 1 is free and an add of 2 warns in each case; the add succeeds
        // exactly when the approval did.
        EXPECT_EQ(till()._add_to_cart(su, 2), c.approved);
        if (!c.approved) {
            EXPECT_EQ(note, c.note);
        }
    }
}

TEST_F(ReserveWarn, EveryWayOfCancellingAddsNothingAndGivesTheSearchBack) {
    reserve("Aynur", 4, 0, 3);
    const std::vector<std::pair<std::string, std::function<void(ReserveWarning&)>>> ways = {
        {"the button", [](ReserveWarning& w) { w.cancel->invoke(); }},
        {"Escape", [](ReserveWarning& w) {
             ui::Tk::get().call({"event", "generate", w.win->path(), "<Escape>"});
         }},
        {"the close box", [](ReserveWarning& w) {
             // Asks Tk for the script registered for the close box and runs it, which is what
             // happens when the window manager closes the window.
             ui::Tk::get().eval_script(ui::Tk::get().call({"wm", "protocol", w.win->path(), "WM_DELETE_WINDOW"}));
         }},
    };
    // One read serves all three ways, since a cancelled add changes neither the cart nor the
    // reservations.
    till()._res_map(true);
    for (const auto& [what, way] : ways) {
        SCOPED_TRACE(what);
        when_warned(till(), way);
        EXPECT_FALSE(till()._add_to_cart(su, 2));
        EXPECT_TRUE(line(su).is_null());
        // The focus may move a few events after the add has returned, so the test waits for it
        // instead of checking once.
        EXPECT_TRUE(
            run_until([this] { return ui::Tk::get().call({"focus"}) == page()->search_entry->entry_path(); }));
    }
}

TEST_F(ReserveWarn, TheCartHoldsStillWhileTheWarningWaits) {
    reserve("Aynur", 4, 0, 3);
    till()._res_map(true);
    // Put in before the warning, so that the step and the removal below have a line they could
    // wrongly change.
    ASSERT_TRUE(till()._add_to_cart(plov));
    when_warned(till(), [this](ReserveWarning& w) {
        // A scan that comes meanwhile, a step, a removal and the pay key.
        EXPECT_FALSE(till()._add_to_cart(tea));
        till()._update_cart_qty(plov, 1);
        till()._remove_from_cart(plov);
        till()._checkout();
        EXPECT_EQ(window->cart.lines.size(), 1u);
        EXPECT_DOUBLE_EQ(qty(plov), 1);
        w.picks[0]->invoke();
    });
    ASSERT_TRUE(till()._add_to_cart(su, 2));
    // The queued scan came in after the answered add.
    ASSERT_EQ(window->cart.lines.size(), 3u);
    EXPECT_EQ(varokan::text_of(to_record(window->cart.lines)[1]["product"]["id"]), su);
    EXPECT_EQ(varokan::text_of(to_record(window->cart.lines)[2]["product"]["id"]), tea);
    EXPECT_TRUE(store().query_sales().empty());
}

// A store whose reservation read fails while `down` is set, as a LAN client's without its
// server.
class FlakyStore : public DataStore {
  public:
    using DataStore::DataStore;
    // Counts before it can throw, so failed attempts are included in `reads`.
    Record reserved_map() override {
        ++reads;
        if (down) throw CallError("Serverlə əlaqə yoxdur");
        return DataStore::reserved_map();
    }
    bool down = false;
    int reads = 0;
};

class ReserveMapFailing : public ReserveWarn {
  protected:
    // The path is taken while the first store is still there, and that store is let go before the
    // second opens the same file. The goods made by the base set-up are therefore still in the
    // database.
    void SetUp() override {
        ReserveWarn::SetUp();
        const std::string path = db().db_path();
        window->replace_store(nullptr);
        auto flaky = std::make_unique<FlakyStore>("market", path);
        flaky_ = flaky.get();
        window->replace_store(std::move(flaky));
    }
    // Not owned: the window holds the store, and the pointer is good for as long as the window
    // keeps it.
    FlakyStore* flaky_ = nullptr;
};

TEST_F(ReserveMapFailing, AFailedReadKeepsTheLastGoodMap) {
    const std::string rid = reserve("Aynur", 4, 0, 3);
    ASSERT_TRUE(member(till()._res_map(true), su).is_array());
    flaky_->down = true;
    // The forced read throws inside the store, yet the caller gets the earlier map with its one
    // reservation.
    EXPECT_EQ(member(till()._res_map(true), su).size(), 1u) << "the last good map stays in force";
    int opened = 0;
    when_warned(till(), [&](ReserveWarning& w) {
        ++opened;
        w.cancel->invoke();
    });
    EXPECT_FALSE(till()._add_to_cart(su, 2)) << "the reserved goods are still held";
    EXPECT_EQ(opened, 1);
    // The failed read is tried again at the next checks, but not on every scan.
    const int reads = flaky_->reads;
    // Without the force flag the till answers from what it holds, so the count must not move even
    // though the last read failed.
    till()._res_map();
    EXPECT_EQ(flaky_->reads, reads);
}

TEST_F(ReserveMapFailing, WithNoMapEverReadTheTillSaysSoOnce) {
    reserve("Aynur", 4, 0, 3);
    flaky_->down = true;
    clear_flash();
    EXPECT_TRUE(till()._res_map(true).empty());
    EXPECT_EQ(flash(), "⚠ Bronları yoxlamaq alınmadı — bron edilmiş mallar tanınmır");
    // Emptied so that a repeated message would be seen; the second failure in a row must stay
    // silent.
    clear_flash();
    till()._res_map(true);
    EXPECT_EQ(flash(), "");
    // Once the store answers again, the next forced read brings the reservation in without a
    // restart.
    flaky_->down = false;
    EXPECT_EQ(member(till()._res_map(true), su).size(), 1u);
}

}  // namespace
}  // namespace varokan::app::pos_test
