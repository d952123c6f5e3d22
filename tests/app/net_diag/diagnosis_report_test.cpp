// The network diagnosis's report from the facts of the window and probes that answer as the
// test says: each role's lines, the test times and their advice, the search outcomes, the
// tills of a server, and a report that names no join code.
#include "app/screens/net_diag/diagnosis_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace varokan::app {
namespace {

using Lines = std::vector<std::string>;

// Probes whose test connections answer in turn as `tests` says (success, milliseconds of
// one reply) on a clock that the tests move.
struct Probes {
    // The role picks which sections the report prints. The join code is here by default, so a
    // report that copied it from the network file would be caught by NamesNoJoinCode.
    Record network = Record{{"role", "client"}, {"token", "739251"}};
    Lines ips{"192.168.1.20"};
    std::vector<std::pair<bool, double>> tests;
    ServerSearchResult search;
    Lines log;
    // A fixed wall clock, apart from the steady `clock` below: ages of a till's last contact are
    // counted from this one, lengths of a test from the other.
    TimePoint at = local_time(2026, 5, 1, 12, 0, 0);
    double clock = 100;
    // Counts the test connections made, also those past the end of `tests`, so a test can check
    // how often the report tried the server.
    size_t next = 0;
    int searches = 0;

    // The lambdas hold `this`, so the Probes object must outlive the returned probes and stay
    // where it is. They read the fields at the time of the call: a field changed after make()
    // still shows in the next report.
    DiagnosisProbes make() {
        DiagnosisProbes p;
        p.network_file = [this] { return network; };
        p.local_ips = [this] { return ips; };
        p.test_connection = [this] {
            // Once `tests` is used up, each further connection fails in 0 ms. An empty list
            // therefore means a server that never answers.
            const auto [ok, ms] = next < tests.size() ? tests[next] : std::pair<bool, double>{false, 0};
            ++next;
            // A 400 ms reply moves the clock by 0.8 s, and the report has to halve the measured
            // time to print 400 ms.
            clock += 2 * ms / 1000;  // one test is two requests
            return ok;
        };
        p.search = [this] {
            ++searches;
            return search;
        };
        // The asked-for number of lines is ignored; the whole `log` comes back.
        p.log_tail = [this](size_t) { return log; };
        p.seconds = [this] { return clock; };
        p.now = [this] { return at; };
        return p;
    }
};

// A till whose store is on the server, the state in which the report tests the connection.
// `offline` only adds the offline mark to the server line.
DiagnosisFacts client_facts(bool offline = false) {
    DiagnosisFacts f;
    f.computer = "KASSA-1";
    f.client_store = true;
    f.server = "192.168.1.10:8765";
    f.offline = offline;
    return f;
}

// Looks for a part of a line, so callers can give just the start of a long text.
bool has(const Lines& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

const char* const UNSTEADY = "• Əlaqə qırıq-qırıqdır: ";

TEST(DiagnosisReport, ComputerRoleEventsAndTheTwoGeneralTipsEndEveryReport) {
    Probes probes;
    // With no role in the network file the report falls back to "Tək", and with neither a client
    // store nor a service it has no server section.
    probes.network = Record::object();
    probes.ips.clear();
    DiagnosisFacts f;
    f.computer = "?";
    const Lines lines = diagnosis_report(f, probes.make());
    const Lines expected{"Bu kompüter: ?   IP: — (şəbəkə yoxdur!)",
                         "Rol: Tək",
                         "",
                         "── Son hadisələr (əlaqə nə vaxt kəsilib) ──",
                         "(qeyd yoxdur)",
                         "",
                         "── Məsləhət ──",
                         "• Server kompüterində yuxu rejimini söndürün (Enerji → \"Heç vaxt\").",
                         "• Routerdə serverə sabit IP verin (DHCP reservation)."};
    // The whole report is compared, so the blank lines and the order of the sections count too.
    EXPECT_EQ(lines, expected);
}

TEST(DiagnosisReport, TheTestTimesGiveTheAverageAndTheUnsteadyAdvice) {
    struct Case {
        std::vector<std::pair<bool, double>> tests;
        const char* summary;
        bool unsteady;
    };
    // The first three cases fix the limit for one slow reply: 801 ms brings the advice and 800 ms
    // does not, though both average 484 (2421 / 5 = 484.2 and 2420 / 5). In the last case the
    // average leaves out the failures, (10 + 20 + 31) / 3 = 20.3, and the two failures alone bring
    // the advice.
    const Case cases[] = {
        {{{true, 400}, {true, 410}, {true, 390}, {true, 420}, {true, 380}},
         "Yoxlama: 5 cəhddən 5 uğurlu, orta cavab 400 ms", false},
        {{{true, 400}, {true, 410}, {true, 390}, {true, 420}, {true, 801}},
         "Yoxlama: 5 cəhddən 5 uğurlu, orta cavab 484 ms", true},
        {{{true, 400}, {true, 410}, {true, 390}, {true, 420}, {true, 800}},
         "Yoxlama: 5 cəhddən 5 uğurlu, orta cavab 484 ms", false},
        {{{true, 10}, {false, 0}, {true, 20}, {false, 0}, {true, 31}},
         "Yoxlama: 5 cəhddən 3 uğurlu, orta cavab 20 ms", true},
    };
    for (const Case& c : cases) {
        // New probes for each case, as `next`, `clock` and `searches` carry over from one report
        // to another.
        Probes probes;
        probes.tests = c.tests;
        const Lines lines = diagnosis_report(client_facts(), probes.make());
        EXPECT_TRUE(has(lines, c.summary)) << c.summary;
        EXPECT_EQ(has(lines, UNSTEADY), c.unsteady) << c.summary;
        EXPECT_EQ(probes.searches, 0) << "a server that answered is not looked for";
        EXPECT_EQ(probes.next, 5u);
    }
}

TEST(DiagnosisReport, NoAnswerSearchesTheLanAndTellsWhatItFound) {
    using Found = ServerSearchResult::Found;
    struct Case {
        Found found;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        {Found::Moved,
         {"✓ Server TAPILDI yeni ünvanda: 192.168.1.44:8765 (köhnə: 192.168.1.10:8765) — ünvan özü yeniləndi.",
          "• Router serverin IP-sini dəyişib."}},
        {Found::SameAddress, {"Server həmin ünvanda var, amma HTTP cavab vermir — serverdə Varokan açıqdır?"}},
        {Found::Unproved, {"✗ 192.168.1.44:8765 ünvanındakı kompüter serverin sertifikatını göstərmədi — ünvan dəyişdirilmədi."}},
        {Found::NotPaired, {"✗ Bu kompüter serverlə hələ birləşməyib"}},
        {Found::Nobody,
         {"✗ Server şəbəkədə tapılmadı.", "• Server kompüteri açıqdır",
          "• Hər iki kompüter eyni routerə", "• Serverdə: Parametrlər → Şəbəkə"}},
    };
    for (const Case& c : cases) {
        Probes probes;
        // The address is given for every outcome, but only the Moved and Unproved texts expect it.
        probes.search = {c.found, "192.168.1.44:8765"};
        const Lines lines = diagnosis_report(client_facts(true), probes.make());
        EXPECT_EQ(lines[2], "Server: 192.168.1.10:8765   (indi OFLAYN)");
        // No test is set up, so all five fail, and without a single success the line ends before
        // the average.
        EXPECT_EQ(lines[3], "Yoxlama: 5 cəhddən 0 uğurlu");
        EXPECT_EQ(lines[4], "Şəbəkədə server axtarılır...");
        for (const char* part : c.parts) EXPECT_TRUE(has(lines, part)) << part;
        // Five failures out of five is a lost server, not an unsteady one, so the search tips
        // stand in place of this advice.
        EXPECT_FALSE(has(lines, UNSTEADY));
        EXPECT_EQ(probes.searches, 1);
    }
}

TEST(DiagnosisReport, AClientRoleStillOnItsOwnDatabaseHasNoServerLines) {
    Probes probes;
    DiagnosisFacts f = client_facts();
    // The role line still comes from the network file, while the server lines and the test
    // connections depend on this flag.
    f.client_store = false;
    const Lines lines = diagnosis_report(f, probes.make());
    EXPECT_EQ(lines[1], "Rol: Müştəri (kassa / ofis)");
    EXPECT_FALSE(has(lines, "Server: "));
    EXPECT_EQ(probes.next, 0u);
}

TEST(DiagnosisReport, AServerListsItsTillsByTheAgeOfTheirLastContact) {
    Probes probes;
    probes.network = Record{{"role", "server"}};
    DiagnosisFacts f;
    f.computer = "SERVER";
    f.service = LanServiceFacts{8765, true};
    // The two sides of the limit: 39 s since the last contact is still green, 40 s is red. Both
    // are taken from the probes' own clock, so the ages come out exact.
    const std::string at39 = iso_seconds(probes.at - std::chrono::seconds(39));
    const std::string at40 = iso_seconds(probes.at - std::chrono::seconds(40));
    // With 0 pending sales the line ends after the age; the second till's 3 are added to its line.
    f.terminals["a"] = Record{{"name", "Kassa 1"}, {"ip", "192.168.1.21"}, {"last", at39}, {"pending", 0}};
    f.terminals["b"] = Record{{"name", "Kassa 2"}, {"ip", "192.168.1.22"}, {"last", at40}, {"pending", 3}};
    const Lines lines = diagnosis_report(f, probes.make());
    EXPECT_EQ(lines[1], "Rol: Server (baza burada)");
    EXPECT_EQ(lines[2], "Server xidməti: İŞLƏYİR, port 8765, axtarış (UDP) açıqdır");
    EXPECT_EQ(lines[3], "   🟢 Kassa 1  192.168.1.21  — 39 san. əvvəl");
    EXPECT_EQ(lines[4], "   🔴 Kassa 2  192.168.1.22  — 40 san. əvvəl, gözləyən satış: 3");
    EXPECT_EQ(lines[5], "");

    f.terminals.clear();
    f.service->discovery = false;
    const Lines empty = diagnosis_report(f, probes.make());
    EXPECT_EQ(empty[2], "Server xidməti: İŞLƏYİR, port 8765, axtarış (UDP) açılmadı");
    EXPECT_EQ(empty[3], "   (hələ heç bir kassa qoşulmayıb)");

    // Without a service the section is the one failure line, and even the note that no till has
    // joined is left out.
    f.service.reset();
    const Lines down = diagnosis_report(f, probes.make());
    EXPECT_EQ(down[2], "Server xidməti: AÇILMAYIB (port məşğuldur?)");
    EXPECT_EQ(down[3], "");
}

TEST(DiagnosisReport, ProbesThatFailCountAsFailedChecksAndTheLogIsQuoted) {
    Probes probes;
    probes.log = {"2026-05-01 11:58:00  Oflayn rejim: server cavab vermir"};
    // The probes are replaced after make(), so the log still comes from `probes` while the other
    // three throw. diagnosis_report has to catch each exception itself, or it would end this test.
    DiagnosisProbes p = probes.make();
    p.local_ips = []() -> Lines { throw std::runtime_error("no interfaces"); };
    p.test_connection = []() -> bool { throw std::runtime_error("refused"); };
    p.network_file = []() -> Record { throw std::runtime_error("damaged"); };
    const Lines lines = diagnosis_report(client_facts(), p);
    // A failed address lookup reads the same as a computer with no address.
    EXPECT_EQ(lines[0], "Bu kompüter: KASSA-1   IP: — (şəbəkə yoxdur!)");
    EXPECT_EQ(lines[1], "Rol: Tək") << "an unreadable network file is an empty one";
    EXPECT_TRUE(has(lines, "2026-05-01 11:58:00  Oflayn rejim: server cavab vermir"));
    EXPECT_FALSE(has(lines, "(qeyd yoxdur)"));
}

TEST(DiagnosisReport, NamesNoJoinCode) {
    Probes probes;
    probes.search = {ServerSearchResult::Found::Nobody, ""};
    const Lines lines = diagnosis_report(client_facts(), probes.make());
    EXPECT_FALSE(has(lines, "739251"));
    EXPECT_FALSE(has(lines, "token"));
}

TEST(DiagnosisReport, EachAdviceOnceInTheOrderFirstGiven) {
    Probes probes;  // nobody answers: three search tips, then the two general ones
    const Lines lines = diagnosis_report(client_facts(), probes.make());
    const auto head = std::find(lines.begin(), lines.end(), "── Məsləhət ──");
    ASSERT_NE(head, lines.end());
    // Everything after the heading is advice, which makes the count below exact: a repeated tip
    // would give more than 5. The check of `head` has to come first, as end() + 1 is not a valid
    // iterator.
    const Lines advice(head + 1, lines.end());
    ASSERT_EQ(advice.size(), 5u);
    EXPECT_EQ(advice[0].rfind("• Server kompüteri açıqdır", 0), 0u);
    // Places 0 to 2 hold the search tips, so the first general tip is at 3. rfind with position 0
    // tests only the start of the line.
    EXPECT_EQ(advice[3].rfind("• Server kompüterində yuxu rejimini", 0), 0u);
}

}  // namespace
}  // namespace varokan::app
