/*
 * Opens SQLite databases, repairs their absence or damage with a new file, and runs statements on
 * them. Database::open sets the order: who could change the files, making a missing one, the check
 * for damage, the WAL journal, then the migrations. Calls to SQLite go through the table of
 * functions that sqlite() loads once per process. A Statement borrows its Database's handle, so it
 * must be gone before the Database is. Failures are thrown, most with the path and SQLite's own
 * message.
 */
#include "platform/files/Database.h"

#include "platform/Failure.h"
#include "platform/RuntimeLibrary.h"
#include "platform/files/FilePlace.h"
#include "platform/files/TrustedPlace.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <tuple>

namespace fs = std::filesystem;

namespace platform {

namespace {

// libsqlite3, loaded the first time a database is opened.
struct SqliteLibrary {
    bool usable = false;
    // decltype takes each type from sqlite3.h without using the function itself, so these members
    // need no linked SQLite.
    decltype(&::sqlite3_open_v2) open = nullptr;
    decltype(&::sqlite3_close) close = nullptr;
    decltype(&::sqlite3_exec) exec = nullptr;
    decltype(&::sqlite3_errmsg) message = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_bind_int64) bindInteger = nullptr;
    decltype(&::sqlite3_bind_text) bindText = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_column_int64) columnInteger = nullptr;
    decltype(&::sqlite3_column_text) columnText = nullptr;
    decltype(&::sqlite3_last_insert_rowid) lastRowId = nullptr;
    decltype(&::sqlite3_busy_timeout) busyTimeout = nullptr;
    decltype(&::sqlite3_free) free = nullptr;
};

const SqliteLibrary& sqlite() {
    static const SqliteLibrary library = [] {
        SqliteLibrary loaded;
        RuntimeLibrary lib({"libsqlite3.so.0", "libsqlite3.so"});
        lib.find(loaded.open, "sqlite3_open_v2");
        lib.find(loaded.close, "sqlite3_close");
        lib.find(loaded.exec, "sqlite3_exec");
        lib.find(loaded.message, "sqlite3_errmsg");
        lib.find(loaded.prepare, "sqlite3_prepare_v2");
        lib.find(loaded.finalize, "sqlite3_finalize");
        lib.find(loaded.bindInteger, "sqlite3_bind_int64");
        lib.find(loaded.bindText, "sqlite3_bind_text");
        lib.find(loaded.step, "sqlite3_step");
        lib.find(loaded.columnInteger, "sqlite3_column_int64");
        lib.find(loaded.columnText, "sqlite3_column_text");
        lib.find(loaded.lastRowId, "sqlite3_last_insert_rowid");
        lib.find(loaded.busyTimeout, "sqlite3_busy_timeout");
        lib.find(loaded.free, "sqlite3_free");
        loaded.usable = lib.usable();
        return loaded;
    }();
    // Tested outside the initialiser, which runs once: a missing library is not looked for again,
    // and each call throws this.
    if (!library.usable)
        throw Failure("Bolt Rig keeps its records with SQLite, whose library is not installed: "
                      "sudo apt-get install libsqlite3-0.");
    return library;
}

// The database and the journals SQLite keeps beside it.
std::vector<fs::path> filesOf(const fs::path& path) {
    // Joined as text, since the / operator would name a file inside a folder. moveAside relies on
    // each name beginning with path.
    return {path, path.string() + "-wal", path.string() + "-shm"};
}

// Why another user could change one of the database's files, or "".
std::string othersCouldChange(const fs::path& path) {
    // The folder counts too: whoever can add to it could lay a journal of their own beside the
    // database.
    if (const auto open = othersMayAddTo(path.parent_path(), thePlayer()))
        return open->text();
    for (const fs::path& file : filesOf(path)) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0)
            continue; // not there: made by the player when it is
        if (!S_ISREG(st.st_mode))
            return file.string() + " is not a regular file.";
        if (st.st_uid != thePlayer())
            return file.string() + " belongs to " + userName(st.st_uid) + ".";
        if (st.st_mode & (S_IWGRP | S_IWOTH))
            return "others may write " + file.string() + ".";
    }
    return {};
}

sqlite3* openHandle(const fs::path& path) {
    const SqliteLibrary& lib = sqlite();
    sqlite3* handle = nullptr;
    // Without SQLITE_OPEN_CREATE, as open makes the file beforehand with mode 0600 and SQLite is
    // not to make one itself. NOFOLLOW turns away a link put there since the check.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    if (lib.open(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        // A failed open still gives a handle unless memory ran out. The message belongs to that
        // handle, so it is copied before the close, which accepts null.
        const std::string why = handle ? lib.message(handle) : "out of memory";
        lib.close(handle);
        throw Failure("Cannot open " + path.string() + ": " + why + ".");
    }
    lib.busyTimeout(handle, 2000);
    return handle;
}

// Whether SQLite finds the database whole. Only what SQLite calls damage
// is: a database another connection holds busy (made, or written, by a
// scan or another copy of the program that moment) is not damaged, and is
// never moved aside.
bool whole(sqlite3* handle) {
    const SqliteLibrary& lib = sqlite();
    auto damage = [](int code) {
        // The low byte of an extended code is its primary one: 267 (SQLITE_CORRUPT_VTAB) gives 11,
        // SQLITE_CORRUPT.
        const int primary = code & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    };
    sqlite3_stmt* check = nullptr;
    if (const int prepared = lib.prepare(handle, "PRAGMA quick_check", -1, &check, nullptr);
        prepared != SQLITE_OK)
        return !damage(prepared);
    const int stepped = lib.step(check);
    // A first row of "ok" means whole; other text describes damage. It is compared before the
    // finalize, which ends the text's life.
    const bool ok =
        stepped == SQLITE_ROW
            ? std::strcmp(reinterpret_cast<const char*>(lib.columnText(check, 0)), "ok") == 0
            : !damage(stepped);
    lib.finalize(check);
    return ok;
}

// Whether this process found the database at path whole before, as the
// same file (device and inode): PRAGMA quick_check reads all of it, and a
// program that opens its records for every dialog checks them once. A
// file that is not known yet is noted as checked; the caller checks it.
bool checkedBefore(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    static std::mutex guard;
    static std::set<std::tuple<std::string, dev_t, ino_t>> checked;
    const std::lock_guard<std::mutex> lock(guard);
    // emplace tells whether the entry is new, so the first call for a file gives false and later
    // ones true. A file with another inode at the same path is checked again.
    return !checked.emplace(path.string(), st.st_dev, st.st_ino).second;
}

// Moves a damaged database and its journals aside, beside it, by the time.
fs::path moveAside(const fs::path& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const fs::path aside = path.string() + ".damaged-" + stamp;
    for (const fs::path& file : filesOf(path)) {
        // For x.db-wal the suffix is -wal, so the journal still matches the moved database's name.
        // Left behind, it would lie beside the new database. Journals that do not exist are passed
        // over.
        const std::string suffix = file.string().substr(path.string().size());
        if (::rename(file.c_str(), (aside.string() + suffix).c_str()) != 0 && errno != ENOENT)
            throw Failure("Cannot move the damaged " + file.string() +
                          " aside: " + std::strerror(errno) + ".");
    }
    return aside;
}

} // namespace

Database::Database(sqlite3* handle, fs::path path) : handle_(handle), path_(std::move(path)) {}

Database::~Database() {
    // SQLite does not close a handle that still has statements, so each Statement must be
    // destroyed first.
    sqlite().close(handle_);
}

void Database::fail(const std::string& what) const {
    // The message is that of the latest call on the handle, so this must directly follow the call
    // that failed.
    throw Failure(what + " in " + path_.string() + ": " + sqlite().message(handle_) + ".");
}

Database::Opened Database::open(const fs::path& path, int version,
                                const std::function<void(Database&, int from)>& migrate) {
    if (const std::string why = othersCouldChange(path); !why.empty())
        throw Refusal("Bolt Rig does not open " + path.string() +
                      ": another user could change "
                      "it (" +
                      why + ")");
    Opened opened;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // SQLite takes an empty file for an empty database with user_version 0, so a new one is
        // migrated from 0.
        createPrivateFile(path, "");
        opened.made = true;
    }
    sqlite3* handle = openHandle(path);
    // The order matters: a file just made is neither noted nor checked, and the full check runs
    // only for one not noted before.
    if (!opened.made && !checkedBefore(path) && !whole(handle)) {
        sqlite().close(handle);
        opened.movedTo = moveAside(path);
        createPrivateFile(path, "");
        opened.made = true;
        handle = openHandle(path);
    }
    // From here the handle has an owner, so a throw below closes it.
    std::unique_ptr<Database> database(new Database(handle, path));
    database->execute("PRAGMA journal_mode=WAL");
    auto schema = [&] {
        Statement read(*database, "PRAGMA user_version");
        const int now = read.step() ? int(read.integer(0)) : 0;
        if (now > version)
            throw Failure(path.string() + " was made by a newer Bolt Rig (its schema is version " +
                          std::to_string(now) + "): this one reads version " +
                          std::to_string(version) + " and leaves it as it is.");
        return now;
    };
    // Each step reads the version again inside its own transaction: another
    // connection (a scan on its thread, a second copy) may have taken it
    // that step meanwhile.
    for (int now = schema(); now < version;)
        database->transaction([&] {
            // From version 1 to 3, migrate gets 1 and then 2, in a transaction each. If another
            // connection reached 3 first, now becomes 3, nothing is changed and the loop ends.
            now = schema();
            if (now >= version)
                return;
            migrate(*database, now);
            // Written in the same transaction as the step, so neither is kept without the other.
            database->execute("PRAGMA user_version = " + std::to_string(now + 1));
            ++now;
        });
    opened.database = std::move(database);
    return opened;
}

void Database::execute(const std::string& sql) {
    char* error = nullptr;
    // No callback is given, so rows are dropped. sql may hold several statements; they run in
    // order up to the first that fails.
    if (sqlite().exec(handle_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "failed";
        // SQLite's own memory: freed by SQLite.
        sqlite().free(error);
        throw Failure("Cannot change " + path_.string() + ": " + why + ".");
    }
}

void Database::transaction(const std::function<void()>& work) {
    // Takes the write lock at once, so no other connection can change what work reads before the
    // commit. SQLite does not nest BEGIN, so work must not call transaction.
    execute("BEGIN IMMEDIATE");
    try {
        work();
    } catch (...) {
        execute("ROLLBACK");
        throw;
    }
    execute("COMMIT");
}

std::int64_t Database::lastRowId() const {
    return sqlite().lastRowId(handle_);
}

Database::Statement::Statement(Database& database, const std::string& sql) : database_(database) {
    // Compiles only the first statement in sql. A failure leaves statement_ null, so nothing leaks
    // although the destructor does not run.
    if (sqlite().prepare(database.handle_, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
        database.fail("Cannot read");
}

Database::Statement::~Statement() {
    sqlite().finalize(statement_);
}

Database::Statement& Database::Statement::bind(int at, std::int64_t value) {
    // Values must be bound before the first step: SQLite refuses them afterwards, and this class
    // has no reset.
    if (sqlite().bindInteger(statement_, at, value) != SQLITE_OK)
        database_.fail("Cannot read");
    return *this;
}

Database::Statement& Database::Statement::bind(int at, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so value may be a temporary.
    if (sqlite().bindText(statement_, at, value.data(), int(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        database_.fail("Cannot read");
    return *this;
}

bool Database::Statement::step() {
    // Callers stop at the first false, as a further step would run the statement again from its
    // start.
    const int result = sqlite().step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        database_.fail("Cannot read");
    return false;
}

std::int64_t Database::Statement::integer(int column) const {
    // Columns count from 0, unlike bound values, and can be read only after step returned true.
    // NULL reads as 0.
    return sqlite().columnInteger(statement_, column);
}

std::string Database::Statement::text(int column) const {
    // NULL gives the same as empty text. The result is a copy, as the pointer lasts only until the
    // next step or the finalize.
    const unsigned char* value = sqlite().columnText(statement_, column);
    return value ? reinterpret_cast<const char*>(value) : "";
}

} // namespace platform
