/*
 * Turns items into TSPL and ZPL print jobs through a small sample layout and compares the jobs
 * with the exact text expected. Further tests cover what feeds a job: copies, sizes in
 * millimetres, EAN-13 recognition and centring. The PrintLabels tests then run the whole path,
 * from settings to layout to job to a fake spooler that keeps what it receives. They also separate
 * failures that reach the caller as a LabelError from those that pass through unchanged.
 */
#include "devices/label_jobs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "devices/label_error.h"
#include "devices/printing.h"
#include "tests/platform/fake_spooler.h"

namespace varokan::devices {
namespace {

using testing::FakeSpooler;

// A layout that places one of each element kind from the item's fields, and records the
// label size it was given.
struct SampleLayout {
    // Pointers, because the call operator is const and copies of the layout must report to the
    // same integers. Those integers have to outlive every call.
    int* seen_w;
    int* seen_h;
    LabelLayout operator()(const Record& item, int W, int H) const {
        *seen_w = W, *seen_h = H;
        const std::string name = item.value("name", "");
        LabelLayout out;
        // Designated initialisers must name the fields in the order LabelElement declares them;
        // fields left out keep their defaults.
        out.elements.push_back(
            {.kind = "text", .x = 10, .y = 8, .font = "2", .mul = 1, .text = name});
        out.elements.push_back({.kind = "box", .x = 0, .y = 40, .w = 100, .h = 30});
        // Lies inside the box placed just before, which lets the tests see how each language
        // prints light text on a dark ground.
        out.elements.push_back(
            {.kind = "rtext", .x = 12, .y = 44, .font = "3", .mul = 2, .text = "9.99"});
        out.elements.push_back({.kind = "strike", .x = 5, .y = 80, .w = 60});
        out.elements.push_back({.kind = "line", .x = 0, .y = 90, .w = 240});
        out.elements.push_back({.kind = "barcode",
                                .x = 20,
                                .y = 100,
                                .h = 40,
                                .mod = 2,
                                .code = item.value("barcode", ""),
                                .digits = true});
        return out;
    }
};

// The first item has quotation marks, a letter outside ASCII, an EAN-13 code and two copies. The
// second has the characters ZPL treats as commands, a Code 128 text and no quantity, so one copy
// is expected.
const std::vector<Record> ITEMS = {
    Record{{"name", "Çay \"Azerçay\" 100q"}, {"barcode", "4760001234564"}, {"qty", 2}},
    Record{{"name", "a^b~c_d"}, {"barcode", "AB-12"}},
};

TEST(BuildTspl, HeaderThenOneBlockPerItemWithBoxesAsReverseAtTheEnd) {
    int w = 0, h = 0;
    const std::string job = build_tspl(ITEMS, SampleLayout{&w, &h});
    EXPECT_EQ(w, 239);  // 30 mm at 203 dpi is 239.76 dots: the fraction is dropped
    EXPECT_EQ(h, 159);
    // The layout places the box second, yet REVERSE comes last in the block: it inverts the dots
    // already drawn, so the text at 12,44 must be there before it to come out light on dark.
    EXPECT_EQ(job,
              "SIZE 30 mm,20 mm\r\n"
              "GAP 2 mm,0\r\n"
              "DIRECTION 1\r\n"
              "CODEPAGE 437\r\n"
              "SPEED 4\r\n"
              "DENSITY 8\r\n"
              "CLS\r\n"
              // Outside ASCII is "?"; a quotation mark would end the string, so it is "'".
              "TEXT 10,8,\"2\",0,1,1,\"?ay 'Azer?ay' 100q\"\r\n"
              "TEXT 12,44,\"3\",0,2,2,\"9.99\"\r\n"
              "BAR 5,80,60,2\r\n"
              "BAR 0,90,240,2\r\n"
              "BARCODE 20,100,\"EAN13\",40,1,0,2,2,\"4760001234564\"\r\n"
              "REVERSE 0,40,100,30\r\n"
              "PRINT 2,1\r\n"
              "CLS\r\n"
              "TEXT 10,8,\"2\",0,1,1,\"a^b~c_d\"\r\n"
              "TEXT 12,44,\"3\",0,2,2,\"9.99\"\r\n"
              "BAR 5,80,60,2\r\n"
              "BAR 0,90,240,2\r\n"
              "BARCODE 20,100,\"128\",40,1,0,2,2,\"AB-12\"\r\n"
              "REVERSE 0,40,100,30\r\n"
              "PRINT 1,1\r\n");
}

TEST(BuildTspl, SizeAndGapInMillimetresAndDotsAtTheResolution) {
    int w = 0, h = 0;
    const std::string job = build_tspl({Record::object()}, SampleLayout{&w, &h}, {58, 40, 2.5});
    // Whole millimetres are written without a decimal part, and 2.5 keeps its point.
    EXPECT_EQ(job.substr(0, job.find("DIRECTION")), "SIZE 58 mm,40 mm\r\nGAP 2.5 mm,0\r\n");
    EXPECT_EQ(w, 463);
    EXPECT_EQ(h, 319);
}

TEST(BuildTspl, LineBreakInATextCannotStartACommand) {
    const LabelLayoutFn layout = [](const Record&, int, int) {
        return LabelLayout{{{.kind = "text", .font = "1", .text = "x\"\r\nPRINT 99\r\n"}}};
    };
    const std::string job = build_tspl({Record::object()}, layout);
    // The quotation mark becomes an apostrophe, and the carriage return and line feed become one
    // space each, so the text stays within its quotes on one line.
    EXPECT_NE(job.find("TEXT 0,0,\"1\",0,1,1,\"x'  PRINT 99  \"\r\n"), std::string::npos) << job;
    EXPECT_EQ(job.find("PRINT 99\r\n"), std::string::npos);
}

TEST(LabelJobs, BarcodeNoSymbolCanCarryIsLeftOut) {
    // "?" in place of "Ç" would print a symbol that scans as some other code.
    for (const char* code : {"Çay-1", "", "ab\x7f"}) {
        // Each code is refused for its own reason: a letter outside ASCII, no characters at all,
        // and a control character. The text after the bar code shows that the rest of the label
        // still prints.
        const LabelLayoutFn layout = [code](const Record&, int, int) {
            return LabelLayout{{{.kind = "barcode", .h = 40, .code = code},
                                {.kind = "text", .font = "1", .text = "x"}},
                               true};
        };
        const std::string tspl = build_tspl({Record::object()}, layout);
        const std::string zpl = build_zpl({Record::object()}, layout);
        EXPECT_EQ(tspl.find("BARCODE"), std::string::npos) << code;
        EXPECT_EQ(zpl.find("^BC"), std::string::npos) << code;
        EXPECT_NE(tspl.find("TEXT 0,0"), std::string::npos);
    }
}

TEST(BuildZpl, OneFormatPerItemInElementOrder) {
    int w = 0, h = 0;
    const std::string job = build_zpl(ITEMS, SampleLayout{&w, &h});
    // ZPL keeps the layout's order, because ^FR reverses a text against what is already drawn and
    // the box must come first. The box is filled by a border as thick as it is high, 30 dots. The
    // underscore introduces the escapes, so an underscore in the data is itself written as _5F. A
    // quotation mark ends nothing here and stays as it is.
    EXPECT_EQ(job,
              "^XA\r\n^PW239\r\n^LL159\r\n^LH0,0\r\n"
              // Font 2 is 20 dots high: (20 + 2) × 1.
              "^FO10,8^A0N,22,22^FH^FD?ay \"Azer?ay\" 100q^FS\r\n"
              "^FO0,40^GB100,30,30^FS\r\n"
              // Font 3 is 24 dots high: (24 + 2) × 2, reversed on the box.
              "^FO12,44^A0N,52,52^FR^FH^FD9.99^FS\r\n"
              "^FO5,80^GB60,2,2^FS\r\n"
              "^FO0,90^GB240,2,2^FS\r\n"
              "^FO20,100^BY2^BEN,40,Y,N^FH^FD4760001234564^FS\r\n"
              "^PQ2\r\n^XZ\r\n"
              "^XA\r\n^PW239\r\n^LL159\r\n^LH0,0\r\n"
              // Command characters in the data are written as hexadecimal escapes.
              "^FO10,8^A0N,22,22^FH^FDa_5Eb_7Ec_5Fd^FS\r\n"
              "^FO0,40^GB100,30,30^FS\r\n"
              "^FO12,44^A0N,52,52^FR^FH^FD9.99^FS\r\n"
              "^FO5,80^GB60,2,2^FS\r\n"
              "^FO0,90^GB240,2,2^FS\r\n"
              "^FO20,100^BY2^BCN,40,Y,N,N,A^FH^FDAB-12^FS\r\n"
              "^PQ1\r\n^XZ\r\n");
}

TEST(LabelJobs, UnknownElementOrFontIsAnError) {
    const LabelLayoutFn bad_kind = [](const Record&, int, int) {
        return LabelLayout{{{.kind = "circle"}}};
    };
    const LabelLayoutFn bad_font = [](const Record&, int, int) {
        return LabelLayout{{{.kind = "text", .font = "9", .text = "x"}}};
    };
    // The two failures have different types: an unknown kind is an invalid argument, an unknown
    // font a failed lookup.
    EXPECT_THROW(build_tspl({Record::object()}, bad_kind), std::invalid_argument);
    EXPECT_THROW(build_zpl({Record::object()}, bad_font), std::out_of_range);
}

TEST(LabelCopies, WholeNumberAtLeastOne) {
    const struct {
        // Fractions are dropped, so 2.7 gives 2; zero, negative numbers and text that is no number
        // give 1.
        Record qty;
        int copies;
    } cases[] = {{nullptr, 1}, {3, 3}, {"4", 4}, {0, 1}, {-2, 1}, {2.7, 2}, {"abc", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(label_copies(c.qty.is_null() ? Record::object() : Record{{"qty", c.qty}}),
                  c.copies)
            << c.qty.dump();
}

TEST(LabelMm, NumbersWithCommaAndFallbacks) {
    const struct {
        Record value;
        bool zero_ok;
        // The fallback is 7, a value none of the inputs has, so it shows when it was used. A comma
        // counts as the decimal point, and blanks around the number are ignored. Trailing letters,
        // negative numbers, infinity and nan fall back, and zero counts only where zero_ok allows
        // it.
        double mm;
    } cases[] = {{"40", false, 40}, {"25,5", false, 25.5}, {" 58 ", false, 58}, {50, false, 50},
                 {"", false, 7},    {"abc", false, 7},     {"-3", false, 7},    {"inf", false, 7},
                 {"nan", false, 7}, {"0", false, 7},       {"0", true, 0},      {nullptr, false, 7},
                 {"12mm", false, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(label_mm(Record{{"k", c.value}}, "k", 7, c.zero_ok), c.mm) << c.value.dump();
}

TEST(LabelMetrics, Ean13AndCentring) {
    const struct {
        const char* code;
        bool ean;
    } codes[] = {// A wrong check digit prints as Code 128, which scans back as written.
                 {"4760001234564", true},   {"4006381333931", true},  {"4760001234560", false},
                 {"4760000000017", false},  {"476000123456", false},  {"47600012345648", false},
                 {"476000123456a", false},  {"", false}};
    // For 4760001234564 the first twelve digits, weighted 1 and 3 in turn, give 19 + 3 × 19 = 76,
    // and 4 more reach 80, so the last digit is right. Twelve or fourteen digits, or a letter, are
    // never EAN-13.
    for (const auto& c : codes) EXPECT_EQ(is_ean13(c.code), c.ean) << c.code;
    EXPECT_EQ(center_x("abc", "2", 240), 102);    // (240 − 3 × 12) / 2
    // The multiplier widens each character, so three of them take 72 dots.
    EXPECT_EQ(center_x("abc", "2", 240, 2), 84);  // (240 − 72) / 2
    EXPECT_EQ(center_x("abcd", "1", 41), 4);      // (41 − 32) / 2 rounds down to 4
    EXPECT_EQ(center_x("abcde", "1", 43), 4);     // 1 is below the least of 4
    // 30 × 32 = 960 dots do not fit in 240; the start stays at 4 and does not go negative.
    EXPECT_EQ(center_x(std::string(30, 'x'), "5", 240), 4);
    EXPECT_EQ(tspl_font("4").width, 24);
    EXPECT_EQ(tspl_font("4").height, 32);
}

// Holds the fake spooler, the settings and a layout chooser that notes the kind it was asked for.
// Tests change these members before calling print_labels, and each test gets a fresh set.
class PrintLabels : public ::testing::Test {
  protected:
    FakeSpooler spooler;
    std::string kind_asked;
    int w = 0, h = 0;
    LayoutChooser layouts = [this](const std::string& kind, const Record&) -> LabelLayoutFn {
        kind_asked = kind;
        return SampleLayout{&w, &h};
    };
    Record cfg = {{"label_printer", "Zebra"}};

    // Runs a print and gives the message meant for the user. Only LabelError is caught, so a
    // failure of another type does not pass for a refusal.
    std::string error_of(const std::vector<Record>& items) {
        try {
            print_labels(items, cfg, layouts, spooler);
        } catch (const LabelError& e) {
            return e.what();
        }
        return "no error";
    }
    // The same run, but giving the detail kept for the log.
    std::string detail_of(const std::vector<Record>& items) {
        try {
            print_labels(items, cfg, layouts, spooler);
        } catch (const LabelError& e) {
            return e.detail();
        }
        return "no error";
    }
};

TEST_F(PrintLabels, SendsOneRawJobAndAnswersItsSize) {
    cfg["label_w"] = "40";
    cfg["label_h"] = "25,5";
    const size_t size = print_labels(ITEMS, cfg, layouts, spooler);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Zebra");
    EXPECT_EQ(spooler.jobs[0].format, "raw");
    EXPECT_EQ(spooler.jobs[0].bytes.size(), size);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the job.
    EXPECT_EQ(spooler.jobs[0].bytes.rfind("SIZE 40 mm,25.5 mm\r\nGAP 2 mm,0\r\n", 0), 0u);
    EXPECT_EQ(kind_asked, "barcode");
    // 40 mm is 319.7 dots and 25.5 mm is 203.8; both fractions are dropped.
    EXPECT_EQ(w, 319);
    EXPECT_EQ(h, 203);
}

TEST_F(PrintLabels, ZplInAnyLetterCaseAndTheKindOfTheSettings) {
    // Written in small letters on purpose: the job must still begin as ZPL.
    cfg["label_lang"] = "zpl";
    cfg["label_kind"] = "gift";
    print_labels(ITEMS, cfg, layouts, spooler);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].bytes.rfind("^XA\r\n", 0), 0u);
    EXPECT_EQ(kind_asked, "gift");
}

TEST_F(PrintLabels, RefusalsAreMessagesForTheUser) {
    // The printer is set at this point, so the empty list alone causes this refusal.
    EXPECT_EQ(error_of({}), "Etiket siyahısı boşdur");
    cfg["label_printer"] = "";
    EXPECT_EQ(error_of(ITEMS), "Etiket printeri seçilməyib (Parametrlər → Etiket çapı).");
    cfg["label_printer"] = "Zebra";
    // The user gets the general message about the printer, while the spooler's own words go to the
    // detail.
    spooler.refused_reason = "The printer or class does not exist.";
    EXPECT_EQ(error_of(ITEMS), open_failed("Zebra"));
    EXPECT_EQ(detail_of(ITEMS), "The printer or class does not exist.");
    // Without the print service the user is told which printer to check; the service's
    // reason and what installs it are for the log.
    spooler.missing_reason = "CUPS işləmir";
    EXPECT_EQ(error_of(ITEMS), open_failed("Zebra"));
    EXPECT_NE(detail_of(ITEMS).find("CUPS işləmir"), std::string::npos);
    EXPECT_NE(detail_of(ITEMS).find("apt-get install"), std::string::npos);
    EXPECT_TRUE(spooler.jobs.empty());
}

TEST_F(PrintLabels, FailureAfterThePrinterOpenedPassesThrough) {
    // This failure comes after the printer was opened, so the caller receives the spooler's own
    // error and not a LabelError.
    spooler.failed_reason = "Broken pipe";
    EXPECT_THROW(print_labels(ITEMS, cfg, layouts, spooler), platform::SpoolerError);
}

TEST_F(PrintLabels, LayoutFailureIsALabelError) {
    // The chooser succeeds and the layout it returns throws, so the failure arises while the job
    // is being built.
    layouts = [](const std::string&, const Record&) -> LabelLayoutFn {
        return [](const Record&, int, int) -> LabelLayout { throw std::out_of_range("font"); };
    };
    EXPECT_EQ(error_of(ITEMS), "Etiket çap işi hazırlanmadı:\nfont");
    // The job has to be complete before anything is sent, or part of a label list could print
    // ahead of the error.
    EXPECT_TRUE(spooler.jobs.empty());
}

}  // namespace
}  // namespace varokan::devices
