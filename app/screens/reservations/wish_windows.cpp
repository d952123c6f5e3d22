/*
 * Lets the till record a wish for goods and, in a second window, lists the recorded wishes and
 * deletes them. Each window object keeps itself alive through self_, set before build() hooks up
 * callbacks that capture a bare this; close() passes self_ to end_window together with the window.
 * The entry dialog closes after saving only if the store accepts the texts. The list window reads
 * its rows from the store again after a deletion, and both write their audit entry only once the
 * store has taken the change.
 */
#include "app/screens/reservations/wish_windows.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/reservations/reservation_texts.h"
#include "app/screens/reservations/window_frame.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int ADD_GRAB_MS = 100, LIST_GRAB_MS = 120, REFOCUS_AFTER_MS = 80;
constexpr size_t FLASH_NAME_CHARS = 40;
const char* const LIST_TITLE = "Müştəri sorğuları";

// The order must match the five values fill() puts into a row, since those carry no column keys.
ColumnDefs wish_columns() {
    return {{"n", "Mal", 260, "w", true},
            {"t", "Soruşulub", 80, "center", false},
            {"q", "Qeyd", 220, "w", false},
            {"l", "Son dəfə", 120, "center", false},
            {"u", "Kim yazıb", 110, "w", false}};
}

}  // namespace

// ---- the entry dialog ----

std::weak_ptr<WishAddDialog> WishAddDialog::last;

std::shared_ptr<WishAddDialog> WishAddDialog::open(AppContext& ctx, const std::string& search,
                                                   ReservationServices services) {
    std::shared_ptr<WishAddDialog> d(new WishAddDialog(ctx, std::move(services)));
    // The dialog now owns itself, so the caller may drop the returned pointer while the window
    // stands; last is weak and keeps nothing alive.
    d->self_ = d;
    last = d;
    d->build(search);
    return d;
}

void WishAddDialog::build(const std::string& search) {
    Look& look = ctx_.look();
    const WindowFrame frame = open_window_frame(ctx_, "Müştəri sorğusu", 14);
    win = frame.win;
    win->resizable(false, false);
    win->protocol_close([this] { close(); });
    ui::Frame* card = frame.card;
    card->make<ui::Label>(Record{{"text", "📝  Müştəri nə istəyir?"}, {"font", font_spec(16, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({14, 2})}});
    card->make<ui::Label>(Record{{"text", "Kassada olmayan malı yazın — Admin siyahıda görəcək."},
                                 {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"},
                                 {"justify", "left"}, {"wraplength", 380}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}});
    name = card->make<ui::Entry>(Record{{"placeholder_text", "malın adı (məs. Coca-Cola 1 L)"}, {"height", 42},
                                        {"corner_radius", 10}, {"font", font_spec(15)}});
    name->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({10, 6})}});
    // wish_prefill decides whether the till's search text becomes the name; an empty result leaves
    // the placeholder showing. Otherwise the placeholder goes first, so the two do not mix.
    if (const std::string first = wish_prefill(search); !first.empty()) {
        name->remove_placeholder();
        name->insert("0", first);
    }
    note = card->make<ui::Entry>(Record{{"placeholder_text", "qeyd: neçə ədəd, müştərinin telefonu və s. (boş da ola bilər)"},
                                        {"height", 38}, {"corner_radius", 10}, {"font", font_spec(13)}});
    note->pack(Record{{"fill", "x"}, {"padx", 16}});
    error = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_RED},
                                         {"anchor", "w"}});
    error->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({4, 0})}});
    save = card->make<ui::Button>(Record{{"text", "Yadda saxla (Enter)"}, {"height", 40}, {"corner_radius", 10},
                                         {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                                  [this] { ok(); });
    save->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({6, 14})}});
    ui::Entry* next = note;
    // Enter walks through the form, from the name to the note and from there to ok(). The pointer
    // is captured by value because next ends with build().
    name->bind("<Return>", [next](const ui::Event&) {
        next->focus();
        return ui::Flow::Break;
    });
    note->bind("<Return>", [this](const ui::Event&) {
        ok();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    // 440 × 270, taller only when the texts wrap to more lines than that holds.
    ui::Tk::get().update_idletasks();
    // Without update_idletasks above, Tk might not have laid out the wrapped texts yet. The
    // requested height is divided by the scaling to match the unscaled 440 and 270. At 1.5, 420
    // gives 280 + 20 = 300; 330 gives 220 + 20 = 240, so the minimum of 270 holds.
    const double scale = win->scaling_factor() > 0 ? win->scaling_factor() : 1.0;
    DialogKit::_center_dialog(win, 440, std::max(270, static_cast<int>(std::ceil(card->req_height() / scale)) + 20));
    grab_after(win, ADD_GRAB_MS, name);
}

// The store judges the texts and gets them as typed; a ValidationError puts its message on the
// error label and leaves the dialog open for another try. The trimmed name serves just the audit
// entry and the flash.
void WishAddDialog::ok() {
    const std::string item = trim(name->get());
    StoreInterface& store = *ctx_.shop_store();
    try {
        store.wish_add(name->get(), note->get());
    } catch (const ValidationError& e) {
        error->configure(Record{{"text", e.what()}});
        return;
    }
    store.audit("Müştəri sorğusu", item);
    // Copied before close(), which gives up self_ and may end this object; after that call only
    // locals such as item and flash may be used.
    const auto flash = services_.flash;
    close();
    if (flash) flash("📝 Qeyd olundu: " + cut_chars(item, FLASH_NAME_CHARS), COLOR_EMERALD);
}

void WishAddDialog::close() {
    if (!win) return;
    // However the dialog goes, the till search gets the focus back once, a moment later.
    const std::function<void()> refocus = services_.refocus;
    // The timer is set on the root window and holds a copy of refocus instead of this, because it
    // fires after the dialog has been closed.
    ctx_.tables().root().after(REFOCUS_AFTER_MS, [refocus] {
        if (refocus) refocus();
    });
    end_window(win, self_);
}

// ---- the list window ----

std::weak_ptr<WishListWindow> WishListWindow::last;

std::shared_ptr<WishListWindow> WishListWindow::open(AppContext& ctx) {
    std::shared_ptr<WishListWindow> w(new WishListWindow(ctx));
    w->self_ = w;
    last = w;
    w->build();
    return w;
}

void WishListWindow::build() {
    Look& look = ctx_.look();
    const WindowFrame frame = open_window_frame(ctx_, LIST_TITLE, 14);
    win = frame.win;
    win->protocol_close([this] { close(); });
    ui::Frame* card = frame.card;
    card->make<ui::Label>(Record{{"text", "📝  Müştəri sorğuları — olmayan mallar"}, {"font", font_spec(17, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({14, 2})}});
    card->make<ui::Label>(
            Record{{"text", "Çox soruşulan yuxarıdadır. Mal gələndə seçib «Gəldi — sil» basın (Ctrl / Shift — bir neçəsi)."},
                   {"font", font_spec(12)}, {"text_color", look._muted()}, {"wraplength", 800}, {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}});
    // The button bar is packed before the table because Tk's packer hands out space in packing
    // order: in a small window the table could otherwise squeeze the buttons out.
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 16}, {"pady", Record::array({0, 14})}});
    // The mode "extended" lets Ctrl and Shift select several rows. tree must be set before fill()
    // runs at the end of build().
    auto [holder, table] = ctx_.tables()._fast_table(card, wish_columns(), "extended");
    holder->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 10}});
    tree = table;
    const Record plain{{"height", 38}, {"fg_color", look._bg()}, {"hover_color", look._border()},
                       {"text_color", look._text()}};
    Record close_look = plain;
    close_look["text"] = "Bağla";
    close_look["width"] = 110;
    close_button = bar->make<ui::Button>(close_look, [this] { close(); });
    close_button->pack(Record{{"side", "left"}});
    Record export_look = plain;
    export_look["text"] = "📥  Excel";
    export_look["width"] = 100;
    export_button = bar->make<ui::Button>(export_look, [this] { excel(); });
    export_button->pack(Record{{"side", "left"}, {"padx", 8}});
    delete_button = bar->make<ui::Button>(Record{{"text", "✓  Gəldi — sil"}, {"width", 150}, {"height", 38},
                                                 {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER},
                                                 {"font", font_spec(13, true)}},
                                          [this] { delete_selected(); });
    delete_button->pack(Record{{"side", "right"}});
    tree->bind("<Delete>", [this](const ui::Event&) {
        delete_selected();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    fill();
    DialogKit::_center_dialog(win, 860, 560);
    grab_after(win, LIST_GRAB_MS);
}

// Loads the store's current wishes in the order wish_list returns them; nothing is sorted here.
void WishListWindow::fill() {
    std::vector<TableRow> rows;
    for (const Record& e : ctx_.shop_store()->wish_list()) {
        TableRow row;
        // The store's id serves as the row id, so delete_selected() can hand the selection
        // straight back to the store.
        row.iid = text_of(member(e, "id"));
        // Made an integer because std::to_string on a double would print 3 as 3.000000.
        const int64_t times = static_cast<int64_t>(number_of(member(e, "times")));
        row.values = Record::array({field(e, "name"), std::to_string(times) + " dəfə", field(e, "note"),
                                    wish_time_cell(field(e, "last_at")), field(e, "by_user")});
        // A count of 2 stays plain; from 3 on the row gets the amber tag.
        if (times >= 3) row.tags = {"amber"};
        rows.push_back(std::move(row));
    }
    TableKit::_tree_fill(*tree, rows);
}

// Serves both the button and the Delete key, and does nothing without a selection. The count is
// taken once, up front, so the question and the audit entry give the same number.
void WishListWindow::delete_selected() {
    const Texts chosen = tree->selection();
    if (chosen.empty()) return;
    const std::string n = std::to_string(chosen.size());
    if (!ctx_.dialogs().over(win).ask_yes_no(LIST_TITLE, n + " sorğu silinsin?")) return;
    Record ids = Record::array();
    for (const std::string& id : chosen) ids.push_back(id);
    StoreInterface& store = *ctx_.shop_store();
    try {
        store.wish_delete(ids);
    } catch (const PermissionError& e) {
        // A refusal for lack of permission is shown and ends the action, so neither the audit
        // entry nor the refill follows; other exceptions pass to the caller.
        ctx_.dialogs().over(win).warning(LIST_TITLE, e.what());
        return;
    }
    store.audit("Müştəri sorğusu silindi", n + " sətir");
    fill();
}

void WishListWindow::close() { end_window(win, self_); }

void WishListWindow::excel() { ctx_.tables()._tree_excel(*tree, LIST_TITLE, win); }

}  // namespace varokan::app
