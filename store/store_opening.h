// What a store does on its database as it opens, after the creation script: the schema
// brought up to date, the first filling of a new file, the starting account, and the
// clean-ups of the audit log and of old plain backups. Each step stands alone so that the
// opening sequence orders them and a test runs one by itself.
//
// Threads: the thread that opens the store, on the store's own connection.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

class DataStore;

class StoreOpening {
  public:
    explicit StoreOpening(DataStore& store) : store_(store) {}

    // Adds the columns an older file lacks, makes starting accounts still on their first
    // password (files from before version 2) choose a new one, and records the version.
    void migrate();
    // A file taken over from the common database keeps only this edition's products; gives
    // what it holds now.
    Record split_legacy_db();
    // Sample products and sales for a new file while the demonstration switch is on.
    void seed();
    // Imports the old data file at `path` (this edition's products, the shifts and the
    // sales) all or nothing; gives what was imported.
    Record import_json(const std::string& path);
    // Makes the first starting account when the file has no user at all.
    void ensure_users();
    // Drops the audit rows older than the days kept; a failure is left for the next opening.
    void purge_audit();
    // Once encryption is on, encrypts the plain copies of the database in the backup
    // folders, once.
    void encrypt_old_backups();

  private:
    DataStore& store_;
};

}  // namespace varokan
