// The settings tab "Ayarlar": joining by invitation code, a waiting request, creating a
// network, the older join by network code and key; on a member store the network's code and
// key revealed on demand, three switches saved together, and leaving the network.
#include <map>
#include <memory>
#include <optional>

#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/pos/font_spec.h"
#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/switch.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

struct SettingsTab {
    BranchesWindow* w = nullptr;
    // The buttons that send to the relay, disabled while one answer is awaited.
    std::vector<ui::Button*> senders;
    Record c;
    Record pend;
    ui::Label* code_l = nullptr;
    ui::Entry* ce = nullptr;
    ui::Label* imsg = nullptr;
    std::vector<std::pair<std::string, ui::Switch*>> vs;
    std::string mut;
};

ui::Frame* card(BranchesWindow& w, ui::Widget* parent, const std::string& title) {
    auto* f = parent->make<ui::Frame>(Record{{"fg_color", w.ctx.look->_card()}, {"corner_radius", 12}});
    f->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", 6}});
    f->make<ui::Label>(Record{{"text", title}, {"font", font_spec(15, true)}, {"text_color", w.ctx.look->_text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({10, 4})}});
    return f;
}

ui::Entry* entry(ui::Widget* parent, const std::string& hint, int width = 260) {
    auto* e = parent->make<ui::Entry>(Record{{"placeholder_text", hint}, {"width", width}, {"height", 36}});
    e->pack(Record{{"side", "left"}, {"padx", Record::array({14, 6})}, {"pady", 8}});
    return e;
}

ui::Button* button(BranchesWindow& w, ui::Widget* parent, const std::string& text, std::function<void()> fn,
                   int width = 120) {
    auto* b = parent->make<ui::Button>(
        Record{{"text", text}, {"width", width}, {"height", 36}, {"fg_color", w.ctx.look->_accent()}}, std::move(fn));
    b->pack(Record{{"side", "left"}, {"padx", 6}, {"pady", 8}});
    return b;
}

void lock(SettingsTab& t, bool on) {
    for (ui::Button* b : t.senders) b->configure(Record{{"state", on ? "disabled" : "normal"}});
}

// Sends `step` on a worker with the tab's sending buttons disabled; `then` gets the reply
// while the tab stands.
void send(const std::shared_ptr<SettingsTab>& t, filial::RelayStep step, std::function<void(SettingsTab&, const Record&)> then) {
    lock(*t, true);
    std::weak_ptr<SettingsTab> me = t;
    t->w->relay(std::move(step), [me, then = std::move(then)](const Record& r) {
        auto tab = me.lock();
        if (!tab) return;
        lock(*tab, false);
        then(*tab, r);
    });
}

void say(ui::Label* l, const std::string& text, const std::string& color = "") {
    Record o{{"text", text}};
    if (!color.empty()) o["text_color"] = color;
    l->configure(o);
}

// A step that could not even be made (no right, no random bytes) comes back as its message.
template <class Make>
std::optional<filial::RelayStep> step_of(ui::Label* msg, Make make) {
    try {
        return make();
    } catch (const std::exception& e) {
        say(msg, std::string("✗ ") + e.what(), COLOR_RED);
        return std::nullopt;
    }
}

void do_inv(const std::shared_ptr<SettingsTab>& t) {
    const std::string code = code_digits(t->ce->get());
    if (code.size() != 6) {
        say(t->imsg, "6 rəqəmli kodu yazın");
        return;
    }
    auto step = step_of(t->imsg, [&] { return filial::join_start_step(*t->w->ctx.store, code); });
    if (!step) return;
    say(t->imsg, "Göndərilir…", t->mut);
    send(t, std::move(*step), [](SettingsTab& tab, const Record& r) {
        if (member(r, "ok") != true) {
            say(tab.imsg, "✗ " + filial::err_text(r), COLOR_RED);
            return;
        }
        say(tab.imsg, "");
        // Our value is only committed so far: the digits come once the centre's value is in.
        open_join_wait(*tab.w, field(r, "check"));
    });
}

// After a network was made or joined the window opens again with the tabs of a member.
void joined(SettingsTab& t, const std::string& act, const Record& r) {
    BranchesContext ctx = t.w->ctx;
    ctx.store->audit(BR_TITLE, std::string(act == "create" ? "Şəbəkə yaradıldı: " : "Şəbəkəyə qoşuldu: ") +
                                   field(r, "name"));
    if (ctx.sync) ctx.sync(nullptr);
    t.w->close();
    BranchesWindow::open(ctx, act == "create" ? BR_TAB_DEVICES : BR_TAB_SETTINGS);
}

// The create form and the older join form.
void go(const std::shared_ptr<SettingsTab>& t, const std::string& act, std::map<std::string, ui::Entry*> es,
        ui::Label* msg) {
    auto val = [&](const char* k) { return es.count(k) ? trim(es[k]->get()) : std::string(); };
    const std::string br = val("br"), net = val("net"), gid = val("gid"), key = val("key");
    if (br.empty() || (act == "create" && net.empty()) || (act == "join" && (gid.empty() || key.empty()))) {
        say(msg, "Bütün xanaları doldurun");
        return;
    }
    StoreInterface& st = *t->w->ctx.store;
    auto step = step_of(msg, [&] {
        return act == "create" ? filial::create_step(st, net, br) : filial::join_step(st, gid, key, br);
    });
    if (!step) return;
    say(msg, "Qoşulur…", t->mut);
    send(t, std::move(*step), [act, msg](SettingsTab& tab, const Record& r) {
        if (member(r, "ok") != true) return say(msg, "✗ " + filial::err_text(r), COLOR_RED);
        joined(tab, act, r);
    });
}

void build_outside(const std::shared_ptr<SettingsTab>& t, ui::Frame* body) {
    BranchesWindow& w = *t->w;
    ui::Frame* inv = card(w, body, "Dəvət kodu ilə qoşul (tövsiyə olunur)");
    auto* row = inv->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}});
    t->ce = entry(row, "482 917", 160);
    t->senders.push_back(button(w, row, "Qoşul", [t] { do_inv(t); }));
    if (t->pend.is_object())
        button(w, row, "Gözləyən sorğu var — yoxla",
               [t] { open_join_wait(*t->w, filial::pending_check(t->pend)); }, 240);
    t->imsg = inv->make<ui::Label>(Record{{"text", ""}, {"text_color", t->mut}});
    t->imsg->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({0, 10})}});

    auto form = [&](const std::string& title, const std::string& act,
                    const std::vector<std::pair<std::string, std::string>>& fields, const std::string& label) {
        ui::Frame* f = card(w, body, title);
        auto* r = f->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        r->pack(Record{{"fill", "x"}});
        std::map<std::string, ui::Entry*> es;
        for (const auto& [k, hint] : fields) es[k] = entry(r, hint, 200);
        auto* msg = f->make<ui::Label>(Record{{"text", ""}, {"text_color", t->mut}});
        t->senders.push_back(button(w, r, label, [t, act, es, msg] { go(t, act, es, msg); }));
        msg->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({0, 10})}});
    };
    form("Yeni şəbəkə yarat (bu filial mərkəz olur)", "create",
         {{"net", "Şəbəkənin adı"}, {"br", "Bu filialın adı"}}, "Yarat");
    form("Köhnə üsul: kod və açarla qoşul", "join",
         {{"gid", "Şəbəkə kodu"}, {"key", "Açar"}, {"br", "Bu filialın adı"}}, "Qoşul");
}

void reveal(const std::shared_ptr<SettingsTab>& t) {
    say(t->code_l, "Köhnə üsul:  kod " + field(t->c, "gid") + "   ·   açar " + field(t->c, "key"));
    try {
        if (t->w->ctx.clipboard)
            t->w->ctx.clipboard("Kod: " + field(t->c, "gid") + "\nAçar: " + field(t->c, "key"));
    } catch (const std::exception&) {
        // The clipboard is out of reach: the label shows the key all the same.
    }
}

void save(const std::shared_ptr<SettingsTab>& t) {
    StoreInterface& st = *t->w->ctx.store;
    Record c = filial::cfg(st);
    for (const auto& [k, s] : t->vs) c[k] = s->get();
    filial::save_cfg(st, c);
    t->w->ctx.dialogs->info(BR_TITLE, "Yadda saxlanıldı.");
}

void leave(const std::shared_ptr<SettingsTab>& t) {
    if (!t->w->ctx.dialogs->ask_yes_no(BR_TITLE, "Bu kompüter şəbəkədən çıxsın?\n(Serverdəki məlumat silinmir; "
                                                 "eyni kod və açarla yenidən qoşulmaq olar.)"))
        return;
    filial::leave(*t->w->ctx.store);
    t->w->ctx.store->audit(BR_TITLE, "Şəbəkədən çıxıldı");
    t->w->close();
}

void build_member(const std::shared_ptr<SettingsTab>& t, ui::Frame* body) {
    BranchesWindow& w = *t->w;
    const bool centre = filial::is_centre(t->c);
    ui::Frame* net = card(w, body, "Şəbəkə: " + field(t->c, "name"));
    net->make<ui::Label>(Record{{"text", "Bu filial: " + field(t->c, "branch") + (centre ? "  (mərkəz)" : "")},
                                {"text_color", w.ctx.look->_text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}});
    t->code_l = net->make<ui::Label>(
        Record{{"text", "Köhnə üsul:  kod " + field(t->c, "gid") + "   ·   açar ••••••••"}, {"text_color", t->mut}});
    t->code_l->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", 4}});
    auto* row = net->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}});
    button(w, row, "👁  Açarı göstər və kopyala", [t] { reveal(t); }, 220);

    ui::Frame* sw = card(w, body, "Ayarlar");
    const std::vector<std::pair<std::string, std::string>> keys{
        {"send_cat", "Mal kartlarını və qiymətləri filiallara göndər"},
        {"recv_cat", "Mərkəzdən mal kartlarını və qiymətləri qəbul et"},
        {"backup", "Hər gecə bulud nüsxəsi"}};
    for (const auto& [k, text] : keys) {
        auto* s = sw->make<ui::Switch>(Record{{"text", text}, {"text_color", w.ctx.look->_text()}});
        s->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", 4}});
        if (member(t->c, k) == true) s->select();
        t->vs.emplace_back(k, s);
    }
    auto* bar = sw->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}});
    button(w, bar, "✓  Yadda saxla", [t] { save(t); }, 160);
    auto* out = bar->make<ui::Button>(Record{{"text", "Şəbəkədən çıx"}, {"width", 140}, {"height", 36},
                                             {"fg_color", w.ctx.look->_bg()}, {"text_color", COLOR_RED},
                                             {"hover_color", w.ctx.look->_border()}},
                                      [t] { leave(t); });
    out->pack(Record{{"side", "right"}, {"padx", 14}, {"pady", 8}});
}

}  // namespace

void build_settings_tab(BranchesWindow& w, ui::Frame* body) {
    auto t = std::make_shared<SettingsTab>();
    t->w = &w;
    t->c = filial::cfg(*w.ctx.store);
    t->pend = filial::join_pending(*w.ctx.store);
    t->mut = w.ctx.look->_muted();
    w.tab_state = t;  // the replies on their way reach the tab while it is shown
    if (filial::linked(t->c)) build_member(t, body);
    else build_outside(t, body);
}

}  // namespace varokan::app
