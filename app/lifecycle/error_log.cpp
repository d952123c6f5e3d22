// The error log of window callbacks: a failure never ends the program; it is written
// down for support and shown to the user without flooding them with dialogs.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/lifecycle/error_log.h"
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace fs = std::filesystem;

namespace {

constexpr double DIALOG_GAP_SEC = 15;

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Appends one record; the log moves aside first when the record would take it past
// its limit, so the file never grows without bound.
void append_record(const std::string& record) {
    const fs::path log = error_log_path();
    std::error_code ec;
    const auto size = fs::file_size(log, ec);
    if (!ec && size + record.size() > ERROR_LOG_LIMIT) {
        fs::rename(log, fs::path(log.string() + ".1"), ec);
        if (ec) throw std::runtime_error("Xəta jurnalı köçürülmədi: " + ec.message());
    }
    std::ofstream out(log, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error("Xəta jurnalı açılmadı: " + log.string());
    out << record;
    out.flush();
    if (!out) throw std::runtime_error("Xəta jurnalı yazılmadı: " + log.string());
}

}  // namespace

std::string error_log_path() { return (fs::path(data_dir()) / "zuvu.log").string(); }

void log_note(const std::string& mode, const std::string& text) {
    try {
        append_record("\n" + format_local(now(), "%Y-%m-%d %H:%M:%S") + "  " + app_version(mode) + "  " +
                      text + "\n");
    } catch (const std::exception&) {
        // The work goes on without its note.
    }
}

void MainWindow::set_clock(std::unique_ptr<MonotonicClock> clock) { clock_ = std::move(clock); }

bool silent_error(const ui::CallbackError& error) {
    if (error.kind != "TclError") return false;
    return contains(error.what, "invalid command name") ||
           (contains(error.what, "bad window path name") && error.where.empty());
}

std::string error_dialog_text(const ui::CallbackError& error) {
    return "Gözlənilməz xəta baş verdi:\n\n" + error.kind + ": " + cut_chars(error.what, 300) +
           "\n" + error.where +
           "\n\nBu pəncərənin şəklini Varokan dəstəyinə göndərin.\nTəfərrüat: " + error_log_path();
}

void MainWindow::report_callback_exception(const ui::CallbackError& error) {
    // The class's own name as a callback's failure carries it, and its short forms.
    if (error.kind == "ServerUnavailable" || error.kind == "varokan::ServerUnavailable" ||
        error.kind == "varokan::net::ServerUnavailable") {
        net_->_net_lost(error.what);
        return;
    }
    try {
        // The database library's own text is for support: it stands in the log only.
        const std::string detail = error.detail.empty() ? "" : "SQLite: " + error.detail + "\n";
        append_record("\n" + format_local(now(), "%Y-%m-%d %H:%M:%S") + "  " + app_version(mode_) +
                      "  " + current_view + "\nXəta hesabatı:\n  " + error.where + "\n" +
                      error.kind + ": " + error.what + "\n" + detail);
        const double t = monotonic_seconds();
        if (!silent_error(error) && t - _err_shown_at > DIALOG_GAP_SEC) {
            _err_shown_at = t;
            try {
                dialogs().error("Xəta", error_dialog_text(error));
            } catch (const std::exception&) {
                // The window is going away: the record is written, the dialog is skipped.
            }
        }
    } catch (const std::exception&) {
        // The log could not be written: nothing is shown for this error either.
    }
    std::cerr << "UI xətası (" << error.where << "): " << error.kind << ": " << error.what << "\n";
}

}  // namespace varokan::app
