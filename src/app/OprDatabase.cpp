// The eight tables of "opr.mdb" and the check that a file is this program's database.
#include "app/OprDatabase.h"

#include "platform/ado/ADODB.h"
#include "platform/data/DatabaseError.h"

#include <algorithm>
#include <iterator>

namespace {

// Columns in the order `select *` reports them; the id comes first in every table. The use
// counters start at 0, so a registration's "次数=次数+1" counts from there.
constexpr const char* const Statements[] = {
    "CREATE TABLE oprint(id COUNTER PRIMARY KEY, 姓名 TEXT, 部门 TEXT, 数量 INTEGER, 单位 TEXT, 物品名称 TEXT, "
    "类型 TEXT, 日期 DATETIME, 时间 TEXT, 备注 TEXT)",
    "CREATE TABLE gift(id COUNTER PRIMARY KEY, 来客姓名 TEXT, 来客单位 TEXT, 职务 TEXT, 领取人 TEXT, 领取部门 TEXT, "
    "批准 TEXT, 数量 INTEGER, 单位 TEXT, 礼品名称 TEXT, 类型 TEXT, 日期 DATETIME, 时间 TEXT, 备注 TEXT)",
    "CREATE TABLE ruku(id COUNTER PRIMARY KEY, 物品名称 TEXT, 类型 TEXT, 供应商 TEXT, 数量 INTEGER, 单位 TEXT, "
    "单价 DOUBLE, 金额 DOUBLE, 申购人 TEXT, 申购部门 TEXT, 登记人 TEXT, 日期 DATETIME, 时间 TEXT, 备注 TEXT)",
    "CREATE TABLE ptype(id COUNTER PRIMARY KEY, 物品名称 TEXT, 编号 TEXT, 类型 TEXT, 单位 TEXT, 礼品 TEXT, "
    "次数 INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE ouser(id COUNTER PRIMARY KEY, 姓名 TEXT, 姓名编号 TEXT, 部门 TEXT, 次数 INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE dept(id COUNTER PRIMARY KEY, 部门编号 TEXT, 部门 TEXT)",
    "CREATE TABLE rmark(id COUNTER PRIMARY KEY, 备注 TEXT, 次数 INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE supplier(id COUNTER PRIMARY KEY, 供应商 TEXT, 供应商编号 TEXT, 联系人 TEXT, 电话 TEXT, 手机 TEXT, "
    "传真 TEXT, QQ TEXT, 邮箱 TEXT, 供应商地址 TEXT, 备注 TEXT)",
    "CREATE INDEX oprint_date ON oprint(日期, id, 数量)",
    "CREATE INDEX gift_date ON gift(日期, id, 数量)",
    // The stock-in list's footer sums the amount too: its date index holds it.
    "CREATE INDEX ruku_日期 ON ruku(日期, id, 数量, 金额)",
};

constexpr const char* TableNames[] = {"oprint", "gift", "ruku", "ptype", "ouser", "dept", "rmark", "supplier"};

}  // namespace

void CreateOprTables(TADOConnection* Connection)
{
    Connection->BeginTrans();
    try {
        for (const char* statement : Statements)
            Connection->Execute(String::fromUtf8(statement));
        Connection->CommitTrans();
    } catch (...) {
        Connection->RollbackTrans();
        throw;
    }
}

bool IsOprDatabase(TADOConnection* Connection)
{
    TStringList tables;
    Connection->GetTableNames(&tables);
    return std::all_of(std::begin(TableNames), std::end(TableNames),
                       [&tables](const char* Name) { return tables.IndexOf(String::fromLatin1(Name)) >= 0; });
}

void OpenOprDatabase(TADOConnection* Connection)
{
    Connection->OnNewDatabase = [Connection](TObject*) { CreateOprTables(Connection); };
    // A query opens the connection again after the start closed it on a file it could not use:
    // another program's file is refused then too, before anything is written to it.
    Connection->AfterConnect = [Connection](TObject*) {
        if (!IsOprDatabase(Connection))
            DatabaseFileError(QStringLiteral("数据库文件 %1 不是本程序的数据库 ！").arg(Connection->DatabasePath()),
                              TDatabaseFault::Foreign);
    };
    Connection->RemoveStagedCopies();
    Connection->Open();
}

namespace {

const String Restore = QStringLiteral("可以通过菜单“数据库 → 还原”用备份文件替换它。");
const String Restart = QStringLiteral("然后重新启动本程序。");
const String FreeSpace = QStringLiteral("请删除不需要的文件，腾出磁盘空间，") + Restart;

// A read-only file is read from a copy in the temporary folder: what kept the copy from being made.
String TemporaryCopyText(const EDatabaseError& E, const String& Path)
{
    const String copying = QStringLiteral("数据库文件 %1 只能读取，本程序要先把它复制到临时文件夹 %2 中再读，但")
                               .arg(Path, E.Location().Path);
    if (E.Fault() == TDatabaseFault::DiskFull)
        return copying + QStringLiteral("这个文件夹所在的磁盘已满 ！\r\r") + FreeSpace;
    return copying + QStringLiteral("无法在这个文件夹中写入文件 ！\r\r请让管理员检查这个文件夹是否存在、您能否在其中写入文件，") + Restart;
}

}  // namespace

String UnusableDatabaseText(const EDatabaseError& E, const String& Path)
{
    if (E.Location().Place == TDatabasePlace::TemporaryFolder)
        return TemporaryCopyText(E, Path);
    switch (E.Fault()) {
    case TDatabaseFault::Damaged:
        return QStringLiteral("数据库文件 %1 已损坏，无法打开 ！\r\r").arg(Path) + Restore;
    case TDatabaseFault::Foreign:
        return QStringLiteral("数据库文件 %1 不是本程序的数据库，无法打开 ！\r\r").arg(Path) + Restore;
    case TDatabaseFault::SchemaMismatch:
        return QStringLiteral("数据库文件 %1 中的表或记录与本程序的不一致，无法使用 ！\r\r").arg(Path) + Restore;
    case TDatabaseFault::DiskFull:
        return QStringLiteral("数据库文件 %1 所在的磁盘已满，无法使用 ！\r\r").arg(Path) + FreeSpace;
    case TDatabaseFault::AccessDenied:
        return QStringLiteral("您没有读写数据库文件 %1 的权限，无法使用 ！\r\r请让管理员给予您读写这个文件及其所在文件夹的权限，")
                   .arg(Path) + Restart;
    case TDatabaseFault::Busy:
        return QStringLiteral("数据库文件 %1 正被其他程序使用，无法打开 ！\r\r请关闭使用它的程序，").arg(Path) + Restart;
    case TDatabaseFault::DiskError:
        return QStringLiteral("读写数据库文件 %1 时出现磁盘错误，无法使用 ！\r\r请检查磁盘，").arg(Path) + Restart;
    case TDatabaseFault::Moved:
        return QStringLiteral("数据库文件 %1 在本程序使用它的时候被移走、替换或删除了，无法继续使用 ！\r\r"
                              "请确认数据库文件在原来的位置，")
                   .arg(Path) + Restart;
    case TDatabaseFault::Unknown:
        break;
    }
    // Nothing is known of the file: a restore could cost the records registered since the backup.
    return QStringLiteral("无法使用数据库文件 %1 ！\r\r请重新启动本程序再试；如果仍然出现这个提示，请联系系统管理员"
                          "（详细的出错原因已写入本程序的标准错误输出）。")
        .arg(Path);
}

String ReadOnlyDatabaseText(const TDatabaseLocation& Cause)
{
    const String unsaved = QStringLiteral("，登记的记录将无法保存 ！\r\r");
    switch (Cause.Place) {
    case TDatabasePlace::File:
        return QStringLiteral("数据库文件为只读，登记的记录将无法保存 ！");
    case TDatabasePlace::Companion:
        return QStringLiteral("数据库的附属文件 %1 不能写入（它可能属于另一个用户）").arg(Cause.Path) + unsaved +
               QStringLiteral("请让管理员给予您写入这个文件的权限。");
    case TDatabasePlace::Folder:
    case TDatabasePlace::TemporaryFolder:
        break;
    }
    return QStringLiteral("数据库文件所在的文件夹 %1 不能写入").arg(Cause.Path) + unsaved +
           QStringLiteral("请让管理员给予您写入这个文件夹的权限。");
}
