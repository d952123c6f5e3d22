// Copies made under another installation of the program: a lost computer's site copy, or
// its stick brought to a new computer. Such a copy is encrypted with that installation's
// database key, so this installation reads nothing in it; with that installation's file
// (its database secret) it is opened and written again under this installation's key.
//
// Threads: any thread; files of the caller's only, no state.
#pragma once

#include <optional>
#include <string>

namespace varokan {

// Whether `path` is a file this installation could not read as a database although it may
// be one: an encrypted file (no plain header) at least one database page long. A plain file
// is this installation's to read; it is never asked about.
bool may_be_foreign_copy(const std::string& path);

// Opens `copy` under the key of the installation file `installation_file`, writes it
// encrypted under this installation's key to `dest` (whole or not at all) and checks that
// `dest` reads as a database of this program. Nothing on success, else the message for the
// user; `dest` is then not there.
std::optional<std::string> reencrypt_foreign_copy(const std::string& copy,
                                                  const std::string& installation_file,
                                                  const std::string& dest);

}  // namespace varokan
