// The store operations of the online and local question paths.
#include "store/ai_query.h"
#include "store/data_store.h"

namespace varokan {

std::string DataStore::ai_schema() { return ai_schema_text(conn(), mode()); }

Record DataStore::ai_run(const Record& sql, int64_t max_rows) {
    return run_read_only_query(db_path(), sql, max_rows);
}

}  // namespace varokan
