/*
 * Shows a modal warning with one button per reservation and waits in ask() until its window is
 * gone. The answer travels through `result_`, which starts as refused: pick() sets it to allowed
 * with a reservation id, other() to allowed with null once approved() agrees, and every way of
 * cancelling leaves it alone. A failed approval only rewrites the note, so the cashier can try
 * again or choose a customer.
 */
#include "app/screens/reservations/reserve_warning.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/reservations/reservation_texts.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int WARN_WIDTH = 500, WARN_GRAB_MS = 100;
// The wrap width is what the paddings leave: 500 less the card's 10 and the label's 16 on both
// sides is 448.
constexpr int WARN_TEXT_WIDTH = WARN_WIDTH - 2 * 10 - 2 * 16;
// Text inside a reservation block loses another 12 on each side, so it wraps at 424.
constexpr int WARN_BLOCK_TEXT_WIDTH = WARN_TEXT_WIDTH - 2 * 12;
const char* const WARN_TITLE = "Bron";
// The till codes that can approve the sale, in the order approved() tries them.
const Texts APPROVAL_KINDS = {"credit", "cartdel", "return"};

Record label_look(const std::string& text, int size, const std::string& color, bool bold = false,
                  int wrap = WARN_TEXT_WIDTH) {
    return Record{{"text", text}, {"font", font_spec(size, bold)}, {"text_color", color},
                  {"anchor", "w"}, {"justify", "left"}, {"wraplength", wrap}};
}

}  // namespace

std::pair<bool, Record> ReserveWarning::ask(AppContext& ctx, ui::Window& main, const ReserveWarnFacts& facts,
                                            ReserveWarning** open_now) {
    // Lives on the stack while handlers hold `this`, which works because wait_window() returns
    // only when the window is gone. `facts` is kept by reference and must last as long.
    ReserveWarning w(ctx, facts);
    // A warning can open while another is up, since the wait runs events; the earlier pointer is
    // put back afterwards.
    ReserveWarning* outer = open_now ? *open_now : nullptr;
    try {
        w.build(main);
    } catch (...) {
        if (w.win) w.win->destroy();  // a half-built window must not stay and take the grab
        throw;
    }
    if (open_now) *open_now = &w;
    w.win->wait_window();
    if (open_now) *open_now = outer;
    return w.result_;
}

void ReserveWarning::build(ui::Window& main) {
    Look& look = ctx_.look();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Bron edilmiş mal");
    win->transient(main);
    win->resizable(false, false);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16},
                                             {"border_width", 2}, {"border_color", COLOR_AMBER}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    card->make<ui::Label>(label_look("📌  Bu mal bron edilib", 19, COLOR_AMBER, true))
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({14, 2})}});
    card->make<ui::Label>(label_look(warn_product_line(facts_.product, facts_.where, facts_.sellable), 13,
                                     look._text()))
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({0, 6})}});
    const Day today = local_today();
    const std::string unit = field(facts_.product, "unit");
    for (const Record& r : facts_.open) {
        auto* block = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
        block->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 4}});
        block->make<ui::Label>(label_look(warn_customer_line(r), 14, look._text(), true, WARN_BLOCK_TEXT_WIDTH))
            ->pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", Record::array({8, 0})}});
        block->make<ui::Label>(label_look(warn_detail_line(r, unit, today), 12, look._muted(), false, WARN_BLOCK_TEXT_WIDTH))
            ->pack(Record{{"anchor", "w"}, {"padx", 12}});
        // The handler keeps its own copy of the record, so it does not depend on the loop
        // variable.
        auto* b = block->make<ui::Button>(
            Record{{"text", warn_pick_text(r)}, {"height", 34}, {"corner_radius", 10},
                   {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}, {"font", font_spec(13, true)}},
            [this, r] { pick(r); });
        b->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({6, 10})}});
        picks.push_back(b);
    }
    note = card->make<ui::Label>(label_look("Başqa alıcıya satmaq üçün Admin icazəsi lazımdır.", 12, look._muted()));
    note->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({6, 0})}});
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({10, 14})}});
    // Equal weight and a shared uniform group keep both buttons the same width whatever their
    // texts.
    row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    // Cancel, Escape and the close box need only the window: destroying it ends the wait with
    // `result_` still refused.
    ui::Toplevel* w = win;
    cancel = _btn2(look, row, "İmtina (Esc)", [w] { w->destroy(); }, 40);
    cancel->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 4})}});
    sell_other = row->make<ui::Button>(Record{{"text", "🔑  Başqa alıcıya sat"}, {"height", 40}, {"corner_radius", 12},
                                              {"fg_color", COLOR_AMBER}, {"hover_color", "#d97706"},
                                              {"font", font_spec(13, true)}},
                                       [this] { other(); });
    sell_other->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({4, 0})}});
    win->bind("<Escape>", [w](const ui::Event&) {
        w->destroy();
        return ui::Flow::Break;
    });
    win->protocol_close([w] { w->destroy(); });
    // 500 wide, wider only when a holder's button text (a long name, a deposit) needs it.
    ui::Tk::get().update_idletasks();
    // The requested width is in scaled pixels and the dialog's in unscaled units, hence the
    // division; 20 is the card's outer padding. At scale 1.25 a card asking for 650 gives 520 + 20
    // = 540, while 560 gives 468 and the window stays at 500.
    const double scale = win->scaling_factor() > 0 ? win->scaling_factor() : 1.0;
    DialogKit::_fit_dialog(win, card, std::max(WARN_WIDTH, static_cast<int>(std::ceil(card->req_width() / scale)) + 20));
    win->after(WARN_GRAB_MS, [w] {
        try {
            w->grab_set();
            w->focus_force();
        } catch (const std::exception&) {
            // Not yet viewable: the warning works without the grab.
        }
    });
}

void ReserveWarning::pick(const Record& res) {
    // Stored before the window goes, because `res` may be the copy held by a button's handler.
    result_ = {true, member(res, "id")};
    win->destroy();
}

void ReserveWarning::refuse(const std::string& text) {
    note->configure(Record{{"text", text}, {"text_color", COLOR_RED}});
}

// An Admin only confirms. Anyone else types one text, which is tried against each kind of code
// that is set, and the first match approves.
bool ReserveWarning::approved() {
    Dialogs& asks = ctx_.dialogs().over(win);
    const std::string name = field(facts_.product, "name");
    if (ctx_._is_admin())
        return asks.ask_yes_no(WARN_TITLE, "\"" + name + "\" bron edilib. Yenə də başqa alıcıya satılsın?");
    StoreInterface& store = *ctx_.shop_store();
    // Kinds without a code are left out. With "credit" and "return" set, the text is checked as
    // "credit", then as "return", and never as "cartdel".
    Texts kinds;
    for (const std::string& k : APPROVAL_KINDS)
        if (truth_of(store.pos_code_set(k))) kinds.push_back(k);
    // With neither a code nor an Admin card on record no input could succeed, so the cashier is
    // told at once instead of being asked.
    if (kinds.empty() && text_of(store.get_meta("return_card_hash", "")).empty()) {
        refuse("✗ Admin kodu təyin olunmayıb — yalnız Admin sata bilər");
        return false;
    }
    const std::optional<std::string> typed =
        asks.ask_secret(WARN_TITLE, "Admin kodunu yazın və ya Admin kartını oxudun:");
    // Leaving the prompt is no wrong try: nothing is checked and the note stays.
    if (!typed) return false;
    // Without a till code the return kind answers only to the Admin card.
    if (kinds.empty()) kinds.push_back("return");
    // The store's ValidationError ends the loop, so the remaining kinds are not tried.
    try {
        for (const std::string& k : kinds)
            if (truth_of(store.check_pos_code(k, *typed))) return true;
    } catch (const ValidationError& e) {
        refuse(std::string("✗ ") + e.what());  // too many wrong codes: locked for a while
        return false;
    }
    refuse("✗ Kod səhvdir");
    return false;
}

void ReserveWarning::other() {
    if (!approved()) return;
    // Written before the result is set: if the audit throws, the answer stays refused and no sale
    // to another buyer is allowed without its record.
    ctx_.shop_store()->audit("Bron edilmiş mal satıldı", warn_audit_details(facts_.product, facts_.open));
    // The null id tells the caller that the sale uses none of the reservations.
    result_ = {true, nullptr};
    win->destroy();
}

}  // namespace varokan::app
