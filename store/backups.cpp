// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
#include "store/backups.h"
namespace varokan {
const char* const SAFETY_PREFIXES[3] = {"berpadan_evvel_", "yenilemeden_evvel_", "idxaldan_evvel_"};
Record recovery_note(const std::string&, const std::optional<std::string>&, const Record&) { return Record::object(); }
std::string DataStore::extra_backup_dir() { return ""; }
std::string DataStore::backup(bool) { return ""; }
void DataStore::_encrypt_old_backups() {}
std::string DataStore::_backup_name(const std::string&, bool) { throw std::logic_error("not built yet"); }
void DataStore::_prune_backups(const std::string&, int) { throw std::logic_error("not built yet"); }
}