// The network diagnosis window "Şəbəkə yoxlaması": a read-only report of this computer's
// place in the shop network, shown as "Yoxlanılır..." until the checks, which take seconds
// (test connections, a search of the LAN), have run on a thread of their own; then the
// whole report at once. "📋  Kopyala" puts the report on the clipboard to be sent to
// whoever helps the shop; "Bağla" closes it. Each opening is a window of its own with its
// own checks; a report that arrives after its window closed is dropped.
//
// The network page's button "🩺  Şəbəkə yoxlaması" calls `open_network_diagnosis`.
//
// Window thread only; the checks' thread touches no widget and no database.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/kits/open_now.h"
#include "app/screens/net_diag/diagnosis_report.h"

namespace varokan::ui {
class Button;
class Textbox;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class BackgroundJob;

class DiagnosisWindow : public OpenNow<DiagnosisWindow> {
  public:
    static constexpr int WIDTH = 760, HEIGHT = 620;
    static constexpr int POLL_MS = 300;
    static constexpr const char* WAITING = "Yoxlanılır...";  // the box ends it with its line break
    static constexpr const char* COPY_TEXT = "📋  Kopyala (WhatsApp ilə göndərmək üçün)";
    static constexpr const char* COPIED_TEXT = "✓ Kopyalandı";

    // Opens the window and starts the checks with `facts` and `probes`; returns at once.
    // The window keeps itself while it is open; the handle is for tests.
    static std::shared_ptr<DiagnosisWindow> open(AppContext& ctx, DiagnosisFacts facts,
                                                 DiagnosisProbes probes);

    // The box's whole text onto the clipboard; the button then says so.
    void copy();
    void close();
    // The box's text as it stands.
    std::string text() const;
    bool waiting() const { return job_ != nullptr; }

    // The window's widgets; null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::Textbox* box = nullptr;
    ui::Button* copy_btn = nullptr;
    ui::Button* close_btn = nullptr;

  private:
    explicit DiagnosisWindow(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void poll();
    void show(const std::vector<std::string>& lines);

    AppContext& ctx_;
    std::shared_ptr<BackgroundJob> job_;
    std::shared_ptr<DiagnosisWindow> self_;  // held while the window is open
};

// What the window thread knows of this computer's network now: its name, the LAN client
// store and the LAN server running here.
DiagnosisFacts diagnosis_facts(AppContext& ctx);
// The checks as this computer makes them: its network file, its addresses, the test
// connection and the search of the LAN client store's server, and its network log.
DiagnosisProbes diagnosis_probes(AppContext& ctx);

// The network diagnosis of this computer, a new window each time.
void open_network_diagnosis(AppContext& ctx);

// This computer's name as the system gives it, "?" when it cannot be read.
std::string socket_name();

}  // namespace varokan::app
