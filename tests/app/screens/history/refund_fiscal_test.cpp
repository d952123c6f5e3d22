// The fiscal side of a refund on the main window: whether sending is on, the job in the
// background and what the cashier is told afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cash_desk/fiscal_desk.h"
#include "app/main_window.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/v2_documents.h"
#include "store/editions.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/receipt_printing_fixture.h"
#include "tests/app/window_fixture.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

// The sale's fiscal document as the register accepted it.
void registered(fiscal::FiscalJournal& journal, const std::string& sale_id,
                const std::string& status = "ok", const std::string& kind = "sale") {
    // The long id is built from the sale id, so every row logged here has its own, while the short
    // id is S1 for all of them. S1 is the id the accepted refund test looks for in the box and on
    // the till.
    journal.log(sale_id, kind, status, Record::object(),
                Record{{"long_id", "LONG-" + sale_id}, {"short_id", "S1"}, {"doc_number", "7"}});
}

// ----- on the main window -----

class FiscalRefundWindow : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    // The window comes from the base fixture, so that runs first. The signed-in user set here is
    // the cashier name the register tests expect on refunds until a test signs the user out.
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->set_signed_in_user(
            Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        auto till = std::make_unique<varokan::testing::FlashTill>();
        // The raw pointer is taken before the till is moved into the window, which owns it from
        // then on. It stays usable only while the window keeps this till.
        flash = till.get();
        window->set_till(std::move(till));
    }
    // Writes both settings that sending depends on. A blank address still leaves it off, as the
    // first test shows with two spaces.
    void switch_on(const std::string& ip = "127.0.0.1") {
        window->shop_store()->set_meta("fiscal_on", "1");
        window->shop_store()->set_meta("fiscal_ip", ip);
    }
    // Counts boxes and questions together, because an accepted refund ends in a message and a
    // failed one in a question. The count includes what earlier steps left behind, so a test
    // clears the lists before it waits again. Where false is expected, the whole wait runs out
    // before silence is taken as proven.
    bool settled(size_t messages) {
        return run_until([&] { return dialogs->messages.size() + dialogs->questions.size() >= messages; },
                         3000, 5);
    }
    // The window's register is the fake `reg` from now on.
    void register_is(fiscal::testing::FakeV2Register& reg) {
        switch_on();
        window->shop_store()->set_meta("fiscal_port", std::to_string(reg.port()));
        window->shop_store()->set_meta("fiscal_pass", "kassa-sirri");
    }
    // Two teas of 4 ₼ sold by "Kassir Bir", paid by `method`.
    static Record two_teas(const std::string& id, const std::string& method) {
        // The line's net is price times quantity, 4 × 2 = 8, and equals the total. A test that
        // changes the quantity has to change the net with it.
        return Record{{"id", id},
                      {"total", 8},
                      {"payment_method", method},
                      {"cashier", "Kassir Bir"},
                      {"items", Record::array({Record{{"product_id", "p1"},
                                                      {"name", "Çay"},
                                                      {"price", 4},
                                                      {"quantity", 2},
                                                      {"net", 8}}})}};
    }
    // Sends the sale of two teas to the register; true when the register took it.
    bool send_two_teas(const Record& sale) {
        // The document is sent under the sale's own id, by which a later refund of that sale finds
        // its parent. This goes straight through the manager and shows no box, so settled() has
        // nothing of it to count.
        fiscal::FiscalManager& fm = window->cash_desk().fiscal()._fiscal();
        return fm.send(text_of(sale["id"]), "sale",
                       fiscal::build_sale(fiscal::doc_items(sale["items"], 18), 8, nullptr,
                                          nullptr, nullptr, "Kassir Bir"),
                       fm.cfg(), "", 8)
            .first;
    }
    // One of the two teas, as the refunded lines.
    static Record one_tea(const Record& sale) {
        // Quantity and net go down together: 1 × 4 = 4. With the quantity alone changed, the line
        // would still claim 8 for a single tea.
        Record one = sale["items"];
        one[0]["quantity"] = 1;
        one[0]["net"] = 4;
        return one;
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
    varokan::testing::FlashTill* flash = nullptr;
};

// Three steps: no settings at all, switched on with a blank address, then switched on with a real
// one. Only the last turns sending on.
TEST_F(FiscalRefundWindow, SendingIsOnOnlyForARetailEditionWithTheRegisterSwitchedOnAndAddressed) {
    EXPECT_FALSE(window->cash_desk()._fiscal_on());
    switch_on("  ");
    EXPECT_FALSE(window->cash_desk()._fiscal_on());
    switch_on();
    EXPECT_TRUE(window->cash_desk()._fiscal_on());
    // The same manager until the store changes.
    fiscal::FiscalManager* first = &window->cash_desk().fiscal()._fiscal();
    // Compares addresses, so it proves one shared object and not merely an equal one.
    EXPECT_EQ(&window->cash_desk().fiscal()._fiscal(), first);
}

TEST_F(FiscalRefundWindow, AnAcceptedRefundIsReportedOnTheTillAndInABox) {
    switch_on();
    // A second journal over the window's own data directory: rows written here are what the
    // window's refund job finds. No register is running in this test, so the S1 in the message can
    // only come from the journal.
    fiscal::FiscalJournal journal(data_dir());
    registered(journal, "sale1");
    registered(journal, "sale1-r", "ok", "refund");  // the register holds it already
    window->cash_desk()._fiscal_refund("sale1-r", Record{{"id", "sale1"}, {"total", 5}}, Record::array());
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
    // Nothing was logged for sale2, so the refund has no parent document to refer to, and the job
    // ends in a question instead of a message.
    window->cash_desk()._fiscal_refund("sale2-r", Record{{"id", "sale2"}}, Record::array());
    ASSERT_TRUE(settled(1));
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0],
              std::string("Vergi kassası|⚠ Qaytarma çeki\nvergi kassasına GÖNDƏRİLMƏDİ.\n\n") +
                  fiscal::REFUND_PARENT_MISSING +
                  "\n\nSatış yadda saxlanıb. Aparatı yoxlayın (işıq, şəbəkə, növbə) və «Təkrar» "
                  "basın.\nİndi alınmasa — kassada «🗎 Göndərilməyən» düyməsindən istənilən "
                  "vaxt göndərin.");

    fiscal::FiscalJournal(data_dir()).mark_skip("gift1");
    // Without this the question from sale2 would satisfy settled(1) at once, and the check for
    // silence below would fail.
    dialogs->questions.clear();
    window->cash_desk()._fiscal_refund("gift1-r", Record{{"id", "gift1"}}, Record::array());
    EXPECT_FALSE(settled(1));
    EXPECT_TRUE(dialogs->messages.empty());

    // Switched off: nothing at all.
    window->shop_store()->set_meta("fiscal_on", "");
    // The same refund raised a question earlier in this test, and the address is still set, so the
    // switch alone accounts for the silence.
    window->cash_desk()._fiscal_refund("sale2-r", Record{{"id", "sale2"}}, Record::array());
    EXPECT_FALSE(settled(1));
}

TEST_F(FiscalRefundWindow, TheRegisterGetsTheSignedInUserAsCashierOrElseTheSalesOwn) {
    fiscal::testing::FakeV2Register reg;
    register_is(reg);
    const Record sale = two_teas("sale3", "Nəğd");
    ASSERT_TRUE(send_two_teas(sale));
    const Record one = one_tea(sale);
    const auto refunded_as = [&](const std::string& refund_id) {
        // Clears the previous answer so that settled(1) waits for this refund's box and at(0) is
        // that box.
        dialogs->messages.clear();
        window->cash_desk()._fiscal_refund(refund_id, sale, one);
        EXPECT_TRUE(settled(1));
        EXPECT_EQ(dialogs->messages.at(0).rfind("info|Vergi kassası|", 0), 0u)
            << dialogs->messages.at(0);
        // The fake's documents are read under its lock, which is released when the lambda returns.
        std::lock_guard<std::mutex> hold(reg.lock());
        return text_of(reg.documents.back()["data"]["cashier"]);
    };
    // The two calls use different refund ids and one tea each, together the two that were sold.
    // With the sale that makes the three documents counted at the end.
    EXPECT_EQ(refunded_as("sale3-p101500"), "Aysel Quliyeva");
    window->set_signed_in_user(Record());  // nobody signed in
    EXPECT_EQ(refunded_as("sale3-p101530"), "Kassir Bir");
    EXPECT_EQ(reg.documents_held(), 3u);
    EXPECT_EQ(reg.faults_seen(), std::vector<std::string>{});
}

TEST_F(FiscalRefundWindow, ARefundOfAnUnsentSaleWaitsAndAResendOfAllSendsTheSaleThenTheRefund) {
    fiscal::testing::FakeV2Register reg;
    {
        // The inner block gives the lock back before the sale is sent to the fake.
        std::lock_guard<std::mutex> hold(reg.lock());
        reg.refuse_documents = 1;  // the sale does not get through
    }
    register_is(reg);
    const Record sale = two_teas("sale4", "Kart");
    ASSERT_FALSE(send_two_teas(sale));
    fiscal::FiscalManager& fm = window->cash_desk().fiscal()._fiscal();
    // The sale is in the journal but was not accepted, so the reason given is that the refund
    // waits for it, unlike sale2, which had no sale on record. Both then stand as pending, hence
    // 2.
    window->cash_desk()._fiscal_refund("sale4-p101500", sale, one_tea(sale));
    ASSERT_TRUE(settled(1));
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find(fiscal::REFUND_WAITS_FOR_SALE), std::string::npos)
        << dialogs->questions[0];
    EXPECT_EQ(fm.journal().pending().size(), 2u);

    // A resend of all: the sale goes first, then the refund against it.
    flash->flashes.clear();
    // The resend works in the background and reports by a flash, so the list is emptied beforehand
    // and its first new entry marks the end.
    window->cash_desk().fiscal()._fiscal_retry_all();
    ASSERT_TRUE(run_until([&] { return !flash->flashes.empty(); }, 5000, 5));
    EXPECT_EQ(flash->flashes.back().first, "✓ Vergi kassası: 2 çek göndərildi");
    EXPECT_TRUE(fm.journal().pending().empty());
    EXPECT_EQ(reg.faults_seen(), std::vector<std::string>{});
    std::lock_guard<std::mutex> hold(reg.lock());
    // Two documents, not three: the refused first attempt is not among those the fake keeps.
    ASSERT_EQ(reg.documents.size(), 2u);
    EXPECT_EQ(reg.documents[1]["doc_type"], "money_back");
    // The fake gave this id to the sale during the resend, so the refund could only carry it by
    // going second.
    EXPECT_EQ(reg.documents[1]["data"]["parentDocument"], "LONG-1");
    // The sale was paid by "Kart" and one tea of 4 came back, so the cashless sum is 4, not the
    // sale's 8.
    EXPECT_EQ(reg.documents[1]["data"]["cashlessSum"], 4.0);
    EXPECT_EQ(reg.documents[1]["data"]["cashier"], "Aysel Quliyeva");
}

}  // namespace
}  // namespace varokan::app
