/*
 * Shows one product's stock in the other branches, in a small window that opens at once with a
 * waiting line and is filled when the answers arrive. Opening builds the window, takes a new
 * number and starts the lookup; the completion step compares that number with the current one, so
 * a late answer cannot land in a window that was closed or now shows another product. The window
 * pointer, its saved path and the number belong together and change at each opening. One dialog
 * object serves all products, installed as a hook for the products page.
 */
#include "app/screens/branch_stock/branch_stock_dialog.h"

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/products/product_rows.h"
#include "app/screens/products/product_windows.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int WIDTH = 500;
constexpr int HEIGHT = 340;

std::string field(const Record& r, const char* key) { return text_of(member(r, key)); }

// Decides only the colour of the answer's text: normal when the branch replied with at least one
// item, muted for a failure or an empty list. The array test comes before the emptiness test, so a
// reply without a list counts as no items.
bool answered_with_items(const Record& r) {
    return truth_of(member(r, "ok")) && member(r, "items").is_array() && !member(r, "items").empty();
}

}  // namespace

// The lookups get the UI's own timer as a function, so they schedule their later steps through the
// Tk loop.
BranchStockDialog::BranchStockDialog(AppContext& ctx)
    : ctx_(ctx), lookups_([](int ms, std::function<void()> fn) { ui::Tk::get().after(ms, std::move(fn)); }) {}

BranchStockDialog::~BranchStockDialog() {
    if (open_now()) win->destroy();
}

// The button and Escape destroy the window without clearing `win`, so a non-null pointer does not
// prove that it is open. The check goes by the path saved at opening and does not touch the window
// object.
bool BranchStockDialog::open_now() const {
    return win && !win_path_.empty() && ui::window_exists(win_path_);
}

void BranchStockDialog::_branch_stock_dialog(const Record& p) {
    // The setting is read at each opening, so switching it off takes effect without a restart.
    if (!branch_stock_on(ctx_)) {
        ctx_.dialogs().info("Filiallarda stok", "Parametrlər → Şəbəkə → «Filialların stoku» bölməsində açın.");
        return;
    }
    if (open_now()) win->destroy();  // one window at a time: it now shows this product
    win = nullptr;
    const Look& look = ctx_.look();
    // The window needs an owner to be transient to: the context itself when it is a widget,
    // otherwise the window around the page content. With neither, nothing is opened and no branch
    // is asked.
    ui::Widget* owner = dynamic_cast<ui::Widget*>(&ctx_);
    if (!owner && ctx_.content_parent()) owner = ctx_.content_parent()->window();
    if (!owner) return;
    win = owner->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win_path_ = win->path();
    // Each opening gets its own number, which travels with its lookup. If product A opens as 1 and
    // product B as 2 before A's answers come, A's callback brings 1, finds 2 and is dropped.
    const int shown = ++shown_;
    win->title("Filiallarda stok");
    win->transient(*owner->window());
    win->resizable(false, false);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(Record{{"text", "🏪  Filiallarda stok"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(16, 2)}});
    card->make<ui::Label>(Record{{"text", field(p, "name")},
                                 {"font", font_spec(14, true)},
                                 {"text_color", look._accent()},
                                 {"wraplength", 460},
                                 {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}});
    card->make<ui::Label>(Record{{"text", "Bu filial: " + stock_text(p, ctx_._wh_on())},
                                 {"font", font_spec(13)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(2, 8)}});
    // Holds the waiting line now and the answers later; done() empties and refills this frame
    // alone, leaving the rest of the card as it is.
    box = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    box->pack(Record{{"fill", "x"}, {"padx", 18}});
    box->make<ui::Label>(Record{{"text", "Filiallardan soruşulur…"}, {"font", font_spec(13)}, {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", 10}});
    // The handlers keep this window's pointer and not the member, which a later opening sets to
    // another window.
    ui::Toplevel* self = win;
    card->make<ui::Button>(Record{{"text", "Bağla"},
                                  {"height", 38},
                                  {"corner_radius", 10},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [self] { self->destroy(); })
        ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(12, 16)}});
    win->bind("<Escape>", [self](const ui::Event&) {
        self->destroy();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    // Kept for done(), which receives the answers but not the product.
    unit_ = field(p, "unit");
    StoreInterface* store = ctx_.shop_store();
    Records peers = branch_peers_of(store);
    BranchAsk asking;
    // An asking function is chosen only when there are peers or the server can ask for this
    // computer; otherwise it stays empty. A function set in `ask` goes before the LAN one. The
    // test needs the peers, so it must come before they are moved into the lookup.
    if (!peers.empty() || branch_via_server(peers, store)) asking = ask ? ask : lan_branch_ask(store);
    const Record query{{"barcode", trim(field(p, "barcode"))}, {"name", trim(field(p, "name"))}, {"mode", ctx_.mode()}};
    lookups_.start(std::move(asking), std::move(peers), query,
                   [this, shown](const Records& res) { done(res, shown); });
}

void BranchStockDialog::done(const Records& res, int shown) {
    // Both tests are needed: closing the window leaves the number unchanged, and a newer opening
    // leaves a window open.
    if (shown != shown_ || !open_now()) return;  // closed, or showing another product now
    const Look& look = ctx_.look();
    while (!box->children().empty()) box->children().back()->destroy();
    if (res.empty())
        box->make<ui::Label>(Record{{"text", "Filial siyahısı boşdur — Parametrlər → Şəbəkə → «Filialların stoku»."},
                                    {"font", font_spec(13)},
                                    {"text_color", COLOR_AMBER},
                                    {"wraplength", 440},
                                    {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", 10}});
    for (const Record& r : res) answer_line(r, unit_);
    (void)look;
    // Comes last because the answer lines change the height the card needs. The card is the
    // window's first child, being the first widget made in it.
    DialogKit::_fit_dialog(win, win->children().front().get(), WIDTH);
}

void BranchStockDialog::answer_line(const Record& r, const std::string& unit) {
    const Look& look = ctx_.look();
    const bool ok = truth_of(member(r, "ok"));
    std::string name = field(r, "name");
    if (name.empty()) name = "?";
    auto* line = box->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    line->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", pad(6, 0)}});
    line->make<ui::Label>(Record{{"text", std::string(ok ? "🟢 " : "⚪ ") + name},
                                 {"font", font_spec(13, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    line->make<ui::Label>(Record{{"text", branch_txt(r, unit)},
                                 {"font", font_spec(13)},
                                 {"text_color", answered_with_items(r) ? look._text() : look._muted()}})
        ->pack(Record{{"side", "right"}});
    // The reason is shown only for a branch that failed and gave one. It is packed into the box
    // and not into the line, so it stands below the branch's name.
    const std::string err = field(r, "err");
    if (!ok && !err.empty())
        box->make<ui::Label>(Record{{"text", "   " + err},
                                    {"font", font_spec(11)},
                                    {"text_color", look._muted()},
                                    {"wraplength", 440},
                                    {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 12}});
}

void install_branch_stock_dialog(AppContext& ctx) {
    // The hook's closure shares ownership, so the dialog lives as long as the hook is installed.
    // Both hooks reach the context by reference, so it must outlive them.
    auto dialog = std::make_shared<BranchStockDialog>(ctx);
    ProductWindows& w = product_windows();
    w.branch_stock = [dialog](const Record& p) { dialog->_branch_stock_dialog(p); };
    w.branch_on = [&ctx] { return branch_stock_on(ctx); };
}

}  // namespace varokan::app
