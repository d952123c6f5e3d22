/*
 * Keeps the band in step with its source and lists refused work on request. A timer calls refresh
 * every REFRESH_MS; it reads the source, decides whether there is anything to tell, sets the line
 * and the button's count, and only then lays the band out and shows it. The button reads the
 * refused rows again and opens them in a window of their own, which keeps the rows it was given.
 */
#include "app/screens/offline_band/offline_band.h"

#include "app/look/colors.h"
#include "net/terminal/terminal_operation_titles.h"
#include "store/money.h"
#include "store/note_text.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr const char* FAILED_TITLE = "Server qəbul etmədi";
constexpr const char* BAND_BG = "#7c2d12";

std::string what_it_was(const net::FailedCall& row) {
    if (row.name == "add_sale") {
        // A total that is not a number is left out, so the row reads as a plain sale.
        const std::string total = row.total.is_number() ? " " + plain_money(row.total.get<double>()) + " ₼" : "";
        return "Satış" + total;
    }
    // A restaurant terminal's bill write, by its title.
    if (std::string title = net::rs_operation_title(row.name); !title.empty()) return title;
    // With no title the operation's own name is shown as it is.
    return row.name;
}

}  // namespace

std::vector<std::string> failed_row_lines(const std::vector<net::FailedCall>& rows) {
    std::vector<std::string> lines;
    for (const net::FailedCall& row : rows)
        lines.push_back(row.created_at + "  •  " + what_it_was(row) + "  •  " + row.error);
    return lines;
}

FailedRowsWindow::FailedRowsWindow(ui::Widget* owner, const std::vector<net::FailedCall>& rows)
    : ui::Toplevel(owner) {
    title("Göndərilməyən əməliyyatlar");
    auto* head = make<ui::Label>(Record{
        {"text", "Bu kassanın oflayn işini server qəbul etmədi. Səbəbi aradan qaldırın — "
                 "əməliyyat hər əlaqədə yenidən göndərilir."},
        {"anchor", "w"},
        {"justify", "left"},
        {"wraplength", 640}});
    head->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", {10, 6}}});
    for (const std::string& text : failed_row_lines(rows)) {
        auto* line = make<ui::Label>(Record{{"text", text}, {"anchor", "w"}, {"justify", "left"},
                                            {"wraplength", 640}, {"text_color", COLOR_RED}});
        line->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 2}});
        lines.push_back(line);
    }
    close_button = make<ui::Button>(Record{{"text", "Bağla"}, {"width", 110}},
                                    [this] { release_and_destroy(); });
    close_button->pack(Record{{"pady", 10}});
}

OfflineBand::OfflineBand(ui::Widget* window, OfflineBandSource source)
    : ui::Frame(window, Record{{"fg_color", BAND_BG}, {"corner_radius", 0}}),
      window_(window),
      source_(std::move(source)) {
    label = make<ui::Label>(Record{{"text", ""}, {"anchor", "w"}, {"text_color", "#ffffff"},
                                          {"fg_color", BAND_BG}});
    failed_button = make<ui::Button>(Record{{"text", FAILED_TITLE}, {"width", 150}},
                                            [this] { show_failed(); });
    // Both parts must exist by now. This first look fills the band at once; tick alone would wait
    // REFRESH_MS.
    refresh();
    tick();
}

void OfflineBand::tick() {
    // Each look sets the next one after it is done, so looks do not pile up.
    after(REFRESH_MS, [this] {
        refresh();
        tick();
    });
}

void OfflineBand::refresh() {
    const bool offline = source_.offline && source_.offline();
    std::vector<net::FailedCall> failed;
    try {
        if (source_.failed) failed = source_.failed();
    } catch (const std::exception&) {
        // An unreadable box shows no list this time; the next look tries again.
    }
    const bool told = offline && source_.lost_told && source_.lost_told();
    // Hidden when nothing is refused and the server is either there or its loss is told elsewhere.
    // Past this line, told or online means at least one refused row, so the refused text never
    // shows a zero.
    if ((!offline || told) && failed.empty()) return show(false);
    const std::string refused = "⚠ " + std::to_string(failed.size()) + " oflayn əməliyyatı server qəbul etmədi";
    std::string text;
    if (told)
        text = refused;
    else if (offline)
        text = source_.offline_text ? source_.offline_text() : "";
    else
        text = "Serverlə əlaqə var  •  " + refused;
    label->configure(Record{{"text", text}});
    failed_button->configure(Record{{"text", std::string(FAILED_TITLE) + " (" + std::to_string(failed.size()) + ")"}});
    place_parts(!failed.empty());
    show(true);
}

// The button goes in first, so the line takes only the room the button leaves.
void OfflineBand::place_parts(bool with_button) {
    // Skips repacking when the layout already fits. At the start neither part is managed: without
    // a button the first test matches, but the label test fails, so the label still gets packed.
    if (with_button == !failed_button->manager().empty() && !label->manager().empty()) return;
    label->pack_forget();
    failed_button->pack_forget();
    if (with_button) failed_button->pack(Record{{"side", "right"}, {"padx", 8}, {"pady", 3}});
    label->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 10}, {"pady", 4}});
}

// Laid over the bottom edge of the window, whatever manages the window's own parts.
void OfflineBand::show(bool on) {
    // refresh calls this on each look; only a change places, lifts or removes the band.
    if (on == shown_) return;
    shown_ = on;
    if (!on) return place_forget();
    place(Record{{"relx", 0}, {"rely", 1}, {"relwidth", 1}, {"anchor", "sw"}});
    lift();
}

void OfflineBand::show_failed() {
    std::vector<net::FailedCall> failed;
    try {
        // Read afresh, so the list can differ from the count on the button; when the read fails
        // the window opens with no rows.
        failed = source_.failed ? source_.failed() : failed;
    } catch (const std::exception&) {
    }
    failed_window = window_->make<FailedRowsWindow>(failed);
}

}  // namespace varokan::app
