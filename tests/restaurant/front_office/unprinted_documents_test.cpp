// A front-office document that reaches no printer: one message says which printer failed
// and why, and the document waits in its text file; the X and the Z report open on screen
// with that message above them, so the shift's figures are seen without paper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/receipts/print_file.h"
#include "app/dialogs/widget_dialogs.h"
#include "app/lifecycle/error_log.h"
#include "tests/app/message_box_watch.h"
#include "restaurant/front_office/shift_window.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

const std::string BOM = "\xEF\xBB\xBF";
// Why nothing prints without the print service: the technician's words, for the log.
const std::string NO_CUPS =
    "Çap xidməti (CUPS) əlçatan deyil: cupsd işləmir\n"
    "Quraşdırmaq üçün: sudo apt-get install cups cups-client";

class UnprintedDocuments : public FoTest {
  protected:
    std::string file_of(const std::string& name) const {
        return (varokan::app::print_folder() / ("varokan_" + name + ".txt")).string();
    }
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The message of a document that reached no printer, as the user reads it: the
    // printer, what to check and the file the document waits in.
    std::string message(const std::string& printer, const std::string& name) const {
        return "Çapa göndərmək alınmadı:\nPrinter açılmadı: " + printer +
               "\nPrinteri yoxlayın: qoşulub, açıqdır və kağızı var.\n\nSənəd bu faylda saxlanıldı:\n" +
               file_of(name);
    }
    // The error log of the data folder, where the cause is written for the technician.
    std::string error_log() const { return read(app::error_log_path()); }
    // The on-screen report, once it shows (waited for), else null.
    ui::Widget* report_window() {
        run_until([&] { return app::ref_live(window.get(), window->_rs_report_view.win); });
        return app::ref_live(window.get(), window->_rs_report_view.win);
    }
    std::string report_text() {
        return tk({window->_rs_report_view.text, "get", "1.0", "end-1c"});
    }
    // The shift window of an open shift, as the cashier opens it.
    void open_shift_window() {
        enter_as(CASHIER_PIN);
        open_shift(CASHIER_PIN, 50);
        fo()._fo_shift_dialog();
        app::loop::settle();
        ASSERT_NE(fo().shift_window(), nullptr);
    }
    ui::Widget* shift_dialog() { return fo().shift_window()->window(); }
};

TEST_F(UnprintedDocuments, AReceiptIsOneBoxNamingThePrinterAndTheCauseAndItsFile) {
    const std::vector<devices::EscposLine> receipt = {{"ÇİNAR", "CB"}, {"Plov  8.50", ""},
                                                      {"https://x.az", "QR"}};
    const std::string text = std::string(17, ' ') + "ÇİNAR" + std::string(18, ' ') + "\nPlov  8.50";
    struct Case {
        const char* what;
        std::string mode, receipt_printer, missing, refused;
        std::string printer, cause;
    } cases[] = {
        {"no print service", "escpos", "", "cupsd işləmir", "", "standart printer", NO_CUPS},
        {"no print service, printer chosen", "gdi", "Zebra", "cupsd işləmir", "", "Zebra",
         NO_CUPS},
        {"the printer refuses", "", "Zebra", "", "kağız bitib", "Zebra", "kağız bitib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().messages.clear();
        std::filesystem::remove_all(temp_folder());
        std::filesystem::create_directories(temp_folder());
        window->settings["receipt_print_mode"] = c.mode;
        window->settings["receipt_printer"] = c.receipt_printer;
        spooler.missing_reason = c.missing;
        spooler.refused_reason = c.refused;
        EXPECT_FALSE(window->_rs_print(receipt, "cek_5"));
        EXPECT_EQ(dialogs().messages, Texts{"error|Çap|" + message(c.printer, "cek_5")});
        EXPECT_EQ(read(file_of("cek_5")), BOM + text);
        for (const char* technical : {"Windows", "apt-get", "CUPS", "cupsd"})
            EXPECT_EQ(dialogs().messages[0].find(technical), std::string::npos) << technical;
        EXPECT_NE(error_log().find("çap olunmadı: cek_5\n" + c.cause), std::string::npos) << error_log();
        EXPECT_TRUE(spooler.jobs.empty());
        EXPECT_EQ(app::ref_live(window.get(), window->_rs_report_view.win), nullptr);
    }
}

TEST_F(UnprintedDocuments, TheXWithoutAPrintServiceOpensOnScreen) {
    open_shift_window();
    spooler.missing_reason = "cupsd işləmir";
    press(*shift_dialog(), "X çap");
    ui::Widget* report = report_window();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(dialogs().messages.empty()) << "the report is the one message";
    const std::string shown = report_text();
    EXPECT_NE(shown.find("X HESABATI"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Açılıb"), std::string::npos) << shown;
    EXPECT_EQ(BOM + shown, read(file_of("x_hesabat")));
    const Texts labels = label_texts(*report);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], "X hesabatı");
    EXPECT_EQ(labels[1], message("standart printer", "x_hesabat"));
    app::loop::screenshot("fo_x_on_screen", report->path());
    press(*report, "Bağla");
    EXPECT_TRUE(run_until([&] { return !app::ref_live(window.get(), window->_rs_report_view.win); }));
    EXPECT_NE(shift_dialog(), nullptr) << "the shift window stays";
}

TEST_F(UnprintedDocuments, TheZOnAPrinterThatRefusesOpensOnScreen) {
    open_shift_window();
    window->settings["receipt_printer"] = "Zebra";
    spooler.refused_reason = "kağız bitib";
    dialogs().answers = {true};
    press(*shift_dialog(), "Z — növbəni bağla");
    ui::Widget* report = report_window();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(rs().rs_fo_shift().is_null()) << "the shift is closed all the same";
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_NE(report_text().find("Z HESABATI №1"), std::string::npos) << report_text();
    const Texts labels = label_texts(*report);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], "Z hesabatı");
    EXPECT_EQ(labels[1], message("Zebra", "z_1"));
    app::loop::screenshot("fo_z_on_screen", report->path());
}

// The report's window keeps its "Bağla" in view: on the screen, and inside the window when
// the window is held to the height a 1366×768 screen leaves it (768 less the 90 a dialog
// keeps free); it takes the keyboard, and Escape closes it.
TEST_F(UnprintedDocuments, TheReportWindowKeepsItsKeyInViewAndEscapeClosesIt) {
    open_shift_window();
    spooler.missing_reason = "cupsd işləmir";
    press(*shift_dialog(), "X çap");
    ui::Widget* report = report_window();
    ASSERT_NE(report, nullptr);
    auto geometry = [](const ui::Widget& w, const char* what) {
        return std::stoi(ui::Tk::get().call({"winfo", what, w.outer()}));
    };
    auto* close = find(*report, "Button", "Bağla");
    ASSERT_NE(close, nullptr);
    const int screen_h = geometry(*report, "screenheight");
    for (const int height : {0, 768 - 90}) {
        SCOPED_TRACE(height);
        if (height) ui::Tk::get().call({"wm", "geometry", report->path(), "560x" + std::to_string(height)});
        app::loop::settle();
        const int bottom = geometry(*close, "rooty") + geometry(*close, "height");
        EXPECT_LE(bottom, screen_h);
        EXPECT_LE(bottom, geometry(*report, "rooty") + geometry(*report, "height"));
        EXPECT_GT(geometry(*close, "height"), 20) << "the key is shown whole";
    }
    app::loop::screenshot("fo_x_on_a_low_screen", report->path());
    // The keyboard is in the report's window, where Escape closes it.
    ASSERT_TRUE(run_until([&] {
        const std::string focus = ui::Tk::get().call({"focus"});
        return focus == report->path() || focus.rfind(report->path() + ".", 0) == 0;
    }));
    ui::Tk::get().call({"event", "generate", ui::Tk::get().call({"focus"}), "<Escape>"});
    EXPECT_TRUE(run_until([&] { return !app::ref_live(window.get(), window->_rs_report_view.win); }));
    EXPECT_NE(shift_dialog(), nullptr) << "the shift window stays";
}

// The box as the program shows it, with the window's own dialogs.
TEST_F(UnprintedDocuments, PicturesOfTheOneBox) {
    window->set_dialogs(std::make_unique<app::WidgetDialogs>(
        *window, [](const std::string&, const std::string&, const std::string&,
                    const std::string&) { return std::optional<std::string>(); }));
    spooler.missing_reason = "cupsd işləmir";
    // Every box is answered once it is drawn on the screen, the first one pictured first.
    auto watch = varokan::testing::MessageBoxWatch::start({"fo_print_failed_box"}, {"ok"});
    EXPECT_FALSE(window->_rs_print({{"Plov  8.50", ""}}, "hesab_12"));
    EXPECT_EQ(watch->stop(), 1u);
}

}  // namespace
}  // namespace varokan::restaurant
