// The import of suppliers and opening debts from the suppliers screen: what to load, which
// file, the store's import, its report and the screen built again.
//
// The import runs on the window thread under a busy window: the store reads and writes on
// its one connection, which only this thread may use.
#include "app/screens/suppliers/supplier_import.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/sheet_reader.h"
#include "store/store_interface.h"
#include "ui/dialogs.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const TITLE = "Firmaları yüklə";
const char* const DEBTS_TITLE = "Borcları yüklə";
constexpr size_t REPORT_LINES = 15;  // suppliers listed one by one; the rest are counted

// "• " + each entry's line, the first 15 joined by "\n", then "\n... və daha " and the
// number beyond them.
template <class Line>
std::string listed(const Record& entries, Line line) {
    std::string text;
    for (size_t i = 0; i < entries.size() && i < REPORT_LINES; ++i)
        text += (i ? "\n• " : "• ") + line(entries[i]);
    if (entries.size() > REPORT_LINES)
        text += "\n... və daha " + std::to_string(entries.size() - REPORT_LINES);
    return text;
}

// The busy window over the main window while the store works; it goes with the object.
class BusyWhile {
  public:
    explicit BusyWhile(AppContext& ctx)
        : win_(ctx.kits().dialog_kit()._busy_win("📥  Firmaları yüklə", "Excel faylı oxunur")) {}
    ~BusyWhile() {
        try {
            if (win_) win_->destroy();
        } catch (...) {
        }
    }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

  private:
    ui::Toplevel* win_;
};

std::string ask_file(AppContext& ctx) {
    ui::FileDialog dialog;
    dialog.parent = &ctx.tables().root();
    dialog.filetypes = {{"Excel faylı (1C daxil)", {".xlsx", ".xls"}}};
    return ctx.tables().dialogs()._table_open_dialog(dialog);
}

// The store's result, or none after the error box of a refused file.
std::optional<Record> run_import(AppContext& ctx, StoreInterface& store, const std::string& path,
                                 bool with_debts) {
    const Record& user = ctx.signed_in_user();
    try {
        BusyWhile busy(ctx);
        return store.import_supplier_debts(path, member(user, "full_name"),
                                           member(user, "username"), with_debts);
    } catch (const ValidationError& e) {
        ctx.dialogs().error(TITLE, e.what());
    } catch (const ComponentMissing& e) {
        ctx.dialogs().error(TITLE, e.what());
    }
    return std::nullopt;
}

}  // namespace

std::vector<DialogKit::ChoiceOption> supplier_import_options() {
    return {
        {true, "1   Firmalar borcları ilə",
         "Firma kartları yaradılır və hər firmaya \"İLKİN-BORC\" sənədi yazılır. Fayl: 1C "
         "hesabatı \"Kontragentlərlə qarşılıqlı hesablaşma\" və ya iki sütun: Firma | Borc. "
         "Bunu yalnız bir dəfə, keçid zamanı edin — təkrar yükləsəniz borc iki dəfə yazılar.",
         COLOR_BLUE, "#1d4ed8"},
        {false, "2   Yalnız firmalar (borcsuz)",
         "Yalnız firma kartları yaradılır, borc yazılmır. Proqramda artıq olan firmalar təkrar "
         "yaradılmır. Fayl: firma adları sütunu (başlıq \"Firma\" və ya birinci sütun).",
         COLOR_EMERALD, COLOR_EMERALD_HOVER},
    };
}

std::string supplier_import_report(const Record& result, bool with_debts) {
    const Record loaded = member(result, "loaded").is_array() ? result["loaded"] : Record::array();
    std::string text;
    if (loaded.empty()) {
        text = with_debts ? "Faylda borc tapılmadı." : "Faylda firma tapılmadı.";
    } else {
        text = std::to_string(loaded.size()) +
               (with_debts ? " firmanın borcu yazıldı:\n\n" : " firma yükləndi (borcsuz):\n\n");
        text += listed(loaded, [with_debts](const Record& pair) {
            const std::string name = text_of(pair[0]);
            return with_debts ? name + ": " + plain_money(money(pair[1])) + " ₼" : name;
        });
    }
    const Record refused = member(result, "refused");
    if (refused.is_array() && !refused.empty())
        text += "\n\nYüklənmədi:\n" + listed(refused, [](const Record& pair) {
                    return text_of(pair[0]) + " — " + text_of(pair[1]);
                });
    return text;
}

void _import_supplier_debts(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    const std::optional<Record> choice = ctx.kits().dialog_kit()._choice_dialog(
        TITLE, "Excel-dən firmalar necə yüklənsin?", supplier_import_options());
    if (!choice) return;
    const bool with_debts = truth_of(*choice);
    const std::string path = ask_file(ctx);
    if (path.empty()) return;
    const std::optional<Record> result = run_import(ctx, *store, path, with_debts);
    if (!result) return;
    ctx.dialogs().info(with_debts ? DEBTS_TITLE : TITLE, supplier_import_report(*result, with_debts));
    if (ctx.view_now() == "suppliers") ctx._navigate("suppliers");
}

}  // namespace varokan::app
