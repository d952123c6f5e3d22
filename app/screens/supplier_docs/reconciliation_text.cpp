/*
 * Builds the reconciliation statement as fixed-width text and refits such text to another line
 * width. reconciliation_text() passes once over the ledger, splitting it at the period's bounds,
 * and lays out the result with the padding helpers. fit_to_width() sees nothing but the finished
 * text and recognises titles, rules and figures by their blanks, so a change to the statement's
 * spacing also changes how it is refitted. Both are free of shared state, and widths are counted
 * in characters, not bytes.
 */
#include "app/screens/supplier_docs/reconciliation_text.h"

#include <cstdio>
#include <vector>

#include "store/clock.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

std::string spaces(size_t n) { return std::string(n, ' '); }

// Padding goes by characters because Azerbaijani letters take two bytes: "Sənəd" has 7 bytes but 5
// characters, so a column of 22 adds 17 blanks. Longer text is returned uncut and pushes the
// following columns right.
std::string left_in(const std::string& s, size_t n) {
    const size_t c = char_count(s);
    return c >= n ? s : s + spaces(n - c);
}

// A figure wider than its column is kept whole, since a cut figure would read as a different sum.
std::string right_in(const std::string& s, size_t n) {
    const size_t c = char_count(s);
    return c >= n ? s : spaces(n - c) + s;
}

// The plain money text, right-aligned in its column.
std::string amount(double v) { return right_in(plain_money(v), 10); }

std::string amount_of(const Record& v) { return amount(number_of(v)); }

// A ledger date as a stored time to compare with day starts: a date alone is 00:00.
std::string comparable(const Record& date) {
    std::string s = text_of(date);
    // Times are compared as strings, so both sides need the same form. A blank sorts below "T":
    // left alone, an afternoon entry would compare as earlier than midnight of its own day and
    // fall out of the period.
    if (s.size() > 10 && s[10] == ' ') s[10] = 'T';
    if (s.size() == 10) s += "T00:00:00";
    return s;
}

// "dd.mm.yyyy" of a ledger date.
std::string shown_date(const Record& date) { return dmy_text(text_of(date)); }

// An odd blank goes to the right: a text of 23 characters leaves 41 blanks, 20 before it and 21
// after.
std::string centred(const std::string& s) {
    const size_t c = char_count(s);
    if (c >= STATEMENT_WIDTH) return s;
    const size_t pad = STATEMENT_WIDTH - c;
    return spaces(pad / 2) + s + spaces(pad - pad / 2);
}

// The columns add up to the statement's width: 12 + 22 + 10 + 10 + 10 = 64. The document is cut to
// 21 characters so that a blank remains before the figures.
std::string move_line(const Record& row) {
    const std::string doc = text_of(member(row, "kind")) + " " + text_of(member(row, "no"));
    return left_in(shown_date(member(row, "date")), 12) + left_in(cut_chars(doc, 21), 22) +
           amount_of(member(row, "debit")) + amount_of(member(row, "credit")) +
           amount_of(member(row, "balance"));
}

}  // namespace

std::string reconciliation_text(const StatementInput& in) {
    const std::string start = day_start_iso(in.from);
    // The bound is the start of the day after the last one and is itself excluded, so the whole
    // last day counts, whatever the time of its documents.
    const std::string end = day_start_iso(add_days(in.to, 1));
    double opening = 0, debit = 0, credit = 0;
    Texts moves;
    for (const Record& row : in.ledger) {
        const std::string at = comparable(member(row, "date"));
        if (at < start) {
            // Each earlier row overwrites the value, leaving the running balance of the last one
            // before the period. This relies on the ledger being in time order; with no earlier
            // row the opening balance stays 0.
            opening = number_of(member(row, "balance"));
        } else if (at < end) {
            moves.push_back(move_line(row));
            debit += number_of(member(row, "debit"));
            credit += number_of(member(row, "credit"));
        }
    }
    // Computed from the printed figures, so the statement adds up by itself: opening 100, debits
    // 50 and credits 30 close at 120. Rounding removes the residue of adding doubles.
    const double closing = money(opening + debit - credit);
    const std::string buyer = trim(in.buyer).empty() ? "Varokan" : in.buyer;
    const std::string name = text_of(member(in.supplier, "name"));
    const std::string phone = text_of(member(in.supplier, "phone"));
    const std::string rule(STATEMENT_WIDTH, '-');

    std::vector<std::string> lines = {
        spaces(26) + "ÜZLƏŞMƏ AKTI" + spaces(26),
        centred(day_text(in.from) + " — " + day_text(in.to)),
        "",
        "Alıcı    : " + buyer,
        "Firma    : " + name};
    if (!phone.empty()) lines.push_back("Telefon  : " + phone);
    lines.push_back(rule);
    lines.push_back(left_in("Tarix", 12) + left_in("Sənəd", 22) + right_in("Borc", 10) +
                    right_in("Ödə/qayt", 10) + right_in("Qalıq", 10));
    lines.push_back(rule);
    lines.push_back(left_in("Dövrün əvvəlinə qalıq", 54) + amount(opening));
    if (moves.empty()) lines.push_back("   (bu dövrdə hərəkət yoxdur)");
    lines.insert(lines.end(), moves.begin(), moves.end());
    lines.push_back(rule);
    // 34 + 10 + 10 puts the two turnovers under the debit and credit columns and leaves the
    // balance column empty.
    lines.push_back(left_in("Dövr ərzində dövriyyə", 34) + amount(debit) + amount(credit));
    lines.push_back(left_in("Dövrün sonuna qalıq (borc)", 54) + amount(closing));
    lines.push_back(rule);
    lines.push_back("");
    lines.push_back("Qalıq müsbətdirsə — firmaya borcumuz, mənfidirsə — firmanın bizə borcu.");
    lines.push_back("");
    lines.push_back(buyer + ": ________________        " + cut_chars(name, 20) + ": ________________");

    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

std::string statement_file_name(const std::string& supplier_name) {
    std::string out = "uzlesme_";
    for (const char c : cut_chars(supplier_name, 20)) {
        // Checking byte by byte cannot split a letter, as the bytes of a multi-byte UTF-8
        // character all lie above 127. The cast matters for the same reason: as signed chars they
        // would be negative and pass for control characters. "A/B:C" becomes "uzlesme_A_B_C".
        const bool bad = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                         c == '<' || c == '>' || c == '|' || (static_cast<unsigned char>(c) < 32);
        out += bad ? '_' : c;
    }
    return out;
}

namespace {

std::string right_trimmed(const std::string& s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// At least two equal characters, compared as bytes, and not blanks: "--" is a rule, a single "-"
// is not.
bool is_rule(const std::string& s) {
    return s.size() > 1 && s.find_first_not_of(s[0]) == std::string::npos && s[0] != ' ';
}

// `s` in lines of at most `cols` characters, broken at the last blank that fits (a word
// longer than a line is cut).
void wrap(const std::string& s, size_t cols, std::string& out) {
    // `cols` must be above 0, or nothing would be taken off `rest` and the loop would not end.
    // With 10 columns "alpha beta gamma" becomes "alpha" and "beta gamma".
    std::string rest = s;
    while (char_count(rest) > cols) {
        std::string piece = cut_chars(rest, cols);
        size_t next = piece.size();
        // A blank at position 0 is no place to break, as it would give an empty line; the piece is
        // then cut at full width.
        if (const size_t blank = piece.rfind(' '); blank != std::string::npos && blank > 0) {
            next = blank + 1;
            piece = right_trimmed(piece.substr(0, blank));
        }
        out += piece + "\n";
        rest = rest.substr(next);
    }
    out += rest + "\n";
}

// Where the figures at the end of `s` begin: after the first run of two or more blanks
// whose remainder fits in `cols`; npos when there is none.
std::pair<size_t, size_t> figures_break(const std::string& s, size_t cols) {
    // Runs are tried from the left, so the first fit keeps the most figures together. In "A  10
    // 20" six columns break after "A", while five break later and leave just "20". A run at the
    // very start is indentation and is passed over.
    for (size_t at = s.find("  "); at != std::string::npos; at = s.find("  ", at)) {
        const size_t rest = s.find_first_not_of(' ', at);
        if (rest == std::string::npos) break;
        if (at > 0 && char_count(s.substr(rest)) <= cols) return {at, rest};
        at = rest;
    }
    return {std::string::npos, std::string::npos};
}

void fit_line(const std::string& line, size_t cols, std::string& out) {
    const std::string t = right_trimmed(line);
    const size_t lead = t.find_first_not_of(' ');
    // Two or more leading blanks and no double blank inside mark a centred title. This is tested
    // before the length, because even a title that fits was centred for the old width. With 42
    // columns a title of 12 characters gets 15 blanks.
    if (lead != std::string::npos && lead >= 2 && t.find("  ", lead) == std::string::npos) {
        const std::string title = t.substr(lead);
        const size_t n = char_count(title);
        if (n <= cols) return void(out += std::string((cols - n) / 2, ' ') + title + "\n");
    }
    if (char_count(t) <= cols) return void(out += t + "\n");
    if (is_rule(t)) return void(out += std::string(cols, t[0]) + "\n");
    const auto [head_end, figures] = figures_break(t, cols);
    if (figures == std::string::npos) return wrap(t, cols, out);
    wrap(right_trimmed(t.substr(0, head_end)), cols, out);
    const std::string tail = t.substr(figures);
    // The subtraction cannot go below zero, since figures_break() returns only a tail that fits in
    // `cols`.
    out += std::string(cols - char_count(tail), ' ') + tail + "\n";
}

}  // namespace

std::string fit_to_width(const std::string& text, size_t cols) {
    if (cols == 0) return text;
    std::string out;
    size_t at = 0;
    // The bound is inclusive so that an empty last line is laid out too: "a\n" gives "a" and an
    // empty line, and comes back as "a\n" once the final line feed is removed.
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        fit_line(text.substr(at, end - at), cols, out);
        at = end + 1;
    }
    if (!out.empty()) out.pop_back();  // no line feed after the last line, as given
    return out;
}

}  // namespace varokan::app
