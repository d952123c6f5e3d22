/*
 * Lists the dishes that have no recipe and turns the ticked ones into ready goods, or leaves for
 * the costing page. open() reads the store first, then builds the window and registers the dialog
 * in a map keyed by the application context, which owns it from then on. The button handlers find
 * the dialog again through open_now(), so one whose window is gone is dropped instead of used.
 * Both ways out take the context from the object before close(), because that call removes the map
 * entry and destroys the dialog.
 */
#include "restaurant/screens/products/rs_no_recipe_dialog.h"

#include <map>

#include "app/dialogs/dialogs_service.h"
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/costing/rs_costing_memory.h"
#include "restaurant/screens/home/rs_home_screen.h"
#include "restaurant/screens/products/rs_no_recipe_rows.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/zidezizadev.h"
#include "store/errors.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

const char* const TITLE = "Resepti olmayan yeməklər";
const char* const NOTE =
    "Birbaşa satılan malları (içki, su, konserv ...) işarələyib \"Hazır mal\" edin — onda mal "
    "qəbulu və stok onlara yazılır, menyuda da qalırlar. Hazırlanan yeməklər üçün "
    "Kalkulyasiyada resept yazın.";

// The map holds the lasting shared_ptr, so erasing or replacing an entry destroys that dialog. An
// entry can outlive its window until open_now() or open() next touches it.
std::map<const app::AppContext*, std::shared_ptr<RsNoRecipeDialog>>& dialogs_open() {
    static std::map<const app::AppContext*, std::shared_ptr<RsNoRecipeDialog>> of;
    return of;
}

// The active dishes that no recipe line names as owner, in the dialog's order.
Records dishes_without_recipe(RestoranInterface& rs) {
    Records out;
    for (const Record& d : rs.rs_products("dish"))
        if (!rs.rs_has_recipe(text_of(member(d, "id")))) out.push_back(d);
    return rs_no_recipe_order(std::move(out));
}

}  // namespace

void RsNoRecipeDialog::open(app::AppContext& ctx) {
    auto& window = dynamic_cast<ZidezizaDev&>(ctx);
    Records rows = dishes_without_recipe(rs_store_of(ctx));  // before anything is built
    auto dialog = std::make_shared<RsNoRecipeDialog>(ctx, window, std::move(rows));
    dialog->build();
    // Registered only once fully built, so a build that throws leaves no new entry. An entry left
    // by an earlier dialog on the same context is replaced.
    dialogs_open()[&ctx] = dialog;
}

RsNoRecipeDialog* RsNoRecipeDialog::open_now(const app::AppContext& ctx) {
    auto& of = dialogs_open();
    const auto it = of.find(&ctx);
    if (it == of.end()) return nullptr;
    // The stored path is checked and not win: after a close from outside the dialog, win still
    // holds the old address and must not be followed.
    if (!ui::window_exists(it->second->win_path_)) {
        of.erase(it);  // closed by Escape or its close box
        return nullptr;
    }
    return it->second.get();
}

RsNoRecipeDialog::RsNoRecipeDialog(app::AppContext& ctx, ZidezizaDev& window, Records rows)
    : dishes(std::move(rows)), ctx_(ctx), window_(window) {}

void RsNoRecipeDialog::build() {
    const ZidezizaDev::RsDialog d = window_._rs_dialog(TITLE);
    win = d.win;
    win_path_ = win->path();
    const app::Look& look = ctx_.look();
    d.body
        ->make<ui::Label>(Record{
            {"text", TITLE}, {"font", S(22)}, {"text_color", look._text()}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    d.body
        ->make<ui::Label>(Record{{"text", NOTE},
                                 {"font", F(12)},
                                 {"text_color", look._muted()},
                                 {"justify", "left"},
                                 {"wraplength", 480},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(6, 12)}});
    // The button bar and the status line are packed from the bottom before the list, so
    // that the list gives up its room and never they.
    buttons(d.body);
    // Packed from the bottom after the button bar, so it sits right above the buttons. It stays
    // empty until convert() finds nothing ticked.
    msg = d.body->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"anchor", "w"}});
    msg->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", pad(6, 0)}});
    list(d.body);
    window_._rs_dialog_show(win, d.card, WIDTH, HEIGHT);
}

void RsNoRecipeDialog::list(ui::Widget* body) {
    const app::Look& look = ctx_.look();
    auto* area = body->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}, {"height", 300}});
    area->pack(Record{{"fill", "both"}, {"expand", true}});
    if (dishes.empty()) {
        area->make<ui::Label>(Record{{"text", "Hamısının resepti var."},
                                     {"font", F(13)},
                                     {"text_color", look._muted()},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", 4}});
        // With no rows vars_ stays empty, so the convert button then only reports that nothing is
        // ticked.
        return;
    }
    for (const Record& dish : dishes) {
        auto* box = area->make<ui::CheckBox>(Record{{"text", rs_no_recipe_row_text(dish)},
                                                    {"font", F(13)},
                                                    {"text_color", look._text()}});
        box->pack(Record{{"anchor", "w"}, {"pady", 3}});
        if (rs_no_recipe_guess(text_of(member(dish, "name")))) box->select();
        // The box belongs to the window's widgets; vars_ keeps a plain pointer, good only as long
        // as the window lives.
        vars_.emplace_back(text_of(member(dish, "id")), box);
    }
}

void RsNoRecipeDialog::buttons(ui::Widget* body) {
    const RsWidgets w = window_.widgets();
    auto* bar = body->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", pad(14, 0)}});
    // The handlers capture the context and not this, so they hold no claim on the dialog and do
    // nothing when open_now() returns null.
    app::AppContext& ctx = ctx_;
    w._accent_btn(bar, "Seçilənləri hazır mal et",
                  [&ctx] {
                      if (RsNoRecipeDialog* d = open_now(ctx)) d->convert();
                  },
                  Record{{"width", 210}})
        ->pack(Record{{"side", "left"}});
    w._ghost_btn(bar, "Kalkulyasiyaya keç",
                 [&ctx] {
                     if (RsNoRecipeDialog* d = open_now(ctx)) d->to_costing();
                 },
                 "", Record{{"width", 170}})
        ->pack(Record{{"side", "right"}});
}

void RsNoRecipeDialog::convert() {
    Record ids = Record::array();
    for (const auto& [id, box] : vars_)
        if (box->get()) ids.push_back(id);
    if (ids.empty()) {
        msg->configure(Record{{"text", "Heç nə işarələnməyib"}, {"text_color", OCHRE}});
        return;
    }
    int64_t n = 0;
    try {
        // The number told to the user is the store's answer, not the count of ticks. An error of a
        // type other than the two caught here goes on to the caller with the dialog still open.
        n = rs_store_of(ctx_).rs_make_goods(ids);
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning("Hazır mal", e.what());  // the dialog stays with its ticks
        return;
    } catch (const PermissionError& e) {
        ctx_.dialogs().warning("Hazır mal", e.what());
        return;
    }
    // The member reference dies with the object, so the context is taken into a local one; after
    // close() no member may be touched.
    app::AppContext& ctx = ctx_;
    close();  // this object ends here
    rs_home_rebuild(ctx);
    ctx.dialogs().info("Hazır mal", rs_made_goods_text(n));
}

void RsNoRecipeDialog::to_costing() {
    app::AppContext& ctx = ctx_;
    close();  // this object ends here
    // Written before the navigation, so that the filter is in place when the costing page is
    // opened.
    rs_costing_memory(ctx).filter = "Reseptsiz";
    ctx._navigate("recipes");
}

void RsNoRecipeDialog::close() {
    // The key is read while the object still exists. The erase below runs the destructor, so it
    // has to stay the last statement.
    app::AppContext* ctx = &ctx_;
    if (ui::window_exists(win_path_)) win->destroy();
    dialogs_open().erase(ctx);
}

}  // namespace varokan::restaurant
