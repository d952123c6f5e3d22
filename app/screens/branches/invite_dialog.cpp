// The invitation dialog "Dəvət kodu": the one-time code for a named branch, its countdown,
// and every five seconds a look (on a worker) whether a request for that name has come;
// then it closes and the devices tab reloads. The code can be copied with a sentence.
#include <chrono>
#include <memory>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/pos/font_spec.h"
#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "store/clock.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/images.h"
#include "ui/label.h"
#include "ui/qr_picture.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Fifteen minutes, used when the reply's "ttl" is zero or less.
constexpr int DEFAULT_TTL_S = 900;
constexpr int QR_SIDE = 180;

// Runs on two timers: tick() counts down each second and now and then starts a look at the relay,
// and check() waits for that look to end. The object owns itself through `self` until close().
struct InviteDialog : std::enable_shared_from_this<InviteDialog> {
    BranchesContext ctx;
    ui::Toplevel* win = nullptr;
    ui::Label* left = nullptr;
    ui::ThemedImage qr;  // the code's picture, held while the dialog shows it
    std::string name, code;
    TimePoint end;
    // Set once the request is found, which stops tick() from starting further looks.
    bool seen = false;
    std::function<void()> on_done;
    std::shared_ptr<InviteDialog> self;

    // Runs a method after `ms`, provided the dialog is still open then. `win` is tested when the
    // timer is set and again when it fires, since the user may close the dialog in between.
    void later(int ms, void (InviteDialog::*fn)(std::shared_ptr<BackgroundJob>), std::shared_ptr<BackgroundJob> job) {
        if (!win) return;
        std::weak_ptr<InviteDialog> me = weak_from_this();
        win->after(ms, [me, fn, job] {
            if (auto d = me.lock(); d && d->win) ((*d).*fn)(job);
        });
    }
    // The job is ignored; the parameter gives tick() the same signature as check(), so later() can
    // schedule either.
    void tick(std::shared_ptr<BackgroundJob> = nullptr);
    void check(std::shared_ptr<BackgroundJob> job);
    void copy();
    void close();
};

// Works from the deadline and not from a counter, so late timers do not stretch the countdown.
void InviteDialog::tick(std::shared_ptr<BackgroundJob>) {
    // The cast drops fractions: 899.9 s left shows as 899, and with 0.9 s left the code already
    // counts as expired.
    const long rem = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(end - now()).count());
    left->configure(Record{{"text", invite_left_text(rem)}, {"text_color", rem <= 0 ? COLOR_RED : COLOR_AMBER}});
    // On expiry the countdown and the looks stop, while the dialog stays open with the red text.
    if (rem <= 0) return;
    // With a 900 s code the looks fall on 895, 890 and so on down to 5; at 0 the method has
    // already returned.
    if (rem % 5 == 0 && !seen) {
        // Settings and offers are read on the window thread and copied into the job, so the worker
        // leaves the store alone.
        const Record cc = filial::cfg(*ctx.store);
        const Record offers = filial::meta_json(*ctx.store, filial::OFFERS_KEY, Record::object());
        auto job = std::make_shared<BackgroundJob>([cc, offers] { return filial::requests_pending_net(cc, offers); });
        later(BranchesWindow::POLL_MS, &InviteDialog::check, job);
    }
    later(1000, &InviteDialog::tick, nullptr);
}

void InviteDialog::check(std::shared_ptr<BackgroundJob> job) {
    if (job->running()) {
        later(BranchesWindow::POLL_MS, &InviteDialog::check, job);
        return;
    }
    const Record& items = member(job->result(), "items");
    // A failed look is passed over without a message; a later tick() starts the next one.
    if (!items.is_array()) return;
    for (const Record& it : items) {
        // The names must match exactly. invite_ask trimmed the name before it was sent, and the
        // same trimmed name is compared here.
        if (field(it, "name") != name) continue;
        seen = true;
        // Copied out so that the call does not depend on the dialog outliving close(). Closing
        // first means the devices tab reloads with the dialog already gone.
        std::function<void()> done = on_done;
        close();
        if (done) done();
        return;
    }
}

void InviteDialog::copy() {
    try {
        if (ctx.clipboard) ctx.clipboard("Varokan filial dəvət kodu: " + code + " (15 dəqiqə etibarlıdır)");
    } catch (const std::exception&) {
        // Nothing to tell: the code stays on screen to be read out.
    }
}

void InviteDialog::close() {
    if (!win) return;
    ui::Toplevel* w = win;
    // Cleared first, so timers that fire during or after the teardown, and a second close(), find
    // nothing to do.
    win = nullptr;
    // Keeps the object alive until the window is destroyed and this method ends.
    std::shared_ptr<InviteDialog> keep = std::move(self);
    w->release_and_destroy();
}

// The help text flows as one paragraph inside the dialog's 420 pixels, margins kept.
constexpr int INVITE_TEXT_WRAP = 380;

// The code as a QR picture for a phone at the branch; the dialog does without it when it
// cannot be made.
// Its photo lives as long as the returned image.
ui::ThemedImage add_qr(ui::Toplevel& win, const std::string& code) {
    try {
        const ui::Pixels qr = ui::qr_pixels(invite_qr_text(code), QR_SIDE);
        // No pixels and an exception both end in an empty image, and the caller goes on without
        // the picture.
        if (qr.empty()) return {};
        ui::ThemedImage picture = ui::ThemedImage::from_pixels(qr, QR_SIDE, QR_SIDE);
        win.make<ui::Label>(Record{{"text", ""}, {"image", picture.option_for(win)}})->pack(Record{{"pady", 6}});
        return picture;
    } catch (const std::exception&) {
        return {};  // no picture: the digits above say the same
    }
}

}  // namespace

// Asks for the name and prepares the relay step, which the caller sends. Returns nothing when the
// user cancels, when the name is blank after trimming, or when preparation throws; just the last
// of these shows an error.
std::optional<InviteAsk> invite_ask(BranchesWindow& bw) {
    Dialogs& dlg = bw.ctx.dialogs->over(bw.win);
    const auto typed = dlg.ask_value("Filial dəvət et", "Yeni filialın adı (məs. «Nərimanov»):");
    if (!typed || trim(*typed).empty()) return std::nullopt;
    const std::string name = trim(*typed);
    try {
        return InviteAsk{name, filial::invite_step(*bw.ctx.store, name)};
    } catch (const std::exception& e) {
        dlg.error(BR_TITLE, e.what());
        return std::nullopt;
    }
}

// Shows the result of the invitation step. A failed reply gives an error over the parent window
// and no dialog, so `on_done` is then dropped uncalled.
void open_invite_dialog(BranchesWindow& bw, const std::string& name, const Record& r, std::function<void()> on_done) {
    BranchesContext ctx = bw.ctx;
    Dialogs& dlg = ctx.dialogs->over(bw.win);
    if (member(r, "ok") != true) {
        dlg.error(BR_TITLE, filial::err_text(r));
        return;
    }
    auto d = std::make_shared<InviteDialog>();
    d->self = d;
    d->ctx = ctx;
    d->name = name;
    d->code = field(r, "code");
    d->on_done = std::move(on_done);
    Look& look = *ctx.look;
    d->win = bw.win->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    d->win->title("Dəvət kodu");
    d->win->transient(*bw.win);
    if (ctx.remember) ctx.remember(d->win, "br_inv", "420x560");
    auto add = [&](const Record& o, int pady) {
        d->win->make<ui::Label>(o)->pack(Record{{"pady", pady}});
    };
    add(Record{{"text", "«" + name + "» üçün dəvət kodu"}, {"font", font_spec(15, true)}, {"text_color", look._text()}}, 16);
    // The grouping is for reading on screen; the QR picture and the copied sentence start from the
    // code as it came.
    add(Record{{"text", grouped_code(d->code)}, {"font", font_spec(44, true)}, {"text_color", COLOR_EMERALD}}, 8);
    d->qr = add_qr(*d->win, d->code);
    d->left = d->win->make<ui::Label>(Record{{"text", ""}, {"text_color", COLOR_AMBER}});
    d->left->pack(Record{{"pady", 6}});
    add(Record{{"text", "Filialın kompüterində: Filiallar → «Dəvət kodu ilə qoşul» → bu kodu yazın. "
                        "Kod bir dəfəlikdir. Sonra sorğu burada «Cihazlar» bölməsində görünəcək — "
                        "yoxlama rəqəmləri eynidirsə təsdiqləyin."},
                {"font", font_spec(12)},
                {"text_color", look._muted()},
                {"justify", "center"},
                {"wraplength", INVITE_TEXT_WRAP}},
        8);
    std::weak_ptr<InviteDialog> wd = d;
    d->win->make<ui::Button>(Record{{"text", "📋  Kopyala (WhatsApp üçün)"}, {"width", 260}, {"height", 40},
                                    {"fg_color", look._accent()}},
                             [wd] {
                                 if (auto x = wd.lock()) x->copy();
                             })
        ->pack(Record{{"pady", 12}});
    d->win->protocol_close([wd] {
        if (auto x = wd.lock()) x->close();
    });
    const long ttl = static_cast<long>(number_of(member(r, "ttl")));
    // A "ttl" of 600 gives ten minutes; 0 or a negative number gives DEFAULT_TTL_S.
    d->end = now() + std::chrono::seconds(ttl > 0 ? ttl : DEFAULT_TTL_S);
    // Needs `left` and `end` set. It fills the empty label at once and then keeps rescheduling
    // itself.
    d->tick();
}

}  // namespace varokan::app
