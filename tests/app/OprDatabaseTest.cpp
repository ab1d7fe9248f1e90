// The database file: a new one's eight tables, an old one's records, the date index, foreign files.
#include "app/OprDatabase.h"

#include "platform/ado/ADODB.h"
#include "platform/ado/SQLite.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Each test gets its own temporary folder, so opr.mdb there does not exist until a test first
// opens it, and nothing is shared between tests.
class OprDatabaseTest : public testing::Test {
protected:
    String PathOf(const char* Name) const { return FDir.filePath(String::fromUtf8(Name)); }

    void Open(TADOConnection& Connection, const String& Path)
    {
        Connection.SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + Path);
        // The tests below check what OpenOprDatabase does: it creates the tables in a new file,
        // keeps the records of an existing one, and throws EDatabaseError for a file of another
        // program.
        OpenOprDatabase(&Connection);
    }

    // Steps the statement to its end and joins the text of one column from every row with commas:
    // rows a, b, c give "a,b,c", and no rows give an empty string.
    static String Column(TADOConnection& Connection, const String& Sql, int Index = 0)
    {
        TSQLiteStatement statement = Connection.Database().Prepare(Sql);
        QStringList values;
        while (statement.Step())
            values << statement.ColumnText(Index);
        return values.join(u',');
    }

    QTemporaryDir FDir;
};

}  // namespace

TEST_F(OprDatabaseTest, NewFileGetsTheEightTablesInColumnOrder)
{
    TADOConnection connection(nullptr);
    Open(connection, PathOf("opr.mdb"));
    // The filter drops the engine's own tables, and the order by sorts the rest, so the expected
    // list is the eight names in alphabetical order.
    EXPECT_EQ(Column(connection, QStringLiteral("select name from sqlite_schema where type='table' and name not like 'sqlite%' order by name")),
              u"dept,gift,oprint,ouser,ptype,rmark,ruku,supplier");
    EXPECT_EQ(Column(connection, QStringLiteral("select name from pragma_table_info('oprint')")),
              String::fromUtf8("id,姓名,部门,数量,单位,物品名称,类型,日期,时间,备注"));
    EXPECT_EQ(Column(connection, QStringLiteral("select name from pragma_table_info('ruku')")),
              String::fromUtf8("id,物品名称,类型,供应商,数量,单位,单价,金额,申购人,申购部门,登记人,日期,时间,备注"));
    EXPECT_EQ(Column(connection, QStringLiteral("select name from pragma_table_info('supplier')")),
              String::fromUtf8("id,供应商,供应商编号,联系人,电话,手机,传真,QQ,邮箱,供应商地址,备注"));
    // The rows come back in the table's column order, not in the order of the in list.
    EXPECT_EQ(Column(connection, QStringLiteral("select type from pragma_table_info('gift') where name in ('数量', '日期')")),
              u"INTEGER,DATETEXT");
    // The counters start at 0 when an insert leaves them out.
    connection.Execute(String::fromUtf8("insert into rmark(备注) values('x')"));
    // The insert leaves out 次数, so the 0 read back comes from the table's default for that column.
    EXPECT_EQ(Column(connection, String::fromUtf8("select 次数 from rmark")), u"0");
}

// The first connection lives in its own block, so it is destroyed before the second one opens the
// same file.
TEST_F(OprDatabaseTest, ExistingFileKeepsItsRecords)
{
    {
        TADOConnection connection(nullptr);
        Open(connection, PathOf("opr.mdb"));
        connection.Execute(String::fromUtf8("insert into dept(部门) values('财务部')"));
    }
    TADOConnection connection(nullptr);
    Open(connection, PathOf("opr.mdb"));
    EXPECT_EQ(Column(connection, String::fromUtf8("select 部门 from dept")), String::fromUtf8("财务部"));
}

TEST_F(OprDatabaseTest, YearFilterAndNewestFirstUseTheDateIndex)
{
    TADOConnection connection(nullptr);
    Open(connection, PathOf("opr.mdb"));
    for (const char* table : {"oprint", "gift", "ruku"}) {
        const String plan = Column(connection, QStringLiteral("explain query plan select * from %1 where 日期 like '2026%' "
                                                              "order by 日期 desc,id desc").arg(String::fromUtf8(table)), 3);
        EXPECT_TRUE(plan.contains(u"USING INDEX")) << plan.toStdString();
        // A temporary B-tree in the plan would mean a separate sort for the order by; its absence
        // means the rows come in index order.
        EXPECT_FALSE(plan.contains(u"TEMP B-TREE")) << plan.toStdString();
    }
}

TEST_F(OprDatabaseTest, AnotherProgramsFileIsRefusedBeforeAnythingIsWrittenToIt)
{
    const String path = PathOf("opr.mdb");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // A file of another program is built with raw sqlite3: it has a table named oprint, but with
    // different columns.
    ASSERT_EQ(sqlite3_exec(db, "create table oprint(id integer primary key, note text)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept so the test can show the refused open wrote nothing to the file.
    const QByteArray before = file.readAll();
    file.close();

    TADOConnection connection(nullptr);
    try {
        Open(connection, path);
        FAIL() << "another program's file was opened";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), String::fromUtf8("数据库文件 %1 不是本程序的数据库 ！").arg(path));
    }
    // A refused file leaves the connection closed.
    EXPECT_FALSE(connection.Connected());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The file must have no -wal companion after the refused open.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}

// What an engine failure says of the file decides what the clerk is told: a file whose tables or
// records do not fit the program's statements may be replaced by a backup; a failure that says
// nothing of the file (memory, a lock inside the program, a constraint, the engine's own fault),
// or a file moved away while open, is told as what it is, with no advice to restore over records
// registered since the backup.
TEST(UnusableDatabaseTextTest, TellsEachEngineFailureAsWhatItSaysOfTheFile)
{
    const String path = QStringLiteral("/数据/opr.mdb");
    // The message is the fixed placeholder "x", so the text told depends only on the engine code
    // and the path.
    const auto told = [&path](int Code) { return UnusableDatabaseText(EDatabaseError(QStringLiteral("x"), EngineFault(Code, 0)), path); };
    // These codes say that the file's tables or records do not fit, so the text offers a restore
    // from a backup.
    for (const int code : {SQLITE_ERROR, SQLITE_ERROR_MISSING_COLLSEQ, SQLITE_SCHEMA, SQLITE_MISMATCH})
        EXPECT_EQ(told(code), QStringLiteral("数据库文件 %1 中的表或记录与本程序的不一致，无法使用 ！\r\r"
                                             "可以通过菜单“数据库 → 还原”用备份文件替换它。").arg(path)) << code;
    // These codes say nothing of the file itself, so the text offers no restore.
    for (const int code : {SQLITE_NOMEM, SQLITE_PROTOCOL, SQLITE_CONSTRAINT_NOTNULL, SQLITE_LOCKED, SQLITE_ERROR_SNAPSHOT, SQLITE_MISUSE})
        EXPECT_EQ(told(code), QStringLiteral("无法使用数据库文件 %1 ！\r\r请重新启动本程序再试；如果仍然出现这个提示，请联系系统管理员"
                                             "（详细的出错原因已写入本程序的标准错误输出）。").arg(path)) << code;
    EXPECT_EQ(told(SQLITE_READONLY_DBMOVED), QStringLiteral("数据库文件 %1 在本程序使用它的时候被移走、替换或删除了，无法继续使用 ！\r\r"
                                                            "请确认数据库文件在原来的位置，然后重新启动本程序。").arg(path));
}
