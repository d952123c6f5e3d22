// The product spreadsheet import window, started from the stock screen: the file choice,
// the dialog of the two ways to import, the dry run of the replacing way and its
// confirmation, the import under the busy window, and the report of what was done. What
// the file holds and what is written is the importer's (store/product_import.h); the
// texts of the confirmation and the report are window-free and stand here too.
//
// Window thread only (the importer runs on a worker while the busy window shows).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/dialog_kit.h"
#include "store/product_import.h"

namespace varokan::app {

class AppContext;

// The whole import: the file, the way, for the replacing way the plan and the question,
// the import and its report. Returns at once after starting a store call; `after` runs on
// the window thread once the report of a finished import is closed (the stock screen
// builds itself again), never after a cancel or a failure.
void products_import(AppContext& ctx, std::function<void()> after = {});

// The dialog of the two ways; none for "İmtina", Escape or the close box. The replacing
// way is greyed for a user who is no administrator.
std::optional<ProductImportChoice> _ask_import_mode(AppContext& ctx);
// Its two options, in order; the first is allowed only for `admin`.
std::vector<DialogKit::ChoiceOption> import_mode_options(bool admin);

// The names under a group of the confirmation: one bullet line a name, and how many more
// the group holds than are named. "" for no names.
std::string import_names_block(const Texts& names, int total);
// The question before replacing the catalogue.
std::string import_confirm_text(const ProductImportPlan& plan);
// The report of a finished import.
std::string import_report(const ProductImportResult& result, const ProductImportChoice& choice);

// The importer this program uses; until the store reads spreadsheets it is one that says
// importing is not ready. Tests put their own in; null puts the program's back.
ProductImporter& product_importer();
void set_product_importer(std::unique_ptr<ProductImporter> importer);

}  // namespace varokan::app
