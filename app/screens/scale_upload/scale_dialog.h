// The "Tərəziyə yüklə" window: this computer's scale settings (brand, address, Rongta SDK
// folder), the weighed goods with their state on the scale named in the address field, the
// export files for the scale makers' programs, the connection check and the direct upload.
//
// Slow work never runs on the window thread: the ping and each direct upload run as
// background jobs polled by window timers. One upload per scale address at a time, whichever
// button or dialog started it. A successful upload is recorded in `scale_sent` and audited
// even when the dialog was closed meanwhile; only the widgets are left alone then.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class OptionMenu;
class Toplevel;
struct FileDialog;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

using ScaleAnswer = std::pair<bool, std::string>;

// What the DIGI upload learns of a scale before it sends: its network number (none when no
// receive port answers) and whether the hosts file already names it at this address.
struct DigiProbe {
    std::optional<int> number;
    bool hosts_ok = false;
};

// What the dialog uses of this computer; tests give their own. Every route runs on a
// background thread and touches no widget and no store.
struct ScaleRoutes {
    // The Rongta SDK upload: records, address, SDK folder.
    std::function<ScaleAnswer(const Records&, const std::string&, const std::string&)> rongta;
    // The DIGI upload in its steps: the probe of the address; the hosts line of scale
    // `number` written, run only after the user agreed ((true, "") once the file holds it);
    // the upload of the records with the transfer program `tool` to scale `number`.
    std::function<DigiProbe(const std::string& address)> digi_probe;
    std::function<ScaleAnswer(const std::string& address, int number)> digi_hosts_fix;
    std::function<ScaleAnswer(const Records&, const std::string& address, const std::string& tool, int number)> digi;
    // Whether the address answers a ping.
    std::function<bool(const std::string&)> ping;
    // The save and folder choosers; "" when cancelled.
    std::function<std::string(const ui::FileDialog&)> save_file, choose_dir;
};

// This computer's routes: the Rongta route runs our upload helper under Wine
// (devices/rongta_upload.h), the DIGI route runs DIGI's transfer program (devices/digi_scale.h), the ping is the system's, the
// choosers are Tk's.
ScaleRoutes system_scale_routes();

class ScaleDialog {
  public:
    // Opens a new dialog; the scale items are read first, so a failing read opens none.
    static std::shared_ptr<ScaleDialog> _scale_dialog(AppContext& ctx, ScaleRoutes routes = system_scale_routes());
    static std::shared_ptr<ScaleDialog> open_now();
    bool open() const;
    void close();

    // The steps of the dialog's controls.
    void on_brand(const std::string& title);
    void refresh_buttons();
    void pick_sdk();
    void export_file(const std::string& ext, bool generic = false);
    void quick_send();
    void check_conn();
    void on_ip();
    void direct_send(bool only_changed);
    // The number of listed goods that are new or changed on the scale in the address field.
    int fill_tree();

    // The addresses with an upload running (shared by every dialog).
    static std::set<std::string>& busy_scales();

    // Widgets tests read.
    ui::Toplevel* win = nullptr;
    ui::OptionMenu* brand_menu = nullptr;
    ui::Entry *ip_e = nullptr, *sdk_e = nullptr;
    ui::Label *conn_lbl = nullptr, *msg = nullptr, *header = nullptr;
    ListTable* tree = nullptr;
    ui::Button *all_btn = nullptr, *chg_btn = nullptr, *make_btn = nullptr, *generic_btn = nullptr,
               *folder_btn = nullptr, *conn_btn = nullptr;
    Records items;
    std::string default_sdk;

  private:
    // One upload from its button to its result.
    struct Run {
        Records records;
        std::string addr;
        ui::Button* btn = nullptr;
        std::string caption;  // the button's text before the upload
        bool digi = false;
        int number = 0;  // the DIGI scale's network number, once found
    };

    ScaleDialog(AppContext& ctx, ScaleRoutes routes) : ctx_(ctx), routes_(std::move(routes)) {}
    void build();
    void build_strip(ui::Widget* card);
    void build_buttons(ui::Widget* card);
    void say(const std::string& text, const std::string& color);
    std::string address() const;
    Record sent_map(const std::string& address) const;
    void remember(const std::string& address, const Records& sent);
    void chg_caption(int count, bool counted);
    std::string digi_tool();
    void hold(const Run& run);
    void stop(const Run& run, const std::string& text);
    void rongta_send(const Run& run, const std::string& sdk_typed);
    void digi_send(const Run& run);
    void digi_probed(const Run& run, const std::string& tool, const std::string& err, const DigiProbe& probe);
    void start_upload(const Run& run, std::function<ScaleAnswer()> work);
    void write_file(const std::string& path, const std::string& brand, const std::string& after);

    AppContext& ctx_;
    ScaleRoutes routes_;
    std::string win_path_;
    std::shared_ptr<ScaleDialog> self_;
    static std::weak_ptr<ScaleDialog> last_;
};

// Fills the product windows' scale upload hook for the window of `ctx`.
void install_scale_dialog(AppContext& ctx);

}  // namespace varokan::app
