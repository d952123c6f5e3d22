// The product import window: the file, the way, the plan and its question, the import on
// a worker under the busy window, and the outcome.
#include "app/screens/products/product_import.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "store/errors.h"
#include "store/product_importer.h"
#include "store/store_interface.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

// The program's importer until the store reads spreadsheets: it says so before any file
// is chosen, so no button promises an import that cannot happen.
class NotReadyImporter final : public ProductImporter {
  public:
    std::optional<std::string> unavailable() const override {
        return "Excel-dən malların idxalı hələ hazır deyil. Proqramın növbəti yeniləməsində "
               "əlavə olunacaq.";
    }

  protected:
    ProductImportPlan _plan_replace(const std::string&) override { throw not_ready(); }
    ProductImportResult _import_file(const std::string&, const ProductImportChoice&,
                                     const Record&) override {
        throw not_ready();
    }

  private:
    ValidationError not_ready() const { return ValidationError(*unavailable()); }
};

// Shared with the workers, so that an importer put in while one runs outlives it.
std::shared_ptr<ProductImporter>& importer_slot() {
    static std::shared_ptr<ProductImporter> importer = std::make_shared<NotReadyImporter>();
    return importer;
}

// Whether an importer was put in on purpose; otherwise each import picks its own.
bool& importer_put_in() {
    static bool put_in = false;
    return put_in;
}

// A store of this computer imports through a connection of its own to the same file; a
// LAN client's import sends the file's bytes to its server through the client store.
void choose_importer(AppContext& ctx) {
    if (importer_put_in()) return;
    StoreInterface* store = ctx.shop_store();
    if (store && store->is_local() && !store->reader_path().empty())
        importer_slot() = std::make_shared<LocalProductImporter>(store->mode(), store->reader_path());
    else if (store && !store->is_local())
        importer_slot() = std::make_shared<StoreProductImporter>(*store);
    else
        importer_slot() = std::make_shared<NotReadyImporter>();
}

// Wide enough for the longer option title in its bold 14 on one line.
constexpr int IMPORT_DIALOG_WIDTH = 720;

// What a store call gave: its value, or its failure sorted as the window shows it.
struct ImportOutcome {
    std::optional<ProductImportPlan> plan;
    std::optional<ProductImportResult> result;
    enum class Failure { None, Component, Refused, Other } failure = Failure::None;
    std::string error;
};

// A store call made on a worker: the importer and the signed-in user as it was when the
// call started; it fills in its value.
using ImportCall = std::function<void(ProductImporter&, const Record& user, ImportOutcome&)>;

// Runs `call` on a worker under the busy window; `done` gets its outcome on the window
// thread.
void busy_import(AppContext& ctx, ImportCall call, std::function<void(const ImportOutcome&)> done) {
    auto outcome = std::make_shared<ImportOutcome>();
    std::shared_ptr<ProductImporter> importer = importer_slot();
    const auto fail = [outcome](ImportOutcome::Failure kind, const char* what) {
        outcome->failure = kind;
        outcome->error = what;
    };
    ctx.kits().dialog_kit()._busy_run(
        "📥  Excel faylı oxunur…",
        [outcome, fail, importer, user = ctx.signed_in_user(), call = std::move(call)] {
            try {
                call(*importer, user, *outcome);
            } catch (const ImportComponentError& e) {
                fail(ImportOutcome::Failure::Component, e.what());
            } catch (const PermissionError& e) {
                fail(ImportOutcome::Failure::Refused, e.what());
            } catch (const std::exception& e) {
                fail(ImportOutcome::Failure::Other, e.what());
            }
            return Record::object();
        },
        [outcome, done = std::move(done)](const Record& out) {
            if (out.contains("err")) {  // the worker itself failed
                outcome->failure = ImportOutcome::Failure::Other;
                outcome->error = text_of(out["err"]);
            }
            done(*outcome);
        });
}

// The error box of a failed store call; true when there was one.
bool show_failure(AppContext& ctx, const ImportOutcome& out) {
    switch (out.failure) {
        case ImportOutcome::Failure::None:
            return false;
        case ImportOutcome::Failure::Component:
            ctx.dialogs().error("Excel oxuyucusu lazımdır", out.error);
            return true;
        case ImportOutcome::Failure::Refused:
            ctx.dialogs().error("İdxal", out.error);
            return true;
        case ImportOutcome::Failure::Other:
            ctx.dialogs().error("İdxal", "Faylı oxumaq alınmadı:\n" + out.error);
            return true;
    }
    return true;
}

void run_import(AppContext& ctx, const std::string& path, const ProductImportChoice& choice,
                std::function<void()> after) {
    // Marks where the store stands, so that the reload after the import sees its writes.
    if (StoreInterface* store = ctx.shop_store()) store->reload_if_changed();
    busy_import(
        ctx,
        [path, choice](ProductImporter& importer, const Record& user, ImportOutcome& out) {
            out.result = importer.import_file(path, choice, user);
        },
        [&ctx, choice, after = std::move(after)](const ImportOutcome& out) {
            if (show_failure(ctx, out)) return;
            // The importer wrote through a connection of its own.
            if (StoreInterface* store = ctx.shop_store()) store->reload_if_changed();
            ctx.dialogs().info("İdxal tamamlandı", import_report(*out.result, choice));
            if (after) after();
        });
}

// The dry run and its question; the import follows a yes.
void plan_then_import(AppContext& ctx, const std::string& path, const ProductImportChoice& choice,
                      std::function<void()> after) {
    busy_import(
        ctx,
        [path](ProductImporter& importer, const Record& user, ImportOutcome& out) {
            out.plan = importer.plan_replace(path, user);
        },
        [&ctx, path, choice, after = std::move(after)](const ImportOutcome& out) {
            if (show_failure(ctx, out)) return;
            if (!ctx.dialogs().ask_yes_no("Köhnə mallar silinsin — Excel-dəkilər yüklənsin",
                                          import_confirm_text(*out.plan)))
                return;
            run_import(ctx, path, choice, after);
        });
}

}  // namespace

ProductImporter& product_importer() { return *importer_slot(); }

void set_product_importer(std::unique_ptr<ProductImporter> importer) {
    importer_put_in() = importer != nullptr;
    if (importer)
        importer_slot() = std::move(importer);
    else
        importer_slot() = std::make_shared<NotReadyImporter>();
}

std::optional<ProductImportChoice> _ask_import_mode(AppContext& ctx) {
    const std::optional<Record> v = ctx.kits().dialog_kit()._choice_dialog(
        "Excel-dən idxal", "Excel-dən mallar necə yüklənsin?", import_mode_options(ctx._is_admin()),
        IMPORT_DIALOG_WIDTH);
    if (!v || !v->is_array() || v->size() != 2) return std::nullopt;
    return ProductImportChoice{text_of((*v)[0]), text_of((*v)[1])};
}

void products_import(AppContext& ctx, std::function<void()> after) {
    choose_importer(ctx);
    if (const auto why = product_importer().unavailable()) {
        ctx.dialogs().info("Excel-dən idxal", *why);
        return;
    }
    ui::FileDialog dialog;
    dialog.parent = &ctx.tables().root();
    dialog.filetypes = {{"Excel faylı (1C daxil)", {".xlsx", ".xls"}}};
    const std::string path = ctx.tables().dialogs()._table_open_dialog(dialog);
    if (path.empty()) return;
    const std::optional<ProductImportChoice> choice = _ask_import_mode(ctx);
    if (!choice) return;
    if (choice->replace())
        plan_then_import(ctx, path, *choice, std::move(after));
    else
        run_import(ctx, path, *choice, std::move(after));
}

}  // namespace varokan::app
