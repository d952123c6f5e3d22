// Which spreadsheet readers this build holds: each is compiled only where its libraries'
// headers were found, and a build without one tells the user so (ComponentMissing).
//
// Threads: any thread; fixed when the program is built.
#pragma once

#if __has_include(<zip.h>) && __has_include(<pugixml.hpp>)
#define VAROKAN_XLSX_READER 1
#else
#define VAROKAN_XLSX_READER 0
#endif

#if __has_include(<freexl.h>)
#define VAROKAN_XLS_READER 1
#else
#define VAROKAN_XLS_READER 0
#endif
