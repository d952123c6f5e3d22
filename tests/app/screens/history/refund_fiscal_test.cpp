// The fiscal side of a refund: the refund receipt's document for either register (tied to
// the sale's fiscal document, with the card and credit shares in the refund's proportion),
// and on the main window whether sending is on, the job in the background and what the
// cashier is told afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/cash_desk/fiscal_refund_document.h"
#include "app/main_window.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/fiscal_manager.h"
#include "store/editions.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/receipt_printing_fixture.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

const std::string SECRET(64, 'a');

class MapMeta final : public fiscal::MetaStore {
  public:
    std::string get_meta(const std::string& key) override { return values[key]; }
    void set_meta(const std::string& key, const std::string& value) override {
        values[key] = value;
    }
    std::map<std::string, std::string> values;
};

// The sale's fiscal document as the register accepted it.
void registered(fiscal::FiscalJournal& journal, const std::string& sale_id,
                const std::string& status = "ok", const std::string& kind = "sale") {
    journal.log(sale_id, kind, status, Record::object(),
                Record{{"long_id", "LONG-" + sale_id}, {"short_id", "S1"}, {"doc_number", "7"}});
}

Record line(const std::string& name, double price, double qty, double net) {
    return {{"product_id", "p"}, {"name", name}, {"price", price}, {"quantity", qty}, {"net", net}};
}

class RefundReceipt : public ::testing::Test {
  protected:
    RefundReceipt() : fm(std::make_shared<MapMeta>(), dir.path().string(), SECRET) {}
    // The document kept with the refund's unsent record: the register cannot be reached
    // (no address), so the attempt fails and the journal holds what would have been sent.
    Record sent_document(const std::string& refund_id) {
        for (const Record& rec : fm.journal().pending())
            if (rec["sale_id"] == refund_id) return Record::parse(text_of(rec["params"]));
        return nullptr;
    }
    varokan::testing::TempDir dir;
    fiscal::FiscalManager fm;
    Record v2 = {{"fiscal_ip", ""}, {"fiscal_type", ""}};
    Record azs = {{"fiscal_ip", ""}, {"fiscal_type", "azsmart"}, {"_dept", "Mağaza"}};
};

TEST_F(RefundReceipt, ASaleThatNeverReachedTheRegisterSendsNothing) {
    const Record sale{{"id", "aaa"}, {"total", 5}, {"cashier", "Kassir Bir"}};
    const Record items = Record::array({line("Su", 5, 1, 5)});
    registered(fm.journal(), "skipped", "skip");
    registered(fm.journal(), "failed", "fail");
    for (const char* id : {"aaa", "skipped", "failed"}) {
        Record parent = sale;
        parent["id"] = id;
        const auto r = send_refund_receipt(fm, std::string(id) + "-r", parent, items, v2, "");
        EXPECT_EQ(r, (fiscal::FiscalResult{false, FISCAL_PARENT_MISSING})) << id;
        EXPECT_TRUE(sent_document(std::string(id) + "-r").is_null()) << id;
    }
}

TEST_F(RefundReceipt, TheCardAndCreditSharesFollowTheRefundsPartOfTheSale) {
    struct Case {
        const char* name;
        Record parent;  // id "p1"
        Record items;
        double cash, card, credit;
    };
    const std::vector<Case> cases = {
        {"a whole card sale",
         {{"total", 50}, {"card_part", 50}, {"credit_part", 0}, {"payment_method", "Kart"}},
         Record::array({line("Ayaqqabı", 50, 1, 50)}), 0, 50, 0},
        {"20 of a mixed sale of 50",
         {{"total", 50}, {"card_part", 30}, {"credit_part", 10}, {"payment_method", "Qarışıq"}},
         Record::array({line("Köynək", 20, 1, 20)}), 4, 12, 4},
        {"more than the sale: all of its parts",
         {{"total", 10}, {"card_part", 10}, {"payment_method", "Kart"}},
         Record::array({line("Su", 12, 1, 12)}), 2, 10, 0},
        {"no card part stored, by card",
         {{"total", 8}, {"payment_method", "Kartdan karta"}},
         Record::array({line("Çay", 4, 2, 8)}), 0, 8, 0},
        {"no card part stored, in cash",
         {{"total", 8}, {"payment_method", "Nəğd"}},
         Record::array({line("Çay", 4, 2, 8)}), 8, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pid = "p" + std::to_string(++n);
        Record parent = c.parent;
        parent["id"] = pid;
        parent["cashier"] = "Kassir Bir";
        registered(fm.journal(), pid);
        const auto r = send_refund_receipt(fm, pid + "-r", parent, c.items, v2, "Aysel Admin");
        EXPECT_FALSE(r.first);
        const Record doc = sent_document(pid + "-r");
        ASSERT_TRUE(doc.is_object()) << r.second;
        EXPECT_EQ(doc["doc_type"], "money_back");
        const Record& data = doc["data"];
        EXPECT_DOUBLE_EQ(number_of(data["cashSum"]), c.cash);
        EXPECT_DOUBLE_EQ(number_of(data["cashlessSum"]), c.card);
        EXPECT_DOUBLE_EQ(number_of(data["creditSum"]), c.credit);
        EXPECT_EQ(data["cashier"], "Aysel Admin");
        EXPECT_EQ(data["parentDocument"], "LONG-" + pid);
    }
}

TEST_F(RefundReceipt, AnAzSmartRefundPointsToTheSaleAndCarriesItsNumberWithoutDashes) {
    const Record parent{{"id", "abc123"}, {"total", 10}, {"card_part", 4},
                        {"payment_method", "Qarışıq"}, {"cashier", "Kassir Bir"}};
    registered(fm.journal(), "abc123", "ok", "link");  // a sale of goods left after a return
    send_refund_receipt(fm, "abc123-p101502", parent, Record::array({line("Su", 5, 1, 5)}), azs,
                        "");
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

// ----- on the main window -----

class FiscalRefundWindow : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->current_user =
            Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}};
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        auto till = std::make_unique<varokan::testing::FlashTill>();
        flash = till.get();
        window->set_till(std::move(till));
        window->_fiscal_retry_question = [this](const std::string& title, const std::string& m) {
            retry_questions.push_back(title + "|" + m);
            return false;
        };
    }
    void switch_on(const std::string& ip = "127.0.0.1") {
        window->store->set_meta("fiscal_on", "1");
        window->store->set_meta("fiscal_ip", ip);
    }
    bool settled(size_t messages) {
        return run_until([&] { return dialogs->messages.size() + retry_questions.size() >= messages; },
                         3000, 5);
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
    varokan::testing::FlashTill* flash = nullptr;
    std::vector<std::string> retry_questions;
};

TEST_F(FiscalRefundWindow, SendingIsOnOnlyForARetailEditionWithTheRegisterSwitchedOnAndAddressed) {
    EXPECT_FALSE(window->_fiscal_on());
    switch_on("  ");
    EXPECT_FALSE(window->_fiscal_on());
    switch_on();
    EXPECT_TRUE(window->_fiscal_on());
    // The same manager until the store changes.
    fiscal::FiscalManager* first = &window->_fiscal();
    EXPECT_EQ(&window->_fiscal(), first);
}

TEST_F(FiscalRefundWindow, AnAcceptedRefundIsReportedOnTheTillAndInABox) {
    switch_on();
    fiscal::FiscalJournal journal(data_dir());
    registered(journal, "sale1");
    registered(journal, "sale1-r", "ok", "refund");  // the register holds it already
    window->_fiscal_refund("sale1-r", Record{{"id", "sale1"}, {"total", 5}}, Record::array());
    EXPECT_TRUE(dialogs->messages.empty());  // returns at once
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{
                                     "info|Vergi kassası|Qaytarma çeki vergi kassasından "
                                     "vuruldu.\nFiskal ID: S1"}));
    ASSERT_FALSE(flash->flashes.empty());
    EXPECT_EQ(flash->flashes.back().first, "✓ Qaytarma çeki vuruldu — fiskal ID S1");
}

TEST_F(FiscalRefundWindow, AFailedRefundOffersTheRetryAndAGiftSaleSendsNothing) {
    switch_on();
    window->_fiscal_refund("sale2-r", Record{{"id", "sale2"}}, Record::array());
    ASSERT_TRUE(settled(1));
    ASSERT_EQ(retry_questions.size(), 1u);
    EXPECT_EQ(retry_questions[0],
              std::string("Vergi kassası|⚠ Qaytarma çeki\nvergi kassasına GÖNDƏRİLMƏDİ.\n\n") +
                  FISCAL_PARENT_MISSING +
                  "\n\nSatış yadda saxlanıb. Aparatı yoxlayın (işıq, şəbəkə, növbə) və «Təkrar» "
                  "basın.\nİndi alınmasa — kassada «🗎 Göndərilməyən» düyməsindən istənilən vaxt "
                  "göndərin.");

    fiscal::FiscalJournal(data_dir()).mark_skip("gift1");
    retry_questions.clear();
    window->_fiscal_refund("gift1-r", Record{{"id", "gift1"}}, Record::array());
    EXPECT_FALSE(settled(1));
    EXPECT_TRUE(dialogs->messages.empty());

    // Switched off: nothing at all.
    window->store->set_meta("fiscal_on", "");
    window->_fiscal_refund("sale2-r", Record{{"id", "sale2"}}, Record::array());
    EXPECT_FALSE(settled(1));
}

}  // namespace
}  // namespace varokan::app
