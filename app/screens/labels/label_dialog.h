// The label printing dialog "Etiket çapı": this computer's label printer, command language,
// size and kind; one row per product with its barcode and an editable label count; tools
// that set every count at once; in-store barcodes for goods without one; and printing
// through the preview window. Every goods screen opens it with its goods and counts.
//
// The four choices are stored only by an action that uses them (printing); closing stores
// nothing. The job goes to the spooler on a worker thread: the window stays live, the print
// button is disabled until the spooler has answered (or its time limit passed), and the
// message and the closing 1200 ms after success come back on the window thread.
//
// Window thread only, except the spooler call of a print.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/labels/label_items.h"
#include "devices/label_jobs.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class OptionMenu;
class ScrollableFrame;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class BackgroundJob;

// One row of the dialog.
struct LabelDialogRow {
    Record product;                // the record handed in; a code given here is set into it
    ui::Entry* qty_e = nullptr;    // the count as typed
    ui::Label* bc_lbl = nullptr;   // the barcode, or the red "barkod yoxdur"
    long long orig = 1;            // the starting count
    int grid_row = 0;              // its row in rows_box
    std::vector<ui::Widget*> widgets;  // name, barcode, count and ✕
};

class LabelDialog {
  public:
    // Opens the dialog for `items` ({product, qty}); entries without a product are dropped,
    // and with none left nothing opens (null).
    static std::shared_ptr<LabelDialog> _label_dialog(AppContext& ctx, const Records& items,
                                                      LabelHooks hooks = {});
    // The dialog opened last while its window lives.
    static std::shared_ptr<LabelDialog> open_now();

    // The kind menu's choice.
    void on_kind(const std::string& v);
    void save_cfg();
    CollectedLabels collect() const;
    // Every row's count to `v` (the count-for-all entry's text when none).
    void set_all(const std::optional<std::string>& v = std::nullopt);
    void restore();
    // Removes the row built in grid row `row` (its ✕); the other rows keep their grid rows.
    void drop(int row);
    void make_barcodes();
    // "✎  Forma": stores the dialog's choices, then opens the label designer with the first
    // label the dialog would print; the size choice follows what the designer stored.
    void design();
    // The A4 action: every row with a count of at least 1, goods without a code too, as
    // price tags in the A4 price-tag window.
    void a4();
    void do_print();
    void really_print(const Records& out);
    void close();
    // Whether a print job is being handed to the spooler now.
    bool printing() const { return job_ != nullptr; }

    // The kind key of the kind menu's text.
    std::string kind_key() const;

    // ---- the window (tests read and drive it) ----
    ui::Toplevel* win = nullptr;
    ui::OptionMenu* printer_menu = nullptr;
    ui::OptionMenu* lang_menu = nullptr;
    ui::OptionMenu* size_menu = nullptr;
    ui::OptionMenu* kind_menu = nullptr;
    std::vector<std::pair<std::string, std::string>> kinds;  // kind key, menu text
    std::vector<LabelDialogRow> lines;
    ui::ScrollableFrame* rows_box = nullptr;
    ui::Entry* all_e = nullptr;
    ui::Label* info = nullptr;
    ui::Button* print_btn = nullptr;
    ui::Button* codes_btn = nullptr;
    ui::Button* design_btn = nullptr;
    ui::Button* a4_btn = nullptr;
    Texts printers;  // as listed when the window opened

  private:
    LabelDialog(AppContext& ctx, LabelHooks hooks) : ctx_(ctx), hooks_(std::move(hooks)) {}
    void build(const Records& items);
    std::vector<LabelRowInput> row_inputs() const;
    void build_settings(ui::Widget* card, const Record& cfg);
    void build_rows(ui::Widget* card, const Records& items);
    void build_row(const Record& item, int r);
    void build_count_bar(ui::Widget* card);
    void build_actions(ui::Widget* card);
    void say(const std::string& text, const std::string& color);
    void wait_for_job(Records out);
    void job_done(const Record& result, const Records& out);

    AppContext& ctx_;
    LabelHooks hooks_;
    std::shared_ptr<LabelDialog> self_;
    std::string win_path_;
    std::shared_ptr<BackgroundJob> job_;
    static std::weak_ptr<LabelDialog> last_;
};

// The layouts a label job is drawn with (devices/label_layouts.h).
devices::LayoutChooser label_layouts();

}  // namespace varokan::app
