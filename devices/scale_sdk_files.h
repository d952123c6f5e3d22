// The files of the Rongta scale maker's SDK that the direct upload needs: the library
// PBUSDRV.dll and its two data files LFZK.DAT and SYSTEM.CFG, found in any letter case in
// the chosen folder or below it. When the folder holds the SDK only as a ZIP archive, its
// three files are unpacked (by their file names alone, never by the paths stored in the
// archive) into the program's folder among the user's own data, which only the user may
// enter: never into the shared temporary folder, where another local user could put a
// library of their own in its place.
//
// Threads: any thread; touches the file system only.
#pragma once

#include <string>
#include <variant>

namespace varokan::devices {

struct SdkFiles {
    std::string library, data, config;
};

// The three paths, or the text that tells the user why the folder cannot be used.
// `unpack_root` is where archives are unpacked ("" is user_data_folder()).
std::variant<SdkFiles, std::string> scale_sdk_files(const std::string& sdk_dir, const std::string& unpack_root = "");

}  // namespace varokan::devices
