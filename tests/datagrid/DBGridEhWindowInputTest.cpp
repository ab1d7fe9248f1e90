// The data grid's cell editor, its drop-downs and the filter row driven as the window system
// drives them: clicks at points of the form's window and of each drop-down's own window, keys to
// the active window; after each drop-down the next click must reach the control under it.
#include "DBGridEhInputTestSupport.h"

#include "datagrid/DBGridEhFilterRow.h"
#include "datagrid/DBGridEhFindDlgs.h"
#include "datagrid/DBGridEhSimpleFilterDlg.h"
#include "datagrid/DBGridEhInplaceEdit.h"
#include "datagrid/DBLookupGridsEh.h"
#include "controls/ToolCtrlsEhEditButtons.h"
#include "editors/CalculatorEh.h"

#include "platform/core/DateTime.h"
#include "platform/data/TypedFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/WindowInputSupport.h"

#include <QAbstractItemView>
#include <QTimer>

namespace {

const String NameCol = u"名称"_s;
const String UnitCol = u"单位"_s;
const String DayCol = u"日期"_s;
const String QtyCol = u"数量"_s;

class DBGridWindowInputFixture : public DBGridInputTest {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        ReleaseKeyboardModifiers();
        DBGridInputTest::TearDown();
    }

    // The grid over Data on the form, with a plain edit beside it.
    void ShowGrid()
    {
        ShowGridOn(Data.get());
        Other = new TEdit(Form);
        Other->SetBounds(410, 10, 80, 24);
        Other->SetParent(Form);
    }

    TDBGridInplaceEdit* Editor() const { return dynamic_cast<TDBGridInplaceEdit*>(Grid->InplaceEditor()); }
    void ClickGridCell(int DataCol, int Row)
    {
        ClickInWindow(Window(), CellCentre(Grid->DataColToGridCol(DataCol), DataRow(Row)));
    }
    // Makes the cell current and opens its editor by a second click, as the user does.
    TDBGridInplaceEdit* OpenEditorByClicks(int DataCol, int Row)
    {
        ClickGridCell(DataCol, Row);
        ClickGridCell(DataCol, Row);
        TDBGridInplaceEdit* editor = Editor();
        EXPECT_TRUE(Grid->EditorMode());
        EXPECT_TRUE(editor != nullptr && editor->Focused());
        return editor;
    }
    static TPoint RowOf(TPopupListboxEh* List, int Index)
    {
        const TRect rect = List->ItemRect(Index);
        return Point(rect.Left + 5, (rect.Top + rect.Bottom) / 2);
    }

    // A click on the plain edit beside the grid: it takes the focus and its own press, and
    // nothing holds the mouse afterwards.
    void ExpectClickReachesOther()
    {
        int presses = 0;
        Other->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
        ClickControl(Other);
        Other->OnMouseDown = nullptr;
        EXPECT_EQ(presses, 1);
        EXPECT_TRUE(Other->Focused());
        EXPECT_EQ(GetCaptureControl(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    String Stored(const String& Field) const { return Data->FieldByName(Field)->AsString(); }

    TEdit* Other = nullptr;
};

class DBGridWindowInputTest : public DBGridWindowInputFixture {
protected:
    void SetUp() override
    {
        Data = std::make_unique<TMemoryDataSet>(nullptr);
        Data->FieldDefs()->Add(NameCol, TFieldType::ftString, 20);
        Data->FieldDefs()->Add(UnitCol, TFieldType::ftString, 10);
        Data->FieldDefs()->Add(DayCol, TFieldType::ftDateTime);
        Data->FieldDefs()->Add(QtyCol, TFieldType::ftInteger);
        Data->Open();
        Data->AppendRecord({Variant(u"回形针"_s), Variant(u"box"_s), Variant::FromDateTime(EncodeDate(2026, 12, 9)),
                            Variant(5)});
        Data->AppendRecord({Variant(u"订书机"_s), Variant(), Variant(), Variant(2)});
        Data->First();
        ShowGrid();
        for (const char16_t* unit : {u"box", u"pack", u"piece"})
            Grid->Columns()->ColumnAt(1)->PickList()->Add(QString::fromUtf16(unit));
        Grid->Columns()->ColumnAt(3)->SetButtonStyle(TColumnButtonStyleEh::cbsDropDown);
    }
};

TEST_F(DBGridWindowInputTest, TheEditorOpensTakesKeysAndCommitsOnAClickElsewhere)
{
    TDBGridInplaceEdit* editor = OpenEditorByClicks(0, 0);
    ASSERT_NE(editor, nullptr);
    KeyToActiveWindow(Qt::Key_End);
    TypeToActiveWindow(u"X"_s);
    EXPECT_EQ(editor->Text(), u"回形针X"_s);
    ClickGridCell(0, 1);
    EXPECT_EQ(Data->RecNo(), 2);
    Data->First();
    EXPECT_EQ(Stored(NameCol), u"回形针X"_s);
    // Typed into a cell, the text is the record's once the grid is left by a click.
    editor = OpenEditorByClicks(0, 0);
    KeyToActiveWindow(Qt::Key_End);
    TypeToActiveWindow(u"Y"_s);
    ExpectClickReachesOther();
    EXPECT_EQ(Stored(NameCol), u"回形针XY"_s);
    // The column's recent texts drop under the typing; a click takes one, a click on another
    // record posts it.
    TMRUListEh* recent = Grid->Columns()->ColumnAt(0)->MRUList();
    recent->SetActive(true);
    recent->Items()->Add(u"回形针X大"_s);
    recent->Items()->Add(u"回形针X小"_s);
    editor = OpenEditorByClicks(0, 0);
    KeyToActiveWindow(Qt::Key_End);
    KeyToActiveWindow(Qt::Key_Backspace);
    ASSERT_TRUE(editor->MRUListDroppedDown());
    TMRUListboxEh* texts = editor->MRUListBox();
    ClickControl(texts, RowOf(texts, 1));
    EXPECT_FALSE(editor->MRUListDroppedDown());
    const String chosen = texts->Items()->Strings(1);
    EXPECT_EQ(editor->Text(), chosen);
    ClickGridCell(0, 1);
    Data->First();
    EXPECT_EQ(Stored(NameCol), chosen);
}

TEST_F(DBGridWindowInputTest, ThePickListCalendarAndCalculatorWorkByClicks)
{
    TDBGridInplaceEdit* editor = OpenEditorByClicks(1, 0);
    ASSERT_NE(editor, nullptr);
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    ClickControl(editor->ButtonControl(0));
    EXPECT_FALSE(editor->ListVisible());
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    ClickControl(editor->PickListBox(), RowOf(editor->PickListBox(), 2));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"piece"_s);
    ExpectClickReachesOther();
    EXPECT_EQ(Stored(UnitCol), u"piece"_s);
    // A press on the button dragged onto an entry takes it.
    editor = OpenEditorByClicks(1, 0);
    DragControl(editor->ButtonControl(0), Point(3, 3), editor->PickListBox(), RowOf(editor->PickListBox(), 1));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"pack"_s);
    ExpectClickReachesOther();
    EXPECT_EQ(Stored(UnitCol), u"pack"_s);

    editor = OpenEditorByClicks(2, 0);
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    auto* days = editor->Calendar()->Handle()->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    // The calendar's client point on day Day of the month it shows.
    const auto dayPoint = [&](int Day) {
        const QAbstractItemModel* model = days->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int col = 0; col < model->columnCount(); ++col)
                if (model->data(model->index(row, col)).toString() == QString::number(Day)) {
                    const QPoint global = days->viewport()->mapToGlobal(days->visualRect(model->index(row, col)).center());
                    return editor->Calendar()->ScreenToClient(Point(global.x(), global.y()));
                }
        return Point(-1, -1);
    };
    ClickControl(editor->Calendar(), dayPoint(17));
    EXPECT_FALSE(editor->ListVisible());
    ExpectClickReachesOther();
    EXPECT_EQ(Data->FieldByName(DayCol)->AsDateTime(), EncodeDate(2026, 12, 17));
    // Dragged from the button, the day released on is taken.
    editor = OpenEditorByClicks(2, 0);
    DragControl(editor->ButtonControl(0), Point(3, 3), editor->Calendar(), dayPoint(23));
    EXPECT_FALSE(editor->ListVisible());
    ExpectClickReachesOther();
    EXPECT_EQ(Data->FieldByName(DayCol)->AsDateTime(), EncodeDate(2026, 12, 23));

    editor = OpenEditorByClicks(3, 0);
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    TPopupCalculatorEh* calculator = editor->Calculator();
    for (const int tag : {10, 14, 23, 23})  // * 2 = Ok
        ClickControl(calculator->Key(tag));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"10"_s);
    ClickGridCell(0, 1);
    EXPECT_FALSE(Grid->EditorMode());
    Data->First();
    EXPECT_EQ(Stored(QtyCol), u"10"_s);
    ExpectClickReachesOther();
}

class DBGridLookupWindowInputTest : public DBGridWindowInputFixture {
protected:
    void SetUp() override
    {
        People = std::make_unique<TMemoryDataSet>(nullptr);
        People->FieldDefs()->Add(u"id"_s, TFieldType::ftInteger);
        People->FieldDefs()->Add(u"姓名"_s, TFieldType::ftString, 10);
        People->Open();
        int id = 0;
        for (const char16_t* name : {u"Zhang", u"Li", u"Wang", u"Wu"})
            People->AppendRecord({++id, QString::fromUtf16(name)});
        Data = std::make_unique<TMemoryDataSet>(nullptr);
        Data->FieldDefs()->Add(u"人"_s, TFieldType::ftInteger);
        auto* who = new TIntegerField(Data.get());
        who->SetFieldName(u"人"_s);
        who->SetDataSet(Data.get());
        auto* name = new TStringField(Data.get());
        name->SetFieldName(u"姓名"_s);
        name->SetFieldKind(TFieldKind::fkLookup);
        name->SetKeyFields(u"人"_s);
        name->SetLookupDataSet(People.get());
        name->SetLookupKeyFields(u"id"_s);
        name->SetLookupResultField(u"姓名"_s);
        name->SetDataSet(Data.get());
        Data->Open();
        Data->AppendRecord({2});
        Data->AppendRecord({1});
        Data->First();
        ShowGrid();
    }
    void TearDown() override
    {
        DBGridWindowInputFixture::TearDown();
        People.reset();
    }
    // The middle of person Index's row in the open data list (four people fill its four rows).
    static TPoint PersonRow(TPopupDataGridEh* List, int Index)
    {
        TRect area;
        List->DataAreaRect(area);
        return Point(area.Left + 10, area.Top + area.Height() * (2 * Index + 1) / 8);
    }
    Variant Person() const { return Data->FieldByName(u"人"_s)->Value(); }

    std::unique_ptr<TMemoryDataSet> People;
};

TEST_F(DBGridLookupWindowInputTest, TheDataListChoosesTheClickedPersonAndLetsTheNextClickThrough)
{
    TDBGridInplaceEdit* editor = OpenEditorByClicks(1, 0);
    ASSERT_NE(editor, nullptr);
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    TPopupDataGridEh* list = editor->DataList();
    ClickControl(list, PersonRow(list, 3));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"Wu"_s);
    ExpectClickReachesOther();
    EXPECT_EQ(Person(), Variant(4));
    // Dragged from the button, the row released on is taken; a click on another row commits.
    editor = OpenEditorByClicks(1, 0);
    DragControl(editor->ButtonControl(0), Point(3, 3), list, PersonRow(list, 0));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"Zhang"_s);
    ClickGridCell(1, 1);
    Data->First();
    EXPECT_EQ(Person(), Variant(1));
    // Opened by key, the list closes on a click elsewhere, which that control takes.
    editor = OpenEditorByClicks(1, 0);
    KeyToActiveWindow(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    KeyToActiveWindow(Qt::Key_Down);
    EXPECT_EQ(editor->Text(), u"Li"_s);
    ExpectClickReachesOther();
    EXPECT_FALSE(editor->ListVisible());
}

class DBGridFilterWindowInputTest : public DBGridWindowInputFixture {
protected:
    void SetUp() override
    {
        for (auto* set : {&Data, &Names}) {
            set->reset(NewStockDataSet(nullptr));
            (*set)->Open();
            for (int i = 0; i < 8; ++i)
                (*set)->AppendRecord({Variant(), Variant(RowName(i)), Variant(i), Variant(i * 1.5)});
            (*set)->First();
        }
        ShowGrid();
        // The names column offers the names of a list of its own.
        NameSource.SetDataSet(Names.get());
        Grid->Columns()->ColumnAt(1)->STFilter()->SetListSource(&NameSource);
        Grid->Columns()->ColumnAt(1)->STFilter()->SetListField(NameField);
        Grid->STFilter()->SetVisible(true);
        Grid->STFilter()->SetInstantApply(true);
        Grid->OnApplyFilter = [this](TObject*) {
            Data->SetFilter(BuildGridFilterText(Grid, DatasetFilterConditionText, {}, true, false));
            Data->SetFiltered(true);
        };
    }
    void TearDown() override
    {
        DBGridWindowInputFixture::TearDown();
        NameSource.SetDataSet(nullptr);
        Names.reset();
    }
    int FilterRow() const { return Grid->RowsAboveData() - 1; }
    void ClickFilterCell(int DataCol) { ClickInWindow(Window(), CellCentre(Grid->DataColToGridCol(DataCol), FilterRow())); }
    int ShownCount() const { return Data->RecordCount(); }
    // The row of List that shows the entry of Items that reads Text.
    static TPoint ItemOf(TPopupListboxEh* List, const TStrings* Items, const String& Text)
    {
        const int index = Items->IndexOf(Text);
        EXPECT_GE(index, 0) << Text.toStdString();
        return RowOf(List, std::max(index, 0));
    }

    std::unique_ptr<TMemoryDataSet> Names;
    TDataSource NameSource{nullptr};
};

TEST_F(DBGridFilterWindowInputTest, TheFilterRowTakesTypedTextAndItsListsWorkByClicks)
{
    ClickFilterCell(1);
    TInplaceFilterEditEh* editor = Grid->FilterEditor();
    ASSERT_TRUE(editor != nullptr && editor->Focused());
    TypeToActiveWindow(u"Ab%"_s);
    KeyToActiveWindow(Qt::Key_Return);
    EXPECT_EQ(ShownCount(), 2);  // Abc and abd
    // The cell's list: a click on a command takes it and closes the list.
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    ClickControl(editor->PopupListbox(), ItemOf(editor->PopupListbox(), editor->Items(), u"(全部)"_s));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(ShownCount(), 8);
    // A ticked value filters at once; a click on a record closes the list and reaches the grid.
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    ClickControl(editor->PopupListbox(), ItemOf(editor->PopupListbox(), editor->Items(), RowName(2)));
    EXPECT_EQ(ShownCount(), 1);
    ClickGridCell(2, 0);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_FALSE(Grid->FilterRowActive());
    EXPECT_EQ(Grid->FocusedColumn(), Grid->Columns()->ColumnAt(2));
    ExpectClickReachesOther();

    // In the titles: the title's filter button opens the list, a click on a command takes it.
    Grid->STFilter()->SetLocation(TSTFilterLocationEh::stflInTitleFilterEh);
    TColumnEh* names = Grid->Columns()->ColumnAt(1);
    const TRect title = Grid->CellPixelRect(Grid->DataColToGridCol(1), 0);
    TRect button;
    Grid->TitleFilterButtonRect(Point(0, 0), title, button, names);
    const TPoint onButton = Point((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    ClickControl(Grid, onButton);
    TPopupListboxEh* list = Grid->TitleFilterList();
    ASSERT_TRUE(list != nullptr && list->Visible());
    ClickControl(Grid, onButton);  // the button closes the list it opened
    EXPECT_FALSE(list->Visible());
    ClickControl(Grid, onButton);
    ASSERT_TRUE(list->Visible());
    ClickControl(list, ItemOf(list, list->Items(), u"(全部)"_s));
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(ShownCount(), 8);
    ExpectClickReachesOther();
}

TEST_F(DBGridFilterWindowInputTest, TheFindAndCustomFilterDialogsWorkByClicksAndKeys)
{
    ExecuteDBGridEhFindDlg(Grid, String(), false);
    TDBGridEhFindDlg* find = DBGridEhFindDlg();
    ASSERT_TRUE(find != nullptr && find->Visible());
    ClickControl(find->cbText);
    EXPECT_TRUE(find->cbText->Focused());
    TypeToActiveWindow(u"ab"_s);
    ClickControl(find->cbFindIn->ButtonControl(0));
    TPopupListboxEh* columns = find->cbFindIn->PopupListbox();
    ASSERT_TRUE(columns != nullptr && columns->Visible());
    ClickControl(columns, ItemOf(columns, find->cbFindIn->Items(), u"<All>"_s));
    EXPECT_FALSE(columns->Visible());
    EXPECT_EQ(find->cbFindIn->Text(), u"<All>"_s);
    ClickControl(find->bFind);
    EXPECT_EQ(CurrentName(), RowName(3));  // Abc
    ClickControl(find->cbCharCase);
    EXPECT_TRUE(find->cbCharCase->Checked());
    ClickControl(find->bFind);
    EXPECT_EQ(CurrentName(), RowName(4));  // abd, the case now compared
    ClickControl(find->bCancel);
    EXPECT_FALSE(find->Visible());
    ClickGridCell(1, 0);
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(CurrentName(), RowName(0));

    // "(Custom...)" in a filter cell's list opens the custom filter dialog, driven once shown.
    bool driven = false;
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        TDBGridEhSimpleFilterDialog* dialog = DBGridEhSimpleFilterDialog();
        if (driven || dialog == nullptr || !dialog->Visible())
            return;
        driven = true;
        ClickControl(dialog->ComboBox1);
        ASSERT_TRUE(dialog->ComboBox1->DroppedDown());  // a click drops the operator list
        ClickControl(dialog->ComboBox1);
        EXPECT_FALSE(dialog->ComboBox1->DroppedDown());
        KeyToActiveWindow(Qt::Key_Down);
        EXPECT_EQ(dialog->ComboBox1->Text(), u"equals"_s);
        ClickControl(dialog->DBComboBoxEh1->ButtonControl(0));
        TPopupListboxEh* values = dialog->DBComboBoxEh1->PopupListbox();
        ASSERT_TRUE(values != nullptr && values->Visible());
        ClickControl(values, ItemOf(values, dialog->DBComboBoxEh1->Items(), RowName(5)));
        EXPECT_EQ(dialog->DBComboBoxEh1->Text(), RowName(5));
        ClickControl(dialog->bOk);
    });
    drive.start(10);
    ClickFilterCell(1);
    TInplaceFilterEditEh* editor = Grid->FilterEditor();
    ClickControl(editor->ButtonControl(0));
    ASSERT_TRUE(editor->ListVisible());
    ClickControl(editor->PopupListbox(), ItemOf(editor->PopupListbox(), editor->Items(), u"(Custom...)"_s));
    drive.stop();
    EXPECT_TRUE(driven);
    EXPECT_FALSE(DBGridEhSimpleFilterDialog()->Visible());
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(ShownCount(), 1);
    ExpectClickReachesOther();
}

}  // namespace
