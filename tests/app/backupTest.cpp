// The backup window on a real database file: backups, restores, refusals, full disks and starts.
#include "AppTestSupport.h"

#include "platform/ado/FilePermissions.h"
#include "platform/core/DateTime.h"
#include "platform/data/Field.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/UiTestSupport.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <random>

#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const Tables[] = {"oprint", "gift", "ruku", "ptype", "ouser", "dept", "rmark", "supplier"};

QByteArray FileBytes(const String& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const String& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
}

// The rows of every table of a database file, opened only to read it.
QStringList TableRows(const TSQLiteDatabase& Database)
{
    QStringList rows;
    for (const char* table : Tables) {
        TSQLiteStatement statement = Database.Prepare(QStringLiteral("select * from %1 order by id").arg(String::fromUtf8(table)));
        while (statement.Step()) {
            QStringList columns{String::fromUtf8(table)};
            for (int i = 0; i < statement.ColumnCount(); ++i)
                columns << statement.ColumnText(i);
            rows << columns.join(u'|');
        }
    }
    return rows;
}

QStringList TableRowsOf(const String& Path) { return TableRows(*TSQLiteDatabase::OpenReadOnly(Path)); }

// Runs statements on a closed database file, as another program would, KeepLog leaving its log unmerged.
void ExecuteOn(const String& Path, const char* Sql, bool KeepLog = false)
{
    sqlite3* handle = nullptr;
    sqlite3_open(Path.toUtf8().constData(), &handle);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, KeepLog ? 1 : 0, nullptr);
    ASSERT_EQ(sqlite3_exec(handle, Sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

// Files the program opens but whose lists no statement of the program can read: a column
// computed by a function the program does not have, quantities whose total overflows.
constexpr const char* UnlistableFiles[] = {
    "alter table oprint add column 折算 integer as (no_such_function(数量))",
    "insert into gift(数量,日期) values(9223372036854775807,'2026-03-04 00:00:00'),(1,'2026-03-05 00:00:00')",
};

// What a restore or backup killed part-way leaves beside the file, and a user's file like it.
constexpr const char* StagedLeftovers[] = {"opr.mdb.part-Ab12Cd", "opr.mdb.part-Ab12Cd-journal", "opr.mdb.part-x0Y9z8",
                                           "opr.mdb.part-Qw34Er-journal"};
const char* const UsersOwnCopy = "opr.mdb.backup";

// The names in Folder that look like a staged copy or its companions.
QStringList StagedNamesIn(const String& Folder)
{
    const QRegularExpression staged(QStringLiteral("\\.part-[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden).filter(staged);
}

// Holds a write to a file by another connection, not committed, while it lives.
class TOtherWriter {
public:
    explicit TOtherWriter(const String& Path)
    {
        sqlite3_open(Path.toUtf8().constData(), &FHandle);
        sqlite3_exec(FHandle,
                     "BEGIN; insert into oprint(姓名,部门,数量,日期) values('未提交','办公室',9,'2026-01-01 00:00:00');",
                     nullptr, nullptr, nullptr);
    }
    ~TOtherWriter()
    {
        sqlite3_exec(FHandle, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(FHandle);
    }

private:
    sqlite3* FHandle = nullptr;
};

// Another program that opened the database file and ran Sql on it, in a process of its own, until
// it ends as a crash ends it. SQLite keeps its locks per process, so it is started while this
// process has no connection on the file, whose state the child would otherwise share.
class TOtherProgram {
public:
    TOtherProgram(const String& Path, const char* Sql)
    {
        int ran[2];
        if (pipe(ran) != 0)
            return;
        FPid = fork();
        if (FPid == 0) {
            sqlite3* handle = nullptr;
            sqlite3_open(Path.toUtf8().constData(), &handle);
            const char answer = sqlite3_exec(handle, Sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
            if (write(ran[1], &answer, 1) == 1)
                pause();
            _exit(1);
        }
        close(ran[1]);
        char answer = 0;
        FRan = read(ran[0], &answer, 1) == 1 && answer == 'y';
        close(ran[0]);
    }
    ~TOtherProgram() { Crash(); }
    bool Ran() const { return FRan; }
    void Crash()
    {
        if (FPid > 0 && kill(FPid, SIGKILL) == 0)
            waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    bool FRan = false;
};

// Files may grow to Limit bytes while it lives: a disk that is full past that size.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Limit)
    {
        getrlimit(RLIMIT_FSIZE, &FPrevious);
        FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{Limit, FPrevious.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FPreviousHandler);
    }

private:
    rlimit FPrevious{};
    void (*FPreviousHandler)(int) = nullptr;
};

class TBackupTest : public TAppTest {
protected:
    void SetUp() override
    {
        TAppTest::SetUp();
        OpenWindows();
        Execute("insert into oprint(姓名,部门,数量,单位,物品名称,类型,日期,时间,备注) values"
                "('张三','办公室',2,'支','铅笔','HB','2026-03-01 00:00:00','09:00:00','')," 
                "('李四','制造部',5,'盒','订书钉','','2026-03-02 00:00:00','10:00:00','急用');"
                "insert into gift(来客姓名,来客单位,数量,礼品名称,日期) values('王五','销售公司',1,'茶叶','2026-03-03 00:00:00');"
                "insert into ruku(物品名称,数量,单价,金额,日期) values('铅笔',100,0.5,50,'2026-02-01 00:00:00');"
                "insert into dept(部门编号,部门) values('bgs','办公室');");
        MF1->BitBtn3->Click();
        ASSERT_TRUE(MF1->dbouser1->Active());
        ASSERT_EQ(MF1->dbouser1->RecordCount(), 2);
    }

    void TearDown() override
    {
        QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TAppTest::TearDown();
    }

    String Path(const char* Name) const { return QDir(FDir.path()).filePath(String::fromUtf8(Name)); }

    // What a failed step must leave as it was: the live file and its log, and the folder's names.
    struct TLiveState {
        QByteArray Database;
        QByteArray Log;
        QStringList Names;
        bool operator==(const TLiveState&) const = default;
    };
    TLiveState LiveState() const
    {
        return {FileBytes(DatabasePath()), FileBytes(DatabasePath() + QStringLiteral("-wal")),
                QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)};
    }

    void Backup(const String& Target)
    {
        FDialogs.ChooseFile(Target);
        Form4->BitBtn1->Click();
        FDialogs.Answer(IDOK);
        Form4->BitBtn4->Click();
    }

    void Restore(const String& Source)
    {
        FDialogs.ChooseFile(Source);
        Form4->BitBtn2->Click();
        FDialogs.Answer(IDOK);
        Form4->BitBtn5->Click();
    }

    const TMessageBoxRequest& LastBox() const { return FDialogs.Shown().back(); }

    // A refused step shows the confirmation, then the failure of its direction in an error box;
    // Shown boxes were there before.
    void ExpectFailure(const char* Message, std::size_t Shown = 0)
    {
        ASSERT_EQ(FDialogs.Shown().size(), Shown + 2);
        EXPECT_TRUE(LastBox().Text.startsWith(String::fromUtf8(Message) + QStringLiteral("\r\r"))) << LastBox().Text.toStdString();
        EXPECT_GT(LastBox().Text.size(), String::fromUtf8(Message).size() + 2) << "the reason is given";
        EXPECT_EQ(LastBox().Caption, u"提示");
        EXPECT_EQ(LastBox().Icon, TMsgDlgType::mtError);
    }
};

TEST_F(TBackupTest, FrameControlsAndDialogs)
{
    EXPECT_EQ(Form4->Caption(), u"数据库备份/还原");
    EXPECT_EQ(Form4->ClientWidth(), 416);
    EXPECT_EQ(Form4->ClientHeight(), 203);
    EXPECT_EQ(Form4->BorderIcons(), biSystemMenu | biMinimize);
    EXPECT_EQ(Form4->GroupBox1->Caption(), u"非管理员请勿操作");
    EXPECT_EQ(Form4->Label1->Caption(), u"备份：");
    EXPECT_EQ(Form4->Label2->Caption(), u"还原：");
    EXPECT_TRUE(Form4->Edit1->ReadOnly());
    EXPECT_TRUE(Form4->Edit2->ReadOnly());
    EXPECT_EQ(Form4->BitBtn1->Caption(), u"选择");
    EXPECT_EQ(Form4->BitBtn2->Caption(), u"选择");
    EXPECT_EQ(Form4->BitBtn4->Caption(), u"备份");
    EXPECT_EQ(Form4->BitBtn5->Caption(), u"还原");
    EXPECT_EQ(Form4->BitBtn3->Caption(), u"取消");
}

TEST_F(TBackupTest, ShowsAtTheMainWindowsOffset)
{
    MF1->SetBounds(130, 90, MF1->Width(), MF1->Height());
    Form4->Show();
    EXPECT_EQ(Form4->Left(), 210);
    EXPECT_EQ(Form4->Top(), 165);
    Form4->Hide();
}

TEST_F(TBackupTest, ChoosingPathsAndCancel)
{
    FDialogs.ChooseFile(Path("b.mdb"));
    Form4->BitBtn1->Click();
    ASSERT_EQ(FDialogs.FileDialogs().size(), 1u);
    const TFileDialogRequest& save = FDialogs.FileDialogs().back();
    EXPECT_TRUE(save.Save);
    EXPECT_EQ(save.Title, u"保存文件:");
    EXPECT_EQ(save.DefaultExt, u"mdb");
    EXPECT_EQ(save.Filter, u"Access Files(*.mdb)|*.mdb|All Files(*.*)|*.*");
    EXPECT_EQ(save.FileName, QStringLiteral("备份") + FormatDateTime(QStringLiteral("yyyy-MM-dd"), Date()));
    EXPECT_EQ(Form4->Edit1->Text(), Path("b.mdb"));

    FDialogs.ChooseFile(Path("a.mdb"));
    Form4->BitBtn2->Click();
    const TFileDialogRequest& open = FDialogs.FileDialogs().back();
    EXPECT_FALSE(open.Save);
    EXPECT_EQ(open.Title, u"打开一个ACCESS文件:");
    EXPECT_EQ(open.Filter, u"Access Files(*.mdb)|*.mdb");
    EXPECT_EQ(Form4->Edit2->Text(), Path("a.mdb"));

    // A cancelled dialog keeps the path chosen before.
    FDialogs.CancelFile();
    Form4->BitBtn1->Click();
    EXPECT_EQ(Form4->Edit1->Text(), Path("b.mdb"));

    Form4->BitBtn3->Click();
    EXPECT_TRUE(Form4->Edit1->Text().isEmpty());
    EXPECT_TRUE(Form4->Edit2->Text().isEmpty());
    EXPECT_TRUE(FDialogs.Shown().empty());
}

TEST_F(TBackupTest, NothingChosenOnlyWarns)
{
    const TLiveState before = LiveState();
    Form4->BitBtn4->Click();
    Form4->BitBtn5->Click();
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("请选择数据备份文件保存目录 ！"), QStringLiteral("请选择数据备份文件 ！")}));
    for (const TMessageBoxRequest& shown : FDialogs.Shown()) {
        EXPECT_EQ(shown.Caption, u"提示");
        EXPECT_EQ(shown.Icon, TMsgDlgType::mtWarning);
    }
    EXPECT_EQ(LiveState(), before);
}

TEST_F(TBackupTest, CancelledConfirmationsChangeNothing)
{
    WriteFile(Path("source.mdb"), "whatever");
    const TLiveState before = LiveState();
    FDialogs.ChooseFile(Path("target.mdb"));
    Form4->BitBtn1->Click();
    FDialogs.Answer(IDCANCEL);
    Form4->BitBtn4->Click();
    FDialogs.ChooseFile(Path("source.mdb"));
    Form4->BitBtn2->Click();
    FDialogs.Answer(IDCANCEL);
    Form4->BitBtn5->Click();
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("警告：确认备份数据库吗 ？"),
                                       QStringLiteral("警告：确认还原数据库吗 ？\r\r(请注意做好数据备份，还原后数据将更新 ！)")}));
    for (const TMessageBoxRequest& confirm : FDialogs.Shown()) {
        EXPECT_EQ(confirm.Caption, u"确认删除");
        EXPECT_EQ(confirm.Icon, TMsgDlgType::mtWarning);
        EXPECT_EQ(confirm.Buttons, (std::vector<int>{IDOK, IDCANCEL}));
    }
    EXPECT_FALSE(QFileInfo::exists(Path("target.mdb")));
    EXPECT_EQ(LiveState(), before);
    EXPECT_EQ(MF1->Memo1->Text(), u"2");
}

// The main window's lists are open and another program holds a write it has not committed: the
// backup is the committed state, one self-contained file, and replaces an older file there.
TEST_F(TBackupTest, BackupOfTheOpenDatabaseHoldsItsCommittedRows)
{
    const String target = Path("备份.mdb");
    WriteFile(target, "an older backup");
    const QStringList committed = TableRows(MF1->ADOCon1->Database());
    {
        TOtherWriter uncommitted(DatabasePath());
        Backup(target);
    }
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("警告：确认备份数据库吗 ？"), QStringLiteral("数据库备份成功!")}));
    EXPECT_EQ(LastBox().Icon, TMsgDlgType::mtInformation);
    EXPECT_EQ(TableRowsOf(target), committed);
    EXPECT_EQ(committed.filter(QStringLiteral("铅笔")).size(), 2);
    const QByteArray header = FileBytes(target).left(20);
    EXPECT_TRUE(header.startsWith("SQLite format 3"));
    EXPECT_EQ(header[18], 1) << "a rollback-journal file, needing no log beside it";
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-wal")));
    EXPECT_TRUE(MF1->dbouser1->Active());
    EXPECT_EQ(MF1->dbouser1->RecordCount(), 2);
}

TEST_F(TBackupTest, RestoreBringsBackTheBackupAndTheProgramGoesOn)
{
    const String backup = Path("good.mdb");
    Backup(backup);
    const QStringList saved = TableRowsOf(backup);
    Execute("delete from oprint where 姓名='张三';"
            "insert into oprint(姓名,部门,数量,日期) values('赵六','技术中心',1,'2026-04-01 00:00:00'),"
            "('钱七','技术中心',1,'2026-04-02 00:00:00');");
    MF1->BitBtn3->Click();
    ASSERT_EQ(MF1->Memo1->Text(), u"3");

    Restore(backup);
    ASSERT_EQ(FDialogs.Shown().size(), 4u);
    EXPECT_EQ(FDialogs.Shown()[2].Text, u"警告：确认还原数据库吗 ？\r\r(请注意做好数据备份，还原后数据将更新 ！)");
    EXPECT_EQ(FDialogs.Shown()[2].Caption, u"确认删除");
    EXPECT_EQ(LastBox().Text, u"数据库还原成功!");
    EXPECT_EQ(LastBox().Icon, TMsgDlgType::mtInformation);
    EXPECT_EQ(TableRows(MF1->ADOCon1->Database()), saved);
    EXPECT_EQ(TableRowsOf(DatabasePath()), saved);
    // The lists were queried again on the restored file.
    EXPECT_TRUE(MF1->dbouser1->Active());
    EXPECT_EQ(MF1->Memo1->Text(), u"2");
    EXPECT_EQ(MF1->dbouser1->FieldByName(QStringLiteral("姓名"))->AsString(), u"李四");
    EXPECT_TRUE(QFileInfo::exists(backup)) << "the backup itself stays";

    // The program goes on writing and querying the restored database.
    Execute("insert into oprint(姓名,部门,数量,日期) values('孙八','办公室',3,'2026-05-01 00:00:00');");
    MF1->BitBtn3->Click();
    EXPECT_EQ(MF1->Memo1->Text(), u"3");
    EXPECT_EQ(MF1->Memo2->Text(), u"10");
    const QStringList names = QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(names.filter(QStringLiteral("opr.mdb.")).size(), 0) << names.join(u' ').toStdString();
}

// A copy made by hand of a closed database names a log it does not have; it is read as it lies,
// and nothing is made beside it.
TEST_F(TBackupTest, RestoreFromAHandCopyOfAClosedDatabase)
{
    const String copy = Path("copy.mdb");
    {
        BackupDatabase(MF1->ADOCon1->Database().Handle(), copy, DatabasePath(), copy);
        sqlite3* handle = nullptr;
        sqlite3_open(copy.toUtf8().constData(), &handle);
        sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
    ASSERT_EQ(FileBytes(copy)[18], 2);
    const QStringList saved = TableRows(MF1->ADOCon1->Database());
    Execute("delete from oprint;");
    Restore(copy);
    EXPECT_EQ(LastBox().Text, u"数据库还原成功!");
    EXPECT_EQ(TableRows(MF1->ADOCon1->Database()), saved);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-shm")));
}

// The working directory no longer holds the database: both directions still act on the file the
// connection opened, and nothing appears where the directory or the executable is.
TEST_F(TBackupTest, BothActOnTheOpenFileWhateverTheWorkingDirectory)
{
    QDir(FDir.path()).mkdir(QStringLiteral("elsewhere"));
    QDir::setCurrent(Path("elsewhere"));
    Backup(Path("good.mdb"));
    EXPECT_EQ(TableRowsOf(Path("good.mdb")), TableRows(MF1->ADOCon1->Database()));
    const QStringList saved = TableRowsOf(Path("good.mdb"));
    Execute("delete from oprint;");
    Restore(Path("good.mdb"));
    EXPECT_EQ(LastBox().Text, u"数据库还原成功!");
    EXPECT_EQ(TableRowsOf(DatabasePath()), saved);
    EXPECT_EQ(MF1->Memo1->Text(), u"2");
    EXPECT_FALSE(QFileInfo::exists(Path("elsewhere/opr.mdb")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Application->ExeName()).absoluteDir().filePath(QStringLiteral("opr.mdb"))));
}

TEST_F(TBackupTest, BackupToTheLiveFileIsRefused)
{
    ASSERT_TRUE(QFile::link(DatabasePath(), Path("link.mdb")));
    QDir(FDir.path()).mkdir(QStringLiteral("sub"));
    for (const String& target : {DatabasePath(), Path("sub/../opr.mdb"), Path("link.mdb"), DatabasePath() + QStringLiteral("-wal")}) {
        SCOPED_TRACE(target.toStdString());
        const std::size_t shown = FDialogs.Shown().size();
        const TLiveState before = LiveState();
        Backup(target);
        ExpectFailure("数据库备份失败!", shown);
        EXPECT_EQ(LiveState(), before);
        EXPECT_TRUE(MF1->dbouser1->Active());
    }
}

TEST_F(TBackupTest, BackupWhereNoFileCanBeWrittenFails)
{
    // Root writes into a folder without write permission, but never into /proc.
    QDir(FDir.path()).mkdir(QStringLiteral("locked"));
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    const String unwritable = geteuid() == 0 ? QStringLiteral("/proc/备份.mdb") : Path("locked/备份.mdb");
    for (const String& target : {unwritable, Path("missing/备份.mdb"), Path("")}) {
        SCOPED_TRACE(target.toStdString());
        const std::size_t shown = FDialogs.Shown().size();
        const TLiveState before = LiveState();
        Backup(target);
        ExpectFailure("数据库备份失败!", shown);
        EXPECT_EQ(LiveState(), before);
    }
}

TEST_F(TBackupTest, BackupOntoAFullDiskKeepsTheOlderFile)
{
    const String target = Path("old.mdb");
    WriteFile(target, "an older backup");
    const TLiveState before = LiveState();
    {
        TFileSizeLimit full(4096);
        Backup(target);
    }
    ExpectFailure("数据库备份失败!");
    EXPECT_EQ(FileBytes(target), "an older backup");
    EXPECT_EQ(LiveState(), before) << "no partial copy is left";
}

// One page among many of old issues overwritten with noise, as a failing disk leaves it: the
// program still starts on the file, but a backup of it is refused, and an older backup stays.
TEST_F(TBackupTest, ADamagedDatabaseIsNotBackedUp)
{
    Execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) insert into "
            "oprint(姓名,部门,数量,日期,备注) select '赵六','制造部',1,'2001-01-01 00:00:00',printf('%0200d',i) from n;");
    CloseWindows();
    const std::unique_ptr<TSQLiteDatabase> closed = TSQLiteDatabase::OpenReadOnly(DatabasePath());
    TSQLiteStatement middle = closed->Prepare(QStringLiteral(
        "select pgoffset, pgsize from dbstat where name = 'oprint' and pagetype = 'leaf' order by pageno "
        "limit 1 offset (select count(*) / 2 from dbstat where name = 'oprint' and pagetype = 'leaf')"));
    ASSERT_TRUE(middle.Step());
    QByteArray noise(int(middle.ColumnInt64(1)), '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QFile file(DatabasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(middle.ColumnInt64(0)));
    file.write(noise);
    file.close();
    OpenWindows();
    ASSERT_TRUE(MF1->ADOCon1->Connected());

    const String target = Path("备份.mdb");
    WriteFile(target, "an older backup");
    const std::size_t shown = FDialogs.Shown().size();
    Backup(target);
    ExpectFailure("数据库备份失败!", shown);
    EXPECT_TRUE(LastBox().Text.contains(QStringLiteral("数据库文件 %1 已损坏").arg(DatabasePath()))) << LastBox().Text.toStdString();
    EXPECT_TRUE(LastBox().Text.contains(QStringLiteral("“数据库 → 还原”用以前的备份文件"))) << LastBox().Text.toStdString();
    EXPECT_EQ(FileBytes(target), "an older backup");
    EXPECT_EQ(StagedNamesIn(FDir.path()), QStringList());
}

TEST_F(TBackupTest, RestoreRefusesWhatIsNotADatabaseOfThisProgram)
{
    const String good = Path("good.mdb");
    Backup(good);
    ASSERT_EQ(LastBox().Text, u"数据库备份成功!");
    const QByteArray goodBytes = FileBytes(good);
    WriteFile(Path("empty.mdb"), QByteArray());
    WriteFile(Path("text.mdb"), "姓名,部门\n张三,办公室\n");
    WriteFile(Path("cut.mdb"), goodBytes.left(goodBytes.size() / 2));
    WriteFile(Path("header.mdb"), QByteArray("not a header at all") + goodBytes.mid(19));
    {
        sqlite3* other = nullptr;
        sqlite3_open(Path("other.mdb").toUtf8().constData(), &other);
        sqlite3_exec(other, "create table oprint(id integer primary key, 名称 text); create table notes(t text);", nullptr,
                     nullptr, nullptr);
        sqlite3_close(other);
    }
    ASSERT_TRUE(QFile::link(DatabasePath(), Path("link.mdb")));
    for (const char* name : {"empty.mdb", "text.mdb", "cut.mdb", "header.mdb", "other.mdb", "opr.mdb", "link.mdb", "missing.mdb"}) {
        SCOPED_TRACE(name);
        const std::size_t shown = FDialogs.Shown().size();
        const TLiveState before = LiveState();
        const QByteArray source = FileBytes(Path(name));
        Restore(Path(name));
        ExpectFailure("数据库还原失败!", shown);
        EXPECT_EQ(LiveState(), before);
        EXPECT_EQ(FileBytes(Path(name)), source) << "the source is only read";
        EXPECT_TRUE(MF1->dbouser1->Active());
        EXPECT_EQ(MF1->Memo1->Text(), u"2");
        // The message is about the file offered, and says the live one stays as it was.
        const String text = LastBox().Text;
        EXPECT_TRUE(text.contains(QStringLiteral("所选文件：") + Path(name))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("正在使用的数据库文件没有改变。"))) << text.toStdString();
        EXPECT_FALSE(text.contains(u"无法写入")) << text.toStdString();
        if (Path(name) != DatabasePath()) {
            EXPECT_FALSE(text.contains(DatabasePath())) << "the live file is not blamed: " << text.toStdString();
        }
    }
}

TEST_F(TBackupTest, RestoreRefusesAFileWhoseListsCannotOpen)
{
    for (const char* change : UnlistableFiles) {
        SCOPED_TRACE(change);
        const String offered = Path("offered.mdb");
        QFile::remove(offered);
        Backup(offered);
        ExecuteOn(offered, change);
        const std::size_t shown = FDialogs.Shown().size();
        const TLiveState before = LiveState();
        Restore(offered);
        ExpectFailure("数据库还原失败!", shown);
        EXPECT_EQ(LiveState(), before);
        EXPECT_TRUE(MF1->dbouser1->Active());
        EXPECT_EQ(MF1->Memo1->Text(), u"2");
    }
}

// A new backup takes the database's mode; the restored file is written through a log as the
// live one was, so another program opening it still shows; leftovers of a killed restore go
// while a user's own copy stays.
TEST_F(TBackupTest, BackupAndRestoreCarryTheLiveFilesModes)
{
    ASSERT_TRUE(QFile::setPermissions(DatabasePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const String backup = Path("good.mdb");
    Backup(backup);
    EXPECT_EQ(QFile::permissions(backup), QFile::permissions(DatabasePath()));
    for (const char* name : StagedLeftovers)
        WriteFile(Path(name), "left over");
    WriteFile(Path(UsersOwnCopy), "kept");
    Restore(backup);
    ASSERT_EQ(LastBox().Text, u"数据库还原成功!");
    EXPECT_EQ(FileBytes(DatabasePath())[18], 2) << "WAL, as the file it replaced";
    for (const char* name : StagedLeftovers)
        EXPECT_FALSE(QFileInfo::exists(Path(name))) << name;
    EXPECT_EQ(FileBytes(Path(UsersOwnCopy)), "kept");
}

TEST_F(TBackupTest, RestoreOntoAFullDiskNamesTheUsersFile)
{
    const String backup = Path("good.mdb");
    Backup(backup);
    const std::size_t shown = FDialogs.Shown().size();
    const TLiveState before = LiveState();
    {
        TFileSizeLimit full(4096);
        Restore(backup);
    }
    ExpectFailure("数据库还原失败!", shown);
    EXPECT_TRUE(LastBox().Text.contains(QStringLiteral("所选文件：") + backup)) << LastBox().Text.toStdString();
    EXPECT_TRUE(LastBox().Text.contains(QStringLiteral("无法写入文件“%1”").arg(DatabasePath()))) << LastBox().Text.toStdString();
    EXPECT_FALSE(LastBox().Text.contains(DatabasePath() + u'.')) << "the staged copy is no file of the user's";
    EXPECT_EQ(LiveState(), before);
}

// Files of the user's named like staged copies, but of no file a step stages for: another file
// beside the database or the backup, the database's name in the backup folder, the killed
// backup's file with a suffix the program did not draw.
constexpr const char* UsersLookalikes[] = {"report.xlsx.part-ABC123", "other.mdb.part-XYZ789", "other.mdb.part-XYZ789-journal",
                                           "bk/report.xlsx.part-ABC123", "bk/other.mdb.part-XYZ789", "bk/opr.mdb.part-Ab12Cd",
                                           "bk/bk0001.mdb.part-User01"};

// A backup killed while it writes its copy leaves it in the backup folder; the next start
// removes it. The database's staged copies go at each backup and restore, the backup's at each
// backup to it; the user's own files stay, whatever their names.
TEST_F(TBackupTest, StagedCopiesGoAtStartAndAtEveryBackupAndRestore)
{
    QDir(FDir.path()).mkdir(QStringLiteral("bk"));
    const String folder = Path("bk");
    const String userFile = Path("bk/bk0001.mdb.old");
    WriteFile(userFile, "kept");
    // The names that look staged in both folders are the user's alone, untouched.
    const auto expectOnlyUsersLookalikes = [&] {
        QStringList users;
        for (const char* name : UsersLookalikes) {
            users << String::fromUtf8(name);
            EXPECT_EQ(FileBytes(Path(name)), "kept") << name;
        }
        QStringList staged = StagedNamesIn(FDir.path());
        for (const String& name : StagedNamesIn(folder))
            staged << QStringLiteral("bk/") + name;
        users.sort();
        staged.sort();
        EXPECT_EQ(staged, users);
        EXPECT_EQ(FileBytes(userFile), "kept");
    };
    const pid_t child = fork();
    if (child == 0) {
        // The copy is cut off by the file-size signal, which ends the process where it stands.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = 8192;
        setrlimit(RLIMIT_FSIZE, &size);
        try {
            MF1->ADOCon1->BackupTo(Path("bk/bk0001.mdb"));
        } catch (...) {
        }
        _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ASSERT_FALSE(StagedNamesIn(folder).isEmpty()) << "the killed backup left its copy";
    // Written after the kill: the next start removes the recorded copy, no other of that backup.
    for (const char* name : UsersLookalikes)
        WriteFile(Path(name), "kept");
    CloseWindows();
    OpenWindows();
    expectOnlyUsersLookalikes();
    EXPECT_FALSE(QFileInfo::exists(Path("bk/bk0001.mdb")));

    const auto leaveCopies = [&](const auto& Names) {
        for (const char* name : Names)
            WriteFile(Path(name), "left over");
    };
    constexpr const char* BackupsLeftovers[] = {"bk/bk0004.mdb.part-Zx81Cv", "bk/bk0004.mdb.part-Zx81Cv-journal",
                                                "bk/bk0004.mdb.part-Po09Iu-journal"};
    leaveCopies(StagedLeftovers);
    leaveCopies(BackupsLeftovers);
    Backup(Path("bk/bk0004.mdb"));
    ASSERT_EQ(LastBox().Text, u"数据库备份成功!");
    expectOnlyUsersLookalikes();
    leaveCopies(StagedLeftovers);
    Restore(Path("bk/bk0004.mdb"));
    ASSERT_EQ(LastBox().Text, u"数据库还原成功!");
    expectOnlyUsersLookalikes();
}

// Totals a list shows beyond what its footer can hold: whether the file is taken or not, the
// message says which.
TEST_F(TBackupTest, RestoreSaysWhetherTheFileWasReplaced)
{
    const String offered = Path("offered.mdb");
    Backup(offered);
    ExecuteOn(offered, "insert into ruku(物品名称,数量,单价,金额,日期) values('x',1,1,1e300,'2026-02-02 00:00:00')");
    const TLiveState before = LiveState();
    Restore(offered);
    const bool replaced = TableRowsOf(DatabasePath()) == TableRowsOf(offered);
    EXPECT_EQ(LastBox().Text.startsWith(QStringLiteral("数据库还原失败!")), !replaced) << LastBox().Text.toStdString();
    if (!replaced) {
        EXPECT_EQ(LiveState(), before);
    }
}

// The program starts on its database as main does: the main window, then the other two, then
// the main window shown.
class TStartTest : public TAppTest {
protected:
    // 张三's issue of this year and 李四 of 办公室 on the staff, backed up, the program closed.
    String BackedUpIssue()
    {
        OpenWindows();
        Execute("insert into oprint(姓名,部门,数量,物品名称,日期) values('张三','办公室',2,'笔',strftime('%Y-01-01 00:00:00','now'));"
                "insert into ouser(姓名,姓名编号,部门) values('李四','ls','办公室');");
        const String backup = QDir(FDir.path()).filePath(QStringLiteral("good.mdb"));
        MF1->ADOCon1->BackupTo(backup);
        CloseWindows();
        return backup;
    }

    // One pen to 李四 on the issue page, registered as a clerk does; the name brings the department.
    static void RegisterIssue()
    {
        CommitText(MF1->ComboBox3->Handle(), QStringLiteral("李四"));
        MF1->ComboBox5->SetText(String());
        CommitText(MF1->ComboBox5->Handle(), QStringLiteral("笔"));
        TypeText(MF1->ComboBox7->Handle(), QStringLiteral("1"));
        ClickAt(MF1->Button1->Handle(), QPoint(MF1->Button1->Width() / 2, MF1->Button1->Height() / 2));
    }

    QStringList FolderNames() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Presses "刷新" as the clerk does.
    static void Refresh() { ClickAt(MF1->BitBtn3->Handle(), QPoint(MF1->BitBtn3->Width() / 2, MF1->BitBtn3->Height() / 2)); }

    // The box a start on a file it cannot use shows, Told of it, with the way to replace it.
    String Unusable(const char* Told) const
    {
        return QStringLiteral("数据库文件 %1 %2，无法打开 ！\r\r可以通过菜单“数据库 → 还原”用备份文件替换它。")
            .arg(DatabasePath(), String::fromUtf8(Told));
    }

    // As TBackupTest::Restore: the backup window restores from Source, the confirmation answered OK.
    void Restore(const String& Source)
    {
        FDialogs.ChooseFile(Source);
        Form4->BitBtn2->Click();
        FDialogs.Answer(IDOK);
        Form4->BitBtn5->Click();
    }
};

// The lines written to the debug output while it lives.
struct TDebugOutput {
    static inline QStringList Lines;
    const QtMessageHandler Previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Text) { Lines << Text; });
    TDebugOutput() { Lines.clear(); }
    ~TDebugOutput() { qInstallMessageHandler(Previous); }
};

// A file cut off mid-page: the start says once that it is damaged and how to replace it, the
// engine's reason goes to the debug output, and a restore brings the program back without a restart.
TEST_F(TStartTest, StartOnADamagedFileSaysSoOnceAndARestoreBringsTheProgramBack)
{
    const String backup = BackedUpIssue();
    WriteFile(DatabasePath(), FileBytes(DatabasePath()).left(4096 + 2048));
    {
        const TDebugOutput log;
        OpenWindows();
        EXPECT_TRUE(log.Lines.join(u'\n').contains(u"数据库文件已损坏 [SQL: select name from sqlite_schema")) << log.Lines.join(u'\n').toStdString();
    }
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("数据库文件 %1 已损坏，无法打开 ！\r\r可以通过菜单“数据库 → 还原”用备份文件替换它。")
                                          .arg(DatabasePath())});
    EXPECT_EQ(FDialogs.Shown().front().Caption, u"提示");
    EXPECT_FALSE(MF1->ADOCon1->Connected());

    Restore(backup);
    EXPECT_EQ(MF1->Memo1->Text(), u"1");
    RegisterIssue();
    EXPECT_EQ(Rows("select 姓名 from oprint order by id"), QStringList({QStringLiteral("张三"), QStringLiteral("李四")}));
    EXPECT_EQ(MF1->Memo1->Text(), u"2") << "the page queried again";
}

// A read-only file, as copied from a disc: the start warns, makes nothing beside it, and a restore
// is refused. Once it is writable, a read-only log holding a registration beside it serves again.
TEST_F(TStartTest, AReadOnlyStartLeavesNothingThatStopsALaterOne)
{
    const String backup = BackedUpIssue();
    const TPermissionsApply asAUser;
    const QStringList names = FolderNames();
    {
        const TWriteProtected file(DatabasePath());
        OpenWindows();
        Restore(backup);
        CloseWindows();
        EXPECT_EQ(FolderNames(), names);
    }
    ASSERT_EQ(Messages().size(), 3u) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(Messages().front(), u"数据库文件为只读，登记的记录将无法保存 ！");
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("数据库文件“%1”是只读的").arg(DatabasePath()))) << Messages().last().toStdString();

    ExecuteOn(DatabasePath(), "insert into oprint(姓名,部门,数量,日期) values('王五','办公室',1,strftime('%Y-01-01 00:00:00','now'))", true);
    for (const char* suffix : {"-wal", "-shm"})
        ASSERT_TRUE(QFile::setPermissions(DatabasePath() + String::fromUtf8(suffix), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    OpenWindows();
    EXPECT_EQ(Messages().size(), 3u) << "no warning";
    RegisterIssue();
    EXPECT_EQ(Rows("select 姓名 from oprint order by id"), QStringList({QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("李四")}));
}

// A file on which a page's list cannot open: the start removes what a killed restore left, says
// why the list failed, once, keeps the window with the other pages listed, and a restore from a
// good backup brings the program back.
TEST_F(TStartTest, StartOnAFileWhoseListsCannotOpenKeepsTheWindowForRestore)
{
    OpenWindows();
    Execute("insert into oprint(姓名,部门,数量,日期) values('张三','办公室',2,'2026-03-01 00:00:00');"
            "insert into gift(来客姓名,数量,日期) values('王五',1,'2026-03-03 00:00:00');");
    const String backup = QDir(FDir.path()).filePath(QStringLiteral("good.mdb"));
    MF1->ADOCon1->BackupTo(backup);
    CloseWindows();
    ExecuteOn(DatabasePath(), UnlistableFiles[0]);
    const auto inFolder = [this](const char* Name) { return QDir(FDir.path()).filePath(String::fromUtf8(Name)); };
    for (const char* name : StagedLeftovers)
        WriteFile(inFolder(name), "left over");

    {
        const TDebugOutput log;
        OpenWindows();
        EXPECT_TRUE(log.Lines.join(u'\n').contains(u"no_such_function")) << log.Lines.join(u'\n').toStdString();
    }
    for (const char* name : StagedLeftovers)
        EXPECT_FALSE(QFileInfo::exists(inFolder(name))) << name;
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("数据库文件 %1 中的表或记录与本程序的不一致，无法使用 ！\r\r"
                                                     "可以通过菜单“数据库 → 还原”用备份文件替换它。").arg(DatabasePath())});
    EXPECT_TRUE(MF1->Visible());
    EXPECT_FALSE(MF1->dbouser1->Active());
    EXPECT_TRUE(MF1->ADOg1->Active());
    EXPECT_TRUE(MF1->ADOR1->Active());

    FDialogs.ChooseFile(backup);
    Form4->BitBtn2->Click();
    FDialogs.Answer(IDOK);
    Form4->BitBtn5->Click();
    EXPECT_EQ(Messages().last(), u"数据库还原成功!");
    EXPECT_TRUE(MF1->dbouser1->Active());
    EXPECT_EQ(MF1->dbouser1->FieldByName(QStringLiteral("姓名"))->AsString(), u"张三");
}

// Another program that holds the file stops a restore, and the message says so. Once it has
// crashed, the log it left beside the file stops none, also after a start that failed on a full
// disk, and the lists show the restored records, not the log's.
TEST_F(TStartTest, ARestoreIsRefusedForAnotherProgramOnlyWhileOneHoldsTheFile)
{
    const String backup = BackedUpIssue();
    TOtherProgram other(DatabasePath(), "insert into oprint(姓名,部门,数量,日期) values('王五','办公室',1,strftime('%Y-01-02 00:00:00','now'))");
    ASSERT_TRUE(other.Ran());
    OpenWindows();
    Restore(backup);
    ASSERT_EQ(Messages().size(), 2u) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("数据库还原失败!"))) << Messages().last().toStdString();
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("数据库文件“%1”还在另一个程序中打开着。").arg(DatabasePath())));
    EXPECT_EQ(MF1->Memo1->Text(), u"2") << "the old database, listed again";
    CloseWindows();
    other.Crash();
    {
        const TFileSizeLimit full(0);
        OpenWindows();
    }
    ASSERT_TRUE(QFileInfo::exists(DatabasePath() + QStringLiteral("-wal")));
    Restore(backup);
    EXPECT_EQ(Messages().last(), u"数据库还原成功!") << Messages().last().toStdString();
    EXPECT_EQ(MF1->Memo1->Text(), u"1");
    EXPECT_EQ(Rows("select 姓名 from oprint"), QStringList{QStringLiteral("张三")});
}

// A start on a full disk cannot make its database: it says why, keeps the window without lists,
// and a restore from a good backup brings the program back.
TEST_F(TStartTest, StartOnAFullDiskSaysSoAndKeepsTheWindowForRestore)
{
    OpenWindows();
    Execute("insert into oprint(姓名,部门,数量,日期) values('张三','办公室',2,'2026-03-01 00:00:00');");
    const String backup = QDir(FDir.path()).filePath(QStringLiteral("good.mdb"));
    MF1->ADOCon1->BackupTo(backup);
    CloseWindows();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(DatabasePath() + String::fromUtf8(suffix));

    {
        const TFileSizeLimit full(0);
        OpenWindows();
    }
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("数据库文件 %1 所在的磁盘已满，无法使用 ！\r\r"
                                                     "请删除不需要的文件，腾出磁盘空间，然后重新启动本程序。").arg(DatabasePath())});
    EXPECT_TRUE(MF1->Visible());
    EXPECT_FALSE(MF1->ADOCon1->Connected());

    FDialogs.ChooseFile(backup);
    Form4->BitBtn2->Click();
    FDialogs.Answer(IDOK);
    Form4->BitBtn5->Click();
    EXPECT_EQ(Messages().last(), u"数据库还原成功!");
    ASSERT_TRUE(MF1->dbouser1->Active());
    EXPECT_EQ(MF1->dbouser1->FieldByName(QStringLiteral("姓名"))->AsString(), u"张三");
}

// Every file at the database's place that the program cannot read, or that is no database of
// this program's: the window stays with one box that says so, the file stays as it was while the
// clerk tries to work on it, and a restore brings the program back without a restart.
TEST_F(TStartTest, StartOnAFileItCannotUseKeepsTheFileForARestore)
{
    const String backup = BackedUpIssue();
    const QByteArray good = FileBytes(DatabasePath());
    QByteArray random(good.size(), '\0');
    std::mt19937 bytes(1);
    std::generate(random.begin(), random.end(), [&bytes] { return char(bytes()); });
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    // Another program's database with the tables a registration writes to, like the program's own.
    const String foreign = QDir(FDir.path()).filePath(QStringLiteral("foreign.mdb"));
    WriteFile(foreign, good);
    ExecuteOn(foreign, "drop table supplier; create table notes(t text);");
    const struct {
        QByteArray File;
        const char* Told;
    } files[] = {
        {QByteArray(100, '\0') + good.mid(100), "已损坏"},
        {QByteArray(4096, '\0') + good.mid(4096), "已损坏"},
        {random, "已损坏"},
        {jet, "不是本程序的数据库"},
        {FileBytes(foreign), "不是本程序的数据库"},
    };
    for (const auto& [file, told] : files) {
        SCOPED_TRACE(told);
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(DatabasePath() + String::fromUtf8(suffix));
        WriteFile(DatabasePath(), file);
        const QStringList names = FolderNames();
        const qsizetype shown = Messages().size();
        {
            const TDebugOutput log;
            OpenWindows();
            EXPECT_FALSE(log.Lines.isEmpty()) << "the reason goes to the debug output";
        }
        EXPECT_EQ(Messages().mid(shown), QStringList{Unusable(told)});
        EXPECT_TRUE(MF1->Visible());
        EXPECT_FALSE(MF1->ADOCon1->Connected());
        // The clerk goes on refreshing and registering: each is refused, nothing is written.
        Refresh();
        for (const auto& [combo, text] : {std::pair{MF1->ComboBox1, "办公室"}, {MF1->ComboBox3, "李四"}, {MF1->ComboBox5, "笔"},
                                          {MF1->ComboBox7, "1"}})
            combo->SetText(String::fromUtf8(text));
        ClickAt(MF1->Button1->Handle(), QPoint(MF1->Button1->Width() / 2, MF1->Button1->Height() / 2));
        EXPECT_EQ(FileBytes(DatabasePath()), file);
        EXPECT_EQ(FolderNames(), names);

        Restore(backup);
        EXPECT_EQ(Messages().last(), u"数据库还原成功!");
        RegisterIssue();
        EXPECT_EQ(Rows("select 姓名 from oprint order by id"), QStringList({QStringLiteral("张三"), QStringLiteral("李四")}));
        EXPECT_EQ(MF1->Memo1->Text(), u"2") << "the page queried again";
        CloseWindows();
    }
}

// A file of the program's that lacks a column, a full disk, a file the user may not read: one
// box says which file, what is wrong and what to do; the engine's text and statement go to the
// debug output. After the file without its column is restored, the program works on.
TEST_F(TStartTest, OtherStartFailuresAreToldInTheClerksWords)
{
    const String backup = BackedUpIssue();
    ExecuteOn(DatabasePath(), "drop index oprint_备注; alter table oprint drop column 备注;");
    {
        const TDebugOutput log;
        OpenWindows();
        EXPECT_TRUE(log.Lines.join(u'\n').contains(u"no such column: 备注 [SQL: BEGIN")) << log.Lines.join(u'\n').toStdString();
    }
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("数据库文件 %1 中的表或记录与本程序的不一致，无法使用 ！\r\r"
                                                     "可以通过菜单“数据库 → 还原”用备份文件替换它。").arg(DatabasePath())});
    Restore(backup);
    RegisterIssue();
    EXPECT_EQ(Rows("select 姓名 from oprint order by id"), QStringList({QStringLiteral("张三"), QStringLiteral("李四")}));
    CloseWindows();

    // A file of an earlier version, without an index the start creates, on a full disk.
    ExecuteOn(DatabasePath(), "drop index oprint_部门");
    const qsizetype shown = Messages().size();
    {
        const TFileSizeLimit full(0);
        const TDebugOutput log;
        OpenWindows();
        EXPECT_TRUE(log.Lines.join(u'\n').contains(u"数据库或磁盘已满 [SQL: ")) << log.Lines.join(u'\n').toStdString();
    }
    EXPECT_EQ(Messages().mid(shown), QStringList{QStringLiteral("数据库文件 %1 所在的磁盘已满，无法使用 ！\r\r请删除不需要的文件，"
                                                                     "腾出磁盘空间，然后重新启动本程序。").arg(DatabasePath())});
    CloseWindows();

    // A file the user may not read, and none in a folder the user may not write.
    const String kept = backup + QStringLiteral(".kept");
    for (const bool fileThere : {true, false}) {
        ASSERT_TRUE(fileThere ? QFile::setPermissions(DatabasePath(), QFile::WriteOwner) : QFile::rename(DatabasePath(), kept));
        {
            std::optional<TWriteProtected> folder;
            if (!fileThere)
                folder.emplace(FDir.path());
            const TPermissionsApply asAUser;
            OpenWindows();
            CloseWindows();
        }
        ASSERT_TRUE(fileThere ? QFile::setPermissions(DatabasePath(), QFile::ReadOwner | QFile::WriteOwner)
                              : QFile::rename(kept, DatabasePath()));
        EXPECT_EQ(Messages().last(), QStringLiteral("您没有读写数据库文件 %1 的权限，无法使用 ！\r\r请让管理员给予您读写这个文件及其所在"
                                                    "文件夹的权限，然后重新启动本程序。").arg(DatabasePath()));
    }
}

// A read-only file whose log, without its index, holds a registration another program committed:
// the lists show it and a backup holds it, whether or not the folder takes new files, and
// nothing is made beside the file.
TEST_F(TStartTest, AReadOnlyStartShowsAndBacksUpWhatTheLogHolds)
{
    BackedUpIssue();
    ExecuteOn(DatabasePath(), "insert into oprint(姓名,部门,数量,日期) values('王五','办公室',1,strftime('%Y-01-01 00:00:00','now'))", true);
    QFile::remove(DatabasePath() + QStringLiteral("-shm"));
    const QTemporaryDir backups;
    for (const bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable);
        const QStringList names = FolderNames();
        const String copy = QDir(backups.path()).filePath(folderWritable ? QStringLiteral("a.mdb") : QStringLiteral("b.mdb"));
        {
            const TWriteProtected file(DatabasePath());
            std::optional<TWriteProtected> folder;
            if (!folderWritable)
                folder.emplace(FDir.path());
            const TPermissionsApply asAUser;
            OpenWindows();
            EXPECT_EQ(Messages().last(), u"数据库文件为只读，登记的记录将无法保存 ！");
            EXPECT_EQ(MF1->Memo1->Text(), u"2");
            FDialogs.ChooseFile(copy);
            Form4->BitBtn1->Click();
            FDialogs.Answer(IDOK);
            Form4->BitBtn4->Click();
            EXPECT_EQ(Messages().last(), u"数据库备份成功!");
            CloseWindows();
        }
        EXPECT_EQ(TableRowsOf(copy).filter(QStringLiteral("王五")).size(), 1) << TableRowsOf(copy).join(u'\n').toStdString();
        EXPECT_EQ(FolderNames(), names);
    }
}

// The file is writable but its log, or the log's index, belongs to another user who left it
// read-only: the start and a restore name that file, not the database file.
TEST_F(TStartTest, ALogAnotherUserHoldsIsNamedAtStartAndAtRestore)
{
    const String backup = BackedUpIssue();
    ExecuteOn(DatabasePath(), "insert into oprint(姓名,部门,数量,日期) values('王五','办公室',1,strftime('%Y-01-01 00:00:00','now'))", true);
    for (const char* suffix : {"-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        const String held = DatabasePath() + String::fromUtf8(suffix);
        if (geteuid() != 0 || chown(QFile::encodeName(held).constData(), 65534, 65534) != 0)
            GTEST_SKIP() << "only root can give the log to another user";
        {
            const TPermissionsApply asAUser;
            OpenWindows();
            Restore(backup);
            CloseWindows();
        }
        ASSERT_EQ(chown(QFile::encodeName(held).constData(), 0, 0), 0);
        const QStringList messages = Messages().mid(Messages().size() - 3);
        EXPECT_EQ(messages.front(), QStringLiteral("数据库的附属文件 %1 不能写入（它可能属于另一个用户），登记的记录将无法保存 ！\r\r"
                                                   "请让管理员给予您写入这个文件的权限。").arg(held));
        EXPECT_TRUE(messages.last().contains(QStringLiteral("数据库的附属文件“%1”不能写入（它可能属于另一个用户），不能替换数据库文件，"
                                                            "请让管理员给予您写入这个文件的权限。").arg(held)))
            << messages.last().toStdString();
    }
}

}  // namespace
