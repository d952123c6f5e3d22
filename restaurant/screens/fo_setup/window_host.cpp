#include "restaurant/screens/fo_setup/window_host.h"

#include <stdexcept>

#include "app/dialogs/dialogs_service.h"
#include "devices/printing.h"
#include "platform/platform.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"

namespace varokan::restaurant::fs {

namespace {

class WindowHost final : public FoSetupHost {
  public:
    explicit WindowHost(ZidezizaDev& w) : w_(w) {}

    RestoranInterface& rs() override {
        auto* rs = dynamic_cast<RestoranInterface*>(w_.shop_store());
        if (!rs) throw std::runtime_error("the restaurant store is not open");
        return *rs;
    }
    app::Dialogs& dialogs() override { return w_.dialogs(); }
    const app::Look& look() override { return w_.look(); }
    std::string raise() override { return w_._raise(); }
    RsPage page(const std::string& title, const std::string& subtitle, bool scroll) override {
        return w_._page(title, subtitle, scroll);
    }
    DialogFrame dialog(const std::string& title) override {
        const ZidezizaDev::RsDialog d = w_._rs_dialog(title);
        return {d.win, d.body, d.card};
    }
    void show_dialog(const DialogFrame& d, int width) override {
        w_._rs_dialog_show(d.win, d.card, width);
    }
    std::optional<std::string> ask(const std::string& title, const std::string& label,
                                   const std::string& initial, const Texts& quick) override {
        return w_.dialogs().ask_quick(title, label, initial, quick, false);
    }
    int receipt_cols() override { return w_.receipt_printer()._receipt_cols(); }
    bool print(const std::vector<devices::EscposLine>& lines, const std::string& name,
               const std::string& printer) override {
        return w_._rs_print(lines, name, printer);
    }
    Texts printers() override { return devices::list_printers(spooler()); }
    bool direct_printing() override { return devices::has_win32print(spooler()); }
    void navigate(const std::string& view) override { w_._navigate(view); }

  private:
    platform::Spooler& spooler() {
        platform::Spooler* s = w_.os().spooler;
        return s ? *s : platform::system_spooler();
    }
    ZidezizaDev& w_;
};

}  // namespace

std::unique_ptr<FoSetupHost> window_host(ZidezizaDev& window) {
    return std::make_unique<WindowHost>(window);
}

}  // namespace varokan::restaurant::fs
