#include "devices/page_printing.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <regex>

#include "devices/label_error.h"
#include "devices/price_tags.h"
#include "tests/devices/barcode_reader.h"
#include "tests/platform/fake_spooler.h"
#include "tests/platform/private_cups.h"

namespace varokan::devices {
namespace {

using testing::FakeSpooler;

// Pages of a plain test pattern: a black square in the top-left corner of each page and
// the page number as that many bars, at 100 pixels an inch on A4.
class PatternPages : public PageSource {
  public:
    explicit PatternPages(int n) : n_(n) {}
    int count() const override { return n_; }
    int width() const override { return 827; }
    int height() const override { return 1169; }
    int dpi() const override { return 100; }
    void draw(int k, Canvas& canvas) const override {
        canvas.fill(0, 0, width() - 1, height() - 1, RGB_WHITE);
        canvas.fill(0, 0, 99, 99, RGB_BLACK);
        for (int i = 0; i <= k; ++i) canvas.fill(200 + i * 40, 500, 219 + i * 40, 700, RGB_BLACK);
    }

  private:
    int n_;
};

// What pdfinfo says of a PDF: its page count and the size of its first page in points.
struct PdfInfo {
    int pages = 0;
    std::string size;
};

PdfInfo pdf_info(const std::string& pdf) {
    testing::TempFolder folder;
    testing::write_bytes(folder.path() / "doc.pdf", pdf);
    const std::string out = testing::command_output("pdfinfo '" + (folder.path() / "doc.pdf").string() + "'");
    PdfInfo info;
    std::smatch m;
    if (std::regex_search(out, m, std::regex(R"(Pages:\s+(\d+))"))) info.pages = std::stoi(m[1]);
    if (std::regex_search(out, m, std::regex(R"(Page size:\s+([\d.]+ x [\d.]+) pts)"))) info.size = m[1];
    return info;
}

bool have_pdfinfo() { return std::system("command -v pdfinfo >/dev/null 2>&1") == 0; }

template <class Call>
std::string error_of(Call call) {
    try {
        call();
    } catch (const LabelError& e) {
        return e.detail().empty() ? e.what() : e.what() + (" [" + e.detail() + "]");
    }
    return "no error";
}

TEST(PagesPdf, OnePdfPageForEachPageOverTheWholeSheet) {
    if (!have_pdfinfo()) GTEST_SKIP() << "pdfinfo is not installed (poppler-utils)";
    const struct {
        int pages;
        double w, h;
        const char* size;
    } cases[] = {{3, A4_WIDTH_PT, A4_HEIGHT_PT, "595.276 x 841.89"},
                 {1, 612, 792, "612 x 792"}};  // Letter paper: stretched unequally
    for (const auto& c : cases) {
        const PdfInfo info = pdf_info(pages_pdf(PatternPages(c.pages), c.w, c.h));
        EXPECT_EQ(info.pages, c.pages);
        EXPECT_EQ(info.size, c.size);
    }
}

TEST(PagesPdf, PageCornerOnTheSheetCorner) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
    testing::TempFolder folder;
    testing::write_bytes(folder.path() / "doc.pdf", pages_pdf(PatternPages(1), 612, 792));
    // At 72 dpi the Letter sheet is 612 × 792 pixels; the 100-pixel square of the 827-pixel
    // page takes 612 / 827 of its width and 792 / 1169 of its height.
    std::system(("pdftoppm -r 72 -gray -singlefile '" + (folder.path() / "doc.pdf").string() + "' '" +
                 (folder.path() / "page").string() + "'")
                    .c_str());
    const std::string ppm = testing::read_file(folder.path() / "page.pgm");
    // The header "P5\n612 792\n255\n" then one byte a pixel.
    ASSERT_EQ(ppm.rfind("P5\n612 792\n255\n", 0), 0u);
    const char* px = ppm.data() + std::string("P5\n612 792\n255\n").size();
    auto grey = [&](int x, int y) { return static_cast<unsigned char>(px[y * 612 + x]); };
    EXPECT_LT(grey(1, 1), 60);
    EXPECT_LT(grey(72, 66), 60);   // 100 × 612 / 827 = 74, 100 × 792 / 1169 = 67.7
    EXPECT_GT(grey(77, 30), 200);
    EXPECT_GT(grey(30, 70), 200);
}

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long current_rss_kb() {
    long pages = 0, resident = 0;
    if (FILE* f = fopen("/proc/self/statm", "r")) {
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The labels of a 300-line receipt: 15,000 tags on 625 pages, written as one PDF while
// only one page is drawn at a time (page pictures of 1653 × 2338 would need 9 GB).
TEST(PagesPdf, A625PageJobInBoundedMemory) {
    Record item{{"name", "Azərçay qara çay 100 q"}, {"price", "3.40"}, {"barcode", "4760000000016"},
                {"date", "30.12.2026"}, {"qty", 50}};
    const PriceTagPages pages(std::vector<Record>(300, item), "s3");
    ASSERT_EQ(pages.count(), 625);
    const long before = current_rss_kb();
    const std::string pdf = pages_pdf(pages);
    const long grown_mb = (peak_rss_kb() - before) / 1024;
    EXPECT_LT(grown_mb, 400) << "the PDF is " << pdf.size() / (1 << 20) << " MB";
    if (have_pdfinfo()) EXPECT_EQ(pdf_info(pdf).pages, 625);
}

class PagePrinting : public ::testing::Test {
  protected:
    FakeSpooler spooler;
};

TEST_F(PagePrinting, OneJobOnTheNamedOrDefaultPrinterOnItsPaper) {
    spooler.page = platform::PageSize{612, 792, 18, 18};
    print_pages("Zebra", PatternPages(2), "Varokan cennik", spooler);
    print_pages("", PatternPages(1), "Varokan cennik", spooler);
    ASSERT_EQ(spooler.jobs.size(), 2u);
    EXPECT_EQ(spooler.jobs[0].printer, "Zebra");
    EXPECT_EQ(spooler.jobs[0].title, "Varokan cennik");
    EXPECT_EQ(spooler.jobs[0].format, "pdf");
    EXPECT_EQ(spooler.jobs[1].printer, "Xprinter");
    if (!have_pdfinfo()) return;
    EXPECT_EQ(pdf_info(spooler.jobs[0].bytes).pages, 2);
    EXPECT_EQ(pdf_info(spooler.jobs[0].bytes).size, "612 x 792");
    spooler.page.reset();  // the spooler does not say: A4
    print_pages("Zebra", PatternPages(1), "x", spooler);
    EXPECT_EQ(pdf_info(spooler.jobs[2].bytes).size, "595.276 x 841.89");
}

TEST_F(PagePrinting, FailuresAreMessagesAndNothingHalfIsSent) {
    spooler.default_name = "";
    EXPECT_EQ(error_of([&] { print_pages("", PatternPages(1), "x", spooler); }), NO_PAGE_PRINTER);
    spooler.refused_reason = "The printer or class does not exist.";
    EXPECT_EQ(error_of([&] { print_pages("A4", PatternPages(1), "x", spooler); }),
              "Printer açılmadı: A4\nPrinteri yoxlayın: qoşulub, açıqdır və kağızı var. [The printer or class "
              "does not exist.]");
    spooler.refused_reason.clear();
    spooler.failed_reason = "disk full";
    EXPECT_THROW(print_pages("A4", PatternPages(1), "x", spooler), platform::SpoolerError);
    spooler.failed_reason.clear();
    spooler.missing_reason = "cupsd is not running";
    const std::string missing = error_of([&] { print_pages("", PatternPages(1), "x", spooler); });
    EXPECT_EQ(missing.rfind(NO_PAGE_PRINTING, 0), 0u) << missing;
    EXPECT_NE(missing.find("cupsd is not running"), std::string::npos);
    EXPECT_TRUE(spooler.jobs.empty());
}

// A printer with a driver on a print server of the test's own: the PDF arrives whole.
TEST(PagePrintingCups, ThreePriceTagPagesArriveAsOneThreePageA4Pdf) {
    using testing::find_program;
    if (find_program("cupsd").empty() || find_program("lpadmin").empty())
        GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
    if (geteuid() != 0) GTEST_SKIP() << "the private print server runs its device as root";
    if (!have_pdfinfo()) GTEST_SKIP() << "pdfinfo is not installed (poppler-utils)";
    testing::PrivateCups cups;
    const auto spooler = platform::make_system_spooler(3000, cups.socket());
    ASSERT_TRUE(cups.wait_ready(*spooler)) << cups.log();
    // A driver that takes PDF as it is, on A4 paper.
    ASSERT_EQ(cups.add_pdf_printer("A4", cups.file("out.pdf")), 0) << cups.log();
    Record item{{"name", "Çay"}, {"price", "1.50"}, {"barcode", "4760000000016"}, {"qty", 50}};
    const PriceTagPages pages(std::vector<Record>{item}, "s3");
    ASSERT_EQ(pages.count(), 3);
    print_pages("A4", pages, "Varokan cennik", *spooler);
    const std::string out = testing::wait_for_file(cups.file("out.pdf"));
    ASSERT_EQ(out.rfind("%PDF", 0), 0u) << cups.log();
    const PdfInfo info = pdf_info(out);
    EXPECT_EQ(info.pages, 3);
    // The printer's own A4 sheet (595 × 842 points, as its driver gives it).
    EXPECT_TRUE(info.size.rfind("59", 0) == 0 && info.size.find(" x 84") != std::string::npos) << info.size;
    // The printed page's barcodes still scan.
    if (!testing::have_zbarimg()) return;
    testing::TempFolder folder;
    testing::write_bytes(folder.path() / "out.pdf", out);
    std::system(("pdftoppm -r 200 -png -f 3 -l 3 -singlefile '" + (folder.path() / "out.pdf").string() + "' '" +
                 (folder.path() / "p3").string() + "'")
                    .c_str());
    const std::vector<std::string> found = testing::read_barcodes_in(folder.path() / "p3.png");
    ASSERT_FALSE(found.empty());
    for (const std::string& symbol : found) EXPECT_EQ(symbol, "EAN-13:4760000000016");
}

}  // namespace
}  // namespace varokan::devices
