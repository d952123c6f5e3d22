/*
 * Lays out a static page: a heading that the edition gives for view_, and under it a bordered card
 * with a fixed note. It binds no events and keeps no widget pointers.
 */
#include "app/screens/placeholder/placeholder_screen.h"

#include "app/edition.h"
#include "app/look/look.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

void PlaceholderScreen::build(ui::Widget* parent) {
    if (!parent) return;
    auto* page = parent->make<ui::Frame>(Record{{"corner_radius", 0}, {"fg_color", "transparent"}});
    // Sticky on all four sides makes the page fill its grid cell; how far the cell itself grows
    // depends on the row and column weights of the parent.
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    page->make<ui::Label>(Record{{"text", ctx_.edition().view_title(view_)},
                                 {"font", Record{{"size", 22}, {"weight", "bold"}}},
                                 {"text_color", ctx_.look()._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 28}, {"pady", Record::array({24, 12})}});
    auto* card = page->make<ui::Frame>(Record{{"corner_radius", 14},
                                              {"fg_color", ctx_.look()._card()},
                                              {"border_width", 1},
                                              {"border_color", ctx_.look()._border()}});
    // Filling only in x lets the card span the page while its height follows the note.
    card->pack(Record{{"fill", "x"}, {"padx", 28}});
    card->make<ui::Label>(Record{{"text", "Bu bölmə hazırlanır — tezliklə burada olacaq."},
                                 {"font", Record{{"size", 14}}},
                                 {"text_color", ctx_.look()._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", 22}});
}

}  // namespace varokan::app
