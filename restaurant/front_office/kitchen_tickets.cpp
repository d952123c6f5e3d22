// The kitchen tickets: one per preparation station that has just been sent lines, each on
// its station's printer. A ticket the printer did not take is offered again until it prints
// or the waiter lets it go, so that no sent line goes unseen by the kitchen without the
// waiter knowing.
#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/receipts/receipt_layout.h"
#include "devices/printing.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/clock.h"
#include "store/text_fold.h"

namespace varokan::restaurant::fo {

namespace {

using devices::EscposLine;

// One station's ticket, ready to print.
struct Ticket {
    std::string head;     // the station's name, or its id when the station is unknown
    std::string printer;  // the station's own printer; empty: the receipt printer
    std::string job;      // "metbex_" and the bill number
    std::vector<EscposLine> lines;
};

// The stations by id. A list that cannot be read leaves every ticket headed by its
// station id and printed on the receipt printer, which beats no ticket at all.
std::map<std::string, Record> stations_by_id(RestoranInterface& rs) {
    std::map<std::string, Record> out;
    Records stations;
    try {
        stations = rs.rs_stations();
    } catch (const std::exception&) {
        return out;
    }
    for (const Record& s : stations) out.emplace(text_of(member(s, "id")), s);
    return out;
}

// The width a ticket is laid out to: one less than the template's characters per line.
// A template that cannot be read gives the standard 40; printing then tells what failed.
int ticket_width(ZidezizaDev& w) {
    int cols = 40;
    try {
        cols = w.receipt_printer()._receipt_cols();
    } catch (const std::exception&) {
    }
    return std::max(cols - 1, 1);
}

// The lines of one station's ticket: the station and the table in large letters, the bill
// number, the waiter and the time, then every line sent to it (its note under it) between
// two rules.
std::vector<EscposLine> ticket_lines(const Record& o, const std::string& head,
                                     const Record& items, int w, const std::string& time) {
    std::vector<EscposLine> out{
        {az_upper(head), "CBHW"}, {text_of(member(o, "table_name")), "CBH"}, {"", ""}};
    app::pair_line(out, w, "Hesab №", text_of(member(o, "number")));
    app::pair_line(out, w, "Ofisiant", text_of(member(o, "waiter_name")));
    app::pair_line(out, w, "Saat", time);
    const std::string rule(static_cast<size_t>(w), '=');
    out.push_back({rule, ""});
    const size_t width = static_cast<size_t>(w);
    for (const Record& line : items) {
        out.push_back({cut_chars(app::fmt_qty(member(line, "qty")) + " x " +
                                     text_of(member(line, "name")),
                                 width),
                       "BH"});
        const std::string note = text_of(member(line, "note"));
        if (!note.empty()) out.push_back({cut_chars("   ! " + note, width), "B"});
    }
    out.push_back({rule, ""});
    return out;
}

// Hands the ticket to its printer; true when the printer took it. A failure is shown in
// the print path's "Çap" box.
bool print_ticket(FrontOffice& fo, const Ticket& t) {
    try {
        // The print path sends a document with a printer of its own to that printer on
        // every way out, so a station's ticket never lands on the receipt printer.
        return fo.window()._rs_print(t.lines, t.job, t.printer);
    } catch (const std::exception& e) {
        fo.dialogs().error("Çap", std::string("Çapa göndərmək alınmadı:\n") + e.what());
        return false;
    }
}

// Offers the ticket again until it prints or the waiter says no.
void offer_again(FrontOffice& fo, const Ticket& t, const Record& o) {
    const std::string question = "«" + t.head + "» çeki çap olunmadı (hesab №" +
                                 text_of(member(o, "number")) + ", " +
                                 text_of(member(o, "table_name")) +
                                 "): göndərilən sətirlər ora çatmayıb.\n\n"
                                 "Yenidən çap edilsin?";
    while (fo.dialogs().ask_yes_no("Mətbəx çeki", question))
        if (print_ticket(fo, t)) return;
}

}  // namespace

void FrontOffice::_fo_print_tickets(const Record& o, const Record& tickets) {
    if (!tickets.is_object()) return;
    const std::map<std::string, Record> stations = stations_by_id(rs());
    const int w = ticket_width(w_);
    const std::string time = format_local(now(), "%H:%M");
    const std::string job = "metbex_" + text_of(member(o, "number"));

    std::vector<Ticket> failed;
    for (const auto& entry : tickets.items()) {
        const std::string& id = entry.key();
        const Record& items = entry.value();
        const auto known = stations.find(id);
        Ticket t;
        t.head = known == stations.end() ? id : text_of(member(known->second, "name"));
        t.printer = known == stations.end() ? "" : text_of(member(known->second, "printer"));
        t.job = job;
        t.lines = ticket_lines(o, t.head, items, w, time);
        // Every station gets its ticket before any is offered again.
        if (!print_ticket(*this, t)) failed.push_back(std::move(t));
    }
    for (const Ticket& t : failed) offer_again(*this, t, o);
}

}  // namespace varokan::restaurant::fo
