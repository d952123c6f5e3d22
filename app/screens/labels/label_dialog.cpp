/*
 * Shows the chosen goods with a label count each, lets the user set printer, language, size and
 * kind, and sends the labels to the spooler. The rows live in lines, and their counts are read
 * from the entries when an action starts. Settings pass through the store: save_cfg writes the
 * menus before the designer, the tag sheet or the preview opens, and _label_cfg reads them back
 * for the print. Printing goes from do_print through the preview to really_print, a background job
 * and job_done. The dialog owns itself and ends with its window, so its delayed callbacks hold
 * weak pointers.
 */
#include "app/screens/labels/label_dialog.h"

#include <algorithm>
#include <exception>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/background/job_watch.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/labels/a4_tags_window.h"
#include "app/screens/labels/label_cfg.h"
#include "app/screens/labels/label_designer.h"
#include "app/screens/labels/label_codes.h"
#include "app/screens/labels/label_preview.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "devices/label_error.h"
#include "devices/label_layouts.h"
#include "devices/label_style.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int DLG_GRAB_MS = 100;
// Time the success message stays readable before the dialog closes by itself.
constexpr int CLOSE_AFTER_MS = 1200;
constexpr int JOB_POLL_MS = 15;
// The only entry of the printer menu when the list is empty; save_cfg turns it into an empty name,
// so this text does not reach the settings.
constexpr const char* NO_PRINTER = "(printer tapılmadı)";
// The kinds that need the big label: a small size moves to 58×40 mm when one is chosen.
const Texts SMALL_SIZES = {"30×20 mm", "40×20 mm", "30×15 mm", "40×25 mm", "40×30 mm"};

Record lbl_pad(int before, int after) { return Record::array({before, after}); }

// The printers the spooler lists; none when it cannot be asked.
Texts listed_printers(AppContext& ctx) {
    platform::Spooler* spooler = ctx.os().spooler;
    if (!spooler) return {};
    try {
        return spooler->printers();
    } catch (const std::exception&) {
        // The dialog still opens when the spooler fails; the printer menu then offers only
        // NO_PRINTER.
        return {};
    }
}

Record menu_look(const Texts& values) {
    return Record{{"values", values},   {"height", 32},       {"corner_radius", 8},
                  {"font", font_spec(12)}};
}

}  // namespace

std::weak_ptr<LabelDialog> LabelDialog::last_;

// The designer's preview, its test print and the real print all pick layouts through this chooser,
// so a change of rule here moves them together. The lambda captures nothing, so a worker thread
// can hold its own copy without sharing state.
devices::LayoutChooser label_layouts() {
    return [](const std::string& kind, const Record& cfg) { return devices::label_layout_for(kind, cfg); };
}

std::shared_ptr<LabelDialog> LabelDialog::open_now() {
    std::shared_ptr<LabelDialog> d = last_.lock();
    // A destroyed window leaves win non-null, so only the path tells whether the dialog is still
    // there.
    return d && d->win && ui::window_exists(d->win_path_) ? d : nullptr;
}

std::shared_ptr<LabelDialog> LabelDialog::_label_dialog(AppContext& ctx, const Records& items,
                                                        LabelHooks hooks) {
    Records kept;
    for (const Record& it : items) {
        // Items without a product record are left out here, so the row code can read a name and
        // barcode from each. When none is left, no window opens and the caller gets null.
        const Record& p = member(it, "product");
        if (p.is_object() && !p.empty()) kept.push_back(it);
    }
    if (kept.empty()) return nullptr;
    std::shared_ptr<LabelDialog> d(new LabelDialog(ctx, std::move(hooks)));
    // From here the dialog keeps itself alive, so the caller may drop the returned pointer; the
    // Destroy handler made in build lets go of it.
    d->self_ = d;
    last_ = d;
    d->build(kept);
    return d;
}

void LabelDialog::build(const Records& items) {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win_path_ = win->path();
    win->title("Etiket çapı");
    win->geometry("560x620");
    win->minsize(480, 440);
    win->transient(main);
    grab_later(win, DLG_GRAB_MS);
    // The object ends with its window, however the window goes.
    win->bind("<Destroy>", [this](const ui::Event& e) {
        // The end of a child must not end the dialog: drop destroys the widgets of a row while the
        // window goes on.
        if (e.widget == win_path_) self_.reset();
        return ui::Flow::Go;
    });
    const Record cfg = _label_cfg(ctx_);
    printers = listed_printers(ctx_);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(Record{{"text", "🏷  Etiket çapı"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", lbl_pad(18, 6)}});
    build_settings(card, cfg);
    build_actions(card);  // packed at the bottom before the rows take the rest
    build_rows(card, items);
    build_count_bar(card);
    info = card->make<ui::Label>(Record{{"text", ""},
                                        {"font", font_spec(12)},
                                        {"text_color", COLOR_RED},
                                        {"justify", "left"},
                                        {"anchor", "w"},
                                        {"wraplength", 480}});
    info->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", lbl_pad(8, 0)}});
    // 660 wide: the count-for-all bar's caption, entry and three buttons need it.
    DialogKit::_center_dialog(win, 660, 712);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
}

void LabelDialog::build_settings(ui::Widget* card, const Record& cfg) {
    Look& look = ctx_.look();
    auto* panel = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    panel->pack(Record{{"fill", "x"}, {"padx", 14}});
    for (int c = 0; c < 3; ++c) panel->columnconfigure(c, Record{{"weight", 1}, {"uniform", "lblset"}});
    const auto caption = [&](const std::string& text, int row, int col) {
        panel->make<ui::Label>(Record{{"text", text}, {"font", font_spec(11)}, {"text_color", look._muted()}, {"anchor", "w"}})
            ->grid(Record{{"row", row}, {"column", col}, {"sticky", "w"}, {"padx", col == 0 ? lbl_pad(12, 6) : (col == 2 ? lbl_pad(6, 12) : Record(6))}, {"pady", lbl_pad(10, 0)}});
    };
    caption("Printer", 0, 0);
    caption("Əmr dili", 0, 1);
    caption("Etiket ölçüsü", 0, 2);
    caption("Etiket növü", 2, 0);
    const auto place = [&](ui::Widget* w, int row, int col, int span) {
        const Record padx = span == 3 ? lbl_pad(12, 12) : (col == 0 ? lbl_pad(12, 6) : (col == 2 ? lbl_pad(6, 12) : Record(6)));
        w->grid(Record{{"row", row}, {"column", col}, {"columnspan", span}, {"sticky", "ew"}, {"padx", padx}, {"pady", lbl_pad(2, 12)}});
    };
    std::string printer = field(cfg, "label_printer");
    // With no printer stored the first listed one is preselected. A stored name is shown even when
    // the spooler does not list it now, so saving does not swap it for another printer.
    if (printer.empty() && !printers.empty()) printer = printers.front();
    printer_menu = panel->make<ui::OptionMenu>(menu_look(printers.empty() ? Texts{NO_PRINTER} : printers));
    printer_menu->set(printer);
    place(printer_menu, 1, 0, 1);
    Texts langs;
    for (const auto& [key, text] : devices::LANGS) langs.emplace_back(key);
    lang_menu = panel->make<ui::OptionMenu>(menu_look(langs));
    lang_menu->set(field(cfg, "label_lang"));
    place(lang_menu, 1, 1, 1);
    const std::string size = label_size_text(cfg);
    Texts sizes(devices::LABEL_SIZES.begin(), devices::LABEL_SIZES.end());
    // A stored size outside the usual list is put on top; otherwise the menu would show a text
    // that is not among its values and could not be picked again.
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.insert(sizes.begin(), size);
    // No callback here, unlike the kind menu: a size picked after the kind is taken as it is, even
    // a small one.
    size_menu = panel->make<ui::OptionMenu>(menu_look(sizes));
    size_menu->set(size);
    place(size_menu, 1, 2, 1);
    Texts kind_texts;
    std::string kind_text;
    for (const auto& [key, text] : devices::LABEL_KINDS) {
        // Clothing labels are offered in the clothing mode only. If "geyim" is stored in another
        // mode, kind_text stays empty, the first kind is shown instead, and the next save_cfg
        // stores that one.
        if (key == "geyim" && ctx_.mode() != "geyim") continue;
        kinds.emplace_back(std::string(key), std::string(text));
        kind_texts.emplace_back(text);
        if (key == field(cfg, "label_kind")) kind_text = std::string(text);
    }
    if (kind_text.empty()) kind_text = kinds.front().second;
    kind_menu = panel->make<ui::OptionMenu>(menu_look(kind_texts), [this](const std::string& v) { on_kind(v); });
    kind_menu->set(kind_text);
    place(kind_menu, 3, 0, 3);
}

void LabelDialog::build_rows(ui::Widget* card, const Records& items) {
    Look& look = ctx_.look();
    rows_box = card->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    rows_box->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", lbl_pad(12, 0)}});
    const int weights[] = {4, 2, 1, 0};
    for (int c = 0; c < 4; ++c) rows_box->columnconfigure(c, Record{{"weight", weights[c]}});
    const char* heads[] = {"Məhsul", "Barkod", "Say", ""};
    for (int c = 0; c < 4; ++c)
        rows_box->make<ui::Label>(Record{{"text", heads[c]}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}})
            ->grid(Record{{"row", 0}, {"column", c}, {"sticky", "w"}, {"padx", 6}, {"pady", lbl_pad(0, 4)}});
    lines.reserve(items.size());
    int r = 1;
    for (const Record& it : items) build_row(it, r++);
}

void LabelDialog::build_row(const Record& item, int r) {
    Look& look = ctx_.look();
    LabelDialogRow ln;
    ln.product = member(item, "product");
    // Kept apart from the entry, so restore can bring this count back after typing or set_all.
    ln.orig = starting_count(member(item, "qty"));
    ln.grid_row = r;
    auto* name = rows_box->make<ui::Label>(Record{{"text", field(ln.product, "name")},
                                     {"font", font_spec(13, true)},
                                     {"text_color", look._text()},
                                     {"justify", "left"},
                                     {"anchor", "w"},
                                     {"wraplength", 210}});
    name->grid(Record{{"row", r}, {"column", 0}, {"sticky", "ew"}, {"padx", 6}, {"pady", 4}});
    const std::string code = field(ln.product, "barcode");
    ln.bc_lbl = rows_box->make<ui::Label>(
        Record{{"text", code.empty() ? "barkod yoxdur" : code},
               {"font", Record{{"family", "Noto Sans Mono"}, {"size", 12}}},
               {"text_color", code.empty() ? COLOR_RED : look._text()},
               {"anchor", "w"}});
    ln.bc_lbl->grid(Record{{"row", r}, {"column", 1}, {"sticky", "ew"}, {"padx", 6}});
    ln.qty_e = rows_box->make<ui::Entry>(Record{{"height", 32},
                                                {"width", 70},
                                                {"corner_radius", 8},
                                                {"justify", "right"},
                                                {"fg_color", look._bg()},
                                                {"border_color", look._border()},
                                                {"text_color", look._text()}});
    ln.qty_e->insert("0", std::to_string(ln.orig));
    ln.qty_e->grid(Record{{"row", r}, {"column", 2}, {"sticky", "ew"}, {"padx", 6}, {"pady", 4}});
    // The button carries the grid row, not an index into lines: after a row is dropped the indices
    // shift, the grid rows do not.
    auto* x = rows_box->make<ui::Button>(Record{{"text", "✕"},
                                      {"width", 32},
                                      {"height", 32},
                                      {"corner_radius", 8},
                                      {"fg_color", look._bg()},
                                      {"hover_color", look._tint(COLOR_RED, 0.25)},
                                      {"text_color", COLOR_RED},
                                      {"font", font_spec(14, true)}},
                               [this, r] { drop(r); });
    x->grid(Record{{"row", r}, {"column", 3}, {"padx", lbl_pad(2, 4)}, {"pady", 4}});
    // All four widgets of the row; one left out here would stay on screen after drop.
    ln.widgets = {name, ln.bc_lbl, ln.qty_e, x};
    lines.push_back(ln);
}

void LabelDialog::build_count_bar(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", lbl_pad(8, 0)}});
    bar->make<ui::Label>(Record{{"text", "Hamısının sayı:"}, {"font", font_spec(12, true)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    all_e = bar->make<ui::Entry>(Record{{"width", 70},
                                        {"height", 32},
                                        {"corner_radius", 8},
                                        {"justify", "center"},
                                        {"fg_color", look._bg()},
                                        {"border_color", look._border()},
                                        {"text_color", look._text()}});
    all_e->insert("0", "1");
    all_e->pack(Record{{"side", "left"}, {"padx", lbl_pad(8, 6)}});
    // Enter in the field does the same as the apply button.
    all_e->bind("<Return>", [this](const ui::Event&) {
        set_all();
        return ui::Flow::Break;
    });
    bar->make<ui::Button>(Record{{"text", "Hamısına tətbiq et"},
                                 {"width", 0},
                                 {"height", 32},
                                 {"corner_radius", 8},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER},
                                 {"font", font_spec(12, true)}},
                          [this] { set_all(); })
        ->pack(Record{{"side", "left"}, {"padx", lbl_pad(0, 6)}});
    bar->make<ui::Button>(Record{{"text", "Hamısı 1"},
                                 {"width", 0},
                                 {"height", 32},
                                 {"corner_radius", 8},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()},
                                 {"font", font_spec(12)}},
                          [this] {
                              // The field is rewritten too, so it shows the count the rows are
                              // given; set_all gets the "1" directly instead of reading it back.
                              all_e->erase("0");
                              all_e->insert("0", "1");
                              set_all("1");
                          })
        ->pack(Record{{"side", "left"}, {"padx", lbl_pad(0, 6)}});
    bar->make<ui::Button>(Record{{"text", "↺ Əvvəlki say"},
                                 {"width", 0},
                                 {"height", 32},
                                 {"corner_radius", 8},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._muted()},
                                 {"font", font_spec(12)}},
                          [this] { restore(); })
        ->pack(Record{{"side", "left"}});
}

void LabelDialog::build_actions(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", 16}});
    for (int c = 0; c < 3; ++c) bar->columnconfigure(c, Record{{"weight", 1}, {"uniform", "lblact"}});
    const auto big = [](const std::string& text, const std::string& color, const std::string& hover) {
        Record o{{"text", text}, {"height", 44}, {"corner_radius", 12}, {"font", font_spec(14, true)}, {"fg_color", color}};
        if (!hover.empty()) o["hover_color"] = hover;
        return o;
    };
    Record plain = big("Bağla", look._bg(), look._border());
    plain["text_color"] = look._text();
    plain["font"] = font_spec(13);
    // form and sheet start from plain and replace only the text, so the three quiet buttons share
    // one look. plain itself keeps "Bağla" for the last button.
    Record form = plain;
    form["text"] = "✎  Forma";
    design_btn = bar->make<ui::Button>(form, [this] { design(); });
    design_btn->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", lbl_pad(0, 4)}, {"pady", lbl_pad(0, 8)}});
    Record sheet = plain;
    sheet["text"] = "📄  A4 cennik";
    a4_btn = bar->make<ui::Button>(sheet, [this] { a4(); });
    a4_btn->grid(Record{{"row", 0}, {"column", 1}, {"columnspan", 2}, {"sticky", "ew"}, {"padx", lbl_pad(4, 0)}, {"pady", lbl_pad(0, 8)}});
    print_btn = bar->make<ui::Button>(big("🏷  Çap et", COLOR_EMERALD, COLOR_EMERALD_HOVER), [this] { do_print(); });
    print_btn->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"padx", lbl_pad(0, 4)}});
    codes_btn = bar->make<ui::Button>(big("🔢  Barkod yarat", COLOR_BLUE, ""), [this] { make_barcodes(); });
    codes_btn->grid(Record{{"row", 1}, {"column", 1}, {"sticky", "ew"}, {"padx", 4}});
    bar->make<ui::Button>(plain, [this] { close(); })
        ->grid(Record{{"row", 1}, {"column", 2}, {"sticky", "ew"}, {"padx", lbl_pad(4, 0)}});
}

void LabelDialog::close() {
    // The object ends with its window; `keep` lets it end after this call has returned.
    std::shared_ptr<LabelDialog> keep = std::move(self_);
    // With self_ moved away, the Destroy handler has nothing left to release; a second call finds
    // no window and does nothing.
    if (win && ui::window_exists(win_path_)) win->release_and_destroy();
}

void LabelDialog::say(const std::string& text, const std::string& color) {
    if (info && ui::window_exists(win_path_)) info->configure(Record{{"text", text}, {"text_color", color}});
}

// The menu gives back only its caption, so the key is looked up among the pairs put there; an
// unknown caption gives an empty kind.
std::string LabelDialog::kind_key() const {
    const std::string text = kind_menu ? kind_menu->get() : "";
    for (const auto& [key, shown] : kinds)
        if (shown == text) return key;
    return "";
}

void LabelDialog::on_kind(const std::string& v) {
    std::string k;
    for (const auto& [key, shown] : kinds)
        if (shown == v) k = key;
    // For these three kinds "30×20 mm" turns into "58×40 mm", while a size outside SMALL_SIZES
    // stays. Going back to another kind does not bring the small size back.
    if (k != "price" && k != "weight" && k != "geyim") return;
    if (std::find(SMALL_SIZES.begin(), SMALL_SIZES.end(), size_menu->get()) != SMALL_SIZES.end())
        size_menu->set("58×40 mm");
}

// Runs only from design, a4 and do_print, so closing the dialog drops menu changes made since the
// last of these. A store error part way leaves the earlier keys written and stops the action that
// called it.
void LabelDialog::save_cfg() {
    const auto [w, h] = split_label_size(size_menu->get());
    ctx_._set_meta("label_printer", printer_menu->get() == NO_PRINTER ? "" : printer_menu->get());
    ctx_._set_meta("label_lang", lang_menu->get());
    ctx_._set_meta("label_w", w);
    ctx_._set_meta("label_h", h);
    ctx_._set_meta("label_kind", kind_key());
}

std::vector<LabelRowInput> LabelDialog::row_inputs() const {
    std::vector<LabelRowInput> rows;
    rows.reserve(lines.size());
    // The count is passed on as typed, with no check here, so an entry may hold anything until an
    // action is started.
    for (const LabelDialogRow& ln : lines) rows.push_back({ln.product, ln.qty_e->get()});
    return rows;
}

CollectedLabels LabelDialog::collect() const {
    // Changes nothing in the dialog. Shop name and date are read anew on each call, so a dialog
    // left open past midnight gets the new day.
    return collect_labels(row_inputs(), kind_key(), text_of(ctx_._get_meta("business_name", "")),
                          day_text(local_today()), hooks_);
}

void LabelDialog::design() {
    // The designer reads its settings from the store, so the size and kind chosen in the menus
    // must be there before it opens.
    save_cfg();
    // The first collected label becomes the sample; when there is none, a null record makes the
    // designer use its own.
    const Records items = collect().items;
    std::weak_ptr<LabelDialog> self = self_;
    LabelDesigner::_label_designer(ctx_, items.empty() ? Record() : items.front(), [self] {
        auto d = self.lock();
        if (!d || !ui::window_exists(d->win_path_)) return;
        // The designer may have stored another size. Without this the menu would keep the old one,
        // and the next save_cfg would write it back over the designer's.
        d->size_menu->set(label_size_text(_label_cfg(d->ctx_)));
    });
}

void LabelDialog::a4() {
    const Records tags = tag_items(row_inputs(), text_of(ctx_._get_meta("business_name", "")),
                                   day_text(local_today()), hooks_);
    if (tags.empty()) {
        say("Çap ediləcək cennik yoxdur.", COLOR_RED);
        return;
    }
    save_cfg();
    A4TagsWindow::_a4_tags_window(ctx_, win, tags);
}

void LabelDialog::set_all(const std::optional<std::string>& v) {
    // A value passed in wins over the field. An unusable count leaves every row as it was and only
    // puts up the message.
    const std::optional<long long> n = typed_label_count(v ? *v : all_e->get());
    if (!n) {
        if (info) info->configure(Record{{"text", "Say 1 və ya çox olmalıdır."}});
        return;
    }
    for (LabelDialogRow& ln : lines) {
        ln.qty_e->erase("0");
        ln.qty_e->insert("0", std::to_string(*n));
    }
    if (info) info->configure(Record{{"text", ""}});
}

void LabelDialog::restore() {
    // Only the rows still in the list are set back; a dropped one does not return, and the
    // count-for-all field is not touched.
    for (LabelDialogRow& ln : lines) {
        ln.qty_e->erase("0");
        ln.qty_e->insert("0", std::to_string(ln.orig));
    }
}

void LabelDialog::drop(int row) {
    // Dropping row 2 of 1, 2, 3 leaves lines with 1 and 3: the button of row 3 still finds its
    // entry, now at index 1. A row already gone changes nothing.
    const auto it = std::find_if(lines.begin(), lines.end(), [row](const LabelDialogRow& ln) { return ln.grid_row == row; });
    if (it == lines.end()) return;
    // Copied out first, because erase invalidates the iterator. The entry leaves lines before its
    // widgets are destroyed, so lines does not hold pointers to dead widgets.
    const std::vector<ui::Widget*> gone = it->widgets;
    lines.erase(it);
    for (ui::Widget* w : gone) w->destroy();
    if (lines.empty())
        say("Siyahı boşdur.", COLOR_AMBER);
    else
        say("Siyahıda " + std::to_string(lines.size()) + " mal qaldı.", ctx_.look()._muted());
}

void LabelDialog::make_barcodes() {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    std::vector<Record*> products;
    // The pointers lead into lines, so no row may be added or removed until give_barcodes returns.
    // Each line is passed in order, which makes the index it hands back an index into lines.
    for (LabelDialogRow& ln : lines) products.push_back(&ln.product);
    const std::string text_color = ctx_.look()._text();
    const int n = give_barcodes(*store, products, [this, &text_color](std::size_t i) {
        LabelDialogRow& ln = lines[i];
        // Runs after each stored code, so a failure half way leaves the finished rows showing
        // their new barcode. The colour is set as well, because the label was red while it said
        // "barkod yoxdur".
        ln.bc_lbl->configure(Record{{"text", field(ln.product, "barcode")}, {"text_color", text_color}});
    });
    say(n > 0 ? std::to_string(n) + " məhsula barkod yaradıldı." : "Barkodu olmayan məhsul yoxdur.", COLOR_EMERALD);
}

void LabelDialog::do_print() {
    if (job_) return;  // one job at a time
    const CollectedLabels got = collect();
    // One product with something missing stops the whole print, so a partial list is not sent.
    if (!got.missing.empty()) {
        say(missing_message(got.missing, kind_key() == "weight"), COLOR_RED);
        return;
    }
    if (got.items.empty()) {
        say("Çap ediləcək etiket yoxdur.", COLOR_RED);
        return;
    }
    // really_print reads the settings again through _label_cfg, so they have to be stored before
    // the preview opens.
    save_cfg();
    std::weak_ptr<LabelDialog> self = self_;
    // The list is fixed here: the labels printed are those handed to the preview, even if counts
    // change while it is open.
    const Records out = got.items;
    LabelPreviewWindow::_label_preview(ctx_, win, out, [self, out] {
        if (auto d = self.lock()) d->really_print(out);
    });
}

void LabelDialog::really_print(const Records& out) {
    // Checked again, because the preview's answer comes later than the check in do_print and
    // another job may have begun by then.
    if (job_) return;
    platform::Spooler* spooler = ctx_.os().spooler;
    const Record cfg = _label_cfg(ctx_);
    if (!spooler) {
        say("Printer xidməti yoxdur.", COLOR_RED);
        return;
    }
    // Disabled only after the spooler check, so the early return above leaves the button usable;
    // job_done enables it again.
    print_btn->configure(Record{{"state", "disabled"}});
    say("Etiketlər printerə göndərilir…", ctx_.look()._muted());
    const devices::LayoutChooser layouts = label_layouts();
    // The worker gets the list, the settings and the layout chooser by capture and does not touch
    // the dialog or the settings store, which belong to the window thread.
    job_ = std::make_shared<BackgroundJob>([out, cfg, layouts, spooler]() -> Record {
        try {
            devices::print_labels(out, cfg, layouts, *spooler);
            return Record{{"ok", true}};
        } catch (const devices::LabelError& e) {
            return Record{{"label_error", e.what()}};
        }
    });
    wait_for_job(out);
}

void LabelDialog::wait_for_job(Records out) {
    std::weak_ptr<LabelDialog> self = self_;
    when_job_ends(*win, job_, [self, out = std::move(out)](const Record& result) {
        auto d = self.lock();
        // A closed dialog no longer locks, and without job_ no result is awaited; in both cases
        // the result is dropped.
        if (!d || !d->job_) return;
        d->job_.reset();
        d->job_done(result, out);
    }, JOB_POLL_MS);
}

void LabelDialog::job_done(const Record& result, const Records& out) {
    print_btn->configure(Record{{"state", "normal"}});
    // After a failure of either kind the dialog stays open with its rows and the button enabled,
    // so the user can try again; only success starts the closing timer.
    if (const std::string e = field(result, "label_error"); !e.empty()) {
        say(e, COLOR_RED);
        return;
    }
    if (const std::string e = field(result, "err"); !e.empty()) {
        say("Etiketləri çapa göndərmək alınmadı:\n" + e, COLOR_RED);
        return;
    }
    say(sent_message(label_total(out)), COLOR_EMERALD);
    // Weak, since the user may close the dialog within the 1.2 seconds; the timer then finds
    // nothing to close.
    std::weak_ptr<LabelDialog> self = self_;
    win->after(CLOSE_AFTER_MS, [self] {
        if (auto d = self.lock()) d->close();
    });
}

}  // namespace varokan::app
