/*
 * Builds a page from the outside in: the outer frame is gridded into cell (0, 0) of the area, then
 * the title row is made as its child and takes its row 0. The page's own content therefore belongs
 * in later rows, one of which is named as grow_row.
 */
#include "app/kits/page_frame.h"

#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/record.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

ui::Frame* page_outer(ui::Widget* area, int grow_row) {
    auto* outer = area->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    outer->grid(Record{{"row", 0},
                       {"column", 0},
                       {"sticky", "nsew"},
                       {"padx", 20},
                       {"pady", Record::array({14, 16})}});
    outer->columnconfigure(0, Record{{"weight", 1}});
    outer->rowconfigure(grow_row, Record{{"weight", 1}});
    return outer;
}

ui::Frame* page_head(Look& look, ui::Widget* outer, const std::string& title,
                     const std::string& subtitle) {
    auto* head = outer->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 12})}});
    // Title and subtitle are packed from the left in this order, so whatever the caller adds to
    // the head must be packed too; Tk refuses grid and pack in one parent.
    head->make<ui::Label>(
            Record{{"text", title}, {"font", font_spec(22, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    head
        ->make<ui::Label>(Record{
            {"text", "  " + subtitle}, {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    return head;
}

}  // namespace varokan::app
