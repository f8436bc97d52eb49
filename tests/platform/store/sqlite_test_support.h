#pragma once
// Direct access to a store's file from a second connection, to see what is really on disk.
#include <sqlite3.h>

#include <optional>
#include <string>

namespace triform::testing {

class RawConnection {
  public:
    explicit RawConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The first column of the first row of `sql`, as text; nothing when there is no row.
    std::optional<std::string> query(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "NULL";
        }
        sqlite3_finalize(statement);
        return result;
    }

    sqlite3* handle() { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace triform::testing
