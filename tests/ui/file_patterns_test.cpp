// The open-file dialog's patterns: Tk on Linux matches them letter case and all, so each
// is offered in capitals beside it.
#include <gtest/gtest.h>

#include "ui/dialogs.h"

namespace varokan::ui {
namespace {

TEST(OpenFilePatterns, EachPatternComesWithItsCapitalForm) {
    FileDialog d;
    d.filetypes = {{"Qaimə faylı", {".xlsx", "*.csv", ".PDF", ".Txt", ".TXT"}}, {"Hamısı", {}}};
    const FileDialog wide = with_capital_patterns(d);
    EXPECT_EQ(wide.filetypes[0].patterns,
              (std::vector<std::string>{".xlsx", ".XLSX", "*.csv", "*.CSV", ".PDF", ".Txt", ".TXT"}));
    EXPECT_TRUE(wide.filetypes[1].patterns.empty());  // every file stays every file
    EXPECT_EQ(wide.filetypes[0].label, "Qaimə faylı");
}

}  // namespace
}  // namespace varokan::ui
