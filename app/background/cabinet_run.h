// The owner's cabinet upload: the shop's summary (figures per day, stock, debts) sent to the
// maker's site while the program runs. The timer checks every 5 minutes and sends when the
// summary's days or stock changed since the last success of this run, and at least once an
// hour; the backups page's button sends forced. The summary covers 60 days when there is
// no usable record of an earlier success or that success is two days old or older, else
// today and yesterday. Only the computer that holds the database sends; the demo shop
// never. The summary is built on the window thread, the worker only sends it; a poll every
// 600 ms records the outcome in `cab_last`/`cab_err`.
//
// Window thread only (the worker touches neither the store nor this object).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/background/upload_slot.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class CabinetRun {
  public:
    using Done = std::function<void(bool ok, const std::string& text)>;
    // cabinet_send's form: (summary, edition, shop) → (ok, text).
    using Sender = std::function<std::pair<bool, std::string>(
        const Record& payload, const std::string& app, const std::string& shop)>;

    struct Host {
        std::function<StoreInterface*()> store;
        std::function<void(int ms, std::function<void()> fn)> schedule;
        Sender send;                   // the maker site's cabinet_send when empty
        UploadSlot::JobStarter start;  // a BackgroundJob when empty
    };

    static constexpr int POLL_MS = 600;
    static constexpr int CABINET_HISTORY = 60;
    static constexpr double RESEND_AFTER_S = 3600;

    explicit CabinetRun(Host host);

    // Sends when allowed and due; `force` sends an unchanged summary too. `on_done` marks a
    // send by hand: it hears a refusal or the outcome, never the demo shop's silence nor a
    // skipped unchanged summary. An error while the summary is built reaches the caller.
    void _cabinet_send(bool force = false, Done on_done = {});

    bool busy() const { return slot_.busy(); }
    const std::optional<std::string>& last_signature() const { return sig_; }

    // The days a summary covers when the last success is `age_s` seconds old (none: no
    // usable record).
    static int period_days(std::optional<double> age_s);
    // The change signature: SHA-256, lower-case hex, of [days, stock] written with sorted
    // keys and non-ASCII letters escaped; the debts, the time made and the rest stay out.
    static std::string signature(const Record& payload);

  private:
    Host host_;
    UploadSlot slot_;               // busy: _cab_busy
    std::optional<std::string> sig_;  // _cab_sig
};

}  // namespace varokan::app
