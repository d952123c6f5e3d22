// One product's movement ledger: its lines of completed goods receipts, of every sale (with
// a refunded sale's return at its refund time) and of completed stock documents, oldest
// first, each with the stock balance right after it, worked backwards from today's stock.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "store/data_store.h"
#include "store/money.h"
#include "store/stock_docs.h"

namespace varokan {
namespace {

constexpr int64_t DEFAULT_LIMIT = 2000;

// `change` is signed: above zero the goods came in, below zero they left. `at` stays text and is
// ordered by plain string comparison, so the order is right only while all sources write times in
// one sortable form.
struct Move {
    std::string at;
    std::string doc;
    std::string who;
    double change = 0;
};

std::string numbered(std::string title, const Record& number) {
    const std::string no = text_of(number);
    if (!no.empty()) title += " № " + no;
    return title;
}

// The cashier and the terminal of a sale, the non-empty ones joined.
std::string sale_who(const Record& row) {
    std::string who = text_of(member(row, "cashier"));
    const std::string terminal = text_of(member(row, "terminal"));
    if (!terminal.empty()) who += (who.empty() ? "" : " · ") + terminal;
    return who;
}

// Completed receipts only, each line counted as goods coming in.
void receipt_moves(Database& db, const std::string& pid, std::vector<Move>& out) {
    for (const Record& r : db.query("SELECT r.created_at, r.invoice_no, r.supplier, ri.quantity FROM receipt_items ri "
                                    "JOIN receipts r ON r.id = ri.receipt_id "
                                    "WHERE ri.product_id = ? AND r.status = 'completed' ORDER BY ri.id",
                                    {pid}))
        out.push_back({text_of(member(r, "created_at")), numbered("Mal qəbulu", member(r, "invoice_no")),
                       text_of(member(r, "supplier")), number_of(member(r, "quantity"))});
}

// Sales are taken whatever their status. A refunded one gives two moves that cancel out: a
// quantity of 3 leaves as -3 at the sale and comes back as +3 at the refund, so the balances
// between the two still show the goods as gone.
void sale_moves(Database& db, const std::string& pid, std::vector<Move>& out) {
    for (const Record& r : db.query("SELECT s.created_at, s.status, s.refunded_at, s.cashier, s.terminal, si.quantity "
                                    "FROM sale_items si JOIN sales s ON s.id = si.sale_id "
                                    "WHERE si.product_id = ? ORDER BY si.id",
                                    {pid})) {
        const double qty = number_of(member(r, "quantity"));
        const std::string at = text_of(member(r, "created_at"));
        const std::string who = sale_who(r);
        out.push_back({at, "Satış", who, -qty});
        if (text_of(member(r, "status")) != "refunded") continue;
        const std::string back = text_of(member(r, "refunded_at"));
        // A refund without a time of its own takes the sale's time; being pushed second, it stays
        // behind its sale after the stable sort.
        out.push_back({back.empty() ? at : back, "Qaytarma (çek)", who, qty});
    }
}

void stock_doc_moves(Database& db, const std::string& pid, std::vector<Move>& out) {
    for (const Record& r : db.query("SELECT d.created_at, d.kind, d.doc_no, d.supplier, i.delta, i.quantity "
                                    "FROM stock_doc_items i JOIN stock_docs d ON d.id = i.doc_id "
                                    "WHERE i.product_id = ? AND d.status = 'completed' ORDER BY i.id",
                                    {pid})) {
        // A line with a delta carries its own sign, and a delta of 0 is kept as no change. With a
        // null delta the quantity counts as goods leaving: quantity 5 gives -5.
        const Record& delta = member(r, "delta");
        const double change = delta.is_null() ? -number_of(member(r, "quantity")) : number_of(delta);
        out.push_back({text_of(member(r, "created_at")),
                       numbered(stock_doc_title(text_of(member(r, "kind"))), member(r, "doc_no")),
                       text_of(member(r, "supplier")), change});
    }
}

// Balances and totals are quantities: rounded on the binary value, ties to the even digit.
double round3(double v) { return py_round(v, 3); }

}  // namespace

// The balances and totals are worked out over all moves first, and only then is the list cut to
// the limit.
Record DataStore::product_ledger(const std::string& pid, const Record& limit) {
    Database& db = conn();
    std::vector<Move> moves;
    receipt_moves(db, pid, moves);
    sale_moves(db, pid, moves);
    stock_doc_moves(db, pid, moves);
    // Stable: equal times keep receipts, then sales each with its return, then documents.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.at < b.at; });

    const double stock = number_of(db.scalar("SELECT stock FROM products WHERE id = ?", {pid}));
    std::vector<double> balances(moves.size());
    double running = stock, in = 0, out = 0;
    // Walks from the newest move to the oldest, undoing each. With stock 10 and moves +12, -2, the
    // last balance is 10, the one before it 12, and 0 is left as the start. Only the stored copies
    // are rounded, so rounding errors do not add up along the walk. With no moves the loop is
    // skipped and the start is the rounded stock.
    for (size_t i = moves.size(); i-- > 0;) {
        balances[i] = round3(running);
        running -= moves[i].change;
        (moves[i].change > 0 ? in : out) += std::fabs(moves[i].change);
    }

    const int64_t wanted = limit.is_null() ? DEFAULT_LIMIT : static_cast<int64_t>(number_of(limit, DEFAULT_LIMIT));
    // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge count
    // and return every row.
    const size_t keep = std::min(moves.size(), static_cast<size_t>(std::max<int64_t>(wanted, 0)));
    Records rows;
    // Keeps the newest rows, still oldest first: 5 moves with a limit of 2 give indexes 3 and 4.
    for (size_t i = moves.size() - keep; i < moves.size(); ++i) {
        const Move& m = moves[i];
        rows.push_back(Record{{"at", m.at},
                              {"doc", m.doc},
                              {"who", m.who},
                              {"in", m.change > 0 ? m.change : 0.0},
                              {"out", m.change < 0 ? -m.change : 0.0},
                              {"balance", balances[i]}});
    }
    // "start", "in" and "out" cover the whole history even when rows were cut, so "start" is the
    // balance before the oldest move, not before the first row returned.
    return Record{{"rows", rows}, {"start", round3(running)}, {"stock", stock}, {"in", round3(in)}, {"out", round3(out)}};
}

}  // namespace varokan
