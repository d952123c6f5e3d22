// The register's day beside the shift with the fiscal register on: opening the shift opens
// the register's shift, and closing it, after the warning with the number of documents the
// register did not get, closes the register's shift with its Z report, against an API v2
// register on this computer; an administrator closing a cashier's shift makes one Z, kept
// in the fiscal journal under that shift.
#include <algorithm>

#include "devices/fiscal/fiscal_journal.h"
#include "store/json_text.h"

#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/omnitech_client.h"
#include "devices/fiscal/v2_documents.h"
#include "tests/app/screens/shifts/shifts_fixture.h"
#include "tests/devices/fiscal/fake_v2_register.h"

namespace varokan::app::shifts_test {
namespace {

class ShiftFiscalDay : public ShiftsTest {
  protected:
    void SetUp() override {
        ShiftsTest::SetUp();
        window->fiscal = true;
        for (const auto& [key, value] : {std::pair{"fiscal_on", std::string("1")},
                                         std::pair{"fiscal_ip", std::string("127.0.0.1")},
                                         std::pair{"fiscal_port", std::to_string(reg.port())},
                                         std::pair{"fiscal_pass", std::string("kassa-sirri")}})
            store().set_meta(key, value);
        std::lock_guard<std::mutex> hold(reg.lock());
        reg.shift_open = false;
    }
    // The register's requests of check type `type`.
    Records requests(int type) {
        std::lock_guard<std::mutex> hold(reg.lock());
        Records out;
        for (const Record& r : reg.requests)
            if (r["checkData"]["check_type"] == type) out.push_back(r);
        return out;
    }
    // A cash sale of `total` in the shift, registered at the register.
    void sell_registered(const std::string& shift_id, double total) {
        const Record sale = store().get_sale(sell(shift_id, total)["id"]);
        fiscal::FiscalManager& fm = window->cash_desk().fiscal()._fiscal();
        const Record doc = fiscal::build_sale(fiscal::doc_items(sale["items"], 18, 1),
                                              sale["total"], sale["cash_part"], sale["card_part"],
                                              sale["credit_part"], sale["cashier"]);
        ASSERT_TRUE(fm.send(text_of(sale["id"]), "sale", doc, fm.cfg(), "", total).first);
    }
    bool told(const std::string& message) {
        return std::find(dialogs->messages.begin(), dialogs->messages.end(), message) !=
               dialogs->messages.end();
    }

    fiscal::testing::FakeV2Register reg;
};

TEST_F(ShiftFiscalDay, TheShiftOpensTheRegistersDayAndItsCloseMakesTheZAfterTheUnsentWarning) {
    window->_show_open_shift_panel("shifts");
    loop::settle();
    open_from_panel("0");
    const Record shift = store().open_shift_for("admin1");
    ASSERT_TRUE(shift.is_object());
    ASSERT_TRUE(run_until([&] { return requests(fiscal::CT_OPEN).size() == 1; }, 3000, 5));
    EXPECT_EQ(requests(fiscal::CT_OPEN)[0]["checkData"], (Record{{"check_type", 15}}));
    loop::wait(400);
    EXPECT_TRUE(dialogs->messages.empty()) << "an opened register's shift shows nothing";
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        EXPECT_TRUE(reg.shift_open);
    }

    // A sale the register took, and one that never reached it.
    sell_registered(text_of(shift["id"]), 12.5);
    fiscal::FiscalJournal(dir.path().string())
        .log("lost1", "sale", "fail", nullptr, nullptr, "timed out");

    dialogs->values = {std::string("12.5"), std::nullopt};  // the count; no safe deposit
    dialogs->answers = {true};                              // closed all the same
    open_shifts();
    press("⏹  Növbəni bağla (Z hesabat)");
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(
        dialogs->questions[0],
        "Vergi kassası|Vergi kassasına göndərilməmiş 1 çek var.\n\nNövbəni bağlamazdan əvvəl "
        "onları göndərmək lazımdır (Servis → Vergi kassası → «Vurulmamış çeklər»).\n\nYenə də "
        "bağlansın?");
    EXPECT_EQ(shift_row(text_of(shift["id"]))["status"], "closed");
    ASSERT_TRUE(run_until(
        [&] { return told("info|Vergi kassası|Vergi kassasında növbə bağlandı (Z-hesabat)"); },
        3000, 5));
    let_rebuild_run();
    loop::wait(400);  // the Z report's window is drawn
    loop::screenshot("shift_closed_with_register_z", "");

    // The register: one Z with the shift's one document; the unsent one still waits.
    const Records closes = requests(fiscal::CT_CLOSE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["checkData"], (Record{{"check_type", 13}}));
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        ASSERT_EQ(reg.z_reports.size(), 1u);
        EXPECT_EQ(reg.z_reports[0],
                  (Record{{"z_number", 1}, {"documents", 1}, {"sales", 12.5}, {"refunds", 0.0}}));
        EXPECT_FALSE(reg.shift_open);
    }
    const Records unsent = fiscal::FiscalJournal(dir.path().string()).pending();
    ASSERT_EQ(unsent.size(), 1u);
    EXPECT_EQ(unsent[0]["sale_id"], "lost1");
    EXPECT_EQ(reg.faults_seen(), std::vector<std::string>{});
}

TEST_F(ShiftFiscalDay, ARegisterThatWillNotMakeItsZIsToldAndTheShiftStaysClosed) {
    const std::string id = text_of(store().open_shift("admin1", "Administrator", 0.0)["id"]);
    dialogs->values = {std::string("0")};
    open_shifts();
    press("⏹  Növbəni bağla (Z hesabat)");  // the register's shift was never opened
    EXPECT_EQ(shift_row(id)["status"], "closed");
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 3000, 5));
    EXPECT_EQ(dialogs->messages[0],
              "warning|Vergi kassası|Vergi kassasında növbə bağlanmadı (Z-hesabat):\n\nNövbə "
              "bağlıdır (kod 6)\n\nServis → Vergi kassası bölməsindən təkrar edin.");
    EXPECT_EQ(requests(fiscal::CT_CLOSE).size(), 1u);
}

TEST_F(ShiftFiscalDay, AnAdministratorClosingACashiersShiftMakesOneZKeptUnderThatShift) {
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        reg.shift_open = true;
    }
    db().set_actor("", "");
    const Record cashiers = store().open_shift("kassir1", "Kassir Aysel", 0.0);
    const std::string id = text_of(cashiers["id"]);
    db().set_actor("admin1", "Administrator");
    sell_registered(id, 20.0);
    sell_registered(id, 5.5);

    dialogs->values = {std::string("25.5"), std::nullopt};  // the count; no safe deposit
    open_shifts();
    press("⏹  Bağla");
    EXPECT_EQ(shift_row(id)["status"], "closed");
    const std::string closed_text = "info|Vergi kassası|Vergi kassasında növbə bağlandı (Z-hesabat)";
    ASSERT_TRUE(run_until([&] { return told(closed_text); }, 3000, 5));

    // Asked again for the same shift (a second window's hook, say): nothing more is sent.
    Record closed;
    for (const Record& shift : store().list_shifts("closed", nullptr, 10))
        if (shift["id"] == id) closed = shift;
    ASSERT_TRUE(closed.is_object());
    window->cash_desk().fiscal()._fiscal_z(closed);
    ASSERT_TRUE(run_until([&] { return dialogs->messages.size() == 2; }, 3000, 5));
    EXPECT_EQ(dialogs->messages[1], closed_text);
    let_rebuild_run();

    ASSERT_EQ(requests(fiscal::CT_CLOSE).size(), 1u);
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        ASSERT_EQ(reg.z_reports.size(), 1u);
        EXPECT_EQ(reg.z_reports[0],
                  (Record{{"z_number", 1}, {"documents", 2}, {"sales", 25.5}, {"refunds", 0.0}}));
    }
    // The journal keeps the Z under the cashier's shift, with who closed it, and never as an
    // unsent document.
    fiscal::FiscalJournal journal(dir.path().string());
    const auto z = journal.doc_of(id, fiscal::Z_KIND);
    ASSERT_TRUE(z.has_value());
    EXPECT_DOUBLE_EQ(number_of((*z)["total"]), 25.5);
    EXPECT_EQ(_jload((*z)["params"]),
              (Record{{"shift_id", id},
                      {"cashier", "Kassir Aysel"},
                      {"username", "kassir1"},
                      {"closed_by", "Administrator"},
                      {"closed_by_username", "admin1"}}));
    EXPECT_TRUE(journal.pending().empty());
}

}  // namespace
}  // namespace varokan::app::shifts_test
