#include "app/screens/receiving/invoice_import/invoice_import_window.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "app/till_port.h"
#include "store/data_store.h"
#include "store/dispatch.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/product_match.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

std::weak_ptr<InvoiceImportWindow> InvoiceImportWindow::last_;

namespace {

constexpr const char* BOX_TITLE = "Qaimə faylı";
constexpr const char* DEBT_TITLE = "Əvvəlki borc";
constexpr const char* AUDIT_ACTION = "Mal qəbulu: qaimə faylı";
constexpr int WIDTH = 960;

StoreInterface& store_of(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    if (!store) throw ValidationError("Baza açıq deyil");
    return *store;
}

// The window's height: the screen's less 80, within 600 and 780.
int window_height() {
    int screen = 768;
    try {
        screen = std::stoi(ui::Tk::get().call({"winfo", "screenheight", "."}));
    } catch (const std::exception&) {
    }
    return std::clamp(screen - 80, 600, 780);
}

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

ui::Frame* panel(AppContext& ctx, ui::Frame* card) {
    auto* f = card->make<ui::Frame>(Record{{"fg_color", ctx.look()._bg()}, {"corner_radius", 12}});
    f->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({0, 8})}});
    return f;
}

ui::CheckBox* check_box(ui::Widget* parent, const std::string& text, bool on) {
    auto* c = parent->make<ui::CheckBox>(Record{{"text", text}, {"font", font_spec(12)}});
    if (on) c->select();
    return c;
}

// The code tables and the name index of the product list, shared by every import window
// and made again only for another list (a list never changes, a new version is a new one).
ProductCodesCache& shared_codes() {
    static ProductCodesCache codes;
    return codes;
}

std::shared_ptr<const NameIndex> name_index(const ProductList& list) {
    static ProductList indexed;
    static std::shared_ptr<const NameIndex> index;
    if (!index || indexed != list) {
        index = std::make_shared<const NameIndex>(list);
        indexed = list;
    }
    return index;
}

bool holds(const Texts& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

bool may_move_debt(AppContext& ctx) {
    const ops::OpSpec* op = find_operation("add_supplier_opening_debt");
    if (!op || ctx.signed_in_user().is_null()) return false;
    switch (op->access.kind) {
        case AccessKind::Public:
        case AccessKind::Any:
            return true;
        case AccessKind::Right:
            return ctx._perm(op->access.keys[0]);
        case AccessKind::Section:
            for (const std::string& key : op->access.key_list())
                if (holds(ctx._allowed_views(), key)) return true;
            return ctx._is_admin();
        default:
            return ctx._is_admin();
    }
}

std::shared_ptr<InvoiceImportWindow> InvoiceImportWindow::open(AppContext& ctx, ReceivingScreen& screen,
                                                               const std::string& path,
                                                               std::vector<SheetRow> rows) {
    std::shared_ptr<InvoiceImportWindow> w(new InvoiceImportWindow(ctx, screen, path, std::move(rows)));
    w->self_ = w;
    last_ = w;
    w->build();
    return w;
}

InvoiceImportWindow::InvoiceImportWindow(AppContext& ctx, ReceivingScreen& screen, std::string path,
                                         std::vector<SheetRow> rows)
    : ctx_(ctx),
      screen_(screen),
      life_(screen.life()),
      path_(std::move(path)),
      rows_(std::move(rows)),
      choice_(rows_, guess_invoice_columns(rows_)),
      meta_(invoice_meta(rows_)),
      by_name_(name_index(store_of(ctx).products())) {
    Record cur_sid;
    if (screen_.supplier().box()) cur_sid = screen_.supplier()._recv_supplier_id();
    proposal_ = propose_supplier(meta_, store_of(ctx).list_suppliers(true), cur_sid);
}

void InvoiceImportWindow::build() {
    Look& look = ctx_.look();
    const DialogFrame dialog = open_dialog_frame(ctx_, "Qaimə faylı → mal qəbulu", "960x700", [this] {
        win = nullptr;
        std::shared_ptr<InvoiceImportWindow> keep = std::move(self_);
    });
    win = dialog.win;
    win->resizable(true, true);
    ui::Frame* card = dialog.card;
    card->make<ui::Label>(Record{{"text", "📥  Firmanın qaiməsi"},
                                 {"font", font_spec(20, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 0})}});
    card->make<ui::Label>(Record{{"text", file_name(path_)},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({0, 8})}});
    build_columns(card);
    build_supplier(card);
    build_bottom(card);
    auto [frame, table] = ctx_.tables()._fast_table(card, preview_columns());
    tree = table;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", Record::array({0, 6})}});
    ctx_.tables()._tree_fit_when_narrow(*tree, [] { return preview_columns(); });
    tree->call("tag", {"configure", "new", "-foreground", COLOR_AMBER});
    tree->call("tag", {"configure", "ok", "-foreground", COLOR_EMERALD});
    refill();
    DialogKit::_center_dialog(win, WIDTH, window_height());
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

void InvoiceImportWindow::build_columns(ui::Frame* card) {
    Look& look = ctx_.look();
    ui::Frame* grid = panel(ctx_, card);
    const std::vector<std::string>& titles = choice_.titles();
    int col = 0;
    for (const MenuField& f : invoice_menu_fields()) {
        grid->make<ui::Label>(Record{{"text", f.caption}, {"font", font_spec(11)}, {"text_color", look._muted()}})
            ->grid(Record{{"row", 0}, {"column", col}, {"sticky", "w"}, {"padx", 8}, {"pady", Record::array({6, 0})}});
        auto* menu = grid->make<ui::OptionMenu>(
            Record{{"values", titles}, {"width", 150}, {"height", 30}},
            [this](const std::string&) { refill(); });
        menu->set(choice_.first_entry(f.key));
        menu->grid(Record{{"row", 1}, {"column", col}, {"padx", 8}, {"pady", Record::array({2, 8})}});
        menus[f.key] = menu;
        ++col;
    }
}

void InvoiceImportWindow::build_supplier(ui::Frame* card) {
    Look& look = ctx_.look();
    ui::Frame* grid = panel(ctx_, card);
    grid->make<ui::Label>(Record{{"text", "Firma"}, {"font", font_spec(11)}, {"text_color", look._muted()}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}, {"padx", 8}, {"pady", Record::array({6, 0})}});
    summary = grid->make<ui::Label>(
        Record{{"text", header_summary(meta_)}, {"font", font_spec(12, true)}, {"text_color", look._text()}});
    summary->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}, {"padx", 8}, {"pady", Record::array({6, 0})}});
    sup_e = grid->make<ui::Entry>(Record{{"width", 240}, {"height", 30}});
    sup_e->insert("0", proposal_.entry);
    sup_e->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"padx", 8}, {"pady", 6}});
    sup_var = check_box(grid, "Mal qəbuluna bu firmanı yaz (yoxdursa yaradılır)", proposal_.write);
    sup_var->grid(Record{{"row", 1}, {"column", 1}, {"sticky", "w"}, {"padx", 8}, {"pady", 6}});
    // Moving a debt writes an opening debt: offered only to whom the store lets write one.
    if (meta_.prev_debt && may_move_debt(ctx_)) {
        debt_var = check_box(grid, "Qaimədəki əvvəlki borcu (" + fmt_money(*meta_.prev_debt) + ") firmanın borcuna köçür",
                             false);
        debt_var->grid(Record{{"row", 2}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"}, {"padx", 8},
                              {"pady", Record::array({0, 8})}});
    }
}

void InvoiceImportWindow::build_bottom(ui::Frame* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", Record::array({4, 14})}});
    bar->make<ui::Button>(Record{{"text", "📥  Mal qəbuluna əlavə et"},
                                 {"height", 42},
                                 {"corner_radius", 12},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER},
                                 {"font", font_spec(14, true)}},
                          [this] { apply(); })
        ->pack(Record{{"side", "left"}});
    bar->make<ui::Button>(Record{{"text", "Bağla"},
                                 {"height", 42},
                                 {"width", 100},
                                 {"corner_radius", 12},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [this] { close(); })
        ->pack(Record{{"side", "right"}});
    info = card->make<ui::Label>(Record{{"text", ""},
                                        {"font", font_spec(12, true)},
                                        {"wraplength", 820},
                                        {"justify", "left"},
                                        {"anchor", "w"}});
    info->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}});
    new_var = check_box(card,
                        "Tapılmayan malları yeni mal kimi yarat (satış qiyməti — qaimədəki pərakəndə, "
                        "yoxdursa alış; sonra düzəldin)",
                        true);
    new_var->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", 4}});
}

InvoiceColumnMap InvoiceImportWindow::cur_cols() const {
    std::map<std::string, std::string> shown;
    for (const auto& [key, menu] : menus) shown[key] = menu->get();
    return choice_.cur_cols(shown);
}

void InvoiceImportWindow::refill() {
    if (!win) return;
    const ProductList list = store_of(ctx_).products();
    state_ = build_preview(rows_, choice_.header(), cur_cols(), shared_codes().of(list), *by_name_);
    std::vector<TableRow> table;
    for (std::size_t i = 0; i < state_.items.size(); ++i) table.push_back(preview_row(i + 1, state_.items[i]));
    TableKit::_tree_fill(*tree, table);
    info->configure(Record{{"text", preview_summary(state_)},
                           {"text_color", state_.items.empty() ? COLOR_RED : ctx_.look()._text()}});
}

void InvoiceImportWindow::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    win = nullptr;
    menus.clear();
    sup_e = nullptr;
    sup_var = debt_var = new_var = nullptr;
    tree = nullptr;
    info = summary = nullptr;
    std::shared_ptr<InvoiceImportWindow> keep = std::move(self_);
    w->release_and_destroy();
}

std::map<std::string, Record> InvoiceImportWindow::make_goods(std::vector<ImportProblem>& problems) {
    StoreInterface& store = store_of(ctx_);
    std::map<std::string, std::string> ids;   // normalised name -> the id of the product made
    std::map<std::string, std::string> shown;  // normalised name -> the name as the line writes it
    const auto make_all = [&] {
        for (const InvoiceItem& item : state_.items) {
            const std::string nk = inv_norm(item.it.name);
            if (item.matched() || ids.count(nk)) continue;
            try {
                ids[nk] = store.add_product(product_from_invoice(item.it));
                shown[nk] = item.it.name;
            } catch (const std::exception& e) {
                problems.push_back({item.it.name, e.what()});
            }
        }
    };
    // A store of this computer writes the goods in one transaction (each product in a
    // savepoint of its own, so a refused one leaves the others) and reads its product list
    // once afterwards rather than after each product.
    if (auto* own = dynamic_cast<DataStore*>(&store)) {
        {
            const BulkProducts bulk(*own);
            own->conn().transaction(make_all);
        }
        if (!ids.empty()) own->reload_products();
    } else {
        make_all();
    }
    std::map<std::string, std::string> names;  // id -> normalised name
    for (const auto& [nk, id] : ids) names[id] = nk;
    std::map<std::string, Record> made;
    for (const Record& p : *store.products())
        if (const auto at = names.find(text_of(member(p, "id"))); at != names.end()) made[at->second] = p;
    for (const auto& [nk, id] : ids)
        if (!made.count(nk)) problems.push_back({shown[nk], "yeni mal mallar siyahısında tapılmadı"});
    return made;
}

void InvoiceImportWindow::add_lines(std::vector<ImportProblem>& problems, int& added, int& created) {
    ReceivingLines& lines = screen_.state().recv_lines;
    std::map<std::string, Record> made;  // normalised name -> the product made for it now
    if (new_var->get()) {
        made = make_goods(problems);
        created = static_cast<int>(made.size());
    }
    for (const InvoiceItem& item : state_.items) {
        const Record* product = &item.product;
        if (!item.matched()) {
            const auto at = made.find(inv_norm(item.it.name));
            if (at == made.end()) continue;
            product = &at->second;
        }
        add_invoice_line(lines, *product, item.it);
        ++added;
    }
}

Record InvoiceImportWindow::write_supplier(std::vector<ImportProblem>& problems) {
    const std::string sname = trim(sup_e->get());
    if (!sup_var->get() || sname.empty() || !screen_.supplier().box()) return nullptr;
    StoreInterface& store = store_of(ctx_);
    const std::string wanted = inv_norm(sname);
    Record sid;
    for (const Record& s : store.list_suppliers(false)) {
        if (inv_norm(member(s, "name")) != wanted) continue;
        // An inactive supplier is not written on a receipt: the form could not resolve it,
        // and a debt moved to it would go where nobody sees it.
        if (!truth_of(member(s, "active"))) {
            problems.push_back({text_of(member(s, "name")), "firma aktiv deyil — qəbula yazılmadı"});
            return nullptr;
        }
        sid = member(s, "id");
        break;
    }
    if (sid.is_null()) {
        const Record made = store.add_supplier(sname);
        if (!made.is_array() || made.size() < 2 || !made[1].is_null()) {
            problems.push_back({sname, made.is_array() && made.size() > 1 ? text_of(made[1]) : "firma yaradılmadı"});
            return nullptr;
        }
        sid = made[0];
    }
    SupplierChoice& choice = screen_.supplier();
    choice.recv_suppliers = store.list_suppliers(true);
    const Record sup = store.get_supplier(sid);
    if (sup.is_object() && !sup.empty()) choice._recv_pick_supplier(sup);
    return sid;
}

void InvoiceImportWindow::write_note() {
    ui::Entry* note = screen_.form().note;
    const std::string text = invoice_note(meta_);
    if (note && !text.empty() && trim(note->get()).empty()) note->insert("0", text);
}

void InvoiceImportWindow::apply() {
    if (!win || state_.items.empty()) return;
    const std::shared_ptr<InvoiceImportWindow> keep = self_;  // closing lets the window go
    if (!screen_alive() || !screen_.supplier().box()) {
        ctx_.dialogs().warning(BOX_TITLE, "Mal qəbulu ekranı bağlanıb — qaiməni yenidən açın.");
        return;
    }
    std::vector<ImportProblem> problems;
    int added = 0, created = 0;
    add_lines(problems, added, created);
    screen_._recv_redraw();
    store_of(ctx_).audit(AUDIT_ACTION, file_name(path_) + " • " + std::to_string(added) + " sətir • yeni mal " +
                                           std::to_string(created));
    Record sid = write_supplier(problems);
    write_note();
    const bool debt = debt_var && debt_var->get();
    close();
    if (!problems.empty()) ctx_.dialogs().warning(BOX_TITLE, problems_text(problems));
    if (!debt) return;
    if (sid.is_null()) sid = screen_.supplier()._recv_supplier_id();
    move_debt(sid);
}

void InvoiceImportWindow::move_debt(const Record& sid) {
    if (sid.is_null()) {
        ctx_.dialogs().warning(DEBT_TITLE, "Borcu köçürmək üçün firma seçilməlidir — borc yazılmadı.");
        return;
    }
    if (!meta_.prev_debt || screen_.state().edit.open()) return;
    if (!may_move_debt(ctx_)) {
        ctx_.dialogs().warning(DEBT_TITLE, "Əvvəlki borcu yalnız Admin köçürə bilər — borc yazılmadı.");
        return;
    }
    try {
        StoreInterface& store = store_of(ctx_);
        const double ours = money(number_of(member(store.supplier_balance(sid), "debt")));
        const std::optional<double> diff = debt_difference(*meta_.prev_debt, ours);
        if (!diff) return;
        const Record& user = ctx_.signed_in_user();
        store.add_supplier_opening_debt(sid, *diff, member(user, "full_name"), member(user, "username"),
                                        debt_note(meta_));
        screen_.supplier()._recv_supplier_changed();
    } catch (const std::exception& e) {
        ctx_.dialogs().error(DEBT_TITLE, e.what());
    }
}

}  // namespace varokan::app
