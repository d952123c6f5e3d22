/* Loads the weighed goods of a data file into a Rongta network label scale through the scale
 * maker's library PBUSDRV.dll, and tells on its standard output how far it came.
 *
 *   varokan-rongta-upload -Dll PATH -Lfzk PATH -Cfg PATH -Ip ADDRESS -Data PATH
 *
 * The data file holds one tab-separated line per product (PLU, item code, name, price in
 * qəpik, barcode type, weight unit, department, shelf days, tolerance). Each line becomes one
 * 72-byte PLU record in the library's 32-bit layout; four records go in each call of
 * PBusTransferPLUCluster, a short last cluster filled up with the last record.
 *
 * Output, one line each, flushed at once so that the last stage reached survives a crash:
 *   STEP load | ERR load (exit 3) | STEP loaded | ERR empty (exit 4) | STEP connect |
 *   STEP connected R | ERR connect R | STEP transfer I | ERR transfer R N | STEP sent N |
 *   OK N | ERR exception TEXT
 * After "OK" and the other final lines the process ends at once: the library's disconnect
 * and unload code is never run (it opens an error window of its own), and the system closes
 * the connection with the process.
 *
 * Built with mingw-w64 for the 32-bit library under Wine; built natively for the tests,
 * where it loads a fake library with the same entry points. A record's text fields are
 * 32-bit pointers: in the native build the texts live in memory below 4 GiB, so that the
 * same record layout holds real addresses there too. */
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#define SDK_CALL __stdcall
#else
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#define SDK_CALL
#endif

enum {
    RECORD_SIZE = 72,
    CLUSTER_ROWS = 4,
    FIELD_COUNT = 9,
    PROGRESS_EVERY = 40,
    EXIT_LOAD = 3,
    EXIT_EMPTY = 4,
    EXIT_EXCEPTION = 5
};

/* Offsets of the fields the helper fills; every other byte of a record stays zero. */
enum {
    AT_NAME = 0,
    AT_LFCODE = 4,
    AT_CODE = 8,
    AT_BARCODE = 12,
    AT_UNIT_PRICE = 16,
    AT_WEIGHT_UNIT = 20,
    AT_DEPARTMENT = 24,
    AT_SHELF_TIME = 40,
    AT_TOLERANCE = 56
};

typedef int32_t(SDK_CALL* ConnectFn)(const char* lfzk, const char* cfg, const char* ip);
typedef int32_t(SDK_CALL* TransferFn)(void* cluster);

static void line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    fputc('\n', stdout);
    fflush(stdout);
}

/* Ends the process without any clean-up, so that the library is never unloaded. */
static void end_now(int status) {
    fflush(stdout);
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), (UINT)status);
#endif
    _exit(status);
}

static void fail(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    line("ERR exception %s", text);
    end_now(EXIT_EXCEPTION);
}

/* Memory whose addresses fit the records' 32-bit text fields. */
static char* low_memory(size_t size) {
    void* p = NULL;
    if (sizeof(void*) == 4) {
        p = malloc(size);
    } else {
#if !defined(_WIN32) && defined(MAP_32BIT)
        p = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
        if (p == MAP_FAILED) p = NULL;
#endif
    }
    if (!p) fail("no memory for %lu bytes below 4 GiB", (unsigned long)size);
    return (char*)p;
}

static void put_i32(unsigned char* record, int at, int32_t value) { memcpy(record + at, &value, 4); }

static void put_text(unsigned char* record, int at, const char* text) {
    const uint32_t address = (uint32_t)(uintptr_t)text;
    memcpy(record + at, &address, 4);
}

/* A whole decimal number of the 32-bit range, blanks around it allowed. */
static int32_t whole_number(const char* text, int field, long row) {
    char* end = NULL;
    errno = 0;
    const long long value = strtoll(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == text || !end || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        fail("row %ld, field %d: \"%s\" is not a 32-bit whole number", row, field, text);
    return (int32_t)value;
}

/* The whole data file, NUL-terminated, in low memory. */
static char* read_data(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f) fail("cannot open %s: %s", path, strerror(errno));
    size_t cap = 1 << 16, used = 0;
    char* buf = (char*)malloc(cap);
    for (;;) {
        if (!buf) fail("no memory for the data file");
        const size_t got = fread(buf + used, 1, cap - used, f);
        used += got;
        if (used < cap) break;
        cap *= 2;
        buf = (char*)realloc(buf, cap);
    }
    const int broken = ferror(f);
    fclose(f);
    if (broken) fail("cannot read %s", path);
    char* low = low_memory(used + 1);
    memcpy(low, buf, used);
    low[used] = '\0';
    free(buf);
    *size = used;
    return low;
}

static int blank(const char* s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\v' && *s != '\f') return 0;
    return 1;
}

/* Splits `text` at its tabs in place; the number of fields, at most `max`. */
static int split_tabs(char* text, char** fields, int max) {
    int n = 0;
    fields[n++] = text;
    for (char* p = text; *p; ++p)
        if (*p == '\t') {
            *p = '\0';
            if (n == max) return max + 1;
            fields[n++] = p + 1;
        }
    return n;
}

static void fill_record(unsigned char* record, char** f, long row) {
    memset(record, 0, RECORD_SIZE);
    put_text(record, AT_NAME, f[2]);
    put_i32(record, AT_LFCODE, whole_number(f[0], 1, row));
    put_text(record, AT_CODE, f[1]);
    put_i32(record, AT_BARCODE, whole_number(f[4], 5, row));
    put_i32(record, AT_UNIT_PRICE, whole_number(f[3], 4, row));
    put_i32(record, AT_WEIGHT_UNIT, whole_number(f[5], 6, row));
    put_i32(record, AT_DEPARTMENT, whole_number(f[6], 7, row));
    put_i32(record, AT_SHELF_TIME, whole_number(f[7], 8, row));
    put_i32(record, AT_TOLERANCE, whole_number(f[8], 9, row));
}

/* The records of the data file's non-blank lines; their texts point into the file's text. */
static unsigned char* read_records(const char* path, long* count) {
    size_t size = 0;
    char* text = read_data(path, &size);
    long lines = 1;
    for (size_t i = 0; i < size; ++i) lines += text[i] == '\n';
    unsigned char* records = (unsigned char*)calloc((size_t)lines, RECORD_SIZE);
    if (!records) fail("no memory for %ld records", lines);
    long n = 0, row = 0;
    for (char* at = text; at;) {
        char* next = strchr(at, '\n');
        if (next) *next++ = '\0';
        const size_t len = strlen(at);
        if (len && at[len - 1] == '\r') at[len - 1] = '\0';
        ++row;
        if (!blank(at)) {
            char* fields[FIELD_COUNT];
            if (split_tabs(at, fields, FIELD_COUNT) != FIELD_COUNT)
                fail("row %ld: %d tab-separated fields expected", row, FIELD_COUNT);
            fill_record(records + (size_t)n * RECORD_SIZE, fields, row);
            ++n;
        }
        at = next;
    }
    *count = n;
    return records;
}

static const char* argument(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; i += 2)
        if (strcmp(argv[i], name) == 0) return argv[i + 1];
    fail("argument %s missing", name);
    return NULL;
}

/* Makes the library's folder the current one, so that it finds what lies beside it. */
static void enter_folder_of(const char* file) {
    char folder[4096];
    snprintf(folder, sizeof folder, "%s", file);
    char* cut = strrchr(folder, '/');
    char* back = strrchr(folder, '\\');
    if (back && (!cut || back > cut)) cut = back;
    if (!cut) return;
    *cut = '\0';
#ifdef _WIN32
    if (!SetCurrentDirectoryA(folder)) fail("cannot enter %s", folder);
    SetDllDirectoryA(folder); /* the libraries the SDK library itself loads lie beside it */
#else
    if (chdir(folder) != 0) fail("cannot enter %s: %s", folder, strerror(errno));
#endif
}

static void* open_library(const char* path) {
#ifdef _WIN32
    return (void*)LoadLibraryA(path);
#else
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

static void* entry_point(void* library, const char* name) {
#ifdef _WIN32
    void* p = (void*)GetProcAddress((HMODULE)library, name);
#else
    void* p = dlsym(library, name);
#endif
    if (!p) fail("entry point %s not found in the library", name);
    return p;
}

int main(int argc, char** argv) {
    const char* dll = argument(argc, argv, "-Dll");
    const char* lfzk = argument(argc, argv, "-Lfzk");
    const char* cfg = argument(argc, argv, "-Cfg");
    const char* ip = argument(argc, argv, "-Ip");
    const char* data = argument(argc, argv, "-Data");
    enter_folder_of(dll);

    line("STEP load");
    void* library = open_library(dll);
    if (!library) {
        line("ERR load");
        end_now(EXIT_LOAD);
    }
    line("STEP loaded");
    long count = 0;
    const unsigned char* records = read_records(data, &count);
    if (count == 0) {
        line("ERR empty");
        end_now(EXIT_EMPTY);
    }
    const ConnectFn connect_scale = (ConnectFn)entry_point(library, "PBusConnectEx");
    const TransferFn transfer = (TransferFn)entry_point(library, "PBusTransferPLUCluster");

    line("STEP connect");
    const int32_t r = connect_scale(lfzk, cfg, ip);
    line("STEP connected %d", (int)r);
    if (r < 0) {
        line("ERR connect %d", (int)r);
        end_now(0);
    }
    unsigned char cluster[CLUSTER_ROWS * RECORD_SIZE];
    long sent = 0;
    for (long i = 0; i < count; i += CLUSTER_ROWS) {
        for (int k = 0; k < CLUSTER_ROWS; ++k) {
            const long row = i + k < count ? i + k : count - 1;
            memcpy(cluster + k * RECORD_SIZE, records + (size_t)row * RECORD_SIZE, RECORD_SIZE);
        }
        const int progress = i % PROGRESS_EVERY == 0;
        if (progress) line("STEP transfer %ld", i);
        const int32_t t = transfer(cluster);
        if (t < 0) {
            line("ERR transfer %d %ld", (int)t, sent);
            end_now(0);
        }
        sent = i + CLUSTER_ROWS < count ? i + CLUSTER_ROWS : count;
        if (progress || sent == count) line("STEP sent %ld", sent);
    }
    line("OK %ld", sent);
    end_now(0);
    return 0;
}
