#include "app/screens/recovery/recovery_center.h"

#include <system_error>

#include <exception>
#include <filesystem>

#include "app/background/site_copy_file.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/recovery/foreign_copy_step.h"
#include "app/screens/recovery/recovery_look.h"
#include "net/cloud_backup.h"
#include "net/client_link.h"
#include "store/backups.h"
#include "store/clock.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

constexpr int CENTRE_WRAP = 640;
constexpr int CENTRE_GRAB_MS = 120;

const char* const CENTRE_HINT =
    "Aşağıdan nüsxə seçin — ən yenisi yuxarıdadır. Köhnə fayl silinmir, backups qovluğuna "
    "\"zedeli_...\" adı ilə köçürülür.";
const char* const FRESH_QUESTION =
    "Proqram BOŞ baza ilə açılacaq — mallar, satışlar, müştərilər olmayacaq.\n\nKöhnə fayl "
    "backups qovluğunda qalır, sonra yenə bərpa etmək olar.\n\nDavam edilsin?";

std::string shop_or_dash(const Record& info) {
    const std::string shop = text_of(member(info, "business"));
    return shop.empty() ? "—" : shop;
}

std::string copy_count_text(const Record& v) {
    return v.is_number_integer() ? std::to_string(v.get<int64_t>()) : text_of(v);
}

Record bottom_button(const std::string& text, const std::string& color, const std::string& hover) {
    return Record{{"text", text},     {"height", 38},         {"corner_radius", 10},
                  {"fg_color", color}, {"hover_color", hover}, {"font", font_spec(13, true)}};
}

}  // namespace

std::string recovery_last_sale(const Record& info) {
    const Record& last = member(info, "last_sale");
    if (!last.is_string() || last.get<std::string>().empty()) return "satış yoxdur";
    const std::optional<TimePoint> t = parse_iso_local(last.get<std::string>());
    return t ? format_local(*t, "%d.%m.%Y %H:%M") : "satış yoxdur";
}

RecoveryCenterContext real_recovery_context(Dialogs& dialogs) {
    return RecoveryCenterContext{
        dialogs,
        recovery_candidates,
        recovery_install,
        backup_summary,
        [](const ui::Widget* owner) {
            return ui::ask_open_file(
                ui::with_capital_patterns(ui::FileDialog{owner, "Nüsxəni seçin",
                                                         {{"Varokan bazası", {"*.db"}}}}));
        },
        net::machine_id(),
        [](const std::string& mode) { return net::cloud_list(mode); },
        [](const std::string& mode, const Record& f, const std::string& dest) {
            net::cloud_download(mode, text_of(member(f, "day")), dest, "",
                                text_of(member(f, "sha")),
                                static_cast<int64_t>(number_of(member(f, "size"))));
        },
        pick_installation_file,
    };
}

RecoveryCenter::RecoveryCenter(ui::Widget* owner, RecoveryCenterContext ctx, std::string mode,
                               const std::string& why)
    : ui::Toplevel(owner, Record{{"fg_color", recovery_look::BG}}), ctx_(std::move(ctx)), mode_(std::move(mode)) {
    title("Varokan — Bazanın bərpası");
    protocol_close([this] { leave(); });
    auto* card = make<ui::Frame>(Record{{"fg_color", recovery_look::CARD}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    auto text = [card](const std::string& t, int size, const char* color, bool bold,
                       const Record& pady) {
        auto* l = card->make<ui::Label>(Record{{"text", t},
                                               {"font", font_spec(size, bold)},
                                               {"text_color", color},
                                               {"wraplength", CENTRE_WRAP},
                                               {"justify", "left"},
                                               {"anchor", "w"}});
        l->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", pady}});
        return l;
    };
    text("🛟  Bazanın bərpası", 20, recovery_look::TXT, true, Record::array({18, 4}));
    reason_ = text(why, 12, recovery_look::REASON, false, Record::array({0, 4}));
    text(CENTRE_HINT, 12, recovery_look::MUT, false, Record::array({0, 8}));
    list_ = card->make<ui::ScrollableFrame>(
        Record{{"fg_color", recovery_look::BG}, {"corner_radius", 10}, {"height", 280}});
    list_->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}});
    msg_ = text("", 12, recovery_look::MUT, false, Record::array({6, 4}));
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({4, 4})}});
    bar->make<ui::Button>(bottom_button("📁  Fayl seç…", "#334155", "#475569"), [this] { pick(); })
        ->pack(Record{{"side", "left"}});
    Record empty = bottom_button("Boş baza ilə başla", "#334155", "#475569");
    empty["text_color"] = "#fbbf24";
    bar->make<ui::Button>(empty, [this] { fresh(); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    Record quit = bottom_button("Çıxış", "#7f1d1d", "#991b1b");
    quit["width"] = 90;
    bar->make<ui::Button>(quit, [this] { leave(); })->pack(Record{{"side", "right"}});
    text("Kömək: Kompüter kodu: " + ctx_.computer_code, 11, recovery_look::MUT, false, Record::array({2, 12}));
    list_copies();
    list_site_copies();
    DialogKit::_center_dialog(this, 720, 620);
    after(CENTRE_GRAB_MS, [this] {
        try {
            grab_set();
        } catch (const std::exception&) {
            // Not viewable yet: the centre works without the grab.
        }
    });
}

void RecoveryCenter::list_copies() {
    std::vector<RecoveryCandidate> found;
    try {
        found = ctx_.candidates(mode_);
    } catch (const std::exception& e) {
        fail(std::string("Nüsxələr oxunmadı: ") + e.what());
    }
    for (size_t i = 0; i < found.size() && i < MAX_ROWS; ++i) {
        const RecoveryCandidate& c = found[i];
        const std::string name = std::filesystem::path(c.path).filename().string();
        const std::string last = recovery_last_sale(c.info);
        const std::string sub = c.where + "  •  " + shop_or_dash(c.info) + "  •  mal " +
                                copy_count_text(member(c.info, "products")) + ", satış " +
                                copy_count_text(member(c.info, "sales")) + "  •  son satış: " + last;
        const std::string label = c.where + ": " + name + "\nSon satış: " + last;
        row(name, sub, [this, path = c.path, label] { install(path, label, false); });
    }
    if (found.empty())
        list_->make<ui::Label>(Record{{"text", "Kompüterdə və fləşkada oxunan nüsxə tapılmadı."},
                                      {"text_color", recovery_look::MUT},
                                      {"font", font_spec(12)}})
            ->pack(Record{{"padx", 8}, {"pady", 8}});
}

void RecoveryCenter::row(const std::string& title, const std::string& sub,
                         std::function<void()> cmd) {
    auto* r = list_->make<ui::Frame>(Record{{"fg_color", recovery_look::CARD}, {"corner_radius", 10}});
    r->pack(Record{{"fill", "x"}, {"padx", 4}, {"pady", 4}});
    auto* button = r->make<ui::Button>(Record{{"text", "♻ Bərpa et"},
                                              {"width", 110},
                                              {"height", 34},
                                              {"corner_radius", 8},
                                              {"fg_color", recovery_look::RESTORE_GREEN}},
                                       std::move(cmd));
    button->pack(Record{{"side", "right"}, {"padx", 10}, {"pady", 8}});
    restore_buttons_.push_back(button);
    auto* left = r->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    left->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 10}, {"pady", 6}});
    left->make<ui::Label>(
            Record{{"text", title}, {"font", font_spec(13, true)}, {"text_color", recovery_look::TXT}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    left->make<ui::Label>(Record{{"text", sub},
                                 {"font", font_spec(11)},
                                 {"text_color", recovery_look::MUT},
                                 {"justify", "left"},
                                 {"anchor", "w"},
                                 {"wraplength", 500}})
        ->pack(Record{{"anchor", "w"}});
}

void RecoveryCenter::fail(const std::string& text) {
    msg_->configure(Record{{"text", text}, {"text_color", recovery_look::ERROR_RED}});
}

void RecoveryCenter::install(const std::optional<std::string>& src, const std::string& label,
                             bool confirmed, const std::string& cleanup) {
    Dialogs& ask = ctx_.dialogs.over(this);
    if (!confirmed && !ask.ask_yes_no("Bərpa", label + "\n\nBu nüsxə əsas baza kimi qoyulsun?"))
        return;
    const std::optional<std::string> err = ctx_.install(mode_, src);
    drop_site_copy(cleanup);  // a download's file goes whatever the outcome
    if (err) return fail("✗ " + *err);
    out_->ok = true;
    out_->label = label;
    release_and_destroy();
}

std::string RecoveryCenter::opened_elsewhere(const std::string& path, const std::string& unreadable) {
    ForeignCopyStep step{ctx_.dialogs.over(this), ctx_.pick_installation};
    std::string err;
    const std::string opened = open_foreign_copy(step, path, err);
    if (opened.empty()) fail("✗ " + (err.empty() ? unreadable : err));
    return opened;
}

void RecoveryCenter::pick() {
    const std::string path = ctx_.pick_file(this);
    if (path.empty()) return;
    Record info = ctx_.backup_info(path);
    std::string src = path, cleanup;
    if (info.is_null()) {
        // Another installation's copy is put in place only as the copy that opened here.
        src = cleanup = opened_elsewhere(path, "Bu fayl Varokan bazası deyil və ya oxunmur");
        if (src.empty()) return;
        info = ctx_.backup_info(src);
    }
    install(src,
            path + "\nDükan: " + shop_or_dash(info) + ", son satış: " + recovery_last_sale(info),
            false, cleanup);
}

void RecoveryCenter::fresh() {
    if (!ctx_.dialogs.over(this).ask_yes_no("Boş baza", FRESH_QUESTION)) return;
    install(std::nullopt, "boş baza ilə başlandı", true);
}

void RecoveryCenter::leave() { release_and_destroy(); }

bool RecoveryCenter::run(std::string& recovered) {
    const std::shared_ptr<Outcome> out = out_;  // the window ends before the wait does
    wait_window();
    if (out->ok) recovered = out->label;
    return out->ok;
}

}  // namespace varokan::app
