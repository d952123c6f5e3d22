// The order screen's controls as built: the sizes, fonts and colours of its buttons, the
// line list's columns and selection, and the looks of unsent and void lines.
#include <gtest/gtest.h>

#include <string>

#include "tests/restaurant/front_office/order_screen_fixture.h"
#include "ui/button.h"
#include "ui/tcl.h"

namespace varokan::restaurant {
namespace {

// Checks the order screen's controls by asking the built widgets for their options. One
// table-driven test opens a bill, finds each listed button inside its own area and compares size,
// font and text colour. The area is part of each case because "−" and "+" are keys in both the
// guest row and the line buttons, so the text alone does not name one button. Two further tests
// count the buttons sharing a label and query the line list's columns and tags.
enum class Area { Guests, LineButtons, Actions };

struct ControlCase {
    Area area;
    const char* text;
    int width;  // 0: not fixed
    int height;
    int font_size;
    bool bold;
    const char* colour;  // "text", "brick" or "white"
};

class OrderScreenControls : public OrderScreenTest,
                            public ::testing::WithParamInterface<ControlCase> {};

TEST_P(OrderScreenControls, HaveTheirSizeFontAndColour) {
    open(bill_with(tables[0], {{{"name", "Plov"}, {"sent", 1}}}));
    const ControlCase& c = GetParam();
    fo::OrderScreen& s = screen();
    // Each area is reached as the parent of a control known to sit in it, so the search below
    // stays within that group of buttons.
    ui::Widget* area = c.area == Area::Guests        ? s._fo_guests_lbl->parent()
                       : c.area == Area::LineButtons ? s._fo_line_btns.at(0)->parent()
                                                     : s._fo_send_btn->parent();
    ui::Widget* b = find(*area, "Button", c.text);
    ASSERT_NE(b, nullptr) << c.text;
    // The Actions rows carry width 0, so for them just the height, font and colour are compared.
    if (c.width) {
        EXPECT_EQ(b->cget("width"), c.width);
    }
    EXPECT_EQ(b->cget("height"), c.height);
    EXPECT_EQ(b->cget("font"), c.bold ? F(c.font_size, "bold") : F(c.font_size));
    // Comparing with a std::string compares the characters; two char pointers would be compared by
    // address. A colour word other than "brick" or "white" is checked as the window's current text
    // colour.
    const std::string colour = c.colour == std::string("brick")   ? BRICK
                               : c.colour == std::string("white") ? std::string("#FFFFFF")
                                                                  : window->_text();
    EXPECT_EQ(text_of(b->cget("text_color")), colour);
}

// Cases are named by position, control_0 to control_11, because labels such as "−" are not valid
// in a test name. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    LeftCard, OrderScreenControls,
    ::testing::Values(ControlCase{Area::Guests, "−", 34, 30, 16, false, "text"},
                      ControlCase{Area::Guests, "+", 34, 30, 16, false, "text"},
                      ControlCase{Area::LineButtons, "−", 52, 40, 15, false, "text"},
                      ControlCase{Area::LineButtons, "+", 52, 40, 15, false, "text"},
                      ControlCase{Area::LineButtons, "Qeyd", 80, 40, 13, false, "text"},
                      ControlCase{Area::LineButtons, "Sil / ləğv", 100, 40, 13, false, "brick"},
                      ControlCase{Area::Actions, "Hesab çapı", 0, 48, 13, false, "text"},
                      ControlCase{Area::Actions, "Endirim", 0, 44, 13, false, "text"},
                      ControlCase{Area::Actions, "Köçür", 0, 44, 13, false, "text"},
                      ControlCase{Area::Actions, "Böl", 0, 44, 13, false, "text"},
                      ControlCase{Area::Actions, "Hesab qeydi", 0, 44, 13, false, "text"},
                      ControlCase{Area::Actions, "Ödəniş", 0, 56, 17, true, "white"}),
    [](const auto& info) { return "control_" + std::to_string(info.index); });

// Count of the buttons reading `text` under `w`.
int buttons_reading(const ui::Widget& w, const std::string& text) {
    int n = 0;
    // The count covers the descendants of `w`, not `w` itself, and the search goes on below a
    // button that matched.
    for (const auto& child : w.children()) {
        if (child->kind() == "Button" && text_of(child->cget("text")) == text) ++n;
        n += buttons_reading(*child, text);
    }
    return n;
}

TEST_F(OrderScreenTest, TheLineNoteAndTheBillNoteHaveAKeyEachWithALabelOfItsOwn) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    open(oid);
    fo::OrderScreen& s = screen();
    // The whole text must match, so "Hesab qeydi" does not count as "Qeyd". One hit in the whole
    // layer and one among the line buttons together mean that the same button was found twice.
    EXPECT_EQ(buttons_reading(*fo().layer(), "Qeyd"), 1);
    EXPECT_EQ(buttons_reading(*s._fo_line_btns.at(0)->parent(), "Qeyd"), 1);
    EXPECT_EQ(buttons_reading(*s._fo_send_btn->parent(), "Hesab qeydi"), 1);
    // The bill's key asks the note of the whole bill and stores it.
    answer_questions({std::string("Ad günü")});
    press(*fo().layer(), "Hesab qeydi");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Hesabın qeydi");
    EXPECT_EQ(order_row(oid)["note"], "Ad günü");
}

TEST_F(OrderScreenTest, TheLineListHasItsThreeColumnsOneSelectionAndLineLooks) {
    open(bill_with(tables[0]));
    app::ListTable& tree = *screen()._fo_tree;
    // In Tk "browse" limits the list to one selected row at a time.
    EXPECT_EQ(tree.call("cget", {"-selectmode"}), "browse");
    const char* const keys[] = {"name", "qty", "sum"};
    const char* const headings[] = {"Sifariş", "Say", "Məbləğ"};
    // The list table centres every cell but those of a stretching west column, so the
    // amounts given as east come out centred like the quantities.
    const char* const anchors[] = {"w", "center", "center"};
    const char* const stretch[] = {"1", "0", "0"};
    // The four arrays run in parallel: index 0 is the stretching name column, 1 the quantity, 2
    // the amount. A new column needs an entry in each array and a higher bound here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tree.call("heading", {keys[i], "-text"}), headings[i]);
        EXPECT_EQ(tree.call("column", {keys[i], "-anchor"}), anchors[i]);
        EXPECT_EQ(tree.call("column", {keys[i], "-stretch"}), stretch[i]) << keys[i];
    }
    // These are the tags that the rows carry for unsent and void lines, so the colours set here
    // are what tells such lines apart.
    EXPECT_EQ(tree.call("tag", {"configure", "new", "-foreground"}), ACCENT);
    EXPECT_EQ(tree.call("tag", {"configure", "void", "-foreground"}), window->_muted());
}

}  // namespace
}  // namespace varokan::restaurant
