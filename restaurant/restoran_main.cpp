// Entry of the restaurant edition. Until the window exists it opens the edition's store
// in the data folder and says what it did.
#include <filesystem>
#include <iostream>

#include "store/data_store.h"
#include "store/db_files.h"
#include "store/editions.h"
#include "store/installation.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

void report(const DataStore& store, const Installation& inst, bool new_installation) {
    std::cout << "Varokan " << APP_TITLES.at("restoran") << " " << app_version("restoran") << "\n"
              << "Baza: " << store.db_path() << "\n"
              << "Şifrələnib: " << (db_encrypted() ? "bəli" : "xeyr") << "\n"
              << "Baza yoxlaması: " << (store.db_ok() ? "qaydasındadır" : "PROBLEM VAR") << "\n"
              << "Məhsul sayı: " << store.products()->size() << "\n";
    if (!store.import_report().is_null())
        std::cout << "Köhnə məlumat köçürüldü: " << store.import_report().dump() << "\n";
    if (new_installation) {
        std::cout << "Yeni quraşdırma yaradıldı: " << INSTALLATION_FILE << "\n"
                  << "İlk giriş: istifadəçi \"" << DEFAULT_USERS().front().username
                  << "\", başlanğıc şifrə \"" << DEFAULT_USERS().front().password
                  << "\" (ilk girişdə dəyişdirilməlidir)\n";
        // The service code exists in the clear only now; the file keeps its hash alone.
        if (!inst.new_service_code.empty())
            std::cout << "Servis kodu (yalnız indi göstərilir, yazıb saxlayın): "
                      << inst.new_service_code << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 1) set_data_dir(fs::absolute(argv[1]).string());
        bool created = false;
        Installation inst = load_or_create_installation(data_dir(), &created);
        store_module_init(inst);
        auto store = open_store("restoran");
        report(*store, inst, created);
        store->close();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "Xəta: " << e.what() << "\n";
        return 1;
    }
}
