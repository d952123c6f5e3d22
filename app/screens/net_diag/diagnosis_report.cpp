/*
 * Turns facts gathered beforehand and answers fetched through probes into the report's text. The
 * role in the network file chooses the middle part: a client times its test connections and
 * searches for the server only when none succeeds, a server lists its service and tills, and a
 * standalone computer gets neither. Probes run through one wrapper that swaps a missing or
 * throwing one for a fallback, so one failed check does not stop the rest. Lines go out in reading
 * order, while advice is gathered along the way and printed last.
 */
#include "app/screens/net_diag/diagnosis_report.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>


namespace varokan::app {

namespace {

// The summary line in client_lines has this 5 written into its text, so the two change together.
constexpr int ATTEMPTS = 5;
// Milliseconds for one reply, held against the slowest test: 800 still passes, 801 brings the
// advice.
constexpr int64_t SLOW_MS = 800;
constexpr int64_t GREEN_SECONDS = 40;
constexpr size_t LOG_LINES = 25;

constexpr const char* ADVICE_UNSTEADY =
    "Əlaqə qırıq-qırıqdır: Wi-Fi əvəzinə kabel (LAN) çəkin və ya routeri yaxınlaşdırın; kabel "
    "varsa — kabeli və router portunu dəyişin.";
constexpr const char* ADVICE_MOVED =
    "Router serverin IP-sini dəyişib. Bunun təkrarlanmaması üçün routerdə serverə sabit IP "
    "(DHCP reservation) verin — proqram indi özü də tapır.";
constexpr const char* ADVICE_NOT_FOUND[] = {
    "Server kompüteri açıqdır və orada Varokan işləyir (giriş ekranında dayansa da olar)?",
    "Hər iki kompüter eyni routerə / Wi-Fi-a qoşuludur? (Qonaq Wi-Fi kompüterləri bir-birindən "
    "ayırır)",
    "Serverdə: Parametrlər → Şəbəkə → bu düymə ilə orada da yoxlayın.",
};
constexpr const char* ADVICE_NOT_PAIRED =
    "Bu kompüteri serverlə yenidən birləşdirin: Parametrlər → Şəbəkə → «Bağlantını yoxla» "
    "(serverin birləşmə kodu ilə).";
constexpr const char* ADVICE_GENERAL[] = {
    "Server kompüterində yuxu rejimini söndürün (Enerji → \"Heç vaxt\").",
    "Routerdə serverə sabit IP verin (DHCP reservation).",
};

// The report's lines and its advice, each advice text kept once, where first given.
struct Report {
    std::vector<std::string> lines;
    std::vector<std::string> advice;
    void add(const std::string& line) { lines.push_back(line); }
    void advise(const std::string& text) {
        if (std::find(advice.begin(), advice.end(), text) == advice.end()) advice.push_back(text);
    }
};

// A probe's answer, or `fallback` when it throws or is missing.
template <class T>
T asked(const std::function<T()>& probe, T fallback) {
    // Probes may be left empty, as the test and the search are without a LAN client store; that
    // counts as a failed check.
    if (!probe) return fallback;
    try {
        return probe();
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : between) + part;
    return out;
}

// An unexpected shape, a missing key or a value that is not text gives standalone. Other text
// passes through unchanged: role_line shows it as standalone, and neither the client nor the
// server part runs.
std::string role_of(const Record& network_file) {
    if (!network_file.is_object()) return "standalone";
    const auto it = network_file.find("role");
    return it != network_file.end() && it->is_string() ? it->get<std::string>() : "standalone";
}

std::string role_line(const std::string& role) {
    if (role == "server") return "Rol: Server (baza burada)";
    if (role == "client") return "Rol: Müştəri (kassa / ofis)";
    return "Rol: Tək";
}

void search_lines(Report& r, const DiagnosisFacts& f, const DiagnosisProbes& p) {
    r.add("Şəbəkədə server axtarılır...");
    // A missing or throwing search leaves the default result, whose value is Nobody, so it reads
    // as a server not found.
    const ServerSearchResult s = asked(p.search, ServerSearchResult{});
    using Found = ServerSearchResult::Found;
    switch (s.found) {
        case Found::Moved:
            r.add("✓ Server TAPILDI yeni ünvanda: " + s.address + " (köhnə: " + f.server +
                  ") — ünvan özü yeniləndi.");
            r.advise(ADVICE_MOVED);
            return;
        case Found::SameAddress:
            r.add("Server həmin ünvanda var, amma HTTP cavab vermir — serverdə Varokan açıqdır?");
            return;
        case Found::Unproved:
            // A moved server is followed only when it shows the certificate pinned at pairing.
            r.add("✗ " + s.address + " ünvanındakı kompüter serverin sertifikatını göstərmədi — "
                  "ünvan dəyişdirilmədi.");
            return;
        case Found::NotPaired:
            r.add("✗ Bu kompüter serverlə hələ birləşməyib — server yalnız birləşmədən sonra tanınır.");
            r.advise(ADVICE_NOT_PAIRED);
            return;
        case Found::Nobody:
            r.add("✗ Server şəbəkədə tapılmadı.");
            for (const char* a : ADVICE_NOT_FOUND) r.advise(a);
            return;
    }
}

void client_lines(Report& r, const DiagnosisFacts& f, const DiagnosisProbes& p) {
    r.add("Server: " + f.server + (f.offline ? "   (indi OFLAYN)" : "   (onlayn)"));
    // One time per successful test: a test from 10.0 s to 10.3 s took 0.3 s, and 0.3 * 500 gives
    // 150 ms.
    std::vector<int64_t> times;
    for (int i = 0; i < ATTEMPTS; ++i) {
        const double start = asked(p.seconds, 0.0);
        // A failed attempt adds no time, so the size of the list is the count of successes and the
        // average covers answered tests alone.
        if (!asked(p.test_connection, false)) continue;
        // One test makes two requests (the ping and a protocol call): half is one reply, in
        // whole milliseconds (a millionth added against the clock's rounding).
        times.push_back(static_cast<int64_t>((asked(p.seconds, 0.0) - start) * 500 + 1e-6));
    }
    std::string summary = "Yoxlama: 5 cəhddən " + std::to_string(times.size()) + " uğurlu";
    if (!times.empty()) {
        int64_t sum = 0;
        for (int64_t t : times) sum += t;
        summary += ", orta cavab " + std::to_string(sum / static_cast<int64_t>(times.size())) + " ms";
    }
    r.add(summary);
    // Leaves before max_element, which has nothing to point at in an empty list. One success is
    // enough to skip the search.
    if (times.empty()) return search_lines(r, f, p);
    const int64_t slowest = *std::max_element(times.begin(), times.end());
    // Judged by the slowest reply, not the average: 100, 100, 100, 100 and 900 ms average 260, yet
    // the 900 brings the advice.
    if (static_cast<int>(times.size()) < ATTEMPTS || slowest > SLOW_MS) r.advise(ADVICE_UNSTEADY);
}

std::string terminal_line(const Record& t, TimePoint now) {
    int64_t age = 0;
    const auto last = parse_iso_local(text_of(t.value("last", Record(""))));
    // The cast drops the fraction, so a contact 39.9 s ago counts as 39 and is still green; at 40
    // it turns red.
    if (last) age = std::chrono::duration_cast<std::chrono::seconds>(now - *last).count();
    std::string line = std::string("   ") + (age < GREEN_SECONDS ? "🟢" : "🔴") + " " +
                       text_of(t.value("name", Record(""))) + "  " + text_of(t.value("ip", Record(""))) +
                       "  — " + std::to_string(age) + " san. əvvəl";
    const Record pending = t.value("pending", Record(0));
    if (pending.is_number() && pending.get<double>() != 0) line += ", gözləyən satış: " + text_of(pending);
    return line;
}

void server_lines(Report& r, const DiagnosisFacts& f, const DiagnosisProbes& p) {
    if (!f.service) {
        r.add("Server xidməti: AÇILMAYIB (port məşğuldur?)");
        return;
    }
    r.add("Server xidməti: İŞLƏYİR, port " + std::to_string(f.service->port) +
          (f.service->discovery ? ", axtarış (UDP) açıqdır" : ", axtarış (UDP) açılmadı"));
    const TimePoint at = asked(p.now, now());
    for (const auto& [key, t] : f.terminals) r.add(terminal_line(t, at));
    if (f.terminals.empty()) r.add("   (hələ heç bir kassa qoşulmayıb)");
}

}  // namespace

std::vector<std::string> diagnosis_report(const DiagnosisFacts& f, const DiagnosisProbes& p) {
    Report r;
    const std::string role = role_of(asked(p.network_file, Record::object()));
    const std::vector<std::string> ips = asked(p.local_ips, std::vector<std::string>{});
    r.add("Bu kompüter: " + f.computer + "   IP: " + (ips.empty() ? "— (şəbəkə yoxdur!)" : joined(ips, ", ")));
    r.add(role_line(role));
    // The role comes from the file and client_store from the open store; both must agree before
    // the connection is tested.
    if (role == "client" && f.client_store) client_lines(r, f, p);
    if (role == "server") server_lines(r, f, p);
    for (const char* a : ADVICE_GENERAL) r.advise(a);

    r.add("");
    r.add("── Son hadisələr (əlaqə nə vaxt kəsilib) ──");
    // log_tail takes a line count, while asked calls probes without arguments, hence the wrapping
    // lambda. The lambda itself is never empty, so log_tail is tested first.
    std::vector<std::string> events;
    if (p.log_tail)
        events = asked(std::function<std::vector<std::string>()>([&] { return p.log_tail(LOG_LINES); }), events);
    if (events.empty()) r.add("(qeyd yoxdur)");
    for (const std::string& e : events) r.add(e);

    r.add("");
    r.add("── Məsləhət ──");
    for (const std::string& a : r.advice) r.add("• " + a);
    return r.lines;
}

std::vector<std::string> failed_report(const std::string& error) {
    return {"✗ Yoxlama yarımçıq qaldı: " + error, "",
            "Pəncərəni bağlayıb yoxlamanı yenidən açın; xəta təkrarlanırsa bu mətni göndərin."};
}

}  // namespace varokan::app
