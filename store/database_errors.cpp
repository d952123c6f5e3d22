// The user's words for the database library's failures. The library speaks English and in
// its own terms ("database disk image is malformed"); the user reads what happened and
// whether anything was saved. The library's text travels inside the error for the log.
#include <sqlite3.h>

#include <iostream>

#include "store/errors.h"

namespace varokan {

namespace {

const char* message_for(int primary_code) {
    switch (primary_code) {
        case SQLITE_CORRUPT:
            return "Baza faylı zədələnib: məlumat oxunmadı.";
        case SQLITE_NOTADB:
            return "Fayl baza kimi oxunmadı: zədələnib və ya başqa quraşdırmanın açarı ilə "
                   "şifrələnib.";
        case SQLITE_READONLY:
            return "Baza yalnız oxumaq üçün açıqdır: dəyişiklik yazılmadı.";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "Baza başqa proqram və ya pəncərə ilə məşğuldur: bir azdan yenidən cəhd edin.";
        case SQLITE_FULL:
            return "Diskdə yer qalmayıb: dəyişiklik yazılmadı.";
        case SQLITE_IOERR:
            return "Baza faylı oxunarkən və ya yazılarkən disk xətası oldu.";
        case SQLITE_CANTOPEN:
            return "Baza faylı açılmadı.";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "Baza faylına giriş icazəsi yoxdur.";
        case SQLITE_NOMEM:
            return "Yaddaş çatmadı: əməliyyat yerinə yetirilmədi.";
        case SQLITE_CONSTRAINT:
            return "Məlumat bazanın qaydalarına uyğun gəlmir: dəyişiklik yazılmadı.";
        case SQLITE_TOOBIG:
            return "Məlumat bazaya yazmaq üçün çox böyükdür.";
        case SQLITE_MISUSE:
            return "Baza bağlıdır və ya bu yerdən istifadə oluna bilməz.";
        case SQLITE_RANGE:
        case SQLITE_MISMATCH:
            return "Baza sorğusunun parametrləri uyğun deyil.";
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return "Baza əməliyyatı yarımçıq dayandırıldı: dəyişiklik yazılmadı.";
        default:
            return "Baza əməliyyatı alınmadı.";
    }
}

}  // namespace

DbError db_library_error(int code, const std::string& sqlite_text) {
    // A list of tables that does not read is damage, whatever code the library gives it:
    // depending on where the broken text lies it reports a plain error instead.
    if (sqlite_text.starts_with("malformed database schema")) code = SQLITE_CORRUPT;
    return DbError(code, message_for(code & 0xff), sqlite_text);
}

void log_unread(const std::string& what, const std::exception& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    std::cerr << what << ": " << e.what() << (db ? " (" + db->sqlite_text() + ")" : "") << std::endl;
}

}  // namespace varokan
