// The terminal strip: its chips from the LAN server's till records and their drawing, and
// the 5 s loop that keeps them current.
#include "app/screens/dashboard/terminal_strip.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/dashboard/terminal_errors_window.h"
#include "app/screens/pos/font_spec.h"
#include "app/shell/screen_memory.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr int TERM_PASS_MS = 5000;
constexpr double CHIP_TINT = 0.16;
const char* const TERM_TITLE = "🖧  Kompüterlər:";
const char* const TERM_NONE = "hələ qoşulan kassa yoxdur (kassalar v2.19+ olmalıdır)";

// The room around the title and around each chip (logical pixels): left, right, top, bottom.
struct Gap {
    int left, right, top, bottom;
};
constexpr Gap TITLE_GAP{14, 6, 10, 10};
constexpr Gap CHIP_GAP{4, 4, 8, 8};
constexpr Gap NOTE_GAP{0, 0, 10, 10};
// A line after the first begins under the title's left edge.
constexpr int NEXT_LINE_X = TITLE_GAP.left - CHIP_GAP.left;

// What one till shows, read once from its record. A `last` that cannot be read counts as
// offline with no time, so one odd record never stops the strip.
struct TillState {
    std::string name, user, last_hm;
    bool online = false;
    int64_t pending = 0, failed = 0;
    bool has_errors = false;
};

TillState till_state(const Record& t, TimePoint now) {
    TillState s;
    s.name = field(t, "name");
    s.user = field(t, "user");
    const std::optional<TimePoint> last = parse_iso_local(field(t, "last"));
    if (last) {
        s.last_hm = format_local(*last, "%H:%M");
        s.online = terminal_online(std::chrono::duration<double>(now - *last).count());
    }
    s.pending = static_cast<int64_t>(number_of(member(t, "pending")));
    s.failed = static_cast<int64_t>(number_of(member(t, "failed")));
    const Record& errors = member(t, "errors");
    s.has_errors = errors.is_array() && !errors.empty();
    return s;
}

std::string chip_text(const TillState& s) {
    std::string text = std::string(s.online ? "●" : "🔴") + "  " + s.name;
    if (!s.user.empty()) text += " • " + s.user;
    if (!s.online)
        text += s.last_hm.empty() ? " — oflayn" : " — oflayn (" + s.last_hm + "-dən)";
    else if (s.pending != 0)
        text += " — ⏳ " + std::to_string(s.pending) + " oflayn satış göndərilir";
    if (s.failed != 0) text += " — ⚠ " + std::to_string(s.failed) + " xəta";
    if (s.has_errors) text += "  ›";
    return text;
}

// The strip the window's memory names, while it still lives; else null.
TermStrip* live_strip(AppContext& ctx) {
    DashboardMemory& dash = ctx.memory().dash;
    if (!dash.term_strip || dash.term_strip_life.expired()) return nullptr;
    return dash.term_strip->exists() ? dash.term_strip : nullptr;
}

}  // namespace

std::vector<const Record*> term_order(const std::map<std::string, Record>& terminals) {
    std::vector<std::pair<const std::string*, const Record*>> keyed;
    for (const auto& [key, t] : terminals) keyed.emplace_back(&key, &t);
    // Byte order of UTF-8 is code-point order; `since` is the till's first report, written
    // so that text order is time order.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const std::string na = field(*a.second, "name"), nb = field(*b.second, "name");
        if (na != nb) return na < nb;
        const std::string sa = field(*a.second, "since"), sb = field(*b.second, "since");
        if (sa != sb) return sa < sb;
        return *a.first < *b.first;
    });
    std::vector<const Record*> out;
    for (const auto& [key, t] : keyed) out.push_back(t);
    return out;
}

TermSignature term_signature(const std::vector<const Record*>& tills, TimePoint now) {
    TermSignature sig;
    for (const Record* t : tills) {
        const TillState s = till_state(*t, now);
        sig.push_back({s.name, s.user, s.online, s.last_hm, s.pending, s.failed, s.has_errors});
    }
    return sig;
}

std::vector<TermChip> term_chips(const std::vector<const Record*>& tills, TimePoint now) {
    std::vector<TermChip> chips;
    for (const Record* t : tills) {
        const TillState s = till_state(*t, now);
        chips.push_back({s.online, chip_text(s), s.has_errors ? *t : Record()});
    }
    return chips;
}

TermStrip::TermStrip(ui::Widget* parent, AppContext& ctx)
    : ui::Frame(parent, Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"height", 1}}),
      ctx_(ctx) {
    on_errors = [&ctx](const Record& t) { TermErrorsWindow::_term_errors(ctx, t); };
    bind("<Configure>", [this](const ui::Event&) {
        if (width() != flowed_width_) flow();
        return ui::Flow::Go;
    });
}

void TermStrip::flow() {
    const double f = scaling() > 0 ? scaling() : 1.0;
    flowed_width_ = width();
    // Before the strip has its width every part goes on the first line.
    const int room = flowed_width_ > 1 ? flowed_width_ : std::numeric_limits<int>::max();
    int x = 0, y = 0, line = 0;
    const bool note = sig_ && sig_->empty();  // no tills: the title and the note
    for (size_t i = 0; i < children().size(); ++i) {
        ui::Widget* part = children()[i].get();
        const Gap& gap = i == 0 ? TITLE_GAP : note ? NOTE_GAP : CHIP_GAP;
        const int w = part->req_width() + px(gap.left + gap.right);
        const int h = part->req_height() + px(gap.top + gap.bottom);
        if (x > px(NEXT_LINE_X) && x + w > room) {
            x = px(NEXT_LINE_X);
            y += line;
            line = 0;
        }
        part->place(Record{{"x", (x + px(gap.left)) / f}, {"y", (y + px(gap.top)) / f}});
        x += w;
        line = std::max(line, h);
    }
    configure(Record{{"height", std::max(1.0, (y + line) / f)}});
}

void TermStrip::fill(TimePoint at, const std::map<std::string, Record>& terminals) {
    const std::vector<const Record*> tills = term_order(terminals);
    TermSignature sig = term_signature(tills, at);
    if (!children().empty() && sig_ == sig) return;
    sig_ = std::move(sig);
    while (!children().empty()) children().back()->destroy();
    draw(term_chips(tills, at));
}

void TermStrip::draw(const std::vector<TermChip>& chips) {
    Look& look = ctx_.look();
    make<ui::Label>(Record{{"text", TERM_TITLE}, {"font", font_spec(13, true)}, {"text_color", look._text()}});
    if (chips.empty())
        make<ui::Label>(Record{{"text", TERM_NONE}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    for (const TermChip& chip : chips) draw_chip(chip);
    // The parts are measured once Tk has laid out their insides.
    after_idle([this] { flow(); });
}

void TermStrip::draw_chip(const TermChip& chip) {
    Look& look = ctx_.look();
    const std::string& color = chip.online ? COLOR_EMERALD : COLOR_RED;
    auto* frame = make<ui::Frame>(
        Record{{"fg_color", look._tint(color, CHIP_TINT)}, {"corner_radius", 10}});
    auto* label = frame->make<ui::Label>(
        Record{{"text", chip.text}, {"font", font_spec(12, true)}, {"text_color", color}});
    label->pack(Record{{"padx", 10}, {"pady", 4}});
    if (chip.errors_till.is_null()) return;
    label->configure(Record{{"cursor", "hand2"}});
    label->bind("<Button-1>", [this, till = chip.errors_till](const ui::Event&) {
        if (on_errors) on_errors(till);
        return ui::Flow::Go;
    });
}

void _term_strip_fill(AppContext& ctx) {
    std::string& pending = ctx.memory().dash.term_after;
    if (!pending.empty()) {
        ui::Tk::get().after_cancel(pending);
        pending.clear();
    }
    TermStrip* strip = live_strip(ctx);
    if (!strip) return;
    // Armed before anything is read or drawn, so that a failure below does not end the
    // loop. The timer is the strip's: it ends with the strip.
    pending = strip->after(TERM_PASS_MS, [&ctx] { _term_strip_fill(ctx); });
    const TimePoint at = now();
    strip->fill(at, ctx._lan_terminals().value_or(std::map<std::string, Record>{}));
}

TermStrip* term_strip_show(AppContext& ctx, ui::Widget* parent) {
    auto* strip = parent->make<TermStrip>(ctx);
    DashboardMemory& dash = ctx.memory().dash;
    dash.term_strip = strip;
    dash.term_strip_life = strip->life();
    _term_strip_fill(ctx);
    return strip;
}

}  // namespace varokan::app
