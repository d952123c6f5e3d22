// Saving and clearing the open recipe. Nothing reaches the store before its checks pass;
// a refusal is shown under the buttons and leaves the editor as it was, lines, table and
// unsaved mark alike. A stored recipe refills the list and reopens the editor from the
// store, which then shows the result.
#include "app/dialogs/dialogs_service.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/errors.h"
#include "ui/label.h"

namespace varokan::restaurant {

namespace {

const char* const SAVED = "✓ Yadda saxlanıldı";

}  // namespace

void RsCostingScreen::rc_message(const std::string& text, const std::string& color) {
    if (alive(_rc_msg, msg_path_)) _rc_msg->configure(Record{{"text", text}, {"text_color", color}});
}

bool RsCostingScreen::rc_store(const RcLines& lines) {
    if (!_rc_sel) return false;
    const std::optional<double> yield = _rc_yield_value();
    if (!yield) {
        rc_message("✗ Çıxışı düzgün yazın", BRICK);
        return false;
    }
    for (const RcLine& ln : lines)
        if (ln.gross == 0) {
            rc_message("✗ Bütün tərkiblərin bruttosunu yazın", BRICK);
            return false;
        }
    const std::string pid = *_rc_sel;
    try {
        rs().rs_save_recipe(pid, Record(rc_rows_for_save(lines)), *yield);
    } catch (const ValidationError& e) {
        rc_message(std::string("✗ ") + e.what(), BRICK);
        return false;
    } catch (const PermissionError& e) {
        // A session that may not write recipes is told so like any refusal.
        rc_message(std::string("✗ ") + e.what(), BRICK);
        return false;
    }
    _rc_fill();
    _rc_open(pid);
    rc_message(SAVED, SAGE);
    app::AppContext& ctx = ctx_;
    // The editor current when the timer fires loses the message, unless it shows another.
    window_.after(SAVED_MS, [&ctx] {
        RsCostingScreen* s = live(ctx);
        if (s && alive(s->_rc_msg, s->msg_path_) && text_of(s->_rc_msg->cget("text")) == SAVED)
            s->_rc_msg->configure(Record{{"text", ""}});
    });
    return true;
}

void RsCostingScreen::_rc_save() { rc_store(_rc_lines); }

void RsCostingScreen::_rc_clear() {
    if (!_rc_sel) return;
    const std::string name = text_of(member(_rc_prod, "name"));
    if (!ctx_.dialogs().ask_yes_no("Kalkulyasiya", name + " — resept silinsin?")) return;
    // The lines stay in the editor until the empty recipe is stored: a clear the checks or
    // the store stop leaves the rows on screen and the lines behind them alike.
    rc_store({});
}

}  // namespace varokan::restaurant
