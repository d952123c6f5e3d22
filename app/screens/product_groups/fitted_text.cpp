/*
 * Measures a widget's padding as its requested width less the width of its present text, then cuts
 * the name to what is left. Widths are measured in the widget's own font at its scaling, so they
 * compare with `room` in screen px.
 */
#include "app/screens/product_groups/fitted_text.h"

#include "app/screens/pos/text_fit.h"
#include "ui/content.h"
#include "ui/fonts.h"
#include "ui/widget.h"

namespace varokan::app {

void fit_text(ui::Widget& w, const std::string& text, const std::string& tail, int room, bool into_pad) {
    const std::string font = ui::tk_font(ui::font_spec(w.cget("font")), w.scaling());
    const auto text_w = [&font](const std::string& t) { return ui::canvas_text_size(t, font, 0, "left").first; };
    const std::string shown = text_of(w.cget("text"));
    // What the widget asks beyond its text: the same for every text it shows.
    const int overhead = w.req_width() - text_w(shown);
    // With room 300 and overhead 40 the text gets 260; with `into_pad` at scale 1 it gets 260 + 20
    // - 2 = 278.
    const int room_for_text = room - overhead + (into_pad ? overhead / 2 - w.px(2) : 0);
    std::string fitted = text + tail;
    if (text_w(fitted) > room_for_text) fitted = fit_width(text, font, room_for_text - text_w(tail)) + tail;
    // An unchanged text isn't set again, so calls from a resize handler settle.
    if (fitted != shown) w.configure(Record{{"text", fitted}});
}

}  // namespace varokan::app
