#include "app/screens/receiving/pdf_order/pdf_order_import.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/home/fx_rates.h"
#include "app/screens/receiving/invoice_import/invoice_import.h"
#include "app/screens/receiving/pdf_order/pdf_order_window.h"
#include "app/screens/receiving/receiving_screen.h"
#include "pdf/pdf_order.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr int PDF_POLL_MS = 40;
constexpr const char* READER_MISSING =
    "PDF oxuyucusu proqrama daxil edilməyib.\n"
    "Proqramı quran: qurulan kompüterdə PDF mətn çıxarıcısını (poppler-cpp) əlavə edib proqramı yenidən qurun.";
constexpr const char* NO_TABLE =
    "Faylda mal cədvəli (artikul / təsvir, say, qiymət) tapılmadı.\n"
    "Skan edilmiş (şəkil) PDF oxunmur — firmadan sistemdən çıxarılmış PDF və ya Excel istəyin.";

using Clock = std::chrono::steady_clock;

// Polls `job` on the window thread until it ends, then hands its outcome to `done`; after
// `deadline` the job is left to itself and `done` gets {"timeout": true}.
void when_done(std::shared_ptr<BackgroundJob> job, Clock::time_point deadline,
               std::function<void(const Record&)> done) {
    if (!job->running()) {
        done(job->result());
        return;
    }
    if (Clock::now() > deadline) {
        done(Record{{"timeout", true}});
        return;
    }
    ui::Tk::get().after(PDF_POLL_MS, [job = std::move(job), deadline, done = std::move(done)]() mutable {
        when_done(std::move(job), deadline, std::move(done));
    });
}

// The order currency's rate, handed to the window once it is known (at once from the
// home cache, else from the bank's files in the background).
void fetch_rate(AppContext& ctx, const std::shared_ptr<PdfOrderWindow>& w) {
    const std::string cur = w->currency();
    if (cur == "AZN") return;
    std::weak_ptr<PdfOrderWindow> weak = w;
    _fx_rate(ctx, cur, [weak](std::optional<double> rate) {
        if (const std::shared_ptr<PdfOrderWindow> open = weak.lock()) open->rate_arrived(rate);
    });
}

void order_read(AppContext& ctx, ReceivingScreen& screen, std::weak_ptr<int> life, const std::string& path,
                const std::shared_ptr<pdf::PdfOrder>& doc, const Record& outcome) {
    if (life.expired()) return;  // the receiving screen went while the file was read
    if (truth_of(member(outcome, "missing"))) {
        ctx.dialogs().error("PDF", READER_MISSING);
        return;
    }
    if (truth_of(member(outcome, "timeout"))) {
        ctx.dialogs().error("PDF", "PDF oxunmadı:\nFaylı oxumaq çox uzun çəkdi.");
        return;
    }
    if (outcome.is_object() && outcome.contains("err")) {
        ctx.dialogs().error("PDF", "PDF oxunmadı:\n" + text_of(outcome["err"]));
        return;
    }
    if (doc->rows.empty()) {
        ctx.dialogs().warning("PDF", NO_TABLE);
        return;
    }
    fetch_rate(ctx, PdfOrderWindow::open(ctx, screen, path, std::move(*doc)));
}

}  // namespace

void _gy_pdf_import(AppContext& ctx, ReceivingScreen& screen, const std::string& path) {
    // The worker writes the order here before its job ends; the window thread reads it only
    // afterwards.
    auto doc = std::make_shared<pdf::PdfOrder>();
    auto job = std::make_shared<BackgroundJob>([path, doc]() -> Record {
        try {
            *doc = pdf::read_order(path);
        } catch (const pdf::PdfExtractorMissing&) {
            return Record{{"missing", true}};
        }
        return Record{{"ok", true}};
    });
    when_done(std::move(job), Clock::now() + PDF_READ_LIMIT,
              [&ctx, &screen, life = screen.life(), path, doc](const Record& outcome) {
                  order_read(ctx, screen, life, path, doc, outcome);
              });
}

void install_pdf_order_import() { set_pdf_order_import(_gy_pdf_import); }

}  // namespace varokan::app
