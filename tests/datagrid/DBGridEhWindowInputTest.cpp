// The grid's cell drop-downs and the custom filter dialog's lists driven as the window system
// drives them: clicks and drags at points of the form's window and of each drop-down's own
// window, keys to the active window.
#include "DBGridEhInputTestSupport.h"

#include "datagrid/DBGridEhFilterRow.h"
#include "datagrid/DBGridEhInplaceEdit.h"
#include "datagrid/DBGridEhSimpleFilterDlg.h"
#include "controls/ToolCtrlsEhEditButtons.h"

#include "platform/core/DateTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTestSupport.h"

#include <QAbstractItemView>
#include <QTimer>

namespace {

class DBGridWindowInputTest : public DBGridInputTest {
protected:
    void TearDown() override
    {
        ReleaseKeyboardModifiers();
        DBGridInputTest::TearDown();
    }
    // DataCol counts data columns only; DataColToGridCol gives the grid column CellCentre works
    // in, and the click goes to the form's window at that point.
    void ClickGridCell(int DataCol, int ARow) { ClickInWindow(Window(), CellCentre(Grid->DataColToGridCol(DataCol), ARow)); }
    static TPoint ItemPoint(TPopupListboxEh* List, const TStrings* Items, const String& Text)
    {
        // The list's rows must follow the order of Items, since the index found in Items picks the
        // list row; Text must be present.
        const TRect rect = List->ItemRect(Items->IndexOf(Text));
        return Point(rect.Left + 5, (rect.Top + rect.Bottom) / 2);
    }
    // Checks both the framework's capture control and Qt's mouse grabber, since either one still
    // set after a drop-down closes would keep taking the mouse.
    void ExpectNothingHoldsTheMouse()
    {
        EXPECT_EQ(GetCaptureControl(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    std::unique_ptr<TMemoryDataSet> Names{NewStockDataSet(nullptr)};
    // Declared after Names, so it is destroyed first and never outlives the dataset it is set to.
    TDataSource NameSource{nullptr};
};

// A name with a pick list and a date, over two records.
class DBGridCellDragTest : public DBGridWindowInputTest {
protected:
    // Two records, the second with a null date; First makes the first record current before the
    // grid is shown, so DataRow(0) is the record the test edits.
    void SetUp() override
    {
        Data = std::make_unique<TMemoryDataSet>(nullptr);
        Data->FieldDefs()->Add(NameField, TFieldType::ftString, 20);
        Data->FieldDefs()->Add(u"日期"_s, TFieldType::ftDateTime);
        Data->Open();
        Data->AppendRecord({Variant(u"订书机"_s), Variant::FromDateTime(EncodeDate(2026, 12, 9))});
        Data->AppendRecord({Variant(u"胶水"_s), Variant()});
        Data->First();
        ShowGridOn(Data.get());
    }
};

TEST_F(DBGridCellDragTest, APressDraggedFromACellButtonChoosesWhereItIsReleased)
{
    TColumnEh* names = Grid->ColumnByFieldName(NameField);
    names->PickList()->SetText(u"回形针\n订书钉\n胶带"_s);
    const int row = DataRow(0);
    for (const int col : {names->Index(), names->Index()})  // the second click opens the editor
        ClickGridCell(col, row);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->InplaceEditor());
    ASSERT_TRUE(editor != nullptr && editor->Focused());
    // The list is opened once only to learn where 胶带 lies in it, then closed, so the drag starts
    // with the list closed.
    ClickControl(editor->ButtonControl(0));
    TPopupListboxEh* list = editor->PickListBox();
    ASSERT_TRUE(list != nullptr && list->Visible());
    const TPoint onTape = ItemPoint(list, names->PickList(), u"胶带"_s);
    ClickControl(editor->ButtonControl(0));
    ASSERT_FALSE(list->Visible());
    // Into the list at its first entry, then on to the last.
    DragControl(editor->ButtonControl(0), Point(3, 3), list, onTape);
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(editor->Text(), u"胶带"_s);
    ExpectNothingHoldsTheMouse();

    const int days = Grid->ColumnByFieldName(u"日期"_s)->Index();
    ClickGridCell(days, row);
    ClickGridCell(days, row);
    editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->InplaceEditor());
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    TPopupMonthCalendarEh* calendar = editor->Calendar();
    auto* view = calendar->Handle()->findChild<QAbstractItemView*>();
    // A cell of the third row from the bottom, column 3; its day is read from the model, so the
    // expected date follows whatever the calendar shows there.
    const QModelIndex cell = view->model()->index(view->model()->rowCount() - 3, 3);
    const QPoint global = view->viewport()->mapToGlobal(view->visualRect(cell).center());
    const int day = view->model()->data(cell).toInt();
    ClickControl(editor->ButtonControl(0));
    // DragControl takes the end point in the calendar's client coordinates, so the cell's global
    // centre is mapped back through ScreenToClient.
    DragControl(editor->ButtonControl(0), Point(3, 3), calendar, calendar->ScreenToClient(Point(global.x(), global.y())));
    EXPECT_FALSE(editor->ListVisible());
    // Moving to the second record posts the edit; First then goes back to read what was stored.
    ClickGridCell(names->Index(), DataRow(1));
    Data->First();
    EXPECT_EQ(Data->FieldByName(NameField)->AsString(), u"胶带"_s);
    EXPECT_EQ(Data->FieldByName(u"日期"_s)->AsDateTime(), EncodeDate(2026, 12, day));
    ExpectNothingHoldsTheMouse();
}

// The modal dialog "(Custom...)" opens from a filter cell's list: its own lists take clicks.
TEST_F(DBGridWindowInputTest, TheCustomFilterDialogsListsTakeClicks)
{
    Grid->STFilter()->SetVisible(true);
    Grid->STFilter()->SetInstantApply(true);
    // The names' values come from a list of their own.
    Names->Open();
    for (int i = 0; i < 6; ++i)
        Names->AppendRecord({Variant(), Variant(RowName(i)), Variant(i), Variant(0.0)});
    NameSource.SetDataSet(Names.get());
    Grid->Columns()->ColumnAt(1)->STFilter()->SetListSource(&NameSource);
    Grid->Columns()->ColumnAt(1)->STFilter()->SetListField(NameField);
    Grid->OnApplyFilter = [this](TObject*) {
        Data->SetFilter(BuildGridFilterText(Grid, DatasetFilterConditionText, {}, true, false));
        Data->SetFiltered(true);
    };
    // The timer keeps firing, so this flag lets the dialog be driven only once.
    bool driven = false;
    // The dialog is modal: the click that opens it returns only after it closes, so this timer,
    // firing inside the dialog's event loop, gives the dialog its input.
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        TDBGridEhSimpleFilterDialog* dialog = DBGridEhSimpleFilterDialog();
        if (driven || dialog == nullptr || !dialog->Visible())
            return;
        driven = true;
        ClickControl(dialog->ComboBox1);  // drops the operators
        ClickControl(dialog->ComboBox1);
        PressKey(Qt::Key_Down);
        EXPECT_EQ(dialog->ComboBox1->Text(), u"equals"_s);
        TDBComboBoxEh* value = dialog->DBComboBoxEh1;
        ClickControl(value->ButtonControl(0));
        ASSERT_TRUE(value->ListVisible());
        // Picks RowName(5) from the value list, which Names fills through NameSource.
        ClickControl(value->PopupListbox(), ItemPoint(value->PopupListbox(), value->Items(), RowName(5)));
        EXPECT_EQ(value->Text(), RowName(5));
        // OK closes the dialog, ending its loop so the click that opened it returns.
        ClickControl(dialog->bOk);
    });
    drive.start(10);
    // The row just above the first data row, where the filter editor opens.
    ClickGridCell(1, Grid->RowsAboveData() - 1);
    TInplaceFilterEditEh* editor = Grid->FilterEditor();
    ASSERT_NE(editor, nullptr);
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    ClickControl(editor->PopupListbox(), ItemPoint(editor->PopupListbox(), editor->Items(), u"(Custom...)"_s));
    drive.stop();
    EXPECT_TRUE(driven);
    EXPECT_FALSE(DBGridEhSimpleFilterDialog()->Visible());
    // The equals filter applied on OK leaves one record.
    EXPECT_EQ(Data->RecordCount(), 1);
    ExpectNothingHoldsTheMouse();
}

}  // namespace
