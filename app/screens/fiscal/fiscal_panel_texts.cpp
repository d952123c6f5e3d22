// The fiscal panel's texts, as the cashier reads them in the panel and in its questions.
#include "app/screens/fiscal/fiscal_panel_texts.h"

#include <algorithm>

#include "devices/fiscal/fiscal_manager.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const SEP = "  •  ";
const size_t ERROR_SHOWN = 150;

}  // namespace

std::string receipt_number(const Record& rec) {
    return pyupper(cut_chars(field(rec, "sale_id"), 8));
}

double record_total(const Record& rec) { return number_of(member(rec, "total"), 0.0); }

std::string register_line(const Record& cfg) {
    if (!fiscal::FiscalManager::is_enabled(cfg))
        return "Söndürülüb — Servis → Vergi kassası bölməsində açın";
    const bool azs = fiscal::FiscalManager::is_azs(cfg);
    std::string port = field(cfg, "fiscal_port");
    if (port.empty()) port = azs ? "8008" : "8989";
    return std::string(azs ? "AzSmart" : "Omnitech / WizarPOS") + " • " +
           field(cfg, "fiscal_ip") + ":" + port;
}

std::string record_time(const Record& rec) {
    std::string when = field(rec, "updated_at");
    if (when.empty()) when = field(rec, "created_at");
    when = cut_chars(when, 16);
    std::replace(when.begin(), when.end(), 'T', ' ');
    return when;
}

std::string kind_word(const std::string& kind) {
    if (kind == "sale") return "Satış";
    if (kind == "refund") return "Qaytarma";
    if (kind == "link") return "Qalan mallar";
    if (kind == fiscal::Z_KIND) return "Z-hesabat";
    return kind;
}

std::string row_head(const Record& rec) {
    const bool ok = field(rec, "status") == "ok";
    const std::string kind = field(rec, "kind");
    // A Z report's record is kept under the shift it closed.
    const char* const of = kind == fiscal::Z_KIND ? "növbə " : "çek ";
    return std::string(ok ? "✓" : "✗") + "  " + record_time(rec) + SEP + kind_word(kind) + SEP +
           of + receipt_number(rec) + SEP + fmt_money(record_total(rec));
}

std::string row_detail(const Record& rec) {
    if (field(rec, "status") == "ok") {
        auto or_dash = [&](const char* key) {
            const std::string v = field(rec, key);
            return v.empty() ? std::string("—") : v;
        };
        return "fiskal ID " + or_dash("short_id") + SEP + "sənəd № " + or_dash("doc_number");
    }
    const double tries = number_of(member(rec, "tries"), 0.0);
    const long shown = tries < 1 ? 1 : static_cast<long>(tries);
    return cut_chars(field(rec, "error"), ERROR_SHOWN) + "  (cəhd: " + std::to_string(shown) + ")";
}

std::string deletion_text(const Records& recs) {
    if (recs.size() == 1)
        return "çek " + receipt_number(recs[0]) + " • " + fmt_money(record_total(recs[0]));
    double sum = 0;
    for (const Record& rec : recs) sum = money(sum + record_total(rec));
    return "bütün göndərilməmiş çeklər (" + std::to_string(recs.size()) + " ədəd, " +
           fmt_money(sum) + ")";
}

}  // namespace varokan::app
