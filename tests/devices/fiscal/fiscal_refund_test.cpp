// The refund receipt of the fiscal manager: its document for either register, tied to the
// sale's fiscal document, with the card and credit shares in the refund's proportion of the
// sale rounded as money; a refund the register holds is never sent again; and the requests
// of full and partial refunds as the fake registers receive them, field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/fiscal/azsmart_document.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/omnitech_client.h"
#include "devices/fiscal/v2_documents.h"
#include "store/text_fold.h"
#include "tests/devices/fiscal/fake_azsmart.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "tests/devices/fiscal/memory_meta.h"
#include "tests/devices/fiscal/temp_folder.h"

namespace varokan::fiscal::refund_test {
namespace {

const std::string INSTALLATION = std::string(64, 'd');
// The AzSmart fake is built with this value and azs_cfg() puts the same one in the config, so the
// two must change together.
const char* const MERCHANT = "M-2002";

// The net is passed on its own and not worked out from price × quantity, so a test can give a
// discounted line (3 × 4.00 with a net of 10) or one that no document can be made of. Tests that
// check itemCode or itemId pass a code; the others share "p".
Record line(const std::string& name, double price, double qty, double net,
            const std::string& code = "p") {
    return {
        {"product_id", code}, {"name", name}, {"price", price}, {"quantity", qty}, {"net", net}};
}

// The sale's fiscal document as the register accepted it.
void registered(FiscalJournal& journal, const std::string& sale_id,
                const std::string& status = "ok", const std::string& kind = "sale") {
    // The row goes straight into the journal and no register is involved. The long id is built
    // from the sale id, so a test can tell which sale a refund was tied to: sale "p1" must show up
    // as parent "LONG-p1". The kind and status decide whether the refund code sees an accepted
    // sale, an unsent one or none.
    journal.log(sale_id, kind, status, Record::object(),
                Record{{"long_id", "LONG-" + sale_id}, {"short_id", "S1"}, {"doc_number", "7"}});
}

// Looks at the documents without any register. Both configs have an empty address, so send_refund
// fails after the document is built, and sent_document() reads that document back from the pending
// list.
class RefundReceipt : public ::testing::Test {
  protected:
    // The document kept with the refund's unsent record: the register cannot be reached
    // (no address), so the attempt fails and the journal holds what would have been sent.
    Record sent_document(const std::string& refund_id) {
        // The journal keeps the document as text in "params", hence the parse. The first pending
        // record with this id wins, so each document a test wants to read needs a refund id of its
        // own. With no such record the result is a null Record, which is why callers assert
        // is_object() before they look at fields.
        for (const Record& rec : fm.journal().pending())
            if (rec["sale_id"] == refund_id) return Record::parse(text_of(rec["params"]));
        return nullptr;
    }
    testing::TempFolder dir;
    // Must stay below dir: members are initialised in the order of declaration and dir.path() is
    // used here. Destruction runs the other way, so the manager is gone before its folder.
    FiscalManager fm{std::make_shared<testing::MemoryMeta>(), dir.path(), INSTALLATION};
    // An empty type gives the API v2 document, with "doc_type" and "data"; "azsmart" gives the one
    // with "docNumber" and "payments".
    Record v2 = {{"fiscal_ip", ""}, {"fiscal_type", ""}};
    Record azs = {{"fiscal_ip", ""}, {"fiscal_type", "azsmart"}, {"_dept", "Mağaza"}};
};

// Three ways for a sale to have no fiscal document: "aaa" was never journalled, "skipped" was
// journalled as a skip, and "dropped" failed and was then discarded. In each case the refund is
// turned down with the same message and leaves no record behind, as there is nothing it could wait
// for.
TEST_F(RefundReceipt, ASaleThatNeverReachedTheRegisterSendsNothing) {
    const Record sale{{"id", "aaa"}, {"total", 5}, {"cashier", "Kassir Bir"}};
    const Record items = Record::array({line("Su", 5, 1, 5)});
    registered(fm.journal(), "skipped", "skip");
    registered(fm.journal(), "dropped", "fail");
    // The id is that of the second row logged in this fresh journal, the failed sale. While that
    // row was still pending the refund would wait for it, as the next test shows.
    ASSERT_EQ(fm.journal().discard({2}), 1);
    for (const char* id : {"aaa", "skipped", "dropped"}) {
        Record parent = sale;
        parent["id"] = id;
        const auto r = fm.send_refund(std::string(id) + "-r", parent, items, v2, "");
        EXPECT_EQ(r, (FiscalResult{false, REFUND_PARENT_MISSING})) << id;
    }
    EXPECT_TRUE(fm.journal().pending().empty());
    // The two rows are the ones logged above: a discarded row leaves the pending list but still
    // counts here, and the three refused refunds added nothing.
    EXPECT_EQ(fm.journal().recent().size(), 2u);
}

// A failed sale may still reach the register later, so its refund is journalled instead of
// refused. No document can be built yet because the sale has no fiscal ids to point to, so the
// record keeps the data to build it from.
TEST_F(RefundReceipt, ARefundOfASaleStillUnsentWaitsForItWithWhatItIsBuiltFrom) {
    registered(fm.journal(), "failed", "fail");
    const Record parent{
        {"id", "failed"},          {"total", 10},
        {"card_part", 4},          {"payment_method", "Qarışıq"},
        {"cashier", "Kassir Bir"}, {"items", Record::array({line("Su", 5, 2, 10)})}};
    const Record items = Record::array({line("Su", 5, 1, 5)});
    // The same refund id is asked for twice, once with each register type. The second request must
    // find the waiting record and not add another, hence two pending rows below and not three.
    for (const Record& cfg : {v2, azs}) {
        const auto r = fm.send_refund("failed-r", parent, items, cfg, "");
        EXPECT_EQ(r, (FiscalResult{false, REFUND_WAITS_FOR_SALE}));
    }
    // Pins the start of the text the operator reads, since the other checks compare the constant
    // with itself and would pass whatever it said.
    EXPECT_EQ(
        std::string(REFUND_WAITS_FOR_SALE).rfind("Satış çeki hələ vergi kassasına çatmayıb", 0),
        0u);
    const Records unsent = fm.journal().pending();
    ASSERT_EQ(unsent.size(), 2u) << "the sale and its refund, once";
    const Record& waiting = unsent[1];
    EXPECT_EQ(waiting["sale_id"], "failed-r");
    EXPECT_EQ(waiting["kind"], "refund");
    EXPECT_EQ(waiting["parent_sale_id"], "failed");
    // The refund's own total, from its one line of 5, not the sale's 10.
    EXPECT_EQ(waiting["total"], 5.0);
    EXPECT_EQ(waiting["error"], REFUND_WAITS_FOR_SALE);
    // What the later build needs: the refunded lines, the cashier, and the sale's id, total, parts
    // and payment method. The sale's own lines are left out. The parent here has no credit_part,
    // and it is kept as an explicit null. Since no cashier was passed, the sale's stands in.
    EXPECT_EQ(Record::parse(text_of(waiting["refund_basis"])),
              (Record{{"items", items},
                      {"cashier", "Kassir Bir"},
                      {"sale",
                       {{"id", "failed"},
                        {"total", 10},
                        {"card_part", 4},
                        {"credit_part", nullptr},
                        {"payment_method", "Qarışıq"}}}}));

    // Lines no document can be made of are refused at once, and nothing waits.
    Record broken = items;
    // A net of 99 is above price × quantity, 5 × 1. The lines are checked before the refund is
    // queued, so the error reaches the caller now instead of surfacing at a resend when the sale
    // is finally accepted.
    broken[0]["net"] = 99;
    EXPECT_THROW(fm.send_refund("failed-p101500", parent, broken, v2, ""), FiscalError);
    EXPECT_EQ(fm.journal().pending().size(), 2u);
}

// Each share is the sale's part times refund total / sale total, rounded to 0.01, and cash takes
// what is left, so the three add up to the sum. For 20 of 50 the ratio is 0.4: card 30 gives 12,
// credit 10 gives 4, cash the remaining 4. The ratio stops at 1, so 12 refunded from a sale of 10
// gives card 10 and cash 2. A sale total of 0 counts as a ratio of 1.
TEST_F(RefundReceipt, TheCardAndCreditSharesFollowTheRefundsPartOfTheSale) {
    struct Case {
        // Shown through SCOPED_TRACE when a check fails, since all the cases run inside one test.
        const char* name;
        Record parent;  // id "p1"
        Record items;
        // Expected shares in manat. The loop also derives the AzSmart amounts from them, so one
        // row covers both documents.
        double cash, card, credit;
    };
    const std::vector<Case> cases = {
        {"a whole card sale",
         {{"total", 50}, {"card_part", 50}, {"credit_part", 0}, {"payment_method", "Kart"}},
         Record::array({line("Ayaqqabı", 50, 1, 50)}),
         0,
         50,
         0},
        {"20 of a mixed sale of 50",
         {{"total", 50}, {"card_part", 30}, {"credit_part", 10}, {"payment_method", "Qarışıq"}},
         Record::array({line("Köynək", 20, 1, 20)}),
         4,
         12,
         4},
        {"more than the sale: all of its parts",
         {{"total", 10}, {"card_part", 10}, {"payment_method", "Kart"}},
         Record::array({line("Su", 12, 1, 12)}),
         2,
         10,
         0},
        {"no card part stored, by card",
         {{"total", 8}, {"payment_method", "Kartdan karta"}},
         Record::array({line("Çay", 4, 2, 8)}),
         0,
         8,
         0},
        {"no card part stored, in cash",
         {{"total", 8}, {"payment_method", "Nəğd"}},
         Record::array({line("Çay", 4, 2, 8)}),
         8,
         0,
         0},
        {"a sale of no total: the refund's own",
         {{"total", 0}, {"card_part", 3}, {"payment_method", "Qarışıq"}},
         Record::array({line("Çay", 4, 2, 8)}),
         5,
         3,
         0},
        // Half of 2.05 is 1.025, held in binary just below; the till's rounding takes it to
        // 1.03, as the cashier's card slip shows it, and cash carries the rest of the 2.00.
        {"half of an odd card part, rounded as money",
         {{"total", 4}, {"card_part", 2.05}, {"payment_method", "Qarışıq"}},
         Record::array({line("Çay", 2, 1, 2)}),
         0.97,
         1.03,
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture and so one journal. A new sale id for each keeps the
        // accepted sales and the pending refunds of earlier cases from being found instead.
        const std::string pid = "p" + std::to_string(++n);
        Record parent = c.parent;
        parent["id"] = pid;
        parent["cashier"] = "Kassir Bir";
        // Without an accepted sale in the journal, send_refund would stop at the missing parent
        // and no document would be built.
        registered(fm.journal(), pid);
        const auto r = fm.send_refund(pid + "-r", parent, c.items, v2, "Aysel Admin");
        // The failure comes from the empty address, after the document was built and journalled;
        // the document is what matters here.
        EXPECT_FALSE(r.first);
        const Record doc = sent_document(pid + "-r");
        ASSERT_TRUE(doc.is_object()) << r.second;
        EXPECT_EQ(doc["doc_type"], "money_back");
        const Record& data = doc["data"];
        EXPECT_DOUBLE_EQ(number_of(data["cashSum"]), c.cash);
        EXPECT_DOUBLE_EQ(number_of(data["cashlessSum"]), c.card);
        EXPECT_DOUBLE_EQ(number_of(data["creditSum"]), c.credit);
        // Rounding the card and credit shares must not lose or add a qəpik: whatever they leave
        // over goes to cash. In the last case 1.03 + 0.97 is again 2.00.
        EXPECT_DOUBLE_EQ(number_of(data["cashSum"]) + number_of(data["cashlessSum"]) +
                             number_of(data["creditSum"]),
                         number_of(data["sum"]));
        // The name passed to send_refund wins over the sale's cashier, "Kassir Bir".
        EXPECT_EQ(data["cashier"], "Aysel Admin");
        EXPECT_EQ(data["parentDocument"], "LONG-" + pid);

        // The AzSmart document of the same refund: the same shares in qəpik.
        const auto a = fm.send_refund(pid + "-a", parent, c.items, azs, "");
        const Record qepik = sent_document(pid + "-a");
        ASSERT_TRUE(qepik.is_object()) << a.second;
        // The cast cuts off the fraction, and a product such as 1.03 × 100 need not be exact in
        // binary. Adding 0.5 first takes it to the nearest whole qəpik; the expected shares are
        // not negative, so this rounds the right way.
        EXPECT_EQ(qepik["payments"]["cashAmount"], static_cast<int64_t>(c.cash * 100 + 0.5));
        EXPECT_EQ(qepik["payments"]["cashlessAmount"], static_cast<int64_t>(c.card * 100 + 0.5));
        EXPECT_EQ(qepik["payments"]["creditAmount"], static_cast<int64_t>(c.credit * 100 + 0.5));
    }
}

// The refund id "abc123-p101502" becomes the document number "ABC123P101502": upper case with the
// dash removed. The amounts are in qəpik: 5 of 10 is half, so card 4.00 gives 200 and cash the
// other 300.
TEST_F(RefundReceipt, AnAzSmartRefundPointsToTheSaleAndCarriesItsNumberWithoutDashes) {
    const Record parent{{"id", "abc123"},
                        {"total", 10},
                        {"card_part", 4},
                        {"payment_method", "Qarışıq"},
                        {"cashier", "Kassir Bir"}};
    // A "link" row with status "ok" serves as the parent just as a "sale" row does, and its long
    // id ends up in parentDocID.
    registered(fm.journal(), "abc123", "ok", "link");  // a sale of goods left after a return
    fm.send_refund("abc123-p101502", parent, Record::array({line("Su", 5, 1, 5)}), azs, "");
    const Record doc = sent_document("abc123-p101502");
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["docNumber"], "ABC123P101502");
    EXPECT_EQ(doc["parentDocID"], "LONG-abc123");
    EXPECT_EQ(doc["employeeName"], "Kassir Bir");  // the sale's cashier when none is given
    EXPECT_EQ(doc["departmentName"], "Mağaza");
    EXPECT_EQ(doc["amount"], 500);
    EXPECT_EQ(doc["payments"]["cashlessAmount"], 200);
    EXPECT_EQ(doc["payments"]["cashAmount"], 300);
}

// ----- against the fake registers -----

class RefundAtTheRegister : public ::testing::Test {
  protected:
    // Short enough to make the test of a late answer quick; the delay set there must stay above
    // this value.
    void SetUp() override { fm.set_timeout(1.0); }
    // The port is asked from the running fake on each call, so the config cannot be a constant.
    Record v2_cfg() {
        return {{"fiscal_on", "1"},
                {"fiscal_ip", "127.0.0.1"},
                {"fiscal_port", std::to_string(v2.port())},
                {"fiscal_user", ""},
                {"fiscal_pass", "kassa-sirri"},
                {"fiscal_token", ""},
                {"fiscal_vat", "18"},
                {"fiscal_type", "omnitech"},
                {"_dept", "Bərəkət"}};
    }
    Record azs_cfg() {
        return {{"fiscal_on", "1"},
                {"fiscal_ip", "127.0.0.1"},
                {"fiscal_port", std::to_string(azs.port())},
                {"fiscal_type", "azsmart"},
                {"fiscal_merchant", MERCHANT},
                {"fiscal_tax", ""},
                {"_dept", "Bərəkət"}};
    }
    // A mixed sale of 50: tea 3 × 4.00 less 2.00, flour 2 × 5.00 (VAT-free) and a jacket
    // of 30; 20 by card and 10 on credit.
    Record sale() {
        // The parts add up to the total, 20 + 20 + 10 = 50, and so do the nets, 10 + 10 + 30.
        // Flour carries its own vat of 0, while the other lines take the 18 percent of the
        // configuration. The tests' expected figures are derived from these numbers.
        return {{"id", "a1b2c3d4e5f6"},
                {"total", 50},
                {"payment_method", "Qarışıq"},
                {"cash_part", 20},
                {"card_part", 20},
                {"credit_part", 10},
                {"cashier", "Kassir Bir"},
                {"items", Record::array({line("Çay", 4, 3, 10, "tea1"),
                                         Record{{"product_id", "flour"},
                                                {"name", "Un"},
                                                {"price", 5},
                                                {"quantity", 2},
                                                {"net", 10},
                                                {"vat", 0}},
                                         line("Gödəkçə", 30, 1, 30, "jacket")})}};
    }
    // The sale as the register registered it.
    void register_v2(const Record& s) {
        // The sale goes through the real send and not just into the journal, so that the fake
        // holds the document too and can check refunds against it. As the first document it gets
        // "LONG-1", number "1" and "S1".
        const Record lines = doc_items(s["items"], 18, 1);
        const Record doc = build_sale(lines, s["total"], s["cash_part"], s["card_part"],
                                      s["credit_part"], s["cashier"]);
        // In a helper, a failed ASSERT leaves just the helper: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(fm.send(text_of(s["id"]), "sale", doc, v2_cfg(), "", 50).first);
    }
    void register_azs(const Record& s) {
        // The lines are copied out of the JSON array into Records, the form handed to azs_items().
        Records items(s["items"].begin(), s["items"].end());
        const Record doc = azs_doc(azs_items(items), s["cash_part"], s["card_part"],
                                   s["credit_part"], 0, "A1B2C3D4E5F6", "Kassir Bir", "Bərəkət");
        // The first AzSmart document of a test is answered with "FZ1x9", the parentDocID the
        // refund tests expect.
        ASSERT_TRUE(fm.send(text_of(s["id"]), "sale", doc, azs_cfg(), "", 50).first);
    }
    // The last document request of the API v2 register: its requestData.
    Record last_v2_request() {
        // Takes the fake's mutex itself, so a test must not call this while holding v2.lock(): a
        // std::mutex cannot be locked twice by one thread. With no request yet the result is a
        // null Record.
        std::lock_guard<std::mutex> hold(v2.lock());
        return v2.requests.empty() ? Record() : v2.requests.back();
    }
    void TearDown() override {
        // Runs after each test of this fixture and of the one derived from it, so a request that
        // either fake found fault with fails the test even if the test's own checks pass.
        EXPECT_EQ(v2.faults_seen(), std::vector<std::string>{});
        EXPECT_EQ(azs.faults(), std::vector<std::string>{});
    }

    testing::TempFolder dir;
    FiscalManager fm{std::make_shared<testing::MemoryMeta>(), dir.path(), INSTALLATION};
    testing::FakeV2Register v2;
    testing::FakeAzSmart azs{MERCHANT};
};

// Two partial refunds that together use up the sale, 33.33 + 16.67 = 50, then one more that the
// register must refuse. The fake's check of refund lines is switched on for this.
TEST_F(RefundAtTheRegister, APartialRefundReachesTheApiV2RegisterFieldByField) {
    {
        // The braces end the lock before the first request: last_v2_request() takes the same mutex
        // later in the test.
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.refund_lines_checked = true;
    }
    const Record s = sale();
    register_v2(s);
    // One tea of three (its share of the discounted line) and the jacket back: 33.33 of 50.
    Record tea = s["items"][0];
    // The quantity and net change but the price stays 4.00. A third of the line's net of 10 is
    // 3.33, and the document shows the rest of the price as the discount: 4.00 - 3.33 = 0.67.
    tea["quantity"] = 1;
    tea["net"] = 3.33;
    const Record items = Record::array({tea, s["items"][2]});
    const auto r = fm.send_refund("a1b2c3d4e5f6-p101502", s, items, v2_cfg(), "Aysel Admin");
    // "S2", because the sale took "S1"; the number shows that nothing else was registered in
    // between.
    ASSERT_EQ(r, (FiscalResult{true, "S2"}));

    const Record req = last_v2_request();
    EXPECT_EQ(req["checkData"], (Record{{"check_type", 100}}));
    EXPECT_EQ(req["tokenData"]["operationId"], "createDocument");
    EXPECT_EQ(req["tokenData"]["version"], 1);
    const Record& params = req["tokenData"]["parameters"];
    EXPECT_EQ(params["doc_type"], "money_back");
    const Record& data = params["data"];
    EXPECT_EQ(data["cashier"], "Aysel Admin");
    EXPECT_EQ(data["currency"], "AZN");
    ASSERT_EQ(data["items"].size(), 2u);
    EXPECT_EQ(data["items"][0], (Record{{"itemName", "Çay"},
                                        {"itemCodeType", 0},
                                        {"itemCode", "tea1"},
                                        {"itemQuantityType", 0},
                                        {"itemQuantity", 1.0},
                                        {"itemPrice", 4.0},
                                        {"itemSum", 3.33},
                                        {"itemVatPercent", 18.0},
                                        {"discount", 0.67}}));
    EXPECT_EQ(data["items"][1]["itemCode"], "jacket");
    EXPECT_EQ(data["items"][1]["itemSum"], 30.0);
    EXPECT_EQ(data["items"][1]["discount"], 0.0);
    EXPECT_EQ(data["sum"], 33.33);
    // 33.33 of 50 is 0.6666: the card part 20 gives 13.33, the credit part 10 gives 6.67,
    // and cash the remaining 13.33.
    EXPECT_EQ(data["cashlessSum"], 13.33);
    EXPECT_EQ(data["creditSum"], 6.67);
    EXPECT_EQ(data["cashSum"], 13.33);
    EXPECT_EQ(data["prepaymentSum"], 0.0);
    EXPECT_EQ(data["bonusSum"], 0.0);
    // vatSum is the total of the lines at that rate, not the tax in it: 3.33 + 30 at 18 percent.
    // Lines of one rate share a row.
    EXPECT_EQ(data["vatAmounts"], Record::array({Record{{"vatSum", 33.33}, {"vatPercent", 18.0}}}));
    EXPECT_EQ(data["firstOperationAtUtc"], "");
    EXPECT_EQ(data["lastOperationAtUtc"], "");
    // These three references come from the register's answer to the sale, as the journal kept it
    // under the sale's id.
    EXPECT_EQ(data["parentDocument"], "LONG-1");
    EXPECT_EQ(data["refund_document_number"], "1");
    EXPECT_EQ(data["refund_short_document_id"], "S1");

    // The journal: the refund under its own id, tied to the sale, with what was sent.
    const Record rec = *fm.journal().doc_of("a1b2c3d4e5f6-p101502", "refund");
    EXPECT_EQ(rec["parent_sale_id"], "a1b2c3d4e5f6");
    EXPECT_EQ(rec["long_id"], "LONG-2");
    EXPECT_EQ(rec["short_id"], "S2");
    EXPECT_EQ(rec["total"], 33.33);
    EXPECT_EQ(rec["tries"], 1);
    // What is journalled is the inner parameters object, without the tokenData and checkData
    // around it.
    EXPECT_EQ(Record::parse(text_of(rec["params"])), params);

    // The rest of the tea and the flour later: all that is left of the sale.
    tea["quantity"] = 2;
    // 6.67 is what the first refund left of the tea's net, 10 - 3.33. Using 2 × 3.33 would leave a
    // qəpik of the sale unrefunded.
    tea["net"] = 6.67;
    const Record rest = Record::array({tea, s["items"][1]});
    EXPECT_EQ(fm.send_refund("a1b2c3d4e5f6-p101630", s, rest, v2_cfg(), ""),
              (FiscalResult{true, "S3"}));
    const Record last = last_v2_request()["tokenData"]["parameters"]["data"];
    // An empty name falls back to the sale's cashier.
    EXPECT_EQ(last["cashier"], "Kassir Bir");
    EXPECT_EQ(last["sum"], 16.67);
    // Tea at 18 percent and flour at 0 now give two rows, which add up to the sum: 6.67 + 10 =
    // 16.67.
    EXPECT_EQ(last["vatAmounts"], Record::array({Record{{"vatSum", 6.67}, {"vatPercent", 18.0}},
                                                 Record{{"vatSum", 10.0}, {"vatPercent", 0.0}}}));
    // Nothing is left of the sale: the register takes no more back.
    const auto more = fm.send_refund("a1b2c3d4e5f6-p101700", s,
                                     Record::array({line("Çay", 4, 1, 4, "tea1")}), v2_cfg(), "");
    EXPECT_FALSE(more.first);
    EXPECT_NE(more.second.find("satışın qalığından çoxdur"), std::string::npos) << more.second;
    // The sale and the two accepted refunds; the refused one is not held.
    EXPECT_EQ(v2.documents_held(), 3u);
}

// A full refund passes the sale's own lines, so the ratio is 1 and the parts come back as they
// were: 20, 20 and 10, written in qəpik as 2000, 2000 and 1000.
TEST_F(RefundAtTheRegister, AFullRefundReachesTheAzSmartRegisterFieldByField) {
    azs.shift_open = true;
    azs.refund_lines_checked = true;
    const Record s = sale();
    register_azs(s);
    const auto r = fm.send_refund("a1b2c3d4e5f6-r", s, s["items"], azs_cfg(), "Aysel Admin");
    ASSERT_EQ(r, (FiscalResult{true, "FZ2x9"}));
    const auto requests = azs.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/Refund");
    const Record& doc = requests[1].record;
    EXPECT_EQ(doc["docNumber"], "A1B2C3D4E5F6R");
    EXPECT_EQ(doc["parentDocID"], "FZ1x9");
    EXPECT_EQ(doc["employeeName"], "Aysel Admin");
    EXPECT_EQ(doc["departmentName"], "Bərəkət");
    EXPECT_EQ(doc["currency"], "AZN");
    EXPECT_EQ(doc["amount"], 5000);
    EXPECT_EQ(doc["payments"], (Record{{"cashAmount", 2000},
                                       {"cashlessAmount", 2000},
                                       {"creditAmount", 1000},
                                       {"bonusesAmount", 0},
                                       {"prepaymentAmount", 0}}));
    ASSERT_EQ(doc["items"].size(), 3u);
    EXPECT_EQ(doc["items"][0]["itemId"], "tea1");
    // Quantities are in thousandths, so 3 pieces are 3000, while itemAmount is in qəpik: the tea's
    // net of 10.00 is 1000.
    EXPECT_EQ(doc["items"][0]["itemQty"], 3000);
    EXPECT_EQ(doc["items"][0]["itemAmount"], 1000);
    EXPECT_EQ(doc["items"][0]["itemTaxes"][0]["taxName"], "ƏDV 18%");
    // Flour's own vat of 0 selects the VAT-free tax name instead of the 18 percent one.
    EXPECT_EQ(doc["items"][1]["itemTaxes"][0]["taxName"], "ƏDV-siz");
    const Record rec = *fm.journal().doc_of("a1b2c3d4e5f6-r", "refund");
    EXPECT_EQ(rec["parent_sale_id"], "a1b2c3d4e5f6");
    EXPECT_EQ(rec["long_id"], "FZ2x9");
    EXPECT_EQ(rec["total"], 50.0);
    // For AzSmart the journalled params equal the whole request body, with no envelope to strip.
    EXPECT_EQ(Record::parse(text_of(rec["params"])), doc);
}

TEST_F(RefundAtTheRegister, AnAzSmartPartialRefundOfTheGoodsLeftGoesAgainstTheFirstReceipt) {
    azs.shift_open = true;
    azs.refund_lines_checked = true;
    const Record s = sale();
    register_azs(s);
    // The jacket back first; the tea and flour left make a new sale under the same receipt.
    ASSERT_TRUE(
        fm.send_refund("a1b2c3d4e5f6-p090000", s, Record::array({s["items"][2]}), azs_cfg(), "")
            .first);
    // Ties the new sale id to the first sale's fiscal document. The new sale is never sent itself,
    // so without this row its refund would have no parent document to name.
    fm.journal().link("bbbbbbbbbbbb", "a1b2c3d4e5f6");
    Record left = s;
    left["id"] = "bbbbbbbbbbbb";
    left["total"] = 20;
    // Only the card and credit parts are adjusted; cash_part keeps the 20 copied from the first
    // sale. It does not affect the result, because the refund's cash is what the other shares
    // leave: 667 - 334 - 0 = 333.
    left["card_part"] = 10;
    // A null credit part counts as none and gives a creditAmount of 0.
    left["credit_part"] = nullptr;
    left["items"] = Record::array({s["items"][0], s["items"][1]});
    Record tea = s["items"][0];
    tea["quantity"] = 2;
    tea["net"] = 6.67;
    const auto r =
        fm.send_refund("bbbbbbbbbbbb-p093015", left, Record::array({tea}), azs_cfg(), "");
    ASSERT_TRUE(r.first) << r.second;
    const Record doc = azs.requests().back().record;
    EXPECT_EQ(doc["parentDocID"], "FZ1x9");
    EXPECT_EQ(doc["docNumber"], "BBBBBBBBBBBBP093015");
    EXPECT_EQ(doc["amount"], 667);
    // 6.67 of 20 is a third: a third of the card part 10 is 3.34 (3.335 taken up), cash the rest.
    EXPECT_EQ(doc["payments"]["cashlessAmount"], 334);
    EXPECT_EQ(doc["payments"]["cashAmount"], 333);
    EXPECT_EQ(doc["payments"]["creditAmount"], 0);
    // One more tea than the receipt has left is refused by the register.
    tea["net"] = 3.33;
    const auto over =
        fm.send_refund("bbbbbbbbbbbb-p093100", left, Record::array({tea}), azs_cfg(), "");
    EXPECT_FALSE(over.first);
    EXPECT_NE(over.second.find("Refunded item is not in the sale"), std::string::npos)
        << over.second;
}

// The journal is asked first: once a refund id has an accepted document, send_refund returns the
// stored short id before it looks at the lines, the config or the register.
TEST_F(RefundAtTheRegister, AnAcceptedRefundIsNeverSentOrBuiltAgain) {
    const Record s = sale();
    register_v2(s);
    const Record items = Record::array({s["items"][2]});
    ASSERT_EQ(fm.send_refund("a1b2c3d4e5f6-r", s, items, v2_cfg(), ""), (FiscalResult{true, "S2"}));
    ASSERT_EQ(v2.count(CT_REFUND), 1);
    // Asked again, even with lines no document could be made of: the register's answer.
    Record broken = items;
    broken[0]["net"] = 99;  // above its price × quantity
    EXPECT_EQ(fm.send_refund("a1b2c3d4e5f6-r", s, broken, v2_cfg(), ""),
              (FiscalResult{true, "S2"}));
    // Even a config for the other register type changes nothing, and the AzSmart fake must not see
    // any request.
    EXPECT_EQ(fm.send_refund("a1b2c3d4e5f6-r", s, items, azs_cfg(), ""),
              (FiscalResult{true, "S2"}));
    EXPECT_EQ(v2.count(CT_REFUND), 1);
    EXPECT_TRUE(azs.requests().empty());
    EXPECT_EQ(v2.documents_held(), 2u);
    // The sale and its refund; the two repeated calls left no rows of their own.
    EXPECT_EQ(fm.journal().recent().size(), 2u);
}

// After a timeout nobody can tell from the client's side whether the register took the document.
// Sending again could pay the same refund out twice on paper, so the record is held as "unknown"
// and a repeat is answered without a request.
TEST_F(RefundAtTheRegister, ARefundWhoseAnswerCameTooLateWaitsAndIsNotSentTwice) {
    const Record s = sale();
    register_v2(s);
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.delay_for[CT_REFUND] = 1.6;  // beyond the client's wait of 1 s
    }
    const Record items = Record::array({s["items"][2]});
    const auto r = fm.send_refund("a1b2c3d4e5f6-r", s, items, v2_cfg(), "");
    EXPECT_FALSE(r.first);
    const Records unsent = fm.journal().pending();
    ASSERT_EQ(unsent.size(), 1u);
    // Kept apart from "fail": a failed document may be sent again, as the resend tests do, but
    // this one may already be registered.
    EXPECT_EQ(unsent[0]["status"], "unknown");
    EXPECT_EQ(unsent[0]["kind"], "refund");
    EXPECT_EQ(unsent[0]["parent_sale_id"], "a1b2c3d4e5f6");
    EXPECT_EQ(unsent[0]["total"], 30.0);
    // The register took it all the same; a second press does not send it again.
    const auto again = fm.send_refund("a1b2c3d4e5f6-r", s, items, v2_cfg(), "");
    EXPECT_FALSE(again.first);
    EXPECT_NE(again.second.find("bilinmir"), std::string::npos) << again.second;
    EXPECT_EQ(v2.count(CT_REFUND), 1);
}

// ----- a refund that waits for its sale -----

class WaitingRefund : public RefundAtTheRegister {
  protected:
    // The sale of 50, refused by the register: it waits in the unsent list.
    void sale_refused() {
        {
            std::lock_guard<std::mutex> hold(v2.lock());
            // Counts how many documents to refuse. With 1 the sale below is refused and the next
            // document is accepted, so a later resend succeeds with no further setup.
            v2.refuse_documents = 1;
        }
        const Record s = sale();
        const Record doc = build_sale(doc_items(s["items"], 18, 1), s["total"], s["cash_part"],
                                      s["card_part"], s["credit_part"], s["cashier"]);
        ASSERT_FALSE(fm.send(text_of(s["id"]), "sale", doc, v2_cfg(), "", 50).first);
    }
    // One tea of three and the jacket back: 33.33 of the 50.
    Record partial() {
        const Record s = sale();
        Record tea = s["items"][0];
        tea["quantity"] = 1;
        tea["net"] = 3.33;
        return Record::array({tea, s["items"][2]});
    }
    // Hands back a copy as it stood at the call. After a resend the test has to ask again to see a
    // new error or count of tries.
    std::optional<Record> unsent_of(const std::string& id) {
        for (const Record& rec : fm.journal().pending())
            if (rec["sale_id"] == id) return rec;
        return std::nullopt;
    }
    // What a resend of all does: each unsent record in the resend's order.
    std::vector<FiscalResult> resend_all(const Record& cfg) {
        std::vector<FiscalResult> out;
        // The list is fetched once, before the first retry, so the refund's record in it dates
        // from when the sale was still unsent. retry() must therefore find the sale's new fiscal
        // document in the journal and not in the record it is given.
        for (const Record& rec : fm.journal().resend_order()) out.push_back(fm.retry(rec, cfg));
        return out;
    }
    const std::string refund_id = "a1b2c3d4e5f6-p101502";
};

// The whole path of a waiting refund: queued beside its refused sale, retried too early, sent once
// the sale is accepted, and then answered from the journal however it is asked for again.
TEST_F(WaitingRefund, IsSentAgainstTheSaleOnceTheSaleIsAcceptedAndRegisteredOnce) {
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.refund_lines_checked = true;
    }
    sale_refused();
    const Record s = sale();
    EXPECT_EQ(fm.send_refund(refund_id, s, partial(), v2_cfg(), "Aysel Admin"),
              (FiscalResult{false, REFUND_WAITS_FOR_SALE}));
    EXPECT_EQ(v2.count(CT_REFUND), 0);
    EXPECT_EQ(fm.journal().pending().size(), 2u) << "the badge counts the sale and its refund";

    // Resent alone while its sale is unsent: it keeps waiting, and no attempt is counted.
    const Record waiting = *unsent_of(refund_id);
    EXPECT_EQ(fm.retry(waiting, v2_cfg()), (FiscalResult{false, REFUND_WAITS_FOR_SALE}));
    // Waiting is not an attempt: tries counts documents actually sent, so it is 0 here and 1 after
    // the resend.
    EXPECT_EQ((*unsent_of(refund_id))["tries"], 0);
    EXPECT_EQ(v2.count(CT_REFUND), 0);

    // The sale goes first and gets "S1", and the refund built right after it can name that
    // document as its parent and gets "S2".
    EXPECT_EQ(resend_all(v2_cfg()), (std::vector<FiscalResult>{{true, "S1"}, {true, "S2"}}));
    EXPECT_TRUE(fm.journal().pending().empty());
    ASSERT_EQ(v2.count(CT_REFUND), 1);
    const Record data = last_v2_request()["tokenData"]["parameters"]["data"];
    EXPECT_EQ(data["parentDocument"], "LONG-1");
    EXPECT_EQ(data["refund_document_number"], "1");
    EXPECT_EQ(data["refund_short_document_id"], "S1");
    // The name given when the refund was first asked for was kept with the waiting record; retry()
    // takes no cashier.
    EXPECT_EQ(data["cashier"], "Aysel Admin");
    ASSERT_EQ(data["items"].size(), 2u);
    EXPECT_EQ(data["items"][0]["itemCodeType"], 0);
    EXPECT_EQ(data["items"][0]["itemSum"], 3.33);
    EXPECT_EQ(data["items"][1]["itemSum"], 30.0);
    // The same figures as for a refund sent straight away (33.33 split into 13.33, 6.67 and
    // 13.33), so building late from the kept data changes nothing.
    EXPECT_EQ(data["sum"], 33.33);
    EXPECT_EQ(data["cashlessSum"], 13.33);
    EXPECT_EQ(data["creditSum"], 6.67);
    EXPECT_EQ(data["cashSum"], 13.33);
    const Record rec = *fm.journal().doc_of(refund_id, "refund");
    EXPECT_EQ(rec["parent_sale_id"], "a1b2c3d4e5f6");
    EXPECT_EQ(rec["short_id"], "S2");
    EXPECT_EQ(rec["total"], 33.33);
    EXPECT_EQ(rec["tries"], 1);
    EXPECT_EQ(Record::parse(text_of(rec["params"]))["data"], data);

    // Registered once: neither a resend of the old record nor the refund's own send goes out.
    EXPECT_EQ(fm.retry(waiting, v2_cfg()), (FiscalResult{true, "S2"}));
    EXPECT_EQ(fm.send_refund(refund_id, s, partial(), v2_cfg(), ""), (FiscalResult{true, "S2"}));
    EXPECT_TRUE(resend_all(v2_cfg()).empty());
    EXPECT_EQ(v2.count(CT_REFUND), 1);
    EXPECT_EQ(v2.documents_held(), 2u);
}

// The same wait with the other register, where the sale fails for lack of an address and not by a
// refusal. The refund's document is made at the resend from the config given then.
TEST_F(WaitingRefund, IsBuiltForTheAzSmartRegisterAgainstTheSalesDocument) {
    azs.shift_open = true;
    const Record s = sale();
    const Record doc =
        azs_doc(azs_items(Records(s["items"].begin(), s["items"].end())), s["cash_part"],
                s["card_part"], s["credit_part"], 0, "A1B2C3D4E5F6", "Kassir Bir", "Bərəkət");
    Record off = azs_cfg();
    off["fiscal_ip"] = "";  // the register not set up yet: the sale fails
    ASSERT_FALSE(fm.send("a1b2c3d4e5f6", "sale", doc, off, "", 50).first);
    EXPECT_EQ(fm.send_refund("a1b2c3d4e5f6-r", s, s["items"], off, ""),
              (FiscalResult{false, REFUND_WAITS_FOR_SALE}));
    // The address comes with this call: both records were made under the config without one and
    // are sent with the working one.
    EXPECT_EQ(resend_all(azs_cfg()), (std::vector<FiscalResult>{{true, "FZ1x9"}, {true, "FZ2x9"}}));
    const auto requests = azs.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/Sale");
    EXPECT_EQ(requests[1].path, "/Refund");
    const Record& refund = requests[1].record;
    EXPECT_EQ(refund["parentDocID"], "FZ1x9");
    EXPECT_EQ(refund["docNumber"], "A1B2C3D4E5F6R");
    // No name was passed for the refund, so the sale's cashier, kept with the waiting record, is
    // used.
    EXPECT_EQ(refund["employeeName"], "Kassir Bir");
    EXPECT_EQ(refund["amount"], 5000);
    EXPECT_EQ(refund["payments"]["cashlessAmount"], 2000);
    EXPECT_EQ(refund["payments"]["creditAmount"], 1000);
    EXPECT_EQ(refund["payments"]["cashAmount"], 2000);
}

// Plain age would be the wrong order here. The first sale row is 1 and the refund 2, and the sale
// journalled again comes after both, so sending by id would try the refund while its sale is still
// unsent.
TEST_F(WaitingRefund, AResendOfAllSendsTheSaleFirstEvenWhenItsRecordIsYounger) {
    sale_refused();
    const Record s = sale();
    ASSERT_FALSE(fm.send_refund(refund_id, s, partial(), v2_cfg(), "").first);
    // The sale's record removed from the list and its document journalled afresh.
    ASSERT_EQ(fm.journal().discard({1}), 1);
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        // The first refusal was used up by sale_refused(), so the sale needs a second one to end
        // up unsent again.
        v2.refuse_documents = 1;
    }
    const Record doc = build_sale(doc_items(s["items"], 18, 1), s["total"], s["cash_part"],
                                  s["card_part"], s["credit_part"], s["cashier"]);
    ASSERT_FALSE(fm.send("a1b2c3d4e5f6", "sale", doc, v2_cfg(), "", 50).first);
    EXPECT_EQ(resend_all(v2_cfg()), (std::vector<FiscalResult>{{true, "S1"}, {true, "S2"}}));
    EXPECT_EQ(v2.count(CT_REFUND), 1);
    EXPECT_TRUE(fm.journal().pending().empty());
}

// Differs from a refund asked for after its sale was dropped, which leaves no record. This one was
// already listed, so it stays there with a new message until the operator deletes it.
TEST_F(WaitingRefund, WhoseSaleIsRemovedFromTheListIsToldImpossibleAndStaysListed) {
    sale_refused();
    ASSERT_FALSE(fm.send_refund(refund_id, sale(), partial(), v2_cfg(), "").first);
    ASSERT_EQ(fm.journal().discard({1}), 1);
    EXPECT_EQ(resend_all(v2_cfg()), (std::vector<FiscalResult>{{false, REFUND_SALE_DROPPED}}));
    const Record left = *unsent_of(refund_id);
    // The resend replaces the stored "waits for its sale" text, so the list tells the operator
    // that waiting no longer helps. Nothing was sent, and tries stays 0.
    EXPECT_EQ(left["error"], REFUND_SALE_DROPPED);
    EXPECT_EQ(left["tries"], 0);
    EXPECT_EQ(v2.count(CT_REFUND), 0);
    // The operator deals with it at the register and deletes it like any unsent document.
    EXPECT_EQ(fm.journal().discard({static_cast<int64_t>(number_of(left["id"]))}), 1);
    EXPECT_TRUE(fm.journal().pending().empty());
}

}  // namespace
}  // namespace varokan::fiscal::refund_test
