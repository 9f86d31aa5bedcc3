#include "ArenetDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ludora::arenet {

namespace {

// Each entry takes the schema from the version before it to its own (its index + 1).
// A shipped entry never changes; a new shape of the data is a new entry.
constexpr const char* migrations[] = {
    R"sql(
    CREATE TABLE accounts (
        id INTEGER PRIMARY KEY,
        player_id TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL UNIQUE COLLATE NOCASE,
        password TEXT NOT NULL,
        alias TEXT NOT NULL UNIQUE COLLATE NOCASE,
        first_name TEXT,
        last_name TEXT,
        state TEXT NOT NULL DEFAULT 'active',
        status TEXT,
        findable INTEGER NOT NULL DEFAULT 1,
        created REAL NOT NULL,
        last_seen REAL
    );
    CREATE TABLE emails (
        address TEXT PRIMARY KEY COLLATE NOCASE,
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        digest TEXT NOT NULL,
        verified INTEGER NOT NULL,
        is_primary INTEGER NOT NULL
    );
    CREATE UNIQUE INDEX emails_one_per_account ON emails(account);
    CREATE INDEX emails_by_digest ON emails(digest);
    CREATE TABLE tokens (
        digest BLOB PRIMARY KEY,
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        kind TEXT NOT NULL,
        created REAL NOT NULL,
        password_checked REAL NOT NULL,
        expires REAL
    );
    CREATE TABLE games (
        bundle_id TEXT PRIMARY KEY,
        description TEXT NOT NULL,
        loaded REAL NOT NULL
    );
    CREATE TABLE pictures (
        name TEXT PRIMARY KEY,
        content_type TEXT NOT NULL,
        bytes BLOB NOT NULL
    );
    CREATE TABLE photos (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        size TEXT NOT NULL,
        picture TEXT NOT NULL,
        PRIMARY KEY (account, size)
    );
    CREATE TABLE friends (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        friend INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        since REAL NOT NULL,
        PRIMARY KEY (account, friend)
    );
    CREATE TABLE friend_requests (
        sender INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        recipient INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        message TEXT,
        email TEXT,
        date REAL NOT NULL,
        PRIMARY KEY (sender, recipient)
    );
    CREATE TABLE dismissed_recommendations (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        player INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        PRIMARY KEY (account, player)
    );
    CREATE TABLE game_records (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        game TEXT NOT NULL,
        first_played REAL,
        last_played REAL,
        rating REAL NOT NULL DEFAULT 0,
        default_category TEXT,
        PRIMARY KEY (account, game)
    );
    CREATE TABLE scores (
        game TEXT NOT NULL,
        category TEXT NOT NULL,
        scope INTEGER NOT NULL,
        period INTEGER NOT NULL,
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        value INTEGER NOT NULL,
        context INTEGER NOT NULL,
        date REAL NOT NULL,
        PRIMARY KEY (game, category, scope, period, account)
    );
    CREATE TABLE achievements (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        game TEXT NOT NULL,
        identifier TEXT NOT NULL,
        percent REAL NOT NULL,
        date REAL NOT NULL,
        PRIMARY KEY (account, game, identifier)
    );
    )sql",
    // Devices by account, each with the push token that names it to other players, and what waits for a game
    // on a device or for a player until the game looks.
    R"sql(
    CREATE TABLE devices (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        device TEXT NOT NULL,
        push_token BLOB NOT NULL UNIQUE,
        PRIMARY KEY (account, device)
    );
    CREATE TABLE accepted_invites (
        id INTEGER PRIMARY KEY,
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        device TEXT NOT NULL,
        game TEXT NOT NULL,
        invite_id TEXT NOT NULL,
        invite BLOB NOT NULL
    );
    CREATE INDEX accepted_invites_by_device ON accepted_invites(account, device, game);
    CREATE TABLE players_to_invite (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        game TEXT NOT NULL,
        players BLOB NOT NULL,
        PRIMARY KEY (account, game)
    );
    )sql",
    // Turn-based matches: a row for each match, one for each seat, and each player's queue of turn events.
    R"sql(
    CREATE TABLE tb_matches (
        id INTEGER PRIMARY KEY,
        session_id TEXT NOT NULL UNIQUE,
        game TEXT NOT NULL,
        bucket INTEGER NOT NULL,
        status TEXT NOT NULL,
        min_players INTEGER NOT NULL,
        max_players INTEGER NOT NULL,
        created REAL NOT NULL,
        current_slot INTEGER NOT NULL,
        turn_number INTEGER NOT NULL,
        last_turn REAL,
        message TEXT,
        data BLOB,
        reason TEXT
    );
    CREATE INDEX tb_matches_waiting ON tb_matches(game, bucket, status);
    CREATE TABLE tb_seats (
        match INTEGER NOT NULL REFERENCES tb_matches(id) ON DELETE CASCADE,
        slot INTEGER NOT NULL,
        account INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
        status TEXT NOT NULL,
        outcome INTEGER NOT NULL DEFAULT 0,
        last_turn REAL,
        invited_by INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
        invite_message TEXT,
        announced INTEGER NOT NULL DEFAULT 0,
        removed INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (match, slot)
    );
    CREATE INDEX tb_seats_by_account ON tb_seats(account);
    CREATE TABLE tb_events (
        id INTEGER PRIMARY KEY,
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        game TEXT NOT NULL,
        session_id TEXT NOT NULL,
        command INTEGER NOT NULL
    );
    CREATE INDEX tb_events_by_player ON tb_events(account, game);
    )sql",
    R"sql(
    CREATE TABLE reports (
        id INTEGER PRIMARY KEY,
        reporter INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        reported INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        reason TEXT NOT NULL,
        comment TEXT NOT NULL,
        created REAL NOT NULL
    );
    CREATE TABLE contact_digests (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        digest TEXT NOT NULL,
        PRIMARY KEY (account, digest)
    );
    )sql",
    R"sql(
    ALTER TABLE tb_seats ADD COLUMN answered INTEGER NOT NULL DEFAULT 0;
    )sql",
    // Who met whom in a match, for each player: the other player, the game and when.
    R"sql(
    CREATE TABLE recent_matches (
        account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        other INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        game TEXT NOT NULL,
        date REAL NOT NULL,
        PRIMARY KEY (account, other, game, date)
    );
    CREATE INDEX recent_matches_by_date ON recent_matches(account, date);
    )sql",
};

// SQLite keeps the message of the latest failed call on a connection, so this must run before
// another call on the same connection replaces it.
[[noreturn]] void fail(sqlite3* database, std::string_view what) {
    throw ArenetDatabaseError(std::string(what) + ": " + sqlite3_errmsg(database));
}

} // namespace

// The length is passed along, so the SQL needs no terminating zero. A single statement is
// compiled: text after the first one is ignored, which is why scripts of several statements go
// through execute instead. When preparing fails the handle stays null and the destructor does not
// run, so nothing is left to finalize.
ArenetStatement::ArenetStatement(sqlite3* database, std::string_view sql)
    : _database(database) {
    if (sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK)
        fail(database, "prepare");
}

// The connection cannot close while a statement on it is still open, so a statement has to go
// before its database does.
ArenetStatement::~ArenetStatement() {
    sqlite3_finalize(_statement);
}

// Parameters count from 1, while the column readers below count from 0. An index beyond the
// statement's parameters throws, and so does binding after a step without a reset in between.
ArenetStatement& ArenetStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK)
        fail(_database, "bind");
    return *this;
}

ArenetStatement& ArenetStatement::bind(int index, double value) {
    if (sqlite3_bind_double(_statement, index, value) != SQLITE_OK)
        fail(_database, "bind");
    return *this;
}

ArenetStatement& ArenetStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy during the call, so the caller's text may be
    // a temporary that is gone before the statement steps.
    if (sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        fail(_database, "bind");
    return *this;
}

ArenetStatement& ArenetStatement::bindBlob(int index, const void* bytes, std::size_t length) {
    // A zero-length blob must still be a blob, not null.
    static const char empty = 0;
    // The data pointer of an empty vector may be null, and SQLite binds a null pointer as NULL,
    // which a NOT NULL column such as push_token would refuse. Pointing at a static byte with
    // length 0 gives an empty blob instead.
    if (sqlite3_bind_blob64(_statement, index, length ? bytes : &empty, length, SQLITE_TRANSIENT) != SQLITE_OK)
        fail(_database, "bind");
    return *this;
}

ArenetStatement& ArenetStatement::bindNull(int index) {
    if (sqlite3_bind_null(_statement, index) != SQLITE_OK)
        fail(_database, "bind");
    return *this;
}

bool ArenetStatement::step() {
    int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Everything but a row or the end throws, including a lock that outlasts the busy timeout and
    // a broken constraint. Since fail does not return, no value is needed here.
    fail(_database, "step");
}

void ArenetStatement::run() {
    // Stepping on to the end completes the statement; rows that it does yield are dropped.
    while (step()) {
    }
}

// Resetting alone would keep the old values bound. Clearing them turns every parameter to NULL, so
// the next use has to bind each one again, or the forgotten ones go in as NULL.
void ArenetStatement::reset() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

bool ArenetStatement::isNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}
// A NULL column reads as 0 here and as 0.0 in real, so where the difference matters, as with
// last_seen or expires, ask isNull first.
std::int64_t ArenetStatement::integer(int column) const {
    return sqlite3_column_int64(_statement, column);
}
double ArenetStatement::real(int column) const {
    return sqlite3_column_double(_statement, column);
}

// The text is fetched before its length because fetching may convert the value, and the byte count
// then belongs to the converted form. Taking the count also keeps zero bytes inside the text. NULL
// becomes an empty string; optionalText keeps the two apart.
std::string ArenetStatement::text(int column) const {
    const auto* bytes = sqlite3_column_text(_statement, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                 : std::string();
}

std::optional<std::string> ArenetStatement::optionalText(int column) const {
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

// SQLite returns a null pointer for a zero-length blob as well as for NULL, so both come back as
// an empty vector. The bytes are copied because SQLite's own buffer lasts only until the next
// step, reset or finalize.
std::vector<std::uint8_t> ArenetStatement::blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(_statement, column));
    auto length = static_cast<std::size_t>(sqlite3_column_bytes(_statement, column));
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + length) : std::vector<std::uint8_t>();
}

ArenetDatabase::ArenetDatabase(const std::filesystem::path& path) {
    if (sqlite3_open_v2(path.c_str(), &_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails: it carries the message
        // and still has to be closed. It is null only when there was no memory to make one.
        std::string message = _database ? sqlite3_errmsg(_database) : "out of memory";
        sqlite3_close(_database);
        throw ArenetDatabaseError("cannot open " + path.string() + ": " + message);
    }
    sqlite3_busy_timeout(_database, 5000);
    try {
        // The journal mode cannot change inside a transaction, so this comes before migrate opens
        // one. With a write-ahead log, readers go on while one connection writes.
        execute("PRAGMA journal_mode = WAL");
        // FULL syncs the log at every commit: what was acknowledged is on disk.
        execute("PRAGMA synchronous = FULL");
        // SQLite leaves foreign keys unenforced unless each connection asks, and it ignores the
        // request inside a transaction. Without this line, deleting an account would leave behind
        // its tokens, scores and other rows that are declared to cascade.
        execute("PRAGMA foreign_keys = ON");
        migrate();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection is closed here.
        sqlite3_close(_database);
        throw;
    }
}

ArenetDatabase::~ArenetDatabase() {
    sqlite3_close(_database);
}

// The version is the number of migrations, six at present, so appending an entry raises it with no
// other change.
int ArenetDatabase::currentVersion() {
    return static_cast<int>(std::size(migrations));
}

// Runs every statement in the text, which the migrations with several tables depend on. The copy
// supplies the terminating zero that sqlite3_exec needs. No values can be bound on this path, so
// it suits fixed SQL.
void ArenetDatabase::execute(std::string_view sql) {
    std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(_database, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : "unknown";
        // The message is allocated by SQLite and has to be released by it, after the copy into
        // reason is made.
        sqlite3_free(message);
        throw ArenetDatabaseError("execute: " + reason);
    }
}

// SQLite keeps this per connection, not per statement or thread. Hold the lock from the insert to
// this call, or another thread's insert may supply the number.
std::int64_t ArenetDatabase::lastInsertID() const {
    return sqlite3_last_insert_rowid(_database);
}

// SQLite's data_version moves when another connection commits and stays put for this connection's
// own commits. The first call has nothing to compare with, as _dataVersion starts at -1, and
// answers false. For example, readings of 4, 4 and 5 answer false, false and true. Each call takes
// the new reading as its base, so one change is reported once, to whichever caller asks first.
bool ArenetDatabase::changedElsewhere() {
    auto statement = prepare("PRAGMA data_version");
    statement.step();
    std::int64_t version = statement.integer(0);
    bool changed = _dataVersion >= 0 && version != _dataVersion;
    _dataVersion = version;
    return changed;
}

namespace {

/// A connection of the backup, closed when it goes.
struct BackupTarget {
    // Closing a null connection does nothing, so this may be destroyed before it was ever opened.
    sqlite3* database = nullptr;
    ~BackupTarget() { sqlite3_close(database); }
};

// Reads the message from the given connection, so pass the one on which the failing call was made.
void requireOK(sqlite3* database, int code, const char* step) {
    if (code != SQLITE_OK && code != SQLITE_DONE)
        throw ArenetDatabaseError(std::string("backup: ") + step + ": " + sqlite3_errmsg(database));
}

} // namespace

// Works on connections of its own and skips the constructor, which would migrate the source. The
// copy passes through a partial file that is checked, closed and then renamed, so a failure before
// the rename leaves the old contents of `file` alone.
void ArenetDatabase::backup(const std::filesystem::path& path, const std::filesystem::path& file) {
    std::error_code ignored;
    // Compares the files themselves, so a link or another spelling of the same path is caught too;
    // otherwise the final rename would put the copy in the place of the live database. When `file`
    // does not exist yet, the check answers false and the backup goes on.
    if (std::filesystem::equivalent(file, path, ignored))
        throw ArenetDatabaseError("backup: " + file.string() + " is the database itself");
    BackupTarget source;
    // Without SQLITE_OPEN_CREATE, a mistyped path fails here instead of producing a backup of a
    // new, empty database.
    if (sqlite3_open_v2(path.c_str(), &source.database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw ArenetDatabaseError("backup: cannot open " + path.string() + ": " +
                                  (source.database ? sqlite3_errmsg(source.database) : "out of memory"));
    sqlite3_busy_timeout(source.database, 5000);
    auto partial = file;
    partial += ".part";
    // Clears what an interrupted backup may have left, because O_EXCL below refuses a file that
    // already exists.
    std::filesystem::remove(partial, ignored);
    // Made private before SQLite writes anything into it.
    int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        throw ArenetDatabaseError("backup: cannot write " + partial.string() + ": " + std::strerror(errno));
    ::close(descriptor);
    try {
        // Declared inside the try block so that its connection is closed before the partial file
        // is either removed or renamed.
        BackupTarget target;
        if (sqlite3_open_v2(partial.c_str(), &target.database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw ArenetDatabaseError("backup: cannot open " + partial.string());
        sqlite3_busy_timeout(target.database, 5000);
        // One step copies every page under one read transaction: a consistent picture of one moment. In WAL mode
        // that read blocks no writer.
        sqlite3_backup* backup = sqlite3_backup_init(target.database, "main", source.database, "main");
        // A failed start records its error on the target connection, even when the source caused
        // it.
        if (!backup)
            requireOK(target.database, sqlite3_errcode(target.database), "start");
        int stepped = sqlite3_backup_step(backup, -1);
        // Finishing releases the backup handle, so it comes before either result is judged and may
        // throw.
        int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE)
            throw ArenetDatabaseError(std::string("backup: copy: ") + sqlite3_errstr(stepped));
        requireOK(target.database, finished, "finish");
        // The copy stands alone: no log beside it, and it reads back whole.
        char* message = nullptr;
        // The copied pages carry the source's WAL setting with them. Switching to DELETE turns the
        // copy back into an ordinary single file.
        requireOK(target.database,
                  sqlite3_exec(target.database, "PRAGMA journal_mode = DELETE", nullptr, nullptr, &message), "journal");
        sqlite3_free(message);
        sqlite3_stmt* check = nullptr;
        requireOK(target.database, sqlite3_prepare_v2(target.database, "PRAGMA quick_check", -1, &check, nullptr),
                  "check");
        // quick_check yields the single row "ok" for a sound file and descriptions of the problems
        // otherwise. A step that gives no row leaves the verdict null, which counts as not whole.
        const unsigned char* verdict = sqlite3_step(check) == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        bool whole = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
        // The verdict's text belongs to the statement, so it is compared before this line and not
        // used after it.
        sqlite3_finalize(check);
        if (!whole)
            throw ArenetDatabaseError("backup: the copy does not read back whole");
    } catch (...) {
        std::filesystem::remove(partial, ignored);
        throw;
    }
    // The partial name is `file` with ".part" appended, so both lie in one directory and the
    // rename replaces the old backup in one move.
    std::filesystem::rename(partial, file);
}

// Reading the version, running the entries and storing the new version share one transaction, so a
// failing entry leaves the file at its old version. The transaction takes the write lock at its
// start: of two processes that open an old file together, the second waits and then reads the
// version that the first stored.
void ArenetDatabase::migrate() {
    transaction([&] {
        auto read = prepare("PRAGMA user_version");
        read.step();
        auto version = static_cast<int>(read.integer(0));
        // Refuses a schema that this build does not know, before anything is written to it.
        if (version > currentVersion())
            throw ArenetDatabaseError("the database was written by a newer arenet (schema " + std::to_string(version) +
                                      ")");
        // The stored version is also the index of the next entry to run. A file at version 2 runs
        // entries 2 to 5 and ends at 6; a new file reports 0 and runs them all; a current one runs
        // none.
        for (; version < currentVersion(); ++version)
            execute(migrations[version]);
        execute("PRAGMA user_version = " + std::to_string(version));
    });
}

} // namespace ludora::arenet
