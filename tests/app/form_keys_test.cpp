// Typing into forms: Enter moving through the fields, selecting on focus, the standard
// form entry and the number reader.
#include "app/kits/form_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/app/dialog_window.h"
#include "tests/app/event_loop.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "tests/app/event_loop.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using kit_testing::DialogKitTest;

// ---- the number reader ----

TEST(FormKeysNum, ReadsOnePlainDecimalNumberAndNothingElse) {
    const std::optional<double> none;
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"12,5", 12.5},
        {" 7 ", 7.0},
        {"-3", -3.0},
        {"+4.25", 4.25},
        {"0,5", 0.5},
        {"5,", 5.0},
        {",5", 0.5},
        {"1e3", 1000.0},
        {"2.5E-2", 0.025},
        {"1E+2", 100.0},
        {"\t10\n", 10.0},
        {"\u00a015\u00a0", 15.0},
        {"007", 7.0},
        {"-0", 0.0},
        {"1e-400", 0.0},
        // Not one plain number: no value, and the default is not used.
        {"1.234,50", none},
        {",.,", none},
        {"1 234", none},
        {"12₼", none},
        {"₼12", none},
        {"abc", none},
        {"12a", none},
        {".", none},
        {",", none},
        {"-", none},
        {"+-1", none},
        {"1e", none},
        {"e3", none},
        {"1e3.5", none},
        {"1_000", none},
        {"١٢", none},
        {"0x1A", none},
        {"0x1p3", none},
        // Not finite, or too large for a number at all.
        {"nan", none},
        {"NaN", none},
        {"-nan", none},
        {"inf", none},
        {"-inf", none},
        {"Infinity", none},
        {"+infinity", none},
        {"1e999", none},
        {"-1e309", none},
        {std::string(400, '9'), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const auto got = _num(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.value);
        }
    }
}

TEST(FormKeysNum, EmptyTextGivesTheDefault) {
    EXPECT_EQ(_num(""), 0.0);
    EXPECT_EQ(_num("   "), 0.0);
    EXPECT_EQ(_num(std::nullopt), 0.0);
    EXPECT_EQ(_num(" ", 1.0), 1.0);
    EXPECT_EQ(_num("", std::nullopt), std::nullopt);
    EXPECT_EQ(_num(std::nullopt, std::nullopt), std::nullopt);
    // A default is only for the empty text.
    EXPECT_EQ(_num("x", 5.0), std::nullopt);
    EXPECT_EQ(_num("2", std::nullopt), 2.0);
}

// ---- Enter through a form ----

class FormKeys : public DialogKitTest {
  protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        form = window->make<ui::Frame>(Record{{"fg_color", look._card()}});
        form->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}, {"pady", 20}});
    }
    ui::Entry* field(ui::Widget* parent, const std::string& text = "") {
        auto* e = _field_entry(look, parent, Record{{"width", 200}, {"placeholder_text", "0"}});
        e->pack(Record{{"pady", 4}});
        if (!text.empty()) e->insert("0", text);
        return e;
    }
    // Enter (or keypad Enter) in `e`; where the focus is once the move has run.
    std::string enter(ui::Entry* e, const std::string& keysym = "Return") {
        settle();  // shown on the screen first
        key(e->entry_path(), keysym);
        wait(10);
        return tk({"focus"});
    }
    ui::Frame* form = nullptr;
};

TEST_F(FormKeys, EnterFollowsCreationOrderNotScreenOrderAndStopsAtTheLast) {
    auto* a = form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    auto* b = form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    b->pack();
    a->pack();  // B is laid out above A
    ui::Entry* a1 = field(a, "1");
    ui::Entry* a2 = field(a, "2");
    form->make<ui::Button>(Record{{"text", "Saxla"}})->pack();  // buttons take no part
    ui::Entry* b1 = field(b, "3");
    _enter_next(form);
    settle();
    ASSERT_LT(screen_rect(b1->path()).y, screen_rect(a1->path()).y);
    EXPECT_EQ(enter(a1), a2->entry_path());
    EXPECT_EQ(tk({a2->entry_path(), "selection", "present"}), "1");
    EXPECT_EQ(enter(a2), b1->entry_path());
    EXPECT_EQ(enter(b1), b1->entry_path());  // no wrap to the first field
    EXPECT_EQ(enter(a1, "KP_Enter"), a2->entry_path());
}

TEST_F(FormKeys, DisabledAndHiddenFieldsArePassedOverReadOnlyOnesAreNot) {
    ui::Entry* first = field(form);
    ui::Entry* off = field(form);
    off->configure(Record{{"state", "disabled"}});
    auto* hidden_box = form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    hidden_box->pack();
    ui::Entry* hidden = field(hidden_box);
    ui::Entry* read_only = field(form, "12");
    read_only->configure(Record{{"state", "readonly"}});
    ui::Entry* last = field(form);
    _enter_next(form);
    settle();
    hidden_box->pack_forget();  // shown once, hidden later: its field stays flagged as mapped
    settle();
    EXPECT_EQ(enter(first), read_only->entry_path());
    EXPECT_EQ(enter(read_only), last->entry_path());
    (void)hidden;
}

TEST_F(FormKeys, SkippedFieldsAndFieldsThatHandleEnterThemselvesKeepTheFocus) {
    ui::Entry* name = field(form);
    ui::Entry* scanned = field(form);  // adds the scanned code on Enter: left out
    ui::Entry* barcode = field(form);
    ui::Entry* price = field(form);
    int lookups = 0, adds = 0;
    // The barcode field runs its own lookup and stops the event.
    barcode->bind("<Return>", [&lookups](const ui::Event&) {
        ++lookups;
        return ui::Flow::Break;
    });
    _enter_next(form, {scanned});
    scanned->bind(
        "<Return>",
        [&adds](const ui::Event&) {
            ++adds;
            return ui::Flow::Go;
        },
        true);
    EXPECT_EQ(enter(name), barcode->entry_path());  // the skipped field is never a target
    EXPECT_EQ(enter(barcode), barcode->entry_path());
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(enter(scanned), scanned->entry_path());  // only its own handler ran
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(enter(price), price->entry_path());
}

TEST_F(FormKeys, AFieldDestroyedAfterTheFlowWasSetUpIsPassedOver) {
    ui::Entry* first = field(form);
    ui::Entry* gone = field(form);
    ui::Entry* last = field(form);
    _enter_next(form);
    gone->destroy();
    EXPECT_EQ(enter(first), last->entry_path());
}

TEST_F(FormKeys, AfterEnterTypingReplacesTheOldValue) {
    ui::Entry* qty = field(form, "1");
    ui::Entry* price = field(form, "0");
    _enter_next(form);
    enter(qty);
    key(price->entry_path(), "5");
    EXPECT_EQ(price->get(), "5");
}

// The error line goes once what was typed is changed by a key; keys that change nothing
// and texts the program writes leave it, and a field outside the list never touches it.
TEST_F(FormKeys, TheErrorLineClearsWhenItsFieldIsEdited) {
    struct Case {
        std::string start, keysym;
        bool clears;
    };
    const Case cases[] = {
        {"5,5,5", "BackSpace", true}, {"abc", "7", true},      {"", "a", true},
        {"12", "Delete", false},  // the cursor stands at the end: nothing to delete
        {"", "BackSpace", false},     {"12", "Left", false},   {"12", "Tab", false},
        {"12", "Shift_L", false},     {"12", "Return", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " + " + c.keysym);
        ui::Entry* cash = field(form, c.start);
        ui::Entry* other = field(form, "x");
        auto* error = form->make<ui::Label>(Record{{"text", ""}});
        error->pack();
        _clear_error_on_edit({cash, nullptr}, error);
        settle();
        error->configure(Record{{"text", "Düzgün məbləğ daxil edin"}});
        cash->erase("0");  // the program's own writes leave the message
        cash->insert("0", c.start);
        key(other->entry_path(), "9");
        EXPECT_EQ(text_of(error->cget("text")), "Düzgün məbləğ daxil edin");
        tk({"focus", "-force", cash->entry_path()});
        tk({cash->entry_path(), "icursor", "end"});
        key(cash->entry_path(), c.keysym);
        EXPECT_EQ(text_of(error->cget("text")), c.clears ? "" : "Düzgün məbləğ daxil edin");
        for (ui::Widget* w : std::vector<ui::Widget*>{cash, other, error}) w->destroy();
    }
}

TEST_F(FormKeys, SelectOnFocusSelectsTheWholeTextEachTimeTheFieldGetsTheFocus) {
    ui::Entry* other = field(form, "x");
    ui::Entry* cost = field(form, "12,50");
    _select_on_focus(cost);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        loop::give_focus(other->entry_path());
        wait(20);
        // A click in the field: the focus, then the selection 10 ms later.
        tk({"event", "generate", cost->entry_path(), "<ButtonPress-1>", "-x", 4, "-y", 4, "-button",
            1});
        tk({"event", "generate", cost->entry_path(), "<ButtonRelease-1>", "-x", 4, "-y", 4,
            "-button", 1});
        loop::give_focus(cost->entry_path());
        wait(30);
        ASSERT_EQ(tk({cost->entry_path(), "selection", "present"}), "1");
        EXPECT_EQ(tk({cost->entry_path(), "index", "sel.first"}), "0");
        EXPECT_EQ(tk({cost->entry_path(), "index", "sel.last"}), "5");
        EXPECT_EQ(tk({cost->entry_path(), "index", "insert"}), "5");
    }
    key(cost->entry_path(), "7");
    EXPECT_EQ(cost->get(), "7");
}

TEST_F(FormKeys, TheStandardEntryTakesThePalettesLookAndRefusesItsPresets) {
    ui::Entry* e =
        _field_entry(look, form, Record{{"width", 220}, {"placeholder_text", "Firma adı"}});
    const std::vector<std::pair<std::string, Record>> options = {{"height", 40},
                                                                 {"corner_radius", 10},
                                                                 {"fg_color", look._bg()},
                                                                 {"border_color", look._border()},
                                                                 {"text_color", look._text()},
                                                                 {"font", Record{{"size", 13}}},
                                                                 {"width", 220},
                                                                 {"placeholder_text", "Firma adı"}};
    for (const auto& [k, want] : options) EXPECT_EQ(e->cget(k), want) << k;
    EXPECT_EQ(e->manager(), "");  // the caller places it
    for (const std::string preset :
         {"height", "corner_radius", "fg_color", "border_color", "text_color", "font"}) {
        SCOPED_TRACE(preset);
        EXPECT_THROW(_field_entry(look, form, Record{{preset, 1}}), std::invalid_argument);
    }
}

}  // namespace
}  // namespace varokan::app
