// Labels of many kinds of items on every label size, as the printer and the preview get
// them: the ZPL job drawn by an outside renderer (zpl-renderer-js) and our TSPL pictures,
// both read back with zbarimg as a scanner would, and the overflow flags beside what was
// cut off or left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "devices/label_layouts.h"
#include "devices/tspl_preview.h"
#include "tests/devices/barcode_reader.h"

namespace varokan::devices {
namespace {

using varokan::testing::command_output;
using varokan::testing::read_barcodes;
using varokan::testing::read_barcodes_in;
using varokan::testing::write_bytes;
using Found = std::vector<std::string>;

struct Goods {
    const char* what;
    const char* kind;
    Record item;
    bool lost;  // a text or the code cannot reach the printer as written: always flagged
};

std::vector<Goods> goods() {
    return {
        {"EAN-13, Azerbaijani name",
         "barcode",
         {{"name", "Qənd şəkəri 1 kq"}, {"price", "2.40 AZN"}, {"barcode", "4760000000016"}},
         false},
        {"EAN-13 with a wrong check digit",
         "barcode",
         {{"name", "Duz"}, {"price", "0.60 AZN"}, {"barcode", "4760000000017"}},
         false},
        {"12 digits",
         "barcode",
         {{"name", "Un"}, {"price", "1.10 AZN"}, {"barcode", "476000000001"}},
         false},
        {"letters",
         "barcode",
         {{"name", "Çay"}, {"price", "3.00 AZN"}, {"barcode", "M1001234567"}},
         false},
        {"a code outside ASCII",
         "barcode",
         {{"name", "Süd"}, {"price", "1.80 AZN"}, {"barcode", "ŞƏ-100"}},
         true},
        {"a Russian name",
         "barcode",
         {{"name", "Молоко"}, {"price", "1.80 AZN"}, {"barcode", "4760000000016"}},
         true},
        {"weighed, with PLU",
         "barcode",
         {{"name", "Pomidor"},
          {"price", "3.20 AZN"},
          {"barcode", "2200012000007"},
          {"weighed", true},
          {"plu", "12"}},
         false},
        {"clothing",
         "geyim",
         {{"store", "Moda Evi"},
          {"price", "49.90 AZN"},
          {"title", "Qadın köynəyi"},
          {"model", "KY-2041"},
          {"size", "M"},
          {"barcode", "4760000000016"}},
         false},
        {"gift card",
         "gift",
         {{"store", "Market"}, {"price", "100.00 AZN"}, {"barcode", "M1001234567"}},
         false},
    };
}

// Millimetres of a size caption "30×20 mm".
std::pair<double, double> size_mm(std::string_view caption) {
    const size_t times = caption.find("×");
    return {std::stod(std::string(caption.substr(0, times))),
            std::stod(std::string(caption.substr(times + 2)))};
}

const LabelElement* bars_of(const LabelLayout& l) {
    for (const LabelElement& e : l.elements)
        if (e.kind == "barcode") return &e;
    return nullptr;
}

// Whether the bars lie wholly on the label.
bool bars_inside(const LabelElement& e, int W, int H) {
    return e.x >= 0 && e.x + bar_modules(e.code) * e.mod <= W && e.y + e.h <= H;
}

// The light modules beside the bars on the narrower side.
int quiet_modules(const LabelElement& e, int W) {
    return std::min(e.x, W - e.x - bar_modules(e.code) * e.mod) / e.mod;
}

std::string symbol_of(const std::string& code) {
    return (is_ean13(code) ? "EAN-13:" : "CODE-128:") + code;
}

bool tools_present() {
    return testing::have_zbarimg() && std::system("command -v node >/dev/null 2>&1") == 0 &&
           std::filesystem::exists(std::filesystem::path(VAROKAN_ZPL_RENDERER).parent_path() /
                                   "node_modules" / "zpl-renderer-js");
}

// The pictures of a ZPL job drawn by zpl-renderer-js, one PNG file a label.
std::vector<std::filesystem::path> render_zpl_outside(const std::string& job, double w, double h,
                                                      const varokan::testing::TempFolder& folder) {
    write_bytes(folder.path() / "job.zpl", job);
    command_output("node '" + std::string(VAROKAN_ZPL_RENDERER) + "' '" +
                   (folder.path() / "job.zpl").string() + "' " + std::to_string(w) + " " +
                   std::to_string(h) + " '" + folder.path().string() + "' 2>/dev/null");
    std::vector<std::filesystem::path> files;
    for (size_t i = 0;; ++i) {
        const auto file = folder.path() / ("label-" + std::to_string(i) + ".png");
        if (!std::filesystem::exists(file)) break;
        files.push_back(file);
    }
    return files;
}

TEST(LabelOutputs, EveryItemOnEverySizeScansAsItsCodeOrIsFlagged) {
    if (!tools_present()) GTEST_SKIP() << "zbarimg, node or zpl-renderer-js is missing";
    const Record cfg = Record::object();
    const std::vector<Goods> all = goods();
    for (std::string_view caption : LABEL_SIZES) {
        const auto [w, h] = size_mm(caption);
        const int W = label_dots(w, 203), H = label_dots(h, 203);
        const LabelSize size{w, h, 2};
        std::string zpl;
        std::vector<LabelLayout> layouts;
        std::vector<std::vector<Picture>> tspl;
        for (const Goods& g : all) {
            const LabelLayoutFn layout = label_layout_for(g.kind, cfg);
            layouts.push_back(layout(g.item, W, H));
            zpl += build_zpl({g.item}, layout, size);
            tspl.push_back(render_tspl(build_tspl({g.item}, layout, size), 2));
        }
        varokan::testing::TempFolder folder;
        const auto pictures = render_zpl_outside(zpl, w, h, folder);
        ASSERT_EQ(pictures.size(), all.size()) << caption;
        for (size_t i = 0; i < all.size(); ++i) {
            const Goods& g = all[i];
            const std::string where = std::string(caption) + ", " + g.what;
            const LabelLayout& l = layouts[i];
            const LabelElement* bars = bars_of(l);
            const Found zpl_found = read_barcodes_in(pictures[i]);
            ASSERT_EQ(tspl[i].size(), 1u) << where;
            const Found tspl_found = read_barcodes(tspl[i][0].png());
            if (const char* keep = std::getenv("VAROKAN_KEEP_TEST_FILES")) {
                const std::string stem = std::string(keep) + "/" + std::to_string(W) + "x" +
                                         std::to_string(H) + "-" + std::to_string(i);
                std::filesystem::copy_file(pictures[i], stem + "-zpl.png",
                                           std::filesystem::copy_options::overwrite_existing);
                write_bytes(stem + "-tspl.png", tspl[i][0].png());
            }
            EXPECT_TRUE(!g.lost || l.overflow) << where << ": text or code lost, not flagged";
            if (!bars) {
                // No bars: nothing to scan, in either output.
                EXPECT_TRUE(zpl_found.empty()) << where;
                EXPECT_TRUE(tspl_found.empty()) << where;
                continue;
            }
            const std::string code = bars->code;
            if (!bars_inside(*bars, W, H)) {
                EXPECT_TRUE(l.overflow) << where << ": bars past the edge";
                for (const std::string& f : zpl_found) EXPECT_EQ(f, symbol_of(code)) << where;
                continue;
            }
            // What the printer prints scans as the item's code, never as another one.
            EXPECT_EQ(zpl_found, Found{symbol_of(code)}) << where;
            // The preview draws a real symbol for EAN-13 only; others are look-alikes. The
            // barcode label puts its bars 10 dots from the edge (5 modules of 2 dots), too
            // narrow a quiet zone for zbarimg beside the preview's frame: such a symbol must
            // at least never read as another code.
            if (is_ean13(code) && quiet_modules(*bars, W) >= 9)
                EXPECT_EQ(tspl_found, Found{symbol_of(code)}) << where;
            else if (is_ean13(code))
                for (const std::string& f : tspl_found) EXPECT_EQ(f, symbol_of(code)) << where;
            else
                EXPECT_TRUE(tspl_found.empty())
                    << where << ": " << ::testing::PrintToString(tspl_found);
        }
    }
}

}  // namespace
}  // namespace varokan::devices
