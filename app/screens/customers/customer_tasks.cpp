// The customers screen's small tasks: the customer card, the administrator's bonus balance
// and the import from a spreadsheet.
#include "app/screens/customers/customer_tasks.h"

#include <algorithm>
#include <optional>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/stat_tiles.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_dialogs.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/receipts/receipt_fields.h"
#include "app/receipts/receipt_layout.h"
#include "app/screens/customers/customer_form.h"
#include "app/screens/customers/customer_rows.h"
#include "app/screens/customers/customer_windows.h"
#include "app/screens/pos/font_spec.h"
#include "store/clock.h"
#include "store/customer_import.h"
#include "store/errors.h"
#include "store/import_sheet.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/option_records.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Caps the error lines in the import report, so a sheet with hundreds of bad rows still gives a
// message of readable length.
constexpr size_t REPORT_ERRORS = 10;
constexpr int CARD_SALES = 100;

// A missing or non-numeric count reads as "0", so a partial result still gives a full report.
std::string count_of(const Record& v) {
    return std::to_string(v.is_number() ? v.get<int64_t>() : 0);
}

}  // namespace

// Builds the report in blocks: the three counts are there in every case, while the debt and error
// blocks appear only when there is something to tell.
std::string customers_import_report(const Record& result) {
    std::string text = "Yeni: " + count_of(member(result, "created")) + "\nYenilənib: " +
                       count_of(member(result, "updated")) + "\nTopdan müştəri: " +
                       count_of(member(result, "wholesale"));
    // `debts` is the number of customers with a debt and `debt_total` the money; customer_amount
    // serves here only to read a missing count as 0.
    if (customer_amount(member(result, "debts")) != 0)
        text += "\n\nBorcu olan: " + count_of(member(result, "debts")) + " müştəri\nBorc cəmi: " +
                fmt_money(customer_amount(member(result, "debt_total"))) +
                "\n(ilkin borc kimi yazıldı — kassaya / növbəyə düşmür)";
    const Record& errors = member(result, "errors");
    if (errors.is_array() && !errors.empty()) {
        text += "\n\nXətalar:";
        for (size_t i = 0; i < errors.size() && i < REPORT_ERRORS; ++i) text += "\n" + text_of(errors[i]);
    }
    return text;
}

std::string customer_contact_line(const std::string& phone, const std::string& code,
                                  const std::string& page) {
    // Without a code the site's page is left out too, since it is of use only together with the
    // code.
    if (code.empty()) return phone;
    return phone + "   ·   🌐 Saytda bonus kodu: " + code + "  (" + page + ")";
}

ColumnDefs customer_sale_columns() {
    return {{"t", "Tarix", 150, "w", true},     {"s", "Məbləğ", 110, "e", false},
            {"e", "Bonus +", 100, "e", false},  {"u", "Bonus −", 100, "e", false},
            {"st", "Status", 100, "w", false}};
}

// The five cells follow the order of customer_sale_columns, so the two must change together. Only
// the exact status "refunded" gives the refund text and the red tag; any other status, or none,
// shows "✓".
TableRow customer_sale_row(const Record& sale) {
    const bool refunded = text_of(member(sale, "status")) == "refunded";
    TableRow row;
    row.iid = text_of(member(sale, "id"));
    row.values = Record::array({dmy_hm_text(text_of(member(sale, "created_at"))),
                                fmt_money(customer_amount(member(sale, "total"))),
                                fmt_money(customer_amount(member(sale, "bonus_earned"))),
                                fmt_money(customer_amount(member(sale, "bonus_used"))),
                                refunded ? "Qaytarılıb" : "✓"});
    if (refunded) row.tags.push_back("red");
    return row;
}

void _customer_form(AppContext& ctx, const Record& cust) {
    // The returned pointer can be dropped because the form holds itself until its window closes.
    CustomerForm::open(ctx, cust);
}

// ----- The card: a snapshot of the balance, the statistics and the last sales -----

void _customer_card(AppContext& ctx, const Record& cust) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    const Record cid = member(cust, "id");
    // The store is asked before any widget is made, so a failing query leaves no half-built window
    // behind.
    const Record stats = store->customer_stats(cid);
    const Record sales = store->customer_sales(cid, CARD_SALES);
    const ReceiptSources src = ctx.desk().receipt_sources();
    std::string code;
    // The code is an extra: with no bonus_code function, or when it throws, the code stays empty,
    // the contact line falls back to the phone and the card still opens.
    try {
        code = src.bonus_code ? src.bonus_code(cust) : "";
    } catch (const std::exception&) {
        code.clear();
    }
    Look& look = ctx.look();
    ui::Widget& main = ctx.tables().root();
    auto* win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(text_of(member(cust, "name")));
    win->transient(main);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(Record{{"text", "👤  " + text_of(member(cust, "name"))},
                                 {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 0})}});
    card->make<ui::Label>(Record{{"text", customer_contact_line(text_of(member(cust, "phone")), code,
                                                                receipt::site_host(src.bonus_site) + "/bonus")},
                                 {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}});
    auto* tiles = card->make<ui::Frame>(TRANSPARENT);
    tiles->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", 10}});
    // Five columns of equal weight in one uniform group keep the tiles the same width; the indexes
    // 0 to 4 are the ones used below.
    for (int col = 0; col < 5; ++col) tiles->columnconfigure(col, Record{{"weight", 1}, {"uniform", "cc"}});
    // The balance comes from the record passed in, while the other four tiles come from the
    // statistics just read, so the balance is only as fresh as the caller's record.
    _mini_stat(look, tiles, 0, "🎁  Balans", fmt_money(customer_amount(member(cust, "bonus"))), COLOR_EMERALD);
    _mini_stat(look, tiles, 1, "📃  Alış", count_of(member(stats, "sales_count")));
    _mini_stat(look, tiles, 2, "💰  Ödəyib", fmt_money(customer_amount(member(stats, "spent"))));
    _mini_stat(look, tiles, 3, "＋  Qazanıb", fmt_money(customer_amount(member(stats, "earned"))));
    _mini_stat(look, tiles, 4, "−  İstifadə", fmt_money(customer_amount(member(stats, "used"))), COLOR_AMBER);
    // The button is packed at the bottom before the table, because pack hands out space in order:
    // the expanding table then takes what is left instead of pushing the button out.
    card->make<ui::Button>(Record{{"text", "Bağla"}, {"height", 40}, {"corner_radius", 12},
                                  {"fg_color", look._bg()}, {"hover_color", look._border()},
                                  {"text_color", look._text()}},
                           [win] { win->destroy(); })
        ->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", Record::array({0, 16})}});
    std::vector<TableRow> rows;
    if (sales.is_array())
        for (const Record& s : sales) rows.push_back(customer_sale_row(s));
    // A non-array answer from the store ends here as well, since it adds no rows.
    if (rows.empty()) {
        card->make<ui::Label>(Record{{"text", "Hələ alış yoxdur"}, {"font", font_spec(13)}, {"text_color", look._muted()}})
            ->pack(Record{{"pady", 20}});
    } else {
        // A table rather than a label per cell: a hundred rows open at once.
        auto [frame, tree] = ctx.tables()._fast_table(card, customer_sale_columns());
        frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}, {"pady", Record::array({0, 10})}});
        TableKit::_tree_fill(*tree, rows);
    }
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, 720, 600);
    win->after(100, [win] { win->grab_set(); });
}

// ----- The bonus balance: an administrator's; the store checks it again -----

void _customer_set_bonus(AppContext& ctx, const Record& cust) {
    StoreInterface* store = ctx.shop_store();
    // Without administrator rights the function returns silently, before asking for a value.
    if (!store || !ctx._is_admin()) return;
    const std::optional<std::string> typed = ctx.dialogs().ask_value(
        "Bonus balansı", text_of(member(cust, "name")) + "\nHazırkı balans: " +
                             fmt_money(customer_amount(member(cust, "bonus"))) + "\n\nYeni balans (₼):");
    // A cancelled or blank input changes nothing. Otherwise the text goes to the store as typed,
    // and the store decides whether it is an amount.
    if (!typed || trim(*typed).empty()) return;
    try {
        store->set_customer_bonus(member(cust, "id"), *typed);
    } catch (const ValidationError& e) {
        // The choice hangs on the store's wording: a refusal containing "mənfi" is shown as it is,
        // any other becomes the hint to type digits. Rewording that message in the store changes
        // what the user sees here.
        const std::string why = e.what();
        ctx.dialogs().warning("Bonus", why.find("mənfi") != std::string::npos ? why : "Məbləği rəqəmlə yazın.");
        return;
    } catch (const PermissionError& e) {
        ctx.dialogs().warning("Bonus", e.what());
        return;
    }
    // Reached only after a successful write, since both refusals return above; the list then shows
    // the new balance.
    _customers_refresh(ctx);
}

// ----- The import -----
//
// The file is read and planned on a worker under the busy window, within CUSTOMERS_IMPORT_LIMIT_MS;
// the plan is then written by one store call on the window thread, which owns the store's
// connection (a LAN client's store sends the plan to its server, within the link's time).

namespace {

const char* const IMPORT_TITLE = "Müştərilər";

// The worker's part: the workbook's fullest sheet read and planned; touches no store.
Record read_customer_plan(const std::string& path) {
    // Rows that could not be planned travel in `errors` beside the good ones, so one bad row need
    // not stop the import. Both go back as a single record, the form in which the window thread's
    // callback receives them.
    const CustomerImportRecords plan =
        customer_import_records(plan_customer_import(import_sheet_rows(path, "", "", SheetPick::Fullest)));
    return Record{{"rows", plan.rows}, {"errors", plan.errors}};
}

void import_failed(AppContext& ctx, const std::string& why) {
    // Used for a failed read and for a failed write alike, so the reason after the fixed lead is
    // what tells them apart.
    ctx.dialogs().error(IMPORT_TITLE, std::string("Faylı oxumaq alınmadı:\n") + why);
}

// The window thread's part: the plan written under a busy window of its own, then the report.
void write_customer_plan(AppContext& ctx, const Record& plan) {
    // The store is fetched anew rather than carried over from the start of the import, because the
    // reading ran in between.
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    Record result;
    ui::Toplevel* busy = ctx.kits().dialog_kit()._busy_win("📥  " + std::string(IMPORT_TITLE), "Müştərilər yazılır");
    // Called on each way out before the next message opens, so the busy window does not stay up
    // behind it. A failure to destroy the window is swallowed so that it cannot hide the import's
    // own outcome, and the null keeps a second call harmless.
    const auto drop_busy = [&busy] {
        try {
            if (busy) busy->destroy();
        } catch (...) {
        }
        busy = nullptr;
    };
    try {
        // The planning errors are handed over with the rows, and the report reads its `errors`
        // from the store's result, not from the plan.
        result = store->import_customer_rows(member(plan, "rows"), member(plan, "errors"));
    } catch (const PermissionError& e) {
        // A permission refusal is caught ahead of the general handler, so it appears in its own
        // words without the lead about an unreadable file.
        drop_busy();
        ctx.dialogs().error(IMPORT_TITLE, e.what());
        return;
    } catch (const std::exception& e) {
        drop_busy();
        import_failed(ctx, e.what());
        return;
    }
    drop_busy();
    ctx.dialogs().info("Müştərilər yükləndi", customers_import_report(result));
    // The list is refreshed after the report, and only when the store call returned normally.
    _customers_refresh(ctx);
}

}  // namespace

void _customers_import(AppContext& ctx) {
    // Checked before the file dialog, so nobody picks a file that could not be imported.
    if (!ctx.shop_store()) return;
    ui::FileDialog dialog;
    dialog.parent = &ctx.tables().root();
    dialog.title = "Müştərilər — Excel faylı";
    dialog.filetypes = {{"Excel", {".xlsx", ".xls"}}};
    const std::string path = ctx.tables().dialogs()._table_open_dialog(dialog);
    // An empty path means no file was chosen, and nothing is started.
    if (path.empty()) return;
    // The worker gets its own copy of the path and no context, which keeps widgets and the store
    // out of its reach. The callback holds ctx by reference, so the context must outlive the run.
    ctx.kits().dialog_kit()._busy_run(
        "📥  Excel faylı oxunur", [path] { return read_customer_plan(path); },
        [&ctx](const Record& plan) {
            // `err` stands for a run that gave no plan at all and ends the import; it is not the
            // plan's `errors`, the list of single bad rows that goes on to the store.
            if (plan.contains("err"))
                import_failed(ctx, text_of(plan["err"]));
            else
                write_customer_plan(ctx, plan);
        },
        CUSTOMERS_IMPORT_LIMIT_MS);
}

}  // namespace varokan::app
