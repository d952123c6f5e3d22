// Copies made under another installation, for the tests of opening them: a database file
// re-keyed under another installation's secret, and that installation's file.
#pragma once

#include <fstream>
#include <string>

#include "store/db_files.h"

namespace varokan::testing {

// Puts the file `path`, a database of this installation, under the key of `secret_hex`.
inline void rekey_as_other_installation(const std::string& path, const std::string& secret_hex) {
    auto conn = db_connect(path);
    conn->exec("PRAGMA rekey = \"x'" + db_key_hex_of_secret(secret_hex) + "'\"");
}

// Writes an installation file holding the database secret `secret_hex`.
inline void write_installation_file(const std::string& path, const std::string& secret_hex) {
    std::ofstream(path) << R"({"db_secret":")" + secret_hex + R"("})";
}

}  // namespace varokan::testing
