// The clipboard commands on the application's own data access: a query on a database file.
#include "DBGridEhCoreSupport.h"
#include "OprintTestDatabase.h"
#include "support/ExceptionText.h"

#include "datagrid/DBGridEhImpExp.h"

#include "platform/ado/ADODB.h"
#include "platform/core/TextEncoding.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Dialogs.h"

#include <QTemporaryDir>

namespace {

// Each test gets an in-memory clipboard and the test database with three records. The grid has
// multi-select on and reads every column through a query, and Rows reads back the file's contents.
class DBGridEhImpExpAdoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copies and pastes stay in memory rather than on the desktop clipboard.
        Clipboard()->SetStore(std::make_unique<TMemoryClipboardStore>());
        OpenOprintTestDatabase(Connection, Dir);
        // A backslash and braces in the remark exercise RTF escaping. The second record's remark
        // is null and the third one's is empty, so Rows must tell them apart.
        Connection.Execute(String::fromUtf8("insert into oprint(姓名,部门,数量,备注) values('张三','财务部',1,'C:\\temp {x}')"));
        Connection.Execute(String::fromUtf8("insert into oprint(姓名,部门,数量,备注) values('李四','办公室',2,null)"));
        Connection.Execute(String::fromUtf8("insert into oprint(姓名,部门,数量,备注) values('王五','财务部',3,'')"));
        Query.SetConnection(&Connection);
        Source.SetDataSet(&Query);
        Form.SetBounds(0, 0, 500, 400);
        Grid = new TCoreTestGrid(&Form);
        Grid->SetBounds(0, 0, 400, 300);
        Grid->SetParent(&Form);
        // Without dgMultiSelect the grid keeps no set of selected rows.
        Grid->SetOptions(Grid->Options() | dgMultiSelect);
        Grid->SetDataSource(&Source);
        Requery();
    }

    void TearDown() override { Clipboard()->SetStore(nullptr); }

    // Reopening the query reads what is now in the file, not the records held in the open query.
    void Requery()
    {
        Query.Close();
        Query.SQL()->Clear();
        // The record pages' queries: one table, every column, so the records can be written.
        Query.SQL()->Add(String::fromUtf8("select * from oprint order by id"));
        Query.Open();
    }

    // Every column but the key, which a paste makes anew.
    std::vector<String> Rows()
    {
        std::vector<String> result;
        for (Query.First(); !Query.Eof(); Query.Next()) {
            String row;
            // Index 1 skips the key column, which differs after a paste.
            for (int i = 1; i < Query.FieldCount(); ++i)
                row += (i > 1 ? u"|"_s : String()) + (Query.Fields()->Fields(i)->IsNull() ? u"∅"_s : Query.Fields()->Fields(i)->AsString());
            result.push_back(row);
        }
        return result;
    }

    QTemporaryDir Dir;
    TADOConnection Connection{nullptr};
    TADOQuery Query{nullptr};
    TDataSource Source{nullptr};
    TForm Form{nullptr};
    TCoreTestGrid* Grid = nullptr;
};

TEST_F(DBGridEhImpExpAdoTest, CutAllThenPasteRestoresTheRecordsInTheFile)
{
    const std::vector<String> before = Rows();
    {
        TScriptedDialogs dialogs;
        // The one confirmation the cut asks for is answered with OK.
        dialogs.Answer(mrOk);
        CutGridSelection(Grid, true);
        EXPECT_EQ(dialogs.Shown().size(), 1u);
    }
    Requery();
    EXPECT_TRUE(Query.IsEmpty());
    PasteIntoGrid(Grid, false);
    Requery();
    EXPECT_EQ(Rows(), before);
}

TEST_F(DBGridEhImpExpAdoTest, SelectedRowsCopyAsTextAndRtfEscapesTheirBraces)
{
    for (const int recNo : {1, 3}) {
        Query.SetRecNo(recNo);
        Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    CopyGridSelectionToClipboard(Grid, false);
    // A header line comes first, then one line per selected record with tab-separated fields and
    // CRLF between lines, but not after the last. The third record ends with an empty field after
    // its final tab.
    EXPECT_EQ(Clipboard()->AsText(), u"id\t姓名\t部门\t数量\t备注\r\n1\t张三\t财务部\t1\tC:\\temp {x}\r\n3\t王五\t财务部\t3\t"_s);
    const QByteArray rtf = Clipboard()->GetFormatData(CF_RTF());
    // In RTF the backslash is doubled and each brace is escaped.
    EXPECT_TRUE(rtf.contains(" C:\\\\temp \\{x\\}\\cell}"));
    EXPECT_FALSE(rtf.contains("\\temp {"));
}

TEST_F(DBGridEhImpExpAdoTest, SelectedRowsCopyInTheOrderTheGridShowsAfterASort)
{
    for (const int recNo : {1, 3}) {
        Query.SetRecNo(recNo);
        Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    // The sort comes after the selection, yet the copy follows the new order: record 3 first, then
    // record 1.
    Query.SetSort(u"id DESC"_s);
    CopyGridSelectionToClipboard(Grid, false);
    EXPECT_EQ(Clipboard()->AsText(), u"id\t姓名\t部门\t数量\t备注\r\n3\t王五\t财务部\t3\t\r\n1\t张三\t财务部\t1\tC:\\temp {x}"_s);
}

TEST_F(DBGridEhImpExpAdoTest, PastedTextOverwritesTheSelectedColumnAndReachesTheFile)
{
    // Column 2 is the department column; each pasted line overwrites it in one record.
    Grid->Selection()->Columns()->SelectColumn(Grid->Columns()->ColumnAt(2), false);
    Clipboard()->SetAsText(u"仓库\r\n仓库\r\n仓库"_s);
    PasteIntoGrid(Grid, false);
    Requery();
    EXPECT_EQ(Rows(), (std::vector<String>{u"张三|仓库|1|C:\\temp {x}"_s, u"李四|仓库|2|∅"_s, u"王五|仓库|3|"_s}));
}

// The database refuses to delete 李四's record, as a rule of its own would.
void RefuseDeletingLiSi(TADOConnection& Connection)
{
    Connection.Database().ExecuteScript(String::fromUtf8(
        "CREATE TRIGGER keep_lisi BEFORE DELETE ON oprint WHEN old.姓名 = '李四' "
        "BEGIN SELECT RAISE(ABORT, '李四的记录不能删除'); END"));
}

TEST_F(DBGridEhImpExpAdoTest, DeleteOfAllRecordsFailingPartWayLeavesEveryRecord)
{
    const std::vector<String> before = Rows();
    RefuseDeletingLiSi(Connection);
    Query.SetRecNo(3);
    // Without confirmation no dialog is needed.
    Grid->SetOptions(Grid->Options() - dgConfirmDelete);
    Grid->Selection()->SelectAllCells();
    // 张三 goes first, then 李四 fails.
    EXPECT_TRUE(ExceptionText([this] { DeleteGridSelection(Grid, false); }).contains(u"李四的记录不能删除"_s));
    // The failed delete leaves no transaction open, and the first record's deletion is undone
    // along with the rest.
    EXPECT_FALSE(Connection.InTransaction());
    // The grid's query reads the records again: all three shown, the current one kept.
    EXPECT_EQ(Query.RecordCount(), 3);
    EXPECT_EQ(Query.FieldByName(u"姓名"_s)->AsString(), u"王五"_s);
    Requery();
    EXPECT_EQ(Rows(), before);
}

TEST_F(DBGridEhImpExpAdoTest, DeleteOfSelectedRowsFailingPartWayLeavesEveryRecord)
{
    const std::vector<String> before = Rows();
    RefuseDeletingLiSi(Connection);
    Grid->SetOptions(Grid->Options() - dgConfirmDelete);
    for (const int recNo : {1, 2, 3}) {
        Query.SetRecNo(recNo);
        Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    EXPECT_FALSE(ExceptionText([this] { DeleteGridSelection(Grid, false); }).isEmpty());
    EXPECT_FALSE(Connection.InTransaction());
    EXPECT_EQ(Query.RecordCount(), 3);
    Requery();
    EXPECT_EQ(Rows(), before);
}

TEST_F(DBGridEhImpExpAdoTest, DeleteInsideTheCallersTransactionIsLeftToTheCaller)
{
    Grid->SetOptions(Grid->Options() - dgConfirmDelete);
    // The transaction is opened before the delete, so the grid neither commits nor rolls it back;
    // the rollback below is what brings the three records back.
    Connection.BeginTrans();
    Grid->Selection()->SelectAllCells();
    DeleteGridSelection(Grid, false);
    EXPECT_TRUE(Connection.InTransaction());
    EXPECT_TRUE(Query.IsEmpty());
    Connection.RollbackTrans();
    Requery();
    EXPECT_EQ(Query.RecordCount(), 3);
}

}  // namespace
