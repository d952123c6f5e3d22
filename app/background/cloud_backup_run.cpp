/*
 * Makes and uploads the database copy, and words the state shown for it. A run first passes
 * cloud_problem, the busy check and, unless forced, the once-a-day check. Then the window thread
 * reads path, mode, day and shop into plain strings, the worker copies and sends with those alone,
 * and the finish callback records the outcome. The status text asks the same cloud_problem, so the
 * shown reason and the refusal agree.
 */
#include "app/background/cloud_backup_run.h"

#include <unistd.h>

#include <exception>
#include <filesystem>

#include "app/background/upload_outcome.h"
#include "app/look/colors.h"
#include "net/cloud_backup.h"
#include "net/maker_site.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/private_folder.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr const char* CLOUD_ALREADY_RUNNING = "Yükləmə artıq gedir — bir az gözləyin";

std::string cloud_meta_text(StoreInterface& store, const char* key) {
    return trim(text_of(store.get_meta(key, "")));
}

// The copy made and sent on the worker: a connection of its own to the database file, the
// copy (encrypted under the database key) in a private folder that goes with everything in
// it, journal included, once the upload has ended.
Record copy_and_send(const CloudBackupRun::Uploader& upload, const std::string& db_path,
                     const std::string& mode, const std::string& day, const std::string& shop) {
    // The folder lives inside the try block, so an exception removes the copy before the handler
    // turns the error into the same ok/text record that a finished upload gives.
    try {
        PrivateFolder folder("vr_cloud_");
        const std::string copy = (folder.path() / CloudBackupRun::copy_name(mode)).string();
        {
            // The inner block lets go of the connection before the upload, so a slow network does
            // not keep the database open.
            auto conn = db_connect(db_path);
            db_copy(*conn, copy);
        }
        const auto [ok, text] = upload(copy, mode, day, shop);
        return Record{{"ok", ok}, {"text", text}};
    } catch (const std::exception& e) {
        return Record{{"ok", false},
                      {"text", cut_chars(net::error_kind(e) + ": " + e.what(),
                                         CloudBackupRun::TEXT_CHARS)}};
    }
}

}  // namespace

std::optional<std::string> cloud_problem(StoreInterface* store) {
    if (store && store->is_demo()) return "Demo rejimdə nüsxə yüklənmir";
    // The first reason found wins. This check must stay ahead of db_ok, which uses store without a
    // null test.
    if (!database_here(store)) return "Nüsxəni bazanın olduğu kompüter (server) yükləyir";
    if (!db_encrypted())
        return "Baza şifrələnməyib (SQLCipher yoxdur) — açıq baza sayta göndərilmir";
    if (!store->db_ok())
        return "Bazada zədə aşkarlanıb — saytdakı sağlam nüsxələr korlanmasın deyə yüklənmir";
    return std::nullopt;
}

CloudState cloud_status_text(StoreInterface* store, const std::string& muted) {
    if (auto why = cloud_problem(store)) return {*why, COLOR_RED};
    const std::string last = cloud_meta_text(*store, CLOUD_KEYS.last);
    const std::string err = cloud_meta_text(*store, CLOUD_KEYS.err);
    const std::string line = last.empty()
                                 ? "Hələ yüklənməyib (proqram açılandan 5 dəq. sonra avtomatik)"
                                 : "✓ Son yükləmə: " + shown_upload_time(last);
    // An error is added below the last success and turns the whole text red, so the time of an
    // earlier good copy stays visible.
    if (!err.empty()) return {line + "\n✗ Son cəhd alınmadı: " + err, COLOR_RED};
    return {line, last.empty() ? muted : COLOR_EMERALD};
}

std::string CloudBackupRun::copy_name(const std::string& mode) {
    return "vr_cloud_" + mode + "_" + std::to_string(::getpid()) + ".db";
}

// slot_ is built from host_, not from the moved-from parameter, so host_ must stay declared before
// slot_.
CloudBackupRun::CloudBackupRun(Host host)
    : host_(std::move(host)), slot_(host_.schedule, host_.start, POLL_MS) {
    if (!host_.upload)
        host_.upload = [](const std::string& path, const std::string& app, const std::string& day,
                          const std::string& shop) { return net::cloud_upload(path, app, day, shop); };
}

void CloudBackupRun::_cloud_backup(bool force, Done on_done) {
    StoreInterface* store = host_.store ? host_.store() : nullptr;
    const std::optional<std::string> why = cloud_problem(store);
    if (why || slot_.busy()) {
        if (on_done) on_done(false, why ? *why : CLOUD_ALREADY_RUNNING);
        return;
    }
    DataStore* db = database_here(store);
    // The day is fixed at the start, so an upload that runs past midnight still carries the day it
    // began.
    const std::string day = iso_date(now());
    // The first ten characters are the date part; with no stored success the empty text differs
    // from the day and the run goes on.
    if (!force && cloud_meta_text(*db, CLOUD_KEYS.last).substr(0, 10) == day) return;
    // What the worker needs is read here, on the window thread that owns the connection.
    const std::string db_path = db->db_path(), mode = db->mode();
    const std::string shop = cloud_meta_text(*db, "business_name");
    slot_.launch(
        [upload = host_.upload, db_path, mode, day, shop] {
            return copy_and_send(upload, db_path, mode, day, shop);
        },
        [this, store, on_done](bool ok, const std::string& text) {
            // The store the run began on records it; one replaced meanwhile is not written to.
            if (store == (host_.store ? host_.store() : nullptr))
                record_upload_outcome(*store, CLOUD_KEYS, ok, text);
            if (on_done) on_done(ok, text);
        });
}

}  // namespace varokan::app
