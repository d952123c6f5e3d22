/*
 * Brings a completed receipt back into the receiving form for correction and lets the user leave
 * it unchanged. ReceiptEditOpener checks the right, the status and the products, puts a copy of
 * the receipt into edit.waiting and shows the screen. When the form is loaded, _recv_form_loaded
 * has ReceiptEditForm::take_over turn that copy into edit.editing, the amber bar, the header and
 * the lines. The two sides meet only in the shared ReceivingState, which the opener reads
 * afterwards to see whether the edit really opened. A signature taken right after loading later
 * tells whether cancelling would lose changes.
 */
#include "app/screens/receiving/receipt_editing.h"
#include "app/screens/receiving/receiving_tabs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/kits/form_keys.h"
#include "app/kits/text_format.h"
#include "app/lifecycle/error_log.h"
#include "app/look/colors.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/receipt_drafts.h"
#include "app/screens/receiving/receipt_form.h"
#include "app/screens/receiving/line_values.h"
#include "app/screens/receiving/receipt_supplier.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/shell/screen_memory.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

const char* const EDIT_TITLE = "Qaimə";
constexpr std::size_t NAMES_SHOWN = 8;
constexpr std::size_t LEFT_OUT_SHOWN = 10;
constexpr int LEFT_OUT_WARNING_MS = 300;


// The name is taken from the receipt's own line, since the product itself may be deleted; "?"
// keeps a bullet in the messages from being blank.
std::string stored_name(const Record& line) {
    const std::string name = text_of(member(line, "name"));
    return name.empty() ? "?" : name;
}

// A stored figure written out in full: a cost keeps every decimal the store keeps (a cost
// worked out from a line total, 10.00 for 3000 units, must give that total back), quantities
// their three, with no digit cut and no trailing zeros.
std::string figure(const Record& v) { return exact_num(number_of(v)); }

// A number of the form as the signature compares it: 1,5 and 1.5 alike, empty as 0, to the
// ten decimals a line cost is stored with.
std::string sig_number(const std::string& text) {
    return exact_num(round_places(_num(text, 0.0).value_or(0.0), 10));
}

std::string edit_entry_text(ui::Entry* e) { return e ? e->get() : std::string(); }

// An empty text still clears the box, so nothing shown there before survives.
void edit_put_text(ui::Entry* e, const std::string& text) {
    e->remove_placeholder();
    e->erase("0", "end");
    if (!text.empty()) e->insert("0", text);
}

}  // namespace

// ----- Opening -----

ReceiptEditOpener::ReceiptEditOpener(AppContext& ctx, std::function<void()> show)
    : ctx_(ctx), show_(std::move(show)) {
    // Without a way to show the screen, the opener navigates to it. The receiving screen passes
    // its own function, which shows the tab named in the state.
    if (!show_) show_ = [&ctx] { ctx._navigate("receiving"); };
}

// The copy holds what the form needs, so the later steps do not read the receipt from the store
// again. The supplier's name in `supplier_row` wins over the one written on the receipt, so a
// renamed supplier appears under the new name.
Record ReceiptEditOpener::edit_record(const Record& rec, const Record& supplier_row) {
    std::string supplier = text_of(member(supplier_row, "name"));
    if (supplier.empty()) supplier = text_of(member(rec, "supplier"));
    Record lines = Record::array();
    for (const Record& ln : member(rec, "items"))
        lines.push_back(Record{{"product_id", text_of(member(ln, "product_id"))},
                               {"name", text_of(member(ln, "name"))},
                               {"quantity", member(ln, "quantity")},
                               {"cost", member(ln, "cost")},
                               {"sale_price", member(ln, "sale_price")},
                               {"gift", member(ln, "gift").is_null() ? Record(0) : member(ln, "gift")}});
    // A missing id and an empty one both become null, which leaves a single "no supplier" case.
    const Record& sid = member(rec, "supplier_id");
    return Record{{"edit_id", text_of(member(rec, "id"))},
                  {"created_at", text_of(member(rec, "created_at"))},
                  {"supplier_id", sid.is_null() || sid == "" ? Record() : sid},
                  {"supplier", supplier},
                  {"invoice_no", text_of(member(rec, "invoice_no"))},
                  {"note", text_of(member(rec, "note"))},
                  {"paid", member(rec, "paid").is_null() ? Record(0) : member(rec, "paid")},
                  {"location", text_of(member(rec, "location"))},
                  {"total", member(rec, "total").is_null() ? Record(0) : member(rec, "total")},
                  {"lines", lines}};
}

ReceivingLines ReceiptEditOpener::_recv_draft_lines(const Record&, const Record& ln, const Record& p) {
    ReceivingLine line;
    line.product = p;
    line.qty = figure(member(ln, "quantity"));
    const Record& sale = member(ln, "sale_price");
    line.cost = figure(member(ln, "cost"));
    line.price = number_of(sale) == 0 ? figure(member(p, "price")) : figure(sale);
    line.gift = number_of(member(ln, "gift")) != 0 ? figure(member(ln, "gift")) : "0";
    return {line};
}

// Each check that can refuse comes before the first change to the shared state, so a refusal or a
// "no" leaves the receipt being entered as it was.
void ReceiptEditOpener::_recv_edit_open(const std::string& rid) {
    Dialogs& ask = ctx_.dialogs();
    if (!ctx_._perm("recv_edit")) {
        ask.info(EDIT_TITLE, "Qaiməni düzəltməyə hüququnuz yoxdur — Admin İstifadəçilər bölməsində "
                        "\"Qaiməni düzəltmək\" hüququ verə bilər.");
        return;
    }
    StoreInterface* store = ctx_.shop_store();
    const Record rec = store ? store->get_receipt(rid) : Record();
    // Without a store the record is null and is refused here too, so the code below may use
    // `store` unchecked.
    if (!rec.is_object() || text_of(member(rec, "status")) != "completed") {
        ask.info(EDIT_TITLE, "Ləğv edilmiş / düzəldilmiş qaiməni düzəltmək olmaz.");
        return;
    }
    ReceivingState& st = ctx_.memory().recv;
    const bool had_lines = !st.recv_lines.empty();
    if (had_lines && !may_replace_lines()) return;
    if (!products_ready(rec)) return;
    const Record& sid = member(rec, "supplier_id");
    const Record supplier_row = sid.is_null() || sid == "" ? Record() : store->get_supplier(sid);
    st.edit.waiting = edit_record(rec, supplier_row);
    // The stored draft goes with the lines, or the receipt just given up would return at the next
    // empty form. With no lines in memory a stored draft is left alone and can still be restored
    // later.
    if (had_lines) ReceiptDrafts::drop_saved(ctx_);
    // The receipt being entered gives way to the edit, the header typed for it with it.
    st.recv_lines.clear();
    st.typed_header = HeaderTexts{};
    st.recv_tab = NEW_TAB;
    show_();
    // This test expects show_() to load the form before it returns: by then take_over must have
    // opened the edit and filled the lines.
    const bool opened = ctx_.view_now() == "receiving" && st.recv_tab == NEW_TAB && st.edit.open() &&
                        !st.recv_lines.empty();
    if (!opened) report_not_opened(rec);
}

bool ReceiptEditOpener::may_replace_lines() {
    const std::size_t n = ctx_.memory().recv.recv_lines.size();
    // Elsewhere the user does not see those lines: the question names them.
    const std::string question =
        ctx_.view_now() == "receiving"
            ? "Ekrandakı doldurulmuş qaimə silinəcək. Davam edilsin?"
            : "Mal qəbulunda təsdiqlənməmiş qaimə var (" + std::to_string(n) +
                  " mal). Düzəliş üçün onun sətirləri silinəcək. Davam edilsin?";
    return ctx_.dialogs().ask_yes_no(EDIT_TITLE, question);
}

// Sorts the receipt's lines by product into active, archived and gone. A single gone product
// refuses the edit before the archive question, so nothing is restored for an edit that cannot
// open. The caller has already read the receipt from the store, so the store is not null here.
bool ReceiptEditOpener::products_ready(const Record& rec) {
    StoreInterface* store = ctx_.shop_store();
    std::set<std::string> active;
    if (const ProductList list = store->products())
        for (const Record& p : *list) active.insert(text_of(member(p, "id")));
    std::map<std::string, Record> archived;
    try {
        for (const Record& p : store->archived_products()) archived[text_of(member(p, "id"))] = p;
    } catch (const std::exception&) {
        archived.clear();  // every missing product then counts as gone
    }
    Texts gone, kept_names, kept_ids;
    for (const Record& ln : member(rec, "items")) {
        const std::string pid = text_of(member(ln, "product_id"));
        if (active.count(pid)) continue;
        if (archived.count(pid)) {
            kept_names.push_back(stored_name(ln));
            kept_ids.push_back(pid);
        } else {
            gone.push_back(stored_name(ln));
        }
    }
    Dialogs& ask = ctx_.dialogs();
    if (!gone.empty()) {
        ask.warning(EDIT_TITLE, "Bu qaimənin " + std::to_string(gone.size()) + " malı proqramdan tam silinib:\n• " +
                               bullet_names(gone, NAMES_SHOWN) +
                               "\n\nQaiməni düzəltmək olmaz — lazımdırsa ləğv edib yenisini yazın.");
        return false;
    }
    if (kept_ids.empty()) return true;
    if (!ask.ask_yes_no(EDIT_TITLE, "Bu qaimənin " + std::to_string(kept_ids.size()) + " malı arxivdədir:\n• " +
                                   bullet_names(kept_names, NAMES_SHOWN) +
                                   "\n\nDüzəliş üçün bu mallar arxivdən qaytarılsın?"))
        return false;
    Record ids = Record::array();
    for (const std::string& id : kept_ids) ids.push_back(id);
    const auto [restored, failures] = store->restore_products(ids);
    // The pages kept between visits still show the restored goods as archived.
    if (restored > 0) ctx_._invalidate_views();
    // Some goods may have been restored and others not. One failure refuses the edit, but the
    // goods already brought back stay active.
    if (!failures.empty()) {
        ask.warning(EDIT_TITLE, "Bəzi mallar arxivdən qaytarılmadı:\n• " + bullet_names(failures, NAMES_SHOWN) +
                               "\n\nQaimə düzəlişə açılmadı.");
        return false;
    }
    return true;
}

// The state text shows how far the opening got: "draft=True" means the copy still waits and
// take_over never took it, while "editing=True" with "lines=0" means the edit opened but none of
// its lines was loaded.
void ReceiptEditOpener::report_not_opened(const Record& rec) {
    const ReceivingState& st = ctx_.memory().recv;
    const std::string state = "view=" + ctx_.view_now() + " tab=" + st.recv_tab +
                              " editing=" + (st.edit.open() ? "True" : "False") +
                              " lines=" + std::to_string(st.recv_lines.size()) +
                              " draft=" + (st.edit.waiting.is_null() ? "False" : "True") +
                              " items=" + std::to_string(member(rec, "items").size());
    try {
        // A file stream that fails to open throws nothing by default: the writes are simply lost
        // and the warning still follows.
        std::ofstream log(error_log_path(), std::ios::app | std::ios::binary);
        log << "\n" << format_local(now(), "%Y-%m-%d %H:%M:%S") << "  " << app_version(ctx_.mode())
            << "  qaimə düzəlişi açılmadı: " << state << "\n";
    } catch (const std::exception&) {
        // The warning below tells the same.
    }
    ctx_.dialogs().warning(EDIT_TITLE, "Qaimə düzəlişə tam açılmadı.\n\n" + state +
                                      "\n\nBu pəncərənin şəklini Varokan dəstəyinə göndərin.");
}

// ----- The form's side -----

ReceiptEditForm::ReceiptEditForm(AppContext& ctx, ReceivingState& state, ReceiptFormWidgets& form,
                                 SupplierChoice& supplier, std::function<void()> rebuild)
    : ctx_(ctx), state_(state), form_(form), supplier_(supplier), rebuild_(std::move(rebuild)) {}

// Returns whether an edit is open. A new copy sets up everything; when the form is rebuilt during
// an edit there is none, so the bar and the header are filled again from the kept "hdr", while the
// lines and the signature stay as they are.
bool ReceiptEditForm::take_over() {
    EditMemory& edit = state_.edit;
    // Taking the copy also empties the slot, so a later rebuild cannot load the same lines over
    // the user's changes.
    Record handed = std::exchange(edit.waiting, Record());
    if (!handed.is_null()) {
        const std::string id = text_of(member(handed, "edit_id"));
        const std::string no = text_of(member(handed, "invoice_no"));
        // A receipt without an invoice number is named by the first eight characters of its id in
        // capitals: "a1b2c3d4-e5f6" shows as "A1B2C3D4". A copy without an id opens no edit.
        edit.editing = id.empty() ? Record()
                                  : Record{{"id", id},
                                           {"no", no.empty() ? upper_ascii(cut_chars(id, 8)) : no},
                                           {"created_at", text_of(member(handed, "created_at"))},
                                           {"hdr", handed}};
        edit.sig.reset();
    }
    if (!edit.open()) return false;
    edit_bar();
    fill_header(handed.is_null() ? edit.editing["hdr"] : handed);
    if (!handed.is_null()) {
        load_lines(handed);
        // Taken only after the header and the lines are in place; any earlier, the loaded values
        // themselves would count as the user's changes.
        edit.sig = _recv_sig();
    }
    return true;
}

void ReceiptEditForm::edit_bar() {
    if (!form_.confirm_btn) return;
    const Record& editing = state_.edit.editing;
    std::string text = "✎  DÜZƏLİŞ: qaimə № " + text_of(editing["no"]);
    const std::string at = text_of(editing["created_at"]);
    if (iso_day_prefix(at)) text += "  (" + dmy_text(at) + ")";
    // Its own row over the bottom bar: beside the totals and the buttons it has no room on
    // a 1366 pixel screen.
    // Packed next after the bottom bar, so that it has its room before the table takes the rest.
    ui::Widget* footer = form_.confirm_btn->parent();
    auto* bar = footer->parent()->make<ui::Frame>(Record{{"fg_color", COLOR_AMBER}, {"corner_radius", 10}});
    bar->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"after", footer->outer()}, {"pady", Record::array({10, 0})}});
    bar->make<ui::Label>(Record{{"text", text}, {"font", font_spec(13, true)}, {"text_color", "white"}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({12, 8})}, {"pady", 8}});
    bar->make<ui::Button>(Record{{"text", "Bağla (Esc)"},
                                 {"width", 96},
                                 {"height", 28},
                                 {"corner_radius", 8},
                                 {"fg_color", "white"},
                                 {"hover_color", "#fde68a"},
                                 {"text_color", "#92400e"}},
                          // The bar goes with the rebuild: after this click has ended.
                          [this, bar] { bar->after_idle([this] { _recv_edit_cancel(); }); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
    form_.confirm_btn->configure(
        Record{{"text", "✓  Düzəlişi təsdiqlə"}, {"fg_color", COLOR_AMBER}, {"hover_color", "#d97706"}});
}

// Fills the header boxes from the copy; parts that this form does not have are passed over.
void ReceiptEditForm::fill_header(const Record& hdr) {
    const std::string supplier = text_of(member(hdr, "supplier"));
    if (!supplier.empty() && form_.supplier_e) {
        edit_put_text(form_.supplier_e, supplier);
        supplier_._recv_supplier_changed();
    }
    if (form_.invoice) {
        // Tk ignores inserting and deleting in a disabled entry, so the box is opened for the
        // change and closed again.
        form_.invoice->configure(Record{{"state", "normal"}});
        edit_put_text(form_.invoice, text_of(member(hdr, "invoice_no")));
        form_.invoice->configure(Record{{"state", "disabled"}});
    }
    const Record& loc = member(hdr, "location");
    if (form_.loc_switch && !loc.is_null()) {
        // Each text other than "wh", the empty one included, selects the shop.
        form_.loc = text_of(loc) == "wh" ? ReceiptForm::LOC_WAREHOUSE : ReceiptForm::LOC_SHOP;
        form_.loc_switch->set(form_.loc);
    }
    if (form_.note) edit_put_text(form_.note, text_of(member(hdr, "note")));
    const Record& paid = member(hdr, "paid");
    // A paid sum of 0 is shown as an empty box; the signature reads both as 0, so this makes no
    // difference to it.
    if (form_.paid) edit_put_text(form_.paid, number_of(paid) != 0 ? num_txt(paid) : "");
}

// Builds the form's lines from the copy with the products as they are now. The list is read afresh
// because products_ready may just have brought goods back from the archive. A line whose product
// is still not active is left out and named in a warning.
void ReceiptEditForm::load_lines(const Record& hdr) {
    std::map<std::string, const Record*> active;
    const ProductList list = ctx_.shop_store() ? ctx_.shop_store()->products() : nullptr;
    if (list)
        for (const Record& p : *list) active[text_of(member(p, "id"))] = &p;
    state_.recv_lines.clear();
    Texts left_out;
    for (const Record& ln : member(hdr, "lines")) {
        auto found = active.find(text_of(member(ln, "product_id")));
        if (found == active.end()) {
            left_out.push_back(stored_name(ln));
            continue;
        }
        for (ReceivingLine& line : ReceiptEditOpener::_recv_draft_lines(hdr, ln, *found->second))
            state_.recv_lines.push_back(std::move(line));
    }
    if (left_out.empty() || !form_.confirm_btn) return;
    const std::string text = std::to_string(left_out.size()) +
                             " sətir yüklənmədi (mal silinib və ya arxivdədir):\n• " + bullet_names(left_out, LEFT_OUT_SHOWN);
    Dialogs& ask = ctx_.dialogs();
    // The box opens from the event loop, after the loading has returned, and not in the middle of
    // it.
    form_.confirm_btn->after(LEFT_OUT_WARNING_MS, [&ask, text] { ask.warning(EDIT_TITLE, text); });
}

// Describes the form's content as one text for comparing. Numbers are normalised, so retyping "5"
// as "5.0" is no change, while the order of the lines does count. The invoice number is not
// included, as its box is disabled during an edit. None means that the form is gone or could not
// be read.
std::optional<std::string> ReceiptEditForm::_recv_sig() const {
    try {
        if (!form_.paid || !ui::window_exists(form_.paid->path())) return std::nullopt;
        Record lines = Record::array();
        const Edition& edition = ctx_.edition();
        for (const ReceivingLine& ln : state_.recv_lines) {
            // The edition receives the raw texts and adds its own part to each line's entry, so
            // values that only an edition knows can count as changes too.
            const Record fields{{"qty", ln.qty}, {"cost", ln.cost}, {"price", ln.price}, {"gift", ln.gift}};
            lines.push_back(Record::array({text_of(member(ln.product, "id")), sig_number(ln.qty), sig_number(ln.cost),
                                           sig_number(ln.price), sig_number(ln.gift),
                                           edition._recv_sig_extra(fields)}));
        }
        const Record sig = Record::array({lines, trim(edit_entry_text(form_.supplier_e)), trim(edit_entry_text(form_.note)),
                                          sig_number(edit_entry_text(form_.paid)), form_.loc_switch ? form_.loc : ""});
        return sig.dump();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A signature missing on either side counts as a change: the user is then asked once too often
// instead of losing work without a question.
bool ReceiptEditForm::_recv_edit_changed() const {
    const std::optional<std::string>& taken = state_.edit.sig;
    if (!taken) return true;
    const std::optional<std::string> now_sig = _recv_sig();
    return !now_sig || *now_sig != *taken;
}

// Leaves the edit without writing to the store, so the receipt stays as it was confirmed. The
// question comes only when `ask` is set, lines are present and something has changed.
void ReceiptEditForm::_recv_edit_cancel(bool ask) {
    if (ask && !state_.recv_lines.empty() && _recv_edit_changed() &&
        !ctx_.dialogs().ask_yes_no("Düzəliş", "Edilən dəyişikliklər yadda saxlanmasın?\nQaimə əvvəlki kimi qalacaq."))
        return;
    state_.edit.editing = nullptr;
    state_.edit.sig.reset();
    state_.recv_lines.clear();
    state_.typed_header = HeaderTexts{};  // the edit's header belongs to no new receipt
    state_.recv_tab = LIST_TAB;
    // Last, because the rebuilt screen reads the state set above: no open edit, no lines, and the
    // list tab.
    rebuild_();
}

// ----- The receiving screen's side -----

void ReceivingScreen::_recv_edit_open(const std::string& rid) {
    ReceiptEditOpener(ctx_, [this] { show_state_tab(); })._recv_edit_open(rid);
}

void ReceivingScreen::_recv_form_loaded() {
    // The edit comes first: a stored draft is restored only when no edit is open and no lines are
    // in memory, since it would otherwise replace the lines being worked on.
    _recv_editing = edit_form_.take_over();
    if (!_recv_editing && state().recv_lines.empty()) drafts_._recv_saved_restore(form_, supplier_);
    drafts_.bind_header();
}

}  // namespace varokan::app
