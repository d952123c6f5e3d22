// The cost summary strip under the ingredient table and the hint line: the cards of
// rc_figures.h laid out left to right with a divider between them, the notice of a bad
// yield at the right end.
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/costing/rc_figures.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

void draw_card(ui::Widget* strip, const RcCard& card, const app::Look& look, bool first) {
    // The divider belongs to the card on its right, so the strip neither starts nor ends with one.
    if (!first)
        strip->make<ui::Frame>(Record{{"width", 1}, {"height", 52}, {"corner_radius", 0}, {"fg_color", look._border()}})
            ->pack(Record{{"side", "left"}, {"padx", 26}});
    auto* box = strip->make<ui::Frame>(TRANSPARENT);
    box->pack(Record{{"side", "left"}});
    // A card without a colour of its own takes the theme's text colour.
    const std::string color = card.color.empty() ? look._text() : card.color;
    box->make<ui::Label>(Record{{"text", card.value}, {"font", N(30)}, {"text_color", color}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    box->make<ui::Label>(Record{{"text", card.caption}, {"font", F(12)}, {"text_color", look._muted()}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
}

}  // namespace

// The target is asked from the store once for each strip path and reused on later redraws; a strip
// with another path makes it be read again, so a target changed meanwhile shows only then.
double RsCostingScreen::rc_target() {
    if (rc_target_for_ != sum_path_) {
        rc_target_ = rs().rs_target_fc();
        rc_target_for_ = sum_path_;
    }
    return rc_target_;
}

// Redraws from the lines, product and yield the editor holds now, so it must run after they
// change. The old cards are destroyed first, otherwise each redraw would add another set beside
// them.
void RsCostingScreen::_rc_summary() {
    if (!alive(_rc_sum, sum_path_)) return;
    destroy_children(_rc_sum);
    const app::Look& look = ctx_.look();
    const RcSummary sum = rc_summary_of(_rc_lines, _rc_prod, _rc_yield_value(), rc_target());
    for (size_t i = 0; i < sum.cards.size(); ++i) draw_card(_rc_sum, sum.cards[i], look, i == 0);
    if (sum.bad_yield)
        _rc_sum->make<ui::Label>(Record{{"text", RC_BAD_YIELD}, {"font", F(12)}, {"text_color", BRICK}})
            ->pack(Record{{"side", "right"}});
    // The hint is a separate widget with its own check: if it is gone, the cards above are already
    // drawn and only the hint is skipped.
    if (!alive(_rc_hint, hint_path_)) return;
    const RcHint hint = rc_hint_of(_rc_lines);
    _rc_hint->configure(Record{{"text", hint.text}, {"text_color", hint.warning ? OCHRE : look._muted()}});
}

}  // namespace varokan::restaurant
