// The computers panel of the dashboard: its lines from this computer's till name, today's
// counts, the LAN server's till records and the paired phones, and their drawing.
#include "app/screens/dashboard/computers_panel.h"

#include <chrono>
#include <exception>
#include <sstream>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/wrap_to_room.h"
#include "app/lifecycle/error_log.h"
#include "app/lifecycle/known_servers.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/dashboard/dash_card.h"
#include "app/screens/dashboard/terminal_errors_window.h"
#include "app/shell/screen_memory.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr int COMP_SERVER_PASS_MS = 5000;
constexpr int COMP_PHONE_PASS_MS = 15000;
constexpr int COMP_SIDE = 18;
constexpr int COMP_MIN_NOTE_WIDTH = 120;  // the narrowest the notes are wrapped to
const char* const COMP_ON = "●";
const char* const COMP_OFF = "○";
const char* const COMP_UNREAD = "Bugünkü çeklər oxunmadı — saylar göstərilmir";

int64_t comp_count_of(const TillCounts& sales, const std::string& name) {
    const auto it = sales.find(name);
    return it == sales.end() ? 0 : it->second;
}

// Today's receipts of the till `name`, or "—" when today's entries could not be read.
std::string comp_count_text(const CompInputs& in, const std::string& name) {
    if (!in.counted) return "—";
    return std::to_string(comp_count_of(in.sales, name)) + " çek";
}

// " · " and the first blank-separated word of `user`; nothing when it holds no word.
std::string comp_user_suffix(const std::string& user) {
    std::istringstream words(user);
    std::string first;
    if (!(words >> first)) return "";
    return " · " + first;
}

// A till of the network: online while its last hello is younger than TERM_ONLINE_SEC. A
// record whose time cannot be read counts as offline, so one odd record never stops the
// panel.
CompLine comp_network_line(const Record& t, const CompInputs& in) {
    const std::string name = field(t, "name");
    const std::optional<TimePoint> last = parse_iso_local(field(t, "last"));
    const bool online =
        last && terminal_online(std::chrono::duration<double>(in.now - *last).count());
    const int64_t failed = static_cast<int64_t>(number_of(member(t, "failed")));
    const int64_t pending = static_cast<int64_t>(number_of(member(t, "pending")));
    CompLine line{online ? COMP_ON : COMP_OFF, name + comp_user_suffix(field(t, "user")), "", nullptr};
    if (!online)
        line.value = (last ? format_local(*last, "%H:%M") + "-dən " : std::string()) + "oflayn";
    else if (failed != 0)
        line.value = "⚠ " + std::to_string(failed) + " xəta";
    else if (pending != 0)
        line.value = "⏳ " + std::to_string(pending) + " göndərilir";
    else
        line.value = comp_count_text(in, name);
    const Record& errors = member(t, "errors");
    if (errors.is_array() && !errors.empty()) line.error_till = t;
    return line;
}

void comp_add_network(std::vector<CompLine>& lines, const CompInputs& in) {
    std::vector<const Record*> tills;
    for (const auto& [key, t] : *in.terminals) tills.push_back(&t);
    // Byte order of UTF-8 is code-point order.
    std::stable_sort(tills.begin(), tills.end(), [](const Record* a, const Record* b) {
        return field(*a, "name") < field(*b, "name");
    });
    for (const Record* t : tills) lines.push_back(comp_network_line(*t, in));
}

// The paired phones; a record that cannot be read ends the phones, keeping those before it.
void comp_add_phones(std::vector<CompLine>& lines, std::set<std::string>& names,
                const CompInputs& in) {
    const PhoneView& phones = *in.phones;
    if (!phones.devices.is_array()) return;
    for (const Record& d : phones.devices) {
        const Record& id = member(d, "id");
        const Record& name_v = member(d, "name");
        if (!id.is_string() || !name_v.is_string()) return;
        const std::string name = name_v.get<std::string>();
        names.insert(name);
        const bool on = phones.live.count(id.get<std::string>()) > 0;
        // Without today's entries a phone seen long ago may still have sold today: "—".
        const bool used = on || !in.counted || comp_count_of(in.sales, name) != 0;
        lines.push_back({on ? COMP_ON : COMP_OFF, "📱 " + name + comp_user_suffix(field(d, "user")),
                         used ? comp_count_text(in, name) : "istifadə olunmur", nullptr});
    }
}

}  // namespace

TillCounts comp_today_counts(const Record& today_sales) {
    TillCounts counts;
    if (!today_sales.is_array()) return counts;
    for (const Record& s : today_sales) {
        const std::string till = field(s, "terminal");
        ++counts[till.empty() ? "Kassa 1" : till];
    }
    return counts;
}

std::vector<CompLine> comp_lines(const CompInputs& in) {
    std::vector<CompLine> lines;
    const int64_t own_count = in.counted ? comp_count_of(in.sales, in.me) : 0;
    if (in.terminals) {
        lines.push_back({COMP_ON, in.me + " (server)",
                         own_count != 0 ? std::to_string(own_count) + " çek" : "bu kompüter",
                         nullptr});
        comp_add_network(lines, in);
    } else {
        lines.push_back({COMP_ON, in.me + " (bu kompüter)", comp_count_text(in, in.me), nullptr});
    }
    std::set<std::string> phone_names;
    if (in.phones) comp_add_phones(lines, phone_names, in);
    if (!in.terminals)
        for (const auto& [till, count] : in.sales) {
            if (till == in.me || phone_names.count(till)) continue;
            lines.push_back({COMP_ON, till, std::to_string(count) + " çek", nullptr});
        }
    return lines;
}

bool comp_value_red(const CompLine& line) {
    return !line.error_till.is_null() || line.value.find("oflayn") != std::string::npos;
}

CompBox::CompBox(ui::Widget* parent, AppContext& ctx, TillCounts sales, bool counted)
    : ui::Frame(parent, Record{{"fg_color", "transparent"}, {"corner_radius", 0}}),
      ctx_(ctx),
      sales_(std::move(sales)),
      counted_(counted) {}

CompInputs CompBox::inputs() const {
    CompInputs in;
    in.me = KnownServers::_terminal_name(ctx_.shop_store(), ctx_.signed_in_user());
    in.sales = sales_;
    in.counted = counted_;
    in.terminals = ctx_._lan_terminals();
    // This build runs no phone till service, so no phones are listed.
    in.now = now();
    return in;
}

void CompBox::arm(int ms) {
    ctx_.memory().dash.term_after = after(ms, [this] { _comp_fill(); });
}

void CompBox::_comp_fill() {
    std::string& pending = ctx_.memory().dash.term_after;
    if (!pending.empty()) {
        ui::Tk::get().after_cancel(pending);
        pending.clear();
    }
    if (!exists()) return;
    CompInputs in;
    try {
        in = inputs();
    } catch (const std::exception& e) {
        // Nothing could be read (this computer's till name from a lost server): the panel
        // stays as drawn and its loop ends until the page is built again.
        log_note(ctx_.mode(), std::string("Kompüterlər paneli oxunmadı: ") + e.what());
        return;
    }
    const std::vector<CompLine> lines = comp_lines(in);
    if (in.terminals)
        arm(COMP_SERVER_PASS_MS);
    else if (in.phones)
        arm(COMP_PHONE_PASS_MS);
    if (!children().empty() && lines == sig_) return;
    sig_ = lines;
    while (!children().empty()) children().back()->destroy();
    draw(lines, lines.size() == 1 && !in.terminals && !in.phones);
}

void CompBox::draw_line(const CompLine& line) {
    Look& look = ctx_.look();
    auto* row = make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"padx", COMP_SIDE}});
    auto* divider = make<ui::Frame>(
        Record{{"height", 1}, {"fg_color", look._border()}, {"corner_radius", 0}});
    divider->pack(Record{{"fill", "x"}, {"padx", COMP_SIDE}});
    auto* name = row->make<ui::Label>(Record{{"text", line.icon + "  " + line.name},
                                             {"anchor", "w"},
                                             {"font", Record{{"size", 13}}},
                                             {"text_color", look._text()}});
    const bool opens = !line.error_till.is_null();
    auto* value = row->make<ui::Label>(
        Record{{"text", line.value + (opens ? "  ›" : "")},
               {"font", Record{{"size", 13}, {"weight", "bold"}}},
               {"text_color", comp_value_red(line) ? COLOR_RED : look._text()}});
    // The value is packed first: in a narrow card it keeps its width and the name gives
    // way at its end.
    value->pack(Record{{"side", "right"}});
    name->pack(Record{{"side", "left"}, {"pady", 8}, {"fill", "x"}, {"expand", true}});
    if (!opens) return;
    value->configure(Record{{"cursor", "hand2"}});
    value->bind("<Button-1>", [this, till = line.error_till](const ui::Event&) {
        if (on_errors) on_errors(till);
        return ui::Flow::Go;
    });
}

void CompBox::draw(const std::vector<CompLine>& lines, bool note) {
    std::vector<ui::Widget*> notes;
    for (const CompLine& line : lines) draw_line(line);
    if (note) {
        auto* label = make<ui::Label>(
            Record{{"text", "Şəbəkədə server deyil — digər kassalar burada görünmür"},
                   {"font", Record{{"size", 11}}},
                   {"justify", "left"},
                   {"text_color", ctx_.look()._muted()}});
        label->pack(Record{{"anchor", "w"}, {"padx", COMP_SIDE}, {"pady", Record::array({6, 0})}});
        notes.push_back(label);
    }
    if (!counted_) {
        auto* unread = make<ui::Label>(Record{{"text", COMP_UNREAD},
                                              {"font", Record{{"size", 11}}},
                                              {"justify", "left"},
                                              {"text_color", ctx_.look()._muted()}});
        unread->pack(Record{{"anchor", "w"}, {"padx", COMP_SIDE}, {"pady", Record::array({6, 0})}});
        notes.push_back(unread);
    }
    // The notes wrap at the box's width, so that a narrow card cuts none short.
    wrap_to_room(this, notes, [this] { return px(2 * COMP_SIDE); }, COMP_MIN_NOTE_WIDTH);
    auto* spacer = make<ui::Frame>(
        Record{{"height", 8}, {"fg_color", "transparent"}, {"corner_radius", 0}});
    spacer->pack();
}

CompBox* computers_panel(AppContext& ctx, ui::Widget* trio, const Record& today_sales) {
    Look& look = ctx.look();
    const DashCard card = _dash_card(look, trio, "🖥  Kompüterlər");
    card.card->grid(Record{{"row", 0},
                           {"column", 0},
                           {"sticky", "nsew"},
                           {"padx", Record::array({0, 14})}});
    auto* head = card.head->make<ui::Label>(
        Record{{"text", ctx._lan_terminals() ? "şəbəkə" : "bu gün"},
               {"font", Record{{"size", 12}}},
               {"text_color", look._muted()}});
    head->pack(Record{{"side", "right"}});
    auto* body =
        card.card->make<CompBox>(ctx, comp_today_counts(today_sales), today_sales.is_array());
    // Clear of the card's border and rounded lower corners, which a body drawn to the edge
    // would paint over.
    body->pack(Record{
        {"fill", "both"}, {"expand", true}, {"padx", 1}, {"pady", Record::array({0, 8})}});
    body->on_errors = [&ctx](const Record& t) { TermErrorsWindow::_term_errors(ctx, t); };
    body->_comp_fill();
    return body;
}

}  // namespace varokan::app
