#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// An SQLite database of the player's own (Debian's libsqlite3, loaded when
// a database is first opened: a start that opens none does not pay for
// it). It is opened only where no other user can change it: the file and
// its -wal and -shm journals the player's own, no one else may write them,
// and the folder passes the trust rule; a new one is made 0600. It keeps a
// WAL journal, and its schema's version in PRAGMA user_version, migrated
// forward one step at a time in a transaction each.
class Database {
public:
    // A statement, its values bound from 1, stepped a row at a time.
    class Statement {
    public:
        Statement(Database& database, const std::string& sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& bind(int at, std::int64_t value);
        Statement& bind(int at, const std::string& value);
        // The next row; false once there is none. A failure throws.
        bool step();
        std::int64_t integer(int column) const;
        std::string text(int column) const;

    private:
        Database& database_;
        sqlite3_stmt* statement_ = nullptr;
    };

    // What open found: the database made anew, or one that was damaged
    // (PRAGMA quick_check failed) moved aside to movedTo, and a new one
    // made.
    struct Opened {
        std::unique_ptr<Database> database;
        bool made = false;
        std::filesystem::path movedTo;
    };

    // Opens the database at path, making it where it is not, and brings
    // its schema to version: migrate(database, from) takes it from version
    // from to from + 1, for each step from its own. A Failure says why it
    // cannot be opened (another user could change it, a newer program's
    // schema, no libsqlite3); nothing the player had is removed.
    static Opened open(const std::filesystem::path& path, int version,
                       const std::function<void(Database&, int from)>& migrate);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(const std::string& sql);
    // Runs work in one transaction: all of it is kept, or none when it throws.
    void transaction(const std::function<void()>& work);
    std::int64_t lastRowId() const;

private:
    Database(sqlite3* handle, std::filesystem::path path);
    [[noreturn]] void fail(const std::string& what) const;
    sqlite3* handle_;
    std::filesystem::path path_;
};

} // namespace platform
