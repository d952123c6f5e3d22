// Fonts for plain Tk widgets that match the themed ones, and configuring live widgets
// only where a value really changes.
#include <cmath>

#include "app/main_window.h"
#include "ui/fonts.h"
#include "ui/themed.h"

namespace varokan::app {

Record MainWindow::tkfont_description(double size, bool bold,
                                      const std::optional<std::string>& family,
                                      std::optional<double> scaling) {
    std::string fam;
    double f = 1.0;
    if (family && !family->empty() && scaling && std::isfinite(*scaling) && *scaling > 0) {
        fam = *family;
        f = *scaling;
    } else {
        fam = ui::machine_family("Segoe UI");
    }
    // Halves go to the even neighbour (the default rounding mode); a negative size
    // counts pixels in Tk.
    const long pixels = std::max(8L, std::lround(std::nearbyint(size * f)));
    Record d = Record::array({fam, -pixels});
    if (bold) d.push_back("bold");
    return d;
}

Record MainWindow::_tkfont(double size, bool bold) {
    const auto key = std::make_pair(size, bold);
    if (auto hit = _tkfont_cache.find(key); hit != _tkfont_cache.end()) return hit->second;
    std::optional<std::string> family;
    std::optional<double> scaling;
    try {
        // The family of the themed font of this size, as the shared font cache made it.
        ui::FontSpec themed;
        themed.size = size;
        family = ui::Tk::get().call({"font", "configure", ui::tk_font(themed, 1.0), "-family"});
        scaling = scaling_factor();
    } catch (const std::exception&) {
        family.reset();
    }
    Record d = tkfont_description(size, bold, family, scaling);
    _tkfont_cache.emplace(key, d);
    return d;
}

namespace {

// Whether the widget already holds `want`. Plain Tk widgets answer cget with Tk's text,
// so a number or a truth value is compared in the form Tk gives back.
bool holds(const Record& now, const Record& want, bool themed) {
    if (now == want) return true;
    if (themed || !now.is_string()) return false;
    const std::string& text = now.get_ref<const std::string&>();
    if (want.is_boolean()) return text == (want.get<bool>() ? "1" : "0");
    if (want.is_number_integer()) return text == std::to_string(want.get<long long>());
    return false;
}

}  // namespace

void MainWindow::_cset(ui::Widget* w, const Record& options) {
    if (w == nullptr) return;
    const bool themed = dynamic_cast<ui::Themed*>(w) != nullptr;
    Record changed = Record::object();
    for (auto it = options.begin(); it != options.end(); ++it) {
        bool same = false;
        try {
            same = holds(w->cget(it.key()), it.value(), themed);
        } catch (const std::exception&) {
            // An option the widget cannot report is set; configure tells what is wrong.
        }
        if (!same) changed[it.key()] = it.value();
    }
    if (!changed.empty()) w->configure(changed);
}

}  // namespace varokan::app
