/*
 * Decides which shift's drawer pays a refund, and asks the user when the open shifts leave a
 * choice. The result has three outcomes that callers must tell apart: a shift id, a null record
 * (go on without a shift) and an empty optional (stop). choose_refund_shift works through the
 * user's own shift, then the list of open ones, and hands over to ask_refund_shift when there are
 * two or more. That call blocks in wait_window until its window is gone. The widgets of the open
 * chooser sit in one static record, replaced on opening and put back on closing.
 */
#include "app/screens/history/refund_shift.h"

#include <stdexcept>

#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/shifts/shift_texts.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const REFUND_TITLE = "Qaytarma";
const char* const NO_SHIFT_OPEN =
    "Heç bir açıq növbə yoxdur — qaytarılan pul heç bir kassanın Z hesabatında "
    "görünməyəcək.\n\nYenə də qaytarılsın?";
constexpr int CHOOSER_WIDTH = 380;
constexpr int CHOOSER_BASE_HEIGHT = 140;
// A shift button is 40 high with 4 above and below, so a row takes 48: two shifts give a window
// height of 140 + 96 = 236.
constexpr int CHOOSER_ROW_HEIGHT = 48;
constexpr int GRAB_MS = 100;

// An empty object counts as no shift, just like null.
bool is_shift(const Record& shift) { return shift.is_object() && !shift.empty(); }

// A full name of blanks alone is trimmed to nothing, and the username is shown instead.
std::string cashier_of(const Record& shift) {
    const std::string name = trim(text_of(member(shift, "full_name")));
    return name.empty() ? text_of(member(shift, "username")) : name;
}

// The only open shift is another cashier's: the money would leave that drawer, so the user
// says so first.
bool pay_from_other_drawer(AppContext& ctx, const Record& shift) {
    const std::string text = "Sizin açıq növbəniz yoxdur. Qaytarılan pul " + cashier_of(shift) +
                             " kassirinin növbəsindən (açılıb " +
                             shift_opened_short(member(shift, "opened_at")) +
                             ") ödəniləcək və onun Z hesabatında görünəcək.\n\nDavam edilsin?";
    return ctx.dialogs().ask_yes_no(REFUND_TITLE, text);
}

}  // namespace

std::string shift_opened_short(const Record& opened_at) {
    const std::string shown = shift_time(opened_at);
    return shown.empty() ? text_of(opened_at) : shown;
}

// The function-local static keeps one record for the whole run, so a reference taken earlier sees
// later choosers as well.
RefundShiftChooser& open_refund_shift_chooser() {
    static RefundShiftChooser open;
    return open;
}

std::optional<Record> ask_refund_shift(ui::Window& owner, Look& look, const Records& shifts) {
    auto* win = owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Hansı kassadan?");
    win->transient(owner);
    win->after(GRAB_MS, [win] {
        try {
            win->grab_set();
        } catch (const std::exception&) {
            // Not viewable yet: the chooser works without the grab.
        }
    });
    std::optional<Record> chosen;  // only a shift button sets it

    RefundShiftChooser& parts = open_refund_shift_chooser();
    // A chooser may open while another still waits below it; the saved copy lets the outer one's
    // parts reappear when the inner one ends.
    const RefundShiftChooser outer = parts;
    parts = RefundShiftChooser{win, {}, nullptr};
    try {
        win->make<ui::Label>(Record{{"text", "Pul hansı kassirin növbəsindən qaytarılır?"},
                                    {"font", font_spec(15, true)},
                                    {"text_color", look._text()},
                                    // A large font or scaling wraps the question, never cuts it.
                                    {"wraplength", CHOOSER_WIDTH - 40},
                                    {"justify", "center"}})
            ->pack(Record{{"padx", 20}, {"pady", Record::array({18, 10})}});
        for (const Record& shift : shifts) {
            const Record id = member(shift, "id");
            const std::string text = cashier_of(shift) + "  ·  açılıb " +
                                     shift_opened_short(member(shift, "opened_at"));
            // `chosen` is captured by reference, which holds because this function stays in
            // wait_window for as long as the button exists.
            auto* b = win->make<ui::Button>(
                Record{{"text", text}, {"height", 40}, {"corner_radius", 10}}, [win, id, &chosen] {
                    // The id is stored before destroy(), which ends the wait and takes down the
                    // button that owns this callback.
                    chosen = id;
                    win->destroy();
                });
            b->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 4}});
            parts.shifts.push_back(b);
        }
        parts.cancel = win->make<ui::Button>(Record{{"text", "Ləğv et"},
                                                    {"height", 36},
                                                    {"fg_color", look._bg()},
                                                    {"text_color", look._text()},
                                                    {"hover_color", look._border()}},
                                             [win] { win->destroy(); });
        parts.cancel->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({8, 18})}});
    } catch (...) {
        // A half-built chooser must not stay on the screen and take the grab.
        parts = outer;
        win->destroy();
        throw;
    }
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(
        win, CHOOSER_WIDTH,
        CHOOSER_BASE_HEIGHT + CHOOSER_ROW_HEIGHT * static_cast<int>(shifts.size()));
    win->wait_window();
    // The window and its buttons are destroyed by now, so their pointers must leave the shared
    // record.
    parts = outer;
    return chosen;
}

std::optional<Record> choose_refund_shift(AppContext& ctx, const Record& sale) {
    (void)sale;  // every rule looks at the open shifts, none at the sale itself
    StoreInterface* store = ctx.shop_store();
    if (!store) return std::nullopt;
    const Record& user = ctx.signed_in_user();
    if (user.is_object()) {
        const Record mine = store->open_shift_for(user.value("username", Record("")));
        // The user's own shift is taken without a question.
        if (is_shift(mine)) return mine["id"];
    }
    const Records open = store->list_shifts("open", nullptr, 100);
    if (open.empty()) {
        // Yes gives an optional that holds a null record, while no gives an empty optional;
        // merging the two would turn consent into a refusal.
        if (ctx.dialogs().ask_yes_no(REFUND_TITLE, NO_SHIFT_OPEN)) return Record();
        return std::nullopt;
    }
    if (open.size() == 1) {
        if (pay_from_other_drawer(ctx, open.front())) return open.front()["id"];
        return std::nullopt;
    }
    ui::Widget* page = ctx.content_parent();
    ui::Window* owner = page ? page->window() : nullptr;
    // Without a window there is nobody to choose: nothing is paid out.
    if (!owner) return std::nullopt;
    return ask_refund_shift(*owner, ctx.look(), open);
}

}  // namespace varokan::app
