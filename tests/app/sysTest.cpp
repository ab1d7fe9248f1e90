// The settings window's lists: adding, modifying and deleting rows, duplicates, codes and searches.
#include "AppTestSupport.h"

#include "datagrid/DBGridEh.h"
#include "platform/data/Field.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/UiTestSupport.h"

#include <utility>

namespace {

// The settings window over a database with a few rows of each list, every list open as the
// window shows it.
class TSettingsWindowTest : public TAppTest {
protected:
    // The base setup runs first, then the windows open. The rows go in after that, so FormShow and
    // the five show-all buttons reload every list to hold them.
    void SetUp() override
    {
        TAppTest::SetUp();
        ReleaseKeyboardModifiers();
        OpenWindows();
        // Sets up two departments, three users (two of them in 制造部), one remark and one supplier,
        // with no items. Later counts start from these: 3 users and 1 remark.
        Execute("insert into dept(部门编号,部门) values('01','办公室');"
                "insert into dept(部门编号,部门) values('02','制造部');"
                "insert into ouser(姓名,姓名编号,部门) values('张三','zs','制造部');"
                "insert into ouser(姓名,姓名编号,部门) values('李四','ls','制造部');"
                "insert into ouser(姓名,姓名编号,部门) values('王五','ww','办公室');"
                "insert into rmark(备注) values('急用');"
                "insert into supplier(供应商,供应商编号,联系人) values('文具店','wjd','老李');");
        Form3->FormShow(Form3);
        // One show-all button per page: BitBtn10 for users, BitBtn25 for departments, BitBtn14 for
        // items, BitBtn26 for remarks and BitBtn29 for suppliers, as the later tests use them.
        for (TBitBtn* showAll : {Form3->BitBtn10, Form3->BitBtn25, Form3->BitBtn14, Form3->BitBtn26, Form3->BitBtn29})
            showAll->Click();
    }

    // Reads the named field of the list's current row, taking the field name as a UTF-8 literal.
    static String Current(TADOQuery* List, const char* Field)
    {
        return List->FieldByName(String::fromUtf8(Field))->AsString();
    }

    // Looks the row up by the given field and value. A failed Locate marks the test failed but
    // returns only from this helper, so the caller goes on with whichever row was current.
    static void LocateRow(TADOQuery* List, const char* Field, const char* Value)
    {
        ASSERT_TRUE(List->Locate(String::fromUtf8(Field), Variant(String::fromUtf8(Value)), {}));
    }
};

}  // namespace

// With the code editor left empty, the stored code is made from the name: 赵六 gives zl. The list
// then moves to the new row.
TEST_F(TSettingsWindowTest, AUserAddedWithoutACodeStoresTheCodeOfTheNameAndIsShownInTheList)
{
    Form3->ComboBox1->SetText(QStringLiteral("办公室"));
    Form3->Edit8->SetText(QStringLiteral("赵六"));
    Form3->Edit7->SetText(String());
    Form3->BitBtn17->Click();

    EXPECT_EQ(Rows("select 姓名,姓名编号,部门 from ouser where 姓名='赵六'"), QStringList({QStringLiteral("赵六|zl|办公室")}));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("用户添加成功！")}));
    EXPECT_EQ(FDialogs.Shown().back().Caption, QStringLiteral("提示"));
    EXPECT_EQ(Current(Form3->ADOQsu1, "姓名"), QStringLiteral("赵六"));
}

TEST_F(TSettingsWindowTest, ADuplicateIsRefusedAlsoWithBlanksAroundTheName)
{
    // The second pass pads the name with blanks. The duplicate check must trim before comparing,
    // so both passes are refused.
    for (const char* typed : {"张三", " 张三 "}) {
        Form3->ComboBox1->SetText(QStringLiteral("制造部"));
        Form3->Edit8->SetText(String::fromUtf8(typed));
        Form3->Edit7->SetText(QStringLiteral("zs"));
        Form3->BitBtn17->Click();
    }
    EXPECT_EQ(Rows("select count(*) from ouser where 姓名='张三'"), QStringList({QStringLiteral("1")}));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("已经有相同的用户信息，请重新输入内容！"),
                                       QStringLiteral("已经有相同的用户信息，请重新输入内容！")}));
    EXPECT_EQ(FDialogs.Shown().back().Caption, QStringLiteral("错误"));
    // After a refusal the whole name is selected (selection length equals text length), ready to
    // be typed over.
    EXPECT_EQ(Form3->Edit8->SelLength(), Form3->Edit8->Text().size());
}

TEST_F(TSettingsWindowTest, AnEmptyRequiredFieldStoresNothingAndSaysNothing)
{
    // A name of three spaces counts as empty, just like the empty remark below. The counts stay at
    // SetUp's 3 users and 1 remark, and no message is shown.
    Form3->Edit8->SetText(QStringLiteral("   "));
    Form3->BitBtn17->Click();
    Form3->Edit4->SetText(String());
    Form3->BitBtn9->Click();
    EXPECT_EQ(Rows("select count(*) from ouser"), QStringList({QStringLiteral("3")}));
    EXPECT_EQ(Rows("select count(*) from rmark"), QStringList({QStringLiteral("1")}));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(TSettingsWindowTest, RenamingADepartmentRenamesItsUsersOnceAndInOneTransaction)
{
    // Locating the row alone does not fill the editors; ShowRowInEditors copies 制造部 into them
    // before the new name is typed.
    LocateRow(Form3->sdept1, "部门", "制造部");
    Form3->ShowRowInEditors(TSettingsPage::spDepartments);
    Form3->Edit2->SetText(QStringLiteral("生产部"));
    // The answer is queued before the click, so the confirmation dialog the modify opens gets
    // IDOK.
    FDialogs.Answer(IDOK);
    Form3->BitBtn2->Click();

    EXPECT_EQ(Rows("select 部门编号,部门 from dept order by 部门编号"),
              QStringList({QStringLiteral("01|办公室"), QStringLiteral("02|生产部")}));
    // Only 制造部's users (张三 and 李四) follow the rename; 王五 stays in 办公室.
    EXPECT_EQ(Rows("select 姓名,部门 from ouser order by id"),
              QStringList({QStringLiteral("张三|生产部"), QStringLiteral("李四|生产部"), QStringLiteral("王五|办公室")}));
    // Exactly one message means a confirmation only, with no success message after it.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0], QStringLiteral("警告：确认修改此部门名称吗？\r\r注意：修改时将对员工部门作相应修改。"));
    EXPECT_EQ(FDialogs.Shown()[0].Caption, QStringLiteral("确认修改"));

    // A second modify without another row shown renames the department and its users again:
    // none is left on a department that is gone.
    Form3->Edit2->SetText(QStringLiteral("装配部"));
    // Each modify asks again, so another answer must be queued.
    FDialogs.Answer(IDOK);
    Form3->BitBtn2->Click();
    EXPECT_EQ(Rows("select 姓名,部门 from ouser where 部门<>'办公室' order by id"),
              QStringList({QStringLiteral("张三|装配部"), QStringLiteral("李四|装配部")}));
}

TEST_F(TSettingsWindowTest, AFailedRenameOfTheUsersLeavesTheDepartmentUnchanged)
{
    // The trigger aborts every update of ouser, so renaming the users fails after the department
    // update.
    Execute("create trigger refuse before update on ouser begin select raise(abort, 'refused'); end;");
    LocateRow(Form3->sdept1, "部门", "制造部");
    Form3->ShowRowInEditors(TSettingsPage::spDepartments);
    Form3->Edit2->SetText(QStringLiteral("生产部"));
    FDialogs.Answer(IDOK);
    Form3->BitBtn2->Click();

    // The department keeps its old name, so its update was rolled back together with the failed
    // user update.
    EXPECT_EQ(Rows("select 部门 from dept where 部门编号='02'"), QStringList({QStringLiteral("制造部")}));
    EXPECT_EQ(Rows("select count(*) from ouser where 部门='制造部'"), QStringList({QStringLiteral("2")}));
    EXPECT_EQ(Messages().back(), QStringLiteral("操作失败！"));
}

TEST_F(TSettingsWindowTest, CancellingAModifyChangesNothing)
{
    LocateRow(Form3->ADOQsu1, "姓名", "李四");
    Form3->ShowRowInEditors(TSettingsPage::spUsers);
    Form3->Edit8->SetText(QStringLiteral("李四四"));
    // Cancelling the confirmation stops the modify, so 李四 is still stored and no further message
    // follows.
    FDialogs.Answer(IDCANCEL);
    Form3->BitBtn20->Click();
    EXPECT_EQ(Rows("select count(*) from ouser where 姓名='李四'"), QStringList({QStringLiteral("1")}));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("警告：确认修改此用户信息吗？")}));
}

TEST_F(TSettingsWindowTest, DepartmentsAreDuplicatesOnlyByNameAndCodeTogether)
{
    // The same name with a new code is accepted. The exact pair 02 and 制造部 is refused, which
    // leaves codes 02 and 09.
    Form3->Edit1->SetText(QStringLiteral("09"));
    Form3->Edit2->SetText(QStringLiteral("制造部"));
    Form3->BitBtn1->Click();
    Form3->Edit1->SetText(QStringLiteral("02"));
    Form3->Edit2->SetText(QStringLiteral("制造部"));
    Form3->BitBtn1->Click();
    EXPECT_EQ(Rows("select 部门编号 from dept where 部门='制造部' order by 部门编号"),
              QStringList({QStringLiteral("02"), QStringLiteral("09")}));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("部门名称添加成功！"), QStringLiteral("此部门已经存在了，请重新输入部门名称！")}));
}

TEST_F(TSettingsWindowTest, AnItemStoresItsCategoryFromTheTwoBoxes)
{
    // Edit6 is cleared each time, so the item's code is made from its name, e.g. 铅笔 gives qb.
    const auto add = [](const char* Name, bool Office, bool Gift) {
        Form3->Edit3->SetText(String::fromUtf8(Name));
        Form3->Edit6->SetText(String());
        Form3->CheckBox1->SetChecked(Office);
        Form3->CheckBox2->SetChecked(Gift);
        Form3->BitBtn5->Click();
    };
    add("茶叶", true, true);
    add("铅笔", true, false);
    add("花篮", false, true);
    add("杂物", false, false);
    // quote() shows an empty string as '' and would show NULL as NULL, so the last row proves an
    // empty category is stored, not NULL. Both boxes give 办公礼品, office only gives 办公, and gift
    // only gives 礼品.
    EXPECT_EQ(Rows("select 物品名称,编号,quote(礼品) from ptype order by id"),
              QStringList({QStringLiteral("茶叶|cy|'办公礼品'"), QStringLiteral("铅笔|qb|'办公'"),
                           QStringLiteral("花篮|hl|'礼品'"), QStringLiteral("杂物|zw|''")}));

    // Showing a row sets the boxes back from the stored category.
    LocateRow(Form3->ADOQp1, "物品名称", "花篮");
    // Stored 礼品 maps back to CheckBox1 unchecked and CheckBox2 checked.
    Form3->ShowRowInEditors(TSettingsPage::spItems);
    EXPECT_FALSE(Form3->CheckBox1->Checked());
    EXPECT_TRUE(Form3->CheckBox2->Checked());
}

TEST_F(TSettingsWindowTest, ARemarkIsFoundAgainByItsTextAfterAdding)
{
    // The blanks around the text are trimmed before storing, and the list is then positioned on
    // the new row.
    Form3->Edit4->SetText(QStringLiteral(" 送货上门 "));
    Form3->BitBtn9->Click();
    EXPECT_EQ(Rows("select 备注 from rmark order by id"), QStringList({QStringLiteral("急用"), QStringLiteral("送货上门")}));
    EXPECT_EQ(Current(Form3->ADOQremark1, "备注"), QStringLiteral("送货上门"));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("备注添加成功！")}));
}

TEST_F(TSettingsWindowTest, ASupplierModifyStoresEveryField)
{
    // No row is located: the single supplier from SetUp is current, and Edit10 shows its name.
    Form3->ShowRowInEditors(TSettingsPage::spSuppliers);
    EXPECT_EQ(Form3->Edit10->Text(), QStringLiteral("文具店"));
    Form3->Edit12->SetText(QStringLiteral("010-1234"));
    Form3->Edit16->SetText(QStringLiteral("12345"));
    Form3->Edit17->SetText(QStringLiteral("北京"));
    FDialogs.Answer(IDOK);
    // The expected row pairs Edit12, Edit16 and Edit17 with 电话, QQ and 供应商地址. Name, code and
    // contact are stored as the editors show them.
    Form3->BitBtn22->Click();
    EXPECT_EQ(Rows("select 供应商,供应商编号,联系人,电话,QQ,供应商地址 from supplier"),
              QStringList({QStringLiteral("文具店|wjd|老李|010-1234|12345|北京")}));
}

TEST_F(TSettingsWindowTest, AModifyThatWouldEqualAnotherRowIsRefused)
{
    LocateRow(Form3->ADOQsu1, "姓名", "李四");
    Form3->ShowRowInEditors(TSettingsPage::spUsers);
    Form3->Edit8->SetText(QStringLiteral("张三"));
    Form3->Edit7->SetText(QStringLiteral("zs"));
    // No answer is queued and only the error appears, so the duplicate check runs before any
    // confirmation is asked.
    Form3->BitBtn20->Click();
    EXPECT_EQ(Rows("select 姓名 from ouser order by id"),
              QStringList({QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("已经有相同的用户信息，请重新输入内容！")}));
}

TEST_F(TSettingsWindowTest, DeletingTheCurrentRowAsksAndDeletesOnlyThatRow)
{
    LocateRow(Form3->ADOQsu1, "姓名", "李四");
    // Deleting asks first, with the caption 确认删除; IDOK lets it go ahead.
    FDialogs.Answer(IDOK);
    Form3->BitBtn19->Click();
    EXPECT_EQ(Rows("select 姓名 from ouser order by id"), QStringList({QStringLiteral("张三"), QStringLiteral("王五")}));
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("警告：确认删除选中的用户吗？")}));
    EXPECT_EQ(FDialogs.Shown()[0].Caption, QStringLiteral("确认删除"));
}

TEST_F(TSettingsWindowTest, DeletingARowThatHasGoneMeanwhileDeletesNoOtherRow)
{
    LocateRow(Form3->ADOQsu1, "姓名", "李四");
    // The row is removed behind the list's back, so the list still has 李四 as its current row when
    // delete is clicked.
    Execute("delete from ouser where 姓名='李四'");
    FDialogs.Answer(IDOK);
    Form3->BitBtn19->Click();
    // The other two users survive, so the delete does not fall onto a neighbouring row.
    EXPECT_EQ(Rows("select 姓名 from ouser order by id"), QStringList({QStringLiteral("张三"), QStringLiteral("王五")}));
}

TEST_F(TSettingsWindowTest, DeletingFromAnEmptyListSaysSo)
{
    Execute("delete from rmark");
    // BitBtn26 reloads the now empty remark list. The delete then only reports that the list is
    // empty, without any confirmation.
    Form3->BitBtn26->Click();
    Form3->BitBtn11->Click();
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("备注列表内容为空，无法删除！")}));
}

TEST_F(TSettingsWindowTest, SearchesBindTheTypedTextAndShowAllBringsEveryRowBack)
{
    // The name holds a single quote and double quotes. The search text below is a fragment from
    // its middle, so the search matches contained text.
    Execute("insert into ouser(姓名,姓名编号,部门) values('O''Neil \"Jr\"','on','办公室');");
    Form3->Edit8->SetText(QStringLiteral("'Neil \"J"));
    Form3->BitBtn6->Click();
    ASSERT_EQ(Form3->ADOQsu1->RecordCount(), 1);
    EXPECT_EQ(Current(Form3->ADOQsu1, "姓名编号"), QStringLiteral("on"));

    // Text shaped to close a quoted literal finds nothing, which shows the typed text is bound as
    // a value.
    Form3->Edit8->SetText(QStringLiteral("\" or \"\"=\""));
    Form3->BitBtn6->Click();
    EXPECT_EQ(Form3->ADOQsu1->RecordCount(), 0);

    Form3->ComboBox1->SetText(QStringLiteral("制造部"));
    // BitBtn3 searches by department: 制造部 has 张三 and 李四.
    Form3->BitBtn3->Click();
    EXPECT_EQ(Form3->ADOQsu1->RecordCount(), 2);

    // Show all brings back the 3 SetUp users plus the one inserted here, which makes 4.
    Form3->BitBtn10->Click();
    EXPECT_EQ(Form3->ADOQsu1->RecordCount(), 4);
}

TEST_F(TSettingsWindowTest, ACellFilterShowsTheRowsHoldingTheValueAndTheRowNumberColumnShowsAll)
{
    // The last argument is the order. Within 制造部 the first row by name is 李四, out of 2 rows.
    Form3->FilterByCellValue(Form3->ADOQsu1, QStringLiteral("ouser"), QStringLiteral("部门"), QStringLiteral("制造部"),
                             QStringLiteral("部门 asc, 姓名 asc"));
    EXPECT_EQ(Form3->ADOQsu1->RecordCount(), 2);
    EXPECT_EQ(Current(Form3->ADOQsu1, "姓名"), QStringLiteral("李四"));
    // Filtering on the row-number column 序号 ignores the value and shows all 3 users.
    Form3->FilterByCellValue(Form3->ADOQsu1, QStringLiteral("ouser"), QStringLiteral("序号"), QStringLiteral("1"),
                             QStringLiteral("部门 asc, 姓名 asc"));
    EXPECT_EQ(Form3->ADOQsu1->RecordCount(), 3);
}

TEST_F(TSettingsWindowTest, TheCodeFollowsTheNameAsItIsTyped)
{
    // The page is made active and the window shown before typing, as the keys go to the edit's
    // window handle.
    Form3->PageControl1->SetActivePage(Form3->TabSheet1);
    Form3->Show();
    Form3->Edit8->SetText(String());
    Form3->Edit7->SetText(QStringLiteral("old"));
    // Typing the name replaces the code "old"; for ASCII text such as ab1 the code equals the
    // text.
    TypeText(Form3->Edit8->Handle(), QStringLiteral("ab1"));
    EXPECT_EQ(Form3->Edit7->Text(), QStringLiteral("ab1"));
    Form3->Edit3->SetText(QStringLiteral("订书机"));
    // BitBtn15 makes the item code from Edit3: 订书机 gives dsj.
    Form3->BitBtn15->Click();
    EXPECT_EQ(Form3->Edit6->Text(), QStringLiteral("dsj"));
}

TEST_F(TSettingsWindowTest, TheWindowShowsOverTheMainWindowAndReopensClosedLists)
{
    // The user list is closed first, so that showing the window has to reopen it.
    Form3->ADOQsu1->Close();
    Form3->FormShow(Form3);
    // The window is placed 80 pixels right of and 75 below the main window.
    EXPECT_EQ(Form3->Left(), MF1->Left() + 80);
    EXPECT_EQ(Form3->Top(), MF1->Top() + 75);
    EXPECT_TRUE(Form3->ADOQsu1->Active());
    // With no rows selected, N1 starts hidden while N6 is shown.
    EXPECT_FALSE(Form3->N1->Visible());
    EXPECT_TRUE(Form3->N6->Visible());
}

TEST_F(TSettingsWindowTest, SelectedRowsAreDeletedFromTheirMenuAndLeaveTheListWithoutAQuery)
{
    TDBGridEh* grid = Form3->DBGridEh4;
    LocateRow(Form3->ADOQsu1, "姓名", "张三");
    grid->SelectedRows()->SetCurrentRowSelected(true);
    // Moving the mouse over the grid updates the menu: with one row selected, N1 is shown and N2
    // hidden.
    grid->OnMouseMove(grid, TShiftState(), 5, 5);
    EXPECT_TRUE(Form3->N1->Visible());
    EXPECT_FALSE(Form3->N2->Visible());
    LocateRow(Form3->ADOQsu1, "姓名", "王五");
    grid->SelectedRows()->SetCurrentRowSelected(true);
    FDialogs.Answer(IDOK);
    // One answer is enough: both selected rows, 张三 and 王五, go after a single confirmation.
    Form3->N1->Click();
    EXPECT_EQ(Rows("select 姓名 from ouser"), QStringList({QStringLiteral("李四")}));
    EXPECT_EQ(Form3->ADOQsu1->RecordCount(), 1);
    // With the selection gone after the delete, the next mouse move hides N1 again.
    grid->OnMouseMove(grid, TShiftState(), 5, 5);
    EXPECT_FALSE(Form3->N1->Visible());
}

TEST_F(TSettingsWindowTest, AModifyStoresOverTheRowMadeCurrentByAClickOrAKeyWhatTheEditorsShow)
{
    Form3->PageControl1->SetActivePage(Form3->TabSheet1);
    Form3->Show();
    TDBGridEh* grid = Form3->DBGridEh4;
    // The list by department, then name: 王五 (办公室), 李四, 张三 (制造部). The stored name and
    // code show which row the editors were filled from.
    const auto modifyWithDepartment = [this](const char* Department) {
        Form3->ComboBox1->SetText(String::fromUtf8(Department));
        FDialogs.Answer(IDOK);
        Form3->BitBtn20->Click();
        return Rows("select id,姓名,姓名编号,部门 from ouser order by id");
    };
    // A press and release on 张三's row, the mouse not moved afterwards.
    const TRect cell = grid->CellPixelRect(grid->DataColToGridCol(grid->ColumnByFieldName(QStringLiteral("姓名"))->Index()), 3);
    ClickAt(grid->Handle(), ClientOffset(grid) + QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    // Only id 1 changes, and it keeps 张三 and zs, so the editors were filled from the clicked row.
    EXPECT_EQ(modifyWithDepartment("技术中心"), QStringLiteral("1|张三|zs|技术中心 2|李四|ls|制造部 3|王五|ww|办公室").split(u' '));
    // Re-sorted, 张三 is the second row; Down makes 李四 current.
    SendKey(grid->Handle(), Qt::Key_Down);
    // The Down key moved to 李四, id 2, which now takes the new department while keeping its own
    // name and code.
    EXPECT_EQ(modifyWithDepartment("品质保证部"), QStringLiteral("1|张三|zs|技术中心 2|李四|ls|品质保证部 3|王五|ww|办公室").split(u' '));
    EXPECT_EQ(Messages(), QStringList(2, QStringLiteral("警告：确认修改此用户信息吗？")));
}

TEST_F(TSettingsWindowTest, EveryPagesEditorsFollowItsListThroughMovesSearchesAndDeletes)
{
    // Moving the department list to its last row fills Edit2 and OldDepartmentName without any
    // button being clicked.
    Form3->sdept1->Last();
    EXPECT_EQ(Form3->Edit2->Text(), QStringLiteral("制造部"));
    EXPECT_EQ(Form3->OldDepartmentName, QStringLiteral("制造部"));
    Form3->Edit3->SetText(QStringLiteral("typed"));
    Execute("insert into ptype(物品名称,编号,礼品) values('花篮','hl','礼品');");
    // Reloading the items list shows its only row, 花篮, replacing "typed" and checking the gift box
    // from 礼品.
    Form3->BitBtn14->Click();
    EXPECT_EQ(Form3->Edit3->Text(), QStringLiteral("花篮"));
    EXPECT_TRUE(Form3->CheckBox2->Checked());
    Execute("insert into rmark(备注) values('易碎');");
    Form3->Edit4->SetText(QStringLiteral("易"));
    // A search for 易 makes 易碎 current, and the editor shows its full text.
    Form3->BitBtn27->Click();
    EXPECT_EQ(Form3->Edit4->Text(), QStringLiteral("易碎"));
    Execute("insert into supplier(供应商,供应商编号,联系人) values('纸行','zh','老王');");
    Form3->BitBtn29->Click();
    // Locating 纸行 shows its contact 老王. After the confirmed delete, the editors show the remaining
    // supplier's contact 老李.
    Form3->ADOQgys->Locate(QStringLiteral("供应商"), Variant(QStringLiteral("纸行")), {});
    EXPECT_EQ(Form3->Edit11->Text(), QStringLiteral("老王"));
    FDialogs.Answer(IDOK);
    Form3->BitBtn21->Click();
    EXPECT_EQ(Form3->Edit11->Text(), QStringLiteral("老李"));
}

TEST_F(TSettingsWindowTest, EachPageHoldsItsEditorsAndButtonsInAGroupCaptionedAfterThePage)
{
    // The group's page and caption, the controls in it, and the list below it on the page.
    struct TPage { TTabSheet* Sheet; TGroupBox* Group; const char* Caption; std::vector<TControl*> Controls; TDBGridEh* Grid; };
    // There are five pages: users, departments, items, remarks and suppliers.
    const TPage pages[] = {
        {Form3->TabSheet1, Form3->GroupBox2, "用户设置",
         {Form3->ComboBox1, Form3->Edit8, Form3->Edit7, Form3->BitBtn17, Form3->BitBtn16}, Form3->DBGridEh4},
        {Form3->TabSheet2, Form3->GroupBox3, "部门设置", {Form3->Edit1, Form3->Edit2, Form3->BitBtn25}, Form3->DBGridEh1},
        {Form3->TabSheet3, Form3->GroupBox4, "物品设置",
         {Form3->Edit3, Form3->Edit5, Form3->ComboBox6, Form3->CheckBox2, Form3->BitBtn15}, Form3->DBGridEh2},
        {Form3->TabSheet4, Form3->GroupBox5, "备注设置", {Form3->Edit4, Form3->BitBtn26}, Form3->DBGridEh3},
        {Form3->TabSheet5, Form3->GroupBox6, "供应商设置",
         {Form3->Edit10, Form3->BitBtn23, Form3->Edit9, Form3->Edit18, Form3->BitBtn37, Form3->BitBtn29}, Form3->DBGridEh5},
    };
    for (const TPage& page : pages) {
        // Each group sits directly on its page, captioned as listed.
        EXPECT_TRUE(page.Group->Parent() == page.Sheet && page.Group->Caption() == String::fromUtf8(page.Caption)) << page.Caption;
        // Each grid sits on the same page, starting below the group's bottom edge.
        EXPECT_TRUE(page.Grid->Parent() == page.Sheet && page.Grid->Top() > page.Group->BoundsRect().Bottom) << page.Caption;
        for (TControl* control : page.Controls) {
            SCOPED_TRACE(control->Name().toStdString());
            EXPECT_EQ(control->Parent(), page.Group);
            const TRect bounds = control->BoundsRect();  // inside the frame, below the caption
            // A control's top must be at least 12 pixels, and its right and bottom at least 2
            // pixels inside the group's client area.
            EXPECT_TRUE(bounds.Top >= 12 && bounds.Right <= page.Group->ClientWidth() - 2 && bounds.Bottom <= page.Group->ClientHeight() - 2);
        }
    }

    // A button in a group still answers a click.
    Form3->PageControl1->SetActivePage(Form3->TabSheet5);
    Form3->Show();
    Form3->Edit10->SetText(QStringLiteral("办公室"));
    Form3->Edit9->SetText(String());
    // The point (10, 10) is in the button's own coordinates. BitBtn23 makes the code from Edit10:
    // 办公室 gives bgs.
    ClickAt(Form3->BitBtn23->Handle(), QPoint(10, 10));
    EXPECT_EQ(Form3->Edit9->Text(), QStringLiteral("bgs"));
}

TEST_F(TSettingsWindowTest, EveryListShowsAsManyRowsAsBeforeItsPageHadAGroup)
{
    // Ten more rows go into each of the five tables, enough to fill every grid past its visible
    // height.
    for (int i = 0; i < 10; ++i)
        Execute(QStringLiteral("insert into ouser(姓名,部门) values('人%1','办公室');insert into dept(部门) values('部%1');"
                               "insert into ptype(物品名称) values('物%1');insert into rmark(备注) values('注%1');"
                               "insert into supplier(供应商) values('店%1');").arg(i).toUtf8().constData());
    Form3->Show();
    for (TBitBtn* showAll : {Form3->BitBtn10, Form3->BitBtn25, Form3->BitBtn14, Form3->BitBtn26, Form3->BitBtn29})
        showAll->Click();
    // These are the fully shown data rows expected per grid: 8 for users, departments and remarks,
    // 6 for items and 3 for suppliers.
    const std::pair<TDBGridEh*, int> lists[] = {
        {Form3->DBGridEh4, 8}, {Form3->DBGridEh1, 8}, {Form3->DBGridEh2, 6}, {Form3->DBGridEh3, 8}, {Form3->DBGridEh5, 3}};
    for (const auto& [list, rows] : lists) {
        // The grid's parent is its page, as the group test checks. Activating that page gives the
        // grid its shown size before rows are counted.
        Form3->PageControl1->SetActivePage(static_cast<TTabSheet*>(list->Parent()));
        EXPECT_EQ(list->FullyShownDataRows(), rows) << list->Name().toStdString();
    }
}
