/*
 * Shows a parsed order in a modal window and keeps its lines, the pricing inputs and the table in
 * step. `open` builds the inputs, the table and the parts below it, and ends with a first `calc`.
 * From then on a typed key, the rounding box, an arriving rate or a confirmed rename leads back to
 * `calc`, which prices doc_'s lines anew and refills the table. The object owns itself through
 * self_ until the window goes away, and a null `win` is the sign of a closed window that the other
 * methods check first.
 */
#include "app/screens/receiving/pdf_order/pdf_order_window.h"

#include <filesystem>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/main_window.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/pdf_order/pdf_order_models.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/shell/window_places.h"
#include "clothing/store/geyim_interface.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

// Weak, so remembering the window does not keep it alive after it closes.
std::weak_ptr<PdfOrderWindow> PdfOrderWindow::last_;

namespace {

constexpr const char* HINT_TEXT =
    "Sətrə 2 dəfə basın — model adını / rəngi dəyişmək olar (eyni modelin bütün sətirlərində).";

// A stored empty text counts as nothing stored, so an input remembered as empty opens with its
// fallback again.
std::string meta_or(AppContext& ctx, const char* key, const std::string& fallback) {
    const std::string stored = text_of(ctx._get_meta(key, fallback));
    return stored.empty() ? fallback : stored;
}

std::string four_decimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// The categories offered for new models: the store's, else "Kişi".
std::vector<std::string> categories(AppContext& ctx) {
    // A store without the clothing interface, or one that throws while listing, leaves the list
    // empty and so leads to the fallback below; the window opens either way.
    std::vector<std::string> out;
    if (auto* gy = dynamic_cast<clothing::GeyimInterface*>(ctx.shop_store())) {
        try {
            for (const std::string& c : gy->gy_categories()) out.push_back(c);
        } catch (const std::exception&) {
        }
    }
    if (out.empty()) out.push_back("Kişi");
    return out;
}

// Makes the label without placing it: the callers choose grid or pack themselves.
ui::Label* muted_label(AppContext& ctx, ui::Widget* parent, const std::string& text) {
    return parent->make<ui::Label>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", ctx.look()._muted()}});
}

}  // namespace

// self_ is set before `build`, which takes a weak pointer from it for the delayed grab. The object
// then holds itself, so the caller may drop the returned pointer while the window stays open;
// `close` or the window's destruction ends that hold.
std::shared_ptr<PdfOrderWindow> PdfOrderWindow::open(AppContext& ctx, ReceivingScreen& screen, const std::string& path,
                                                     pdf::PdfOrder doc) {
    std::shared_ptr<PdfOrderWindow> w(new PdfOrderWindow(ctx, screen, path, std::move(doc)));
    w->self_ = w;
    last_ = w;
    w->build();
    return w;
}

PdfOrderWindow::PdfOrderWindow(AppContext& ctx, ReceivingScreen& screen, std::string path, pdf::PdfOrder doc)
    : ctx_(ctx), screen_(screen), life_(screen.life()), path_(std::move(path)), doc_(std::move(doc)) {
    // Done before `build`, since the table's columns are made from doc_.sizes and the summary and
    // rows read the same lines.
    give_single_sizes(doc_);
    // An order without a currency is taken as manat, which also makes build_inputs fill in the
    // rate 1.0000.
    cur_ = doc_.currency.empty() ? "AZN" : doc_.currency;
}

std::string PdfOrderWindow::file_name() const { return std::filesystem::path(path_).filename().string(); }

void PdfOrderWindow::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("PDF sifariş — mal qəbuluna");
    win->transient(main);
    // The window's place is remembered when the context is the main window itself; any other
    // context gets the fixed size.
    if (auto* window = dynamic_cast<MainWindow*>(&ctx_))
        win_remember(*window, win, "gy_pdf", "1180x720");
    else
        win->geometry("1180x720");
    // In Tk a binding on a window also hears the events of the widgets inside it, so the path is
    // compared to react to the window's own end. This covers a window destroyed without `close`,
    // for example along with its parent. After `close` both `win` and self_ are already empty and
    // nothing more happens here.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        if (e.widget == path) {
            win = nullptr;
            std::shared_ptr<PdfOrderWindow> keep = std::move(self_);
        }
        return ui::Flow::Go;
    });
    // Comes first because the key bindings and `calc` below use the entries made here.
    build_inputs();
    // The table is made now but packed after build_below: pack hands out space in the order of the
    // calls, so the parts at the bottom get their height first.
    auto [frame, table] = ctx_.tables()._fast_table(win, order_columns(doc_.sizes, cur_), "browse");
    tree = table;
    // Gives the "warn" tag that order_row puts on a line its red text.
    tree->call("tag", {"configure", "warn", "-foreground", COLOR_RED});
    build_below();
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", Record::array({10, 4})}});
    tree->bind("<Double-1>", [this](const ui::Event&) {
        rename();
        return ui::Flow::Break;
    });
    tree->bind("<Return>", [this](const ui::Event&) {
        rename();
        return ui::Flow::Break;
    });
    // Bound to the key's release, when the entry already contains the typed character; on the
    // press `calc` would still read the old text. The category has no such binding, as no price
    // depends on it.
    for (ui::Entry* e : {rate_e, ship_e, mk_e})
        e->bind("<KeyRelease>", [this](const ui::Event&) {
            calc();
            return ui::Flow::Go;
        });
    // Fills the table for the first time. For a foreign currency the rate is still empty here, so
    // the manat prices show as 0 until one is typed or arrives.
    calc();
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    // The grab waits because Tk refuses one for a window that is not on the screen yet. The timer
    // holds a weak pointer, so a window closed within those 100 ms is neither kept alive nor
    // touched.
    std::weak_ptr<PdfOrderWindow> me = self_;
    win->after(100, [me] {
        if (auto w = me.lock(); w && w->win) w->win->grab_set();
    });
}

// Places a label at `column` and its entry at `column + 1`, so callers step by two: 2 puts the
// label in column 2 and the entry in 3. The parent is found through `summary`, which must
// therefore exist before the first call.
ui::Entry* PdfOrderWindow::input(int column, const std::string& label, int width, const std::string& text) {
    ui::Widget* top = summary->parent();
    muted_label(ctx_, top, label)->grid(Record{{"row", 1}, {"column", column}, {"sticky", "w"}, {"padx", Record::array({14, 4})}});
    auto* e = top->make<ui::Entry>(Record{{"width", width}, {"height", 30}, {"justify", "right"}});
    e->insert("0", text);
    e->grid(Record{{"row", 1}, {"column", column + 1}, {"sticky", "w"}, {"pady", 6}});
    return e;
}

void PdfOrderWindow::build_inputs() {
    Look& look = ctx_.look();
    auto* top = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    top->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 0})}});
    summary = top->make<ui::Label>(Record{{"text", order_summary(file_name(), doc_, cur_)},
                                          {"font", font_spec(14, true)},
                                          {"text_color", look._text()},
                                          {"anchor", "w"}});
    summary->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 8}, {"sticky", "w"}, {"padx", 14},
                         {"pady", Record::array({12, 4})}});
    // A foreign currency's rate starts empty, and that emptiness is what lets rate_arrived write
    // the fetched one in.
    rate_e = input(0, "Məzənnə (1 " + cur_ + " = ? ₼)", 90, cur_ == "AZN" ? four_decimals(1.0) : "");
    ship_e = input(2, "Xərc əlavəsi % (yol, gömrük)", 60, meta_or(ctx_, PDF_SHIP_KEY, "0"));
    mk_e = input(4, "Natsenka %", 60, meta_or(ctx_, PDF_MARKUP_KEY, "100"));
    muted_label(ctx_, top, "Kateqoriya")->grid(Record{{"row", 1}, {"column", 6}, {"sticky", "w"}, {"padx", Record::array({14, 4})}});
    cat_e = top->make<ui::ComboBox>(Record{{"values", categories(ctx_)}, {"width", 150}, {"height", 30}});
    cat_e->set(meta_or(ctx_, PDF_CATEGORY_KEY, "Kişi"));
    cat_e->grid(Record{{"row", 1}, {"column", 7}, {"sticky", "w"}, {"padx", Record::array({0, 14})}, {"pady", 6}});
    rnd = top->make<ui::CheckBox>(Record{{"text", "Satış qiymətini tam manata yuvarla"}, {"font", font_spec(12)}},
                                  [this] { calc(); });
    // Ticked when nothing is stored; a stored text other than "1" leaves the box empty.
    if (meta_or(ctx_, PDF_ROUND_KEY, "1") == "1") rnd->select();
    rnd->grid(Record{{"row", 2}, {"column", 0}, {"columnspan", 4}, {"sticky", "w"}, {"padx", 14},
                     {"pady", Record::array({2, 12})}});
}

void PdfOrderWindow::build_below() {
    Look& look = ctx_.look();
    // Packed from the bottom up, so that the table takes what height is left.
    auto* bar = win->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // The first part packed to the bottom lies lowest, so from below come the buttons, the hint,
    // the crossed-out lines if there are some, and the totals line right under the table.
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", Record::array({6, 14})}});
    bar->make<ui::Button>(Record{{"text", "Ləğv et"},
                                 {"width", 110},
                                 {"height", 40},
                                 {"corner_radius", 12},
                                 {"fg_color", look._card()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [this] { close(); })
        ->pack(Record{{"side", "left"}});
    add_button = bar->make<ui::Button>(Record{{"text", "📥  Mal qəbuluna əlavə et"},
                                              {"height", 40},
                                              {"corner_radius", 12},
                                              {"fg_color", COLOR_EMERALD},
                                              {"hover_color", COLOR_EMERALD_HOVER},
                                              {"font", font_spec(14, true)}},
                                       [this] { go(); });
    add_button->pack(Record{{"side", "right"}});
    // Models the reader named itself add a warning to the hint and turn it amber, since those
    // names are meant to be replaced before the order is added.
    const int n_auto = auto_named_models(doc_.rows);
    std::string hint_text = HINT_TEXT;
    if (n_auto > 0)
        hint_text += "   ⚠ Faylda artikul yoxdur — " + std::to_string(n_auto) +
                     " model sənəd nömrəsi ilə adlandırıldı, adını dəyişin.";
    hint = win->make<ui::Label>(Record{{"text", hint_text},
                                       {"font", font_spec(12)},
                                       {"text_color", n_auto > 0 ? COLOR_AMBER : look._muted()},
                                       {"anchor", "w"}});
    hint->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}});
    if (!doc_.struck.empty()) {
        struck = win->make<ui::Label>(Record{{"text", struck_line(doc_.struck)},
                                             {"font", font_spec(12)},
                                             {"text_color", COLOR_AMBER},
                                             {"wraplength", 1100},
                                             {"justify", "left"},
                                             {"anchor", "w"}});
        struck->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}});
    }
    // Made empty; the first `calc` writes the totals into it.
    info = win->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    info->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}});
}

// Text that is not a number counts as 0: without a rate every manat price is 0, without a markup
// the sale price starts from the bare cost. The widgets must still exist, so callers check `win`
// beforehand.
PricingInputs PdfOrderWindow::inputs() const {
    PricingInputs in;
    in.rate = entry_number(rate_e->get());
    in.ship = entry_number(ship_e->get());
    in.mk = entry_number(mk_e->get());
    in.whole = rnd->get();
    return in;
}

// After `close` the entries and the table are null, so a late call has to stop here.
void PdfOrderWindow::calc() {
    if (!win) return;
    prices_ = price_lines(doc_.rows, inputs());
    std::vector<TableRow> table;
    table.reserve(doc_.rows.size());
    // prices_ was just made from the same lines, so position i belongs to the same line in both.
    for (std::size_t i = 0; i < doc_.rows.size(); ++i) table.push_back(order_row(i, doc_.rows[i], prices_[i], doc_.sizes));
    TableKit::_tree_fill(*tree, table);
    info->configure(Record{{"text", pricing_summary(doc_.rows, prices_)}});
}

void PdfOrderWindow::rate_arrived(std::optional<double> rate) {
    // Written as "not greater than 0" so that a NaN is turned away together with zero and negative
    // rates.
    if (!win || !rate || !(*rate > 0)) return;
    // A rate the user typed meanwhile stays.
    if (!trim(rate_e->get()).empty()) return;
    rate_e->insert("0", four_decimals(*rate));
    // Text inserted by the program brings no key release, so the prices have to be worked out
    // again here.
    calc();
}

// One dialog at a time: while one is open a further double click or Enter does nothing.
void PdfOrderWindow::rename() {
    if (!win || rename_dlg.win) return;
    std::string sel = tree->focus_item();
    if (sel.empty()) {
        const Texts chosen = tree->selection();
        if (chosen.empty()) return;
        sel = chosen.front();
    }
    std::size_t at = 0;
    try {
        // Row ids are the line positions order_row wrote, so "3" leads to doc_.rows[3]. An id that
        // is no number, or lies past the end, opens no dialog.
        at = std::stoul(sel);
    } catch (const std::exception&) {
        return;
    }
    if (at >= doc_.rows.size()) return;
    Look& look = ctx_.look();
    RenameDialog& d = rename_dlg;
    d.line = at;
    d.win = win->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    d.win->title("Model / rəng");
    d.win->transient(*win);
    // Clears the whole record however the dialog ends, so no pointer to a destroyed entry remains
    // and `rename` can open a new one.
    d.win->bind("<Destroy>", [this, path = d.win->path()](const ui::Event& e) {
        if (e.widget == path) rename_dlg = RenameDialog{};
        return ui::Flow::Go;
    });
    muted_label(ctx_, d.win, "Model adı (artikul)")
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({14, 2})}});
    d.me = d.win->make<ui::Entry>(Record{{"width", 320}, {"height", 30}});
    d.me->insert("0", doc_.rows[at].model);
    d.me->pack(Record{{"padx", 16}});
    muted_label(ctx_, d.win, "Rəng")->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({10, 2})}});
    d.ce = d.win->make<ui::Entry>(Record{{"width", 320}, {"height", 30}});
    d.ce->insert("0", doc_.rows[at].color);
    d.ce->pack(Record{{"padx", 16}});
    d.save = d.win->make<ui::Button>(Record{{"text", "Yadda saxla"},
                                            {"height", 36},
                                            {"corner_radius", 10},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER}},
                                     [this] { rename_ok(); });
    d.save->pack(Record{{"pady", 14}});
    // Bound on the dialog's window, so Enter confirms from either entry.
    d.win->bind("<Return>", [this](const ui::Event&) {
        rename_ok();
        return ui::Flow::Break;
    });
    d.win->bind("<Escape>", [this](const ui::Event&) {
        close_rename();
        return ui::Flow::Break;
    });
    d.win->protocol_close([this] { close_rename(); });
    DialogKit::_center_dialog(d.win, 360, 220);
    d.me->focus();
    // The timer compares the dialog it was set for with the one open now; if that one has closed
    // meanwhile, or another has taken its place, no grab is made through the old pointer.
    ui::Toplevel* dw = d.win;
    std::weak_ptr<PdfOrderWindow> me = self_;
    d.win->after(100, [me, dw] {
        if (auto w = me.lock(); w && w->rename_dlg.win == dw) dw->grab_set();
    });
}

void PdfOrderWindow::rename_ok() {
    RenameDialog& d = rename_dlg;
    if (!d.win) return;
    // Both entries are read before close_rename clears the record. A refusal leaves the dialog
    // open with the typed text, so it can be corrected and confirmed again.
    const std::string refused = rename_model(doc_.rows, d.line, d.me->get(), d.ce->get());
    if (!refused.empty()) {
        ctx_.dialogs().warning("PDF", refused);
        return;
    }
    close_rename();
    // The names were changed in doc_ itself, so refilling the table is what makes them visible.
    calc();
}

void PdfOrderWindow::close_rename() {
    ui::Toplevel* d = rename_dlg.win;
    if (!d) return;
    // The record is emptied before the window is destroyed, so code that runs during the
    // destruction already finds the dialog closed.
    rename_dlg = RenameDialog{};
    d->release_and_destroy();
    // The order window has the grab again while it is open.
    if (win) win->grab_set();
}

// A second call finds `win` null and returns. The rename dialog goes first, as it is a child of
// this window and its entries would be destroyed with it.
void PdfOrderWindow::close() {
    close_rename();
    ui::Toplevel* w = win;
    if (!w) return;
    // All widget pointers are dropped before the destruction, so a handler running during it sees
    // a closed window and not a widget half gone.
    win = nullptr;
    summary = info = struck = hint = nullptr;
    rate_e = ship_e = mk_e = nullptr;
    cat_e = nullptr;
    rnd = nullptr;
    tree = nullptr;
    add_button = nullptr;
    // self_ may be the last owner, so it is moved into a local that lives to the end of this
    // function. Merely resetting it could delete the object before the destroy handler, which
    // still uses `this`, has run.
    std::shared_ptr<PdfOrderWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
