// Backup and restore on a connection: the file under every name, a replaced file, refusals.
#include "platform/ado/ADODB.h"
#include "platform/ado/SQLite.h"
#include "platform/ado/TestTables.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ADOBackupTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        ConnectWithTestTables(FConnection, PathOf("live.mdb"));
        FConnection.Database().ExecuteScript(QStringLiteral("insert into rmark(备注) values('旧')"));
        FQuery.SetConnection(&FConnection);
        FQuery.SQL()->SetText(QStringLiteral("select * from rmark"));
        FQuery.Open();
    }

    String PathOf(const char* Name) const { return FDir.filePath(String::fromUtf8(Name)); }

    static QByteArray Bytes(const String& Path)
    {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    String Remarks() const
    {
        TSQLiteStatement statement = FConnection.Database().Prepare(QStringLiteral("select 备注 from rmark order by id"));
        QStringList values;
        while (statement.Step())
            values << statement.ColumnText(0);
        return values.join(u',');
    }

    QTemporaryDir FDir;
    TADOConnection FConnection{nullptr};
    TADOQuery FQuery{nullptr};
};

TEST_F(ADOBackupTest, TheDatabaseFileUnderEveryName)
{
    ASSERT_TRUE(QFile::link(PathOf("live.mdb"), PathOf("link.mdb")));
    QDir(FDir.path()).mkdir(QStringLiteral("sub"));
    for (const char* name : {"live.mdb", "link.mdb", "sub/../live.mdb", "live.mdb-wal", "live.mdb-shm", "live.mdb-journal"})
        EXPECT_TRUE(FConnection.IsDatabaseFile(PathOf(name))) << name;
    for (const char* name : {"other.mdb", "live.mdb.bak", "sub/live.mdb"})
        EXPECT_FALSE(FConnection.IsDatabaseFile(PathOf(name))) << name;
    EXPECT_THROW(FConnection.BackupTo(PathOf("link.mdb")), EDatabaseError);
}

TEST_F(ADOBackupTest, RestoreAfterTheCheckReplacesTheFileAndReopens)
{
    FConnection.BackupTo(PathOf("copy.mdb"));
    FConnection.Database().ExecuteScript(QStringLiteral("insert into rmark(备注) values('新')"));
    int checked = 0;
    FConnection.RestoreFrom(PathOf("copy.mdb"), [&](TADOConnection&) { ++checked; });
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(FConnection.Connected());
    EXPECT_EQ(Remarks(), u"旧");
    EXPECT_FALSE(FQuery.Active()) << "the queries closed with the connection";
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("live.mdb.")), QStringList());
}

TEST_F(ADOBackupTest, ARefusedRestoreChangesNothing)
{
    FConnection.BackupTo(PathOf("copy.mdb"));
    const QByteArray live = Bytes(PathOf("live.mdb"));
    const QStringList names = QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden);
    EXPECT_THROW(FConnection.RestoreFrom(PathOf("copy.mdb"), [](TADOConnection&) { throw EDatabaseError(QStringLiteral("no")); }),
                 EDatabaseError);
    EXPECT_TRUE(FQuery.Active());
    EXPECT_EQ(Bytes(PathOf("live.mdb")), live);
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden), names);
}

// A companion of the live file that cannot be removed (a folder made in its place while the copy
// is checked), found as the file is taken or as it is removed: the restored file would be read
// through it, so the restore is refused and the records stay.
TEST_F(ADOBackupTest, ARestoreIsRefusedWhileACompanionCannotBeRemoved)
{
    FConnection.BackupTo(PathOf("copy.mdb"));
    FConnection.Database().ExecuteScript(QStringLiteral("insert into rmark(备注) values('新')"));
    for (const char* suffix : {"-shm", "-journal"}) {
        SCOPED_TRACE(suffix);
        const String companion = PathOf("live.mdb") + String::fromLatin1(suffix);
        EXPECT_THROW(FConnection.RestoreFrom(PathOf("copy.mdb"), [&companion](TADOConnection&) {
            QFile::remove(companion);
            QDir().mkpath(companion + QStringLiteral("/kept"));
        }), EDatabaseError);
        EXPECT_TRUE(QFileInfo(companion).isDir());
        ASSERT_TRUE(QDir(companion).removeRecursively());
        FConnection.Close();
        FConnection.Open();
        EXPECT_EQ(Remarks(), u"旧,新");
    }
}

// With no file to take, a companion that cannot be removed still refuses the replacement.
TEST_F(ADOBackupTest, AHoldOnAMissingFileIsRefusedWhileACompanionCannotBeRemoved)
{
    const String missing = PathOf("missing.mdb");
    ASSERT_TRUE(QDir().mkpath(missing + QStringLiteral("-journal/kept")));
    EXPECT_THROW(TReplacementHold{missing}, EDatabaseError);
    EXPECT_TRUE(QFileInfo(missing + QStringLiteral("-journal")).isDir());
}

// The live file cut off mid-page under its open connection, or no database at all: a restore
// replaces it whatever it holds, and the file it puts in place keeps its log mode, a new one's
// for a file that is no database.
TEST_F(ADOBackupTest, RestoreReplacesADamagedFile)
{
    FConnection.BackupTo(PathOf("copy.mdb"));
    FConnection.Close();
    const QByteArray logged = Bytes(PathOf("live.mdb"));
    ASSERT_EQ(logged[18], 2);
    for (const QByteArray& damaged : {logged.left(2048), QByteArray("姓名,部门\n")}) {
        FConnection.Close();
        QFile live(PathOf("live.mdb"));
        ASSERT_TRUE(live.open(QIODevice::WriteOnly | QIODevice::Truncate));
        live.write(damaged);
        live.close();
        EXPECT_THROW(
            {
                FConnection.Open();
                TStringList tables;
                FConnection.GetTableNames(&tables);
            },
            EDatabaseFileDamaged);
        FConnection.RestoreFrom(PathOf("copy.mdb"), [](TADOConnection&) {});
        EXPECT_EQ(Remarks(), u"旧");
        EXPECT_EQ(Bytes(PathOf("live.mdb"))[18], 2);
    }
}

// The rollback modes other than "delete" are the connection's, not the file's: the connection
// on the restored file writes in the mode it wrote the old one in, its journal kept beside it.
TEST_F(ADOBackupTest, RestoreKeepsTheConnectionsJournalMode)
{
    FConnection.BackupTo(PathOf("copy.mdb"));
    FConnection.Close();  // leaving WAL mode takes the file alone, without the list's reader
    FConnection.Open();
    for (const char* mode : {"truncate", "persist"}) {
        FConnection.Database().ExecuteScript(QStringLiteral("PRAGMA journal_mode=%1").arg(String::fromLatin1(mode)));
        FConnection.RestoreFrom(PathOf("copy.mdb"), [](TADOConnection&) {});
        FConnection.Database().ExecuteScript(QStringLiteral("insert into rmark(备注) values('新')"));
        TSQLiteStatement journalMode = FConnection.Database().Prepare(QStringLiteral("PRAGMA journal_mode"));
        ASSERT_TRUE(journalMode.Step());
        EXPECT_EQ(journalMode.ColumnText(0), String::fromLatin1(mode));
        EXPECT_TRUE(QFileInfo::exists(PathOf("live.mdb-journal"))) << mode;
        EXPECT_EQ(Remarks(), u"旧,新");
    }
}

// A connection that names no file refuses both steps and leaves the current folder's files alone.
TEST_F(ADOBackupTest, WithoutADataSourceBothStepsRefuseAndTheCurrentFolderStays)
{
    QDir(FDir.path()).mkdir(QStringLiteral("cwd"));
    const String previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(PathOf("cwd")));
    for (const char* name : {".part-ABC123", "report.xlsx.part-ABC123"}) {
        QFile file(PathOf("cwd/") + String::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList names = QDir(PathOf("cwd")).entryList(QDir::AllEntries | QDir::Hidden);
    TADOConnection pathless(nullptr);
    pathless.SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0"));
    EXPECT_THROW(pathless.BackupTo(PathOf("copy.mdb")), EDatabaseError);
    EXPECT_THROW(pathless.RestoreFrom(PathOf("live.mdb"), [](TADOConnection&) {}), EDatabaseError);
    pathless.RemoveStagedCopies();
    EXPECT_EQ(QDir(PathOf("cwd")).entryList(QDir::AllEntries | QDir::Hidden), names);
    EXPECT_FALSE(QFileInfo::exists(PathOf("copy.mdb")));
    QDir::setCurrent(previous);
}

}  // namespace
