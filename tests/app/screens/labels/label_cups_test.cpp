// A label job through the real print layer: the dialog prints to a raw queue of a print
// server of the test's own (tests/platform/private_cups.h) whose device writes each job into
// a file. The bytes that arrive are drawn back (our TSPL renderer; zpl-renderer-js for ZPL)
// and read by zbarimg: each label scans as its product's code. Skipped where no print server
// can run (cupsd missing, or not root) or the readers are missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "devices/tspl_preview.h"
#include "tests/app/screens/labels/label_shop.h"
#include "tests/devices/barcode_reader.h"
#include "tests/platform/private_cups.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using testing::find_program;
using testing::PrivateCups;
using testing::wait_for_file;

// The ZPL renderer script beside this program's sources (the build folder lies in them).
fs::path zpl_renderer() {
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    return exe.parent_path().parent_path().parent_path() / "tests" / "zpl" / "render_zpl.cjs";
}

class LabelOnCups : public testing::LabelShop {
  protected:
    void SetUp() override {
        LabelShop::SetUp();
        if (find_program("cupsd").empty() || find_program("lpadmin").empty())
            GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
        if (geteuid() != 0) GTEST_SKIP() << "the private print server needs root";
        if (!testing::have_zbarimg()) GTEST_SKIP() << "zbarimg is missing";
        cups_ = std::make_unique<PrivateCups>();
        real_ = platform::make_system_spooler(3000, cups_->socket());
        if (!cups_->wait_ready(*real_)) GTEST_SKIP() << "cupsd did not start: " << cups_->log();
        ASSERT_EQ(cups_->lpadmin({"-p", "Etiket", "-v", "capture:" + device().string(), "-E"}), 0) << cups_->log();
        platform::Platform os = platform::system_platform();
        os.spooler = real_.get();
        window->set_os(os);
    }
    void TearDown() override {
        window->set_os(platform::system_platform());
        LabelShop::TearDown();
    }
    fs::path device() const { return cups_->file("etiket.bin"); }
    // The codes read from a drawn label. The drawing frames the label in grey, and the bars
    // stand 5 modules from its edge: the frame is cut off and white put around, as the
    // shelf around a label.
    static std::vector<std::string> scan(const devices::Picture& label) {
        testing::TempFolder folder;
        testing::write_bytes(folder.path() / "drawn.png", label.png());
        testing::command_output("convert '" + (folder.path() / "drawn.png").string() +
                                "' -shave 3x3 -bordercolor white -border 40 '" + (folder.path() / "shelf.png").string() + "'");
        return testing::read_barcodes_in(folder.path() / "shelf.png");
    }
    // Prints the goods through the dialog and its preview; the bytes the printer got.
    std::string print(const std::string& lang) {
        auto d = open({{milk, 2}, {choco, 1}});
        d->lang_menu->set(lang);
        d->printer_menu->set("Etiket");
        d->do_print();
        app::loop::settle();
        auto p = app::LabelPreviewWindow::open_now();
        EXPECT_TRUE(p);
        if (!p) return "";
        p->go();
        EXPECT_TRUE(run_until([&] { return !d->printing(); }, 15000));
        EXPECT_EQ(text(d->info), "✓ 3 etiket çapa göndərildi.") << text(d->info);
        const std::string bytes = wait_for_file(device());
        fs::remove(device());
        return bytes;
    }

    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<platform::Spooler> real_;
};

TEST_F(LabelOnCups, ATsplJobArrivesAndScansAsTheGoodsCodes) {
    const std::string bytes = print("TSPL");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.rfind("SIZE 30 mm,20 mm\r\n", 0), 0u) << bytes.substr(0, 40);
    const auto pictures = devices::render_tspl(bytes, 2);
    ASSERT_EQ(pictures.size(), 2u);
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "convert (imagemagick) is missing";
    EXPECT_EQ(scan(pictures[0]), (std::vector<std::string>{"EAN-13:4760001000015"}));
    // The other code goes as Code 128, which the drawing shows only as a look-alike.
    EXPECT_NE(bytes.find("\"128\",") , std::string::npos);
    EXPECT_NE(bytes.find("\"AB12CD\""), std::string::npos);
    EXPECT_NE(bytes.find("PRINT 2,1"), std::string::npos);
    EXPECT_EQ(meta("label_printer"), "Etiket");
}

TEST_F(LabelOnCups, AZplJobArrivesAndScansAsTheGoodsCodes) {
    const fs::path renderer = zpl_renderer();
    if (!fs::exists(renderer.parent_path() / "node_modules" / "zpl-renderer-js") ||
        std::system("command -v node >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "node or zpl-renderer-js is missing";
    const std::string bytes = print("ZPL");
    ASSERT_EQ(bytes.rfind("^XA", 0), 0u) << bytes.substr(0, 40);
    testing::TempFolder folder;
    testing::write_bytes(folder.path() / "job.zpl", bytes);
    testing::command_output("node '" + renderer.string() + "' '" + (folder.path() / "job.zpl").string() +
                            "' 30 20 '" + folder.path().string() + "' 2>/dev/null");
    std::set<std::string> found;
    for (int i = 0; fs::exists(folder.path() / ("label-" + std::to_string(i) + ".png")); ++i)
        for (const std::string& f : testing::read_barcodes_in(folder.path() / ("label-" + std::to_string(i) + ".png")))
            found.insert(f);
    EXPECT_EQ(found, (std::set<std::string>{"EAN-13:4760001000015", "CODE-128:AB12CD"}));
}

// The label designer's test print: one label of the sample in the size chosen in the
// designer, which scans as the sample's code.
TEST_F(LabelOnCups, TheDesignersTestPrintArrivesAsOneLabelThatScans) {
    window->_set_meta("label_printer", "Etiket");
    auto d = LabelDesigner::_label_designer(
        *window, Record{{"name", "Süd Atena 1L"}, {"price", "2.50 AZN"}, {"barcode", "4760001000015"}, {"qty", 4}});
    app::loop::settle();
    d->pick_size("40×30 mm");
    d->test();
    ASSERT_TRUE(run_until([&] { return !d->printing(); }, 15000));
    EXPECT_EQ(text(d->info), "✓ Sınaq etiketi çapa göndərildi");
    const std::string bytes = wait_for_file(device());
    ASSERT_EQ(bytes.rfind("SIZE 40 mm,30 mm\r\n", 0), 0u) << bytes.substr(0, 40);
    EXPECT_NE(bytes.find("PRINT 1,1"), std::string::npos);
    const auto pictures = devices::render_tspl(bytes, 2);
    ASSERT_EQ(pictures.size(), 1u);
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "convert (imagemagick) is missing";
    EXPECT_EQ(scan(pictures[0]), (std::vector<std::string>{"EAN-13:4760001000015"}));
}

// The A4 price-tag window's print reaches a printer with a PDF driver as one job of one
// page per sheet.
TEST_F(LabelOnCups, TheA4WindowPrintsOneJobOfItsSheets) {
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is missing";
    ASSERT_EQ(cups_->add_pdf_printer("A4", cups_->file("a4.pdf")), 0) << cups_->log();
    const Records tags = {Record{{"name", "Süd Atena 1L"}, {"price", "2.50 AZN"}, {"barcode", "4760001000015"}, {"qty", 50}}};
    auto w = A4TagsWindow::_a4_tags_window(*window, nullptr, tags);
    ASSERT_TRUE(run_until([&] { return w->page_count() > 0; }, 3000));
    w->pv->set("A4");
    w->do_print();
    ASSERT_TRUE(run_until([&] { return !w->busy(); }, 30000));
    EXPECT_EQ(text(w->msg), "✓ 3 vərəq çapa göndərildi (A4).");
    const std::string pdf = wait_for_file(cups_->file("a4.pdf"));
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u) << cups_->log();
    testing::TempFolder folder;
    testing::write_bytes(folder.path() / "job.pdf", pdf);
    const std::string info = testing::command_output("pdfinfo '" + (folder.path() / "job.pdf").string() + "'");
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_FALSE(fs::exists(cups_->file("a4.pdf.job2")));  // one job
}

}  // namespace
}  // namespace varokan::app
