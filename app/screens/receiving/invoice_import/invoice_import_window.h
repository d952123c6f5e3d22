// The invoice import window "Qaimə faylı → mal qəbulu": the file's name, five column menus
// by sheet letter, the supplier proposed for the invoice with its switches, the preview
// of the merged and matched lines with the line under it, and the add button, which puts
// the lines into the open receipt, makes the goods and the supplier that were missing and
// moves the invoice's previous debt (for administrators). It takes no grab: the
// receiving screen stays usable behind it. Each opening is a window of its own. The window
// is built in invoice_import_window.cpp, the adding is invoice_import_apply.cpp.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/receiving/invoice_import/column_choice.h"
#include "app/screens/receiving/invoice_import/invoice_lines.h"
#include "app/screens/receiving/invoice_import/invoice_preview.h"
#include "store/invoice_reader.h"
#include "store/product_codes.h"

namespace varokan::ui {
class CheckBox;
class Entry;
class Frame;
class Label;
class OptionMenu;
class Toplevel;
}  // namespace varokan::ui

namespace varokan {
class StoreInterface;
}  // namespace varokan

namespace varokan::app {

class AppContext;
class ListTable;
class ReceivingScreen;

class InvoiceImportWindow {
  public:
    // Opens the window over `rows`, read from `path`; the caller has checked that the
    // table has columns.
    static std::shared_ptr<InvoiceImportWindow> open(AppContext& ctx, ReceivingScreen& screen,
                                                     const std::string& path, std::vector<SheetRow> rows);
    // The window opened last (for tests), while it is open.
    static std::shared_ptr<InvoiceImportWindow> last() { return last_.lock(); }

    // The preview again under the menus as they stand.
    void refill();
    // The lines into the receipt, then the window closed and the debt moved; nothing
    // while the preview is empty.
    void apply();
    void close();

    // What the window shows (for tests).
    ui::Toplevel* win = nullptr;
    std::map<std::string, ui::OptionMenu*> menus;  // by field key
    ui::Entry* sup_e = nullptr;
    ui::CheckBox* sup_var = nullptr;
    ui::CheckBox* debt_var = nullptr;  // null without a previous debt, or for a non-administrator
    ui::CheckBox* new_var = nullptr;
    ListTable* tree = nullptr;
    ui::Label* info = nullptr;
    ui::Label* summary = nullptr;
    const InvoicePreview& preview() const { return state_; }
    const ColumnChoice& columns() const { return choice_; }
    InvoiceColumnMap cur_cols() const;

  private:
    InvoiceImportWindow(AppContext& ctx, ReceivingScreen& screen, std::string path, std::vector<SheetRow> rows);
    void build();
    void build_columns(ui::Frame* card);
    void build_supplier(ui::Frame* card);
    void build_bottom(ui::Frame* card);
    // The steps of `apply`: the lines (and the goods made for them), the supplier, the
    // note; the previous debt after the window has closed.
    void add_lines(std::vector<ImportProblem>& problems, int& added, int& created);
    // The goods made for the unmatched lines, one for each normalised name, by that name.
    std::map<std::string, Record> make_goods(std::vector<ImportProblem>& problems);
    Record write_supplier(std::vector<ImportProblem>& problems);
    void write_note();
    void move_debt(const Record& sid);
    bool screen_alive() const { return !life_.expired(); }
    StoreInterface& store() const;  // the window's store; refused when none is open
    std::string file_name() const;  // the file's name without its folder

    AppContext& ctx_;
    ReceivingScreen& screen_;
    std::weak_ptr<int> life_;  // the screen's
    std::string path_;
    std::vector<SheetRow> rows_;
    ColumnChoice choice_;
    InvoiceHeader meta_;
    std::shared_ptr<const NameIndex> by_name_;  // of the list when the window opened
    SupplierProposal proposal_;
    InvoicePreview state_;
    std::shared_ptr<InvoiceImportWindow> self_;
    static std::weak_ptr<InvoiceImportWindow> last_;
};

// Whether the signed-in user may move a previous debt: the access the store gives the
// opening-debt operation, asked for this user.
bool may_move_debt(AppContext& ctx);

}  // namespace varokan::app
