// The cash drawer: one raw pulse job on the receipt printer (or the default one); an
// opening by hand is audited under the signed-in user and shows its problems in boxes, an
// opening after a sale never stops the cashier: it stays silent without a print service
// and flashes its failures in red.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/look/colors.h"
#include "devices/escpos.h"
#include "devices/printing.h"
#include "tests/app/receipt_printing_fixture.h"

namespace varokan::app {
namespace {

// Checks what _open_drawer does with its one flag: true for an opening by hand, false or left out
// for one after a sale. Each test sets up the fixture's spooler, settings or signed-in actor,
// calls the cash desk, then reads the results from the spooler's jobs, the dialog messages, the
// flashes and the audit rows. These collect over the calls of a test, so the loops clear what they
// compare afresh for each case, while the audit rows are left to grow and are counted.
constexpr const char* MANUAL_OPENING = "Pul qutusu açıldı (satışsız)";
const std::string PULSE(devices::DRAWER_JOB);

class CashDrawer : public testing::ReceiptPrinterTest {
  protected:
    // The audit rows of manual openings, as "username|user|details".
    std::vector<std::string> manual_rows() {
        std::vector<std::string> out;
        // The filter is the action text, so audit rows of other actions stay out. The rows keep
        // the order in which the store returns them.
        for (const Record& row :
             window->shop_store()->list_audit(nullptr, nullptr, nullptr, MANUAL_OPENING))
            out.push_back(text_of(row["username"]) + "|" + text_of(row["user"]) + "|" +
                          text_of(row["details"]));
        return out;
    }
    std::vector<std::string> flashes() {
        std::vector<std::string> out;
        for (const auto& [text, color] : flash->flashes) {
            // The colour is checked while collecting, so a caller that compares only the texts
            // still fails on a flash that is not red.
            EXPECT_EQ(color, COLOR_RED);
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(CashDrawer, PulseGoesToTheReceiptPrinterOrTheDefaultOne) {
    struct Case {
        const char* what;
        Record printer;  // null: the setting is missing
        bool manual;
        std::string sent_to;
    } cases[] = {
        {"named printer, after a sale", "Zebra", false, "Zebra"},
        {"empty name, by hand", "", true, "Xprinter"},
        {"no setting, after a sale", nullptr, false, "Xprinter"},
    };
    size_t audited = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spooler.jobs.clear();
        // A fresh object drops the printer set by the case before. A null printer then leaves the
        // key absent, which is a different input from an empty name.
        window->settings = Record::object();
        if (!c.printer.is_null()) window->settings["receipt_printer"] = c.printer;
        window->cash_desk()._open_drawer(c.manual);
        // Stops the test unless there is exactly one job, because the next lines index jobs[0].
        ASSERT_EQ(spooler.jobs.size(), 1u);
        EXPECT_EQ(spooler.jobs[0].printer, c.sent_to);
        EXPECT_EQ(spooler.jobs[0].format, "raw");
        EXPECT_EQ(spooler.jobs[0].bytes, PULSE);
        if (c.manual) ++audited;
        // Audit rows add up over the loop: the expected count runs 0, 1, 1, so an opening after a
        // sale must add none.
        EXPECT_EQ(manual_rows().size(), audited);
    }
    EXPECT_EQ(manual_rows(), std::vector<std::string>{"kassir1|Aysel Quliyeva|"});
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(flash->flashes.empty());
}

TEST_F(CashDrawer, FailuresAreBoxesByHandAndRedFlashesAfterASale) {
    const std::string refused = varokan::testing::printer_failed("Xprinter");
    const std::string no_printer = "Çek printeri seçilməyib (Parametrlər → Çek printeri).";
    struct Case {
        const char* what;
        std::string default_name, refused_reason, failed_reason;
        std::string error;
    } cases[] = {
        {"no printer at all", "", "", "", no_printer},
        {"printer refuses", "Xprinter", "qapalıdır", "", refused},
        {"job fails once made", "Xprinter", "", "kağız bitib", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets all three fields, so the refusal of the second case does not carry over
        // into the third.
        spooler.default_name = c.default_name;
        spooler.refused_reason = c.refused_reason;
        spooler.failed_reason = c.failed_reason;
        dialogs->messages.clear();
        flash->flashes.clear();

        window->cash_desk()._open_drawer(true);
        EXPECT_EQ(dialogs->messages, std::vector<std::string>{"error|Pul qutusu|" + c.error});
        EXPECT_TRUE(flash->flashes.empty());

        dialogs->messages.clear();
        // Without an argument the opening counts as one after a sale: the same failure text must
        // now arrive as a flash, behind its own prefix, and no box may appear.
        window->cash_desk()._open_drawer();
        EXPECT_TRUE(dialogs->messages.empty());
        EXPECT_EQ(flashes(), std::vector<std::string>{"Pul qutusu açılmadı: " + c.error});
    }
    // Holds after six failed openings, including the two whose job fails once made: such a job
    // must not stay in the spooler's list.
    EXPECT_TRUE(spooler.jobs.empty());
    EXPECT_TRUE(manual_rows().empty());  // a pulse that failed is not an opening
    // The printer's own words are for the log.
    for (const char* reason : {"qapalıdır", "kağız bitib"})
        EXPECT_NE(varokan::testing::error_log_text().find("pul qutusu açılmadı\n" + std::string(reason)),
                  std::string::npos)
            << reason;
}

TEST_F(CashDrawer, WithoutAPrintServiceOnlyAnOpeningByHandSaysWhy) {
    spooler.missing_reason = "cupsd işləmir";
    window->cash_desk()._open_drawer();
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(flash->flashes.empty());

    window->cash_desk()._open_drawer(true);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // A missing service gives a warning box, where the failures in the test above give an error
    // box.
    EXPECT_EQ(dialogs->messages[0], "warning|Pul qutusu|" + varokan::testing::printer_failed("standart printer"));
    EXPECT_NE(varokan::testing::error_log_text().find(devices::win32_problem(spooler)), std::string::npos);
    EXPECT_TRUE(spooler.jobs.empty());
    EXPECT_TRUE(manual_rows().empty());
}

TEST_F(CashDrawer, TheAuditNamesTheSessionThatIsSignedInNow) {
    window->cash_desk()._open_drawer(true);
    // The actor changes on the same window and store, so the second row is right only if the user
    // is read at each opening and not kept from the first.
    window->shop_store()->set_actor("fo:7", "Rəşad Həsənov");  // a PIN session took the till over
    window->cash_desk()._open_drawer(true);
    // The newest row comes first, so the later opening by fo:7 stands before the one by kassir1.
    EXPECT_EQ(manual_rows(),
              (std::vector<std::string>{"fo:7|Rəşad Həsənov|", "kassir1|Aysel Quliyeva|"}));
}

}  // namespace
}  // namespace varokan::app
