#pragma once
// A thin RAII layer over the SQLite C API. Every failure raises EDatabaseError whose message
// gives SQLite's reason (EngineReason) and the statement as the caller wrote it.
#include "platform/core/Exceptions.h"
#include "platform/core/String.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TPrivateCopyFolder;
struct sqlite3;
struct sqlite3_stmt;
class TSQLiteDatabase;

// SQLite's reason for a failure as the interface says it: the common ones (a full disk, a read or
// write error, a read-only file, a file another program holds, one that is not a database) in
// Chinese, any other in SQLite's words (EngineText). SystemError is the errno behind Code.
String EngineReason(int Code, int SystemError, const String& EngineText);
// The reason for the last failure on Db; nullptr stands for a connection SQLite had no memory for.
String EngineReason(sqlite3* Db);

// What SQLite's failure Code (with SystemError, the errno behind it) says of the database file.
TDatabaseFault EngineFault(int Code, int SystemError);
// What the last failure on Db says of its file; nullptr, a connection SQLite had no memory for,
// says nothing of it.
TDatabaseFault EngineFault(sqlite3* Db);

// Raises EDatabaseError "<reason> [SQL: <statement>]" with Fault, the engine's word on the file;
// EDatabaseFileDamaged when that says the file is damaged or no database, EDatabaseBusy when
// another connection's lock outlasted the wait.
[[noreturn]] void StatementError(const String& Reason, const String& Statement,
                                 TDatabaseFault Fault = TDatabaseFault::Unknown);

// What currency_total(x), an aggregate every connection has, gives: the sum of x's values in
// Currency units, each rounded to 1/10000 half to even, and how many of them are not Null.
struct TSQLiteCurrencyTotal {
    std::int64_t Units = 0;
    std::int64_t NotNull = 0;
};

class TSQLiteStatement {
public:
    // Prepares exactly one statement; text after it raises. Shown is the statement named in errors.
    TSQLiteStatement(sqlite3* Db, const String& Sql, const String& Shown);
    TSQLiteStatement(TSQLiteStatement&& Other) noexcept;
    TSQLiteStatement& operator=(TSQLiteStatement&& Other) noexcept;
    ~TSQLiteStatement();

    // Parameters are numbered from 1, as SQLite numbers them; a name keeps its ':'.
    int ParameterCount() const;
    String ParameterName(int Index) const;
    void BindNull(int Index);
    void BindInt64(int Index, std::int64_t Value);
    void BindDouble(int Index, double Value);
    void BindText(int Index, const String& Value);
    void BindBlob(int Index, const QByteArray& Value);

    // True while a row is ready; false once the statement is done.
    bool Step();
    // Steps the statement to its end; answers the rows it changed, 0 when it only reads.
    int Execute();
    void Reset();
    bool ReadOnly() const;

    int ColumnCount() const;
    String ColumnName(int Column) const;
    // Empty for expressions.
    String DeclaredType(int Column) const;
    String TableName(int Column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL of the current row.
    int ColumnType(int Column) const;
    std::int64_t ColumnInt64(int Column) const;
    double ColumnDouble(int Column) const;
    String ColumnText(int Column) const;
    // The text in UTF-8 as SQLite holds it, valid until the next Step or Reset.
    QByteArrayView ColumnUtf8(int Column) const;
    QByteArray ColumnBlob(int Column) const;
    // A currency_total column's value.
    TSQLiteCurrencyTotal ColumnCurrencyTotal(int Column) const;

    const String& Shown() const { return FShown; }

private:
    friend class TSQLiteDatabase;
    TSQLiteStatement(sqlite3_stmt* Handle, const String& Shown, const TSQLiteDatabase* Keeper, std::int64_t Schema);
    void Check(int Code) const;
    void Release();

    sqlite3_stmt* FHandle = nullptr;
    String FShown;
    const TSQLiteDatabase* FKeeper = nullptr;  // takes the statement back when it is done
    std::int64_t FSchema = 0;                  // the schema version it was prepared under, when kept
};

class TSQLiteDatabase {
public:
    // Opens an existing SQLite file, or creates one in WAL mode when the file is missing or empty
    // (Created() then answers true). Opening an existing file writes nothing to it; one that the
    // process cannot write, or whose folder, log or log index it cannot write, opens read-only
    // and makes nothing beside it. A log and index with the read-only mode a read-only open gave
    // them get the file's mode when the file itself is writable. Read-only, a file whose log lies
    // beside it without the log's index is read as a copy of both taken as it opens, in a folder
    // of its own: what the log holds is shown, and what other programs commit later is not. A
    // file that is not a SQLite database raises and stays untouched. A failure to copy names the
    // temporary folder (TDatabasePlace::TemporaryFolder) where the copy could not be made.
    explicit TSQLiteDatabase(const String& Path);
    TSQLiteDatabase(const TSQLiteDatabase&) = delete;
    TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;
    ~TSQLiteDatabase();

    bool Created() const { return FCreated; }
    // True when the file was opened read-only: statements that write raise.
    bool ReadOnly() const;
    // What keeps the file from being written, as found when it was opened: the file, its log or
    // the log's index, or its folder; the file where SQLite itself opened it read-only.
    TDatabaseLocation ReadOnlyCause() const;
    // Whether closing the connection, when it is the last on the file, copies the log into the
    // file and removes it, as SQLite does. Off, a log that holds pages (another program's) stays
    // as it lies, and the file is not written. On unless it is turned off.
    void SetCheckpointOnClose(bool Value) { FCheckpointOnClose = Value; }
    // SQLite's quick check: every page of the file readable, every table and index a sound
    // b-tree. Whether each index holds its table's rows is not looked at (REINDEX makes them
    // anew). Raises EDatabaseFileDamaged for a file that cannot be read as a database.
    bool StructureIsSound() const;
    // How long a statement waits for another connection's lock before it fails.
    void SetBusyTimeout(int Milliseconds);
    // True once this connection's commits have grown the write-ahead log to SQLite's own
    // checkpoint threshold (1000 pages) and past any RestartLog that could not restart it.
    bool LogWantsRestart() const;
    // Copies the whole log into the file and empties it, without waiting for another program's
    // lock; a reader of an older snapshot, in this process or another, leaves it as it is.
    void RestartLog() const;
    // Runs statements that return no rows, several allowed (schema scripts).
    void ExecuteScript(const String& Sql);
    TSQLiteStatement Prepare(const String& Sql, const String& Shown) const;
    TSQLiteStatement Prepare(const String& Sql) const { return Prepare(Sql, Sql); }
    // As Prepare, but the statement goes back to the connection when it is done and the next
    // PrepareKept of the same text takes it again, reset and unbound: preparing costs as much as
    // reading a screen of rows. A change of the schema lets go of the kept statements, whose
    // columns would tell the old one. Every statement must be done before the connection closes.
    TSQLiteStatement PrepareKept(const String& Sql, const String& Shown) const;
    TSQLiteStatement PrepareKept(const String& Sql) const { return PrepareKept(Sql, Sql); }
    int Changes() const;
    // The id of the row the last insert on this connection made, whoever else writes the file.
    std::int64_t LastInsertRowId() const;
    sqlite3* Handle() const { return FHandle; }

    // Opens an existing database file only to read it: nothing is created, converted or written.
    // Raises EDatabaseError when there is no such file or it cannot be opened.
    static std::unique_ptr<TSQLiteDatabase> OpenReadOnly(const String& Path);

private:
    friend class TSQLiteStatement;
    TSQLiteDatabase();
    void Keep(sqlite3_stmt* Handle, std::int64_t Schema) const;
    // SQLite's call after each commit of the connection, in place of its own checkpoint hook.
    static int LogCommitted(void* Database, sqlite3* Db, const char* Name, int Frames);
    std::int64_t SchemaVersion() const noexcept;
    void ForgetKept() const;
    // Copies the file at Path and its log into FPrivateCopy; answers the copy's path.
    String PrivateCopyOf(const String& Path);
    // True when the log beside the open file holds more than its header.
    bool LogHoldsPages() const;

    sqlite3* FHandle = nullptr;
    String FPath;
    std::unique_ptr<TPrivateCopyFolder> FPrivateCopy;  // removed once the handle is closed
    TDatabaseLocation FReadOnlyCause;                  // its path empty where nothing keeps it from writing
    bool FCreated = false;
    bool FCheckpointOnClose = true;
    int FBusyTimeout = 0;
    mutable int FLogFrames = 0;     // the log's length, in pages, after this connection's last commit
    mutable int FLogRestartAt = 0;  // the length from which RestartLog is tried again
    // The kept statements, the least recently done first, with the schema version of each.
    mutable std::vector<std::pair<sqlite3_stmt*, std::int64_t>> FKept;
    mutable sqlite3_stmt* FSchemaVersion = nullptr;
};

// What SQLite keeps beside a database file while it is open or written: the log, the log's index
// and the rollback journal, named after the file.
inline constexpr std::initializer_list<const char*> CompanionSuffixes = {"-wal", "-shm", "-journal"};

// The first of the database file at Path and the log and index SQLite keeps beside it, those of
// them that exist, that the process may not write; empty when it may write them all. Its folder
// aside.
String UnwritableDatabaseFile(const String& Path);
// The journal mode a database file keeps in its header: "delete" for a rollback journal, "wal"
// for a log; a new file's "wal" for a missing file or one that cannot be read as a database.
String JournalModeOfFile(const String& Path);

// Copies the main database of Source, as one consistent snapshot taken while Source stays open
// and in use, into the missing or empty file Target through SQLite's online backup. The copy
// keeps a rollback journal, so it is one self-contained file. Raises EDatabaseError naming the
// side that failed as the user knows it: SourceShown when Source cannot be read (not a database,
// damaged, locked), TargetShown otherwise. Target may then hold a partial copy, which the caller
// removes.
void BackupDatabase(sqlite3* Source, const String& Target, const String& SourceShown, const String& TargetShown);
// Takes the database file at Path from every other connection, in this process or another, so
// that it can be replaced, and keeps it from them until it goes. Taking it writes to the file:
// its exclusive lock is taken and kept, a log or hot journal a crash left is played into it, the
// file is turned to a rollback journal and its log removed, and the log's index and the journal
// are removed too, so that nothing SQLite kept beside the old file is read with the new one. A
// file that cannot be read as a database has no connection to hold it: only its companions go.
// Raises EDatabaseError, the file's records as they were, when another connection holds the
// file (one that has it open in WAL mode, or reads or writes it), when a companion cannot be
// removed, or when SQLite fails otherwise, so that no holder can be ruled out.
class TReplacementHold {
public:
    explicit TReplacementHold(const String& Path);
    TReplacementHold(const TReplacementHold&) = delete;
    TReplacementHold& operator=(const TReplacementHold&) = delete;
    ~TReplacementHold();

private:
    void Take();
    // Removes the companions of the file with Suffixes; raises for one still there.
    void Remove(std::initializer_list<const char*> Suffixes) const;

    String FPath;
    sqlite3* FProbe = nullptr;  // in exclusive locking mode, its lock held
};
