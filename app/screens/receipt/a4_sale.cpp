/*
 * Prints a sale's text receipt without holding up the window. _a4_sale checks for a main window
 * and a spooler, starts a job that renders and sends the PDF, and collect then polls that job from
 * the window thread, where the error box can be shown.
 */
#include "app/screens/receipt/a4_sale.h"

#include <memory>
#include <stdexcept>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/receipts/receipt_fields.h"
#include "app/screens/receipt/receipt_window.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Looks every A4_POLL_MS whether `job` has ended; then a failure is shown. The timer
// lives on the main window, so a closed receipt window does not stop it.
void collect(AppContext& ctx, ui::Window* main, std::shared_ptr<BackgroundJob> job) {
    // The callback keeps `ctx` by reference and `main` as a bare pointer, so both must outlive the
    // wait. It shares ownership of the job, which keeps the job alive between looks.
    main->after(A4_POLL_MS, [&ctx, main, job] {
        if (job->running()) return collect(ctx, main, job);
        // A successful job returns plain true, which carries no "err", so success passes silently.
        if (const Record& err = member(job->result(), "err"); !err.is_null())
            ctx.dialogs().error("A4 çap", "Sənədi çapa göndərmək alınmadı:\n" + text_of(err));
    });
}

}  // namespace

void _a4_sale(AppContext& ctx, const std::string& sale_id, const std::string& text) {
    ui::Window* main = receipt_owner(ctx);
    platform::Spooler* spooler = ctx.os().spooler;
    if (!main) return;
    if (!spooler) {
        ctx.dialogs().error("A4 çap", "Sənədi çapa göndərmək alınmadı:\nPrinter xidməti yoxdur.");
        return;
    }
    const std::string title = "Varokan cek_" + sale_id;
    // The text and title are captured as copies, because this function returns while the job may
    // still be using them.
    auto job = std::make_shared<BackgroundJob>([spooler, text, title]() -> Record {
        const std::string printer = spooler->default_printer();
        if (printer.empty())
            throw std::runtime_error(
                "Standart printer seçilməyib (sistemin printer parametrləri, CUPS).");
        devices::TextLayout layout;
        layout.cols = A4_COLUMNS;
        layout.margin_mm = 15;
        layout.title = title;
        spooler->send_pdf(printer, title,
                          devices::render_text_pdf(receipt::split_lines(text), A4_PAGE, layout));
        return true;
    });
    collect(ctx, main, job);
}

}  // namespace varokan::app
