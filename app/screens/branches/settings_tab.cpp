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
#include "net/filial/catalogue_changes.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/check_box.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// What the tab's handlers share. The widgets are made by their parent widgets and held here as
// plain pointers, so they are good only while the tab is shown. A tab fills one side of this:
// build_outside() sets `ce`, `imsg` and `senders`, build_member() sets `code_l` and `vs`, and the
// other side's pointers stay null.
struct SettingsTab {
    BranchesWindow* w = nullptr;
    // The buttons that send to the relay, disabled while one answer is awaited.
    std::vector<ui::Button*> senders;
    // The branch settings as they stood when the tab was built. The labels, the initial ticks and
    // reveal() use this copy, while save() reads the settings afresh.
    Record c;
    // The waiting join request as read when the tab was built; unless it is an object, no button
    // for it is shown.
    Record pend;
    ui::Label* code_l = nullptr;
    ui::Entry* ce = nullptr;
    ui::Label* imsg = nullptr;
    // Each switch's settings key with its check box. build_member() fills the list and save()
    // walks it, so both always deal with the same keys.
    std::vector<std::pair<std::string, ui::CheckBox*>> vs;
    // The muted text colour, kept so that a waiting message can replace the red left on a label by
    // an earlier error.
    std::string mut;
};

// A panel of the tab: `_bg`, rounded, 6 px around.
ui::Frame* panel(BranchesWindow& w, ui::Widget* parent, const Record& extra = Record::object()) {
    Record o{{"fg_color", w.ctx.look->_bg()}, {"corner_radius", 12}};
    // Copied over the defaults, so a key in `extra` wins: the invitation panel adds its border
    // this way, and a `corner_radius` given there would replace the 12.
    for (const auto& [k, v] : extra.items()) o[k] = v;
    auto* f = parent->make<ui::Frame>(o);
    f->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 6}});
    return f;
}

// Makes and packs a label, and returns it so that a caller can change the text later, as with
// `code_l` and the forms' messages. An empty `color` takes the look's text colour; a `wrap` of 0
// sets no wrap length.
ui::Label* line(BranchesWindow& w, ui::Widget* parent, const std::string& text, int size, bool bold,
                const std::string& color, const Record& pady = 0, int wrap = 0) {
    Record o{{"text", text}, {"font", font_spec(size, bold)}, {"text_color", color.empty() ? w.ctx.look->_text() : color},
             {"anchor", "w"}, {"justify", "left"}};
    if (wrap > 0) o["wraplength"] = wrap;
    auto* l = parent->make<ui::Label>(o);
    l->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", pady}});
    return l;
}

// The button comes back unpacked: the caller places it, and must also add it to `senders` if its
// handler goes through send().
ui::Button* emerald(ui::Widget* parent, const std::string& text, std::function<void()> fn, int width, int height = 36) {
    return parent->make<ui::Button>(Record{{"text", text}, {"width", width}, {"height", height},
                                           {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                                    std::move(fn));
}

ui::Button* plain(BranchesWindow& w, ui::Widget* parent, const std::string& text, std::function<void()> fn,
                  int width, const std::string& color = "") {
    Look& look = *w.ctx.look;
    return parent->make<ui::Button>(Record{{"text", text}, {"width", width}, {"height", 36}, {"fg_color", look._card()},
                                           {"text_color", color.empty() ? look._text() : color},
                                           {"hover_color", look._border()}},
                                    std::move(fn));
}

// The invitation join and both forms register their buttons here, so while one request is out none
// of the three can start another.
void lock(SettingsTab& t, bool on) {
    for (ui::Button* b : t.senders) b->configure(Record{{"state", on ? "disabled" : "normal"}});
}

// Sends `step` on a worker with the tab's sending buttons disabled; `then` gets the reply
// while the tab stands.
void send(const std::shared_ptr<SettingsTab>& t, filial::RelayStep step, std::function<void(SettingsTab&, const Record&)> then) {
    lock(*t, true);
    // A weak pointer, so that a reply on its way does not keep a closed tab's state alive; such a
    // reply is dropped below before any widget is touched.
    std::weak_ptr<SettingsTab> me = t;
    t->w->relay(std::move(step), [me, then = std::move(then)](const Record& r) {
        // The locked pointer also holds the state for the length of the call, which matters
        // because `then` may close the window, as joined() does.
        auto tab = me.lock();
        if (!tab) return;
        // Unlocked before `then` and whatever the reply says, so a refused request can be tried
        // again at once.
        lock(*tab, false);
        then(*tab, r);
    });
}

// Without a colour the label keeps the one it had, so a text that must stand out after another
// message has to name its own.
void say(ui::Label* l, const std::string& text, const std::string& color = "") {
    Record o{{"text", text}};
    if (!color.empty()) o["text_color"] = color;
    l->configure(o);
}

// A step that could not even be made (no right, no random bytes) comes back as its message.
template <class Make>
std::optional<filial::RelayStep> step_of(ui::Label* msg, Make make) {
    // The step is made before send() disables anything, so a throw here needs no unlocking: the
    // caller gets nullopt and simply returns.
    try {
        return make();
    } catch (const std::exception& e) {
        say(msg, std::string("✗ ") + e.what(), COLOR_RED);
        return std::nullopt;
    }
}

// Starts joining by invitation code. Input that does not come down to six characters, say five
// digits, gets a hint and nothing is sent. On success the wait dialog takes over with the reply's
// `check` text.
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
        // Only an `ok` that is true counts as success; any other value takes the error path.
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
    // Copied first because t.w is not to be used once close() has run, while the reopened window
    // still needs the context.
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
    // A field the form does not have reads as empty, which lets one handler serve both forms: for
    // "create", `gid` and `key` come back empty and are not checked. Trimming makes a field of
    // blanks count as unfilled.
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

void build_outside(const std::shared_ptr<SettingsTab>& t, ui::Widget* body) {
    BranchesWindow& w = *t->w;
    body->make<ui::Label>(Record{{"text", "Filialları VPS serverimiz üzərindən birləşdirin: ümumi hesabat, mərkəzdən "
                                          "qiymət, filiallar arası köçürmə və bulud nüsxəsi. İnternet lazımdır."},
                                 {"font", font_spec(13)}, {"text_color", t->mut}, {"wraplength", 1000},
                                 {"justify", "left"}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 10}, {"pady", Record::array({6, 12})}});
    ui::Frame* inv = panel(w, body, Record{{"border_width", 2}, {"border_color", COLOR_EMERALD}});
    line(w, inv, "Dəvət kodu ilə qoşul (tövsiyə olunur)", 15, true, "", Record::array({12, 2}));
    line(w, inv, "Mərkəz «Cihazlar → Filial dəvət et» ilə 6 rəqəmli kod verir. Kodu yazın — mərkəz təsdiqləyəndə "
                 "filial avtomatik qoşulur. Açar yazmaq lazım deyil.",
         12, false, t->mut, 0, 950);
    auto* row = inv->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({6, 12})}});
    t->ce = row->make<ui::Entry>(Record{{"placeholder_text", "482 917"}, {"width", 180}, {"height", 40},
                                        {"font", font_spec(20)}, {"justify", "center"}});
    t->ce->pack(Record{{"side", "left"}});
    auto* join = emerald(row, "Qoşul", [t] { do_inv(t); }, 120, 40);
    join->pack(Record{{"side", "left"}, {"padx", 8}});
    t->senders.push_back(join);
    t->imsg = row->make<ui::Label>(Record{{"text", ""}, {"text_color", COLOR_RED}});
    t->imsg->pack(Record{{"side", "left"}, {"padx", 8}});
    // This button only opens the wait for a request already made, so it is left out of `senders`
    // and stays usable while another request is out.
    if (t->pend.is_object())
        plain(w, row, "Gözləyən sorğu var — yoxla", [t] { open_join_wait(*t->w, filial::pending_check(t->pend)); }, 240)
            ->pack(Record{{"side", "right"}});

    // Builds one form panel from its fields. The keys in `fields` are the names go() looks up
    // ("net", "br", "gid", "key"), so a key changed here must change there too; "key" also has its
    // typing masked.
    auto form = [&](const std::string& title, const std::string& act,
                    const std::vector<std::pair<std::string, std::string>>& fields, const std::string& label) {
        ui::Frame* f = panel(w, body);
        line(w, f, title, 15, true, "", Record::array({12, 6}));
        std::map<std::string, ui::Entry*> es;
        for (const auto& [k, hint] : fields) {
            Record o{{"placeholder_text", hint}, {"height", 36}};
            if (k == "key") o["show"] = "•";
            es[k] = f->make<ui::Entry>(o);
            es[k]->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", 3}});
        }
        auto* msg = line(w, f, "", 12, false, COLOR_RED);
        // The handler copies the entry map and the message pointer, since both are locals of this
        // lambda and are gone by the time the button is pressed.
        auto* go_b = emerald(f, label, [t, act, es, msg] { go(t, act, es, msg); }, 140);
        go_b->pack(Record{{"anchor", "e"}, {"padx", 14}, {"pady", Record::array({4, 12})}});
        t->senders.push_back(go_b);
    };
    form("1) Bu mərkəzdir — yeni şəbəkə yarat", "create",
         {{"net", "Şəbəkənin adı (məs. «Bərəkət Market»)"}, {"br", "Bu filialın adı (məs. «Mərkəz — Nəsimi»)"}},
         "Yarat");
    form("Köhnə üsul: şəbəkə kodu və açar ilə qoşul", "join",
         {{"gid", "Şəbəkə kodu (8 rəqəm)"}, {"key", "Açar"}, {"br", "Bu filialın adı (məs. «Filial — Xətai»)"}},
         "Qoşul");
}

// Replaces the masked text of `code_l` first and copies afterwards, so a clipboard that throws
// cannot keep the key from being shown. Nothing hides the key again while the tab stands.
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
    // Read afresh rather than taken from `t->c`, so that settings changed since the tab was built,
    // such as the last contact, are not put back to their old values. Only the three switches are
    // overwritten.
    Record c = filial::cfg(st);
    const bool was_sending = member(c, "send_cat") == true;
    for (const auto& [k, s] : t->vs) c[k] = s->get();
    // Runs only when sending goes from off to on. Saving again with the box still ticked skips it,
    // so the starting point is not moved by a later save.
    if (!was_sending && member(c, "send_cat") == true) filial::cat_send_from_now(st);
    filial::save_cfg(st, c);
    t->w->ctx.dialogs->over(t->w->win).info(BR_TITLE, "Yadda saxlanıldı.");
}

// A "no" leaves everything as it is. After a "yes" the window is closed last, because the tab's
// state and widgets are not to be used after that.
void leave(const std::shared_ptr<SettingsTab>& t) {
    if (!t->w->ctx.dialogs->over(t->w->win).ask_yes_no(BR_TITLE, "Bu kompüter şəbəkədən çıxsın?\n(Serverdəki məlumat silinmir; "
                                                 "eyni kod və açarla yenidən qoşulmaq olar.)"))
        return;
    filial::leave(*t->w->ctx.store);
    t->w->ctx.store->audit(BR_TITLE, "Şəbəkədən çıxıldı");
    t->w->close();
}

// The tab of a store that is already in a network. Nothing here goes through send(), so `senders`
// stays empty: the handlers work on the store directly.
void build_member(const std::shared_ptr<SettingsTab>& t, ui::Widget* body) {
    BranchesWindow& w = *t->w;
    const bool centre = filial::is_centre(t->c);
    ui::Frame* net = panel(w, body);
    line(w, net, "Şəbəkə: " + field(t->c, "name") + "   ·   bu filial: " + field(t->c, "branch") +
                     (centre ? "   ·   ★ mərkəz" : ""),
         15, true, "", Record::array({12, 4}));
    if (centre)
        line(w, net, "Yeni filialı qoşmaq üçün: «Cihazlar» → «＋ Filial dəvət et» (bir dəfəlik kod + sizin təsdiqiniz).",
             13, false, COLOR_EMERALD, Record::array({0, 4}));
    // The dots are a fixed text, not one per character, so they do not tell the key's length.
    // reveal() writes over this same label.
    t->code_l = line(w, net, "Köhnə üsul:  kod " + field(t->c, "gid") + "   ·   açar ••••••••", 14, false, "");
    plain(w, net, "👁  Açarı göstər və kopyala", [t] { reveal(t); }, 200)
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({4, 2})}});
    line(w, net, "Açarı yalnız öz filiallarınıza verin — açarı bilən hər kəs şəbəkəyə qoşula bilər.", 12, false,
         COLOR_AMBER, Record::array({0, 10}));

    ui::Frame* opts = panel(w, body);
    const std::vector<std::pair<std::string, std::string>> keys{
        {"send_cat", "Bu filialdakı mal kartlarını və qiymətləri digər filiallara göndər (adətən mərkəz)"},
        {"recv_cat", "Mərkəzdən gələn mal kartlarını və qiymətləri qəbul et (yeni mallar yaradılır, qiymət və ad "
                     "yenilənir; stok və maya dəyişmir)"},
        {"backup", "Hər gecə bulud nüsxəsi göndər"}};
    for (const auto& [k, text] : keys) {
        auto* b = opts->make<ui::CheckBox>(Record{{"text", text}, {"text_color", w.ctx.look->_text()}});
        b->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", 6}});
        // Only a stored true ticks the box; a key that is absent or holds something else shows as
        // off, and the next save stores it as such.
        if (member(t->c, k) == true) b->select();
        t->vs.emplace_back(k, b);
    }
    auto* bar = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 8}});
    emerald(bar, "✓  Yadda saxla", [t] { save(t); }, 150)->pack(Record{{"side", "right"}});
    plain(w, bar, "Şəbəkədən çıx", [t] { leave(t); }, 150, COLOR_RED)->pack(Record{{"side", "left"}});
    line(w, body, last_contact_text(field(t->c, "last_sync")), 12, false, t->mut);
}

}  // namespace

// Reads the settings, the waiting request and the muted colour before either builder runs, since
// both builders use them while making widgets. Whether the store is linked is decided once here;
// the handlers that change it, joined() and leave(), close the window instead of rebuilding the
// tab.
void build_settings_tab(BranchesWindow& w, ui::Frame* body) {
    auto t = std::make_shared<SettingsTab>();
    t->w = &w;
    t->c = filial::cfg(*w.ctx.store);
    t->pend = filial::join_pending(*w.ctx.store);
    t->mut = w.ctx.look->_muted();
    w.tab_state = t;  // the replies on their way reach the tab while it is shown
    auto* scroll = body->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    scroll->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 8}, {"pady", 8}});
    if (filial::linked(t->c)) build_member(t, scroll);
    else build_outside(t, scroll);
}

}  // namespace varokan::app
