/*
 * Loads and saves a JSON object of records so that a missing or damaged file, or a failed write,
 * does not stop the caller.
 */
#include "net/kept_records_file.h"

#include <sys/stat.h>

#include "store/file_bytes.h"

namespace varokan::net {

Record load_kept_records(const std::string& path) {
    if (path.empty()) return Record::object();
    try {
        Record stored = Record::parse(read_file_bytes(path), nullptr, false);
        // Valid JSON that is no object, such as an array, counts as damaged too.
        return stored.is_object() ? stored : Record::object();
    } catch (const std::exception&) {
        return Record::object();
    }
}

void save_kept_records(const std::string& path, const Record& records) {
    if (path.empty()) return;
    try {
        write_file_atomic(path, records.dump(2) + "\n");
        ::chmod(path.c_str(), 0600);
    } catch (const std::exception&) {
    }
}

}  // namespace varokan::net
