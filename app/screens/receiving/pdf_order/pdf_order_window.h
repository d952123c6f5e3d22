// The clothing PDF order window "PDF sifariş — mal qəbuluna": the order's summary, the
// pricing inputs (the currency's rate, the extra cost and markup percentages, the category
// of new models, sale prices in whole manat), the order table with one column per size and
// the totals line under it, the crossed-out lines and the hint. Typing in an input or
// ticking the box prices the lines again (`calc`); a double click or Enter on a line opens
// the small model and colour dialog (`rename`); the add button makes the models and their
// variants and puts the lines into the open receipt (`go`, pdf_order_adding.cpp). The
// window takes the input grab: it is modal.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/receiving/pdf_order/pdf_order_pricing.h"
#include "pdf/pdf_order.h"

namespace varokan::ui {
class Button;
class CheckBox;
class ComboBox;
class Entry;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;
class ReceivingScreen;

// The remembered inputs of the window.
inline constexpr const char* PDF_SHIP_KEY = "gy_pdf_ship";
inline constexpr const char* PDF_MARKUP_KEY = "gy_pdf_markup";
inline constexpr const char* PDF_CATEGORY_KEY = "gy_pdf_cat";
inline constexpr const char* PDF_ROUND_KEY = "gy_pdf_round";

class PdfOrderWindow {
  public:
    // Opens the window over `doc`, read from `path` (its rows not empty). The rate of a
    // foreign currency comes later through `rate_arrived`.
    static std::shared_ptr<PdfOrderWindow> open(AppContext& ctx, ReceivingScreen& screen, const std::string& path,
                                                pdf::PdfOrder doc);
    // The window opened last (for tests), while it is open.
    static std::shared_ptr<PdfOrderWindow> last() { return last_.lock(); }

    const std::string& currency() const { return cur_; }
    // The fetched rate of the currency: written into the rate entry unless something was
    // typed there meanwhile, then the lines priced again. Nothing for no rate.
    void rate_arrived(std::optional<double> rate);

    // The pricing pass: every line's prices from the inputs as they stand, the table and
    // the totals line again.
    void calc();
    // The model and colour dialog for the table's focused line (else its first selected
    // one); nothing when there is neither.
    void rename();
    // Confirms that dialog.
    void rename_ok();
    // The lines into the open receipt, with the models and variants made; nothing is added
    // twice however often it is pressed.
    void go();
    void close();

    const std::vector<pdf::PdfOrderRow>& rows() const { return doc_.rows; }
    const std::vector<std::string>& sizes() const { return doc_.sizes; }
    const std::vector<LinePrice>& prices() const { return prices_; }

    // What the window shows (for tests); null once it is closed.
    ui::Toplevel* win = nullptr;
    ui::Label* summary = nullptr;
    ui::Entry* rate_e = nullptr;
    ui::Entry* ship_e = nullptr;
    ui::Entry* mk_e = nullptr;
    ui::ComboBox* cat_e = nullptr;
    ui::CheckBox* rnd = nullptr;
    ListTable* tree = nullptr;
    ui::Label* info = nullptr;
    ui::Label* struck = nullptr;  // null when no line was crossed out
    ui::Label* hint = nullptr;
    ui::Button* add_button = nullptr;
    struct RenameDialog {  // the open model and colour dialog, all null when closed
        ui::Toplevel* win = nullptr;
        ui::Entry* me = nullptr;
        ui::Entry* ce = nullptr;
        ui::Button* save = nullptr;
        std::size_t line = 0;
    };
    RenameDialog rename_dlg;

  private:
    PdfOrderWindow(AppContext& ctx, ReceivingScreen& screen, std::string path, pdf::PdfOrder doc);
    void build();
    void build_inputs();
    void build_below();
    ui::Entry* input(int column, const std::string& label, int width, const std::string& text);
    PricingInputs inputs() const;
    void close_rename();
    // The step of `go` before the store's part (pdf_order_gathering.h): the remembered inputs.
    void remember_inputs();

    std::string file_name() const;

    AppContext& ctx_;
    ReceivingScreen& screen_;
    std::weak_ptr<int> life_;  // the screen's
    std::string path_;
    pdf::PdfOrder doc_;
    std::string cur_;
    std::vector<LinePrice> prices_;
    bool done_ = false;  // the lines went into the receipt
    std::shared_ptr<PdfOrderWindow> self_;
    static std::weak_ptr<PdfOrderWindow> last_;
};

}  // namespace varokan::app
