/* A stand-in for the Rongta scale library with the same entry points, for the upload
 * helper's tests. It works in the current folder (the helper makes the library's folder the
 * current one):
 *   - "fake_pbus.cfg" tells it how to behave, one "key=value" a line: connect=R (the
 *     connection's result, 0 by default), fail_at=K (cluster K, from 0, answers -7),
 *     die_at=K (the process dies inside cluster K), hang_at=K (cluster K never returns);
 *   - "pbus_connect.txt" gets the connection's three arguments, one a line;
 *   - "pbus_records.bin" gets every record of every cluster, 72 bytes each, with its two
 *     text pointers zeroed; "pbus_texts.txt" gets each record's name and code, tab between;
 *   - "pbus_calls.txt" gets one word per call: connect, cluster, disconnect. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { RECORD_SIZE = 72, CLUSTER_ROWS = 4, AT_NAME = 0, AT_CODE = 8 };

static int clusters_seen = 0;

static long setting(const char* key, long fallback) {
    FILE* f = fopen("fake_pbus.cfg", "r");
    if (!f) return fallback;
    char text[128];
    const size_t len = strlen(key);
    long value = fallback;
    while (fgets(text, sizeof text, f))
        if (strncmp(text, key, len) == 0 && text[len] == '=') value = strtol(text + len + 1, NULL, 10);
    fclose(f);
    return value;
}

static void note_call(const char* word) {
    FILE* f = fopen("pbus_calls.txt", "a");
    if (!f) return;
    fprintf(f, "%s\n", word);
    fclose(f);
}

static const char* text_at(const unsigned char* record, int at) {
    uint32_t address = 0;
    memcpy(&address, record + at, 4);
    return (const char*)(uintptr_t)address;
}

int32_t PBusConnectEx(const char* lfzk, const char* cfg, const char* ip) {
    note_call("connect");
    FILE* f = fopen("pbus_connect.txt", "w");
    if (f) {
        fprintf(f, "%s\n%s\n%s\n", lfzk, cfg, ip);
        fclose(f);
    }
    return (int32_t)setting("connect", 0);
}

int32_t PBusTransferPLUCluster(void* cluster) {
    const int k = clusters_seen++;
    note_call("cluster");
    if (setting("die_at", -1) == k) _exit(9);
    if (setting("hang_at", -1) == k)
        for (;;) sleep(1);
    if (setting("fail_at", -1) == k) return -7;
    FILE* bin = fopen("pbus_records.bin", "ab");
    FILE* texts = fopen("pbus_texts.txt", "a");
    for (int r = 0; r < CLUSTER_ROWS && bin && texts; ++r) {
        unsigned char record[RECORD_SIZE];
        memcpy(record, (const unsigned char*)cluster + r * RECORD_SIZE, RECORD_SIZE);
        fprintf(texts, "%s\t%s\n", text_at(record, AT_NAME), text_at(record, AT_CODE));
        memset(record + AT_NAME, 0, 4);
        memset(record + AT_CODE, 0, 4);
        fwrite(record, 1, RECORD_SIZE, bin);
    }
    if (bin) fclose(bin);
    if (texts) fclose(texts);
    return 1;
}

int32_t PBusDisConnectEx(const char* ip) {
    (void)ip;
    note_call("disconnect");
    return 0;
}
