// The barcodes of label jobs read back the way a scanner reads the printed label: the ZPL
// job drawn by a Zebra renderer (zpl-renderer-js on Node) and our TSPL preview pictures,
// both read by zbarimg, for codes of every kind on every common label size.
#include <gtest/gtest.h>

#include "devices/barcode_modules.h"
#include "devices/label_jobs.h"
#include "devices/tspl_preview.h"
#include "tests/devices/barcode_reader.h"

namespace varokan::devices {
namespace {

namespace fs = std::filesystem;

const fs::path ZPL_TOOL = VAROKAN_ZPL_TOOL;

bool have_zpl_renderer() {
    return fs::exists(ZPL_TOOL / "node_modules/zpl-renderer-js") &&
           std::system("command -v node >/dev/null 2>&1") == 0;
}

// The common label sizes, width × height in mm.
const std::vector<std::pair<double, double>> SIZES = {{30, 20}, {40, 20}, {40, 25}, {40, 30},
                                                      {50, 30}, {58, 40}, {30, 15}};

struct CodeCase {
    const char* code;
    const char* scanned;  // what a scanner reads of the label; "" for no symbol at all
};
const CodeCase CODES[] = {
    {"4760000000016", "EAN-13:4760000000016"},
    {"4760000000017", "CODE-128:4760000000017"},  // the printer would "correct" it as EAN-13
    {"476000000001", "CODE-128:476000000001"},
    {"AB-12", "CODE-128:AB-12"},
    {"Çay-1", ""},  // "?ay-1" would scan as another code: no bars
};

// One barcode as wide as the label allows, 2 dots a module where it fits, and a price.
LabelLayoutFn barcode_only(const std::string& code) {
    return [code](const Record&, int W, int H) {
        const int room = W - 40;
        const int mod = std::max(1, std::min(2, room / bar_modules(code)));
        LabelLayout out;
        out.elements.push_back({.kind = "barcode", .x = 20, .y = 8, .h = std::max(20, H / 2), .mod = mod, .code = code});
        out.elements.push_back({.kind = "text", .x = 20, .y = H - 24, .font = "2", .text = "1.50"});
        out.overflow = !barcode_printable(code);
        return out;
    };
}

TEST(LabelSymbols, ZplJobsScanAsTheItemsCodes) {
    if (!testing::have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    if (!have_zpl_renderer()) GTEST_SKIP() << "zpl-renderer-js is not installed in " << ZPL_TOOL;
    testing::TempFolder folder;
    for (const auto& [w, h] : SIZES) {
        std::string job;
        for (const CodeCase& c : CODES) job += build_zpl({Record::object()}, barcode_only(c.code), {w, h});
        testing::write_bytes(folder.path() / "job.zpl", job);
        const std::string count = testing::command_output(
            "cd '" + ZPL_TOOL.string() + "' && node render_zpl.cjs '" + (folder.path() / "job.zpl").string() + "' " +
            std::to_string(w) + " " + std::to_string(h) + " '" + (folder.path() / "label").string() + "'");
        ASSERT_EQ(std::atoi(count.c_str()), static_cast<int>(std::size(CODES))) << count;
        for (size_t i = 0; i < std::size(CODES); ++i) {
            const auto found = testing::read_printed_barcodes_in(folder.path() / ("label" + std::to_string(i) + ".png"));
            const std::vector<std::string> expected =
                *CODES[i].scanned ? std::vector<std::string>{CODES[i].scanned} : std::vector<std::string>{};
            EXPECT_EQ(found, expected) << w << "×" << h << " " << CODES[i].code;
        }
    }
}

TEST(LabelSymbols, TsplPreviewsScanWhereTheyDrawARealSymbol) {
    if (!testing::have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    for (const auto& [w, h] : SIZES) {
        for (const CodeCase& c : CODES) {
            const auto pictures = render_tspl(build_tspl({Record::object()}, barcode_only(c.code), {w, h}), 2);
            ASSERT_EQ(pictures.size(), 1u);
            const auto found = testing::read_barcodes(pictures[0].png());
            // EAN-13 is drawn as its symbol; other codes as a look-alike that reads as nothing.
            if (is_ean13(c.code))
                EXPECT_EQ(found, std::vector<std::string>{c.scanned}) << w << "×" << h;
            else
                EXPECT_TRUE(found.empty()) << w << "×" << h << " " << c.code << ": " << (found.empty() ? "" : found[0]);
        }
    }
}

}  // namespace
}  // namespace varokan::devices
