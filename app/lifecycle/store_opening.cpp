// Opening this computer's own edition database at start-up: the recovery centre first when
// the file must be recovered, again when it does not open or fails its integrity check, and
// one audit row after a recovery.
#include "app/lifecycle/store_opening.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr size_t REASON_LIMIT = 400;

// The name of an exception's type without its namespaces ("DbError").
std::string type_name(const std::exception& e) {
    int status = 0;
    const char* mangled = typeid(e).name();
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

std::unique_ptr<StoreInterface> StoreOpening::_open_local(const std::string& mode) {
    std::optional<std::string> reason;
    try {
        reason = host_._db_needs_recovery(mode);
    } catch (const std::exception&) {
        reason.reset();  // a failing check is no reason to recover
    }
    for (;;) {
        if (reason && !host_._recovery_center(mode, *reason)) host_._quit_start();
        std::unique_ptr<DataStore> opened;
        try {
            opened = host_.open_local_store(mode);
        } catch (const DamagedFileError& e) {
            reason = e.what();  // the file, its copy and the backup to restore: shown whole
            continue;
        } catch (const std::exception& e) {
            reason = cut_chars("Baza açılmadı: " + type_name(e) + ": " + e.what(), REASON_LIMIT);
            continue;
        }
        if (!opened->db_ok()) {
            // Nothing may be written to a damaged file, so the program does not work on it:
            // the recovery centre puts a sound copy in its place, or the program ends.
            reason = opened->damage_notice();
            opened->close();
            continue;
        }
        if (!_recovered.empty()) {
            try {
                opened->audit("Bərpa mərkəzi", _recovered);
            } catch (const std::exception&) {
                // The opening goes on without the journal row.
            }
        }
        return opened;
    }
}

}  // namespace varokan::app
