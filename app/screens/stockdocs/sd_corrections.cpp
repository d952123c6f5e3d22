// Opening the editor from elsewhere: a stored document for correction, abandoning the
// correction, and a supplier return prepared from a supplier or a goods receipt.
#include <set>
#include <unordered_map>

#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/list_picker.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/shell/screen_memory.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

SdState& sd_state(AppContext& ctx) { return ctx.memory().sd; }

// The store's record of every product by id now.
std::unordered_map<std::string, Record> catalogue(AppContext& ctx) {
    std::unordered_map<std::string, Record> by_id;
    StoreInterface* store = ctx.shop_store();
    // Records are copied, so the map does not depend on the list staying alive. emplace keeps the
    // first record of a repeated id, and without a store or a list the map stays empty.
    if (const ProductList list = store ? store->products() : nullptr)
        for (const Record& p : *list) by_id.emplace(text_of(member(p, "id")), p);
    return by_id;
}

// Turns one stored item back into an editor line. The product is the current catalogue record, not
// what the item remembers, and quantities and costs become formatted text, the form in which the
// editor's lines hold them.
Record edit_line(const std::string& kind, const Record& item, const Record& product) {
    if (kind == "inventory") {
        // A stocktake item whose "counted" is not a number falls back to its "new_stock". "base"
        // keeps the stock recorded before the count as a number, apart from the product's present
        // stock.
        const Record& counted = member(item, "counted");
        return Record{
            {"product", product},
            {"counted", fmt_qty(counted.is_number() ? counted : member(item, "new_stock"))},
            {"base", number_of(member(item, "old_stock"))}};
    }
    return Record{{"product", product},
                  {"qty", fmt_qty(member(item, "quantity"))},
                  {"cost", fmt_cost(member(item, "cost"))}};
}

constexpr std::size_t ARCHIVED_SHOWN = 8;

// The names of the document's goods that have been archived since (as its lines name
// them), in the document's order. The correction cannot show their lines, yet it takes
// back all of the old version.
Texts archived_goods(AppContext& ctx, const Record& doc,
                     const std::unordered_map<std::string, Record>& by_id) {
    std::set<std::string> archived;
    if (StoreInterface* store = ctx.shop_store())
        for (const Record& p : store->archived_products()) archived.insert(text_of(member(p, "id")));
    Texts names;
    std::set<std::string> named;
    for (const Record& item : member(doc, "items")) {
        const std::string pid = text_of(member(item, "product_id"));
        // A product is named only if it is absent from the current catalogue and is among the
        // archived ones; an id found in neither is passed over. The insert into `named` drops
        // repeats, so a product on two lines is named once.
        if (by_id.count(pid) || !archived.count(pid) || !named.insert(pid).second) continue;
        const std::string name = text_of(member(item, "name"));
        names.push_back(name.empty() ? "?" : name);
    }
    return names;
}

// Asks before a correction that would give back what the document did to archived goods;
// true when there are none or the user agrees.
bool archived_goods_accepted(AppContext& ctx, const Texts& names) {
    if (names.empty()) return true;
    std::string text = "Bu sənədin " + std::to_string(names.size()) +
                       " malı sonradan arxivə köçürülüb:\n• " + bullet_names(names, ARCHIVED_SHOWN);
    // With 11 names this line reports 3 more; with 8 or fewer it is left out.
    if (names.size() > ARCHIVED_SHOWN)
        text += "\n… və daha " + std::to_string(names.size() - ARCHIVED_SHOWN) + " mal";
    text +=
        "\n\nDüzəlişdə onların sətirləri olmayacaq: sənədin bu mallarda etdiyi dəyişiklik "
        "geri alınacaq və stokları sənəddən əvvəlki kimi olacaq.\n\nDüzəlişə davam edilsin?";
    return ctx.dialogs().ask_yes_no("Düzəliş", text);
}

// Only selects the first tab and navigates, so callers fill the remembered state before calling
// it.
void open_editor(AppContext& ctx) {
    sd_state(ctx).sd_tab = SD_TABS()[0];
    ctx._navigate("stockdocs");
}

}  // namespace

// Loads a stored document into the editor's remembered state and opens the editor. The state is
// changed only after the admin check and both questions, so a refusal at any of them leaves the
// editor as it was.
void _sd_edit_open(AppContext& ctx, const Record& doc) {
    if (!ctx._is_admin()) {
        ctx.dialogs().info("Düzəliş", "Sənədi yalnız Admin düzəldə bilər.");
        return;
    }
    SdState& st = sd_state(ctx);
    // The question protects the lines of a new, unsaved document. Lines that belong to a
    // correction already open are replaced without it.
    if (!st.sd_lines.empty() && !st._sd_editing.is_object() &&
        !ctx.dialogs().ask_yes_no(
            "Sənəd", "\"" + SD_TABS()[0] + "\"dəki doldurulmuş sətirlər silinəcək. Davam edilsin?"))
        return;
    const std::string kind = text_of(member(doc, "kind"));
    const auto by_id = catalogue(ctx);
    if (!archived_goods_accepted(ctx, archived_goods(ctx, doc, by_id))) return;
    Records lines;
    for (const Record& item : member(doc, "items")) {
        const auto it = by_id.find(text_of(member(item, "product_id")));
        // An item whose product is not in the current catalogue gets no line; the archived ones
        // among them were named in the question above.
        if (it != by_id.end()) lines.push_back(edit_line(kind, item, it->second));
    }
    const std::string location = text_of(member(doc, "location"));
    // build_loc_field preselects its switch from this remembered title, so the stored code is
    // translated first: "wh" becomes "Anbar" and "store" becomes "Mağaza". Any other location
    // leaves the remembered choice alone.
    if (kind == "inventory" && (location == "store" || location == "wh"))
        ctx.memory().sd_loc_last = location == "wh" ? "Anbar" : "Mağaza";
    // While this value is an object, a correction is open: build_correction fills the form from
    // it, and _supplier_return_start refuses to run. It must be set before the editor is opened
    // below.
    st._sd_editing = Record{{"id", member(doc, "id")},
                            {"kind", kind},
                            {"no", text_of(member(doc, "doc_no"))},
                            {"created_at", text_of(member(doc, "created_at"))},
                            {"note", text_of(member(doc, "note"))},
                            {"supplier", text_of(member(doc, "supplier"))},
                            {"location", location}};
    st.sd_kind = kind;
    st.sd_lines = std::move(lines);
    open_editor(ctx);
}

// Drops the correction from the remembered state and renders the body again; the stored document
// is not written to. Setting null makes the is_object() tests elsewhere see no open correction.
void StockDocsScreen::_sd_edit_cancel() {
    if (!ctx_.dialogs().ask_yes_no("Düzəliş",
                                   "Düzəlişdən imtina edilsin? Sənəd dəyişmədən qalacaq."))
        return;
    state()._sd_editing = nullptr;
    state().sd_lines.clear();
    _sd_render_body();
}

// Prepares a supplier return as unsaved editor lines and opens the editor; the store is not
// written to here. The checks for access, an open correction and unsaved lines all come before the
// first change to the state.
void _supplier_return_start(AppContext& ctx, const std::string& supplier, const Records& items,
                            const std::string& note) {
    const char* title = "Firmaya qaytarma";
    SdState& st = sd_state(ctx);
    if (!ctx._may_open("stockdocs")) {
        ctx.dialogs().info(title, "Anbar sənədləri sizin üçün açıq deyil.");
        return;
    }
    if (st._sd_editing.is_object()) {
        ctx.dialogs().info(
            title, "Anbar sənədlərində düzəliş açıqdır — əvvəlcə təsdiqləyin və ya imtina edin.");
        return;
    }
    if (!st.sd_lines.empty() &&
        !ctx.dialogs().ask_yes_no(title, "Anbar sənədlərində yazılmamış sətirlər var — silinsin?"))
        return;
    st.sd_kind = "supplier_return";
    st.sd_lines.clear();
    // build_supplier_field preselects this name if it is still listed. An empty supplier keeps the
    // one used last.
    if (!supplier.empty()) st._sd_last_supplier = supplier;
    const auto by_id = catalogue(ctx);
    int missing = 0;
    std::set<std::string> held;
    for (const Record& item : items) {
        const std::string pid = text_of(member(item, "product_id"));
        const auto it = by_id.find(pid);
        if (it == by_id.end()) {
            // Counted per item and before the repeat check, so two items of one unknown product
            // count as 2 in the message.
            ++missing;
            continue;
        }
        // The first item of a product makes its line and later ones are skipped, which keeps one
        // line per product.
        if (!held.insert(pid).second) continue;
        // A null quantity becomes 1 and a null cost becomes the product's current cost. A stored
        // zero is not null, so it is kept as zero.
        const Record& q = member(item, "quantity");
        const Record& cost = member(item, "cost");
        st.sd_lines.push_back(
            Record{{"product", it->second},
                   {"qty", fmt_qty(q.is_null() ? Record(1) : q)},
                   {"cost", fmt_cost(cost.is_null() ? member(it->second, "cost") : cost)}});
    }
    // The form is not built yet at this point, so the note and the message wait in the state until
    // _sd_new puts them in and resets them.
    st.pending_note = note;
    std::string flash = "Qaytarılmayan sətirləri Delete ilə silin, sayı düzəldin";
    if (missing) flash += "  (" + std::to_string(missing) + " mal tapılmadı)";
    st.pending_flash = std::make_pair(flash, COLOR_AMBER);
    open_editor(ctx);
}

namespace {

constexpr std::size_t PICK_ROWS = 100;
constexpr double SETTLED = 0.004;

// The active suppliers whose name or phone holds `q`, at most 100; one "Tapılmadı" row when
// none does.
PickerRows return_supplier_rows(const Records& suppliers, const std::string& q) {
    PickerRows rows;
    for (const Record& s : suppliers) {
        // The limit counts rows already matched, not suppliers looked at, so a match far down the
        // list is still found while there is room.
        if (rows.size() >= PICK_ROWS) break;
        const std::string name = text_of(member(s, "name"));
        // An empty query takes every supplier. The name goes through nmatch, while the phone must
        // contain the query exactly as typed, spaces included.
        if (!q.empty() && !nmatch(q, name) &&
            text_of(member(s, "phone")).find(q) == std::string::npos)
            continue;
        const double debt = number_of(member(s, "debt"));
        const std::string shown = debt > SETTLED ? name + "   ·   borc " + fmt_money(debt) : name;
        rows.push_back(PickerRow{text_of(member(s, "id")), Record::array({shown}), {}, s});
    }
    // This row carries a null record, which the pick callback recognises by is_object() and
    // ignores.
    if (rows.empty()) rows.push_back(PickerRow{"none", Record::array({"Tapılmadı"}), {}, nullptr});
    return rows;
}

}  // namespace

std::shared_ptr<ListPicker> _supplier_return_pick(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    const Records suppliers = store ? store->list_suppliers(true) : Records{};
    if (suppliers.empty()) {
        ctx.dialogs().info("Firmaya qaytarma", "Əvvəlcə firma əlavə edin.");
        return nullptr;
    }
    ListPickerOptions opt;
    opt.ok_text = "Firmanı seç";
    opt.width = 440;
    // The filter holds its own copy of the suppliers because the picker is returned to the caller
    // and outlives this function's locals.
    return ListPicker::_list_picker(
        ctx.tables(), ctx.look(), "Firmaya qaytarma",
        {{"n", "Malı hansı firmaya qaytarırsınız? Adını yazın.", 400, "w", true}},
        [suppliers](const std::string& q) { return return_supplier_rows(suppliers, q); },
        [&ctx](const Record& s) {
            if (!s.is_object()) return;
            const std::string name = text_of(member(s, "name"));
            // The 50 ms delay lets the picker's callback return before the return is started,
            // which may open dialogs and navigate. The name is copied because `s` is only a
            // reference, while `ctx` must still exist when the timer fires.
            ctx.tables().root().after(50, [&ctx, name] { _supplier_return_start(ctx, name); });
        },
        std::move(opt));
}

// Starts a return from a stored goods receipt. Each item is cut down to the three fields
// _supplier_return_start reads, and a receipt that cannot be found ends the call silently.
void _supplier_return_from_receipt(AppContext& ctx, const std::string& rid) {
    StoreInterface* store = ctx.shop_store();
    const Record receipt = store ? store->get_receipt(rid) : Record();
    if (!receipt.is_object() || receipt.empty()) return;
    if (text_of(member(receipt, "status")) != "completed") {
        ctx.dialogs().info("Firmaya qaytarma", "Bu qaimə ləğv edilib.");
        return;
    }
    const std::string invoice = text_of(member(receipt, "invoice_no"));
    Records items;
    for (const Record& it : member(receipt, "items"))
        items.push_back(Record{{"product_id", member(it, "product_id")},
                               {"quantity", member(it, "quantity")},
                               {"cost", member(it, "cost")}});
    _supplier_return_start(ctx, text_of(member(receipt, "supplier")), items,
                           invoice.empty() ? "" : "Qaimə № " + invoice);
}

}  // namespace varokan::app
