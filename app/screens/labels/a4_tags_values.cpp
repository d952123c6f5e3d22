#include "app/screens/labels/a4_tags_values.h"

#include <algorithm>
#include <cmath>

#include "devices/price_tags.h"

namespace varokan::app {

namespace {

const devices::A4TagSize* size_of(const std::string& key) {
    for (const devices::A4TagSize& s : devices::A4_TAG_SIZES)
        if (s.key == key) return &s;
    return nullptr;
}

long long tags_of(const Record& qty) {
    double n = 1;
    if (qty.is_number())
        n = qty.get<double>();
    else if (qty.is_string())
        n = number_of(qty, 1.0);
    if (!std::isfinite(n) || n < 1) return 1;
    return static_cast<long long>(std::min(n, 1e9));
}

}  // namespace

std::string a4_size_key(const std::string& stored) { return size_of(stored) ? stored : "s3"; }

long long a4_total(const Records& items) {
    long long total = 0;
    for (const Record& it : items) total += tags_of(member(it, "qty"));
    return total;
}

std::string a4_size_caption(const std::string& key) {
    const devices::A4TagSize* s = size_of(a4_size_key(key));
    return std::string(s->label) + "  —  " + std::to_string(s->cols) + "×" + std::to_string(s->rows) + "  (" +
           std::to_string(s->cols * s->rows) + " vərəqdə)";
}

int a4_per_sheet(const std::string& key) {
    const devices::A4TagSize* s = size_of(a4_size_key(key));
    return s->cols * s->rows;
}

std::string a4_summary(long long total, const std::string& key, int pages) {
    return std::to_string(total) + " cennik · vərəqdə " + std::to_string(a4_per_sheet(key)) + " · " +
           std::to_string(pages) + " vərəq";
}

std::pair<int, int> a4_fit(int w, int h, int W, int H) {
    if (w <= 0 || h <= 0) return {0, 0};
    int hh = std::max(300, H - 80);
    int ww = static_cast<int>(static_cast<long long>(hh) * w / h);
    const int vw = std::max(200, W - 40);
    if (ww > vw) {
        ww = vw;
        hh = static_cast<int>(static_cast<long long>(vw) * h / w);
    }
    return {ww, hh};
}

std::string a4_first_printer(const Texts& printers, const std::string& saved, const std::string& fallback) {
    const auto listed = [&](const std::string& p) {
        return !p.empty() && std::find(printers.begin(), printers.end(), p) != printers.end();
    };
    if (listed(saved)) return saved;
    if (listed(fallback)) return fallback;
    return printers.empty() ? NO_A4_PRINTER : printers.front();
}

}  // namespace varokan::app
