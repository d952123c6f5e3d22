#include "app/screens/shifts/fiscal_day.h"

#include <memory>

#include "app/background_work.h"
#include "app/dialogs_service.h"

namespace varokan::app {

namespace {

const char* const TITLE = "Vergi kassası";

void poll(std::shared_ptr<BackgroundJob> job, bool opening,
          std::function<void(int, ui::Callback)> later, std::function<Dialogs&()> dialogs,
          ui::Callback done) {
    later(FISCAL_POLL_MS, [job, opening, later, dialogs, done] {
        if (job->running()) {
            poll(job, opening, later, dialogs, done);
            return;
        }
        const Record& r = job->result();
        FiscalAnswer answer;
        if (r.is_object() && r.contains("err"))
            answer = {false, "Xəta: " + text_of(r["err"])};
        else
            answer = {truth_of(r.value("ok", Record(false))), text_of(r.value("msg", Record("")))};
        if (done) done();
        show_fiscal_answer(dialogs(), opening, answer);
    });
}

}  // namespace

void run_fiscal_day(bool opening, std::function<FiscalAnswer()> work,
                    std::function<void(int, ui::Callback)> later,
                    std::function<Dialogs&()> dialogs, ui::Callback done) {
    auto job = std::make_shared<BackgroundJob>([work] {
        const FiscalAnswer answer = work();
        return Record{{"ok", answer.first}, {"msg", answer.second}};
    });
    poll(std::move(job), opening, std::move(later), std::move(dialogs), std::move(done));
}

void show_fiscal_answer(Dialogs& dialogs, bool opening, const FiscalAnswer& answer) {
    if (!answer.first) {
        const std::string what = opening ? "Vergi kassasında növbə açılmadı"
                                         : "Vergi kassasında növbə bağlanmadı (Z-hesabat)";
        dialogs.warning(TITLE, what + ":\n\n" + answer.second +
                                   "\n\nServis → Vergi kassası bölməsindən təkrar edin.");
    } else if (!opening) {
        dialogs.info(TITLE, answer.second);
    }
}

}  // namespace varokan::app
