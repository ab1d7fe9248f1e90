// The record pages' export: the empty-list refusal, the page's title, and the lists left
// read-only afterwards.
#include "AppTestSupport.h"

#include "datagrid/DBGridEh.h"
#include "platform/ado/ADODB.h"
#include "platform/office/XlsxReadBack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menus.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

// Stands for the desktop's program for .xlsx files: nothing is launched.
class TPageExportDesktop : public QObject {
    Q_OBJECT
public:
    // Every URL the desktop was asked to open, in the order asked; the export tests compare it
    // with the file they chose to prove the export opened exactly what it wrote.
    QList<QUrl> Opened;
public slots:
    // The name must match the "Open" string given to QDesktopServices::setUrlHandler, since Qt
    // calls the slot by that name for each file URL; renamed, the handler is never reached and the
    // capture stays empty.
    void Open(const QUrl& Url)
    {
        Opened << Url;
        // OnOpen is empty unless a test sets it; the click test sets it to queue a click at the
        // moment the export hands its file to the desktop.
        if (OnOpen)
            OnOpen();
    }

public:
    std::function<void()> OnOpen;
};

namespace {

// A grid of the test's own, bound in SetUp to MF1's DSR1, so the export can be called with a grid
// that belongs to no page.
class TPageGrid : public TCustomDBGridEh {
public:
    using TCustomDBGridEh::TCustomDBGridEh;

protected:
    // Overridden to draw nothing; these tests use only the grid's data source and its read-only
    // state.
    void PaintCell(int, int, TGridDrawState, TRect) override {}
};

class TPageExportTest : public TAppTest {
protected:
    void SetUp() override
    {
        TAppTest::SetUp();
        // Registered before the windows open, so every open of a file URL during the test reaches
        // Desktop and no program is launched.
        QDesktopServices::setUrlHandler(u"file"_s, &Desktop, "Open");
        OpenWindows();
        // Created after OpenWindows, whose windows supply the DSR1 it is bound to.
        Grid = std::make_unique<TPageGrid>(nullptr);
        Grid->SetDataSource(MF1->DSR1);
        // This is the opposite of what ExpectReadOnlyAfterwards demands, so that check proves the
        // export itself switched Me1 and Me2.
        MF1->Me1->SetVisible(false);
        MF1->Me2->SetVisible(true);
    }

    void TearDown() override
    {
        // The grid goes first, while the DSR1 it is bound to still exists; the URL handler is
        // unset only after the base teardown.
        Grid.reset();
        TAppTest::TearDown();
        QDesktopServices::unsetUrlHandler(u"file"_s);
    }

    // The state every export must leave, whether it wrote a file or refused: the grid read-only,
    // Me1 shown and Me2 hidden.
    void ExpectReadOnlyAfterwards()
    {
        EXPECT_TRUE(Grid->ReadOnly());
        EXPECT_TRUE(MF1->Me1->Visible());
        EXPECT_FALSE(MF1->Me2->Visible());
    }

    TPageExportDesktop Desktop;
    std::unique_ptr<TPageGrid> Grid;
};

TEST_F(TPageExportTest, AnEmptyListIsRefusedWithoutAFileDialog)
{
    // Nothing has been queried, so the list is empty. The second argument picks the page: "3" is
    // stock-in, "2" gifts and "1" office supplies, as the offered file names in the next test
    // show.
    MF1->ExportGridToExcel(Grid.get(), u"3"_s);
    EXPECT_EQ(Messages(), QStringList{u"记录列表内容为空，请选择合适条件查询后导出！"_s});
    // Index 0 is the refusal itself; it relies on the single message checked just above.
    EXPECT_EQ(FDialogs.Shown()[0].Icon, TMsgDlgType::mtInformation);
    EXPECT_EQ(FDialogs.Shown()[0].Caption, u"提示"_s);
    EXPECT_TRUE(FDialogs.FileDialogs().empty());
    ExpectReadOnlyAfterwards();
}

TEST_F(TPageExportTest, ThePagesTitleNamesTheSheetAndTheOfferedFile)
{
    Execute("insert into ruku(物品名称,数量,金额) values('订书机',3,13.5);");
    // ADOR1 is requeried by hand so the grid's data source holds the one inserted row without any
    // page's query.
    MF1->ADOR1->Close();
    MF1->ADOR1->SQL()->Clear();
    MF1->ADOR1->SQL()->Add(u"select * from ruku"_s);
    MF1->ADOR1->Open();
    const String File = QDir(FDir.path()).filePath(u"入库.xlsx"_s);
    FDialogs.ChooseFile(File);
    MF1->ExportGridToExcel(Grid.get(), u"3"_s);
    ASSERT_EQ(FDialogs.FileDialogs().size(), 1u);
    // The offered name is fourteen digits, an underscore and the page's title, which also names
    // the sheet and fills B1.
    EXPECT_TRUE(QRegularExpression(u"^\\d{14}_物品入库明细表\\.xlsx$"_s).match(FDialogs.FileDialogs()[0].FileName).hasMatch());
    const TXlsxReadBack Sheet = ReadXlsx(File);
    EXPECT_EQ(Sheet.SheetName, u"物品入库明细表"_s);
    EXPECT_EQ(Sheet.Cells.value(u"B1"_s).Value, u"物品入库明细表"_s);
    EXPECT_EQ(Desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(File)});
    ExpectReadOnlyAfterwards();

    // From here the dialog returns no file, so the remaining calls are checked only for the name
    // each offered.
    FDialogs.CancelFile();
    MF1->ExportGridToExcel(Grid.get(), u"2"_s);
    ASSERT_EQ(FDialogs.FileDialogs().size(), 2u);
    EXPECT_TRUE(QRegularExpression(u"^\\d{14}_礼品领用明细表\\.xlsx$"_s).match(FDialogs.FileDialogs()[1].FileName).hasMatch());
    FDialogs.CancelFile();
    MF1->ExportGridToExcel(Grid.get(), u"1"_s);
    ASSERT_EQ(FDialogs.FileDialogs().size(), 3u);
    EXPECT_TRUE(FDialogs.FileDialogs()[2].FileName.endsWith(u"_办公用品领用明细表.xlsx"_s));
    ExpectReadOnlyAfterwards();
}

// The stock-in list as the page shows it, written to a file and read back by a spreadsheet
// library of its own (openpyxl), not by our reader.
TEST_F(TPageExportTest, TheStockInListReadsBackInASpreadsheetLibrary)
{
    const String year = QDate::currentDate().toString(u"yyyy"_s);
    Execute(QStringLiteral("insert into ruku(物品名称,类型,数量,单位,单价,金额,供应商,日期) "
                           "values('订书机','中号',3,'个',4.5,13.5,'文具店','%1-02-01');"
                           "insert into ruku(物品名称,类型,数量,单位,单价,金额,供应商,日期) "
                           "values('铅笔','HB',10,'支',0.5,5,'文具店','%1-03-01');")
                .arg(year)
                .toUtf8()
                .constData());
    // Runs the stock-in page's query, which fills DBGridEh3 with the two rows.
    MF1->BitBtn11->Click();
    const String File = QDir(FDir.path()).filePath(u"入库.xlsx"_s);
    FDialogs.ChooseFile(File);
    MF1->ExportGridToExcel(MF1->DBGridEh3, u"3"_s);
    ASSERT_TRUE(QFile::exists(File));

    QProcess reader;
    // The script prints the sheet title, the merged ranges, then one line per non-empty cell as
    // "coordinate type value"; the checks below match line prefixes, so the type name proves
    // numbers were written as numbers.
    reader.start(u"/usr/bin/python3"_s, {u"-c"_s, uR"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print("sheet", sheet.title)
print("merged", " ".join(sorted(str(r) for r in sheet.merged_cells.ranges)))
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            print(cell.coordinate, type(cell.value).__name__, cell.value)
)"_s, File});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // Worked totals: 铅笔 (March) is newer and comes first on row 3, 订书机 on row 4; row 5 holds 10 +
    // 3 = 13 and 5 + 13.5 = 18.5.
    const QStringList lines = String::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Title merged across the fields, field names, typed records newest first, the page's totals
    // under their fields.
    for (const char* expected :
         {"sheet 物品入库明细表", "merged B1:N1", "B1 str 物品入库明细表", "A2 str id", "B2 str 物品名称", "E2 str 数量",
          "H2 str 金额", "B3 str 铅笔", "E3 int 10", "G3 float 0.5", "B4 str 订书机", "E4 int 3",
          "H4 float 13.5", "C5 str 总数量", "E5 int 13", "G5 str 总金额", "H5 float 18.5"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QString& Line) { return Line.startsWith(String::fromUtf8(expected)); }))
            << expected << "\n" << lines.join(u'\n').toStdString();
    // Column L holds the date, read back as text.
    EXPECT_TRUE(lines.contains(u"L3 str "_s + year + u"-03-01"_s));
    EXPECT_EQ(lines.filter(QRegularExpression(u"^[A-Z]6 "_s)).size(), 0) << "nothing below the totals";
}

// A list of many blocks whose texts repeat in runs or not at all, some empty or missing, is
// exported record for record in the list's order.
TEST_F(TPageExportTest, ALongStockInListIsExportedRecordForRecord)
{
    // 700 rows: 类型 runs three 耗材 then four 办公用品 in every seven; 备注 is null when i % 5 is 0, empty
    // when 1, else 备注 plus i / 4, so a text repeats for up to four neighbouring ids; dates cycle
    // over 30 days, so many rows share a date.
    Execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 700) "
            "insert into ruku(物品名称,类型,数量,备注,日期) select '物品' || i, "
            "case when i % 7 < 3 then '耗材' else '办公用品' end, i % 50 + 1, "
            "case i % 5 when 0 then null when 1 then '' else '备注' || (i / 4) end, "
            "date('2020-01-01', '+' || (i % 30) || ' days') || ' 10:00:00' from n;");
    MF1->BitBtn6->Click();
    const String File = QDir(FDir.path()).filePath(u"入库.xlsx"_s);
    FDialogs.ChooseFile(File);
    MF1->BitBtn7->Click();
    const TXlsxReadBack sheet = ReadXlsx(File);
    // Same-date rows are many, so the id tie-break fixes the order the sheet is compared in.
    TSQLiteStatement stored = MF1->ADOCon1->Database().Prepare(u"select id,物品名称,类型,数量,备注 from ruku order by 日期 desc,id desc"_s);
    // Rows 1 and 2 hold the title and the field names; records start on row 3.
    int row = 3;
    for (; stored.Step(); ++row)
        for (int field = 0; field < 5; ++field) {
            // The five selected fields map to columns A, B, C, E and N; for example row 3, field 4
            // is cell N3. A null 备注 must read back as the text ColumnText gives for it.
            const String cell = String(u"ABCEN"_s[field]) + QString::number(row);
            ASSERT_EQ(sheet.Cells.value(cell).Value.toStdString(), stored.ColumnText(field).toStdString()) << cell.toStdString();
        }
    // One row per stored record: 700 steps leave row at 703.
    EXPECT_EQ(row, 3 + 700);
}

// A click on the export button, as the window system queues it, while the export runs: it is
// delivered by the export's own message processing after the file dialog, or once the export ends.
TEST_F(TPageExportTest, ClicksOnAnExportButtonDuringAnExportStartNoSecondExport)
{
    Execute("insert into ruku(物品名称,数量,金额,日期) values('订书机',3,13.5,strftime('%Y-%m-%d 00:00:00','now'));");
    MF1->BitBtn11->Click();
    // The press and release are posted, not sent, so they wait in the queue until something
    // processes events, as a real click during a long export would.
    const auto queueClick = [] {
        QWidget* button = MF1->BitBtn7->Handle();
        const QPointF centre(button->width() / 2, button->height() / 2);
        // The release carries no buttons still held, while naming the left button as the one
        // released.
        for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                            std::pair{QEvent::MouseButtonRelease, Qt::NoButton}})
            QCoreApplication::postEvent(button, new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                                                                Qt::MouseButtons(buttons), Qt::NoModifier));
    };
    // This click sits in the queue before the export starts and arrives through the export's own
    // event processing after the file dialog.
    queueClick();
    // A second click is queued from inside the export, when it opens the file.
    Desktop.OnOpen = queueClick;
    FDialogs.ChooseFile(QDir(FDir.path()).filePath(u"入库.xlsx"_s));
    MF1->BitBtn7->Click();
    // Delivers whatever is still queued once the export has returned.
    QCoreApplication::processEvents();
    // Still one dialog: neither queued click started a second export.
    EXPECT_EQ(FDialogs.FileDialogs().size(), 1u);
    EXPECT_TRUE(MF1->BitBtn7->Enabled());

    // Afterwards the button exports again.
    FDialogs.CancelFile();
    // With no export running, the next processEvents delivers this click and it starts an export,
    // seen as a second dialog.
    queueClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(FDialogs.FileDialogs().size(), 2u);
}

} // namespace

#include "orecordExportTest.moc"
