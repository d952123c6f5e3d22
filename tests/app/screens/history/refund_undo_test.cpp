// The full refund and the administrator's deletion from the sales history, and the choice
// of the shift that pays a refund: the questions, the stops, the store's answers and what
// reaches the cash desk, on a real store with the dialogs and the desk faked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/history/refund_shift.h"
#include "app/screens/history/sale_undo.h"
#include "app/screens/history/sale_undo_text.h"
#include "store/note_text.h"
#include "store/refund_rights.h"
#include "tests/app/fake_context.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeContext;

// Runs the refund and the deletion of a sale against a real store, with fakes in place of the
// dialogs and the cash desk. A test sells goods, queues the answers the user would give, calls
// refund() or remove(), and then reads the sale, the stock and the audit entries from the store
// and the messages and fiscal refunds from the fakes. The fakes live in ctx and refreshed counts
// the callbacks, so a test that runs several operations clears what the earlier ones left. The
// choice of the paying shift is also called directly, and the summary text is checked without a
// store.
class SaleUndo : public varokan::testing::BreadAndWaterTest {
  protected:
    // The base fixture has to run first, since ctx takes its pointer from the store made there.
    // Tests start as an administrator and call act_as again for another role.
    void SetUp() override {
        BreadAndWaterTest::SetUp();
        ctx.store = store.get();
        act_as(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    }
    // The user is set in two places, ctx for the screens and the store's actor for its own
    // records. Changing only one would let a test run the screen as one person and the store as
    // another.
    void act_as(const Record& user) {
        ctx.user = user;
        store->set_actor(text_of(user["username"]), text_of(user["full_name"]));
    }
    // 2 breads and 5 waters, 4.40 in all.
    Record sell(const Record& shift_id = nullptr) {
        const Record lines = Record::array(
            {Record{{"product_id", bread}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 2}},
             Record{{"product_id", water}, {"name", "Su"}, {"price", 0.6}, {"quantity", 5}}});
        // The total is given by hand and must agree with the lines: 2 × 0.70 + 5 × 0.60 = 4.40.
        // head_of and the expected summaries repeat this figure, so a change of price or quantity
        // has to reach them too.
        return store->add_sale(lines, 4.4, "Nəğd", "Kassir Bir", "kassir1", shift_id);
    }
    std::string status_of(const Record& sale) {
        return text_of(store->get_sale(sale["id"])["status"]);
    }
    // Builds the heading the questions are expected to carry: the first eight characters of the id
    // in capitals, then the fixed total of sell(). The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    std::string head_of(const Record& sale) {
        std::string id = text_of(sale["id"]).substr(0, 8);
        for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return "Çek № " + id + " — 4.40 ₼";
    }
    void refund(const Record& sale) {
        refund_from_history(ctx, sale, [this] { ++refreshed; });
    }
    void remove(const Record& sale) {
        delete_from_history(ctx, sale, [this] { ++refreshed; });
    }

    FakeContext ctx;
    varokan::testing::FakeDialogs& dialogs = ctx.fake_dialogs;
    varokan::testing::FakeDesk& desk = ctx.fake_desk;
    int refreshed = 0;
};

// The sale belongs to s1 and the desk answers s2, so the refund_shift_id check shows that the
// chosen shift is booked and not the one that sold. No answer is queued for the question, and the
// refund goes through all the same.
TEST_F(SaleUndo, ARefundAsksConfirmsAReasonBooksTheChosenShiftAndSendsTheFiscalRefund) {
    varokan::testing::insert_shift(*store, "s1");
    varokan::testing::insert_shift(*store, "s2");
    const Record sale = sell("s1");
    desk.refund_shift = Record("s2");
    // The blanks around the reason must be gone when the store has it.
    dialogs.values = {std::string("  Xarab mal  ")};

    refund(sale);

    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], "Qaytarma|" + head_of(sale) +
                                        "\n\nBu satışı qaytarmaq istəyirsiniz?\nMəhsullar stoka "
                                        "geri əlavə olunacaq.");
    EXPECT_EQ(dialogs.prompts, (std::vector<std::string>{"Səbəb|Qaytarma səbəbi (istəyə bağlı):|"}));
    const Record after = store->get_sale(sale["id"]);
    EXPECT_EQ(after["status"], "refunded");
    EXPECT_EQ(after["refund_reason"], "Xarab mal");
    EXPECT_EQ(after["refund_shift_id"], "s2");
    EXPECT_EQ(after["refunded_by"], "Aysel Quliyeva");
    // The sale took 2 breads out, and the refund brings the stock back to 10.
    EXPECT_EQ(varokan::testing::stock_of(*store, bread), 10);

    ASSERT_EQ(desk.fiscal_refunds.size(), 1u);
    // The fiscal refund has an id of its own, the sale's id with "-r" added, while its parent
    // still points to the sale.
    EXPECT_EQ(desk.fiscal_refunds[0].id, text_of(sale["id"]) + "-r");
    EXPECT_EQ(desk.fiscal_refunds[0].parent["id"], sale["id"]);
    EXPECT_EQ(desk.fiscal_refunds[0].items.size(), 2u);
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"info|Qaytarıldı|Satış qaytarıldı, stok yeniləndi."}));
    EXPECT_EQ(refreshed, 1);
}

TEST_F(SaleUndo, EveryStopBeforeTheStoreLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        bool yes;
        std::optional<std::string> reason;
        // Two kinds of nothing are told apart here: nullopt means the user declined and the refund
        // stops, while a null Record means going on without a chosen shift.
        std::optional<Record> shift;
    };
    // Each case fails at one point and lets the others pass. The first two therefore hold a null
    // Record as shift, which would not stop a refund, so only the refused question or the
    // cancelled reason can be what stopped it.
    const std::vector<Case> cases = {
        {"no to the question", false, std::string("x"), Record()},
        {"the reason cancelled", true, std::nullopt, Record()},
        {"the paying shift declined", true, std::string(""), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Record sale = sell();
        dialogs.answers = {c.yes};
        dialogs.values = {c.reason};
        desk.refund_shift = c.shift;
        refund(sale);
        EXPECT_EQ(status_of(sale), "completed");
        EXPECT_TRUE(desk.fiscal_refunds.empty());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(refreshed, 0);
    }
    // A sale the store no longer has asks nothing.
    dialogs.questions.clear();
    // The questions were cleared just before because the cases above had left theirs in the list.
    // With an unknown id the sale cannot be loaded, so there is nothing to ask about.
    refund(Record{{"id", "yoxdur000000"}});
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(SaleUndo, AnEmptyReasonAndNoShiftGoThroughAndTheSalesOwnShiftPays) {
    // The shift that sold is already closed, yet it is the one recorded as paying when the desk
    // gives a null Record.
    varokan::testing::insert_shift(*store, "old", {{"status", "closed"}});
    const Record sale = sell("old");
    dialogs.values = {std::string("   ")};
    desk.refund_shift = Record();  // no shift open, and the user went on
    refund(sale);
    const Record after = store->get_sale(sale["id"]);
    EXPECT_EQ(after["status"], "refunded");
    EXPECT_EQ(after["refund_reason"], "");
    EXPECT_EQ(after["refund_shift_id"], "old");
    // The audit entry carries the whole id in capitals, not the eight characters of the question,
    // and with an empty reason nothing follows the amount.
    EXPECT_EQ(varokan::testing::audit_details(*store, "Satış qaytarıldı"),
              (Texts{"Çek " + upper_ascii(text_of(sale["id"])) + " — 4.40 ₼"}));
}

TEST_F(SaleUndo, ASaleRefundedMeanwhileIsRefusedQuietlyAndTheListRefreshed) {
    const Record sale = sell();
    // The store refunds the sale first, as another till would, while the local copy in sale still
    // shows it as it was sold. The second refund must not send another fiscal refund, but the list
    // is refreshed so that the user sees the new state.
    ASSERT_TRUE(store->refund_sale(sale["id"], "Başqa kassa"));
    dialogs.values = {std::string("")};
    refund(sale);
    EXPECT_EQ(dialogs.questions.size(), 1u);  // still asked
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(desk.fiscal_refunds.empty());
    EXPECT_EQ(refreshed, 1);
}

TEST_F(SaleUndo, AUserWithoutTheReturnRightIsToldAndNothingChanges) {
    // add_user gives null on success, hence the is_null check. The account has to be in the store
    // as well as in ctx for this case.
    ASSERT_TRUE(store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
    act_as(Record{{"username", "kassa1"}, {"role", "Kassir"}, {"full_name", "Leyla Kassir"}});
    const Record sale = sell();
    dialogs.values = {std::string("")};
    refund(sale);
    EXPECT_EQ(status_of(sale), "completed");
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{std::string("warning|Qaytarma|") + NO_RETURN_RIGHT}));
    EXPECT_TRUE(desk.fiscal_refunds.empty());
    EXPECT_EQ(refreshed, 0);
}

TEST(SaleUndoText, TheSummaryNamesTheCreditPartOnlyWhenThereIsOne) {
    struct Case {
        Record credit;
        const char* second_line;  // nullptr: none
    };
    // The credit line depends on the amount at two decimals: 0.004 shows as 0.00 and adds no line,
    // while 0.01 does, leaving 4.40 − 0.01 = 4.39 to pay back in money. Null and empty text count
    // as no credit.
    const std::vector<Case> cases = {
        {nullptr, nullptr},
        {"", nullptr},
        {0.0, nullptr},
        {0.004, nullptr},
        {0.01, "Borcdan silindi: 0.01 ₼; pul qaytarılacaq: 4.39 ₼"},
        {4.4, "Borcdan silindi: 4.40 ₼; pul qaytarılacaq: 0.00 ₼"},  // wholly on credit
    };
    for (const Case& c : cases) {
        const Record sale{{"id", "abc"}, {"total", 4.4}, {"credit_part", c.credit}};
        std::string expected = "Satış qaytarıldı, stok yeniləndi.";
        if (c.second_line) expected += std::string("\n") + c.second_line;
        EXPECT_EQ(refund_summary(sale), expected) << c.credit.dump();
    }
}

TEST_F(SaleUndo, TheShiftThatPaysIsTheUsersOwnElseTheOnlyOneAfterAskingElseNone) {
    using varokan::testing::insert_shift;
    // Only the first shift carries the username of the acting administrator. The two others are
    // there to show that they do not lead to a question while the user's own shift is open.
    insert_shift(*store, "mine", {{"username", "admin1"}, {"full_name", "Aysel Quliyeva"}});
    insert_shift(*store, "other", {{"opened_at", "2025-03-05T09:07:31"}});
    insert_shift(*store, "third");
    const Record sale = sell();
    // Own open shift: no question, whatever else is open.
    EXPECT_EQ(choose_refund_shift(ctx, sale), Record("mine"));
    EXPECT_TRUE(dialogs.questions.empty());

    // Only another cashier's shift open: asked, naming the cashier and the opening.
    sql("DELETE FROM shifts WHERE id IN ('mine', 'third')");
    // One answer for each of the two calls that follow: yes gives the other cashier's shift, no
    // gives nullopt.
    dialogs.answers = {true, false};
    EXPECT_EQ(choose_refund_shift(ctx, sale), Record("other"));
    EXPECT_EQ(choose_refund_shift(ctx, sale), std::nullopt);
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[0],
              "Qaytarma|Sizin açıq növbəniz yoxdur. Qaytarılan pul Kassir Bir kassirinin "
              "növbəsindən (açılıb 05.03 09:07) ödəniləcək və onun Z hesabatında "
              "görünəcək.\n\nDavam edilsin?");

    // Nothing open: asked whether to go on; yes gives null (the store decides), no none.
    sql("DELETE FROM shifts");
    dialogs.questions.clear();
    dialogs.answers = {true, false};
    // Yes gives a null Record and no gives nullopt; the caller must keep them apart, since only
    // nullopt stops the refund.
    EXPECT_EQ(choose_refund_shift(ctx, sale), Record());
    EXPECT_EQ(choose_refund_shift(ctx, sale), std::nullopt);
    EXPECT_EQ(dialogs.questions[0],
              "Qaytarma|Heç bir açıq növbə yoxdur — qaytarılan pul heç bir kassanın Z "
              "hesabatında görünməyəcək.\n\nYenə də qaytarılsın?");

    // Several open and no window to choose in: nothing is paid out.
    insert_shift(*store, "a");
    insert_shift(*store, "b");
    EXPECT_EQ(choose_refund_shift(ctx, sale), std::nullopt);
}

TEST_F(SaleUndo, AnAdministratorDeletesASaleAfterTheQuestionAndItsGoodsGoBack) {
    const Record sale = sell();
    // The creation time is fixed so that the question can be compared whole; it shows the date and
    // time to the minute, without the seconds and the fraction.
    sql("UPDATE sales SET created_at = '2025-03-05T14:07:31.250000' WHERE id = ?", {sale["id"]});
    remove(sale);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0],
              "Çeki sil|" + head_of(sale) +
                  "\n2025-03-05 14:07  ·  Kassir Bir\n\nSatış çeki silinəcək, mallar stoka geri "
                  "qayıdacaq.\nBağlanmış növbənin Z hesabatı dəyişmir. Silinmə «Hərəkət "
                  "jurnalı»nda görünəcək.\n\nDavam edilsin?");
    EXPECT_TRUE(store->get_sale(sale["id"]).is_null());
    EXPECT_EQ(varokan::testing::stock_of(*store, bread), 10);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(varokan::testing::audit_details(*store, "Satış silindi").size(), 1u);
}

TEST_F(SaleUndo, ARefundedReceiptIsDeletedWithItsOwnTextAndNoStockChange) {
    const Record sale = sell();
    // An empty date and cashier leave only the separator on their line of the question. The credit
    // and the bonus are set because a sale that was not refunded is refused for a bonus of 0.01,
    // whereas this one, refunded first, can be deleted.
    sql("UPDATE sales SET created_at = '', cashier = '', credit_part = 2, bonus_earned = 1 "
        "WHERE id = ?",
        {sale["id"]});
    ASSERT_TRUE(store->refund_sale(sale["id"], "Aysel Quliyeva"));
    remove(sale);
    EXPECT_EQ(dialogs.questions[0],
              "Çeki sil|" + head_of(sale) +
                  "\n  ·  \n\nQaytarılmış çek siyahıdan silinəcək (mallar onsuz da stoka "
                  "qaytarılıb).\nBağlanmış növbənin Z hesabatı dəyişmir. Silinmə «Hərəkət "
                  "jurnalı»nda görünəcək.\n\nDavam edilsin?");
    EXPECT_TRUE(store->get_sale(sale["id"]).is_null());
    // The refund already returned the 2 breads. Had the deletion returned them again, the stock
    // would be 12.
    EXPECT_EQ(varokan::testing::stock_of(*store, bread), 10);
}

TEST_F(SaleUndo, TheStoresRefusalIsShownAndNonAdministratorsAreNotAsked) {
    struct Case {
        double bonus_earned;
        bool deleted;
    };
    // The two values lie on either side of the limit: a bonus of 0.004 does not hold up the
    // deletion, 0.01 does. A refused deletion keeps the sale, shows the warning and does not
    // refresh the list.
    for (const Case& c : {Case{0.004, true}, Case{0.01, false}}) {
        const Record sale = sell();
        sql("UPDATE sales SET bonus_earned = ? WHERE id = ?", {c.bonus_earned, sale["id"]});
        dialogs.messages.clear();
        refreshed = 0;
        remove(sale);
        EXPECT_EQ(store->get_sale(sale["id"]).is_null(), c.deleted) << c.bonus_earned;
        EXPECT_EQ(refreshed, c.deleted ? 1 : 0);
        if (!c.deleted) {
            EXPECT_EQ(dialogs.messages,
                      (std::vector<std::string>{
                          "warning|Silinmədi|Bu çekdə nisyə, bonus və ya hədiyyə kartı var — "
                          "əvvəl «Qaytar» edin (borc və bonus düzgün geri alınsın), sonra "
                          "silin."}));
        }
    }
    // No to the question: nothing happens.
    const Record kept = sell();
    dialogs.questions.clear();
    dialogs.answers = {false};
    remove(kept);
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_FALSE(store->get_sale(kept["id"]).is_null());

    // A cashier who reaches the operation is not asked and nothing changes.
    act_as(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Kassir Bir"}});
    dialogs.questions.clear();
    remove(kept);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_FALSE(store->get_sale(kept["id"]).is_null());
}

}  // namespace
}  // namespace varokan::app
