#include "app/screens/settings/backups/cloud_restore_dialog.h"

#include <cstdio>
#include <exception>

#include "app/app_context.h"
#include "app/background/site_copy_file.h"
#include "app/background/upload_outcome.h"
#include "app/background/worker_answer.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "net/client_link.h"
#include "net/cloud_backup.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

constexpr int GRAB_MS = 100;
constexpr int WRAP = 520;

std::string size_text(const Record& size) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", number_of(size) / 1048576.0);
    return buf;
}

std::string upload_text(const Record& uploaded) {
    const std::string text = text_of(uploaded);
    const std::optional<TimePoint> at = parse_iso_local(text);
    return at ? format_local(*at, "%d.%m %H:%M") : text;
}

ColumnDefs copy_columns() {
    return {{"day", "Tarix", 110, "w", false},
            {"time", "Yüklənib", 130, "w", false},
            {"size", "Həcm", 90, "e", false},
            {"shop", "Dükan", 200, "w", true}};
}

}  // namespace

Record cloud_copy_cells(const Record& copy) {
    const std::string day = text_of(member(copy, "day"));
    return Record::array({dmy_text(day, day), upload_text(member(copy, "uploaded")),
                          size_text(member(copy, "size")), text_of(member(copy, "shop"))});
}

CloudRestoreContext real_cloud_restore_context(AppContext& app) {
    StoreInterface* store = app.shop_store();
    return CloudRestoreContext{
        app,
        store ? store->mode() : app.mode(),
        net::machine_id(),
        app._is_service(),
        [](const std::string& mode, const std::string& code) { return net::cloud_list(mode, code); },
        [](const std::string& mode, const Record& copy, const std::string& dest,
           const std::string& code) {
            net::cloud_download(mode, text_of(member(copy, "day")), dest, code,
                                text_of(member(copy, "sha")),
                                static_cast<int64_t>(number_of(member(copy, "size"))));
        },
        [&app](const std::string& action, const std::string& details) {
            if (StoreInterface* s = app.shop_store()) s->audit(action, details);
        },
    };
}

void open_cloud_restore_dialog(AppContext& app, std::function<void(const std::string&)> on_file) {
    if (!database_here(app.shop_store())) {
        app.dialogs().info("Saytdan bərpa", "Bərpa yalnız server kompüterində edilir.");
        return;
    }
    ui::Widget* owner = app.content_parent();
    if (!owner) return;
    // The dialog belongs to the main window, the parent of the content area.
    ui::Widget* root = owner;
    while (root->parent()) root = root->parent();
    root->make<CloudRestoreDialog>(real_cloud_restore_context(app), std::move(on_file));
}

CloudRestoreDialog::CloudRestoreDialog(ui::Widget* owner, CloudRestoreContext ctx,
                                       std::function<void(const std::string&)> on_file)
    : ui::Toplevel(owner), ctx_(std::move(ctx)), on_file_(std::move(on_file)) {
    Look& look = ctx_.app.look();
    title("Saytdakı nüsxələr");
    if (owner) transient(*owner);
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    card->make<ui::Label>(Record{{"text", "☁  Saytdakı nüsxələr (son 3 gün)"},
                                 {"font", font_spec(16, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(14, 2)}});
    card->make<ui::Label>(Record{{"text",
                                  "Hər gün üçün bir nüsxə saxlanılır — günün sonuncu (növbə "
                                  "bağlanandakı) halı. Nüsxə şifrəlidir, yalnız Varokan aça bilər."},
                                 {"font", font_spec(11)},
                                 {"text_color", look._muted()},
                                 {"wraplength", WRAP},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}});
    auto* code_row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    code_row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(10, 4)}});
    code_row->make<ui::Label>(
            Record{{"text", "Kompüter kodu"}, {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    code_entry = code_row->make<ui::Entry>(Record{{"width", 210}, {"height", 34}, {"corner_radius", 10}});
    code_entry->pack(Record{{"side", "left"}, {"padx", pad(8, 0)}});
    code_entry->insert("0", ctx_.computer_code);
    // Only the service login reads another computer's copies.
    if (!ctx_.service) code_entry->configure(Record{{"state", "disabled"}});
    auto [frame, tree] = ctx_.app.tables()._fast_table(card, copy_columns());
    table = tree;
    frame->configure(Record{{"height", 230}});
    status = card->make<ui::Label>(Record{{"text", ""},
                                          {"font", font_spec(12)},
                                          {"text_color", look._muted()},
                                          {"wraplength", WRAP},
                                          {"justify", "left"},
                                          {"anchor", "w"}});
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // The buttons and the status line keep their place at the foot; the table takes the rest.
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 16}, {"pady", pad(8, 14)}});
    status->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 16}});
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 6}});
    bar->make<ui::Button>(Record{{"text", "⟳ Yenilə"},
                                 {"height", 36},
                                 {"corner_radius", 10},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [this] { load(); })
        ->pack(Record{{"side", "left"}});
    bar->make<ui::Button>(Record{{"text", "♻  Seçilən günü bərpa et"},
                                 {"height", 36},
                                 {"corner_radius", 10},
                                 {"fg_color", COLOR_AMBER}},
                          [this] { restore(); })
        ->pack(Record{{"side", "right"}});
    table->bind("<Double-1>", [this](const ui::Event&) {
        restore();
        return ui::Flow::Go;
    });
    DialogKit::_center_dialog(this, 600, 470);
    after(GRAB_MS, [this] {
        try {
            grab_set();
        } catch (const std::exception&) {
            // Not viewable yet: the dialog works without the grab.
        }
    });
    load();
}

CloudRestoreDialog::~CloudRestoreDialog() { *alive_ = false; }

std::string CloudRestoreDialog::code() const { return pyupper(trim(code_entry->get())); }

void CloudRestoreDialog::say(const std::string& text, const std::string& color) {
    status->configure(Record{{"text", text}, {"text_color", color}});
}

void CloudRestoreDialog::load() {
    say("Siyahı yüklənir…", ctx_.app.look()._muted());
    on_worker<std::vector<Record>>(
        [list = ctx_.list, mode = ctx_.mode, code = code()] { return list(mode, code); },
        [this, alive = alive_](const std::string& err, const std::vector<Record>& got) {
            if (*alive) listed(err, got);
        },
        POLL_MS, ERROR_CHARS);
}

void CloudRestoreDialog::listed(const std::string& err, const std::vector<Record>& list) {
    if (!err.empty()) return say("✗ " + err, COLOR_RED);
    files_.clear();
    std::vector<TableRow> rows;
    for (const Record& copy : list) {
        const std::string day = text_of(member(copy, "day"));
        files_[day] = copy;
        rows.push_back(TableRow{day, cloud_copy_cells(copy), {}});
    }
    TableKit::_tree_fill(*table, rows);
    say(rows.empty() ? "Saytda bu kompüter üçün nüsxə yoxdur" : std::to_string(rows.size()) + " nüsxə",
        ctx_.app.look()._muted());
}

void CloudRestoreDialog::restore() {
    const Texts picked = table->selection();
    if (picked.empty() || !files_.count(picked.front())) return say("Siyahıdan tarix seçin", COLOR_RED);
    const Record copy = files_.at(picked.front());
    const std::string day = text_of(member(copy, "day"));
    say("Endirilir…", ctx_.app.look()._muted());
    on_worker<std::string>(
        [download = ctx_.download, mode = ctx_.mode, copy, day, code = code()] {
            return download_site_copy(day, [&](const std::string& dest) { download(mode, copy, dest, code); });
        },
        [this, alive = alive_, day](const std::string& err, const std::string& path) {
            // A download that comes after the dialog has gone is dropped with its file.
            if (!*alive) return drop_site_copy(path);
            downloaded(err, path, day);
        },
        POLL_MS, ERROR_CHARS);
}

void CloudRestoreDialog::downloaded(const std::string& err, const std::string& path,
                                    const std::string& day) {
    if (!err.empty()) return say("✗ " + err, COLOR_RED);
    const std::string code_now = code();
    auto audit = ctx_.audit;
    auto on_file = on_file_;
    release_and_destroy();  // the object ends here
    if (audit) audit("Saytdan nüsxə endirildi", day + " (" + code_now + ")");
    if (on_file) on_file(path);
    drop_site_copy(path);
}

}  // namespace varokan::app
