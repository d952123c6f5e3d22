// The plan of a customer import: the columns, the rows that are customers, their phones,
// groups and debts.
#include "store/customer_import.h"

#include <cmath>

#include "store/column_titles.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/sheet_numbers.h"
#include "store/supplier_debt_import.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t HEADER_ROWS = 25;
// Both bounds apply to the phone as local_phone gives it, not to the text typed in the cell.
constexpr size_t PHONE_MIN_DIGITS = 7;
constexpr size_t PHONE_MAX_DIGITS = 12;

// The columns of a customer list or a settlement report, by the words of their titles.
const std::vector<ColumnWords> CUSTOMER_COLUMNS = {
    {"name",
     {"ad", "adı", "ad soyad", "adı soyadı", "soyad ad", "müştəri", "müştərinin adı", "alıcı",
      "kontragent", "контрагент", "клиент", "покупатель", "наименование", "фио", "müşteri",
      "müşteri adı", "name", "customer", "full name"}},
    {"group", {"qrup", "qrupu", "müştəri qrupu", "группа", "grup", "group", "type"}},
    {"phone",
     {"mobil", "mobil nömrə", "mob", "telefon", "telefonu", "tel", "nömrə", "телефон",
      "мобильный", "моб", "cep", "gsm", "phone", "mobile"}},
    {"debt",
     {"borc", "borcu", "qalıq", "müştərinin borcu", "firmanın borcu", "firmanin borcu",
      "долг", "задолженность", "долг контрагента", "сальдо", "borç", "bakiye", "debt", "balance"}},
    {"ours", {"bizim borc", "наш долг", "bizim borcumuz"}},
};
const std::vector<std::string> WHOLESALE_WORDS = {"topdan", "toptan", "опт", "оптовый", "opt",
                                                  "wholesale"};

// An empty optional means that the sheet has no such column. The indexes count from 0, header
// among the rows and the others within a row.
struct Columns {
    size_t header = 0;
    std::optional<size_t> name, group, phone, debt, ours;
};

// The pointer leads into `c` and is good only while `c` lives. A key without a branch here lands
// in `ours`, so a new field in CUSTOMER_COLUMNS needs its own branch.
std::optional<size_t>* slot(Columns& c, const std::string& key) {
    if (key == "name") return &c.name;
    if (key == "group") return &c.group;
    if (key == "phone") return &c.phone;
    if (key == "debt") return &c.debt;
    return &c.ours;
}

// The first row of the first 25 with a name column; its other titles give the other columns.
Columns find_columns(const std::vector<SheetRow>& rows) {
    for (size_t r = 0; r < rows.size() && r < HEADER_ROWS; ++r) {
        // Each row starts with fresh columns, so titles found in a row without a name column do
        // not leak into the next one.
        Columns c;
        c.header = r;
        std::vector<FieldMatch> best(CUSTOMER_COLUMNS.size());
        for (size_t col = 0; col < rows[r].size(); ++col) {
            // "bizim borc" is a whole title of "ours" and only holds the "debt" word "borc", so
            // the column goes to "ours".
            const FieldMatch m = field_named(title_norm(rows[r][col]), CUSTOMER_COLUMNS);
            // Two columns may name one field: a whole "borc" replaces an earlier "borc tarixi",
            // which only holds the word. Between equals the left column stays.
            if (m.field < 0 || !m.better_than(best[m.field])) continue;
            best[m.field] = m;
            *slot(c, CUSTOMER_COLUMNS[m.field].key) = col;
        }
        if (c.name) return c;
    }
    throw ValidationError(CUSTOMER_NAME_MISSING);
}

// A row may be shorter than the header row, so the index is checked against each row; a short row
// reads as an empty cell.
std::string text_at(const SheetRow& row, std::optional<size_t> col) {
    return col && *col < row.size() ? trim(row[*col].as_text()) : "";
}

SheetNumber number_at(const SheetRow& row, std::optional<size_t> col) {
    return col && *col < row.size() ? read_sheet_number(row[*col]) : SheetNumber{};
}

// An empty phone does not fit either, so callers let a missing phone through before they ask.
bool phone_fits(const std::string& digits) {
    return digits.size() >= PHONE_MIN_DIGITS && digits.size() <= PHONE_MAX_DIGITS;
}

bool says_wholesale(const std::string& group) {
    const std::string norm = title_norm(CellValue{CellValue::Kind::Text, group});
    // The prefix test also takes words with an ending, such as "topdansatış"; has_word finds the
    // word further inside the text.
    for (const std::string& w : WHOLESALE_WORDS)
        if (norm.starts_with(w) || has_word(norm, w)) return true;
    return false;
}

class RowReader {
  public:
    explicit RowReader(const Columns& c) : c_(c) {}

    // Adds the row at `index` to the plan, or its error, or nothing for a row that is no
    // customer (no name, a total line, a document row of a report).
    void read(const SheetRow& row, size_t index, CustomerImportPlan& plan) const {
        const std::string name = text_at(row, c_.name);
        // This comes before the phone and debt checks, so a total line with odd cells is passed
        // over and leaves no error.
        if (name.empty() || is_total_name(name) || is_document_row(name)) return;
        CustomerImportRow r;
        r.line = index + 1;
        r.name = name;
        const std::string phone = text_at(row, c_.phone);
        r.phone = text_of(DataStore::local_phone(phone));
        // The cell's own text is tested for emptiness, not the converted phone: a blank cell means
        // no phone, while text that gives no fitting number is an error. The return keeps a row
        // out of `rows` once it is in `errors`.
        if (!phone.empty() && !phone_fits(r.phone)) {
            plan.errors.push_back(customer_row_error(r.line, name, "telefon səhvdir (" + phone + "), yazılmadı"));
            return;
        }
        // Tells whether the sheet has a group column, not whether this cell is filled. Without it,
        // a false `wholesale` could not be told from a group that was not given.
        r.has_group = c_.group.has_value();
        r.wholesale = says_wholesale(text_at(row, c_.group));
        const SheetNumber theirs = number_at(row, c_.debt), ours = number_at(row, c_.ours);
        if (theirs.unreadable || ours.unreadable) {
            const std::string cell = text_at(row, theirs.unreadable ? c_.debt : c_.ours);
            plan.errors.push_back(customer_row_error(r.line, name, "borc oxunmadı (" + cell + "), yazılmadı"));
            return;
        }
        // A debt of 120 with 20 under "ours" gives 100, and 50 under "ours" alone gives -50. With
        // both cells blank the debt stays unset, which is not the same as 0.
        if (theirs.value || ours.value) r.debt = theirs.value.value_or(0) - ours.value.value_or(0);
        plan.rows.push_back(std::move(r));
    }

  private:
    // A reference, so the Columns must outlive the reader; plan_customer_import declares them
    // first in the same scope.
    const Columns& c_;
};

// One bad record refuses the whole plan, unlike a bad sheet row, which only adds an error text.
[[noreturn]] void bad_rows() { throw ValidationError(BAD_IMPORT_ROWS); }

// One planned row from its record, held to what reading a sheet gives.
CustomerImportRow row_of(const Record& r) {
    if (!r.is_object()) bad_rows();
    const Record& line = member(r, "line");
    const Record& name = member(r, "name");
    const Record& phone = member(r, "phone");
    const Record& debt = member(r, "debt");
    // The integer test must come before get, and the test against 1 keeps the cast to size_t below
    // from wrapping a negative line.
    if (!line.is_number_integer() || line.get<int64_t>() < 1 || !name.is_string() || !phone.is_string())
        bad_rows();
    CustomerImportRow row;
    row.line = static_cast<size_t>(line.get<int64_t>());
    row.name = name.get<std::string>();
    row.phone = phone.get<std::string>();
    if (row.name.empty() || trim(row.name) != row.name) bad_rows();
    // The phone must already be in local form: local_phone has to give it back unchanged. read()
    // stores it that way, so its own rows pass.
    if (!row.phone.empty() && (text_of(DataStore::local_phone(row.phone)) != row.phone || !phone_fits(row.phone)))
        bad_rows();
    row.wholesale = truth_of(member(r, "wholesale"));
    row.has_group = truth_of(member(r, "has_group"));
    // Null is how customer_import_records writes an unset debt, and it stays unset here.
    if (!debt.is_null()) {
        if (!debt.is_number() || !std::isfinite(debt.get<double>())) bad_rows();
        row.debt = debt.get<double>();
    }
    return row;
}

}  // namespace

// Tests whether a debt is present, not its amount: a single row with a debt of 0 gives true.
bool plan_carries_debts(const CustomerImportPlan& plan) {
    for (const CustomerImportRow& r : plan.rows)
        if (r.debt) return true;
    return false;
}

// The field names and the null for an unset debt must stay in step with row_of, which reads these
// records back.
CustomerImportRecords customer_import_records(const CustomerImportPlan& plan) {
    CustomerImportRecords out{Record::array(), Record::array()};
    for (const CustomerImportRow& r : plan.rows)
        out.rows.push_back(Record{{"line", r.line},
                                  {"name", r.name},
                                  {"phone", r.phone},
                                  {"wholesale", r.wholesale},
                                  {"has_group", r.has_group},
                                  {"debt", r.debt ? Record(*r.debt) : Record()}});
    for (const std::string& e : plan.errors) out.errors.push_back(e);
    return out;
}

// Null `errors` reads as no errors, but `rows` must be an array, if an empty one.
CustomerImportPlan customer_import_plan_of(const Record& rows, const Record& errors) {
    if (!rows.is_array() || !(errors.is_array() || errors.is_null())) bad_rows();
    CustomerImportPlan plan;
    for (const Record& r : rows) plan.rows.push_back(row_of(r));
    if (errors.is_array())
        for (const Record& e : errors) {
            if (!e.is_string()) bad_rows();
            plan.errors.push_back(e.get<std::string>());
        }
    return plan;
}

std::string customer_row_error(size_t line, const std::string& name, const std::string& why) {
    return "Sətir " + std::to_string(line) + ": \"" + name + "\" — " + why;
}

CustomerImportPlan plan_customer_import(const std::vector<SheetRow>& rows) {
    const Columns c = find_columns(rows);
    const RowReader reader(c);
    CustomerImportPlan plan;
    for (size_t i = c.header + 1; i < rows.size(); ++i) reader.read(rows[i], i, plan);
    return plan;
}

}  // namespace varokan
