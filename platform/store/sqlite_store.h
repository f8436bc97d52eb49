#pragma once
// The game's progress kept in an SQLite file. Every value is read into memory on open, so
// reads never touch the disk; writes stay pending until save() commits them in one
// transaction. The file runs in WAL mode with synchronous=NORMAL: a killed process loses at
// most the writes since its last save, and only an OS crash can lose the last commit. A save
// only appends to the log and never waits for the disk; checkpoint() folds the log back.
//
// The game must always start: a damaged file is moved aside (never deleted) and the store
// starts empty; a file that cannot be opened or written leaves the store memory-only. A file
// in a folder the game cannot write is read without touching it (no journal), and saves fail.
//
// The game's files carry kApplicationId in their header. Another program's SQLite file found
// at the store's path is refused and left exactly as it was; a file of the game from before
// the mark (no id, the game's table) is marked when opened.
#include <functional>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "platform/store/value_table.h"

struct sqlite3;
struct sqlite3_stmt;

namespace triform {

class SqliteStore final : public KeyValueStore {
  public:
    // "TRIF" in the file header (PRAGMA application_id).
    static constexpr int kApplicationId = 0x54524946;

    // `on_problem`, when given, also receives every problem the store reports (opening,
    // moving a damaged file aside, saving), for callers whose log is not on screen.
    explicit SqliteStore(std::string path,
                         std::function<void(const std::string&)> on_problem = nullptr);
    // Saves whatever is still pending.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int get_int(std::string_view key, int fallback = 0) const override;
    void set_int(std::string_view key, int value) override;
    std::string get_string(std::string_view key, std::string_view fallback = "") const override;
    void set_string(std::string_view key, std::string_view value) override;
    bool has_key(std::string_view key) const override;
    StoredValues values() const override { return table_.values(); }
    bool save() override;
    bool has_pending() const override;

    // Folds the write-ahead log back into the file. Waits for the disk: for moments when no
    // frame is being played (the game calls it as a scene starts).
    void checkpoint();

    const std::string& path() const { return path_; }
    // False when values live only in memory because the file could not be opened or written.
    bool is_persistent() const { return db_ != nullptr; }

    // $TRIFORM_STORE if set, else $XDG_DATA_HOME/triform/progress.db, else
    // $HOME/.local/share/triform/progress.db. Creates the folder that will hold the file.
    static std::string default_path();

  private:
    enum class OpenResult { Opened, Damaged, ReadOnly, Foreign, Failed };

    OpenResult open_file();
    OpenResult open_read_only();
    OpenResult check_owner(bool& marked);
    OpenResult load_values();
    void problem(const std::string& message) const;
    bool move_damaged_file_aside();
    void close_file();
    bool run(sqlite3_stmt* statement);

    std::string path_;
    std::function<void(const std::string&)> on_problem_;
    std::string open_error_;
    ValueTable table_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace triform
