// Writing a supplier debt import: the file read (from this computer, or from the bytes a LAN
// client sent, kept in a temporary file only while it is read), the plan made, and the whole
// plan written in one transaction, so that a failure leaves nothing written.
#include <filesystem>
#include <fstream>
#include <map>

#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/sheet_reader.h"
#include "store/supplier_debt_import.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

namespace fs = std::filesystem;

const char* const NO_FILE = "Fayl göndərilməyib";
const char* const NOT_A_SHEET = "Yalnız Excel faylı (.xlsx və ya .xls) yüklənə bilər";

// The ending of the sent file's name the temporary copy takes: ".xlsx" or ".xls" only.
std::string sheet_ending(const std::string& filename) {
    const std::string lower = pylower(trim(filename));
    for (const char* ending : {".xlsx", ".xls"}) {
        const std::string e = ending;
        if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
            return e;
    }
    throw ValidationError(NOT_A_SHEET);
}

// The sent bytes in a file of this computer's temporary folder, named here and readable by
// this user alone; removed when the object goes.
class SentSheet {
  public:
    SentSheet(const std::string& bytes, const std::string& filename) {
        if (bytes.empty()) throw ValidationError(NO_FILE);
        if (bytes.size() > IMPORT_FILE_MAX_BYTES)
            throw ValidationError("Fayl çox böyükdür (ən çoxu " +
                                  std::to_string(IMPORT_FILE_MAX_BYTES / (1024 * 1024)) + " MB)");
        path_ = fs::temp_directory_path() / ("varokan_net_" + uid() + sheet_ending(filename));
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            remove();
            throw fs::filesystem_error("Müvəqqəti fayl yazılmadı", path_,
                                       std::make_error_code(std::errc::io_error));
        }
    }
    ~SentSheet() { remove(); }
    SentSheet(const SentSheet&) = delete;
    SentSheet& operator=(const SentSheet&) = delete;
    std::string path() const { return path_.string(); }

  private:
    void remove() {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    fs::path path_;
};

std::vector<SheetRow> first_sheet_rows(const std::string& path) {
    std::vector<Sheet> sheets = _read_sheets(path);
    return sheets.empty() ? std::vector<SheetRow>{} : std::move(sheets.front().rows);
}

std::vector<SheetRow> import_rows(const std::string& path, const Bytes& data,
                                  const std::string& filename) {
    if (!path.empty()) return first_sheet_rows(path);
    const SentSheet sent(data.data, filename);
    return first_sheet_rows(sent.path());
}

}  // namespace

Record DataStore::import_supplier_debts(const std::string& path, const Record& user,
                                        const Record& username, bool with_debts,
                                        const Bytes& data, const std::string& filename) {
    return _import_supplier_rows(import_rows(path, data, filename), user, username, with_debts);
}

Record DataStore::_import_supplier_rows(const std::vector<SheetRow>& rows, const Record& user,
                                        const Record& username, bool with_debts) {
    const DebtImportPlan plan = plan_supplier_debt_import(rows, with_debts);
    conn().transaction([&] {
        std::map<std::string, Record> ids;  // supplier_name_key -> id
        for (const Record& s : conn().query("SELECT id, name FROM suppliers ORDER BY created_at"))
            ids.emplace(supplier_name_key(text_of(s["name"])), s["id"]);
        for (const DebtImportRow& row : plan.rows) {
            Record& id = ids[supplier_name_key(row.name)];
            if (id.is_null()) {
                const Record made = add_supplier(row.name, "", "", "");
                if (made[0].is_null()) throw ValidationError(row.name + ": " + text_of(made[1]));
                id = made[0];
            }
            if (with_debts) add_supplier_opening_debt(id, row.amount, user, username);
        }
    });
    return debt_import_result(plan);
}

}  // namespace varokan
