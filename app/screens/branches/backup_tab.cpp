// The cloud copies tab "Bulud nüsxəsi": when this store last sent a copy, the copies the
// relay keeps for the network (listed on a worker), a copy sent now, the nightly switch,
// and a chosen copy downloaded (on a worker) into a database file.
#include <memory>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branches_window.h"
#include "net/filial/branch_config.h"
#include "net/filial/cloud_copies.h"
#include "net/filial/relay_client.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int DOWNLOAD_POLL_MS = 400;
constexpr const char* TITLE = "Bulud nüsxəsi";

struct BackupTab : std::enable_shared_from_this<BackupTab> {
    BranchesWindow* w = nullptr;
    ui::Label* st_lbl = nullptr;
    ui::CheckBox* autob = nullptr;
    ListTable* tree = nullptr;
    std::map<std::string, Record> data;

    void after(int ms, std::function<void(BackupTab&)> fn) {
        std::weak_ptr<BackupTab> me = weak_from_this();
        w->later(ms, [me, fn] {
            if (auto t = me.lock()) fn(*t);
        });
    }
    void load();
    void listed(std::shared_ptr<BackgroundJob> job);
    void now_send();
    void toggle();
    void download();
    void downloaded(std::shared_ptr<BackgroundJob> job, std::string path);
};

std::string last_copy_line(StoreInterface& st) {
    const std::string v = st.get_meta(filial::LAST_BACKUP_KEY);
    const auto t = v.empty() ? std::nullopt : parse_iso_local(v.substr(0, 19));
    return "Bu filialın son bulud nüsxəsi: " + (t ? format_local(*t, "%d.%m.%Y %H:%M") : std::string("hələ yoxdur"));
}

void BackupTab::load() {
    const Record cc = filial::cfg(*w->ctx.store);
    auto job = std::make_shared<BackgroundJob>([cc] { return filial::backup_list(cc); });
    after(BranchesWindow::POLL_MS, [job](BackupTab& t) { t.listed(job); });
}

void BackupTab::listed(std::shared_ptr<BackgroundJob> job) {
    if (job->running()) {
        after(BranchesWindow::POLL_MS, [job](BackupTab& t) { t.listed(job); });
        return;
    }
    if (!tree || !tree->exists()) return;
    Record r = job->result();
    if (!member(r, "err").is_null()) r = filial::error_reply("net");
    std::vector<TableRow> rows;
    if (member(r, "ok") != true) {
        rows.push_back(TableRow{"_e", Record::array({"✗ " + filial::err_text(r), "", ""}), {}});
    } else if (member(r, "items").is_array()) {
        for (const Record& it : member(r, "items")) {
            const std::string id = field(it, "bid") + "|" + field(it, "name");
            data[id] = it;
            rows.push_back(TableRow{id,
                                    Record::array({field(it, "branch"), copy_time_text(field(it, "name")),
                                                   copy_size_text(number_of(member(it, "size")))}),
                                    {}});
        }
    }
    TableKit::_tree_fill(*tree, rows);
}

void BackupTab::now_send() {
    if (!filial::is_local(*w->ctx.store)) {
        w->ctx.dialogs->over(w->win).info(TITLE, "Nüsxə yalnız bazanın olduğu (əsas) kompüterdən göndərilir.");
        return;
    }
    st_lbl->configure(Record{{"text", "Göndərilir…"}});
    if (!w->ctx.backup) return;
    std::weak_ptr<BackupTab> me = weak_from_this();
    w->ctx.backup(
        [me](long long i, long long n) {
            auto t = me.lock();
            if (t && t->st_lbl->exists() && n > 0)
                t->st_lbl->configure(Record{{"text", "Göndərilir… " + std::to_string(i * 100 / n) + "%"}});
        },
        [me](bool ok, const std::string& err) {
            auto t = me.lock();
            if (!t || !t->st_lbl->exists()) return;
            t->st_lbl->configure(ok ? Record{{"text", "✓ Nüsxə VPS-ə göndərildi"}, {"text_color", COLOR_EMERALD}}
                                    : Record{{"text", "✗ " + err}, {"text_color", COLOR_RED}});
            t->load();
        });
}

void BackupTab::toggle() {
    Record c = filial::cfg(*w->ctx.store);
    c["backup"] = autob->get();
    filial::save_cfg(*w->ctx.store, c);
}

void BackupTab::download() {
    Dialogs& dlg = w->ctx.dialogs->over(w->win);
    const std::string id = tree->focus_item();
    if (id.empty() || id == "_e" || !data.count(id)) {
        dlg.info(TITLE, "Siyahıdan nüsxə seçin.");
        return;
    }
    const Record it = data[id];
    ui::FileDialog fd;
    fd.parent = w->win;
    fd.defaultextension = ".db";
    const std::string day = copy_time_text(field(it, "name")).substr(0, 10);
    const std::string branch = field(it, "branch");
    fd.initialfile = "Filial " + (branch.empty() ? field(it, "bid") : branch) + " " + day + ".db";
    fd.filetypes = {ui::FileType{"Varokan bazası", {"*.db"}}};
    const std::string path = w->ctx.tables->dialogs()._table_save_dialog(fd);
    if (path.empty()) return;
    const Record cc = filial::cfg(*w->ctx.store);
    auto job = std::make_shared<BackgroundJob>([cc, it, path] {
        filial::backup_download(cc, field(it, "bid"), field(it, "name"), path);
        return Record{{"ok", true}};
    });
    after(DOWNLOAD_POLL_MS, [job, path](BackupTab& t) { t.downloaded(job, path); });
}

void BackupTab::downloaded(std::shared_ptr<BackgroundJob> job, std::string path) {
    if (job->running()) {
        after(DOWNLOAD_POLL_MS, [job, path](BackupTab& t) { t.downloaded(job, path); });
        return;
    }
    Dialogs& dlg = w->ctx.dialogs->over(w->win);
    const Record& r = job->result();
    if (member(r, "ok") == true) {
        dlg.info(TITLE, "Endirildi:\n" + path +
                            "\n\nBərpa üçün: Parametrlər → Ehtiyat nüsxə → «Nüsxədən bərpa» və bu faylı seçin.");
    } else {
        const std::string err = field(r, "err");
        dlg.error(TITLE, err.empty() ? "Xəta" : err);
    }
}

}  // namespace

void build_backup_tab(BranchesWindow& w, ui::Frame* body) {
    Look& look = *w.ctx.look;
    auto t = std::make_shared<BackupTab>();
    t->w = &w;
    w.tab_state = t;
    std::weak_ptr<BackupTab> wt = t;
    auto top = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    top->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 6})}});
    t->st_lbl = top->make<ui::Label>(
        Record{{"text", last_copy_line(*w.ctx.store)}, {"font", Record{{"size", 14}}}, {"text_color", look._text()}});
    t->st_lbl->pack(Record{{"side", "left"}});
    t->autob = top->make<ui::CheckBox>(Record{{"text", "Hər gecə avtomatik"}, {"text_color", look._text()}}, [wt] {
        if (auto x = wt.lock()) x->toggle();
    });
    t->autob->pack(Record{{"side", "right"}, {"padx", 8}});
    if (member(filial::cfg(*w.ctx.store), "backup") == true) t->autob->select();
    top->make<ui::Button>(Record{{"text", "☁  İndi göndər"}, {"width", 140}, {"fg_color", look._accent()}},
                          [wt] {
                              if (auto x = wt.lock()) x->now_send();
                          })
        ->pack(Record{{"side", "right"}, {"padx", 8}});
    body->make<ui::Label>(Record{{"text", "Nüsxələr şifrələnib saxlanır (açar yalnız filiallardadır). Hər filial üçün "
                                          "son 7 nüsxə. Endirilən faylı «Parametrlər → Ehtiyat nüsxə → Bərpa» ilə açın."},
                                 {"font", Record{{"size", 12}}},
                                 {"text_color", look._muted()},
                                 {"justify", "left"},
                                 {"anchor", "w"},
                                 {"wraplength", 1000}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}});
    auto bottom = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Packed before the table so that the growing table never pushes it out of the tab.
    bottom->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 12}, {"pady", Record::array({0, 12})}});
    bottom->make<ui::Button>(Record{{"text", "⬇  Seçiləni endir"}, {"width", 160}, {"fg_color", look._accent()}},
                             [wt] {
                                 if (auto x = wt.lock()) x->download();
                             })
        ->pack(Record{{"side", "right"}});
    bottom->make<ui::Button>(Record{{"text", "🔄"}, {"width", 40}, {"fg_color", "transparent"},
                                    {"hover_color", look._border()}, {"text_color", look._text()}},
                             [wt] {
                                 if (auto x = wt.lock()) x->load();
                             })
        ->pack(Record{{"side", "right"}, {"padx", 6}});
    const ColumnDefs cols{{"b", "Filial", 220, "w", true}, {"d", "Tarix", 160, "w", false}, {"s", "Ölçü", 110, "e", false}};
    auto [frame, tree] = w.ctx.tables->_fast_table(body, cols);
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 8}});
    t->tree = tree;
    t->load();
}

}  // namespace varokan::app
