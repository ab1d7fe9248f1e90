// Copies of a database taken while it is open, read-only opening of a file that is only to be
// looked at or copied, and taking a file that is to be replaced from every other connection.
#include "platform/ado/SQLite.h"

#include "platform/data/DatabaseError.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace {

// Closes a handle of this file when it goes out of scope.
struct THandleCloser {
    sqlite3*& Handle;
    ~THandleCloser() { sqlite3_close(Handle); }
};

}  // namespace

std::unique_ptr<TSQLiteDatabase> TSQLiteDatabase::OpenReadOnly(const String& Path)
{
    if (!QFileInfo(Path).isFile())
        DatabaseError(QStringLiteral("“%1”不是一个文件。").arg(Path));
    // Without a log beside it, the file is read as it lies: SQLite would otherwise make a log
    // and its index beside a file that names one, and leave them there.
    const bool logBeside = QFileInfo::exists(Path + QStringLiteral("-wal"));
    const QByteArray name = logBeside ? Path.toUtf8() : QUrl::fromLocalFile(Path).toEncoded() + "?immutable=1";
    std::unique_ptr<TSQLiteDatabase> database(new TSQLiteDatabase);
    if (sqlite3_open_v2(name.constData(), &database->FHandle,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (logBeside ? 0 : SQLITE_OPEN_URI), nullptr) != SQLITE_OK)
        DatabaseError(QStringLiteral("无法打开文件“%1”：%2").arg(Path, EngineReason(database->FHandle)));
    sqlite3_extended_result_codes(database->FHandle, 1);
    return database;
}

namespace {

// Codes a backup step answers for what it read: the source file's contents or another
// program's lock on it. The target is a new file of the copy's own, so nothing else there is read.
bool IsReadFailure(int Code)
{
    switch (Code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return true;
    case SQLITE_IOERR:
        return Code == SQLITE_IOERR_READ || Code == SQLITE_IOERR_SHORT_READ;
    default:
        return false;
    }
}

}  // namespace

void BackupDatabase(sqlite3* Source, const String& Target, const String& SourceShown, const String& TargetShown)
{
    sqlite3* target = nullptr;
    THandleCloser closer{target};
    // The copy's errors stand on the target's handle, whichever side they come from.
    const auto fail = [&] {
        const int code = target != nullptr ? sqlite3_extended_errcode(target) : SQLITE_NOMEM;
        if (IsReadFailure(code))
            DatabaseError(QStringLiteral("无法读取文件“%1”：%2").arg(SourceShown, EngineReason(target)));
        DatabaseError(QStringLiteral("无法写入文件“%1”：%2").arg(TargetShown, EngineReason(target)));
    };
    if (sqlite3_open_v2(Target.toUtf8().constData(), &target,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        fail();
    sqlite3_extended_result_codes(target, 1);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", Source, "main");
    if (backup == nullptr)
        fail();
    // One step: the whole copy comes from one read transaction, so it is one consistent state.
    const int stepped = sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK || stepped != SQLITE_DONE)
        fail();
    // The copied header still names the source's write-ahead log; a backup is one file.
    if (sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
    if (sqlite3_close(target) != SQLITE_OK)
        fail();
    target = nullptr;
}

TReplacementHold::TReplacementHold(const String& Path) : FPath(Path)
{
    try {
        if (QFileInfo::exists(Path))
            Take();
        Remove(CompanionSuffixes);
    } catch (...) {
        // The old file stays: it is closed as SQLite closes a file, what the probe read of its
        // log copied into it. A missing file had no probe.
        if (FProbe != nullptr)
            sqlite3_db_config(FProbe, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_close(FProbe);
        throw;
    }
}

TReplacementHold::~TReplacementHold() { sqlite3_close(FProbe); }

void TReplacementHold::Take()
{
    const auto fail = [this](const char* Text) { DatabaseError(String::fromUtf8(Text).arg(FPath, EngineReason(FProbe))); };
    const char* const Unsure = "无法确认数据库文件“%1”没有被其他程序使用（%2），所以不能替换它。请关闭其他使用它的程序后再试。";
    if (sqlite3_open_v2(FPath.toUtf8().constData(), &FProbe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        fail(Unsure);
    sqlite3_extended_result_codes(FProbe, 1);
    // Closed once the new file has the name, it must not touch what lies beside that.
    sqlite3_db_config(FProbe, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // In exclusive locking mode the first read takes the file's exclusive lock, in WAL mode too,
    // where every connection holds a shared lock on the file for as long as it has it open, and
    // keeps it until the connection closes. It fails at once while another holds one.
    switch (sqlite3_exec(FProbe, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; ROLLBACK", nullptr, nullptr, nullptr) & 0xff) {
    case SQLITE_OK:
        break;
    case SQLITE_BUSY:
        DatabaseError(QStringLiteral("数据库文件“%1”还在另一个程序中打开着。").arg(FPath));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        // No connection reads it: none holds it.
        return;
    default:
        fail(Unsure);
    }
    // No other connection uses the log's index now; a journal left is played back by now.
    Remove({"-shm", "-journal"});
    // The log is copied into the file and removed. A file too damaged to be read that far keeps
    // it, and loses it below: it is replaced whatever it holds.
    const int folded = sqlite3_exec(FProbe, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) & 0xff;
    if (folded != SQLITE_OK && folded != SQLITE_CORRUPT && folded != SQLITE_NOTADB)
        fail("无法把数据库文件“%1”的日志写回这个文件（%2），所以不能替换它。");
}

void TReplacementHold::Remove(std::initializer_list<const char*> Suffixes) const
{
    for (const char* suffix : Suffixes) {
        const String companion = FPath + QLatin1String(suffix);
        QFile::remove(companion);
        if (QFileInfo::exists(companion))
            DatabaseError(QStringLiteral("数据库文件旁的附属文件“%1”无法删除，还原后的数据库会被它弄乱，所以没有替换数据库文件。"
                                         "请让管理员删除这个文件后再还原。")
                              .arg(companion));
    }
}
