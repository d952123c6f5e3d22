// A return of part of a receipt with the fiscal register on: from the scanned receipt number
// through the return dialog to the refund receipt at an API v2 register on this computer,
// the refund and the kept goods' sale in the fiscal journal, and what the cashier sees.
#include <algorithm>

#include "app/screens/returns/partial_return_dialog.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/omnitech_client.h"
#include "devices/fiscal/v2_documents.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/devices/fiscal/fake_v2_register.h"

namespace varokan::app::pos_test {
namespace {

// Sells through the window's own fiscal manager to a fake register, then drives the till's return
// dialog, so that the store, the fiscal journal and the register's requests can be compared for
// one receipt. Each step feeds the next: the settings and the shift come first, a registered sale
// gives the parent document, and a return refers back to it.
class ReceiptReturnFiscal : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        {
            // The requests are guarded by the same mutex, so the switch is set under it too. The
            // inner block releases it before the rest of the setup runs.
            std::lock_guard<std::mutex> hold(reg.lock());
            reg.refund_lines_checked = true;
        }
        // The port is taken from the running fake, not fixed. The settings are stored before the
        // till screen is opened.
        for (const auto& [key, value] : {std::pair{"fiscal_on", std::string("1")},
                                         std::pair{"fiscal_ip", std::string("127.0.0.1")},
                                         std::pair{"fiscal_port", std::to_string(reg.port())},
                                         std::pair{"fiscal_pass", std::string("kassa-sirri")}})
            store().set_meta(key, value);
        open_shift();
        // Needs open_shift() first: the id read here is the one that sell_registered() books its
        // sale under.
        shift = varokan::text_of(store().open_shift_for("admin1")["id"]);
        open_pos();
    }
    // Two milk and one tea, 5.00 in cash and 3.60 by card, registered at the register.
    Record sell_registered() {
        // 2 × 2.35 + 3.90 = 8.60, which equals the 5.00 cash and 3.60 card parts below. The two
        // prices must stay different, since the refund checks tell the lines apart by sum as well
        // as by barcode.
        const Record items = Record::array({Record{{"product_id", milk},
                                                   {"name", "Süd 1 L"},
                                                   {"price", 2.35},
                                                   {"quantity", 2},
                                                   {"barcode", "4760001000028"}},
                                            Record{{"product_id", tea},
                                                   {"name", "Çay Azərçay 100 q"},
                                                   {"price", 3.9},
                                                   {"quantity", 1},
                                                   {"barcode", "4760001000035"}}});
        const Record made = store().add_sale(items, 8.6, "Qarışıq", "Aysel Quliyeva", "admin1",
                                             shift, Record{{"cash_part", 5.0}, {"card_part", 3.6}});
        // Read back from the store, so the fiscal document is built from the saved lines and
        // payment parts, and the caller gets the id to scan.
        const Record sale = store().get_sale(made["id"]);
        fiscal::FiscalManager& fm = window->cash_desk().fiscal()._fiscal();
        const Record lines = fiscal::doc_items(sale["items"], 18, 1);
        const Record doc =
            fiscal::build_sale(lines, sale["total"], sale["cash_part"], sale["card_part"],
                               sale["credit_part"], sale["cashier"]);
        // The sale must be the register's first document: the ids LONG-1, 1 and S1 expected later
        // depend on it. EXPECT is used because a fatal ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(fm.send(varokan::text_of(sale["id"]), "sale", doc, fm.cfg(), "", 8.6).first);
        return sale;
    }
    static std::string upper(std::string s) {
        // The cast to unsigned char matters: std::toupper is undefined for a negative char.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    // Scans the receipt, asks `qty` of line `row` back (all of it when empty) and confirms.
    void return_line(const Record& sale, size_t row, const std::string& qty = "") {
        scan(upper(varokan::text_of(sale["id"])));
        loop::wait(60);
        PartialReturnDialog* dlg = till()._return_dlg_open();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // later checks still run.
        ASSERT_NE(dlg, nullptr);
        if (qty.empty()) {
            dlg->all_buttons.at(row)->invoke();
        } else {
            ui::Entry* e = dlg->entries.at(row).second;
            // Without the erase, any text already in the entry would stay behind the inserted
            // quantity and change the number.
            e->erase("0", "end");
            e->insert("0", qty);
        }
        loop::settle();
        dlg->confirm_btn->invoke();
        loop::settle();
    }
    // The journal's accepted refund of `parent`, once the register has taken it.
    std::optional<Record> accepted_refund(const std::string& parent) {
        // Looks through the 100 most recent entries and gives nullopt until an accepted refund is
        // there, so it can serve as a polling condition.
        for (const Record& r : fiscal::FiscalJournal(data_dir()).recent(100))
            if (r["kind"] == "refund" && r["status"] == "ok" && r["parent_sale_id"] == parent)
                return r;
        return std::nullopt;
    }
    bool told(const std::string& message) {
        // Compares the whole recorded string, kind and title included, so a change in wording
        // fails the match.
        return std::find(dialogs->messages.begin(), dialogs->messages.end(), message) !=
               dialogs->messages.end();
    }
    Record last_document() {
        std::lock_guard<std::mutex> hold(reg.lock());
        // The copy is made while the lock is still held. At least one request must have arrived,
        // as back() on an empty container is undefined.
        return reg.requests.back();
    }

    // Built with the fixture, before SetUp() asks for its port, and still alive while TearDown()
    // runs.
    fiscal::testing::FakeV2Register reg;
    std::string shift;
};

TEST_F(ReceiptReturnFiscal,
       TheReturnedTeaReachesTheRegisterAgainstTheReceiptAndTheJournalTiesTheRest) {
    const Record sale = sell_registered();
    const std::string old_id = varokan::text_of(sale["id"]);
    return_line(sale, 1);  // the tea
    // Polled, because return_line() does not itself wait for the register's answer. The sale took
    // S1, so the refund gets S2.
    ASSERT_TRUE(run_until(
        [&] {
            return told(
                "info|Vergi kassası|Qaytarma çeki vergi kassasından "
                "vuruldu.\nFiskal ID: S2");
        },
        5000, 5));
    EXPECT_EQ(text_of(page()->scan_msg), "✓ Qaytarma çeki vuruldu — fiskal ID S2");
    picture("receipt_return_fiscal_refund");

    // The register's request, field by field.
    const Record req = last_document();
    EXPECT_EQ(req["checkData"], (Record{{"check_type", fiscal::CT_REFUND}}));
    const Record& data = req["tokenData"]["parameters"]["data"];
    EXPECT_EQ(req["tokenData"]["parameters"]["doc_type"], "money_back");
    EXPECT_EQ(data["cashier"], "Aysel Quliyeva");
    ASSERT_EQ(data["items"].size(), 1u);
    EXPECT_EQ(data["items"][0], (Record{{"itemName", "Çay Azərçay 100 q"},
                                        {"itemCodeType", 0},
                                        {"itemCode", "4760001000035"},
                                        {"itemQuantityType", 0},
                                        {"itemQuantity", 1.0},
                                        {"itemPrice", 3.9},
                                        {"itemSum", 3.9},
                                        {"itemVatPercent", 18.0},
                                        {"discount", 0.0}}));
    EXPECT_EQ(data["sum"], 3.9);
    // 3.90 of 8.60: the card part 3.60 gives 1.63, cash the remaining 2.27.
    EXPECT_EQ(data["cashlessSum"], 1.63);
    EXPECT_EQ(data["cashSum"], 2.27);
    EXPECT_EQ(data["creditSum"], 0.0);
    // All three parent fields must name the original sale's document, not the refund's own.
    EXPECT_EQ(data["parentDocument"], "LONG-1");
    EXPECT_EQ(data["refund_document_number"], "1");
    EXPECT_EQ(data["refund_short_document_id"], "S1");

    // The journal: the refund under the return's id, and the kept milk's sale under the
    // first receipt.
    const std::optional<Record> refund = accepted_refund(old_id);
    ASSERT_TRUE(refund.has_value());
    const std::string refund_id = varokan::text_of((*refund)["sale_id"]);
    EXPECT_EQ(refund_id.substr(0, old_id.size() + 2), old_id + "-p");
    // The old id, then "-p", then six more characters: 2 + 6 = 8.
    EXPECT_EQ(refund_id.size(), old_id.size() + 8);
    EXPECT_EQ((*refund)["total"], 3.9);
    EXPECT_EQ((*refund)["short_id"], "S2");
    // The original receipt no longer counts as completed, so the one sale found is the new one
    // holding the two milk.
    const Records kept = store().query_sales(nullptr, nullptr, nullptr, "completed");
    ASSERT_EQ(kept.size(), 1u);
    const Record fresh = store().get_sale(kept[0]["id"]);
    const std::optional<Record> link =
        fiscal::FiscalJournal(data_dir()).parent_of(varokan::text_of(fresh["id"]));
    ASSERT_TRUE(link.has_value());
    // The kept sale has a link entry in place of a document of its own. It carries the first
    // receipt's long id, which a later return needs.
    EXPECT_EQ((*link)["kind"], "link");
    EXPECT_EQ((*link)["long_id"], "LONG-1");
    EXPECT_EQ((*link)["parent_sale_id"], old_id);

    // One milk of the kept sale goes back in turn: against the first receipt as well.
    dialogs->messages.clear();
    return_line(fresh, 0, "1");
    // The journal files this refund under the kept sale's id, while the register is given the
    // first receipt's document as parent.
    ASSERT_TRUE(run_until(
        [&] { return accepted_refund(varokan::text_of(fresh["id"])).has_value(); }, 5000, 5));
    const Record again = last_document()["tokenData"]["parameters"]["data"];
    EXPECT_EQ(again["parentDocument"], "LONG-1");
    EXPECT_EQ(again["items"][0]["itemCode"], "4760001000028");
    EXPECT_EQ(again["items"][0]["itemQuantity"], 1.0);
    EXPECT_EQ(again["sum"], 2.35);
    // One sale and two refunds make three; the kept milk's sale was never sent as a separate
    // document.
    EXPECT_EQ(reg.documents_held(), 3u);
    EXPECT_TRUE(fiscal::FiscalJournal(data_dir()).pending().empty());
    EXPECT_EQ(reg.faults_seen(), std::vector<std::string>{});
}

}  // namespace
}  // namespace varokan::app::pos_test
