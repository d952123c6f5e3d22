// Keyboard-wedge scans: the burst timing on its own, then a form window watched by
// `_scan_to_field`, driven with Tk key events while the test moves the clock.
#include "app/kits/scan_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "tests/app/dialog_window.h"
#include "tests/app/event_loop.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// ---- the timing alone ----

// Feeds `text` one character each `step` seconds from `start`; gives the time of the last.
double type(KeyBurst& keys, const std::string& text, double start, double step,
            const std::string& w = ".e") {
    double t = start;
    for (std::size_t i = 0; i < text.size(); ++i, t += step) keys.key(t, text.substr(i, 1), w);
    return t - step;
}

TEST(KeyBurst, TellsAScannersBurstFromTyping) {
    struct Case {
        const char* name;
        std::string keys;
        double step;      // seconds between keys
        double enter_at;  // seconds after the last key
        std::optional<std::string> code;
        double gap = 0.06;
    };
    const std::vector<Case> cases = {
        {"13 digits, fast", "4760001000028", 0.01, 0.01, "4760001000028"},
        // Times a double holds exactly, so that the limits are met exactly.
        {"exactly the gap apart", "4760001000028", 0.0625, 0.01, "4760001000028", 0.0625},
        {"a person's typing", "123456", 0.08, 0.05, std::nullopt},
        {"letters, a dash, digits", "AB-1234", 0.01, 0.01, "AB-1234"},
        {"Azerbaijani letters count", "ŞƏÇ1234", 0.01, 0.01, "ŞƏÇ1234"},
        {"five characters", "12345", 0.01, 0.01, std::nullopt},
        {"six characters", "123456", 0.01, 0.01, "123456"},
        {"a space inside", "123 456", 0.01, 0.01, std::nullopt},
        {"a dot inside", "123.456", 0.01, 0.01, std::nullopt},
        {"only dashes", "------", 0.01, 0.01, "------"},
        {"Enter exactly a second after the first key", "1234567", 0.015625, 0.90625, "1234567"},
        {"begun 1.2 s before Enter", "1234567", 0.05, 0.9, std::nullopt},
    };
    for (const Case& c : cases) {
        KeyBurst keys(c.gap);
        // Multi-byte letters go in as one character each.
        double t = 100;
        std::vector<std::string> chars;
        for (std::size_t i = 0; i < c.keys.size();) {
            const unsigned char b = c.keys[i];
            const std::size_t n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
            chars.push_back(c.keys.substr(i, n));
            i += n;
        }
        for (const std::string& ch : chars) {
            keys.key(t, ch, ".form.name");
            t += c.step;
        }
        const auto scan = keys.enter(t - c.step + c.enter_at);
        ASSERT_EQ(scan.has_value(), c.code.has_value()) << c.name;
        if (scan) {
            EXPECT_EQ(scan->code, *c.code) << c.name;
            EXPECT_EQ(scan->widget, ".form.name") << c.name;
        }
        EXPECT_EQ(keys.size(), 0u) << c.name << ": Enter empties the memory";
    }
}

TEST(KeyBurst, KeepsTheNewest64KeysAndIgnoresKeysWithoutAPrintableCharacter) {
    KeyBurst keys;
    const std::string eighty(80, '7');
    const double last = type(keys, "123" + eighty.substr(3), 10, 0.001);
    EXPECT_EQ(keys.size(), 64u);
    const auto scan = keys.peek(last + 0.01);
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->code, std::string(64, '7'));

    // Shift, arrows, Backspace and Control combinations neither add nor empty.
    for (const char* none : {"", "\b", "\x7f", "\x01", "ab"}) keys.key(last + 0.005, none, ".e");
    EXPECT_EQ(keys.size(), 64u);
    // A pause longer than the gap before a printable key starts again from that key.
    keys.key(last + 0.5, "9", ".e");
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_FALSE(keys.enter(last + 0.51));
    EXPECT_FALSE(keys.enter(last + 0.52)) << "a second Enter finds nothing";
}

TEST(KeyBurst, ScannerCodesCountCharactersNotBytes) {
    EXPECT_TRUE(scanner_code("ƏŞÇÖÜĞ", 6));
    EXPECT_FALSE(scanner_code("ƏŞÇ", 6));
    EXPECT_FALSE(
        scanner_code("12\xff"
                     "456",
                     6))
        << "broken UTF-8";
    EXPECT_FALSE(scanner_code("1_2345", 6));
    EXPECT_TRUE(scanner_code("١٢٣٤٥٦", 6)) << "digits of another script";
}

// ---- a form window watched ----

class ScanToFieldTest : public kit_testing::DialogKitTest {
  protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        form = window->make<ui::Toplevel>();
        name = form->make<ui::Entry>();
        barcode = form->make<ui::Entry>(Record{{"border_color", look._border()}});
        box = form->make<ui::Entry>();
        ok = form->make<ui::Button>(Record{{"text", "OK"}});
        for (ui::Widget* w : std::vector<ui::Widget*>{name, barcode, box, ok}) w->pack();
        settle();
        // Whatever reaches the program-wide bindings is noted.
        ui::Tk::get().call({"bind", "all", "<Return>", "+set ::wedge_all_enter 1"});
        ui::Tk::get().call({"set", "::wedge_all_enter", "0"});
    }
    void TearDown() override {
        ui::Tk::get().call({"bind", "all", "<Return>", ""});
        DialogKitTest::TearDown();
    }
    void attach(std::vector<ui::Widget*> keep = {}) {
        ScanToField opts;
        opts.on_code = [this](const std::string& code) { codes.push_back(code); };
        opts.keep = std::move(keep);
        opts.now = [this] { return now; };
        _scan_to_field(form, barcode, look, opts);
    }
    // Sends the keys of `text` to the Tk window `path`, `step` seconds apart, then Enter
    // after another `step`.
    void scan_into(const std::string& path, const std::string& text, double step = 0.01) {
        loop::give_focus(path);
        settle();
        for (char c : text) {
            tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym(c)});
            now += step;
        }
        tk({"event", "generate", path, "<KeyPress>", "-keysym", "Return"});
        settle();
    }
    static std::string keysym(char c) {
        if (c == '-') return "minus";
        if (c == ' ') return "space";
        if (c == '.') return "period";
        return std::string(1, c);
    }
    bool enter_reached_all() { return tk({"set", "::wedge_all_enter"}) == "1"; }
    std::string border() { return barcode->cget("border_color").get<std::string>(); }

    ui::Toplevel* form = nullptr;
    ui::Entry *name = nullptr, *barcode = nullptr, *box = nullptr;
    ui::Button* ok = nullptr;
    double now = 500;
    std::vector<std::string> codes;
};

TEST_F(ScanToFieldTest, AScanInAnotherFieldMovesIntoTheBarcodeField) {
    attach();
    name->insert("0", "Süd");
    tk({name->entry_path(), "icursor", "end"});
    scan_into(name->entry_path(), "4760001000028");
    EXPECT_EQ(name->get(), "Süd");
    EXPECT_EQ(barcode->get(), "4760001000028");
    EXPECT_EQ(border(), COLOR_EMERALD);
    EXPECT_EQ(codes, std::vector<std::string>{"4760001000028"});
    EXPECT_FALSE(enter_reached_all());
    wait(1700);
    EXPECT_EQ(border(), look._border());
}

TEST_F(ScanToFieldTest, AScanInTheBarcodeFieldReplacesItsText) {
    attach();
    barcode->insert("0", "111");
    tk({barcode->entry_path(), "icursor", "end"});
    scan_into(barcode->entry_path(), "AB-1234");
    EXPECT_EQ(barcode->get(), "AB-1234");
    EXPECT_EQ(codes, std::vector<std::string>{"AB-1234"});
}

TEST_F(ScanToFieldTest, AScanInAKeptFieldStaysThereAndStillEndsTheEnter) {
    attach({nullptr, box});
    scan_into(box->entry_path(), "4760001000035");
    EXPECT_EQ(box->get(), "4760001000035");
    EXPECT_EQ(barcode->get(), "");
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(enter_reached_all());
}

// A code typed over the field's selected text (a field that selects its text when it takes
// the focus): the field gets that text back, not an empty field.
TEST_F(ScanToFieldTest, ACodeTypedOverASelectionGivesTheFieldItsTextBack) {
    attach();
    name->insert("0", "12");
    loop::give_focus(name->entry_path());
    tk({name->entry_path(), "selection", "range", 0, "end"});
    tk({name->entry_path(), "icursor", "end"});
    scan_into(name->entry_path(), "4760001000028");
    EXPECT_EQ(name->get(), "12");
    EXPECT_EQ(barcode->get(), "4760001000028");
}

TEST_F(ScanToFieldTest, AFieldWhoseTextDoesNotEndWithTheCodeKeepsTheKeys) {
    attach();
    name->insert("0", "Çay");
    tk({name->entry_path(), "icursor", "0"});
    scan_into(name->entry_path(), "123456");
    EXPECT_EQ(name->get(), "123456Çay");
    EXPECT_EQ(barcode->get(), "123456");
}

TEST_F(ScanToFieldTest, TypingByHandAndRefusedBurstsLeaveEnterAlone) {
    attach();
    struct Case {
        const char* name;
        std::string keys;
        double step;
    };
    const std::vector<Case> cases = {
        {"a person typing six digits", "123456", 0.08},
        {"five characters", "12345", 0.01},
        {"a space inside", "123 4567", 0.01},
        {"a dot inside", "123.4567", 0.01},
    };
    for (const Case& c : cases) {
        tk({"set", "::wedge_all_enter", "0"});
        name->erase("0");
        scan_into(name->entry_path(), c.keys, c.step);
        EXPECT_EQ(name->get(), c.keys) << c.name;
        EXPECT_EQ(barcode->get(), "") << c.name;
        EXPECT_TRUE(enter_reached_all()) << c.name;
        now += 5;
    }
    EXPECT_TRUE(codes.empty());
    // An Enter with nothing typed, and a second Enter right after a capture.
    scan_into(name->entry_path(), "7777777");
    tk({"set", "::wedge_all_enter", "0"});
    tk({"event", "generate", name->entry_path(), "<KeyPress>", "-keysym", "Return"});
    settle();
    EXPECT_TRUE(enter_reached_all());
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(ScanToFieldTest, AFailingCallbackStillCompletesTheCapture) {
    ScanToField opts;
    opts.on_code = [](const std::string&) { throw std::runtime_error("yoxlanmadı"); };
    opts.now = [this] { return now; };
    _scan_to_field(form, barcode, look, opts);
    scan_into(ok->path(), "9990001112223");  // the focus on a button: nothing to cut there
    EXPECT_EQ(barcode->get(), "9990001112223");
    EXPECT_FALSE(enter_reached_all());
}

TEST_F(ScanToFieldTest, TheBorderResetOfAClosedFormIsHarmless) {
    attach();
    scan_into(name->entry_path(), "4760001000011");
    form->destroy();
    form = nullptr;
    wait(1700);
}

}  // namespace
}  // namespace varokan::app
