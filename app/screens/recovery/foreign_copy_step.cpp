#include "app/screens/recovery/foreign_copy_step.h"

#include <exception>
#include <filesystem>

#include "app/background/site_copy_file.h"
#include "app/dialogs/dialogs_service.h"
#include "store/foreign_copy.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

const char* const FOREIGN_QUESTION =
    "Bu fayl bu kompüterin açarı ilə açılmır. Nüsxə başqa kompüterdə (köhnə quraşdırmada) "
    "yaradılıbsa, o kompüterin quraşdırma faylı (varokan_install.json) ilə açmaq olar.\n\n"
    "Quraşdırma faylı seçilsin?";

}  // namespace

std::string pick_installation_file() {
    ui::FileDialog d;
    d.title = "Köhnə kompüterin quraşdırma faylını seçin";
    d.filetypes = {{"Quraşdırma faylı", {"*.json"}}};
    return ui::ask_open_file(d);
}

std::string open_foreign_copy(ForeignCopyStep& step, const std::string& path, std::string& err) {
    err.clear();
    if (!may_be_foreign_copy(path)) return "";
    if (!step.dialogs.ask_yes_no("Başqa kompüterin nüsxəsi", FOREIGN_QUESTION)) return "";
    const std::string installation = step.pick_installation ? step.pick_installation() : "";
    if (installation.empty()) return "";
    std::string dest;
    try {
        dest = private_copy_path(std::filesystem::path(path).filename().string());
    } catch (const std::exception& e) {
        err = e.what();
        return "";
    }
    if (auto failed = reencrypt_foreign_copy(path, installation, dest)) {
        drop_site_copy(dest);
        err = *failed;
        return "";
    }
    return dest;
}

}  // namespace varokan::app
