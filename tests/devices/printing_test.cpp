/*
 * Drives the printing functions against a fake spooler that records the jobs it accepts, so the
 * results can be compared without a printer. Each test has its own fixture: it sets the fake's
 * default name or one of its reason fields to choose an outcome, makes the call, then reads the
 * recorded jobs or the error text. Failures meant for the user arrive as LabelError, which one
 * helper flattens to a string and another builds as the expected value. The fake keeps its fields
 * for the rest of a test, so the order of the assignments decides which failure a later call
 * meets.
 */
#include "devices/printing.h"

#include <gtest/gtest.h>

#include "tests/devices/bytes.h"
#include "tests/platform/fake_spooler.h"

namespace varokan::devices {
namespace {

using testing::FakeSpooler;
using testing::hex;

class Printing : public ::testing::Test {
  protected:
    FakeSpooler spooler;

    // Joins message and detail as "message [detail]", or gives the message alone when the detail
    // is empty. Only LabelError is caught, so another exception type escapes and fails the test. A
    // call that succeeds gives "no error", which cannot equal an expected message.
    template <class Call>
    std::string error_of(Call call) {
        try {
            call();
        } catch (const LabelError& e) {
            return e.detail().empty() ? e.what() : e.what() + (" [" + e.detail() + "]");
        }
        return "no error";
    }
    // What the user reads of a printer that did not print, with the reason for the log.
    static std::string failed(const std::string& printer, const std::string& reason) {
        return "Printer açılmadı: " + printer + "\nPrinteri yoxlayın: qoşulub, açıqdır və kağızı var. [" +
               reason + "]";
    }
};

TEST_F(Printing, ReceiptGoesToTheNamedOrTheDefaultPrinterAsOneRawJob) {
    print_escpos_lines("Kassa", {{"Salam", "C"}}, {}, spooler);
    // An empty name selects the spooler's default printer, and the text is split at the line feed
    // into two lines without a style.
    print_escpos("", "a\nb", {.cols = 32, .cut = false}, spooler);
    ASSERT_EQ(spooler.jobs.size(), 2u);
    EXPECT_EQ(spooler.jobs[0].printer, "Kassa");
    EXPECT_EQ(spooler.jobs[0].title, "Varokan");
    EXPECT_EQ(spooler.jobs[0].format, "raw");
    EXPECT_EQ(spooler.jobs[0].bytes, build_escpos_styled({{"Salam", "C"}}));
    EXPECT_EQ(spooler.jobs[1].printer, "Xprinter");
    // The expected bytes come from the same builder, so this checks the splitting and that the
    // options are passed on, not the encoding itself.
    EXPECT_EQ(spooler.jobs[1].bytes,
              build_escpos_styled({{"a", ""}, {"b", ""}}, {.cols = 32, .cut = false}));
}

TEST_F(Printing, DrawerPulseIsItsOwnSevenByteJob) {
    open_drawer("", spooler);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Xprinter");
    EXPECT_EQ(spooler.jobs[0].bytes, hex("1B 40 1B 70 00 19 FA"));
}

TEST_F(Printing, ReceiptAndDrawerFailuresAreMessages) {
    const auto receipt = [&] { print_escpos_lines("", {{"x", ""}}, {}, spooler); };
    const auto drawer = [&] { open_drawer("", spooler); };
    // With neither a given nor a default printer there is nowhere to send the job, and both calls
    // must stop with the same text.
    spooler.default_name = "";
    EXPECT_EQ(error_of(receipt), "Çek printeri seçilməyib (Parametrlər → Çek printeri).");
    EXPECT_EQ(error_of(drawer), "Çek printeri seçilməyib (Parametrlər → Çek printeri).");
    spooler.default_name = "Xprinter";
    spooler.refused_reason = "The printer or class does not exist.";
    EXPECT_EQ(error_of(receipt), failed("Xprinter", "The printer or class does not exist."));
    // The refusal has to be cleared first, so that the drawer call gets as far as the failure set
    // next.
    spooler.refused_reason = "";
    spooler.failed_reason = "Broken pipe";
    EXPECT_EQ(error_of(drawer), failed("Xprinter", "Broken pipe"));
    EXPECT_TRUE(spooler.jobs.empty());
}

TEST_F(Printing, WithoutASpoolerNothingIsListedAndTheProblemIsExplained) {
    EXPECT_TRUE(has_win32print(spooler));
    EXPECT_EQ(win32_problem(spooler), "");
    EXPECT_EQ(list_printers(spooler), (std::vector<std::string>{"Xprinter", "Zebra"}));
    // From here the listing calls must give empty results instead of throwing, although the fake
    // still has its printers and default name.
    spooler.missing_reason = "Çap serveri (CUPS) cavab vermir: /run/cups/cups.sock";
    EXPECT_FALSE(has_win32print(spooler));
    EXPECT_FALSE(has_win32(spooler));
    EXPECT_TRUE(list_printers(spooler).empty());
    EXPECT_EQ(default_printer(spooler), "");
    const std::string problem = win32_problem(spooler);
    EXPECT_NE(problem.find("çap dəstəyi"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Proqram: /"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Xəta: Çap serveri (CUPS) cavab vermir"), std::string::npos) << problem;
    EXPECT_NE(problem.find("sudo apt-get install cups cups-client"), std::string::npos) << problem;
}

TEST_F(Printing, RawJobOpenFailureIsAMessageAndWriteFailurePassesThrough) {
    spooler.refused_reason = "no such printer";
    EXPECT_EQ(error_of([&] { send_raw("T", "x", spooler); }), failed("T", "no such printer"));
    spooler.refused_reason = "";
    // A refused job becomes a LabelError, but a failure while writing leaves send_raw as the
    // spooler's own exception. A caller of send_raw therefore has to expect both types.
    spooler.failed_reason = "timeout";
    EXPECT_THROW(send_raw("T", "x", spooler), platform::SpoolerError);
}

TEST_F(Printing, TextIsSentAsAPdfJobNamedByItsTitle) {
    print_text("", "Şəkər\r\nçörək", {.cols = 32, .title = "Çek 12"}, spooler);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Xprinter");
    EXPECT_EQ(spooler.jobs[0].title, "Çek 12");
    EXPECT_EQ(spooler.jobs[0].format, "pdf");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(spooler.jobs[0].bytes.rfind("%PDF-", 0), 0u);
}

TEST_F(Printing, TextFailuresAreMessages) {
    const auto print = [&] { print_text("", "x", {}, spooler); };
    spooler.default_name = "";
    EXPECT_EQ(error_of(print),
              "Printer tapılmadı. Sistemdə standart printer seçin və ya "
              "Parametrlərdə çek printerini seçin.");
    spooler.default_name = "Xprinter";
    spooler.failed_reason = "Filter failed";
    EXPECT_EQ(error_of(print), failed("Xprinter", "Filter failed"));
    // Without the print service the user reads the printer to check; the service's reason
    // and what installs it are the detail for the log.
    spooler.missing_reason = "CUPS yoxdur";
    // The default is still "Xprinter" and the failure reason is still set, yet the missing service
    // wins and the printer is named only in general words. A printer given by name keeps its name,
    // as the next check shows.
    EXPECT_EQ(error_of(print), failed("standart printer", text_print_problem(spooler)));
    EXPECT_EQ(error_of([&] { print_text("Zebra", "x", {}, spooler); }),
              failed("Zebra", text_print_problem(spooler)));
    EXPECT_NE(text_print_problem(spooler).find("CUPS yoxdur"), std::string::npos);
    EXPECT_NE(text_print_problem(spooler).find("apt-get install cups"), std::string::npos);
}

}  // namespace
}  // namespace varokan::devices
