// Statements and database files on the SQLite C API:
// - engine failures: their reason in Chinese (EngineReason), what they say of the file
//   (EngineFault), the errors raised (StatementError);
// - the pinyin collation and the currency_total aggregate every connection has;
// - file inspection through SQLite's own file layer (TEngineFile, ReadHead, InspectFile);
// - TSQLiteStatement: binding, stepping, reading columns;
// - TSQLiteDatabase: opening (read-only where the files cannot be written, a private copy of a
//   file and its log, made in blocks in the temporary folder, where SQLite would make the log's
//   index beside them), closing without copying another program's log into its file, the quick
//   check, kept statements;
// - the upkeep of the write-ahead log: SQLite's checkpoint after a commit, and its restart once
//   the lists let their snapshots go.
#include "platform/ado/SQLite.h"

#include "platform/core/Collation.h"
#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/data/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

void StatementError(const String& Reason, const String& Statement, TDatabaseFault Fault)
{
    DatabaseFileError(QStringLiteral("%1 [SQL: %2]").arg(Reason, Statement), Fault);
}

namespace {

String Utf8(const char* Text) { return String::fromUtf8(Text); }

// Raises the last failure on Db, for Statement.
[[noreturn]] void EngineError(sqlite3* Db, const String& Statement)
{
    StatementError(EngineReason(Db), Statement, EngineFault(Db));
}

// A write the full disk (or the user's quota or file-size limit) refused reaches SQLite as a
// read or write error.
bool IsDiskFull(int SystemError) { return SystemError == ENOSPC || SystemError == EDQUOT || SystemError == EFBIG; }

bool IsAccessDenied(int SystemError) { return SystemError == EACCES || SystemError == EPERM || SystemError == EROFS; }

// What a failure with the system's error number Error says of the file or folder it met.
TDatabaseFault SystemFault(int Error)
{
    if (IsDiskFull(Error))
        return TDatabaseFault::DiskFull;
    return IsAccessDenied(Error) ? TDatabaseFault::AccessDenied : TDatabaseFault::DiskError;
}

}  // namespace

TDatabaseFault EngineFault(int Code, int SystemError)
{
    switch (Code & 0xff) {
    case SQLITE_FULL:
        return TDatabaseFault::DiskFull;
    case SQLITE_IOERR:
        return SystemFault(SystemError);
    case SQLITE_CANTOPEN:
        return IsAccessDenied(SystemError) ? TDatabaseFault::AccessDenied : TDatabaseFault::DiskError;
    case SQLITE_READONLY:
        return Code == SQLITE_READONLY_DBMOVED ? TDatabaseFault::Moved : TDatabaseFault::AccessDenied;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return TDatabaseFault::AccessDenied;
    case SQLITE_BUSY:
        return TDatabaseFault::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return TDatabaseFault::Damaged;
    case SQLITE_ERROR:
        // A table, column, function or collation a statement names is missing, or a value is out
        // of its range; a lost read snapshot is no fault of the file.
        return Code == SQLITE_ERROR || Code == SQLITE_ERROR_MISSING_COLLSEQ ? TDatabaseFault::SchemaMismatch
                                                                          : TDatabaseFault::Unknown;
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
        return TDatabaseFault::SchemaMismatch;
    default:
        // SQLITE_LOCKED among them: a lock this program's own connection holds, no other program's.
        return TDatabaseFault::Unknown;
    }
}

TDatabaseFault EngineFault(sqlite3* Db)
{
    return Db ? EngineFault(sqlite3_extended_errcode(Db), sqlite3_system_errno(Db)) : TDatabaseFault::Unknown;
}

String EngineReason(int Code, int SystemError, const String& EngineText)
{
    switch (Code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("数据库或磁盘已满");
    case SQLITE_IOERR:
        if (IsDiskFull(SystemError))
            return QStringLiteral("数据库或磁盘已满");
        return QStringLiteral("磁盘读写错误");
    case SQLITE_READONLY:
        if (Code == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("数据库文件在打开后被移走、替换或删除，不能写入");
        return QStringLiteral("数据库是只读的，不能写入");
    case SQLITE_BUSY:
        return QStringLiteral("数据库正被其他程序使用，请稍后再试");
    case SQLITE_LOCKED:
        return QStringLiteral("数据库表已被锁定");
    case SQLITE_NOTADB:
        return QStringLiteral("文件不是数据库");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有访问数据库文件的权限");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    case SQLITE_TOOBIG:
        return QStringLiteral("数据太大");
    default:
        // The rest name what in the statement failed (a column, a constraint, a function).
        return EngineText;
    }
}

String EngineReason(sqlite3* Db)
{
    if (!Db)
        return EngineReason(SQLITE_NOMEM, 0, QString());
    return EngineReason(sqlite3_extended_errcode(Db), sqlite3_system_errno(Db), Utf8(sqlite3_errmsg(Db)));
}

namespace {

// The system's one text order (Collation.h), case-insensitive like the rest of Jet's text
// comparisons. SQLite hands over aligned UTF-16, which is compared where it lies.
int PinyinCompare(void*, int Length1, const void* Text1, int Length2, const void* Text2)
{
    const String S1 = String::fromRawData(static_cast<const QChar*>(Text1), Length1 / 2);
    const String S2 = String::fromRawData(static_cast<const QChar*>(Text2), Length2 / 2);
    return CollateCompare(S1, S2, TCaseSensitivity::Insensitive);
}

// What a stored number adds to currency_total, in Currency units: false for a value beyond
// Currency's range. Integers up to 2^53 convert to floating point exactly, so theirs is a product.
bool CurrencyUnits(sqlite3_value* Value, int Type, std::int64_t& Units)
{
    constexpr std::int64_t ExactInteger = std::int64_t(1) << 53;
    if (Type == SQLITE_INTEGER) {
        const std::int64_t integer = sqlite3_value_int64(Value);
        if (integer > -ExactInteger && integer < ExactInteger)
            return !__builtin_mul_overflow(integer, Currency::Scale, &Units);
    }
    Currency units;
    if (!Currency::TryFromDouble(sqlite3_value_double(Value), units))
        return false;
    Units = units.Raw();
    return true;
}

// currency_total(x): the sum of x's values in Currency units, each rounded to 1/10000 half to
// even as a field's value converts (Currency::FromDouble of its floating-point value), so the sum
// is exact to the last unit, and the count of the values that are not Null: both in one step per
// row, where a count(x) beside a sum would cost the scan about as much again. A text or a blob,
// or a value or sum beyond Currency's range, fails the statement: only visiting the values can
// tell what they add.
void CurrencyTotalStep(sqlite3_context* Context, int, sqlite3_value** Values)
{
    const int type = sqlite3_value_type(Values[0]);
    if (type == SQLITE_NULL)
        return;
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        sqlite3_result_error(Context, "currency_total: a value is no number", -1);
        return;
    }
    auto* total = static_cast<TSQLiteCurrencyTotal*>(sqlite3_aggregate_context(Context, sizeof(TSQLiteCurrencyTotal)));
    std::int64_t units = 0;
    if (total == nullptr)
        sqlite3_result_error_nomem(Context);
    else if (!CurrencyUnits(Values[0], type, units) || __builtin_add_overflow(total->Units, units, &total->Units))
        sqlite3_result_error(Context, "currency_total: out of Currency's range", -1);
    else
        ++total->NotNull;
}

// The total as the blob ColumnCurrencyTotal reads back.
void CurrencyTotalFinal(sqlite3_context* Context)
{
    const auto* kept = static_cast<const TSQLiteCurrencyTotal*>(sqlite3_aggregate_context(Context, 0));
    const TSQLiteCurrencyTotal total = kept ? *kept : TSQLiteCurrencyTotal{};
    sqlite3_result_blob(Context, &total, sizeof total, SQLITE_TRANSIENT);
}

// A file read through SQLite's own file layer. Closing a descriptor of the file opened beside
// SQLite's would drop every lock this process holds on it, those of its open connections too:
// another program closing the file would then take itself for its last user, fold the
// write-ahead log into the file and delete the log these connections still write to. SQLite
// keeps its descriptor open until its connections on the file let go of their locks. Failures
// raise EDatabaseError naming the file.
class TEngineFile {
public:
    explicit TEngineFile(const String& Path) : FPath(Path)
    {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        QByteArray fullPath(vfs->mxPathname + 1, '\0');
        if (const int code = vfs->xFullPathname(vfs, Path.toUtf8().constData(), int(fullPath.size()), fullPath.data()))
            Fail(code, errno);
        // The name a database file has when SQLite itself hands it to its file layer.
        FName = sqlite3_create_filename(fullPath.constData(), "", "", 0, nullptr);
        FStorage.resize(size_t(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
        FFile = reinterpret_cast<sqlite3_file*>(FStorage.data());
        const int code = vfs->xOpen(vfs, FName, FFile, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, nullptr);
        if (code != SQLITE_OK) {
            const int error = errno;
            Release();
            Fail(code, error);
        }
    }
    TEngineFile(const TEngineFile&) = delete;
    TEngineFile& operator=(const TEngineFile&) = delete;
    ~TEngineFile() { Release(); }

    sqlite3_int64 Size() const
    {
        sqlite3_int64 length = 0;
        if (const int code = FFile->pMethods->xFileSize(FFile, &length))
            Fail(code, errno);
        return length;
    }

    // Size bytes at Offset; those past the end of the file read as zeros.
    void Read(char* Data, int Size, sqlite3_int64 Offset) const
    {
        const int code = FFile->pMethods->xRead(FFile, Data, Size, Offset);
        if (code != SQLITE_OK && code != SQLITE_IOERR_SHORT_READ)
            Fail(code, errno);
    }

private:
    [[noreturn]] void Fail(int Code, int SystemError) const
    {
        DatabaseFileError(QStringLiteral("无法读取数据库文件“%1”：%2")
                              .arg(FPath, EngineReason(Code, SystemError, Utf8(sqlite3_errstr(Code)))),
                          EngineFault(Code, SystemError));
    }

    void Release()
    {
        if (FFile != nullptr && FFile->pMethods != nullptr)
            FFile->pMethods->xClose(FFile);
        FFile = nullptr;
        sqlite3_free_filename(FName);
        FName = nullptr;
    }

    String FPath;
    decltype(sqlite3_create_filename("", "", "", 0, nullptr)) FName = nullptr;
    std::vector<std::max_align_t> FStorage;
    sqlite3_file* FFile = nullptr;
};

// The first Size bytes of the file at Path, fewer where it is shorter.
QByteArray ReadHead(const String& Path, int Size)
{
    const TEngineFile file(Path);
    QByteArray head(int(std::min<sqlite3_int64>(file.Size(), Size)), '\0');
    if (!head.isEmpty())
        file.Read(head.data(), int(head.size()), 0);
    return head;
}

// What the first bytes of an existing file say it is.
enum class TFileKind { Empty, SQLite, SQLiteWal, Jet, Other };

TFileKind InspectFile(const String& Path)
{
    const QByteArray head = ReadHead(Path, 32);
    if (head.isEmpty())
        return TFileKind::Empty;
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return head.size() > 18 && head[18] == 2 ? TFileKind::SQLiteWal : TFileKind::SQLite;
    const QByteArray signature = head.mid(4, 15);
    if (signature == "Standard Jet DB" || signature == "Standard ACE DB")
        return TFileKind::Jet;
    return TFileKind::Other;
}

}  // namespace

// --- TSQLiteStatement --------------------------------------------------------------------

TSQLiteStatement::TSQLiteStatement(sqlite3* Db, const String& Sql, const String& Shown) : FShown(Shown)
{
    const QByteArray text = Sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(Db, text.constData(), int(text.size()), &FHandle, &tail) != SQLITE_OK)
        EngineError(Db, FShown);
    if (!FHandle)
        StatementError(QStringLiteral("Empty statement"), FShown);
    // Measured to the end of the text, not to a NUL: SQLite stops reading at one.
    if (!String::fromUtf8(tail, text.constEnd() - tail).trimmed().isEmpty()) {
        Release();
        StatementError(QStringLiteral("Characters found after end of SQL statement."), FShown);
    }
}

TSQLiteStatement::TSQLiteStatement(sqlite3_stmt* Handle, const String& Shown, const TSQLiteDatabase* Keeper,
                                   std::int64_t Schema)
    : FHandle(Handle), FShown(Shown), FKeeper(Keeper), FSchema(Schema)
{
}

TSQLiteStatement::TSQLiteStatement(TSQLiteStatement&& Other) noexcept
    : FHandle(std::exchange(Other.FHandle, nullptr)), FShown(std::move(Other.FShown)),
      FKeeper(std::exchange(Other.FKeeper, nullptr)), FSchema(Other.FSchema)
{
}

TSQLiteStatement& TSQLiteStatement::operator=(TSQLiteStatement&& Other) noexcept
{
    if (this != &Other) {
        Release();
        FHandle = std::exchange(Other.FHandle, nullptr);
        FShown = std::move(Other.FShown);
        FKeeper = std::exchange(Other.FKeeper, nullptr);
        FSchema = Other.FSchema;
    }
    return *this;
}

TSQLiteStatement::~TSQLiteStatement() { Release(); }

void TSQLiteStatement::Release()
{
    if (FKeeper != nullptr && FHandle != nullptr)
        FKeeper->Keep(FHandle, FSchema);
    else
        sqlite3_finalize(FHandle);
    FHandle = nullptr;
    FKeeper = nullptr;
}

void TSQLiteStatement::Check(int Code) const
{
    if (Code != SQLITE_OK)
        EngineError(sqlite3_db_handle(FHandle), FShown);
}

int TSQLiteStatement::ParameterCount() const { return sqlite3_bind_parameter_count(FHandle); }

String TSQLiteStatement::ParameterName(int Index) const { return Utf8(sqlite3_bind_parameter_name(FHandle, Index)); }

void TSQLiteStatement::BindNull(int Index) { Check(sqlite3_bind_null(FHandle, Index)); }

void TSQLiteStatement::BindInt64(int Index, std::int64_t Value)
{
    Check(sqlite3_bind_int64(FHandle, Index, Value));
}

void TSQLiteStatement::BindDouble(int Index, double Value) { Check(sqlite3_bind_double(FHandle, Index, Value)); }

void TSQLiteStatement::BindText(int Index, const String& Value)
{
    // A null QString still binds as empty text: the database never stores NULL for ''.
    static const char16_t empty = 0;
    const void* text = Value.isNull() ? static_cast<const void*>(&empty) : Value.utf16();
    Check(sqlite3_bind_text16(FHandle, Index, text, int(Value.size() * 2), SQLITE_TRANSIENT));
}

void TSQLiteStatement::BindBlob(int Index, const QByteArray& Value)
{
    Check(sqlite3_bind_blob(FHandle, Index, Value.constData(), int(Value.size()), SQLITE_TRANSIENT));
}

bool TSQLiteStatement::Step()
{
    const int code = sqlite3_step(FHandle);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    sqlite3* db = sqlite3_db_handle(FHandle);
    const String reason = EngineReason(db);
    const TDatabaseFault fault = EngineFault(db);
    sqlite3_reset(FHandle);
    StatementError(reason, FShown, fault);
}

int TSQLiteStatement::Execute()
{
    while (Step()) {
    }
    return ReadOnly() ? 0 : sqlite3_changes(sqlite3_db_handle(FHandle));
}

void TSQLiteStatement::Reset()
{
    sqlite3_reset(FHandle);
    sqlite3_clear_bindings(FHandle);
}

bool TSQLiteStatement::ReadOnly() const { return sqlite3_stmt_readonly(FHandle) != 0; }

int TSQLiteStatement::ColumnCount() const { return sqlite3_column_count(FHandle); }

String TSQLiteStatement::ColumnName(int Column) const { return Utf8(sqlite3_column_name(FHandle, Column)); }

String TSQLiteStatement::DeclaredType(int Column) const { return Utf8(sqlite3_column_decltype(FHandle, Column)); }

String TSQLiteStatement::TableName(int Column) const { return Utf8(sqlite3_column_table_name(FHandle, Column)); }

int TSQLiteStatement::ColumnType(int Column) const { return sqlite3_column_type(FHandle, Column); }

std::int64_t TSQLiteStatement::ColumnInt64(int Column) const { return sqlite3_column_int64(FHandle, Column); }

double TSQLiteStatement::ColumnDouble(int Column) const { return sqlite3_column_double(FHandle, Column); }

// Read as UTF-8, the encoding the files are made with: the toolkit's decoder is faster than
// SQLite's conversion to UTF-16.
String TSQLiteStatement::ColumnText(int Column) const { return String::fromUtf8(ColumnUtf8(Column)); }

QByteArrayView TSQLiteStatement::ColumnUtf8(int Column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FHandle, Column));
    return QByteArrayView(text, sqlite3_column_bytes(FHandle, Column));
}

QByteArray TSQLiteStatement::ColumnBlob(int Column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(FHandle, Column));
    return QByteArray(data, sqlite3_column_bytes(FHandle, Column));
}

TSQLiteCurrencyTotal TSQLiteStatement::ColumnCurrencyTotal(int Column) const
{
    TSQLiteCurrencyTotal total;
    if (sqlite3_column_bytes(FHandle, Column) == int(sizeof total))
        std::memcpy(&total, sqlite3_column_blob(FHandle, Column), sizeof total);
    return total;
}

// --- TSQLiteDatabase ---------------------------------------------------------------------

namespace {

// The process's own rights decide, as they decide the open itself.
bool CanWrite(const String& Path)
{
    return faccessat(AT_FDCWD, QFile::encodeName(Path).constData(), W_OK, AT_EACCESS) == 0;
}

// A file that is there and that the process may not write.
bool ExistsUnwritable(const String& File) { return QFileInfo::exists(File) && !CanWrite(File); }

// The log of a WAL file and the log's index, which SQLite keeps beside it while it is open.
constexpr const char* LogSuffixes[] = {"-wal", "-shm"};

// SQLite makes a WAL file's log and index with the file's mode, so those a read-only open made
// are read-only too: once the file is writable again they would fail every write. Given the
// file's mode, they serve again, their contents as they were.
void MakeLogWritable(const String& Path)
{
    for (const char* suffix : LogSuffixes) {
        const String companion = Path + QLatin1String(suffix);
        if (ExistsUnwritable(companion))
            QFile::setPermissions(companion, QFile::permissions(Path));
    }
}

// Reading a WAL file takes its log and the log's index beside it, which SQLite makes where they
// are missing. A writer keeps both while it is at work, so without both the file is read as it
// stands.
bool LogInUse(const String& Path)
{
    return std::ranges::all_of(LogSuffixes, [&Path](const char* Suffix) { return QFileInfo::exists(Path + QLatin1String(Suffix)); });
}

// The length of a WAL file's header: a log no longer than this holds no page.
constexpr int LogHeaderSize = 32;

// The header of a WAL file's log, empty without one: a writer that starts the log over, once
// every page of it is in the file, gives it a new one.
QByteArray LogHeader(const String& LogPath)
{
    QFile log(LogPath);
    return log.open(QIODevice::ReadOnly) ? log.read(LogHeaderSize) : QByteArray();
}

// A copy is read and written in blocks of this size, never held in memory whole.
constexpr int CopyBlockSize = 1 << 20;

String SystemReason(int Error)
{
    if (IsDiskFull(Error))
        return QStringLiteral("磁盘已满");
    if (IsAccessDenied(Error))
        return QStringLiteral("没有写入权限");
    return String::fromLocal8Bit(std::strerror(Error));
}

}  // namespace

// A folder of the process's own in the system's temporary folder, where a read-only database file
// and its log are copied to be read; removed with the copies when it goes. A failure to make it
// or write there names the temporary folder and the database file, Original, being copied.
class TPrivateCopyFolder {
public:
    explicit TPrivateCopyFolder(const String& Original) : FOriginal(Original), FTemporary(QDir::tempPath())
    {
        QByteArray name = QFile::encodeName(QDir(FTemporary).filePath(QStringLiteral("vellomar-XXXXXX")));
        if (::mkdtemp(name.data()) == nullptr)
            Fail(errno);
        FPath = QFile::decodeName(name);
    }
    TPrivateCopyFolder(const TPrivateCopyFolder&) = delete;
    TPrivateCopyFolder& operator=(const TPrivateCopyFolder&) = delete;
    ~TPrivateCopyFolder() { QDir(FPath).removeRecursively(); }

    String FilePath(const String& Name) const { return QDir(FPath).filePath(Name); }

    [[noreturn]] void Fail(int Error) const
    {
        DatabaseFileError(QStringLiteral("无法把数据库文件“%1”复制到临时文件夹“%2”：%3").arg(FOriginal, FTemporary, SystemReason(Error)),
                          SystemFault(Error), {TDatabasePlace::TemporaryFolder, FTemporary});
    }

private:
    String FOriginal;
    String FTemporary;
    String FPath;
};

namespace {

// A new file in a private copy folder, written block by block.
class TCopyFile {
public:
    TCopyFile(const TPrivateCopyFolder& Folder, const String& Name) : FFolder(Folder)
    {
        FHandle = ::open(QFile::encodeName(Folder.FilePath(Name)).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (FHandle < 0)
            Folder.Fail(errno);
    }
    TCopyFile(const TCopyFile&) = delete;
    TCopyFile& operator=(const TCopyFile&) = delete;
    ~TCopyFile()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }

    void Write(const QByteArray& Block) const
    {
        for (qsizetype written = 0; written < Block.size();) {
            const ssize_t done = ::write(FHandle, Block.constData() + written, size_t(Block.size() - written));
            if (done < 0 && errno != EINTR)
                FFolder.Fail(errno);
            written += std::max<ssize_t>(done, 0);
        }
    }

    // A full disk may be told only as the file is closed.
    void Close()
    {
        const int handle = std::exchange(FHandle, -1);
        if (::close(handle) != 0)
            FFolder.Fail(errno);
    }

private:
    const TPrivateCopyFolder& FFolder;
    int FHandle = -1;
};

}  // namespace

String UnwritableDatabaseFile(const String& Path)
{
    if (ExistsUnwritable(Path))
        return Path;
    for (const char* suffix : LogSuffixes)
        if (ExistsUnwritable(Path + QLatin1String(suffix)))
            return Path + QLatin1String(suffix);
    return String();
}

String JournalModeOfFile(const String& Path)
{
    try {
        return InspectFile(Path) == TFileKind::SQLite ? QStringLiteral("delete") : QStringLiteral("wal");
    } catch (const EDatabaseError&) {
        return QStringLiteral("wal");
    }
}

TSQLiteDatabase::TSQLiteDatabase(const String& Path) : FPath(Path)
{
    int flags = SQLITE_OPEN_READWRITE;
    QByteArray name = Path.toUtf8();
    if (!QFileInfo::exists(Path)) {
        flags |= SQLITE_OPEN_CREATE;
        FCreated = true;
    } else {
        const TFileKind kind = InspectFile(Path);
        switch (kind) {
        case TFileKind::Empty:
            FCreated = true;
            break;
        case TFileKind::SQLite:
        case TFileKind::SQLiteWal: {
            // A database is written through the file and the journal or log beside it.
            const String folder = QFileInfo(Path).absolutePath();
            const bool folderWritable = CanWrite(folder);
            if (folderWritable && CanWrite(Path))
                MakeLogWritable(Path);
            if (const String unwritable = UnwritableDatabaseFile(Path); !unwritable.isEmpty())
                FReadOnlyCause = {unwritable == Path ? TDatabasePlace::File : TDatabasePlace::Companion, unwritable};
            else if (!folderWritable)
                FReadOnlyCause = {TDatabasePlace::Folder, folder};
            if (!FReadOnlyCause.Path.isEmpty())
                flags = SQLITE_OPEN_READONLY;
            // Opened read-only, nothing is made beside the file: SQLite would make the log's
            // index, as this user's, where another user's program then could not write it.
            if (kind == TFileKind::SQLiteWal && flags == SQLITE_OPEN_READONLY && !LogInUse(Path)) {
                if (QFileInfo::exists(Path + QStringLiteral("-wal"))) {
                    name = PrivateCopyOf(Path).toUtf8();
                } else {
                    name = QUrl::fromLocalFile(Path).toEncoded() + "?immutable=1";
                    flags |= SQLITE_OPEN_URI;
                }
            }
            break;
        }
        case TFileKind::Jet:
            DatabaseFileError(QStringLiteral("“%1”是 Jet (Microsoft Access) 数据库文件，本程序无法打开，请先将其转换为 SQLite 数据库。").arg(Path),
                              TDatabaseFault::Foreign);
        case TFileKind::Other:
            DatabaseFileError(QStringLiteral("“%1”不是数据库文件。").arg(Path), TDatabaseFault::Damaged);
        }
    }
    if (sqlite3_open_v2(name.constData(), &FHandle, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const String reason = EngineReason(FHandle);
        // SQLite tries a file it could not create once more to read it, and keeps the errno of
        // that try: a folder that takes no new file is told as what it is.
        const bool denied = (flags & SQLITE_OPEN_CREATE) != 0 && !CanWrite(QFileInfo(Path).absolutePath());
        const TDatabaseFault fault = denied ? TDatabaseFault::AccessDenied : EngineFault(FHandle);
        sqlite3_close(FHandle);
        DatabaseFileError(QStringLiteral("无法打开“%1”：%2").arg(Path, reason), fault);
    }
    sqlite3_extended_result_codes(FHandle, 1);
    sqlite3_wal_hook(FHandle, LogCommitted, this);
    sqlite3_create_collation_v2(FHandle, "PINYIN", SQLITE_UTF16_ALIGNED, nullptr, PinyinCompare, nullptr);
    sqlite3_create_function_v2(FHandle, "currency_total", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               CurrencyTotalStep, CurrencyTotalFinal, nullptr);
    if (!FCreated)
        return;
    try {
        // WAL lets another process read while a registration writes; the file keeps the mode.
        ExecuteScript(QStringLiteral("PRAGMA journal_mode=WAL"));
    } catch (...) {
        sqlite3_close(FHandle);
        throw;
    }
}

TSQLiteDatabase::TSQLiteDatabase() = default;

TSQLiteDatabase::~TSQLiteDatabase()
{
    ForgetKept();
    sqlite3_finalize(FSchemaVersion);
    // The last connection on a file copies its log into it as it closes: a log that holds pages
    // is left as it lies where that is not wanted. One without, as opening a file makes it, goes
    // with its index; copying it writes nothing to the file.
    if (!FCheckpointOnClose && LogHoldsPages())
        sqlite3_db_config(FHandle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(FHandle);
}

bool TSQLiteDatabase::LogHoldsPages() const
{
    const char* file = sqlite3_db_filename(FHandle, "main");
    return file != nullptr && *file != '\0' && QFileInfo(String::fromUtf8(sqlite3_filename_wal(file))).size() > LogHeaderSize;
}

TDatabaseLocation TSQLiteDatabase::ReadOnlyCause() const
{
    return FReadOnlyCause.Path.isEmpty() ? TDatabaseLocation{TDatabasePlace::File, FPath} : FReadOnlyCause;
}

bool TSQLiteDatabase::StructureIsSound() const
{
    TSQLiteStatement check = Prepare(QStringLiteral("PRAGMA quick_check"));
    return check.Step() && check.ColumnText(0) == QStringLiteral("ok");
}

String TSQLiteDatabase::PrivateCopyOf(const String& Path)
{
    FPrivateCopy = std::make_unique<TPrivateCopyFolder>(Path);
    const String name = QFileInfo(Path).fileName();
    const String log = Path + QStringLiteral("-wal");
    QByteArray block;
    // Pages a writer folds from the log into the file while it is copied are in the log copied
    // after it, unless the writer starts the log over meanwhile, which changes the log's header.
    constexpr int Attempts = 3;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QByteArray header = LogHeader(log);
        {
            const TEngineFile database(Path);
            TCopyFile copy(*FPrivateCopy, name);
            const sqlite3_int64 size = database.Size();
            for (sqlite3_int64 offset = 0; offset < size; offset += CopyBlockSize) {
                block.resize(int(std::min<sqlite3_int64>(CopyBlockSize, size - offset)));
                database.Read(block.data(), int(block.size()), offset);
                copy.Write(block);
            }
            copy.Close();
        }
        TCopyFile logCopy(*FPrivateCopy, name + QStringLiteral("-wal"));
        QFile logFile(log);
        bool sameLog = true;
        if (logFile.open(QIODevice::ReadOnly))
            for (bool first = true; sameLog && !(block = logFile.read(CopyBlockSize)).isEmpty(); first = false) {
                sameLog = !first || block.startsWith(header);
                logCopy.Write(block);
            }
        logCopy.Close();
        if (sameLog && LogHeader(log) == header)
            return FPrivateCopy->FilePath(name);
    }
    DatabaseFileError(QStringLiteral("无法读取数据库文件“%1”：数据库正被其他程序使用，请稍后再试").arg(Path), TDatabaseFault::Busy);
}

bool TSQLiteDatabase::ReadOnly() const { return sqlite3_db_readonly(FHandle, "main") == 1; }

void TSQLiteDatabase::SetBusyTimeout(int Milliseconds)
{
    FBusyTimeout = Milliseconds;
    sqlite3_busy_timeout(FHandle, Milliseconds);
}

namespace {

// SQLite's own threshold, in pages: a commit that leaves the log this long copies it back into
// the file.
constexpr int LogCheckpointFrames = 1000;

}  // namespace

int TSQLiteDatabase::LogCommitted(void* Database, sqlite3* Db, const char* Name, int Frames)
{
    auto* database = static_cast<TSQLiteDatabase*>(Database);
    // A log shorter than before began anew since: the next restart is due at the threshold.
    if (Frames < database->FLogFrames)
        database->FLogRestartAt = 0;
    database->FLogFrames = Frames;
    if (Frames >= LogCheckpointFrames)
        sqlite3_wal_checkpoint(Db, Name);
    return SQLITE_OK;
}

bool TSQLiteDatabase::LogWantsRestart() const
{
    return FLogFrames >= std::max(LogCheckpointFrames, FLogRestartAt);
}

void TSQLiteDatabase::RestartLog() const
{
    // The window waits for nothing here: another program's reader or writer only puts it off.
    sqlite3_busy_timeout(FHandle, 0);
    int logFrames = 0;
    const bool restarted =
        sqlite3_wal_checkpoint_v2(FHandle, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(FHandle, FBusyTimeout);
    // Tried again once the log has grown by another threshold, not at every list opened meanwhile.
    FLogRestartAt = restarted ? 0 : std::max(FLogFrames, logFrames) + LogCheckpointFrames;
    if (restarted)
        FLogFrames = 0;
}

void TSQLiteDatabase::ExecuteScript(const String& Sql)
{
    // SQLite would run the statements before a NUL and silently skip the rest.
    if (Sql.contains(QChar(u'\0')))
        StatementError(QStringLiteral("Characters found after end of SQL statement."), Sql);
    if (sqlite3_exec(FHandle, Sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        EngineError(FHandle, Sql);
}

TSQLiteStatement TSQLiteDatabase::Prepare(const String& Sql, const String& Shown) const
{
    return TSQLiteStatement(FHandle, Sql, Shown);
}

TSQLiteStatement TSQLiteDatabase::PrepareKept(const String& Sql, const String& Shown) const
{
    const std::int64_t schema = SchemaVersion();
    if (!FKept.empty() && FKept.back().second != schema)
        ForgetKept();
    const QByteArray text = Sql.toUtf8();
    const std::string_view wanted(text.constData(), size_t(text.size()));
    for (auto kept = FKept.rbegin(); kept != FKept.rend(); ++kept)
        if (sqlite3_sql(kept->first) == wanted && kept->second == schema) {
            sqlite3_stmt* handle = kept->first;
            FKept.erase(std::next(kept).base());
            return TSQLiteStatement(handle, Shown, this, schema);
        }
    TSQLiteStatement statement(FHandle, Sql, Shown);
    statement.FKeeper = this;
    statement.FSchema = schema;
    return statement;
}

void TSQLiteDatabase::Keep(sqlite3_stmt* Handle, std::int64_t Schema) const
{
    // A few pages' statements: the openings of a page's list and its totals, its insert.
    constexpr size_t Kept = 32;
    sqlite3_reset(Handle);
    sqlite3_clear_bindings(Handle);
    // Kept with the version it was prepared under; PrepareKept takes only those of the current one.
    if (Schema < 0) {
        sqlite3_finalize(Handle);
        return;
    }
    FKept.emplace_back(Handle, Schema);
    if (FKept.size() > Kept) {
        sqlite3_finalize(FKept.front().first);
        FKept.erase(FKept.begin());
    }
}

// Read by a statement of its own, never kept: it is what tells whether the kept ones are current.
// -1 when it cannot be read, which no kept statement matches.
std::int64_t TSQLiteDatabase::SchemaVersion() const noexcept
{
    if (FSchemaVersion == nullptr && sqlite3_prepare_v2(FHandle, "PRAGMA schema_version", -1, &FSchemaVersion, nullptr) != SQLITE_OK)
        return -1;
    const bool read = sqlite3_step(FSchemaVersion) == SQLITE_ROW;
    const std::int64_t version = read ? sqlite3_column_int64(FSchemaVersion, 0) : -1;
    sqlite3_reset(FSchemaVersion);
    return version;
}

void TSQLiteDatabase::ForgetKept() const
{
    for (const auto& [handle, schema] : FKept)
        sqlite3_finalize(handle);
    FKept.clear();
}

int TSQLiteDatabase::Changes() const { return sqlite3_changes(FHandle); }

std::int64_t TSQLiteDatabase::LastInsertRowId() const { return sqlite3_last_insert_rowid(FHandle); }
