#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace triform {
namespace {

// Folding the write-ahead log back into the file waits for the disk (milliseconds, tens of
// them on a busy phone), so saves never do it: the game folds it when a scene changes
// (checkpoint()), and the file folds it when it closes. Only a log grown past this many pages
// (~200 MB, some fifty thousand saves in one scene) is folded by a save.
constexpr int kRunawayLogFrames = 50000;

bool is_damage(int result) {
    int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool has_table(sqlite3* db, const char* name) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1,
                       &query, nullptr);
    sqlite3_bind_text(query, 1, name, -1, SQLITE_STATIC);
    bool found = sqlite3_step(query) == SQLITE_ROW;
    sqlite3_finalize(query);
    return found;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string utc_timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// A name next to `path` that is not taken yet, so an earlier damaged file is never replaced.
std::string aside_name(const std::string& path) {
    std::string base = path + ".corrupt-" + utc_timestamp();
    std::string name = base;
    std::error_code ignored;
    for (int suffix = 2; std::filesystem::exists(name, ignored); ++suffix) {
        name = base + "-" + std::to_string(suffix);
    }
    return name;
}

// Whether files can be created next to `path` (SQLite's journals live beside the file).
bool folder_writable(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// `path` as an SQLite URI ("file:..."), every byte that could mean something there escaped.
std::string file_uri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += c;
        } else {
            uri += fmt::format("%{:02X}", byte);
        }
    }
    return uri;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, std::function<void(const std::string&)> on_problem)
    : path_(std::move(path)), on_problem_(std::move(on_problem)) {
    std::error_code ignored;
    const bool read_only_folder =
        !folder_writable(path_) && std::filesystem::exists(path_, ignored);
    OpenResult result = read_only_folder ? open_read_only() : open_file();
    if (result == OpenResult::Damaged) {
        problem(fmt::format("progress store {}: the file is damaged ({})", path_, open_error_));
        if (!read_only_folder && move_damaged_file_aside()) {
            table_ = ValueTable();  // nothing read from the damaged file carries over
            result = open_file();
        }
    }
    if (result == OpenResult::ReadOnly) {
        problem(
            fmt::format("progress store {}: the {} is read-only; progress is read but cannot "
                        "be saved, so what changes is kept only until the game quits",
                        path_, read_only_folder ? "folder" : "file"));
    } else if (result == OpenResult::Foreign) {
        problem(
            fmt::format("progress store {}: the file is not the game's ({}); it is left "
                        "untouched and progress is kept only until the game quits",
                        path_, open_error_));
    } else if (result != OpenResult::Opened) {
        problem(
            fmt::format("progress store {}: cannot open ({}); progress is kept only until "
                        "the game quits",
                        path_, open_error_));
    }
}

void SqliteStore::problem(const std::string& message) const {
    log::error(message);
    if (on_problem_) {
        on_problem_(message);
    }
}

SqliteStore::~SqliteStore() {
    if (has_pending()) {
        save();
    }
    close_file();
}

SqliteStore::OpenResult SqliteStore::open_file() {
    int result =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        open_error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
        close_file();
        return OpenResult::Failed;
    }
    // Check and read the file before changing anything in it, so a damaged file is moved
    // aside exactly as it was found and a foreign one is left alone.
    bool read_only = sqlite3_db_readonly(db_, "main") == 1;
    bool marked = false;
    OpenResult loaded = check_owner(marked);
    if (loaded == OpenResult::Opened) {
        loaded = load_values();
    }
    if (loaded != OpenResult::Opened || read_only) {
        close_file();
        return read_only && loaded == OpenResult::Opened ? OpenResult::ReadOnly : loaded;
    }
    // WAL with synchronous=NORMAL: commits do not wait for the disk, yet a killed process
    // never leaves a half-written save behind. Only checkpoints wait for the disk (~10 ms), so
    // they happen here at start, at scene changes (checkpoint()) and when the file closes.
    result =
        sqlite3_exec(db_,
                     fmt::format("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                                 "PRAGMA wal_autocheckpoint={};"
                                 "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL,"
                                 " int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
                                 "{}"
                                 "PRAGMA wal_checkpoint(TRUNCATE);",
                                 kRunawayLogFrames,
                                 marked ? std::string()
                                        : fmt::format("PRAGMA application_id={};", kApplicationId))
                         .c_str(),
                     nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        open_error_ = sqlite3_errmsg(db_);
        close_file();
        return is_damage(result) ? OpenResult::Damaged : OpenResult::Failed;
    }
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"BEGIN IMMEDIATE", &begin_},
        {"INSERT OR REPLACE INTO kv(key, int_value, text_value) VALUES(?1, ?2, ?3)", &write_},
        {"COMMIT", &commit_},
        {"ROLLBACK", &rollback_},
    };
    for (const auto& [sql, statement] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            open_error_ = sqlite3_errmsg(db_);
            close_file();
            return OpenResult::Failed;
        }
    }
    return OpenResult::Opened;
}

// Opens a file the game may not write next to: no journal is created and nothing changes.
// A WAL file normally needs its shared-memory file beside it; when that cannot be created
// either, the file is read as immutable (the game checkpoints on close, so it holds all).
SqliteStore::OpenResult SqliteStore::open_read_only() {
    OpenResult result = OpenResult::Failed;
    for (const char* options : {"", "?immutable=1"}) {
        const std::string uri = file_uri(path_) + options;
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
            open_error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
            close_file();
            continue;
        }
        bool marked = false;
        result = check_owner(marked);
        if (result == OpenResult::Opened) {
            result = load_values();
        }
        close_file();
        if (result != OpenResult::Failed) {
            break;
        }
    }
    return result == OpenResult::Opened ? OpenResult::ReadOnly : result;
}

// Whether the file is the game's: marked with the game's id, or unmarked with the game's table
// (from before the mark), or new. Anything else belongs to another program.
SqliteStore::OpenResult SqliteStore::check_owner(bool& marked) {
    sqlite3_stmt* query = nullptr;
    int result = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &query, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(query);
    }
    if (result != SQLITE_ROW) {
        open_error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(query);
        return is_damage(result) ? OpenResult::Damaged : OpenResult::Failed;
    }
    const int id = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    marked = id == kApplicationId;
    if (marked) {
        return OpenResult::Opened;
    }
    if (id != 0) {
        open_error_ = fmt::format("application id {:#x}, not {:#x}", static_cast<unsigned>(id),
                                  static_cast<unsigned>(kApplicationId));
        return OpenResult::Foreign;
    }
    result = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &query, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(query);
    }
    if (result != SQLITE_ROW) {
        open_error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(query);
        return is_damage(result) ? OpenResult::Damaged : OpenResult::Failed;
    }
    const int entries = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    if (entries > 0 && !has_table(db_, "kv")) {
        open_error_ = "it holds tables of another program";
        return OpenResult::Foreign;
    }
    return OpenResult::Opened;
}

// Reads the whole table. A damaged file or a table of another shape counts as damaged; a
// single row of the wrong type is reported and skipped, and stays in the file untouched.
SqliteStore::OpenResult SqliteStore::load_values() {
    sqlite3_stmt* check = nullptr;
    int result = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(check);
    }
    if (result != SQLITE_ROW) {
        open_error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(check);
        return is_damage(result) ? OpenResult::Damaged : OpenResult::Failed;
    }
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
        open_error_ = verdict;
        return OpenResult::Damaged;
    }

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM kv", -1, &select,
                           nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        if (!has_table(db_, "kv")) {
            return OpenResult::Opened;  // a new file: the table is created next
        }
        open_error_ = fmt::format("table kv has an unexpected shape: {}", why);
        return OpenResult::Damaged;
    }
    ValueTable loaded;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
            std::int64_t value = sqlite3_column_int64(select, 1);
            if (value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                problem(
                    fmt::format("progress store {}: key \"{}\" holds {}, outside the 32-bit range; "
                                "ignored",
                                path_, key, value));
                continue;
            }
            loaded.load(std::move(key), static_cast<int>(value));
        } else if (sqlite3_column_type(select, 2) == SQLITE_TEXT) {
            std::string text(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                             static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
            loaded.load(std::move(key), std::move(text));
        } else {
            problem(fmt::format(
                "progress store {}: key \"{}\" holds neither an integer nor text; ignored", path_,
                key));
        }
    }
    if (result != SQLITE_DONE) {
        open_error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(select);
        return is_damage(result) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_finalize(select);
    table_ = std::move(loaded);
    return OpenResult::Opened;
}

bool SqliteStore::move_damaged_file_aside() {
    std::string aside = aside_name(path_);
    std::error_code error;
    std::filesystem::rename(path_, aside, error);
    if (error) {
        problem(fmt::format("progress store {}: cannot move the damaged file aside to {}: {}",
                            path_, aside, error.message()));
        return false;
    }
    // The journal files belong to the damaged file; a new file must not pick them up.
    for (const char* companion : {"-wal", "-shm"}) {
        if (std::filesystem::exists(path_ + companion, error)) {
            std::filesystem::rename(path_ + companion, aside + companion, error);
        }
    }
    problem(fmt::format(
        "progress store {}: damaged file moved aside to {}; starting with empty progress", path_,
        aside));
    return true;
}

void SqliteStore::checkpoint() {
    if (db_ != nullptr) {
        sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
}

void SqliteStore::close_file() {
    for (sqlite3_stmt** statement : {&begin_, &write_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::run(sqlite3_stmt* statement) {
    int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    return result == SQLITE_DONE;
}

int SqliteStore::get_int(std::string_view key, int fallback) const {
    return table_.get_int(key, fallback);
}

void SqliteStore::set_int(std::string_view key, int value) {
    table_.set(key, value);
}

std::string SqliteStore::get_string(std::string_view key, std::string_view fallback) const {
    return table_.get_string(key, fallback);
}

void SqliteStore::set_string(std::string_view key, std::string_view value) {
    table_.set(key, std::string(value));
}

bool SqliteStore::has_key(std::string_view key) const {
    return table_.has_key(key);
}

bool SqliteStore::has_pending() const {
    return table_.has_pending();
}

bool SqliteStore::save() {
    if (!table_.has_pending()) {
        return true;
    }
    if (!db_) {
        problem(fmt::format(
            "progress store {}: not saved, the file could not be opened for writing; {} "
            "value(s) stay in memory only",
            path_, table_.pending().size()));
        return false;
    }
    bool written = run(begin_);
    for (auto key = table_.pending().begin(); written && key != table_.pending().end(); ++key) {
        const StoredValue& value = table_.values().find(*key)->second;
        sqlite3_bind_text(write_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(write_, 2, *number);
            sqlite3_bind_null(write_, 3);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_null(write_, 2);
            sqlite3_bind_text(write_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        written = run(write_);
        sqlite3_clear_bindings(write_);
    }
    written = written && run(commit_);
    if (!written) {
        problem(fmt::format("progress store {}: save failed ({}); {} value(s) stay pending", path_,
                            sqlite3_errmsg(db_), table_.pending().size()));
        if (!sqlite3_get_autocommit(db_)) {
            run(rollback_);
        }
        return false;
    }
    table_.clear_pending();
    return true;
}

std::string SqliteStore::default_path() {
    std::filesystem::path file;
    std::string chosen = environment("TRIFORM_STORE");
    std::string data_home = environment("XDG_DATA_HOME");
    std::string home = environment("HOME");
    if (!chosen.empty()) {
        file = chosen;
    } else if (!data_home.empty() && std::filesystem::path(data_home).is_absolute()) {
        file = std::filesystem::path(data_home) / "triform" / "progress.db";
    } else if (!home.empty()) {
        file = std::filesystem::path(home) / ".local" / "share" / "triform" / "progress.db";
    } else {
        file = "progress.db";  // No home at all: the working folder is the only choice left.
    }
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            log::error("progress store: cannot create folder {}: {}", file.parent_path().string(),
                       error.message());
        }
    }
    return file.string();
}

}  // namespace triform
