/*
 * Turns the receipt lines and header texts held in ReceivingState into one JSON record in the
 * settings, and turns that record back into lines and form texts. Timed and immediate saves both
 * end in the static save(), which needs only references to the context and the state, so a pending
 * save can still write after the form is gone. Restoring reads the record through
 * _recv_saved_get() and matches each stored line to the current product list by id. saved_last,
 * the signature of the last draft written, lets automatic saves of an unchanged receipt stop
 * early; drop() clears it together with the timer and the remembered header.
 */
#include "app/screens/receiving/receipt_drafts.h"
#include "app/screens/receiving/receiving_tabs.h"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/screens/receiving/receipt_form.h"
#include "app/screens/receiving/receipt_supplier.h"
#include "app/shell/screen_memory.h"
#include "app/till_port.h"
#include "store/clock.h"
#include "store/json_text.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// Stored drafts are found only under this prefix: changing it would leave them unread.
const char* const KEY_PREFIX = "recv_saved_";

// The text of `e`; "" for an entry that is missing or gone.
std::string entry_text(ui::Entry* e) {
    try {
        return e && ui::window_exists(e->path()) ? e->get() : std::string();
    } catch (const std::exception&) {
        return "";
    }
}

// Callers check `e` for null first. The placeholder is removed before the text goes in, so the two
// cannot mix.
void put_text(ui::Entry* e, const std::string& text) {
    e->remove_placeholder();
    e->erase("0", "end");
    e->insert("0", text);
}

// The fields of a receipt line that a draft keeps, in their order.
Record line_fields(const ReceivingLine& ln) {
    // The figures are stored as typed, so an unfinished number comes back exactly as it was.
    Record out{{"qty", ln.qty}, {"cost", ln.cost}, {"price", ln.price}};
    if (!ln.gift.empty()) out["gift"] = ln.gift;
    if (!ln.key.empty()) out["key"] = ln.key;
    // The id alone links the line to its product on restoring; the stored name is not read back
    // there.
    out["pid"] = text_of(member(ln.product, "id"));
    out["pname"] = text_of(member(ln.product, "name"));
    return out;
}

// A stored field as the line's text: texts as they are, numbers written out.
std::string saved_text(const Record& v) {
    if (v.is_null()) return "";
    return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

// ----- WindowTimer -----

void WindowTimer::start(int ms, std::function<void()> fn) {
    // One timer at a time: each start replaces the one before. With a delay of 1500 ms, changes at
    // 0 and 1000 ms give a single run at 2500 ms.
    cancel();
    id_ = ui::Tk::get().after(ms, [this, fn = std::move(fn)] {
        // Cleared before `fn` runs, so that `fn` may start the timer again without its new id
        // being wiped afterwards.
        id_.clear();
        fn();
    });
}

void WindowTimer::cancel() noexcept {
    if (id_.empty()) return;
    try {
        ui::Tk::get().after_cancel(id_);
    } catch (...) {
        // A timer that cannot be cancelled has run already.
    }
    id_.clear();
}

// ----- ReceiptDrafts -----

ReceiptDrafts::ReceiptDrafts(AppContext& ctx, ReceivingState& state, std::weak_ptr<int> life,
                             const ReceiptFormWidgets& form)
    : ctx_(ctx), state_(state), life_(std::move(life)), form_(form) {}

std::string ReceiptDrafts::saved_key_of(const Record& user) {
    return KEY_PREFIX + text_of(member(user, "username"));
}

std::string ReceiptDrafts::_recv_saved_key() const { return saved_key_of(ctx_.signed_in_user()); }

Record ReceiptDrafts::draft_of(const ReceivingLines& lines, const DraftHeader& header, const std::string& t) {
    Record saved = Record::array();
    for (const ReceivingLine& ln : lines) saved.push_back(line_fields(ln));
    return Record{{"v", 1},           {"t", t},           {"lines", saved},   {"supplier", header.supplier},
                  {"note", header.note}, {"paid", header.paid}, {"loc", header.loc}};
}

// The save time is left out: otherwise the same receipt saved at 10:00 and at 10:01 would look
// changed and be written again.
std::string ReceiptDrafts::draft_signature(const Record& draft) {
    Record rest = draft;
    rest.erase("t");
    // A plain JSON value keeps its keys sorted, at every depth.
    return nlohmann::json::parse(rest.dump()).dump();
}

// Figures come from the draft and the product from the current list, so a price changed in the
// catalogue meanwhile does not overwrite the price typed on the line.
ReceivingLine ReceiptDrafts::line_of(const Record& saved, const Record& product) {
    ReceivingLine ln;
    ln.product = product;
    ln.qty = saved_text(member(saved, "qty"));
    ln.cost = saved_text(member(saved, "cost"));
    ln.price = saved_text(member(saved, "price"));
    ln.gift = saved_text(member(saved, "gift"));
    ln.key = saved_text(member(saved, "key"));
    return ln;
}

// The paid box stands for the whole form: once its window is gone the answer is none, not a header
// of empty texts that would replace the remembered one.
std::optional<DraftHeader> ReceiptDrafts::live_header() const {
    if (!form_.paid || !ui::window_exists(form_.paid->path())) return std::nullopt;
    return DraftHeader{entry_text(form_.supplier_e), entry_text(form_.note), entry_text(form_.paid),
                       form_.loc_switch ? form_.loc : std::string()};
}

void ReceiptDrafts::_recv_autosave() {
    if (ctx_.view_now() != "receiving" || state_.recv_tab != NEW_TAB || state_.edit.open() ||
        state_.drafts.restoring)
        return;
    // Remembered now, because the form may be gone when the timer fires; save() then falls back on
    // this copy.
    if (const auto h = live_header()) state_.drafts.header = *h;
    // The key of the user who made the change, whoever is signed in when the save runs.
    AppContext& ctx = ctx_;
    // The callback captures the context and the state themselves, which must outlive the timer;
    // `self` is touched only while `life` has not expired.
    ReceivingState& st = state_;
    const std::string key = _recv_saved_key();
    state_.drafts.autosave.start(AUTOSAVE_MS, [&ctx, &st, key, life = life_, self = this] {
        std::optional<DraftHeader> live;
        if (!life.expired()) live = self->live_header();
        save(ctx, st, key, false, live);
    });
}

void ReceiptDrafts::bind_header() {
    for (ui::Entry* e : {form_.supplier_e, form_.note}) {
        if (!e) continue;
        e->bind(
            "<KeyRelease>",
            [this, life = life_](const ui::Event&) {
                if (!life.expired()) _recv_autosave();
                return ui::Flow::Go;
            },
            true);
    }
}

void ReceiptDrafts::_recv_save(bool manual) { save(ctx_, state_, _recv_saved_key(), manual, live_header()); }

void ReceiptDrafts::save(AppContext& ctx, ReceivingState& st, const std::string& key, bool manual,
                         const std::optional<DraftHeader>& live) {
    // A pending automatic save is forgotten, not cancelled: it still runs and finds nothing new.
    st.drafts.autosave.forget();
    TillPort& hook = ctx.till();
    if (st.edit.open()) {
        if (manual)
            hook._recv_flash("Düzəlişdəki qaimə yadda saxlanmır — təsdiqləyin və ya imtina edin", COLOR_AMBER);
        return;
    }
    // An emptied receipt also empties its stored draft, or the deleted lines would come back at
    // the next opening.
    if (st.recv_lines.empty()) {
        if (manual) hook._recv_flash("Qaimə boşdur", COLOR_AMBER);
        drop(ctx, st, key);
        return;
    }
    if (live) st.drafts.header = *live;
    const std::string t = format_local(now(), "%d.%m.%Y %H:%M");
    const Record draft = draft_of(st.recv_lines, st.drafts.header, t);
    const std::string sig = draft_signature(draft);
    // A manual save passes even when nothing changed, which renews the stored time and still gives
    // the user a notice.
    if (!manual && sig == st.drafts.saved_last) return;
    try {
        ctx._set_meta(key, json_line(draft));
        // Set only after the write has succeeded, so that a failed save is not taken for a stored
        // one and skipped next time.
        st.drafts.saved_last = sig;
    } catch (const std::exception& e) {
        // The stored draft keeps its earlier content; the next change tries again.
        if (manual) ctx.dialogs().warning("Qeyd et", std::string("✗ Qeyd olunmadı: ") + e.what());
        return;
    }
    // The last five characters of the time are the hour and minute: "05.03.2024 14:07" shows as
    // "14:07".
    if (manual)
        hook._recv_flash("💾 Qeyd edildi (" + std::to_string(st.recv_lines.size()) + " mal, " + t.substr(t.size() - 5) +
                             ") — işıq sönsə də itməyəcək",
                         COLOR_EMERALD, 4000);
}

// The empty text that drop() writes, broken JSON, a draft without lines and a failing read all
// come out as null, so the caller has one case to test.
Record ReceiptDrafts::_recv_saved_get() const {
    try {
        const Record stored = ctx_._get_meta(_recv_saved_key(), "");
        const std::string text = stored.is_string() ? stored.get<std::string>() : std::string();
        const Record draft = json_or(text.empty() ? "null" : text, nullptr);
        if (!draft.is_object()) return nullptr;
        return truth_of(member(draft, "lines")) ? draft : Record();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ReceiptDrafts::_recv_saved_restore(ReceiptFormWidgets& form, SupplierChoice& supplier) {
    const Record draft = _recv_saved_get();
    if (draft.is_null()) return;
    // The map points into the product list, so `products` must stay in scope as long as the map is
    // used.
    std::map<std::string, const Record*> active;
    const ProductList products = ctx_.shop_store() ? ctx_.shop_store()->products() : nullptr;
    if (products)
        for (const Record& p : *products) active[text_of(member(p, "id"))] = &p;
    ReceivingLines restored;
    std::size_t missing = 0;
    const Record& lines = member(draft, "lines");
    for (const Record& saved : lines.is_array() ? lines : Record::array()) {
        // An entry that is not an object, or whose product is no longer active, is only counted;
        // the other lines are still restored.
        auto found = saved.is_object() ? active.find(text_of(member(saved, "pid"))) : active.end();
        if (found == active.end()) {
            ++missing;
            continue;
        }
        restored.push_back(line_of(saved, *found->second));
    }
    if (restored.empty()) {
        _recv_saved_drop();
        return;
    }
    // The flag is raised while the guard is built and lowered on every way out, exceptions
    // included. Left raised, it would stop automatic saving for good.
    struct Restoring {
        bool& flag;
        ~Restoring() { flag = false; }
    } guard{state_.drafts.restoring = true};
    state_.recv_lines = std::move(restored);
    const std::string supplier_text = text_of(member(draft, "supplier"));
    if (!supplier_text.empty() && form.supplier_e) {
        put_text(form.supplier_e, supplier_text);
        // Text inserted by code raises no key event, so the supplier choice has to be told of it.
        supplier._recv_supplier_changed();
    }
    if (const std::string note = text_of(member(draft, "note")); !note.empty() && form.note) put_text(form.note, note);
    if (const std::string paid = text_of(member(draft, "paid")); !paid.empty() && form.paid) put_text(form.paid, paid);
    const std::string loc = text_of(member(draft, "loc"));
    if ((loc == ReceiptForm::LOC_WAREHOUSE || loc == ReceiptForm::LOC_SHOP) && ctx_._wh_on() && form.loc_switch) {
        form.loc = loc;
        form.loc_switch->set(loc);
    }
    std::string notice = "💾 Yadda saxlanmış qaimə bərpa olundu — " + std::to_string(state_.recv_lines.size()) +
                         " mal (" + text_of(member(draft, "t")) + ")";
    if (missing) notice += "  •  " + std::to_string(missing) + " mal tapılmadı (silinib)";
    TillPort& hook = ctx_.till();
    // Timers run from the event loop, so the notice appears after this restoring has returned, and
    // not at all if the screen has gone by then.
    ui::Tk::get().after(200, [&hook, notice, life = life_] {
        if (!life.expired()) hook._recv_flash(notice, COLOR_EMERALD, 7000);
    });
}

void ReceiptDrafts::_recv_saved_drop() { drop(ctx_, state_, _recv_saved_key()); }

void ReceiptDrafts::drop_saved(AppContext& ctx) {
    drop(ctx, ctx.memory().recv, saved_key_of(ctx.signed_in_user()));
}

void ReceiptDrafts::drop(AppContext& ctx, ReceivingState& st, const std::string& key) {
    // The timer goes first, or a pending save could write the draft back after it was emptied. The
    // signature goes too: entering the same receipt again would otherwise match it and never be
    // saved automatically.
    st.drafts.autosave.cancel();
    st.drafts.saved_last.clear();
    st.drafts.header = DraftHeader{};
    try {
        const Record stored = ctx._get_meta(key, "");
        if (!(stored.is_null() || stored == "")) ctx._set_meta(key, "");
    } catch (const std::exception&) {
        // A draft that cannot be emptied now is emptied by the next save or drop.
    }
}

}  // namespace varokan::app
