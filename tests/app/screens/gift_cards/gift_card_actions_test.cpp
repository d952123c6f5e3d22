// The gift cards screen's operations on a real store with the dialogs faked: the check by
// code, voiding, refunding out of the user's own shift, the row actions by status and
// role, making batches with their refusals, the validity setting, and the labels as one
// TSPL job read back from a private print server.
#include "app/screens/gift_cards/gift_card_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/printing.h"
#include "store/clock.h"
#include "tests/app/fake_context.h"
#include "tests/platform/fake_spooler.h"
#include "tests/platform/private_cups.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeContext;

// The username decides which shift counts as the user's own, while the full name is what the store
// writes into its records: "Aysel Quliyeva" comes back from the audit text, the refund move and
// created_by.
const Record ADMIN = {{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}};
const Record CASHIER = {{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Kassir Bir"}};

// The store underneath is real; the dialogs and the hooks only record. A test queues its answers
// or typed values first, calls an action, then compares what was logged with what the store now
// holds.
class GiftActions : public varokan::testing::StoreTest {
  protected:
    // The clock is pinned to noon on 15 March 2025, so expiry dates come out fixed: a validity of
    // six months gives 2025-09-15, and 2025-01-31 is already past. The base setup and open() go
    // first because the lines after them use the store.
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2025, 3, 15, 12, 0, 0));
        ASSERT_TRUE(store->add_user("kassir1", "pass11", "Kassir", "Kassir Bir").is_null());
        ctx.store = store.get();
        hooks.refresh = [this] { ++refreshed; };
        // No window opens here. The hook notes the code and keeps the completion callback, so a
        // test chooses when the sale counts as finished.
        hooks.sell_dialog = [this](const Record& card, std::function<void()> done) {
            sale_windows.push_back(text_of(card["code"]));
            sale_done = std::move(done);
        };
        hooks.history = [this](const std::string& code) { histories.push_back(code); };
        hooks.flash = [this](const std::string& text, const std::string&) { flashes.push_back(text); };
        act_as(ADMIN);
    }
    // Drops the pinned time so that it does not carry over into a test that runs later in the same
    // process.
    void TearDown() override {
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    // The current user lives in two places that must change together: ctx.user, whose role the
    // screen goes by, and the store's actor, whose name goes into its records. Setting just one
    // would test one person's rights while recording another's name.
    void act_as(const Record& user) {
        ctx.user = user;
        store->set_actor(text_of(user["username"]), text_of(user["full_name"]));
    }
    GiftCardActions actions() { return GiftCardActions(ctx, hooks); }
    // The row is inserted directly, so a shift can belong to any username, whoever is acting at
    // the moment.
    void own_shift(const std::string& id, const std::string& username) {
        varokan::testing::insert_shift(*store, id, {{"status", "open"}, {"username", username}});
    }
    // A card made and sold through the store (into shift S-sell of the cashier).
    std::string sold_card(const std::string& method = "Nəğd", double nominal = 100) {
        // One card is asked for, so its code is at index 0. It is made before the actor is
        // blanked, that is, still under the current user.
        const std::string code = text_of(store->gift_create(nominal, 1, "")[0]);
        store->set_actor("", "");
        store->gift_sell(code, method, "Aysel", "0501234567", nullptr, "S-sell", "Kassir Bir");
        // Puts the acting user back after the sale. Without this the rest of the test would go on
        // with an empty actor name in the store.
        act_as(ctx.user);
        return code;
    }
    Record card(const std::string& code) { return store->gift_get(code); }

    FakeContext ctx;
    // This reference binds to a part of ctx, so ctx has to stay declared above it: members are
    // initialised in the order of their declaration.
    varokan::testing::FakeDialogs& dialogs = ctx.fake_dialogs;
    GiftScreenHooks hooks;
    int refreshed = 0;
    std::vector<std::string> sale_windows, histories, flashes;
    // Empty until the sale window hook has run. Calling an empty std::function throws, so a test
    // asserts that it is set before using it.
    std::function<void()> sale_done;
};

TEST_F(GiftActions, CheckFindsTheCardByAnyWritingOfItsCode) {
    varokan::testing::insert_gift_card(*store, "M501234567", 50, 50);
    varokan::testing::insert_gift_card(*store, "M1000000001", 100, 0, {{"status", "new"}});
    // Each entry answers one pass of the loop below. "m50 1234567" loses its space and becomes
    // M501234567, a sold card, so its history opens. The second becomes M990000001, which is not
    // stored, and gives the warning. M1000000001 is unsold and goes to the sale window. The blank
    // text and the missing value do nothing.
    dialogs.values = {std::string("m50 1234567"), std::string("  m99 000 0001 "),
                      std::string("M1000000001"), std::string(""), std::nullopt};
    GiftCardActions a = actions();
    for (int i = 0; i < 5; ++i) a._gift_check_dialog();
    EXPECT_EQ(dialogs.prompts.front(), "🎁 Hədiyyə kartı|Kartı oxudun və ya kodunu yazın:|");
    // The whole list is compared, not just its last entry, so this also shows that the blank and
    // missing inputs opened no history.
    EXPECT_EQ(histories, (std::vector<std::string>{"M501234567"}));
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"warning|Hədiyyə kartı|Kart tapılmadı: M990000001"}));
    EXPECT_EQ(sale_windows, (std::vector<std::string>{"M1000000001"}));
    ASSERT_TRUE(sale_done);
    sale_done();  // a completed sale refills the table
    EXPECT_EQ(refreshed, 1);
}

TEST_F(GiftActions, VoidAsksFirstAndOnlyAnUnsoldCardGoes) {
    own_shift("S-sell", "kassir1");
    const std::string unsold = text_of(store->gift_create(100, 1, "")[0]);
    const std::string sold = sold_card();
    GiftCardActions a = actions();
    // Only the first answer declines. After that the outcome depends on the status of the card and
    // not on the dialog.
    dialogs.answers = {false, true, true};
    a._gift_void(unsold);  // no: nothing
    EXPECT_EQ(card(unsold)["status"], "new");
    a._gift_void(sold);
    EXPECT_EQ(dialogs.messages.back(), "warning|Hədiyyə kartı|Yalnız satılmamış kart ləğv edilir");
    EXPECT_EQ(card(sold)["status"], "sold");
    // Neither a declined question nor a refusal refills the table; the void that succeeds below
    // brings the count to 1.
    EXPECT_EQ(refreshed, 0);
    a._gift_void(unsold);
    EXPECT_EQ(dialogs.questions.back(),
              "Ləğv et|" + unsold + " — satılmamış kart ləğv edilsin (itib / zədələnib)?");
    EXPECT_EQ(card(unsold)["status"], "void");
    // Exactly one entry is expected, so the declined and the refused attempts wrote nothing under
    // this title.
    EXPECT_EQ(audit_details("Hədiyyə kartı ləğv edildi"), (Texts{unsold + " — Aysel Quliyeva"}));
    EXPECT_EQ(refreshed, 1);

    // A cashier who reaches the action anyway (another till, an old screen) is refused.
    const std::string other = text_of(store->gift_create(100, 1, "")[0]);
    // The card is unsold, so its status would allow the void; the refusal comes from the role
    // alone.
    act_as(CASHIER);
    actions()._gift_void(other);
    EXPECT_EQ(dialogs.messages.back(),
              "warning|Hədiyyə kartı|Kartı ləğv etmək və pulunu qaytarmaq yalnız administratora icazəlidir.");
    EXPECT_EQ(card(other)["status"], "new");
}

TEST_F(GiftActions, RefundPaysOutOfTheUsersOwnShiftByTheCardsMethod) {
    // The only open shift is the cashier's while the admin is acting, and that is what the first
    // refund attempt runs into.
    own_shift("S-sell", "kassir1");
    const std::string by_card = sold_card("Kart");
    const std::string by_cash = sold_card("Nəğd");
    GiftCardActions a = actions();

    // Another user's open shift is no shift of one's own: nothing asked, nothing changed.
    a._gift_unsell(by_card);
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{
                                    "warning|Növbə|Pulu qaytarmaq üçün növbə açın (pul kassadan çıxır)."}));
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(card(by_card)["status"], "sold");

    own_shift("S-admin", "admin1");
    // The same card is tried twice: the no must leave it sold, and the yes then voids it.
    dialogs.answers = {false, true};
    a._gift_unsell(by_card);
    EXPECT_EQ(dialogs.questions.back(),
              "Pulu qaytar|" + by_card + " — 100.00 ₼\n\nMüştəriyə pul (Kart) qaytarılsın, kart ləğv edilsin?");
    EXPECT_EQ(card(by_card)["status"], "sold");
    a._gift_unsell(by_card);
    EXPECT_EQ(card(by_card)["status"], "void");
    EXPECT_EQ(card(by_card)["balance"], 0.0);
    const Record move = store->gift_moves(by_card).back();
    EXPECT_EQ(move["kind"], "unsell");
    EXPECT_EQ(move["method"], "Kart");
    // The card was sold into S-sell, but the refund is booked in the open shift of the user who
    // pays it, because that is the till the money leaves.
    EXPECT_EQ(move["shift_id"], "S-admin");
    EXPECT_EQ(move["user"], "Aysel Quliyeva");
    EXPECT_EQ(refreshed, 1);

    // A card sold without a method is paid back in cash; an unknown card does nothing.
    sql("UPDATE gift_cards SET sold_method = '' WHERE code = ?", {by_cash});
    a._gift_unsell(by_cash);
    EXPECT_NE(dialogs.questions.back().find("Müştəriyə pul (Nəğd)"), std::string::npos);
    EXPECT_EQ(store->gift_moves(by_cash).back()["method"], "Nəğd");
    // The number of questions is noted first, so the check below shows that an unknown code ends
    // before anything is asked.
    const size_t asked = dialogs.questions.size();
    a._gift_unsell("M1009999999");
    EXPECT_EQ(dialogs.questions.size(), asked);
}

TEST_F(GiftActions, RefundTakesAnExpiredUnspentCardButNotASpentOne) {
    own_shift("S-admin", "admin1");
    // Unspent is judged with a small tolerance. Against a nominal of 100, a balance short by 0.003
    // is still refunded, while one short by 0.005 counts as spent. The first case has a full
    // balance and a past expiry date, so expiry alone does not block a refund.
    const struct {
        double balance;
        std::string expires, message;  // message: "" refunded
    } cases[] = {
        {100, "2025-01-31", ""},
        {99.997, "", ""},
        {99.995, "", "warning|Hədiyyə kartı|Kartdan istifadə olunub — pulu qaytarmaq olmaz"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Gives every case its own card, M1000000010 to M1000000012, so the status left by one
        // case cannot affect the next.
        const std::string code = "M10000000" + std::to_string(10 + n++);
        varokan::testing::insert_gift_card(*store, code, 100, c.balance, {{"expires", c.expires}});
        dialogs.messages.clear();
        // No answers are queued in this test, yet the first two cards end up void, so the fake
        // dialog takes an unqueued question as a yes.
        actions()._gift_unsell(code);
        EXPECT_EQ(text_of(card(code)["status"]), c.message.empty() ? "void" : "sold") << code;
        EXPECT_EQ(dialogs.messages.empty() ? "" : dialogs.messages.back(), c.message) << code;
    }
}

TEST_F(GiftActions, RowActionsFollowTheStatusAndTheRole) {
    GiftCardActions admin = actions();
    // The map from code to row is filled by hand and no such cards are in the store, so the
    // conditions are shown to read the status from this map.
    admin._gift_rows = {{"N", {{"status", "new"}}},
                        {"S", {{"status", "sold"}}},
                        {"U", {{"status", "used"}}},
                        {"V", {{"status", "void"}}}};
    // Builds the menu as a user would see it for one row: an action without a condition is always
    // listed, one with a condition only when it holds for the code.
    const auto menu = [](GiftCardActions& a, const std::string& code) {
        std::string out;
        for (const auto& act : a.row_actions())
            if (!act.condition || act.condition(code)) out += act.title + "|";
        return out;
    };
    EXPECT_EQ(menu(admin, "N"), "📜  Tarixçə|💳  Sat|🏷  Etiket çap|🗑  Ləğv et|");
    EXPECT_EQ(menu(admin, "S"), "📜  Tarixçə|🏷  Etiket çap|🧾  Qəbz çap|↩  Pulu qaytar|");
    EXPECT_EQ(menu(admin, "U"), "📜  Tarixçə|🏷  Etiket çap|🧾  Qəbz çap|");
    EXPECT_EQ(menu(admin, "V"), "📜  Tarixçə|🏷  Etiket çap|");
    EXPECT_EQ(menu(admin, "gone"), "📜  Tarixçə|🏷  Etiket çap|");  // a code the map lacks

    std::string bar;
    // A star marks a button that has a colour of its own. Only the refund and the void have one,
    // the two actions that end a card.
    for (const auto& b : admin.row_buttons()) bar += b.text + (b.color.empty() ? "" : "*") + "|";
    EXPECT_EQ(bar, "📜  Tarixçə|💳  Sat|🏷  Etiket çap|🧾  Qəbz çap|↩  Pulu qaytar*|🗑  Ləğv et*|");

    act_as(CASHIER);
    GiftCardActions cashier = actions();
    cashier._gift_rows = admin._gift_rows;
    EXPECT_EQ(menu(cashier, "N"), "📜  Tarixçə|💳  Sat|🏷  Etiket çap|");
    EXPECT_EQ(menu(cashier, "S"), "📜  Tarixçə|🏷  Etiket çap|🧾  Qəbz çap|");
    bar.clear();
    // The buttons depend on the role but not on the row: the admin gets all six, the cashier gets
    // the list without refund and void.
    for (const auto& b : cashier.row_buttons()) bar += b.text + "|";
    EXPECT_EQ(bar, "📜  Tarixçə|💳  Sat|🏷  Etiket çap|🧾  Qəbz çap|");

    // "Sat" on a card that cannot be fetched does nothing; on an unsold one it opens the window.
    varokan::testing::insert_gift_card(*store, "M1000000001", 100, 0, {{"status", "new"}});
    cashier.sell("M1000000099");
    cashier.sell("M1000000001");
    EXPECT_EQ(sale_windows, (std::vector<std::string>{"M1000000001"}));
}

// Plain data, so no store fixture is needed. The typed phone survives the first pick because that
// customer's phone is empty; the second pick has one and replaces it.
TEST(GiftBuyer, APickedCustomerReplacesTheNameAndAPhoneOnlyWhenItHasOne) {
    GiftBuyer b{nullptr, "yazılan ad", "0501112233"};
    gift_buyer_picked(b, Record{{"id", "c1"}, {"name", "Aysel"}, {"phone", ""}});
    EXPECT_EQ(b.id, "c1");
    EXPECT_EQ(b.name, "Aysel");
    EXPECT_EQ(b.phone, "0501112233");
    gift_buyer_picked(b, Record{{"id", "c2"}, {"name", "Rauf"}, {"phone", "0559998877"}});
    EXPECT_EQ(b.id, "c2");
    EXPECT_EQ(b.phone, "0559998877");
}

TEST_F(GiftActions, BatchRefusalsShowInTheErrorLineAndMakeNothing) {
    const char* const nominal = "✗ Nominal tam ədəd olmalıdır (məs. 100)";
    const char* const bad_count = "✗ Say 1 ilə 500 arasında olmalıdır";
    // The nominal must be a whole number below some upper limit: "150,5" and "100000" are both
    // refused. The count must lie in 1 to 500, and a blank or a word is refused like 0 and 501.
    const struct {
        std::string choice, other, count, error;
    } cases[] = {
        {"Başqa", "", "10", nominal},     {"Başqa", "150,5", "10", nominal},
        {"Başqa", "abc", "10", nominal},  {"Başqa", "100000", "1", nominal},
        {"100", "", "0", bad_count},      {"100", "", "", bad_count},
        {"100", "", "abc", bad_count},    {"100", "", "501", bad_count},
        {"Başqa", "-5", "abc", nominal},  // both wrong: the nominal's message
    };
    GiftCardActions a = actions();
    for (const auto& c : cases)
        EXPECT_EQ(a.create_cards(c.choice, c.other, c.count, false), c.error) << c.other << "/" << c.count;
    EXPECT_EQ(count("gift_cards"), 0);
    EXPECT_EQ(refreshed, 0);

    // The other amount counts only with "Başqa"; a count of 2,9 makes 2; no labels asked.
    EXPECT_EQ(a.create_cards("Başqa", "250", "2,9", false), "");
    // 150 is picked from the list, so the 999 left in the other field is ignored and the code
    // begins with M150.
    EXPECT_EQ(a.create_cards("150", "999", "1", false), "");
    // A code is M, the nominal, then seven more characters, one for each underscore. The pattern
    // therefore ties the prefix to the amount: 250 gives M250 plus seven.
    EXPECT_EQ(count("gift_cards WHERE code LIKE 'M250_______' AND nominal = 250 AND status = 'new'"), 2);
    EXPECT_EQ(count("gift_cards WHERE code LIKE 'M150_______'"), 1);
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(flashes, (std::vector<std::string>{"🎁 2 kart yaradıldı", "🎁 1 kart yaradıldı"}));
    EXPECT_EQ(text_of(store->conn().scalar("SELECT created_by FROM gift_cards LIMIT 1")), "Aysel Quliyeva");
}

TEST_F(GiftActions, ValidityOfCardsSoldFromNowOn) {
    // The setting is kept as a number of months in text form, and "18" is shown as "18 ay".
    store->set_meta("gift_expiry_months", "18");
    GiftCardActions a = actions();
    EXPECT_EQ(a.validity_text(), "18 ay");
    // Unlimited validity is stored as "0", and a card sold under it gets an empty expiry instead
    // of a date.
    a.set_exp("Daimi");
    EXPECT_EQ(store->get_meta("gift_expiry_months"), "0");
    EXPECT_EQ(a.validity_text(), "Daimi");
    EXPECT_EQ(flashes.back(), "Yeni satılan kartların müddəti: daimi");
    own_shift("S-sell", "kassir1");
    EXPECT_EQ(card(sold_card())["expires"], "");
    a.set_exp("6 ay");
    // The setting is read when a card is sold: 15 March 2025 plus six months is 15 September.
    EXPECT_EQ(card(sold_card())["expires"], "2025-09-15");
}

TEST_F(GiftActions, LabelsWithoutAPrinterOrCardsTellOrDoNothing) {
    varokan::testing::FakeSpooler spooler;
    ctx.platform_parts.spooler = &spooler;
    GiftCardActions a = actions();
    a._gift_labels({"M1009999999"});  // no card: no job and no message
    EXPECT_TRUE(dialogs.messages.empty());
    // A batch with labels: the cards stay though the job fails for want of a printer.
    EXPECT_EQ(a.create_cards("100", "", "3", true), "");
    EXPECT_EQ(count("gift_cards"), 3);
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"warning|Etiket|Çap alınmadı: Etiket printeri seçilməyib (Parametrlər → "
                                        "Etiket çapı).\n\nEtiket printerini Parametrlərdə yoxlayın."}));
    EXPECT_TRUE(spooler.jobs.empty());
    // Unticked: the cards are made and no job is sent.
    store->set_meta("label_printer", "Xprinter");
    EXPECT_EQ(a.create_cards("100", "", "2", false), "");
    EXPECT_EQ(count("gift_cards"), 5);
    EXPECT_TRUE(spooler.jobs.empty());
    // The unknown code comes first, so this also shows that it is skipped without stopping the
    // labels after it.
    a._gift_labels({"M1009999999", text_of(store->conn().scalar("SELECT code FROM gift_cards LIMIT 1"))});
    ASSERT_EQ(spooler.jobs.size(), 1u);  // the one card that exists
    EXPECT_EQ(spooler.jobs[0].printer, "Xprinter");
}

// A batch and its labels on a label printer of a private print server: one TSPL job of one
// label per card, in the order made, each with the title, the face value and the code.
TEST_F(GiftActions, ABatchPrintsOneGiftLabelPerCardAsOneJob) {
    using namespace varokan::testing;
    if (find_program("cupsd").empty() || find_program("lpadmin").empty()) GTEST_SKIP() << "no cupsd";
    if (geteuid() != 0) GTEST_SKIP() << "the private print server needs root";
    PrivateCups cups;
    // The spooler is declared after the server it talks to, so it is destroyed first.
    std::unique_ptr<platform::Spooler> spooler = platform::make_system_spooler(3000, cups.socket());
    ASSERT_TRUE(cups.wait_ready(*spooler)) << cups.log();
    // The queue's device writes what it receives to label.bin. The queue name must equal the
    // label_printer setting below, and -E after -p enables the queue and lets it accept jobs.
    ASSERT_EQ(cups.lpadmin({"-p", "Etiket", "-v", "capture:" + cups.file("label.bin").string(), "-E"}), 0);
    ctx.platform_parts.spooler = spooler.get();
    store->set_meta("label_printer", "Etiket");
    store->set_meta("label_w", "58");
    store->set_meta("label_h", "40");
    // The label prints this name in plain capitals: ü, ə and ş become U, E and S, which gives
    // GUNES MARKET.
    store->set_meta("business_name", "Günəş Market");

    GiftCardActions a = actions();
    ASSERT_EQ(a.create_cards("Başqa", "250", "3", true), "");
    // Printing goes on in the server after create_cards returns, so the test waits for the file
    // instead of reading it at once.
    const std::string job = wait_for_file(cups.file("label.bin"));
    ASSERT_FALSE(job.empty());
    EXPECT_EQ(job.rfind("SIZE 58 mm,40 mm\r\n", 0), 0u) << job.substr(0, 80);
    size_t labels = 0;
    // Each label ends in its own print command, so counting the commands counts the labels.
    for (size_t at = job.find("PRINT 1,1"); at != std::string::npos; at = job.find("PRINT 1,1", at + 1)) ++labels;
    EXPECT_EQ(labels, 3u);
    // Each card's code as a barcode, in the order the store made them.
    size_t last = 0;
    // Ordering by rowid gives the order of insertion. Each quoted code must be found further on in
    // the job than the one before it.
    for (const Record& r : store->conn().query("SELECT code FROM gift_cards ORDER BY rowid")) {
        const size_t at = job.find("\"" + text_of(r["code"]) + "\"");
        ASSERT_NE(at, std::string::npos) << text_of(r["code"]);
        EXPECT_GT(at, last);
        last = at;
    }
    EXPECT_NE(job.find("HEDIYYE KARTI"), std::string::npos);
    EXPECT_NE(job.find("GUNES MARKET"), std::string::npos) << job;
    EXPECT_NE(job.find("250 AZN"), std::string::npos);
    EXPECT_EQ(flashes.back(), "🏷 3 kart etiketi çapa göndərildi");
    EXPECT_TRUE(dialogs.messages.empty());
    // The kind was the job's own: nothing was stored.
    EXPECT_EQ(text_of(store->get_meta("label_kind", "")), "");
}

}  // namespace
}  // namespace varokan::app
