// The program's start on its database file, as main makes it, each told once in the clerk's
// words with the window kept for the restore that brings the program back:
// - files it cannot use: damaged, cut off, foreign (also with another program's log beside it,
//   which stays as it lies), whose lists cannot open, on a full disk, not the user's to read;
// - another program holding the file while a restore would replace it;
// - read-only files: what the start says, a private copy of a file and its log read from the
//   temporary folder, a temporary folder that cannot take it, a log another user holds.
#include "DatabaseFileTestSupport.h"

#include "platform/ado/FilePermissions.h"
#include "platform/data/Field.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/UiTestSupport.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

#include <unistd.h>

namespace {

// The program starts on its database as main does: the main window, then the other two, then
// the main window shown.
class TStartTest : public TBackupWindowTest {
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
        ClickControl(MF1->ComboBox7);
        TypeInWindow(MF1->ComboBox7->Handle(), QStringLiteral("1"));
        ClickControl(MF1->Button1);
    }

    QStringList FolderNames() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Presses "刷新" as the clerk does.
    static void Refresh() { ClickControl(MF1->BitBtn3); }

    // The box a start on a file it cannot use shows: the file, what is Told of it, and the way to
    // replace it.
    String Unusable(const char* Told) const
    {
        return QStringLiteral("数据库文件 %1 %2 ！\r\r可以通过菜单“数据库 → 还原”用备份文件替换它。")
            .arg(DatabasePath(), String::fromUtf8(Told));
    }
};

// The lines written to the debug output while it lives.
struct TDebugOutput {
    static inline QStringList Lines;
    const QtMessageHandler Previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Text) { Lines << Text; });
    TDebugOutput() { Lines.clear(); }
    ~TDebugOutput() { qInstallMessageHandler(Previous); }
    static std::string Text() { return Lines.join(u'\n').toStdString(); }
};

// Every file at the database's place that the program cannot read, that is no database of its
// own, or whose statements fail on it: the start removes what killed steps left, tells it once,
// with the engine's reason in the debug output, and keeps the window (with the lists that open);
// 刷新 tells it again, a registration writes nothing, and a restore brings the program back.
TEST_F(TStartTest, StartOnAFileItCannotUseKeepsTheFileForARestore)
{
    const String backup = BackedUpIssue();
    const QByteArray good = FileBytes(DatabasePath());
    QByteArray random(good.size(), '\0');
    std::mt19937 bytes(1);
    std::generate(random.begin(), random.end(), [&bytes] { return char(bytes()); });
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    const auto file = [this](const QByteArray& Bytes) { return [this, Bytes] { WriteFile(DatabasePath(), Bytes); }; };
    const auto changed = [this](const char* Sql, bool KeepLog = false) { return [this, Sql, KeepLog] { ExecuteOn(DatabasePath(), Sql, KeepLog); }; };
    const struct {
        std::function<void()> Make;
        const char* Told;
        const char* Logged;
        bool Opened = false;  // by the engine, its log beside it
        bool ListsOpen = false;
    } files[] = {
        {file(good.left(4096 + 2048)), "已损坏，无法打开", "数据库文件已损坏 [SQL: select name from sqlite_schema"},
        {file(QByteArray(100, '\0') + good.mid(100)), "已损坏，无法打开", ""},
        // The header whole, the tables behind it noise.
        {file(good.left(100) + random.mid(100)), "已损坏，无法打开", ""},
        {file(random), "已损坏，无法打开", ""},
        {file(jet), "不是本程序的数据库，无法打开", ""},
        // Another program's database with the tables a registration writes to, like the program's own,
        // also with a log that program has not merged, which stays as it lies.
        {changed("drop table supplier; create table notes(t text);"), "不是本程序的数据库，无法打开", ""},
        {changed("drop table supplier; create table notes(t text); insert into notes values('未合并')", true), "不是本程序的数据库，无法打开", ""},
        {changed("drop index oprint_备注; alter table oprint drop column 备注;"), "中的表或记录与本程序的不一致，无法使用",
         "no such column: 备注 [SQL: BEGIN", true},
        {changed(UnlistableFiles[0]), "中的表或记录与本程序的不一致，无法使用", "no_such_function", true, true},
    };
    const auto inFolder = [this](const char* Name) { return QDir(FDir.path()).filePath(String::fromUtf8(Name)); };
    for (const auto& [make, told, logged, opened, listsOpen] : files) {
        SCOPED_TRACE(Messages().size());
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(DatabasePath() + String::fromUtf8(suffix));
        WriteFile(DatabasePath(), good);
        make();
        const QStringList names = FolderNames() + (opened ? QStringList{QStringLiteral("opr.mdb-shm"), QStringLiteral("opr.mdb-wal")} : QStringList());
        const QByteArray made = FileBytes(DatabasePath());
        const QByteArray log = FileBytes(DatabasePath() + QStringLiteral("-wal"));
        for (const char* name : StagedLeftovers)
            WriteFile(inFolder(name), "left over");
        const qsizetype shown = Messages().size();
        {
            const TDebugOutput output;
            OpenWindows();
            EXPECT_TRUE(!output.Lines.isEmpty() && output.Lines.join(u'\n').contains(String::fromUtf8(logged))) << output.Text();
        }
        EXPECT_EQ(Messages().mid(shown), QStringList{Unusable(told)});
        EXPECT_EQ(FDialogs.Shown().back().Caption, u"提示");
        EXPECT_TRUE(MF1->Visible());
        EXPECT_EQ(MF1->ADOCon1->Connected(), listsOpen);
        EXPECT_FALSE(MF1->dbouser1->Active());
        EXPECT_EQ(MF1->ADOg1->Active() && MF1->ADOR1->Active(), listsOpen);
        // The clerk goes on refreshing and registering: each is refused, in the same words.
        Refresh();
        EXPECT_EQ(Messages().last(), Unusable(told));
        for (const auto& [combo, text] : {std::pair{MF1->ComboBox1, "办公室"}, {MF1->ComboBox3, "李四"}, {MF1->ComboBox5, "笔"},
                                          {MF1->ComboBox7, "1"}})
            combo->SetText(String::fromUtf8(text));
        ClickControl(MF1->Button1);
        EXPECT_EQ(FileBytes(DatabasePath()), made);
        EXPECT_EQ(FileBytes(DatabasePath() + QStringLiteral("-wal")), log);
        EXPECT_EQ(FolderNames(), names);

        Restore(backup);
        ASSERT_EQ(Messages().last(), u"数据库还原成功!");
        EXPECT_EQ(MF1->Memo1->Text(), u"1");
        EXPECT_EQ(MF1->dbouser1->FieldByName(QStringLiteral("姓名"))->AsString(), u"张三");
        RegisterIssue();
        EXPECT_EQ(Rows("select 姓名 from oprint order by id"), QStringList({QStringLiteral("张三"), QStringLiteral("李四")}));
        EXPECT_EQ(MF1->Memo1->Text(), u"2") << "the page queried again";
        CloseWindows();
    }
}

// Another program that holds the file stops a restore, and the message says so. Once it has
// crashed, the log it left stops none, also after a start on a full disk, with that file (of an
// earlier version, lacking an index the start creates) or with none: such a start says which
// file, what is wrong and what to do, the engine's text in the debug output. So does a start on
// that file the user may not read, or on none in a folder the user may not write.
TEST_F(TStartTest, AnotherProgramAFullDiskOrMissingRightsAreToldAsSuch)
{
    const String backup = BackedUpIssue();
    {
        TOtherProgram other(DatabasePath());
        ASSERT_TRUE(other.Run("insert into oprint(姓名,部门,数量,日期) values('王五','办公室',1,strftime('%Y-01-02 00:00:00','now'))"));
        OpenWindows();
        Restore(backup);
        ASSERT_EQ(Messages().size(), 2u) << Messages().join(u'\n').toStdString();
        EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("数据库还原失败!"))) << Messages().last().toStdString();
        EXPECT_TRUE(Messages().last().contains(QStringLiteral("数据库文件“%1”还在另一个程序中打开着。").arg(DatabasePath())));
        EXPECT_EQ(MF1->Memo1->Text(), u"2") << "the old database, listed again";
        CloseWindows();
    }
    ExecuteOn(DatabasePath(), "drop index oprint_部门", true);
    for (const bool fileThere : {true, false}) {
        if (!fileThere) {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(DatabasePath() + String::fromUtf8(suffix));
        }
        {
            std::optional<TWriteProtected> folder;
            if (!fileThere)
                folder.emplace(FDir.path());
            ASSERT_TRUE(!fileThere || QFile::setPermissions(DatabasePath(), QFile::WriteOwner));
            const TPermissionsApply asAUser;
            OpenWindows();
            CloseWindows();
        }
        ASSERT_TRUE(!fileThere || QFile::setPermissions(DatabasePath(), QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(Messages().last(), QStringLiteral("您没有读写数据库文件 %1 的权限，无法使用 ！\r\r请让管理员给予您读写这个文件及其所在"
                                                    "文件夹的权限，然后重新启动本程序。").arg(DatabasePath()));

        ASSERT_EQ(QFileInfo::exists(DatabasePath() + QStringLiteral("-wal")), fileThere);
        const qsizetype shown = Messages().size();
        {
            const TFileSizeLimit full(0);
            const TDebugOutput output;
            OpenWindows();
            EXPECT_TRUE(output.Lines.join(u'\n').contains(u"数据库或磁盘已满 [SQL: ")) << output.Text();
        }
        EXPECT_EQ(Messages().mid(shown), QStringList{QStringLiteral("数据库文件 %1 所在的磁盘已满，无法使用 ！\r\r请删除不需要的文件，"
                                                                         "腾出磁盘空间，然后重新启动本程序。").arg(DatabasePath())});
        EXPECT_TRUE(MF1->Visible());
        EXPECT_FALSE(MF1->ADOCon1->Connected());
        Restore(backup);
        ASSERT_EQ(Messages().last(), u"数据库还原成功!");
        EXPECT_EQ(MF1->Memo1->Text(), u"1");
        EXPECT_EQ(Rows("select 姓名 from oprint"), QStringList{QStringLiteral("张三")});
        ASSERT_TRUE(MF1->dbouser1->Active());
        EXPECT_EQ(MF1->dbouser1->FieldByName(QStringLiteral("姓名"))->AsString(), u"张三");
        CloseWindows();
    }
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

// The system's temporary folder is Path, as TMPDIR names it, while it lives.
struct TTemporaryFolderAt {
    const QByteArray FPrevious = qgetenv("TMPDIR");
    explicit TTemporaryFolderAt(const String& Path) { qputenv("TMPDIR", QFile::encodeName(Path)); }
    ~TTemporaryFolderAt() { FPrevious.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", FPrevious); }
};

// A read-only file whose log, without its index, holds a registration another program committed:
// the program reads a copy of both in the temporary folder, so the lists show it and a backup
// holds it, whether or not the file's folder takes new files; nothing is made beside the file,
// and the copy goes as the program closes. A temporary folder that cannot take the copy, one the
// user may not write or on a full disk, is named in the box with what keeps it from taking it.
TEST_F(TStartTest, AReadOnlyFileIsReadWithItsLogFromACopyInTheTemporaryFolder)
{
    BackedUpIssue();
    ExecuteOn(DatabasePath(), "insert into oprint(姓名,部门,数量,日期) values('王五','办公室',1,strftime('%Y-01-01 00:00:00','now'))", true);
    QFile::remove(DatabasePath() + QStringLiteral("-shm"));
    const QTemporaryDir backups, temporary, locked;
    const TWriteProtected lockedFolder(locked.path());
    const auto copies = [&temporary] { return QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); };
    const String readOnly = QStringLiteral("数据库文件为只读，登记的记录将无法保存 ！");
    const String copying = QStringLiteral("数据库文件 %1 只能读取，本程序要先把它复制到临时文件夹 %2 中再读，但").arg(DatabasePath());
    const struct {
        String Folder;
        bool FolderWritable;
        rlim_t Room;
        String Told;
    } cases[] = {
        {temporary.path(), true, RLIM_INFINITY, readOnly},
        {temporary.path(), false, RLIM_INFINITY, readOnly},
        {locked.path(), true, RLIM_INFINITY, copying.arg(locked.path()) + QStringLiteral("无法在这个文件夹中写入文件 ！\r\r请让管理员检查这个"
                                                                          "文件夹是否存在、您能否在其中写入文件，然后重新启动本程序。")},
        {temporary.path(), true, 4096, copying.arg(temporary.path()) + QStringLiteral("这个文件夹所在的磁盘已满 ！\r\r请删除不需要的文件，"
                                                                             "腾出磁盘空间，然后重新启动本程序。")},
    };
    for (const auto& [folder, folderWritable, room, told] : cases) {
        const qsizetype shown = Messages().size();
        SCOPED_TRACE(shown);
        const QStringList names = FolderNames();
        const String copy = QDir(backups.path()).filePath(QStringLiteral("%1.mdb").arg(shown));
        {
            const TWriteProtected file(DatabasePath());
            std::optional<TWriteProtected> writeProtected;
            if (!folderWritable)
                writeProtected.emplace(FDir.path());
            const TPermissionsApply asAUser;
            const TTemporaryFolderAt copiedThere(folder);
            const TFileSizeLimit full(room);
            const TDebugOutput output;
            OpenWindows();
            EXPECT_EQ(Messages().mid(shown), QStringList{told});
            if (told == readOnly) {
                EXPECT_EQ(MF1->Memo1->Text(), u"2");
                Backup(copy);
                EXPECT_EQ(Messages().last(), u"数据库备份成功!");
                EXPECT_EQ(copies().size(), 1) << copies().join(u' ').toStdString();
            }
            CloseWindows();
            EXPECT_TRUE(told == readOnly || output.Lines.join(u'\n').contains(QStringLiteral("无法把数据库文件“%1”复制到临时文件夹“%2”")
                                                                                   .arg(DatabasePath(), folder))) << output.Text();
        }
        if (told == readOnly) {
            EXPECT_EQ(TableRowsOf(copy).filter(QStringLiteral("王五")).size(), 1) << TableRowsOf(copy).join(u'\n').toStdString();
        }
        EXPECT_EQ(FolderNames(), names);
        EXPECT_EQ(copies(), QStringList());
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
