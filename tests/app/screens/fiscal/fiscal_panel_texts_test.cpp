// The fiscal panel's texts: the register line, a journal record's two row lines and the
// description of receipts to be deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/fiscal/fiscal_panel_texts.h"

namespace varokan::app {
namespace {

TEST(FiscalPanelTexts, TheRegisterLineNamesTheTypeAddressAndPortOrPointsToTheSettings) {
    struct Case {
        Record cfg;
        std::string line;
    };
    const std::string off = "Söndürülüb — Servis → Vergi kassası bölməsində açın";
    // A blank port becomes the default of the type, 8989 or 8008, and a blank type counts as
    // Omnitech. An address of spaces alone is taken as none, so the line says switched off even
    // though fiscal_on is 1.
    const std::vector<Case> cases = {
        {{{"fiscal_on", "1"}, {"fiscal_ip", "10.0.0.5"}, {"fiscal_port", ""}, {"fiscal_type", ""}},
         "Omnitech / WizarPOS • 10.0.0.5:8989"},
        {{{"fiscal_on", "1"}, {"fiscal_ip", "10.0.0.5"}, {"fiscal_port", ""}, {"fiscal_type", "azsmart"}},
         "AzSmart • 10.0.0.5:8008"},
        {{{"fiscal_on", "1"}, {"fiscal_ip", "10.0.0.5"}, {"fiscal_port", "9100"}, {"fiscal_type", "azsmart"}},
         "AzSmart • 10.0.0.5:9100"},
        {{{"fiscal_on", "0"}, {"fiscal_ip", "10.0.0.5"}, {"fiscal_port", ""}}, off},
        {{{"fiscal_on", "1"}, {"fiscal_ip", "   "}, {"fiscal_port", ""}}, off},
    };
    for (const Case& c : cases) EXPECT_EQ(register_line(c.cfg), c.line) << c.cfg.dump();
}

TEST(FiscalPanelTexts, ARowNamesTimeKindReceiptAndAmountThenIdsOrTheError) {
    struct Case {
        Record rec;
        std::string head, detail;
    };
    const std::string long_error(200, 'e');
    // The time is updated_at, or created_at when that is absent or empty, cut to the minute; with
    // neither, its place stays empty. An unlisted kind is shown as it is, a missing total as 0.00,
    // and 0 tries as 1. Ids are cut by characters, not bytes: QƏBZ-123 is eight characters
    // although Ə takes two bytes in UTF-8. Of the 200 letters of the long error, 150 remain.
    const std::vector<Case> cases = {
        {{{"status", "ok"}, {"kind", "sale"}, {"sale_id", "3f9a0c12-77aa"}, {"total", 1234.5},
          {"updated_at", "2025-03-14T18:05:44"}, {"created_at", "2025-03-14T18:00:00"},
          {"short_id", "S7"}, {"doc_number", "41"}},
         "✓  2025-03-14 18:05  •  Satış  •  çek 3F9A0C12  •  1,234.50 ₼",
         "fiskal ID S7  •  sənəd № 41"},
        {{{"status", "ok"}, {"kind", "link"}, {"sale_id", "ab"}, {"total", 2},
          {"created_at", "2025-03-14T09:01:00"}, {"short_id", nullptr}, {"doc_number", ""}},
         "✓  2025-03-14 09:01  •  Qalan mallar  •  çek AB  •  2.00 ₼", "fiskal ID —  •  sənəd № —"},
        {{{"status", "fail"}, {"kind", "refund"}, {"sale_id", "qəbz-1234x"}, {"total", 0},
          {"updated_at", ""}, {"created_at", "2025-03-15T10:00:00"}, {"error", long_error},
          {"tries", 0}},
         "✗  2025-03-15 10:00  •  Qaytarma  •  çek QƏBZ-123  •  0.00 ₼",
         std::string(150, 'e') + "  (cəhd: 1)"},
        {{{"status", "unknown"}, {"kind", "x-report"}, {"sale_id", "s1"}, {"error", "timed out"},
          {"tries", 3}},
         "✗    •  x-report  •  çek S1  •  0.00 ₼", "timed out  (cəhd: 3)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(row_head(c.rec), c.head);
        EXPECT_EQ(row_detail(c.rec), c.detail);
    }
}

TEST(FiscalPanelTexts, ADeletionNamesOneReceiptOrAllWithTheirCountAndSum) {
    const Record a{{"sale_id", "abcdef123"}, {"total", 12.5}};
    const Record no_total{{"sale_id", "zz"}};
    const Record b{{"sale_id", "b1"}, {"total", 0.1}};
    const Record c{{"sale_id", "c1"}, {"total", 0.2}};
    // A list of one names the receipt; a longer one gives only count and sum. A missing total adds
    // nothing: 12.50 + 0 + 0.10 + 0.20 = 12.80. Values such as 0.1 have no exact binary form, so
    // the sum is compared as text with two decimals.
    EXPECT_EQ(deletion_text({a}), "çek ABCDEF12 • 12.50 ₼");
    EXPECT_EQ(deletion_text({no_total}), "çek ZZ • 0.00 ₼");
    EXPECT_EQ(deletion_text({a, no_total, b, c}),
              "bütün göndərilməmiş çeklər (4 ədəd, 12.80 ₼)");
}

}  // namespace
}  // namespace varokan::app
