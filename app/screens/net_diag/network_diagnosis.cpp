/*
 * Gathers the facts and builds the probes on the window thread, then opens a window and hands both
 * to a background job that writes the report. A timer on the window polls the job and puts its
 * result in the box, so the job itself needs no widget. The job returns an array of lines for a
 * report; anything else is shown as a failure. The window owns itself through self_ until close,
 * which drops the job and destroys the widgets.
 */
#include "app/screens/net_diag/network_diagnosis.h"

#include <unistd.h>

#include <chrono>
#include <utility>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/cards.h"
#include "app/list_tables/list_tables.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "net/client_store.h"
#include "net/connection_test.h"
#include "net/lan_discovery.h"
#include "net/net_log.h"
#include "net/network_config.h"
#include "net/remote_store.h"
#include "net/server_move.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/textbox.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

Record lines_record(const std::vector<std::string>& lines) {
    Record out = Record::array();
    for (const std::string& l : lines) out.push_back(l);
    return out;
}

// Matched case by case rather than cast, so the order of values in one enum may change without the
// other.
ServerSearchResult search_result(const net::RemoteStore::ServerSearch& s) {
    using From = net::RemoteStore::ServerSearch::Found;
    using To = ServerSearchResult::Found;
    To found = To::Nobody;
    switch (s.found) {
        case From::NotPaired: found = To::NotPaired; break;
        case From::Nobody: found = To::Nobody; break;
        case From::SameAddress: found = To::SameAddress; break;
        case From::Moved: found = To::Moved; break;
        case From::Unproved: found = To::Unproved; break;
    }
    // Filled in for each outcome, though the report prints it only for Moved and Unproved.
    return {found, s.host + ":" + std::to_string(s.port)};
}

}  // namespace

std::string socket_name() {
    // The zeroed array and the size one short keep the last byte zero, so the name ends properly
    // even when gethostname cuts a long one without a terminator.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "?";
    return name;
}

DiagnosisFacts diagnosis_facts(AppContext& ctx) {
    DiagnosisFacts f;
    f.computer = socket_name();
    // Without a link the client fields keep their defaults, and the report skips its connection
    // part.
    if (const net::ClientLink* link = net::client_link(ctx.shop_store())) {
        f.client_store = true;
        f.server = link->host() + ":" + std::to_string(link->port());
        f.offline = link->offline();
    }
    f.service = ctx._lan_service();
    f.terminals = ctx._lan_terminals().value_or(std::map<std::string, Record>{});
    return f;
}

DiagnosisProbes diagnosis_probes(AppContext& ctx) {
    DiagnosisProbes p;
    p.network_file = [] { return net::load_config(); };
    p.local_ips = [] { return net::local_ips(); };
    if (const net::ClientLink* link = net::client_link(ctx.shop_store())) {
        // Host, port and token are copied into the probe, so the checks' thread does not read the
        // link.
        p.test_connection = [host = link->host(), port = link->port(), code = link->token()] {
            return net::test_connection(host, port, code).first;
        };
    }
    // The search follows a moved server only when it proves it holds the pinned certificate;
    // it reaches the client store only while the store lives.
    if (auto* client = dynamic_cast<net::RemoteStore*>(ctx.shop_store())) {
        p.search = [search = client->search_handle()] {
            const auto found = search("şəbəkə yoxlaması", 2.5);
            // An empty answer becomes the default result, which the report tells as a server not
            // found.
            return found ? search_result(*found) : ServerSearchResult{};
        };
    }
    p.log_tail = [](size_t n) { return net::net_log_tail(n); };
    p.seconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    p.now = [] { return now(); };
    return p;
}

void open_network_diagnosis(AppContext& ctx) {
    DiagnosisWindow::open(ctx, diagnosis_facts(ctx), diagnosis_probes(ctx));
}

std::shared_ptr<DiagnosisWindow> DiagnosisWindow::open(AppContext& ctx, DiagnosisFacts facts,
                                                       DiagnosisProbes probes) {
    // The constructor is private, which make_shared cannot reach, so the object is created with
    // new.
    std::shared_ptr<DiagnosisWindow> w(new DiagnosisWindow(ctx));
    // The window points at itself on purpose: the caller may drop the handle, and close breaks the
    // cycle.
    w->self_ = w;
    last_ = w;
    w->build();
    // The checks always end with a report: a failure inside them becomes its line.
    w->job_ = std::make_shared<BackgroundJob>([facts = std::move(facts), probes = std::move(probes)] {
        return lines_record(diagnosis_report(facts, probes));
    });
    // Needs win from build and the job set above. Each timer call that finds the job still running
    // sets the next.
    w->win->after(POLL_MS, [raw = w.get()] { raw->poll(); });
    return w;
}

void DiagnosisWindow::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Şəbəkə yoxlaması");
    win->transient(main);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(Record{{"text", "🩺  Şəbəkə yoxlaması"},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 6})}});
    // The buttons go in before the box, so that they keep their room when the window is small.
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", 14}});
    copy_btn = _btn2(look, bar, COPY_TEXT, [this] { copy(); }, 38, 300);
    copy_btn->pack(Record{{"side", "left"}});
    close_btn = _btn2(look, bar, "Bağla", [this] { close(); }, 38, 100);
    close_btn->pack(Record{{"side", "right"}});
    box = card->make<ui::Textbox>(Record{{"font", Record{{"family", "Consolas"}, {"size", 12}}},
                                         {"height", 420},
                                         {"fg_color", look._bg()},
                                         {"text_color", look._text()},
                                         {"wrap", "word"}});
    box->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}});
    show({WAITING});
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    // The window's own close control takes the same path as the button, so the job and self_ are
    // released either way.
    win->protocol_close([this] { close(); });
}

// The box's whole content: a report or the waiting line, read-only for the user.
void DiagnosisWindow::show(const std::vector<std::string>& lines) {
    std::string text;
    // The break goes between lines, not after the last: "a", "" and "b" become a, a blank row and
    // b.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    box->configure(Record{{"state", "normal"}});
    box->erase("1.0", "end");
    box->insert("1.0", text);
    box->configure(Record{{"state", "disabled"}});
}

void DiagnosisWindow::poll() {
    if (!win || !job_) return;
    if (job_->running()) {
        win->after(POLL_MS, [this] { poll(); });
        return;
    }
    // The result is taken out before the job is let go; from then on waiting() is false.
    const Record r = job_->result();
    job_.reset();
    std::vector<std::string> lines;
    if (r.is_array()) {
        for (const Record& l : r) lines.push_back(text_of(l));
    } else {
        lines = failed_report(text_of(member(r, "err")));
    }
    show(lines);
}

std::string DiagnosisWindow::text() const { return box ? box->get("1.0", "end") : ""; }

void DiagnosisWindow::copy() {
    if (!win) return;
    try {
        ui::clipboard_set(text());
    } catch (const std::exception&) {
        return;  // the clipboard cannot be written: the window stays as it was
    }
    copy_btn->configure(Record{{"text", COPIED_TEXT}});
}

// The checks still running go on to their end; what they deliver is dropped with the job.
void DiagnosisWindow::close() {
    if (!win) return;
    ui::Toplevel* w = win;
    // The widget pointers are cleared before the destruction, so a copy or a second close that
    // comes later stops at its check of win.
    win = nullptr;
    box = nullptr;
    copy_btn = close_btn = nullptr;
    job_.reset();
    // Holds the object until this method returns; with self_ simply reset, the last owner could go
    // and the rest would run on a deleted window.
    std::shared_ptr<DiagnosisWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
