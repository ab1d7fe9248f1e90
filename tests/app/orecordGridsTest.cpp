// The record lists: columns, totals, row numbers, sorting, editing, selection, deletion and copy.
#include "AppTestSupport.h"

#include "datagrid/DBGridEh.h"
#include "datagrid/DBGridEhImpExp.h"
#include "platform/data/DataSource.h"
#include "platform/core/SysUtils.h"
#include "platform/data/Field.h"
#include "platform/ui/Menus.h"
#include "platform/core/TextEncoding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/PaintedTextSupport.h"
#include "platform/ui/UiTestSupport.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>

namespace {

// The windows over a database with records of this year on every page.
class TRecordGridsTest : public TAppTest {
protected:
    // Every test starts from the base setup, then with the windows open and three records
    // registered, so each list holds those three (the first grid's data set counts 3).
    void SetUp() override
    {
        TAppTest::SetUp();
        ReleaseKeyboardModifiers();
        OpenWindows();
        RegisterThreeRecordsOfThisYear();
    }

    // Reads captions in column order, hidden columns included, so the comparisons also check that
    // the hidden id column is present and last.
    static QStringList Titles(TDBGridEh* Grid)
    {
        QStringList titles;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            titles << Grid->Columns()->ColumnAt(i)->Title()->Caption();
        return titles;
    }

    // The grid's client area as the screen shows it, so that cell rectangles index its pixels.
    static QImage Screen(TDBGridEh* Grid)
    {
        // The grab covers the whole widget. Copying from the client offset at the client size
        // makes a CellPixelRect coordinate index the image directly, without adding the offset
        // again.
        const QPoint offset = ClientOffset(Grid);
        return Grid->Handle()->grab().toImage().copy(offset.x(), offset.y(), Grid->ClientWidth(), Grid->ClientHeight());
    }
};

}  // namespace

TEST_F(TRecordGridsTest, EachPageListsItsTableWithRowNumbersFirstAndTheIdHidden)
{
    EXPECT_EQ(Titles(MF1->DBGridEh1),
              QStringList({"序号", "姓名", "部门", "数量", "单位", "物品名称", "类型", "日期", "时间", "备注", "id"}));
    // The row-number column has no field behind it, so its numbers cannot come from the data set
    // and must be supplied by the grid when it paints.
    EXPECT_EQ(MF1->DBGridEh1->Columns()->ColumnAt(0)->Field(), nullptr);
    EXPECT_FALSE(MF1->DBGridEh1->Columns()->ColumnAt(10)->Visible());
    EXPECT_EQ(MF1->DBGridEh1->DataSource()->DataSet()->RecordCount(), 3);
    // Frozen column counts differ by list: three on the second page, two on the third and on the
    // settings list.
    EXPECT_EQ(MF1->DBGridEh2->FrozenCols(), 3);
    EXPECT_EQ(MF1->DBGridEh3->FrozenCols(), 2);
    for (TDBGridEh* grid : {MF1->DBGridEh1, MF1->DBGridEh2, MF1->DBGridEh3})
        EXPECT_EQ(grid->Columns()->ColumnAt(1)->Title()->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(Titles(Form3->DBGridEh4), QStringList({"序号", "姓名", "部门", "编号", "id"}));
    EXPECT_EQ(Form3->DBGridEh5->FrozenCols(), 2);
}

TEST_F(TRecordGridsTest, TheStockInListTotalsItsQuantityAndAmountUnderThem)
{
    TDBGridEh* grid = MF1->DBGridEh3;
    ASSERT_EQ(grid->FooterRowCount(), 1);
    // ComputeFooterText fills its third argument, so the lambda passes in an empty String and
    // returns it for footer row 0 under the named column.
    const auto footer = [grid](const char* Field) {
        String text;
        grid->ComputeFooterText(0, grid->ColumnByFieldName(String::fromUtf8(Field)), text);
        return text;
    };
    // The caption columns carry fixed labels, while 数量 and 金额 carry sums: 6 is 1 + 2 + 3 over the
    // three setup records.
    EXPECT_EQ(footer("类型"), QStringLiteral("总数量"));
    EXPECT_EQ(footer("数量"), QStringLiteral("6"));
    EXPECT_EQ(footer("单价"), QStringLiteral("总金额"));
    EXPECT_EQ(footer("金额"), QStringLiteral("15"));
}

TEST_F(TRecordGridsTest, CellsAreFramedInThePageColour)
{
    MF1->PageControl1->SetActivePage(MF1->TabSheet1);
    MF1->ColorBox1->SetSelected(TColor(255));  // red
    TDBGridEh* grid = MF1->DBGridEh1;
    const QImage screen = Screen(grid);
    // Grid column 2, row 1: row 0 is the title row, so this is the top data row.
    const TRect name = grid->CellPixelRect(2, 1);
    // The frame lies one pixel outside the cell, on the line between it and its neighbours.
    EXPECT_EQ(FromQRgb(screen.pixel(name.Left - 1, (name.Top + name.Bottom) / 2)), TColor(255));
    // The middle of the cell's bottom edge; name.Bottom is the first pixel row below the cell, on
    // the horizontal frame line.
    EXPECT_EQ(FromQRgb(screen.pixel((name.Left + name.Right) / 2, name.Bottom)), TColor(255));
}

TEST_F(TRecordGridsTest, RowNumbersCountDownFromTheNewestRecordOnAScrolledList)
{
    // With the 3 setup records these 37 make 40, so the list is longer than one screen.
    for (int i = 0; i < 37; ++i)
        Execute("insert into oprint(姓名,部门,数量,物品名称,日期) values('李四','制造部',1,'笔',date('now'));");
    MF1->PageControl1->SetActivePage(MF1->TabSheet1);
    MF1->BitBtn1->Click();
    TDBGridEh* grid = MF1->DBGridEh1;
    TADOQuery* data = MF1->dbouser1;
    ASSERT_EQ(data->RecordCount(), 40);
    data->SetRecNo(30);  // far below the first screen: the list scrolls to show it

    // Maps data column 0 to its grid column, stepping past any columns the grid draws before the
    // data.
    const int numberCol = grid->DataColToGridCol(0);
    // CellPixelRect is client-relative, while PaintedTextsIn looks at the widget, so the rectangle
    // is shifted by the client offset first.
    const auto painted = [&](int Row) {
        const TRect cell = grid->CellPixelRect(numberCol, Row);
        const QRect area = QRect(cell.Left, cell.Top, cell.Width(), cell.Height()).translated(ClientOffset(grid));
        return PaintedTextsIn(grid->Handle(), area);
    };
    ASSERT_GT(grid->DataLink()->RecordCount(), 3);
    ASSERT_EQ(painted(grid->Row()), QStringList({"11"}));  // 40 records, the 30th from the newest
    // Had the numbers followed screen rows, the top row would read 40. After scrolling it must
    // not, so numbering comes from the record's position and not the screen row.
    EXPECT_NE(painted(1), QStringList({"40"}));
    // Each visible row r reads 11 - (r - Row()). For example, the row just above the current one
    // reads 12 and the row just below reads 10: numbers fall by one per row down the screen.
    for (int row = 1; row <= grid->DataLink()->RecordCount(); ++row)
        EXPECT_EQ(painted(row), QStringList({QString::number(11 - (row - grid->Row()))})) << "row " << row;
}

TEST_F(TRecordGridsTest, TheSettingsListsNumberTheirRowsFromOne)
{
    Execute("insert into ouser(姓名,姓名编号,部门) values('甲','j','办公室');"
            "insert into ouser(姓名,姓名编号,部门) values('乙','y','办公室');"
            "insert into ouser(姓名,姓名编号,部门) values('丙','b','办公室');");
    Form3->FormShow(Form3);
    Form3->PageControl1->SetActivePage(Form3->TabSheet1);
    Form3->Show();
    Form3->BitBtn10->Click();
    TDBGridEh* grid = Form3->DBGridEh4;
    const int numberCol = grid->DataColToGridCol(0);
    QStringList numbers;
    // Reads the painted number of each data row from row 1 down. Unlike the issue list, which
    // counts down from the newest record, this list counts up from 1.
    for (int row = 1; row <= grid->DataSource()->DataSet()->RecordCount(); ++row) {
        const TRect cell = grid->CellPixelRect(numberCol, row);
        numbers << PaintedTextsIn(grid->Handle(),
                                  QRect(cell.Left, cell.Top, cell.Width(), cell.Height()).translated(ClientOffset(grid)));
    }
    EXPECT_EQ(numbers, QStringList({"1", "2", "3"}));
    Form3->Close();
}

TEST_F(TRecordGridsTest, TitleClicksSortAscendingThenToggleAndMoveTheMarkToAnotherColumn)
{
    TDBGridEh* grid = MF1->DBGridEh1;
    TColumnEh* quantity = grid->ColumnByFieldName(QStringLiteral("数量"));
    TColumnEh* name = grid->ColumnByFieldName(QStringLiteral("姓名"));
    // Walks the data set from First to Eof, so it reports the data set's current sort order and
    // leaves the cursor at the end.
    const auto quantities = [] {
        QStringList values;
        for (MF1->dbouser1->First(); !MF1->dbouser1->Eof(); MF1->dbouser1->Next())
            values << MF1->dbouser1->FieldByName(QStringLiteral("数量"))->AsString();
        return values;
    };

    // The first click on a title sorts ascending, prefixes ▲ to the caption and bolds the title.
    grid->OnTitleClick(grid, quantity);
    EXPECT_EQ(quantity->Title()->Caption(), QStringLiteral("▲数量"));
    EXPECT_TRUE(quantity->Title()->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(quantities(), QStringList({"1", "2", "3"}));

    // A second click on the same title flips it to descending and ▼.
    grid->OnTitleClick(grid, quantity);
    EXPECT_EQ(quantity->Title()->Caption(), QStringLiteral("▼数量"));
    EXPECT_EQ(quantities(), QStringList({"3", "2", "1"}));

    // A click on another title clears the old mark and bold and starts the new column ascending.
    // Sort is kept in the form "field ASC".
    grid->OnTitleClick(grid, name);
    EXPECT_EQ(quantity->Title()->Caption(), QStringLiteral("数量"));
    EXPECT_FALSE(quantity->Title()->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(name->Title()->Caption(), QStringLiteral("▲姓名"));
    EXPECT_EQ(MF1->dbouser1->Sort(), QStringLiteral("姓名 ASC"));
}

TEST_F(TRecordGridsTest, TheRowNumberTitleCannotSortAndTheOrderStays)
{
    TDBGridEh* grid = MF1->DBGridEh1;
    grid->OnTitleClick(grid, grid->ColumnByFieldName(QStringLiteral("数量")));
    // The row-number column has no field, so sorting by it throws, and the sort set just before is
    // kept unchanged.
    EXPECT_ANY_THROW(grid->OnTitleClick(grid, grid->Columns()->ColumnAt(0)));
    EXPECT_EQ(MF1->dbouser1->Sort(), QStringLiteral("数量 ASC"));
}

TEST_F(TRecordGridsTest, EditingIsSwitchedOnByTheMenuAndOffByAQueryOrAPageSwitch)
{
    // Me1 makes all three grids editable and swaps itself for Me2 in the menu.
    MF1->Me1->Click();
    for (TDBGridEh* grid : {MF1->DBGridEh1, MF1->DBGridEh2, MF1->DBGridEh3})
        EXPECT_FALSE(grid->ReadOnly());
    EXPECT_TRUE(MF1->Me2->Visible());
    EXPECT_FALSE(MF1->Me1->Visible());

    // A query puts the first grid back to read-only and brings Me1 back.
    MF1->BitBtn1->Click();
    EXPECT_TRUE(MF1->DBGridEh1->ReadOnly());
    EXPECT_TRUE(MF1->Me1->Visible());

    MF1->Me1->Click();
    // A page switch ends editing as well. The menu then shows the second page's delete and Msa2
    // items and hides the first page's delete and Msa3.
    MF1->PageControl1->SetActivePage(MF1->TabSheet2);
    EXPECT_TRUE(MF1->DBGridEh2->ReadOnly());
    EXPECT_TRUE(MF1->Mdel2->Visible());
    EXPECT_FALSE(MF1->Mdel1->Visible());
    EXPECT_TRUE(MF1->Msa2->Visible());
    EXPECT_FALSE(MF1->Msa3->Visible());
}

TEST_F(TRecordGridsTest, ADoubleClickedCellQueriesThePageByItsFieldAndValue)
{
    // One more record, dated today, so four are listed and it is the newest.
    Execute("insert into oprint(姓名,部门,数量,物品名称,日期) values('李四','制造部',1,'笔',date('now'));");
    MF1->PageControl1->SetActivePage(MF1->TabSheet1);
    MF1->BitBtn1->Click();
    TDBGridEh* grid = MF1->DBGridEh1;
    ASSERT_EQ(MF1->dbouser1->RecordCount(), 4);
    // The newest record, 李四's, is the top row: a double click on its department.
    const TRect cell = grid->CellPixelRect(grid->DataColToGridCol(grid->ColumnByFieldName(QStringLiteral("部门"))->Index()), 1);
    const QPoint at = ClientOffset(grid) + QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    // A full press and release, then the double-click event and its release, in the order Qt
    // delivers a real double click.
    ClickAt(grid->Handle(), at);
    SendMouse(grid->Handle(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(grid->Handle(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The page is requeried with 部门 = 制造部, and of the four records only 李四's matches it.
    EXPECT_EQ(MF1->dbouser1->RecordCount(), 1);
    EXPECT_EQ(MF1->dbouser1->FieldByName(QStringLiteral("姓名"))->AsString(), QStringLiteral("李四"));
}

// The right release reaches the list before its menu pops up, as on the platform.
TEST_F(TRecordGridsTest, ReleasesOverAnyListCycleTheTips)
{
    MF1->PageControl1->SetActivePage(MF1->TabSheet1);
    const TRect cell = MF1->DBGridEh1->CellPixelRect(2, 1);
    QStringList tips;
    for (int i = 0; i < 4; ++i) {
        // Each right release over a cell moves the hint on to its next tip. Only the hint's second
        // line, between the first and second newlines, is compared.
        ClickControl(MF1->DBGridEh1, TPoint{cell.Left + 3, cell.Top + 3}, Qt::NoModifier, Qt::RightButton);
        tips << MF1->DBGridEh1->Hint().section(u'\n', 1, 1);
        // A right click pops up the menu each time, and it is closed before the next click so that
        // the click reaches the grid.
        ASSERT_NE(MF1->PopupMenu1->Handle(), nullptr);
        MF1->PopupMenu1->Handle()->close();
    }
    // Three tips, and the fourth release wraps back to the first.
    EXPECT_EQ(tips, QStringList({"*单击标题排序；\r", "*可以选中（多）行，点击右键菜单删除记录；\r",
                                 "*编辑数据时使用↑或↓键保存(或者用鼠标点击上方或下方单元格）；", "*单击标题排序；\r"}));
}

TEST_F(TRecordGridsTest, AShiftReleaseSelectsTheRowsFromTheAnchorThroughTheClickedOneAndAQueryForgetsTheAnchor)
{
    Execute("insert into oprint(姓名,部门,数量,物品名称,日期) values('李四','制造部',4,'笔','2026-02-01');"
            "insert into oprint(姓名,部门,数量,物品名称,日期) values('王五','制造部',5,'笔','2026-03-01');");
    MF1->BitBtn4->Click();  // every record, newest first
    TADOQuery* data = MF1->dbouser1;
    TDBGridEh* grid = MF1->DBGridEh1;
    ASSERT_EQ(data->RecordCount(), 5);
    // Moves to each selected bookmark in turn, so it changes the current record; RecNo is checked
    // before it is called.
    const auto selected = [&] {
        QStringList names;
        for (int i = 0; i < grid->SelectedRows()->ItemCount(); ++i) {
            data->SetBookmark(grid->SelectedRows()->BookmarkAt(i));
            names << data->FieldByName(QStringLiteral("数量"))->AsString();
        }
        return names;
    };
    data->SetRecNo(1);
    // A plain left release sets record 1 as the anchor.
    MF1->HandleGridMouseUp(data, grid, TMouseButton::mbLeft, TShiftState());
    data->SetRecNo(4);
    // Called directly, the Shift release selects rows 1 to 3 (quantities 5, 4, 3), the anchor up
    // to the row before the current one. The cursor is then left on record 4.
    MF1->HandleGridMouseUp(data, grid, TMouseButton::mbLeft, ssShift);
    EXPECT_EQ(data->RecNo(), 4);
    QStringList rows = selected();
    rows.sort();
    EXPECT_EQ(rows, QStringList({"3", "4", "5"}));  // rows 1 to 3 of the newest-first list

    // The anchor is used up: the next Shift release anchors again instead.
    grid->SelectedRows()->RemoveAll();
    data->SetRecNo(2);
    // Row 2 becomes the anchor, but the query right after discards it, so the Shift release on row
    // 5 finds no anchor and selects nothing.
    MF1->HandleGridMouseUp(data, grid, TMouseButton::mbLeft, TShiftState());
    MF1->BitBtn4->Click();
    data->SetRecNo(5);
    MF1->HandleGridMouseUp(data, grid, TMouseButton::mbLeft, ssShift);
    EXPECT_EQ(grid->SelectedRows()->ItemCount(), 0);
    // The handler leaves the data set's controls enabled after it returns.
    EXPECT_FALSE(data->ControlsDisabled());

    // A Shift+click on a cell through the window takes the clicked row too: rows 1 to 3 are copied.
    const auto quantityCell = [grid](int DataRow) {
        // DataColToGridCol(3) is the 数量 column. DataRow counts from 0 after the rows above the
        // data, so quantityCell(1) is the second listed record.
        const TRect cell = grid->CellPixelRect(grid->DataColToGridCol(3), grid->RowsAboveData() + DataRow);
        return TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
    };
    ClickControl(grid, quantityCell(1));
    ClickControl(grid, quantityCell(3), Qt::ShiftModifier);
    ReleaseKeyboardModifiers();
    MF1->Mc1->Click();
    QStringList quantities;
    // The first clipboard line is skipped, and the fourth tab-separated field of each remaining
    // line is read.
    for (const QString& line : QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1))
        quantities << line.section(u'\t', 3, 3);
    EXPECT_EQ(quantities, QStringList({"4", "3", "2"}));
    QGuiApplication::clipboard()->clear();
}

TEST_F(TRecordGridsTest, TheSelectedRecordsAreDeletedAfterAskingAndThePageIsQueriedAgain)
{
    TADOQuery* data = MF1->dbouser1;
    TDBGridEh* grid = MF1->DBGridEh1;
    // Newest first, the quantities read 3, 2, 1, so selecting records 1 and 3 marks quantities 3
    // and 1 and leaves only 2 after the delete.
    data->SetRecNo(1);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    data->SetRecNo(3);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    // The confirmation answer is queued before the click that asks for it.
    FDialogs.Answer(IDOK);
    MF1->Mdel1->Click();
    EXPECT_EQ(Rows("select 数量 from oprint"), QStringList({"2"}));
    // Memo1 holds the record count of the requeried list.
    EXPECT_EQ(MF1->Memo1->Text(), QStringLiteral("1"));
    EXPECT_EQ(Messages(), QStringList({"警告：确认删除选中的记录吗？"}));
}

TEST_F(TRecordGridsTest, ASummaryListDeletesNothingAndSaysSo)
{
    MF1->ShowSummary(1, u'a');
    TDBGridEh* grid = MF1->DBGridEh1;
    ASSERT_GT(MF1->dbouser1->RecordCount(), 0);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    FDialogs.Answer(IDOK);
    MF1->Mdel1->Click();
    EXPECT_EQ(Rows("select count(*) from oprint"), QStringList({"3"}));
    // The refusal is the second of two messages, and the table still holds all three records.
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[1], QStringLiteral("汇总结果不是登记的记录，不能删除！"));
}

TEST_F(TRecordGridsTest, ThePagesDeleteItemShowsOnlyOverASelectedCurrentRow)
{
    TDBGridEh* grid = MF1->DBGridEh1;
    // With no row selected, moving over the grid hides the delete item; with the current row
    // selected, it shows this page's item and not the second page's.
    grid->OnMouseMove(grid, TShiftState(), 5, 5);
    EXPECT_FALSE(MF1->Mdel1->Visible());
    grid->SelectedRows()->SetCurrentRowSelected(true);
    grid->OnMouseMove(grid, TShiftState(), 5, 5);
    EXPECT_TRUE(MF1->Mdel1->Visible());
    EXPECT_FALSE(MF1->Mdel2->Visible());
}

TEST_F(TRecordGridsTest, CopyPutsTheFocusedListsSelectionOnTheClipboard)
{
    QGuiApplication::clipboard()->clear();
    MF1->PageControl1->SetActivePage(MF1->TabSheet1);
    MF1->DBGridEh1->SetFocus();
    MF1->dbouser1->SetRecNo(2);
    // Only record 2 is selected, and its fields are copied separated by tabs.
    MF1->DBGridEh1->SelectedRows()->SetCurrentRowSelected(true);
    MF1->Mc1->Click();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("张三\t办公室\t2"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("办公室")), 1);
    QGuiApplication::clipboard()->clear();
}

TEST_F(TRecordGridsTest, CopiedRowsComeInTheOrderTheListShowsThemInEveryFormat)
{
    // Of two gifts of one day the newer registration shows first: 孙八 (id 3) above 钱七 (id 2).
    Execute("insert into gift(来客姓名,数量,日期) values('赵四',1,'2026-04-01 00:00:00'),"
            "('钱七',2,'2026-04-02 00:00:00'),('孙八',3,'2026-04-02 00:00:00');");
    MF1->PageControl1->SetActivePage(MF1->TabSheet2);
    MF1->Msa2->Click();
    TDBGridEh* grid = MF1->DBGridEh2;
    grid->SetFocus();
    // Grid column 0 is the indicator column. DataRow 0 is the first record, offset past the rows
    // above the data.
    const auto indicator = [grid](int DataRow) {
        const TRect cell = grid->CellPixelRect(0, grid->RowsAboveData() + DataRow);
        return ClientOffset(grid) + QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    };
    // A plain click selects the first row, and a Ctrl click adds the second.
    ClickAt(grid->Handle(), indicator(0));
    SendMouse(grid->Handle(), QEvent::MouseButtonPress, indicator(1), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    SendMouse(grid->Handle(), QEvent::MouseButtonRelease, indicator(1), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    ReleaseKeyboardModifiers();
    // Raw UTF-16 in memory order, two bytes per unit, to search the Unicode and VCLDBIF data.
    const auto utf16 = [](const String& Text) { return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2); };
    // RTF writes a character beyond ASCII as \u and its signed 16-bit code.
    const auto rtf = [](const String& Text) { return "\\u" + QByteArray::number(std::int16_t(Text.front().unicode())) + '?'; };
    const std::pair<TClipboardFormat, std::function<QByteArray(const String&)>> formats[] = {
        {CF_TEXT, EncodeGB18030}, {CF_UNICODETEXT, utf16}, {CF_CSV(), EncodeGB18030}, {CF_RTF(), rtf}, {CF_VCLDBIF(), utf16}};
    MF1->Mc1->Click();
    for (const auto& [format, encode] : formats) {
        const QByteArray bytes = Clipboard()->GetFormatData(format);
        // In each format 孙八 must appear, and appear before 钱七.
        const qsizetype above = bytes.indexOf(encode(QStringLiteral("孙八")));
        EXPECT_TRUE(above >= 0 && bytes.indexOf(encode(QStringLiteral("钱七"))) > above) << GetClipboardFormatName(format).toStdString();
    }
    Clipboard()->Clear();
}

TEST_F(TRecordGridsTest, ClickingATitleWithTheMouseSortsByItAndAQueryKeepsTheMark)
{
    MF1->PageControl1->SetActivePage(MF1->TabSheet1);
    TDBGridEh* grid = MF1->DBGridEh1;
    TColumnEh* quantity = grid->ColumnByFieldName(QStringLiteral("数量"));
    // Row 0 is the title row, so this is the 数量 title cell.
    const TRect title = grid->CellPixelRect(grid->DataColToGridCol(quantity->Index()), 0);
    const QPoint at = ClientOffset(grid) + QPoint((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2);
    const auto firstQuantity = [] {
        MF1->dbouser1->First();
        return MF1->dbouser1->FieldByName(QStringLiteral("数量"))->AsInteger();
    };
    ClickAt(grid->Handle(), at);
    EXPECT_EQ(quantity->Title()->Caption(), QStringLiteral("▲数量"));
    EXPECT_EQ(firstQuantity(), 1);
    ClickAt(grid->Handle(), at);
    EXPECT_EQ(quantity->Title()->Caption(), QStringLiteral("▼数量"));
    EXPECT_EQ(MF1->dbouser1->Sort(), QStringLiteral("数量 DESC"));
    // A third click goes back to ascending, with quantity 1 first.
    ClickAt(grid->Handle(), at);
    EXPECT_EQ(firstQuantity(), 1);
    // A query brings the statement's order back (newest first: 3); the mark stays until the next click.
    MF1->BitBtn1->Click();
    EXPECT_EQ(quantity->Title()->Caption(), QStringLiteral("▲数量"));
    EXPECT_EQ(firstQuantity(), 3);
}

TEST_F(TRecordGridsTest, ADeleteOfSelectedRecordsThatFailsPartWayDeletesNone)
{
    TADOQuery* data = MF1->dbouser1;
    TDBGridEh* grid = MF1->DBGridEh1;
    // All three records are selected before the delete.
    for (int recNo : {1, 2, 3}) {
        data->SetRecNo(recNo);
        grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    // The record of quantity 2 cannot be deleted: the delete stops there.
    Execute("create trigger keep before delete on oprint when old.数量 = 2 begin select raise(abort, 'kept'); end;");
    FDialogs.Answer(IDOK);
    // The trigger's abort surfaces as an exception. The file still has three rows and no
    // transaction stays open, so any deletes made before the failing one are undone.
    EXPECT_ANY_THROW(MF1->DeleteSelectedGridRows(grid, MF1->BitBtn1));
    EXPECT_EQ(Rows("select count(*) from oprint"), QStringList({"3"}));
    EXPECT_EQ(data->RecordCount(), 3);
    EXPECT_FALSE(MF1->ADOCon1->InTransaction());
}

TEST_F(TRecordGridsTest, ASortByTitleKeepsTheSelectedRecordsAndTheCurrentOne)
{
    MF1->PageControl1->SetActivePage(MF1->TabSheet1);
    TDBGridEh* grid = MF1->DBGridEh1;
    TADOQuery* data = MF1->dbouser1;
    const auto quantity = [data] { return data->FieldByName(QStringLiteral("数量"))->AsString(); };
    // Newest first: the quantities read 3, 2, 1; select 1 and 3 and stay on 3.
    for (int recNo : {3, 1}) {
        data->SetRecNo(recNo);
        grid->SelectedRows()->SetCurrentRowSelected(true);
    }

    // The sort runs with two records selected and the cursor on quantity 3.
    grid->OnTitleClick(grid, grid->ColumnByFieldName(QStringLiteral("数量")));
    ASSERT_EQ(data->Sort(), QStringLiteral("数量 ASC"));
    // The cursor follows the record, not the position: quantity 3 is now record 3 in ascending
    // order.
    EXPECT_EQ(quantity(), QStringLiteral("3"));
    EXPECT_EQ(data->RecNo(), 3);
    QStringList selected;
    for (int i = 0; i < grid->SelectedRows()->ItemCount(); ++i) {
        // Each bookmark must still be valid after the sort and reach one of the two selected
        // records.
        ASSERT_TRUE(data->BookmarkValid(grid->SelectedRows()->BookmarkAt(i)));
        data->SetBookmark(grid->SelectedRows()->BookmarkAt(i));
        selected << quantity();
    }
    selected.sort();
    EXPECT_EQ(selected, QStringList({"1", "3"}));

    // Drawn where the records now stand: the first row selected, the second not.
    data->SetRecNo(3);
    const QImage screen = Screen(grid);
    // Samples a pixel two in from the top-left corner of the 备注 cell, inside its frame.
    const auto background = [&](int Row) {
        const TRect cell = grid->CellPixelRect(grid->DataColToGridCol(grid->ColumnByFieldName(QStringLiteral("备注"))->Index()), Row);
        return screen.pixel(cell.Left + 2, cell.Top + 2);
    };
    EXPECT_NE(background(1), background(2));
}

namespace {

// The first and last pixel columns in Area holding dark ink; {-1, -1} when none.
std::pair<int, int> InkSpan(const QImage& Image, const QRect& Area)
{
    // Scans columns left to right and stops each column at its first pixel darker than gray 128.
    // The first dark column fixes span.first and each later one moves span.second, so dark pixels
    // at x 12 and x 40 give {12, 40}.
    std::pair<int, int> span{-1, -1};
    for (int x = Area.left(); x <= Area.right(); ++x)
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            if (qGray(Image.pixel(x, y)) < 128) {
                span = {span.first < 0 ? x : span.first, x};
                break;
            }
    return span;
}

}  // namespace

TEST_F(TRecordGridsTest, TimesAndDatesShowWholeInTheColumnsTheListsGiveThem)
{
    // Empties oprint and ruku, then gives each of the three lists one record with today's local
    // date and a fixed time.
    Execute("delete from oprint; delete from ruku;"
            "insert into oprint(姓名,数量,日期,时间) values('张三',1,date('now','localtime'),'16:48:08');"
            "insert into gift(来客姓名,数量,日期,时间) values('王五',1,date('now','localtime'),'16:48:08');"
            "insert into ruku(物品名称,数量,日期,时间) values('纸',1,date('now','localtime'),'16:48:08');");
    // The three buttons requery the three lists so the new records show.
    for (TBitBtn* query : {MF1->BitBtn1, MF1->BitBtn8, MF1->BitBtn11})
        query->Click();
    const struct {
        TDBGridEh* Grid;
        const char* Field;
    } cells[] = {{MF1->DBGridEh1, "时间"}, {MF1->DBGridEh1, "日期"}, {MF1->DBGridEh2, "日期"},
                 {MF1->DBGridEh3, "时间"}, {MF1->DBGridEh3, "日期"}};
    for (const auto& [grid, field] : cells) {
        TColumnEh* column = grid->ColumnByFieldName(String::fromUtf8(field));
        const TRect cell = grid->CellPixelRect(grid->DataColToGridCol(column->Index()), 1);
        const QImage screen = Screen(grid);
        // Inside the focused cell's frame.
        const QRect area = QRect(cell.Left, cell.Top, cell.Width(), cell.Height()).adjusted(1, 1, -1, -1);
        const std::pair<int, int> shown = InkSpan(screen, area);

        // The same text in the same font with room to spare.
        const String text = column->Field()->DisplayText();
        // An image 200 wide with the text drawn at x 50 on its ascent baseline, so the full text
        // is measured without clipping.
        QImage whole(200, cell.Height(), QImage::Format_RGB32);
        whole.fill(Qt::white);
        QPainter painter(&whole);
        painter.setFont(column->Font()->Handle());
        painter.drawText(QPoint(50, column->Font()->FontMetrics().ascent()), text);
        painter.end();
        const std::pair<int, int> full = InkSpan(whole, whole.rect());
        // A pixel either way for the shading behind the current row.
        EXPECT_NEAR(shown.second - shown.first, full.second - full.first, 1) << grid->Name().toStdString() << " " << field;
    }
}

TEST_F(TRecordGridsTest, AnEditedQuantityAndDateArePostedByIdAndAQuantityBelowOneIsRefused)
{
    // Editing is switched on before any cell can be edited.
    MF1->Me1->Click();
    TDBGridEh* grid = MF1->DBGridEh1;
    TDataSet* list = grid->DataSource()->DataSet();
    grid->SetFocus();
    list->First();
    // The first record is the one edited; its id and old quantity are kept to find it in the file
    // and to check the total.
    const String id = list->FieldByName(QStringLiteral("id"))->AsString();
    const String quantityBefore = list->FieldByName(QStringLiteral("数量"))->AsString();
    const int totalBefore = MF1->Memo2->Text().toInt();
    // Focuses the column, opens the in-place editor with F2 and selects all with Ctrl+A, so the
    // committed text replaces the old value.
    const auto type = [grid](const char* Field, const QString& Text) {
        grid->FocusDataColumn(grid->ColumnByFieldName(String::fromUtf8(Field))->Index());
        SendKey(grid->Handle(), Qt::Key_F2);
        QWidget* editor = grid->InplaceEditor()->Handle();
        SendKey(editor, Qt::Key_A, QString(), Qt::ControlModifier);
        ReleaseKeyboardModifiers();
        CommitText(editor, Text);
    };
    const auto storedRow = [&id] {
        // Reads the record back from the file by id; substr keeps the date's first ten characters
        // and drops any time part.
        return Rows(QStringLiteral("select 数量, substr(日期,1,10) from oprint where id=%1").arg(id).toUtf8().constData());
    };

    // Below 1: said as at registration, and nothing reaches the file.
    type("数量", QStringLiteral("0"));
    // Return ends the cell edit, and Down tries to post the record, where a quantity of 0 is
    // refused.
    SendKey(grid->InplaceEditor()->Handle(), Qt::Key_Return, QStringLiteral("\r"));
    SendKey(grid->Handle(), Qt::Key_Down);
    EXPECT_TRUE(Messages().contains(QStringLiteral("请确认物品数量 ！")));
    EXPECT_EQ(list->FieldByName(QStringLiteral("id"))->AsString(), id) << "the refused record stays current";
    // Escape cancels the edit and returns the data set to browse, so the stored quantity is
    // unchanged.
    SendKey(grid->Handle(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(list->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(storedRow().value(0).section(u'|', 0, 0), quantityBefore);

    type("数量", QStringLiteral("9"));
    SendKey(grid->InplaceEditor()->Handle(), Qt::Key_Return, QStringLiteral("\r"));
    type("日期", QStringLiteral("2025-03-04"));
    SendKey(grid->InplaceEditor()->Handle(), Qt::Key_Return, QStringLiteral("\r"));
    // Leaving the row with Down posts both edits together.
    SendKey(grid->Handle(), Qt::Key_Down);
    EXPECT_EQ(list->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(storedRow(), QStringList{QStringLiteral("9|2025-03-04")});
    // The total moves by the difference. With a total of 6 and a first quantity of 3, it becomes 6
    // + 9 - 3 = 12.
    EXPECT_EQ(MF1->Memo2->Text().toInt(), totalBefore + 9 - quantityBefore.toInt());
}

// A grid line colour chosen with the mouse in the status bar leaves the mouse to the list: a
// click on a row makes it current and opens no colour list.
TEST_F(TRecordGridsTest, AfterAColourIsChosenWithTheMouseClicksOnAListChooseRows)
{
    // The main window is made active so that the colour box's popup opens as it does for a user.
    QApplication::setActiveWindow(MF1->Handle());
    const TMF1::TRecordPage& page = MF1->Page(TPageKind::Issue);
    ClickControl(page.LineColour);
    QWidget* colours = QApplication::activePopupWidget();
    ASSERT_NE(colours, nullptr);
    auto* view = colours->findChild<QAbstractItemView*>();
    // Finds the 红色 entry by its display text in the popup's view; value(0) gives an invalid index
    // if there is no match.
    const QModelIndex red = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("红色")).value(0);
    ClickInWindow(view->viewport(), view->visualRect(red).center());
    EXPECT_EQ(page.LineColour->Selected(), TColor(255));
    // Rows 3 then 2: each click must make that row current and leave no popup open.
    for (const int row : {3, 2}) {
        const TRect cell = page.Grid->CellPixelRect(2, row);
        ClickControl(page.Grid, TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
        EXPECT_EQ(page.Grid->Row(), row);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}
