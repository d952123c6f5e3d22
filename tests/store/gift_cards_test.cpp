// Gift cards: issuing batches, selling into a shift's drawer, taking back, voiding, the
// check before a card pays, and the gift-cards screen's list, history and figures.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "store/guarded_meta.h"
#include "store/clock.h"
#include "store/gift_card_use.h"
#include "store/text_fold.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Sets the pretend clock, at noon unless an hour is given. A later call replaces the earlier time,
// which is how tests let hours or days pass between steps.
void today(int y, int m, int d, int h = 12) { set_fake_now(local_time(y, m, d, h, 0, 0)); }

// Opens a market store on 15 March 2025 and offers two ways to get a card: issue and sold go
// through the store's own methods, while card_row writes a row in a chosen state. Results are read
// back with row for the table, drawer for a shift's money and codes_of for lists.
class GiftCards : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        today(2025, 3, 15);
        // S1 takes the money in most sales here, and S0 is there to be refused as closed. The
        // tests also use S9, an id for which no shift is inserted.
        shift("S1", "open");
        shift("S0", "closed");
    }
    void shift(const std::string& id, const std::string& status) {
        insert_shift(*store, id, {{"opened_at", "2025-03-15T08:00:00"}, {"status", status}});
    }
    // A card put straight into the table, in any state.
    void card_row(const std::string& code, const std::string& status, double balance,
                  double nominal = 100, const std::string& sold_method = "",
                  const std::string& expires = "") {
        // The order of the two amounts differs: card_row takes the balance first and
        // insert_gift_card the nominal first. No move is written, so such a card adds nothing to a
        // shift's drawer.
        insert_gift_card(*store, code, nominal, balance,
                         {{"status", status}, {"sold_method", sold_method}, {"expires", expires}});
    }
    std::string issue(double nominal = 100) {
        // gift_create returns an array of codes even for a single card, hence the [0].
        return store->gift_create(nominal, 1, "Aygün")[0].get<std::string>();
    }
    // Issues a card of 100 and sells it into S1, so it leaves one "sell" move behind that later
    // counts must include.
    std::string sold(const std::string& method = "Nəğd") {
        const std::string code = issue();
        store->gift_sell(code, method, "Aysel", "", nullptr, "S1", "Kassir Bir");
        return code;
    }
    // Reads the table directly, so a test sees what was stored and not merely what a method
    // returned.
    Record row(const std::string& code) {
        return store->conn().query_one("SELECT * FROM gift_cards WHERE code = ?", {code});
    }
    // Picks the gift-card figures out of a shift's summary. Money paid back is taken off the sums,
    // so they can go below zero, while the count covers sales only.
    Record drawer(const std::string& shift_id) {
        const Record s = store->shift_summary(
            store->conn().query_one("SELECT * FROM shifts WHERE id = ?", {shift_id}));
        return {{"cash", s["gift_sold_cash"]},
                {"card", s["gift_sold_card"]},
                {"count", s["gift_sold_count"]}};
    }
    static Texts codes_of(const Record& list) {
        Texts out;
        for (const Record& r : list) out.push_back(r["code"]);
        return out;
    }
};

// ---- codes ----

TEST_F(GiftCards, CodesAreNormalisedAndRecognised) {
    const struct {
        Record typed;
        std::string norm;
    } norms[] = {{" m100 123 4567 ", "M1001234567"},
                 {nullptr, ""},
                 {"", ""},
                 {"m100\t12", "M100\t12"}};  // only the space character goes from inside
    for (const auto& c : norms) EXPECT_EQ(DataStore::gift_norm(c.typed), c.norm) << c.typed;

    // The shortest form that passes is M with eight digits. Spaces round the code are ignored but
    // one inside is refused, although gift_norm would remove it.
    const struct {
        Record typed;
        bool looks;
    } looks[] = {{"m1001234567", true}, {" M12345678 ", true}, {"M100 1234567", false},
                 {"M1234567", false},   {"X12345678", false},  {"M1234567A", false},
                 {"", false},           {nullptr, false}};
    for (const auto& c : looks) EXPECT_EQ(DataStore::gift_looks(c.typed), c.looks) << c.typed;

    const std::string code = issue();
    // The first four characters are "M100", so this is the code as a person might type it, with a
    // gap after the nominal and spaces at both ends.
    const std::string typed = " " + code.substr(0, 4) + " " + code.substr(4) + " ";
    EXPECT_EQ(store->gift_get(typed)["code"], code);
    EXPECT_TRUE(store->gift_get("M1009999999x").is_null());
}

// ---- the check before a card pays ----

TEST_F(GiftCards, UsableCheckTakesTheFirstReasonThatHolds) {
    // The date is fixed because the last cases lie on either side of it: a card that expires on
    // 2025-03-01 still pays on that day.
    today(2025, 3, 1);
    // The order shows in cards with several faults: the unsold and the void card are also long
    // expired, yet the status is what gets reported. A balance of 0.004 counts as nothing and
    // 0.005 as money.
    const struct {
        Record card;
        std::string reason;
    } cases[] = {
        {nullptr, "Hədiyyə kartı tapılmadı"},
        {{{"status", "new"}, {"balance", 0}, {"expires", "2020-01-01"}}, "Bu kart hələ satılmayıb"},
        {{{"status", "void"}, {"balance", 50}, {"expires", "2020-01-01"}}, "Bu kart ləğv edilib"},
        {{{"status", "used"}, {"balance", 0}}, "Kartın məbləği tam istifadə olunub"},
        {{{"status", "sold"}, {"balance", 0.004}}, "Kartın məbləği tam istifadə olunub"},
        {{{"status", "sold"}, {"balance", 0.005}, {"expires", ""}}, ""},
        {{{"status", "sold"}, {"balance", 5}, {"expires", "2025-03-01"}}, ""},
        {{{"status", "sold"}, {"balance", 5}, {"expires", "2025-02-28"}},
         "Kartın müddəti bitib (28.02.2025)"},
    };
    for (const auto& c : cases) EXPECT_EQ(gift_usable_error(c.card), c.reason) << c.card;
    // One day later the same card is refused, so the expiry date is the last day of use.
    today(2025, 3, 2);
    EXPECT_EQ(gift_usable_error({{"status", "sold"}, {"balance", 5}, {"expires", "2025-03-01"}}),
              "Kartın müddəti bitib (01.03.2025)");
}

// ---- issuing ----

TEST_F(GiftCards, IssueRefusesBadNominalsAndCountsAndWritesNothing) {
    const char* const bad_nominal = "Nominal tam ədəd olmalıdır (məs. 100)";
    const char* const bad_count = "Say 1 ilə 500 arasında olmalıdır";
    // A nominal that is not a number has its own message, apart from a number that is out of range
    // or not whole. The count's text "2.5" is refused here, while the number 2.9 is cut to 2 in
    // the next test.
    const struct {
        Record nominal, count;
        std::string message;
    } cases[] = {
        {100.5, 1, bad_nominal},
        {0, 1, bad_nominal},
        {-5, 1, bad_nominal},
        {100000, 1, bad_nominal},
        {100.5, 0, bad_nominal},  // the nominal is checked first
        {"abc", 1, "Məbləğ rəqəmlə yazılmalıdır"},
        {nullptr, 1, "Məbləğ rəqəmlə yazılmalıdır"},
        {100, 0, bad_count},
        {100, 501, bad_count},
        {100, -1, bad_count},
        {100, "2.5", "Tam ədəd düzgün yazılmayıb: '2.5'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { store->gift_create(c.nominal, c.count, "Aygün"); }), c.message)
            << c.nominal << " × " << c.count;
    // The count must be zero after the whole loop, so no refused call left a card behind, not even
    // one with a good nominal and a bad count.
    EXPECT_EQ(count("gift_cards"), 0);
    EXPECT_TRUE(audit_details("Hədiyyə kartı yaradıldı").empty());
}

TEST_F(GiftCards, IssueMakesABatchOfUniqueCodesOfTheNominal) {
    today(2025, 3, 15, 9);
    // The nominal is rounded to two decimals before the whole-number check, so 100.004 passes as
    // 100 while 100.5 is refused. The count 2.9 becomes 2.
    const Record codes = store->gift_create(" 100.004 ", 2.9, "Aygün");
    ASSERT_EQ(codes.size(), 2u);
    for (const Record& code : codes) {
        EXPECT_TRUE(std::regex_match(code.get<std::string>(), std::regex("M100[0-9]{7}")));
        const Record r = row(code);
        EXPECT_EQ(r["nominal"], 100.0);
        // An unsold card holds no money. The balance is filled from the nominal at the sale.
        EXPECT_EQ(r["balance"], 0.0);
        EXPECT_EQ(r["status"], "new");
        EXPECT_EQ(r["created_at"], "2025-03-15T09:00:00");
        EXPECT_EQ(r["created_by"], "Aygün");
        EXPECT_TRUE(r["sold_at"].is_null());
    }
    EXPECT_EQ(audit_details("Hədiyyə kartı yaradıldı"), Texts{"2 ədəd × 100 ₼ — Aygün"});

    // The run of 7 digits keeps its leading zeros whatever the nominal's length.
    for (const auto& [face, length] : {std::pair{5, 9u}, std::pair{99999, 13u}})
        for (const Record& code : store->gift_create(face, 20))
            EXPECT_EQ(code.get<std::string>().size(), length) << code;

    // 500 is the largest batch allowed, which gives repeated codes the best chance to appear. The
    // set drops duplicates, so its size must equal the batch.
    const Record batch = store->gift_create(300, 500);
    std::set<std::string> distinct;
    for (const Record& code : batch) distinct.insert(code);
    EXPECT_EQ(distinct.size(), 500u);
    // The batch is found by its nominal and the empty maker's name, since no name was passed, and
    // its cards must share a single creation time.
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(DISTINCT created_at) FROM gift_cards "
                                   "WHERE nominal = 300 AND created_by = ''"),
              1);
}

TEST_F(GiftCards, EachOfferedNominalIssuesCardsOfItsValue) {
    // The exact list is pinned, so a change to the offered values has to be made here as well.
    EXPECT_EQ(std::vector<int>(DataStore::GIFT_NOMINALS.begin(), DataStore::GIFT_NOMINALS.end()),
              (std::vector<int>{100, 150, 300, 500}));
    for (int face : DataStore::GIFT_NOMINALS) {
        const std::string code = issue(face);
        // The nominal stands in the code between M and the seven digits, so a card of 150 starts
        // with M150.
        EXPECT_TRUE(std::regex_match(code, std::regex("M" + std::to_string(face) + "[0-9]{7}")))
            << code;
        EXPECT_EQ(row(code)["nominal"], static_cast<double>(face));
    }
}

// ---- selling ----

TEST_F(GiftCards, SaleRefusalsComeInOrderAndWriteNothing) {
    card_row("M1000000001", "sold", 100);
    card_row("M1000000002", "used", 0);
    card_row("M1000000003", "void", 0);
    card_row("M1000000004", "new", 0);
    // The card's state is checked before the shift: the void card without a shift is still
    // reported as void. A used card gets the same answer as a sold one, and "m100 0000002" shows
    // that typed codes are normalised first.
    const struct {
        std::string code;
        Record shift;
        std::string message;
    } cases[] = {
        {"M1009999999", "S1", "Hədiyyə kartı tapılmadı"},
        {"M1000000001", "S1", "Bu kart artıq satılıb"},
        {"m100 0000002", "S1", "Bu kart artıq satılıb"},
        {"M1000000003", "S1", "Bu kart ləğv edilib"},
        {"M1000000003", nullptr, "Bu kart ləğv edilib"},
        {"M1000000004", nullptr, "Növbə bağlıdır — kartı satmaq üçün növbə açın"},
        {"M1000000004", "", "Növbə bağlıdır — kartı satmaq üçün növbə açın"},
        // A closed or unknown shift has no drawer that could count the money.
        {"M1000000004", "S0", "Növbə bağlıdır — kartı satmaq üçün növbə açın"},
        {"M1000000004", "S9", "Növbə bağlıdır — kartı satmaq üçün növbə açın"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] {
                      store->gift_sell(c.code, "Nəğd", "Aysel", "", nullptr, c.shift, "Kassir");
                  }),
                  c.message)
            << c.code << " " << c.shift;
    // The good card is still for sale after four refusals over the shift, and no move was recorded
    // that a drawer would count.
    EXPECT_EQ(row("M1000000004")["status"], "new");
    EXPECT_EQ(count("gift_card_moves"), 0);
    EXPECT_TRUE(audit_details("Hədiyyə kartı satıldı").empty());
}

TEST_F(GiftCards, SaleStoresTheBuyerAndTakesTheMoneyIntoTheShift) {
    // 14:00 is set before the card is issued, and the sale and its move must carry this same time.
    today(2025, 3, 15, 14);
    const std::string code = issue(150);
    const Record card = store->gift_sell(code, "Kart", "  Aysel Məmmədova ", " 0501234567 ",
                                         nullptr, "S1", "Kassir Bir", "  ad günü ");
    // The returned card is compared with the stored row, so the checks that follow hold for both.
    EXPECT_EQ(card, row(code));
    EXPECT_EQ(card["status"], "sold");
    EXPECT_EQ(card["balance"], 150.0);
    EXPECT_EQ(card["sold_at"], "2025-03-15T14:00:00");
    EXPECT_EQ(card["sold_shift_id"], "S1");
    EXPECT_EQ(card["sold_method"], "Kart");
    EXPECT_EQ(card["sold_by"], "Kassir Bir");
    EXPECT_TRUE(card["customer_id"].is_null());
    EXPECT_EQ(card["customer_name"], "Aysel Məmmədova");
    EXPECT_EQ(card["customer_phone"], "0501234567");
    EXPECT_EQ(card["note"], "ad günü");
    EXPECT_EQ(card["expires"], "2026-03-15");  // 12 months unless set otherwise

    // One sale writes one move. Its sale_id stays null because selling a card is not a sale of
    // goods.
    const Record moves = store->gift_moves(code);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["kind"], "sell");
    EXPECT_EQ(moves[0]["amount"], 150.0);
    EXPECT_EQ(moves[0]["method"], "Kart");
    EXPECT_TRUE(moves[0]["sale_id"].is_null());
    EXPECT_EQ(moves[0]["shift_id"], "S1");
    EXPECT_EQ(moves[0]["user"], "Kassir Bir");
    EXPECT_EQ(moves[0]["created_at"], "2025-03-15T14:00:00");
    EXPECT_EQ(audit_details("Hədiyyə kartı satıldı"),
              Texts{code + " • 150 ₼ • Kart • Aysel Məmmədova — Kassir Bir"});

    // Only the exact word "Kart" is a bank card; the drawer counts each by its method.
    const std::string plain = issue();
    // In lower case the word is not recognised and the money counts as cash, which gives the split
    // below: 150 by bank card, 100 in cash, two cards sold.
    store->gift_sell(plain, "kart", "", "", nullptr, "S1");
    EXPECT_EQ(drawer("S1"), (Record{{"cash", 100.0}, {"card", 150.0}, {"count", 2}}));
    // A missing buyer is shown as a dash, while a missing cashier leaves nothing after the last
    // dash, so the text ends in a space.
    EXPECT_EQ(audit_details("Hədiyyə kartı satıldı").back(),
              plain + " • 100 ₼ • Nəğd • — — ");

    // Selling again is refused and takes no money in a second time.
    EXPECT_EQ(refusal([&] { store->gift_sell(code, "Kart", "", "", nullptr, "S1"); }),
              "Bu kart artıq satılıb");
    // Two cards were sold, so two moves stand and the refused third call added none.
    EXPECT_EQ(count("gift_card_moves"), 2);
}

TEST_F(GiftCards, SaleFillsAnEmptyNameAndPhoneFromTheChosenCustomer) {
    sql("INSERT INTO customers(id, name, phone, created_at) VALUES "
        "('c1', 'Nərmin Əliyeva', '0557654321', '2025-01-01T10:00:00'), "
        "('c2', 'Telefonsuz', '', '2025-01-01T10:00:00')");
    // What is typed wins over the customer's record, and each of the two fields is filled on its
    // own. A phone of spaces counts as empty, so the second case keeps the typed name but takes
    // the stored phone.
    const struct {
        Record name, phone, cid;
        std::string want_name, want_phone;
    } cases[] = {
        {"", "", "c1", "Nərmin Əliyeva", "0557654321"},
        {"Aysel", "   ", "c1", "Aysel", "0557654321"},
        {"", "0501112233", "c2", "Telefonsuz", "0501112233"},
        {"", "", "c2", "Telefonsuz", ""},
        {"", "", "gone", "", ""},  // the id is kept though no customer has it
    };
    for (const auto& c : cases) {
        // A card can be sold only once, so each case issues a new one.
        const Record card = store->gift_sell(issue(), "Nəğd", c.name, c.phone, c.cid, "S1");
        EXPECT_EQ(card["customer_name"], c.want_name) << c.cid;
        EXPECT_EQ(card["customer_phone"], c.want_phone) << c.cid;
        EXPECT_EQ(card["customer_id"], c.cid);
    }
}

TEST_F(GiftCards, ExpiryMonthsReadTheSettingForgivingly) {
    EXPECT_EQ(store->gift_expiry_months(), 12);  // nothing stored yet
    // Unreadable text and fractions fall back to 12 months, but an empty value and a negative one
    // give 0. A stored empty value thus differs from a key that was not stored at all, which gives
    // 12.
    const struct {
        std::string stored;
        int64_t months;
    } cases[] = {{"abc", 12}, {"", 0},    {"-3", 0}, {" 6 ", 6},
                 {"6.5", 12}, {"24", 24}, {"+2", 2}, {"0", 0}};
    for (const auto& c : cases) {
        store->set_meta("gift_expiry_months", c.stored);
        EXPECT_EQ(store->gift_expiry_months(), c.months) << c.stored;
    }
}

TEST_F(GiftCards, SoldCardsExpireWholeMonthsLaterOnTheLastDayThatExists) {
    // 0 months means that the card has no end date. One month from 31 January ends on the 28th, or
    // the 29th in 2024, and does not run over into March. The huge value does not fit in 64 bits
    // and must end at the last four-digit year, not overflow.
    const struct {
        std::string months;
        int y, m, d;
        std::string expires;
    } cases[] = {
        {"0", 2025, 1, 31, ""},
        {"1", 2025, 1, 31, "2025-02-28"},
        {"1", 2024, 1, 31, "2024-02-29"},
        {"12", 2024, 2, 29, "2025-02-28"},
        {"3", 2025, 11, 15, "2026-02-15"},
        {"24", 2025, 12, 31, "2027-12-31"},
        {"99999999999999999999", 2025, 3, 15, "9999-12-31"},
    };
    for (const auto& c : cases) {
        store->set_meta("gift_expiry_months", c.months);
        // The clock is moved before the sale because the months are counted from the day of
        // selling. The shift stays open whatever the date, so S1 serves for each case.
        today(c.y, c.m, c.d);
        const Record card = store->gift_sell(issue(), "Nəğd", "", "", nullptr, "S1");
        EXPECT_EQ(card["expires"], c.expires) << c.months << " from " << c.y << "-" << c.m;
    }
}

// ---- taking back ----

TEST_F(GiftCards, TakeBackRefusalsComeInOrderAndWriteNothing) {
    card_row("M1000000001", "new", 0);
    card_row("M1000000002", "used", 0);
    card_row("M1000000003", "void", 0);
    card_row("M1000000004", "sold", 99.99);
    card_row("M1000000005", "sold", 100);
    const char* const only_sold = "Yalnız satılmış kartın pulu qaytarıla bilər";
    const char* const no_shift = "Növbə bağlıdır — pulu qaytarmaq üçün növbə açın";
    // The checks run in the order status, balance, shift: the card with 99.99 left is refused as
    // used even though no shift is given. An unknown code gets the same message as a card that is
    // not sold.
    const struct {
        std::string code;
        Record shift;
        std::string message;
    } cases[] = {
        {"M1009999999", "S1", only_sold},
        {"M1000000001", "S1", only_sold},
        {"M1000000002", "S1", only_sold},
        {"M1000000003", "S1", only_sold},
        {"M1000000004", nullptr, "Kartdan istifadə olunub — pulu qaytarmaq olmaz"},
        {"M1000000005", nullptr, no_shift},
        {"M1000000005", "S0", no_shift},
        {"M1000000005", "S9", no_shift},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { store->gift_unsell(c.code, c.shift, "Kassir", "Kart"); }),
                  c.message)
            << c.code << " " << c.shift;
    // The untouched card of 100 was refused only for its shift, so it must stay sold with no move
    // written.
    EXPECT_EQ(row("M1000000005")["status"], "sold");
    EXPECT_EQ(count("gift_card_moves"), 0);
    EXPECT_TRUE(audit_details("Hədiyyə kartının pulu qaytarıldı").empty());
}

TEST_F(GiftCards, TakeBackPaysTheFaceValueOutOfTheShift) {
    // Both cards are sold into S1 and paid back from S2, which keeps the two drawers apart in the
    // figures below.
    const std::string by_card = sold("Kart");
    const std::string by_cash = sold("Nəğd");
    card_row("M1000000009", "sold", 99.999);  // within the tolerance of its face value
    shift("S2", "open");
    today(2025, 3, 15, 16);

    store->gift_unsell(by_card, "S2", "Admin");  // the sale's method by default
    // A method given here overrides the one of the sale, so a card bought in cash is paid back by
    // bank card.
    store->gift_unsell(" " + by_cash + " ", "S2", "", "Kart");
    // This row was written with an empty sold_method and no method is passed, so the payment falls
    // back to cash.
    store->gift_unsell("M1000000009", "S2");

    for (const std::string& code : {by_card, by_cash, std::string("M1000000009")}) {
        // Money paid back ends the card: it becomes void and cannot be sold or used again.
        EXPECT_EQ(row(code)["status"], "void") << code;
        EXPECT_EQ(row(code)["balance"], 0.0) << code;
    }
    const Record back = store->gift_moves(by_card).back();
    EXPECT_EQ(back["kind"], "unsell");
    // The amount is the nominal and is stored as a positive number. The kind "unsell" is what
    // makes the drawer subtract it.
    EXPECT_EQ(back["amount"], 100.0);
    EXPECT_EQ(back["method"], "Kart");
    EXPECT_EQ(back["shift_id"], "S2");
    EXPECT_EQ(back["user"], "Admin");
    EXPECT_EQ(back["created_at"], "2025-03-15T16:00:00");
    EXPECT_EQ(store->gift_moves("M1000000009")[0]["method"], "Nəğd");  // no method anywhere
    EXPECT_EQ(audit_details("Hədiyyə kartının pulu qaytarıldı").front(),
              by_card + " • 100 ₼ — Admin");

    // The selling shift keeps its takings; the paying shift gave them out.
    EXPECT_EQ(drawer("S1"), (Record{{"cash", 100.0}, {"card", 100.0}, {"count", 2}}));
    // By bank card S2 gave out 100 for the first card and 100 for the second, and in cash 100 for
    // the third. S1 counts two sales because the third card has no "sell" move.
    EXPECT_EQ(drawer("S2"), (Record{{"cash", -100.0}, {"card", -200.0}, {"count", 0}}));

    // The card is void by now, so it cannot be paid out twice, and the number of moves stays at
    // three.
    EXPECT_EQ(refusal([&] { store->gift_unsell(by_card, "S2"); }),
              "Yalnız satılmış kartın pulu qaytarıla bilər");
    EXPECT_EQ(count("gift_card_moves WHERE kind = 'unsell'"), 3);
}

// ---- voiding ----

TEST_F(GiftCards, OnlyAnUnsoldCardIsVoided) {
    const std::string unsold = issue();
    const std::string sold_card = sold();
    store->gift_void(unsold.substr(0, 4) + " " + unsold.substr(4), "Aygün");
    EXPECT_EQ(row(unsold)["status"], "void");
    EXPECT_EQ(row(unsold)["balance"], 0.0);
    EXPECT_EQ(audit_details("Hədiyyə kartı ləğv edildi"), Texts{unsold + " — Aygün"});

    // A card that is already void, a sold one and an unknown code share one message. Voiding a
    // sold card would wipe out money that the buyer has paid.
    for (const std::string& code : {unsold, sold_card, std::string("M1009999999")})
        EXPECT_EQ(refusal([&] { store->gift_void(code); }), "Yalnız satılmamış kart ləğv edilir")
            << code;
    EXPECT_EQ(row(sold_card)["status"], "sold");
    EXPECT_EQ(count("gift_card_moves"), 1);  // the sale's own
    EXPECT_EQ(audit_details("Hədiyyə kartı ləğv edildi").size(), 1u);

    store->gift_void(issue());
    // Cuts off the code, which has 11 characters for a nominal of 100: M, three digits and seven
    // more. What is left shows that an omitted name leaves nothing after the dash.
    EXPECT_EQ(audit_details("Hədiyyə kartı ləğv edildi").back().substr(11), " — ");
}

// ---- the list, the history and the figures ----

class GiftCardsList : public GiftCards {
  protected:
    void SetUp() override {
        GiftCards::SetUp();
        // The sale and creation times are mixed so that the wrong sort key would change the order.
        // Two unsold cards have NULL as their sale time and one has an empty text, and both must
        // fall back to the creation time.
        sql("INSERT INTO gift_cards(code, nominal, balance, status, created_at, sold_at, "
            "customer_name, customer_phone) VALUES "
            "('M1000000001', 100, 100, 'sold', '2025-01-01T10:00:00', '2025-03-01T10:00:00', "
            "'Aysel', '0501234567'), "
            "('M1000000002', 100, 0, 'new', '2025-02-15T10:00:00', NULL, '', ''), "
            "('M3000000003', 300, 0, 'used', '2025-01-01T10:00:00', '2025-02-01T10:00:00', "
            "'ƏLİ Quliyev', '0709998877'), "
            "('M5000000004', 500, 0, 'void', '2025-03-10T10:00:00', NULL, '', ''), "
            "('M1500000005', 150, 0, 'new', '2025-01-20T10:00:00', '', '', '')");
    }
    // Lists the codes alone, in the order given. The default status of null means no filter by
    // status.
    Texts listed(const Record& status = nullptr, const Record& q = "", const Record& limit = 2000) {
        return codes_of(store->gift_list(status, q, limit));
    }
};

TEST_F(GiftCardsList, NewestFirstBySaleOrElseCreationTime) {
    // The deciding times run 10 March (created), 1 March (sold), 15 February (created), 1 February
    // (sold) and 20 January (created). By creation time alone, M1000000001 would drop below
    // M1000000002.
    EXPECT_EQ(listed(),
              (Texts{"M5000000004", "M1000000001", "M1000000002", "M3000000003", "M1500000005"}));
    EXPECT_EQ(listed(nullptr, "", 2), (Texts{"M5000000004", "M1000000001"}));
    // A limit typed as text is accepted, and 0 gives an empty list, not an unlimited one.
    EXPECT_EQ(listed(nullptr, "", "0"), Texts{});
    EXPECT_EQ(listed("new"), (Texts{"M1000000002", "M1500000005"}));
    // Expiry is not a status of its own, so asking for it finds no rows.
    EXPECT_EQ(listed("expired"), Texts{});
    const Record first = store->gift_list()[0];
    EXPECT_EQ(first.size(), 16u);  // every column and last_used
    EXPECT_TRUE(first["last_used"].is_null());
}

TEST_F(GiftCardsList, SearchMatchesCodeNameOrPhone) {
    // Eight zeros in a row separate the codes: M1500000005 has only seven and drops out. A search
    // of spaces alone is trimmed to nothing and lists each card. Status and search must both hold,
    // as the case with "sold" shows.
    const struct {
        Record status, q;
        Texts codes;
    } cases[] = {
        {nullptr, "m300", {"M3000000003"}},
        {nullptr, " aysel ", {"M1000000001"}},
        {nullptr, "quliyev", {"M3000000003"}},
        {nullptr, "9998", {"M3000000003"}},
        {nullptr, "00000000", {"M5000000004", "M1000000001", "M1000000002", "M3000000003"}},
        {"sold", "00000000", {"M1000000001"}},
        {nullptr,
         "   ",
         {"M5000000004", "M1000000001", "M1000000002", "M3000000003", "M1500000005"}},
        {nullptr, "M_5", {"M1500000005"}},  // "_" and "%" are wildcards
        {nullptr, "a%l", {"M1000000001"}},
        // The database folds only A-Z: "ƏLİ" stays apart from a typed "əli".
        {nullptr, "əli", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(listed(c.status, c.q), c.codes) << c.q;
}

TEST_F(GiftCards, HistoryAndLastUseFollowTheSaleAndItsRefund) {
    const std::string bread = store->add_product(product("Çörək", 2.0));
    // The stock is set past the store's methods, so the products are reloaded before the sale of
    // five pieces.
    sql("UPDATE products SET stock = 10 WHERE id = ?", {bread});
    store->reload_products();
    const std::string code = sold();
    today(2025, 3, 15, 13);
    const Record items = Record::array(
        {{{"product_id", bread}, {"name", "Çörək"}, {"price", 2.0}, {"quantity", 5}}});
    // Five pieces at 2.0 make 10, paid wholly by the gift card, so the cash and card parts are 0.
    const Record sale = store->add_sale(
        items, 10.0, "Nəğd", "Kassir Bir", "kassir1", "S1",
        {{"gift_code", code}, {"gift_part", 10}, {"cash_part", 0}, {"card_part", 0}});
    today(2025, 3, 15, 15);
    ASSERT_TRUE(store->refund_sale(sale["id"], "Admin", "", "S1"));

    Texts kinds;
    // The code is passed in lower case with a space in front, so the history has to normalise it
    // as a lookup does.
    for (const Record& m : store->gift_moves(" " + pylower(code))) kinds.push_back(m["kind"]);
    EXPECT_EQ(kinds, (Texts{"sell", "redeem", "back"}));
    // 100 less the 10 spent, plus the 10 given back by the refund.
    EXPECT_EQ(row(code)["balance"], 100.0);
    // The last use is the payment at 13:00. The refund at 15:00 returns money to the card and does
    // not count as using it.
    EXPECT_EQ(store->gift_list("sold")[0]["last_used"], "2025-03-15T13:00:00");
    // An unknown code gives an empty array and not an error.
    EXPECT_EQ(store->gift_moves("M1009999999"), Record::array());
    // Redeem and back are payments inside sales, not drawer money of the card.
    EXPECT_EQ(drawer("S1"), (Record{{"cash", 100.0}, {"card", 0.0}, {"count", 1}}));
}

TEST_F(GiftCards, FiguresCountSoldAndSpentMoney) {
    // With no cards the sums must come back as 0 and not as null, which is what SQL's SUM gives
    // over no rows.
    const Record zeros = {
        {"unsold", 0}, {"sold", 0}, {"sold_sum", 0.0}, {"open_balance", 0.0}, {"used_sum", 0.0}};
    EXPECT_EQ(store->gift_stats(), zeros);
    card_row("M1000000001", "new", 0);
    card_row("M1000000002", "sold", 60.123);
    card_row("M1000000003", "sold", 0.1, 0.2);
    card_row("M1000000004", "used", 0, 150);
    card_row("M1000000005", "void", 0, 500);
    card_row("M1000000006", "sold", 20, 50, "", "2020-01-01");  // expired, still owed
    // Four cards count as sold, the used one included: 100 + 0.2 + 150 + 50 = 300.2. Still open
    // are 60.123 + 0.1 + 20, rounded to 80.22, and the difference of 219.98 is spent. The void
    // card of 500 appears in no figure.
    EXPECT_EQ(store->gift_stats(), (Record{{"unsold", 1},
                                           {"sold", 4},
                                           {"sold_sum", 300.2},
                                           {"open_balance", 80.22},
                                           {"used_sum", 219.98}}));
}

}  // namespace

// ---- who may move a card's money ----

// A signed-in user: only an administrator takes a card out of circulation, money moves only
// through the user's own open shift, and the card keeps the acting user's name, not the one
// the caller passes.
class GiftCardsActing : public GiftCards {
  protected:
    void SetUp() override {
        GiftCards::SetUp();
        ASSERT_TRUE(store->add_user("kassir1", "pass11", "Kassir", "Kassir Bir").is_null());
        ASSERT_TRUE(store->add_user("oper1", "pass11", "Operator", "Rauf Operator").is_null());
        ASSERT_TRUE(store->add_user("admin2", "pass11", "Admin", "Aysel Admin").is_null());
        // Each user gets an open shift named after them, such as S-kassir1, and its username marks
        // whose it is. No acting user is set yet, so the tests can still issue and sell cards
        // through the helpers.
        for (const char* who : {"kassir1", "oper1", "admin2"})
            insert_shift(*store, std::string("S-") + who,
                         {{"opened_at", "2025-03-15T08:00:00"}, {"status", "open"}, {"username", who}});
    }
    // Returns the text of a permission refusal, or an empty text when the call succeeds. Another
    // kind of exception gets the prefix "other: ", so it cannot pass for the expected refusal even
    // with the same words.
    static std::string permission(const std::function<void()>& call) {
        try {
            call();
        } catch (const PermissionError& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("other: ") + e.what();
        }
        return "";
    }
};

TEST_F(GiftCardsActing, VoidAndRefundAreForAdministratorsOnly) {
    // Both cards are made before an actor is set, because a cashier or operator would be refused
    // the issuing itself.
    const std::string unsold = issue();
    const std::string sold_card = sold();
    const std::string refused =
        "Kartı ləğv etmək və pulunu qaytarmaq yalnız administratora icazəlidir.";
    for (const char* who : {"kassir1", "oper1"}) {
        SCOPED_TRACE(who);
        store->set_actor(who, "");
        EXPECT_EQ(permission([&] { store->gift_void(unsold, "Admin"); }), refused);
        // The shift is the user's own and open, so the role is the only reason left for refusing.
        // Passing "Admin" as the name changes nothing.
        EXPECT_EQ(permission([&] { store->gift_unsell(sold_card, std::string("S-") + who, "Admin"); }),
                  refused);
    }
    EXPECT_EQ(row(unsold)["status"], "new");
    EXPECT_EQ(row(sold_card)["status"], "sold");
    EXPECT_EQ(count("gift_card_moves WHERE kind = 'unsell'"), 0);

    store->set_actor("admin2", "Aysel Admin");
    // The name passed is a different one on purpose: the journal and the move must show the acting
    // administrator.
    store->gift_void(unsold, "Başqa Ad");
    store->gift_unsell(sold_card, "S-admin2", "Başqa Ad");
    EXPECT_EQ(row(unsold)["status"], "void");
    EXPECT_EQ(store->gift_moves(sold_card).back()["user"], "Aysel Admin");
    EXPECT_EQ(audit_details("Hədiyyə kartı ləğv edildi"), Texts{unsold + " — Aysel Admin"});
}

// Making cards is for administrators: the store refuses the others whatever their screens
// offer, and nothing is written. (The validity key is refused to them where a request from
// another computer is taken.)
TEST_F(GiftCardsActing, BatchesAndValidityAreForAdministratorsOnly) {
    for (const char* who : {"kassir1", "oper1"}) {
        SCOPED_TRACE(who);
        store->set_actor(who, "");
        EXPECT_EQ(permission([&] { store->gift_create(100, 5, "Admin"); }),
                  "Hədiyyə kartı yaratmaq yalnız administratora icazəlidir.");
    }
    // Checked while only refused users have tried, before the administrator's batch below adds two
    // cards.
    EXPECT_EQ(count("gift_cards"), 0);
    store->set_actor("admin2", "Aysel Admin");
    EXPECT_EQ(store->gift_create(100, 2, "").size(), 2u);
    EXPECT_TRUE(is_admin_written_meta_key("gift_expiry_months"));
}

TEST_F(GiftCardsActing, MoneyMovesOnlyThroughTheActingUsersOwnOpenShift) {
    // Issued with no actor set, since the cashier who sells them may not make cards.
    const std::string a = issue(), b = issue();
    // An administrator is held to the same rule as a cashier: selling into another user's shift is
    // refused. For the closed shift, the answer is that it is closed, not that it belongs to
    // someone else.
    const struct {
        std::string actor, shift, expect;  // expect: "" sold, else the refusal
    } cases[] = {
        {"kassir1", "S-oper1", "Kartı yalnız öz növbənizə sata bilərsiniz."},
        {"admin2", "S-kassir1", "Kartı yalnız öz növbənizə sata bilərsiniz."},
        {"kassir1", "S0", "Növbə bağlıdır — kartı satmaq üçün növbə açın"},
    };
    for (const auto& c : cases) {
        store->set_actor(c.actor, "");
        const std::string got = refusal_or([&] {
            try {
                store->gift_sell(a, "Nəğd", "", "", nullptr, c.shift, "X");
            } catch (const PermissionError& e) {
                // Turning the permission refusal into a ValidationError lets both kinds come back
                // as text through the one helper, so a single table can hold the expected
                // messages.
                throw ValidationError(e.what());
            }
        });
        EXPECT_EQ(got, c.expect) << c.actor << " into " << c.shift;
    }
    EXPECT_EQ(row(a)["status"], "new");
    EXPECT_EQ(count("gift_card_moves"), 0);

    store->set_actor("kassir1", "Kassir Bir");
    // Sold under another cashier's name, yet the card and its move must carry the acting user's.
    // The next sale passes an empty name and is accepted too.
    store->gift_sell(a, "Nəğd", "", "", nullptr, "S-kassir1", "Başqa Kassir");
    store->gift_sell(b, "Kart", "", "", nullptr, "S-kassir1", "");
    EXPECT_EQ(row(a)["sold_by"], "Kassir Bir");
    EXPECT_EQ(store->gift_moves(a)[0]["user"], "Kassir Bir");

    // The refund leaves the refunding administrator's own drawer, never another's.
    store->set_actor("admin2", "Aysel Admin");
    // The money was taken into this very shift, but it belongs to the cashier, so the
    // administrator may not pay out of it.
    EXPECT_EQ(permission([&] { store->gift_unsell(a, "S-kassir1"); }),
              "Kartın pulu yalnız öz növbənizdən qaytarıla bilər.");
    EXPECT_EQ(row(a)["status"], "sold");
    // The same card is then paid back from the administrator's own shift, so the refunding shift
    // need not be the one that sold it.
    store->gift_unsell(a, "S-admin2");
    EXPECT_EQ(store->gift_moves(a).back()["shift_id"], "S-admin2");
}
