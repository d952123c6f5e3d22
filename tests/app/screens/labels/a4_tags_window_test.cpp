// The A4 price-tag window in the retail window over the label shop: the size stored at
// once and used at the next opening, paging clamped at both ends, the printer chosen at
// opening, printing as one PDF job off the window thread, the refusal without sheets or
// printer, the PDF saved (A4 pages whose barcodes scan), and the label dialog's A4 action.
#include "app/screens/labels/a4_tags_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/look/colors.h"
#include "devices/price_tags.h"
#include "tests/app/pointer.h"
#include "tests/app/screens/labels/label_shop.h"
#include "tests/devices/barcode_reader.h"
#include "ui/frame.h"
#include "ui/option_menu.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;

// The A4 tag window is opened over the label shop and driven by clicks, key events and direct
// calls, then judged by its texts, the spooler's jobs and the PDF files written. Layout, printing
// and saving end later than the calls that start them, so the tests wait with run_until on
// page_count() or busy() before looking. The chosen size and printer pass from one opening to the
// next through the shop's stored meta values. Checks that need outside programs run only where
// have() or its like finds them.
bool have(const char* program) { return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0; }

// pdfinfo's page count and first page size of a PDF file.
std::pair<int, std::string> pdf_pages(const fs::path& pdf) {
    // The quotes keep a path with blanks in one piece for the shell. If pdfinfo prints nothing
    // useful, the result stays 0 pages and an empty size, which fails the comparison instead of
    // throwing.
    const std::string out = testing::command_output("pdfinfo '" + pdf.string() + "'");
    int pages = 0;
    std::string size;
    if (const std::size_t at = out.find("Pages:"); at != std::string::npos) pages = std::stoi(out.substr(at + 6));
    if (const std::size_t at = out.find("Page size:"); at != std::string::npos) {
        // The 10 is the length of "Page size:", and the text is taken up to " pts". "Page size:
        // 595.276 x 841.89 pts (A4)" thus gives "595.276 x 841.89" once the leading blanks are
        // erased.
        size = out.substr(at + 10, out.find(" pts", at) - at - 10);
        size.erase(0, size.find_first_not_of(' '));
    }
    return {pages, size};
}

class A4TagsWindowTest : public testing::LabelShop {
  protected:
    // One record with a quantity of n, not n records: the window itself multiplies it into tags.
    Records tags(int n, const std::string& code = "4760001000015") {
        return {Record{{"name", "Süd Atena 1L"}, {"price", "2.50 AZN"}, {"barcode", code}, {"store", "Market"},
                       {"date", "30.12.2026"}, {"qty", n}}};
    }
    std::shared_ptr<A4TagsWindow> open_a4(const Records& items) {
        auto w = A4TagsWindow::_a4_tags_window(*window, nullptr, items);
        // The sheets are not ready when the window opens, so the loop runs until there is a page.
        // EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(run_until([&] { return w->page_count() > 0; }, 3000));
        loop::settle();
        return w;
    }
    static std::string text(const ui::Widget* w) { return LabelShop::text(w); }
};

TEST_F(A4TagsWindowTest, SizesPagingAndTheSizeKeptForTheNextOpening) {
    auto w = open_a4(tags(11));
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", w->win->path()}), "A4 cennik");
    EXPECT_EQ(w->st.size, "s3");
    // 3×8 gives 24 places, so 11 tags fit on one sheet. The s2 size chosen below has 10 places,
    // and the eleventh tag needs a second sheet.
    EXPECT_EQ(text(w->cnt), "11 cennik · vərəqdə 24 · 1 vərəq");
    EXPECT_EQ(text(w->page_lbl), "Səhifə 1 / 1");
    EXPECT_EQ(text_of(w->sbtn.at("s3")->cget("fg_color")), COLOR_EMERALD);
    EXPECT_EQ(text(w->sbtn.at("s3")), "Orta  —  3×8  (24 vərəqdə)");
    EXPECT_FALSE(w->st.img.empty());
    EXPECT_GE(w->st.img.height(), 300);
    loop::click_widget(w->sbtn.at("s2"));
    EXPECT_EQ(meta("a4_tag_size"), "s2");  // stored at once
    EXPECT_EQ(text(w->cnt), "11 cennik · vərəqdə 10 · 2 vərəq");
    EXPECT_EQ(text(w->page_lbl), "Səhifə 1 / 2");
    EXPECT_NE(text_of(w->sbtn.at("s3")->cget("fg_color")), COLOR_EMERALD);
    loop::screenshot("a4-tags-window", w->win->path());
    // The repeated keys press against each end and must not move the page. The last <Right> shows
    // that presses beyond the start are not counted up, since one press is enough to reach page 2
    // again.
    struct Step {
        const char* key;
        const char* shown;
    } steps[] = {{"<Right>", "Səhifə 2 / 2"}, {"<Right>", "Səhifə 2 / 2"}, {"<Left>", "Səhifə 1 / 2"}, {"<Left>", "Səhifə 1 / 2"},
                 {"<Right>", "Səhifə 2 / 2"}};
    // Tk hands generated key events to the window that has the focus, so without it the keys could
    // miss this one.
    ASSERT_TRUE(loop::give_focus(w->win->path()));
    for (const Step& s : steps) {
        ui::Tk::get().call({"event", "generate", w->win->path(), s.key});
        loop::settle();
        EXPECT_EQ(text(w->page_lbl), s.shown) << s.key;
    }
    loop::screenshot("a4-tags-window-page2", w->win->path());
    ui::Tk::get().call({"event", "generate", w->win->path(), "<Escape>"});
    loop::settle();
    EXPECT_FALSE(A4TagsWindow::open_now());
    // The first window is gone by now, so the s2 size can only come from the stored value.
    auto again = open_a4(tags(11));
    EXPECT_EQ(again->st.size, "s2");
    EXPECT_EQ(text_of(again->sbtn.at("s2")->cget("fg_color")), COLOR_EMERALD);
}

// The sheet is refitted only when the pane crosses a multiple of 8 pixels, once the loop
// is idle.
TEST_F(A4TagsWindowTest, ResizingRefitsTheSheetInEightPixelSteps) {
    auto w = open_a4(tags(5));
    loop::wait(100);
    // Only the height grows, measured from the current size. The wait lets the loop go idle, which
    // is when the refit happens.
    const auto resize = [&](int grow) {
        const int width = w->win->width(), height = w->win->height();
        ui::Tk::get().call({"wm", "geometry", w->win->path(), std::to_string(width) + "x" + std::to_string(height + grow)});
        loop::wait(100);
    };
    const int h = w->left->height();
    const ui::ThemedImage before = w->st.img;
    // With a height of 300 the remainder is 4, so 3 more pixels give 303, still step 37, and one
    // more gives 304, step 38. A remainder of 7 leaves no room within the step, and the first half
    // is skipped.
    const int within = 7 - h % 8;  // up to the last pixel of the same step
    if (within > 0) {
        resize(within);
        ASSERT_EQ(w->left->height(), h + within);
        // The same image must still be in place, not a new one that looks alike.
        EXPECT_TRUE(w->st.img == before);
    }
    resize(1);  // across the step
    EXPECT_EQ(w->left->height() / 8, h / 8 + 1);
    EXPECT_FALSE(w->st.img == before);
}

TEST_F(A4TagsWindowTest, ThePrinterChosenAtOpening) {
    // A stored printer is used if it is among the present ones. An unknown name or an empty value
    // leads to Xprinter.
    struct Case {
        const char* saved;
        const char* shown;
    } cases[] = {{"Zebra", "Zebra"}, {"Köhnə printer", "Xprinter"}, {"", "Xprinter"}};
    for (const Case& c : cases) {
        window->_set_meta("a4_printer", c.saved);
        auto w = open_a4(tags(1));
        EXPECT_EQ(w->pv->get(), c.shown) << c.saved;
        // The printer is chosen only at opening, so each case needs a new window.
        w->close();
        loop::settle();
    }
    // With no printer the menu holds just a placeholder text, which do_print() must not take for a
    // printer's name.
    spooler->missing_reason = "CUPS yoxdur";
    auto w = open_a4(tags(1));
    EXPECT_EQ(w->pv->values(), Texts{"— printer yoxdur —"});
    w->do_print();
    EXPECT_EQ(text(w->msg), "Printer quraşdırılmayıb. «💾 PDF saxla» ilə saxlayıb sonra çap edə bilərsiniz.");
    EXPECT_EQ(color(w->msg), COLOR_RED);
    EXPECT_FALSE(w->busy());
}

TEST_F(A4TagsWindowTest, PrintingSendsOnePdfJobOffTheWindowThread) {
    // This spooler holds the job until `release` is set, so the state during printing can be
    // looked at for as long as needed.
    auto held = std::make_unique<testing::HeldSpooler>();
    platform::Platform os = platform::system_platform();
    os.spooler = held.get();
    window->set_os(os);
    auto w = open_a4(tags(30));  // 30 tags of "Orta": two sheets
    w->pv->set("Zebra");
    w->do_print();
    // The job is inside the spooler while this thread still runs the loop, which shows that the
    // printing happens on another thread.
    EXPECT_TRUE(run_until([&] { return held->entered.load(); }, 10000));
    loop::settle();
    EXPECT_EQ(text_of(w->print_btn->cget("state")), "disabled");
    EXPECT_EQ(text(w->msg), "Çapa göndərilir…");
    w->do_print();  // no second job while the first is on its way
    held->release = true;
    EXPECT_TRUE(run_until([&] { return !w->busy(); }, 10000));
    EXPECT_EQ(text_of(w->print_btn->cget("state")), "normal");
    EXPECT_EQ(text(w->msg), "✓ 2 vərəq çapa göndərildi (Zebra).");
    EXPECT_EQ(color(w->msg), COLOR_EMERALD);
    EXPECT_EQ(meta("a4_printer"), "Zebra");
    // do_print() was called twice, so a single job shows that the second call was ignored while
    // the window was busy.
    ASSERT_EQ(held->jobs.size(), 1u);
    EXPECT_EQ(held->jobs[0].format, "pdf");
    EXPECT_EQ(held->jobs[0].title, "Varokan cennik");
    if (have("pdfinfo")) {
        testing::TempFolder folder;
        testing::write_bytes(folder.path() / "job.pdf", held->jobs[0].bytes);
        EXPECT_EQ(pdf_pages(folder.path() / "job.pdf").first, 2);
    }
    // `held` is destroyed at the end of this test, so the window must let go of the pointer to it
    // first.
    window->set_os(platform::system_platform());
}

TEST_F(A4TagsWindowTest, WithoutSheetsNothingIsPrintedOrSaved) {
    auto w = open_a4(tags(3));
    w->st.pages.reset();  // as a layout that failed leaves it
    w->do_print();
    EXPECT_EQ(text(w->msg), "Çap ediləcək vərəq yoxdur: önbaxış alınmadı.");
    EXPECT_EQ(color(w->msg), COLOR_RED);
    // The dialog would answer with a path, so the empty list below proves that saving was refused
    // before asking for one.
    table_dialogs->save_answer = "/tmp/never.pdf";
    w->save_pdf();
    EXPECT_TRUE(table_dialogs->dialogs.empty());
    // A job started by mistake would come from another thread, so it gets a moment to show up
    // before the spooler is checked.
    loop::wait(50);
    EXPECT_TRUE(spooler->jobs.empty());
    EXPECT_FALSE(meta("a4_printer").size());
}

TEST_F(A4TagsWindowTest, ThePdfIsSavedAsA4PagesWhoseBarcodesScan) {
    testing::TempFolder folder;
    // 40 tags at 24 a sheet make one full page and a second one with 16.
    auto w = open_a4(tags(40));
    // Cancelled: nothing happens.
    w->save_pdf();
    ASSERT_EQ(table_dialogs->dialogs.size(), 1u);
    EXPECT_EQ(table_dialogs->dialogs[0].initialfile, "cennik.pdf");
    EXPECT_EQ(table_dialogs->dialogs[0].defaultextension, ".pdf");
    EXPECT_FALSE(w->busy());
    table_dialogs->save_answer = (folder.path() / "cennik.pdf").string();
    w->save_pdf();
    EXPECT_TRUE(run_until([&] { return !w->busy(); }, 15000));
    EXPECT_EQ(text(w->msg), "✓ PDF saxlanıldı: cennik.pdf");
    ASSERT_TRUE(fs::exists(folder.path() / "cennik.pdf"));
    if (!have("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
    const auto [pages, size] = pdf_pages(folder.path() / "cennik.pdf");
    EXPECT_EQ(pages, 2);
    // A4 is 210 × 297 mm, and in points of 1/72 inch 210 / 25.4 × 72 is 595.276 and 297 / 25.4 ×
    // 72 is 841.89.
    EXPECT_EQ(size, "595.276 x 841.89");
    if (!testing::have_zbarimg() || !have("pdftoppm")) return;
    // Only the second page is drawn, and -singlefile keeps the page number out of the name, so the
    // file is exactly p2.png.
    std::system(("pdftoppm -r 200 -png -f 2 -l 2 -singlefile '" + (folder.path() / "cennik.pdf").string() + "' '" +
                 (folder.path() / "p2").string() + "'")
                    .c_str());
    const std::vector<std::string> found = testing::read_barcodes_in(folder.path() / "p2.png");
    fs::copy_file(folder.path() / "p2.png", testing::screenshot_folder() / "a4-tags-pdf-page2.png",
                  fs::copy_options::overwrite_existing);
    // The number of codes read is left open; at least one must be found, and each one found must
    // be the right code.
    ASSERT_FALSE(found.empty());
    for (const std::string& f : found) EXPECT_EQ(f, "EAN-13:4760001000015");
    // A folder that cannot be written: the reason in red, the window stays.
    table_dialogs->save_answer = (folder.path() / "no" / "such" / "cennik.pdf").string();
    w->save_pdf();
    EXPECT_TRUE(run_until([&] { return !w->busy(); }, 15000));
    // Only the start of the message is fixed, since the reason after it depends on the failure.
    EXPECT_EQ(text(w->msg).rfind("✗ ", 0), 0u) << text(w->msg);
    EXPECT_EQ(color(w->msg), COLOR_RED);
}

TEST_F(A4TagsWindowTest, TheLabelDialogsA4ActionTakesGoodsWithoutACodeToo) {
    auto dlg = open({{milk, 2}, {bread, 1}, {salt, 1}});
    ASSERT_TRUE(run_until([&] { return ui::grab_current() == dlg->win->path(); }, 2000));
    // Two of milk and one of bread remain, which gives the 2 items and the total of 3 below.
    put(dlg->lines[2].qty_e, "0");  // a row set to 0 prints no tag
    loop::click_widget(dlg->a4_btn);
    auto w = A4TagsWindow::open_now();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->items.size(), 2u);
    EXPECT_EQ(field(w->items[1], "name"), "Çörək");
    // Bread has no code and still gets its tag, with the barcode left empty.
    EXPECT_EQ(field(w->items[1], "barcode"), "");
    EXPECT_EQ(w->total, 3);
    EXPECT_EQ(meta("label_printer"), "Xprinter");  // the dialog's settings were stored
    EXPECT_TRUE(run_until([&] { return w->page_count() > 0; }, 3000));
    EXPECT_TRUE(run_until([&] { return ui::grab_current() == w->win->path(); }, 2000));
    w->close();
    loop::settle();
    EXPECT_EQ(ui::grab_current(), dlg->win->path());  // the dialog is modal again
    // With every row at 0 there is nothing to lay out, so the dialog itself reports it and no A4
    // window opens.
    for (LabelDialogRow& ln : dlg->lines) put(ln.qty_e, "0");
    dlg->a4();
    EXPECT_EQ(text(dlg->info), "Çap ediləcək cennik yoxdur.");
    EXPECT_EQ(color(dlg->info), COLOR_RED);
    EXPECT_FALSE(A4TagsWindow::open_now());
}

}  // namespace
}  // namespace varokan::app
