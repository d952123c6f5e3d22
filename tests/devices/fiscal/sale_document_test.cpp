// The sale receipt of a recorded sale: the register's document built from the sale's own
// lines, VAT marks and payment parts for either register, sent and journalled once, also
// when two jobs resend the same unsent document at the same moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <thread>

#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/sale_document.h"
#include "tests/devices/fiscal/fake_azsmart.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "tests/devices/fiscal/memory_meta.h"
#include "tests/devices/fiscal/temp_folder.h"

namespace varokan::fiscal::sale_receipt_test {
namespace {

const std::string INSTALLATION = std::string(64, 'd');
const char* const MERCHANT = "M-2002";

// The barcode ends in the length of the name in bytes, not letters: "Su" gives 4762 and "Çörək"
// gives 4768. A vat mark of 1 means the line is taxed, 0 that it is free of VAT.
Record line(const std::string& name, double price, double qty, double net, int vat = 1) {
    return {{"product_id", "p-" + name}, {"barcode", "476" + std::to_string(name.size())},
            {"name", name},  {"price", price}, {"quantity", qty}, {"net", net}, {"vat", vat}};
}

// A recorded sale of 17.00: tea at 18 % VAT with a line discount, bread free of VAT.
Record mixed_sale() {
    // The figures agree on purpose: the nets 11.5 + 5.5 and the parts 6 + 5.5 + 2.5 + 2 + 1 both
    // make 17. Tea at 6.00 × 2 is 12.00, so its net of 11.5 implies a discount of 0.5. Change one
    // figure and the others must follow.
    return {{"id", "a1b2c3d4e5f6"},
            {"items", Record::array({line("Çay", 6.0, 2, 11.5), line("Çörək", 1.1, 5, 5.5, 0)})},
            {"total", 17.0},
            {"payment_method", "Qarışıq"},
            {"cashier", "Aysel Quliyeva"},
            {"cash_part", 6.0},
            {"card_part", 5.5},
            {"credit_part", 2.5},
            {"prepaid_part", 2.0},
            {"gift_part", 1.0}};
}

double num(const Record& v) { return v.get<double>(); }

class SaleReceipt : public ::testing::Test {
  public:
    void SetUp() override { manager.set_timeout(2.0); }
    // Built on each call because the port is known only once the fake register runs. The empty
    // fiscal_vat leaves the rate at 18 %, and the empty token means the client has to log in.
    Record v2_cfg() {
        return {{"fiscal_on", "1"},        {"fiscal_ip", "127.0.0.1"},
                {"fiscal_port", std::to_string(v2.port())},
                {"fiscal_user", ""},       {"fiscal_pass", "kassa-sirri"},
                {"fiscal_token", ""},      {"fiscal_type", "omnitech"},
                {"fiscal_vat", ""},        {"_dept", "Market"}};
    }
    // An empty fiscal_tax lets each line's own VAT mark choose its tax.
    Record azs_cfg() {
        return {{"fiscal_on", "1"},          {"fiscal_ip", "127.0.0.1"},
                {"fiscal_port", std::to_string(azs.port())},
                {"fiscal_type", "azsmart"},  {"fiscal_merchant", MERCHANT},
                {"fiscal_tax", ""},          {"_dept", "Mərkəz mağazası"}};
    }
    // The document the v2 register registered last.
    Record v2_data() {
        // The register's thread appends to documents, hence the lock. With nothing registered a
        // null record is returned, because back() on an empty vector is undefined.
        std::lock_guard<std::mutex> hold(v2.lock());
        return v2.documents.empty() ? Record() : v2.documents.back()["data"];
    }
    Records journal() { return manager.journal().recent(100); }

    // The order of these members matters: the manager is built from meta and dir, so both come
    // before it, and it is destroyed before the folder that holds its journal.
    testing::TempFolder dir;
    std::shared_ptr<testing::MemoryMeta> meta = std::make_shared<testing::MemoryMeta>();
    FiscalManager manager{meta, dir.path(), INSTALLATION};
    testing::FakeV2Register v2;
    testing::FakeAzSmart azs{MERCHANT};
};

TEST_F(SaleReceipt, TheApiV2ReceiptCarriesTheSalesLinesVatAndPaymentParts) {
    const FiscalResult r = manager.send_sale(mixed_sale(), v2_cfg());
    // The text of a successful result is the register's short id.
    ASSERT_EQ(r, FiscalResult(true, "S1"));
    EXPECT_EQ(v2.faults_seen(), std::vector<std::string>{});
    const Record data = v2_data();
    ASSERT_EQ(data["items"].size(), 2u);
    const Record& tea = data["items"][0];
    EXPECT_EQ(tea["itemName"], "Çay");
    EXPECT_EQ(tea["itemCodeType"], 1);
    EXPECT_EQ(tea["itemCode"], "4764");  // "Çay" is four bytes
    EXPECT_DOUBLE_EQ(num(tea["itemPrice"]), 6.0);
    EXPECT_DOUBLE_EQ(num(tea["itemQuantity"]), 2.0);
    EXPECT_DOUBLE_EQ(num(tea["itemSum"]), 11.5);
    EXPECT_DOUBLE_EQ(num(tea["discount"]), 0.5);
    EXPECT_DOUBLE_EQ(num(tea["itemVatPercent"]), 18.0);
    EXPECT_DOUBLE_EQ(num(data["items"][1]["itemVatPercent"]), 0.0);
    EXPECT_DOUBLE_EQ(num(data["sum"]), 17.0);
    // The deposit and the gift card went before; the rest was paid now, as recorded.
    EXPECT_DOUBLE_EQ(num(data["prepaymentSum"]), 3.0);
    EXPECT_DOUBLE_EQ(num(data["cashlessSum"]), 5.5);
    EXPECT_DOUBLE_EQ(num(data["creditSum"]), 2.5);
    EXPECT_DOUBLE_EQ(num(data["cashSum"]), 6.0);
    // Incoming money is what was handed over now, 6.0 in cash plus 5.5 by card; credit and
    // prepayment are left out.
    EXPECT_DOUBLE_EQ(num(data["incomingSum"]), 11.5);
    EXPECT_EQ(data["cashier"], "Aysel Quliyeva");
    // Lines are grouped by VAT rate, and vatSum is the full amount sold at that rate, not the tax
    // in it: 11.5 at 18 % and 5.5 at 0 %.
    ASSERT_EQ(data["vatAmounts"].size(), 2u);
    EXPECT_DOUBLE_EQ(num(data["vatAmounts"][0]["vatSum"]), 11.5);
    EXPECT_DOUBLE_EQ(num(data["vatAmounts"][1]["vatSum"]), 5.5);

    const Records rows = journal();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["sale_id"], "a1b2c3d4e5f6");
    EXPECT_EQ(rows[0]["kind"], "sale");
    EXPECT_EQ(rows[0]["status"], "ok");
    EXPECT_DOUBLE_EQ(num(rows[0]["total"]), 17.0);
}

TEST_F(SaleReceipt, TheApiV2SharesAddUpToTheSumForEveryWayOfPaying) {
    struct Case {
        const char* name;
        Record parts;  // merged into a sale of one line of 23.40
        double cash, card, credit, prepaid;
    };
    // Cash is what remains after the other shares. With only a cash part of 10 recorded, the
    // method "Kart" is ignored and cash takes all 23.40. A deposit of 5 leaves 18.40 for the card,
    // and a card part of 30 is cut to the sum so that cash cannot go below zero.
    const Case cases[] = {
        {"no parts, by card", {{"payment_method", "Kart"}}, 0, 23.4, 0, 0},
        {"no parts, card to card", {{"payment_method", "Kartdan karta"}}, 0, 23.4, 0, 0},
        {"no parts, in cash", {{"payment_method", "Nəğd"}}, 23.4, 0, 0, 0},
        {"cash part only: the parts stand", {{"payment_method", "Kart"}, {"cash_part", 10}},
         23.4, 0, 0, 0},
        {"no parts and a deposit", {{"payment_method", "Kart"}, {"prepaid_part", 5}}, 0, 18.4, 0, 5},
        {"card beyond the sum", {{"payment_method", "Kart"}, {"cash_part", 0}, {"card_part", 30}},
         0, 23.4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record sale{{"id", "s1"}, {"items", Record::array({line("Pendir", 23.4, 1, 23.4)})},
                    {"total", 23.4}};
        // Adds the case's fields to the sale. A field the case leaves out stays absent, which is
        // different from a part recorded as 0.
        sale.update(c.parts);
        // The document is built directly, with no register involved; 18 is the VAT rate passed in.
        const Record data = sale_document(sale, v2_cfg(), 18).doc["data"];
        EXPECT_DOUBLE_EQ(num(data["cashSum"]), c.cash);
        EXPECT_DOUBLE_EQ(num(data["cashlessSum"]), c.card);
        EXPECT_DOUBLE_EQ(num(data["creditSum"]), c.credit);
        EXPECT_DOUBLE_EQ(num(data["prepaymentSum"]), c.prepaid);
        // A tolerance is needed because shares found by subtraction in floating point may miss the
        // sum by a tiny amount.
        EXPECT_NEAR(num(data["cashSum"]) + num(data["cashlessSum"]) + num(data["creditSum"]) +
                        num(data["prepaymentSum"]),
                    num(data["sum"]), 1e-9);
        EXPECT_DOUBLE_EQ(num(data["incomingSum"]), c.cash + c.card);
    }
}

TEST_F(SaleReceipt, TheAzSmartReceiptCarriesQepikTaxesAndTheSalesNumber) {
    // With the shift already open, the sale is the last request the register sees, which the use
    // of back() below relies on.
    azs.shift_open = true;
    const FiscalResult r = manager.send_sale(mixed_sale(), azs_cfg());
    ASSERT_TRUE(r.first) << r.second;
    EXPECT_EQ(azs.faults(), std::vector<std::string>{});
    const Record doc = azs.requests().back().record;
    // The document number is the sale's id in capitals.
    EXPECT_EQ(doc["docNumber"], "A1B2C3D4E5F6");
    EXPECT_EQ(doc["departmentName"], "Mərkəz mağazası");
    EXPECT_EQ(doc["employeeName"], "Aysel Quliyeva");
    // Money goes out in whole qəpik, so 17.00 is 1700. Quantities are in thousandths (2 is 2000)
    // and tax rates in hundredths of a percent (18 % is 1800).
    EXPECT_EQ(doc["amount"], 1700);
    EXPECT_EQ(doc["items"][0]["itemAmount"], 1150);
    EXPECT_EQ(doc["items"][0]["itemQty"], 2000);
    EXPECT_EQ(doc["items"][0]["itemTaxes"][0]["taxPrc"], 1800);
    EXPECT_EQ(doc["items"][1]["itemTaxes"][0]["taxName"], "ƏDV-siz");
    // The deposit of 2.00 and the gift card of 1.00 are joined as 300. With 550, 250 and 600 the
    // payments add up to the amount of 1700.
    EXPECT_EQ(doc["payments"]["prepaymentAmount"], 300);
    EXPECT_EQ(doc["payments"]["cashlessAmount"], 550);
    EXPECT_EQ(doc["payments"]["creditAmount"], 250);
    EXPECT_EQ(doc["payments"]["cashAmount"], 600);
    // The journal keeps manat for either register, so the total has to be converted back from
    // 1700.
    EXPECT_DOUBLE_EQ(num(journal()[0]["total"]), 17.0);
}

TEST_F(SaleReceipt, AzSmartPaysByTheMethodWhenNoCardPartWasRecorded) {
    struct Case {
        const char* method;
        Record extra;
        int cash, card, prepaid;
    };
    // The sale is 4.00 × 2 = 8.00. In the last case the deposit of 5 and the gift card of 3 cover
    // it completely, so nothing is left for cash although the method is "Nəğd".
    const Case cases[] = {
        {"Kartdan karta", Record::object(), 0, 800, 0},
        {"Nəğd", Record::object(), 800, 0, 0},
        {"Nəğd", {{"prepaid_part", 5}, {"gift_part", 3}}, 0, 0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + c.extra.dump());
        Record sale{{"id", "s2"}, {"items", Record::array({line("Su", 4, 2, 8)})}, {"total", 8},
                    {"payment_method", c.method}};
        sale.update(c.extra);
        const Record doc = sale_document(sale, azs_cfg(), 18).doc;
        EXPECT_EQ(doc["payments"]["cashAmount"], c.cash);
        EXPECT_EQ(doc["payments"]["cashlessAmount"], c.card);
        EXPECT_EQ(doc["payments"]["prepaymentAmount"], c.prepaid);
    }
    // The simplified tax goes on every line.
    Record sade = azs_cfg();
    // This setting overrides the lines' own marks: the bread, free of VAT, also gets 200, that is
    // 2 %.
    sade["fiscal_tax"] = "sade";
    const Record doc = sale_document(mixed_sale(), sade, 18).doc;
    for (const Record& l : doc["items"]) EXPECT_EQ(l["itemTaxes"][0]["taxPrc"], 200);
}

TEST_F(SaleReceipt, ASaleWithoutLinesIsAnEmptyDocument) {
    // There is no items key at all, and the document must still hold an empty array, not a null.
    const Record sale{{"id", "s3"}, {"total", 0}, {"payment_method", "Nəğd"}};
    const SaleDocument v2doc = sale_document(sale, v2_cfg(), 18);
    EXPECT_EQ(v2doc.doc["data"]["items"], Record::array());
    EXPECT_DOUBLE_EQ(v2doc.total, 0.0);
    const SaleDocument azsdoc = sale_document(sale, azs_cfg(), 18);
    EXPECT_EQ(azsdoc.doc["amount"], 0);
    EXPECT_DOUBLE_EQ(azsdoc.total, 0.0);
}

TEST_F(SaleReceipt, AnAcceptedSaleIsAnsweredWithoutSendingAndAFailedOneIsSentAgain) {
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        // Only the next document is refused, so the second send_sale below can succeed.
        v2.refuse_documents = 1;
    }
    EXPECT_FALSE(manager.send_sale(mixed_sale(), v2_cfg()).first);
    // A refused sale stays in the journal as pending, which is where resends take it from.
    EXPECT_EQ(manager.journal().pending().size(), 1u);
    EXPECT_EQ(manager.send_sale(mixed_sale(), v2_cfg()), FiscalResult(true, "S1"));
    const size_t requests = v2.bodies.size();
    // The journal answers this third call. The number of request bodies stays the same, so not
    // even a login was made.
    EXPECT_EQ(manager.send_sale(mixed_sale(), v2_cfg()), FiscalResult(true, "artıq vurulub"));
    EXPECT_EQ(v2.bodies.size(), requests);
    EXPECT_EQ(v2.documents_held(), 1u);
    EXPECT_EQ(journal().size(), 1u);  // the failed record became the accepted one
    EXPECT_TRUE(manager.journal().pending().empty());
}

TEST_F(SaleReceipt, AVatSettingOutOfRangeStopsTheSaleBeforeAnythingIsJournalled) {
    Record cfg = v2_cfg();
    cfg["fiscal_vat"] = "180";
    // A bad setting is thrown as an error, while a refusal by the register comes back as a false
    // result. The exception has to come before the journal is written, or a sale that was never
    // sent would be left pending.
    EXPECT_THROW(manager.send_sale(mixed_sale(), cfg), FiscalError);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(v2.documents_held(), 0u);
}

// Two resends of one unsent document at the same moment (the failure dialog's retry and
// the panel's send-all): the register gets it once, and both learn that it went through or
// is on its way. A few rounds, each with both jobs let go at once.
TEST_F(SaleReceipt, TwoResendsAtOnceRegisterTheDocumentOnce) {
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        Record sale = mixed_sale();
        sale["id"] = "sale-" + std::to_string(round);
        {
            std::lock_guard<std::mutex> hold(v2.lock());
            // The first send is refused, without delay, to leave an unsent document for the two
            // jobs.
            v2.refuse_documents = 1;
            v2.answer_delay_s = 0.0;
        }
        ASSERT_FALSE(manager.send_sale(sale, v2_cfg()).first);
        // Documents of earlier rounds have been accepted by now, so the only pending entry is this
        // round's; at() throws if there is none.
        const Record unsent = manager.journal().pending().at(0);
        {
            std::lock_guard<std::mutex> hold(v2.lock());
            // The slow answer keeps the first resend under way long enough for the second job to
            // meet it.
            v2.answer_delay_s = 0.2;
        }
        FiscalResult results[2];
        // Each thread waits here until both have arrived, so neither can finish before the other
        // has started.
        std::latch go(2);
        auto resend = [&](FiscalResult& out) {
            go.arrive_and_wait();
            // Each job writes to its own element of results, which is read only after both joins,
            // so no lock is needed.
            out = manager.retry(unsent, v2_cfg());
        };
        std::thread a(resend, std::ref(results[0]));
        std::thread b(resend, std::ref(results[1]));
        a.join();
        b.join();
        EXPECT_TRUE(results[0].first || results[1].first);
        // The other is told that the document is on its way (or, when it looked just as
        // the first took it, that its fate is not known yet): never sent a second time.
        for (const FiscalResult& r : results) {
            // Both jobs may report success, if one looks after the other has finished. A job that
            // fails must give one of these two texts; rfind with position 0 tests only the
            // beginning, since more text may follow.
            if (!r.first) {
                EXPECT_TRUE(r.second == "Bu sənəd hazırda vergi kassasına göndərilir" ||
                            r.second.rfind("Sənədin vergi kassasına çatıb-çatmadığı bilinmir", 0) == 0)
                    << r.second;
            }
        }
        // The refused send and one resend make two tries; a second resend reaching the register
        // would make it three.
        EXPECT_EQ(manager.journal().doc_of(text_of(sale["id"]), "sale").value_or(Record())["tries"], 2);
    }
    // One document for each round, five in all; a duplicate in any round would raise the count.
    EXPECT_EQ(v2.documents_held(), static_cast<size_t>(rounds));
}

// The journal's own claim holds across managers (another program on the same journal): a
// document held by one attempt is not handed over by a second.
TEST_F(SaleReceipt, TheJournalLetsOneAttemptAtATimeClaimADocument) {
    // A second journal object on the same folder stands for the other program; the two share only
    // what is stored there.
    FiscalJournal other(dir.path());
    EXPECT_TRUE(manager.journal().claim_send("s9", "sale", Record::object()));
    EXPECT_FALSE(other.claim_send("s9", "sale", Record::object()));
    // The last argument confirms the send, which lets this attempt take over a claim that another
    // one holds.
    EXPECT_TRUE(other.claim_send("s9", "sale", Record::object(), "", 0, true));  // confirmed
    manager.journal().log("s9", "sale", "ok", nullptr, Record{{"long_id", "L"}});
    // Once the sale is recorded as "ok", even a confirmed claim is refused, so an accepted receipt
    // cannot be registered twice.
    EXPECT_FALSE(other.claim_send("s9", "sale", Record::object(), "", 0, true));
    // Claims are kept by sale id and kind together, so the finished sale does not block its
    // refund.
    EXPECT_TRUE(other.claim_send("s9", "refund", Record::object()));
}

}  // namespace
}  // namespace varokan::fiscal::sale_receipt_test
