#pragma once

// The service's one SQLite database. Every statement binds its values; no text
// from outside is ever spliced into SQL. Writes are synchronous, so an answer
// that the service has sent survives a kill of the process.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ludora::arenet {

/// A failure of the database; the request that met it answers with a status and the service goes on.
class ArenetDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One prepared statement. Bind the values, then step through the rows.
class ArenetStatement {
public:
    ArenetStatement(sqlite3* database, std::string_view sql);
    ~ArenetStatement();
    ArenetStatement(const ArenetStatement&) = delete;
    ArenetStatement& operator=(const ArenetStatement&) = delete;

    ArenetStatement& bind(int index, std::int64_t value);
    ArenetStatement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    ArenetStatement& bind(int index, double value);
    ArenetStatement& bind(int index, std::string_view text);
    ArenetStatement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    ArenetStatement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    ArenetStatement& bindBlob(int index, const void* bytes, std::size_t length);
    ArenetStatement& bindNull(int index);
    template <class T> ArenetStatement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bindNull(index);
    }
    /// Binds the values to the parameters 1, 2, ... in order.
    template <class... Values> ArenetStatement& with(const Values&... values) {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }

    /// Moves to the next row; false when there is none.
    bool step();
    /// Runs a statement that returns no rows.
    void run();
    /// Makes the statement ready to run again with new values.
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::vector<std::uint8_t> blob(int column) const;

private:
    sqlite3* _database;
    sqlite3_stmt* _statement = nullptr;
};

class ArenetDatabase {
public:
    /// Opens (creating) the database and brings its schema up to date.
    explicit ArenetDatabase(const std::filesystem::path& path);
    ~ArenetDatabase();
    ArenetDatabase(const ArenetDatabase&) = delete;
    ArenetDatabase& operator=(const ArenetDatabase&) = delete;

    /// The schema version that this build writes.
    static int currentVersion();

    /// Whoever uses the connection holds this lock for the whole of its work.
    std::mutex& lock() { return _lock; }

    ArenetStatement prepare(std::string_view sql) { return ArenetStatement(_database, sql); }
    void execute(std::string_view sql);
    std::int64_t lastInsertID() const;
    /// Changes by another connection (another arenet process) since the last call.
    bool changedElsewhere();
    /// Copies the database at `path` as it stands at one moment into `file`, a single file that only its owner
    /// may read, while services go on reading and writing it; the database itself is left as it is (no schema
    /// update). The copy is written beside `file` and renamed into place once whole, so `file` holds either its
    /// old contents or the complete copy.
    static void backup(const std::filesystem::path& path, const std::filesystem::path& file);

    /// Runs `work` in one transaction: all of it lands, or none when it throws.
    template <class Work> auto transaction(Work&& work) {
        execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                execute("COMMIT");
            } else {
                auto result = work();
                execute("COMMIT");
                return result;
            }
        } catch (...) {
            execute("ROLLBACK");
            throw;
        }
    }

private:
    void migrate();

    sqlite3* _database = nullptr;
    std::mutex _lock;
    std::int64_t _dataVersion = -1;
};

} // namespace ludora::arenet
