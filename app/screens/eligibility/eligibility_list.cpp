/*
 * Lets the user tick which products take part in the discount, or carry VAT, in one dialog that
 * serves both lists through the `vat` flag. Opening it copies each product's switch into pending_,
 * with the ids in catalogue order in order_; ticks and the bulk buttons change only that copy. The
 * search text and category decide which rows are drawn, while ticks on hidden products are kept.
 * Typing, choosing a category and bulk changes lead through redraw_later to redraw. Nothing
 * reaches the store until save compares the copy with the catalogue and writes the differences;
 * closing in any other way drops them.
 */
#include "app/screens/eligibility/eligibility_list.h"
#include "app/screens/pos/font_spec.h"

#include <algorithm>
#include <set>

#include "app/app_context.h"
#include "app/kits/pct_labels.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/search_menu.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/editions.h"
#include "store/product_fields.h"
#include "store/reading_order.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

// What differs between the two lists.
struct ListTexts {
    const char* title;
    const char* tick_all;
    const char* store_field;
    const char* audit_action;
    // The two audit texts are joined with the counts by save: 3 switched on and 2 off in the
    // discount list give "Endirimdə: +3 • Endirimsiz: +2".
    const char* audit_on;   // before the count switched on
    const char* audit_off;  // before the count switched off
};

const ListTexts DISCOUNT_LIST = {"Endirim siyahısı", "✓ Hamısını daxil et", "discount_eligible",
                                 "Endirim siyahısı", "Endirimdə: +", " • Endirimsiz: +"};
const ListTexts VAT_LIST = {"ƏDV siyahısı", "✓ Hamısına ƏDV", "vat_eligible",
                            "ƏDV siyahısı", "ƏDV ilə: +", " • ƏDV-siz: +"};

const ListTexts& texts_of(bool vat) { return vat ? VAT_LIST : DISCOUNT_LIST; }

const char* const VAT_STATUS =
    "İşarəli mallar ƏDV ilə, işarəsiz mallar (çörək, siqaret, dərman…) ƏDV-siz — 0% gedir. "
    "Kateqoriya seçib «Hamısını çıxar» ilə bütün qrupu bir dəfəyə dəyişə bilərsiniz.";
const char* const PROMO_OFF = "Aksiya söndürülüb — Parametrlər → Satış qaydaları";
// The texts' wrap width: the card's inner width less its side margins.
constexpr int TEXT_WRAP = 566;
const char* const LOADING = "⏳  Yüklənir, zəhmət olmasa gözləyin…";

// Products without a category are grouped under "Digər", together with products whose category is
// really called that. The menu, the filter and the row text all go through here and so agree.
std::string category_of(const Record& p) {
    const std::string c = text_of(member(p, "category"));
    return c.empty() ? "Digər" : c;
}

// "Bütün kateqoriyalar", then every category of the catalogue by its lower-case form.
std::vector<std::string> categories_of(const Records& products) {
    std::set<std::string> seen;
    std::vector<std::string> found;
    for (const Record& p : products)
        if (seen.insert(category_of(p)).second) found.push_back(category_of(p));
    sort_for_reading(found);
    // Put in after sorting, so that it stays at the top whatever the categories are called.
    found.insert(found.begin(), EligibilityList::ALL_CATEGORIES);
    return found;
}

// The VAT rate as the fiscal settings hold it, "18" when none is set, and "%".
std::string vat_pct_label(AppContext& ctx) {
    return _vat_pct_label(
        [&ctx](const std::string& key, const Record& def) { return ctx._get_meta(key, def); });
}

// `q` must already be trimmed and in lower case, as matches() prepares it, because the category
// and barcode texts are lowered here and the query is not. The category has to fit first; then one
// hit in name, category or barcode is enough.
bool matches_product(const Record& p, const std::string& q, const std::string& cat) {
    if (cat != EligibilityList::ALL_CATEGORIES && category_of(p) != cat) return false;
    if (q.empty()) return true;
    return nmatch(q, member(p, "name")) || pylower(category_of(p)).find(q) != std::string::npos ||
           pylower(bc_text(p)).find(q) != std::string::npos;
}

}  // namespace

// A switch that was never set counts as on, so a product takes part until someone takes it out.
// The snapshot, the drawn rows and save all use this reading, which keeps an unset switch from
// looking like a change.
bool product_switch(const Record& product, const std::string& fld) {
    const Record& v = member(product, fld);
    return v.is_null() || truth_of(v);
}

EligibilityList::EligibilityList(ui::Widget* owner, AppContext& ctx, bool vat_list)
    : ui::Toplevel(owner, Record{{"fg_color", ctx.look()._bg()}}),
      vat(vat_list),
      fld(vat_list ? "vat_eligible" : "discount_eligible"),
      ctx_(ctx) {
    title(texts_of(vat).title);
    transient(*owner->window());
    const ProductList products = ctx_.shop_store()->products();
    for (const Record& p : *products) {
        const std::string id = text_of(member(p, "id"));
        // A repeated id is taken once, with its first value, so order_ has no duplicates and the
        // counter does not count a product twice.
        if (pending_.emplace(id, product_switch(p, fld)).second) order_.push_back(id);
    }
    cats = categories_of(*products);
    // Has to exist before build(), because the category menu is tied to it by name.
    cat_var_ = std::make_unique<ui::Variable>(ALL_CATEGORIES);
    build();
    bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    protocol_close([this] { close(); });
    DialogKit::_center_dialog(this, 640, 680);
    redraw_later();
    after(100, [this] {
        try {
            grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the dialog works without the grab.
        }
    });
    // Runs after the attempt to grab at 100 ms, so the search field gets the keyboard once the
    // dialog is up.
    after(150, [this] { search->focus(); });
}

EligibilityList::~EligibilityList() = default;

// ----- building -----

void EligibilityList::build() {
    Look& look = ctx_.look();
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 16}});
    const std::string head = vat ? "ƏDV " + vat_pct_label(ctx_) + " ilə vergi kassasına gedən mallar"
                                 : "Endirimdə iştirak edən məhsullar";
    heading = card->make<ui::Label>(Record{{"text", head}, {"font", font_spec(18, true)},
                                           {"text_color", look._text()}, {"anchor", "w"}});
    heading->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({20, 2})}});
    // Filled by status_text along with the line, so both must be fetched before the label is made.
    std::string color;
    const std::string line = status_text(color);
    status = card->make<ui::Label>(Record{{"text", line},
                                          {"font", font_spec(12)},
                                          {"text_color", color},
                                          {"wraplength", TEXT_WRAP},
                                          {"justify", "left"},
                                          {"anchor", "w"}});
    status->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({0, 10})}});
    build_filters(card);
    build_counter_row(card);
    // The button row and the note line go in from the bottom first, so that the list
    // gives up its height to them when the status line wraps.
    build_buttons(card);
    note = card->make<ui::Label>(Record{{"text", ""},
                                        {"font", font_spec(11)},
                                        {"text_color", look._muted()},
                                        {"wraplength", TEXT_WRAP - 20},
                                        {"justify", "left"},
                                        {"anchor", "w"}});
    note->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}});
    list = card->make<ui::ScrollableFrame>(
        Record{{"fg_color", look._bg()}, {"corner_radius", 12}, {"height", 340}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}, {"pady", 4}});
}

// Gives the line under the heading and sets `color` to match. The promotion counts as off when it
// is inactive or its percentage is zero or less: active with 0 shows PROMO_OFF, active with 10
// shows "−10%" in emerald. The VAT list returns before the promotion is read.
std::string EligibilityList::status_text(std::string& color) const {
    color = ctx_.look()._muted();
    if (vat) return VAT_STATUS;
    const Record promo = ctx_.shop_store()->promo_settings();
    const double pct = number_of(member(promo, "pct"));
    if (!truth_of(member(promo, "active")) || pct <= 0) return PROMO_OFF;
    color = COLOR_EMERALD;
    return "Aksiya aktivdir: \u2212" + fmt_qty(pct) + "%";
}

void EligibilityList::build_filters(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 20}});
    search = row->make<ui::Entry>(Record{{"height", 38},
                                         {"corner_radius", 10},
                                         {"placeholder_text", "Ad, kateqoriya və ya barkod axtar..."},
                                         {"fg_color", look._bg()},
                                         {"border_color", look._border()},
                                         {"text_color", look._text()}});
    search->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // Typing goes through on_key and waits for a pause, whereas choosing a category below asks for
    // the redraw directly.
    search->bind("<KeyRelease>", [this](const ui::Event&) {
        on_key();
        return ui::Flow::Go;
    });
    category = row->make<SearchMenu>(look, cat_var_->name(), cats,
                                     [this](const std::string&) { redraw_later(); }, 200, 38);
    category->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
}

void EligibilityList::build_counter_row(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 4})}});
    counter = row->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12, true)}, {"text_color", look._text()}});
    counter->pack(Record{{"side", "left"}});
    // Packed to the right before tick_all, so it takes the outer edge and tick_all stands to its
    // left.
    untick_all = row->make<ui::Button>(Record{{"text", "Hamısını çıxar"},
                                              {"width", 120},
                                              {"height", 32},
                                              {"corner_radius", 10},
                                              {"fg_color", look._bg()},
                                              {"hover_color", look._border()},
                                              {"text_color", look._text()}},
                                       [this] { set_all(false); });
    untick_all->pack(Record{{"side", "right"}});
    tick_all = row->make<ui::Button>(Record{{"text", texts_of(vat).tick_all},
                                            {"width", 150},
                                            {"height", 32},
                                            {"corner_radius", 10},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER}},
                                     [this] { set_all(true); });
    tick_all->pack(Record{{"side", "right"}, {"padx", Record::array({0, 8})}});
}

void EligibilityList::build_buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 20})}});
    // Equal weight in one uniform group keeps both buttons the same width, whatever their texts.
    for (int column : {0, 1})
        row->columnconfigure(column, Record{{"weight", 1}, {"uniform", "buttons"}});
    cancel = row->make<ui::Button>(Record{{"text", "Ləğv Et"},
                                          {"height", 42},
                                          {"corner_radius", 12},
                                          {"fg_color", look._bg()},
                                          {"hover_color", look._border()},
                                          {"text_color", look._text()}},
                                   [this] { close(); });
    cancel->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 5})}});
    ok = row->make<ui::Button>(Record{{"text", "✓  Yadda Saxla"},
                                      {"font", font_spec(14, true)},
                                      {"height", 42},
                                      {"corner_radius", 12},
                                      {"fg_color", COLOR_EMERALD},
                                      {"hover_color", COLOR_EMERALD_HOVER}},
                               [this] { save(); });
    ok->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({5, 0})}});
}

// ----- the rows -----

Records EligibilityList::matches() const {
    const std::string q = pylower(trim(search ? search->get() : ""));
    const std::string cat = cat_var_->get();
    Records found;
    for (const Record& p : *ctx_.shop_store()->products())
        if (matches_product(p, q, cat)) found.push_back(p);
    return found;
}

void EligibilityList::empty_list() {
    // vars_ points at the check boxes destroyed on the next line, so it is emptied first; toggle
    // then finds no stale entry.
    vars_.clear();
    while (!list->children().empty()) list->children().back()->destroy();
}

// Replaces the rows with the loading text and draws them later, which gives the event loop a
// chance to show that text before the rows are built. A request made while one is waiting cancels
// the earlier one, so a burst of changes ends in one redraw.
void EligibilityList::redraw_later() {
    empty_list();
    list->make<ui::Label>(Record{{"text", LOADING},
                                 {"font", font_spec(14, true)},
                                 {"text_color", ctx_.look()._muted()}})
        ->pack(Record{{"pady", 120}});
    if (!redraw_job_.empty()) after_cancel(redraw_job_);
    redraw_job_ = after(REDRAW_DELAY_MS, [this] {
        // Cleared before drawing, so that the next request does not try to cancel a job that has
        // already run.
        redraw_job_.clear();
        redraw();
    });
}

void EligibilityList::redraw() {
    empty_list();
    const Records found = matches();
    // Exactly MAX_ROWS matches are all drawn and leave the note empty; one more is left out and
    // brings up the note with the full number.
    for (size_t i = 0; i < found.size() && i < MAX_ROWS; ++i) draw_row(found[i]);
    if (found.empty())
        list->make<ui::Label>(Record{{"text", "Məhsul tapılmadı"},
                                     {"font", font_spec(13)},
                                     {"text_color", ctx_.look()._muted()}})
            ->pack(Record{{"pady", 30}});
    std::string cut;
    if (found.size() > MAX_ROWS)
        cut = std::to_string(found.size()) + " məhsuldan ilk " + std::to_string(MAX_ROWS) +
              "-i göstərilir — axtarışla daraldın. Toplu düymələr bütün uyğun məhsullara tətbiq "
              "olunur.";
    note->configure(Record{{"text", cut}});
    update_count();
}

void EligibilityList::draw_row(const Record& product) {
    Look& look = ctx_.look();
    const std::string pid = text_of(member(product, "id"));
    auto* row = list->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 1}});
    auto* box = row->make<ui::CheckBox>(Record{{"text", text_of(member(product, "name"))},
                                               {"font", font_spec(13)},
                                               {"text_color", look._text()},
                                               {"checkbox_width", 20},
                                               {"checkbox_height", 20}},
                                        [this, pid] { toggle(pid); });
    // The tick comes from the pending copy, so changes survive filtering and redrawing. A product
    // added to the catalogue after the dialog opened is not in the copy and shows its stored
    // switch; it is neither counted nor saved until it is ticked, unticked or caught by a bulk
    // button.
    if (pending_of(pid).value_or(product_switch(product, fld))) box->select();
    box->pack(Record{{"side", "left"}});
    const std::string info = category_of(product) + "  •  " + fmt_money(member(product, "price"));
    row->make<ui::Label>(Record{{"text", info}, {"font", font_spec(11)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 6})}});
    vars_[pid] = box;
}

// ----- the snapshot -----

std::optional<bool> EligibilityList::pending_of(const std::string& pid) const {
    const auto it = pending_.find(pid);
    if (it == pending_.end()) return std::nullopt;
    return it->second;
}

// The only way to change the copy once the dialog is open. A new id goes into both pending_ and
// order_, a known one only gets its value replaced, so the two hold the same ids. update_count and
// save rely on this when they call pending_.at.
void EligibilityList::set_pending(const std::string& pid, bool value) {
    if (pending_.emplace(pid, value).second)
        order_.push_back(pid);
    else
        pending_[pid] = value;
}

// Takes the new value from the check box itself and does nothing for an id whose row is no longer
// drawn. The rows need no redraw, only the counter.
void EligibilityList::toggle(const std::string& pid) {
    const auto it = vars_.find(pid);
    if (it == vars_.end()) return;
    set_pending(pid, it->second->get());
    update_count();
}

// Counts the whole copy, not the filtered rows: with 40 products and 31 on, the discount list
// shows "31 / 40" and the VAT list 31 and 9, whatever the search says.
void EligibilityList::update_count() {
    const size_t total = order_.size();
    const size_t on = static_cast<size_t>(
        std::count_if(order_.begin(), order_.end(), [this](const std::string& id) { return pending_.at(id); }));
    const std::string text = vat ? "ƏDV ilə: " + std::to_string(on) + "   •   ƏDV-siz: " +
                                       std::to_string(total - on)
                                 : "Endirimdə: " + std::to_string(on) + " / " + std::to_string(total);
    counter->configure(Record{{"text", text}});
}

// Changes the copy for each product that fits the filter, including those beyond the drawn rows.
// With no search and all categories that is the whole catalogue. The redraw then shows the new
// ticks and the new count.
void EligibilityList::set_all(bool value) {
    for (const Record& p : matches()) set_pending(text_of(member(p, "id")), value);
    redraw_later();
}

// Each key restarts the wait, so three letters typed quickly cause one redraw after the last of
// them. The job id is cleared when it fires, for the same reason as in redraw_later.
void EligibilityList::on_key() {
    if (!debounce_job.empty()) after_cancel(debounce_job);
    debounce_job = after(TYPING_DELAY_MS, [this] {
        debounce_job.clear();
        redraw_later();
    });
}

// ----- saving -----

void EligibilityList::save() {
    std::unordered_map<std::string, bool> now;
    for (const Record& p : *ctx_.shop_store()->products())
        now.emplace(text_of(member(p, "id")), product_switch(p, fld));
    Record on_ids = Record::array(), off_ids = Record::array();
    for (const std::string& id : order_) {
        const auto it = now.find(id);
        // An id that is no longer in the catalogue is read as on, the same default as an unset
        // switch.
        const bool stored = it == now.end() || it->second;
        if (pending_.at(id) && !stored) on_ids.push_back(id);
        if (!pending_.at(id) && stored) off_ids.push_back(id);
    }
    StoreInterface& store = *ctx_.shop_store();
    const auto write = [&](const Record& ids, bool value) {
        if (vat)
            store.set_vat_eligible(ids, value);
        else
            store.set_discount_eligible(ids, value);
    };
    write(on_ids, true);
    write(off_ids, false);
    // Saving without a change leaves no audit entry.
    if (!on_ids.empty() || !off_ids.empty()) {
        const ListTexts& t = texts_of(vat);
        store.audit(t.audit_action, t.audit_on + std::to_string(on_ids.size()) + t.audit_off +
                                        std::to_string(off_ids.size()));
    }
    // Closing destroys this dialog, and ctx_ with it, so the context is kept in a local for the
    // lines after close().
    AppContext& ctx = ctx_;
    close();
    // When the inventory page is the one in view it is opened anew after the write; other pages
    // are left alone.
    if (ctx.view_now() == "inventory") ctx._navigate("inventory");
}

// Writes nothing itself. Escape, the window's close button and the cancel button come straight
// here, which is what makes them discard the pending changes; save comes here after writing.
void EligibilityList::close() { release_and_destroy(); }

// ----- openers -----

EligibilityList* open_eligibility_list(ui::Widget& owner) {
    for (const auto& child : owner.children())
        if (auto* dialog = dynamic_cast<EligibilityList*>(child.get())) return dialog;
    return nullptr;
}

// Opens either list, chosen by `vat`. Ticks not yet saved in a list that is already open are lost,
// even when the same list is asked for again.
EligibilityList* open_promo_list(AppContext& ctx, ui::Widget& owner, bool vat) {
    // One list at a time: a list still open closes without writing.
    if (EligibilityList* open = open_eligibility_list(owner)) open->close();
    return owner.make<EligibilityList>(ctx, vat);
}

EligibilityList* open_vat_list(AppContext& ctx, ui::Widget& owner) {
    return open_promo_list(ctx, owner, true);
}

}  // namespace varokan::app
