// The filter row as the user drives it: typing conditions, the drop-down's values and commands,
// the keys between filter cells, and the records the grid then shows.
#include "DBGridEhInputTestSupport.h"

#include "datagrid/DBGridEhCenter.h"
#include "datagrid/DBGridEhFilterRow.h"
#include "datagrid/DBGridEhIndicatorTitle.h"
#include "datagrid/DBGridEhSimpleFilterDlg.h"
#include "platform/ui/Menus.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace {

// Fixture for the filter row under the titles. It shows the filter row, makes the apply hook
// rebuild the dataset's filter from every column's condition, and gives the name column a value
// list drawn from a six-record dataset of its own. Filter, DropDown and ClickItem drive the editor
// as a user would, and Shown reads back the records that pass.
class DBGridFilterRowTest : public DBGridInputTest {
protected:
    void SetUp() override
    {
        DBGridInputTest::SetUp();
        Grid->STFilter()->SetVisible(true);
        // The dataset's own filter takes every column's condition, as the application sets it.
        Grid->OnApplyFilter = [this](TObject*) {
            // Applied counts the hook's calls, so a test can tell whether a command applied the
            // filter or only changed the text.
            ++Applied;
            DataSetShown->SetFilter(BuildGridFilterText(Grid, DatasetFilterConditionText, {}, true, false));
            DataSetShown->SetFiltered(true);
        };
        // The names column offers the first names, from a list of its own.
        ListData.reset(NewStockDataSet(nullptr));
        ListData->Open();
        for (int i = 0; i < 6; ++i)
            ListData->AppendRecord({Variant(), Variant(RowName(i)), Variant(i), Variant(0.0)});
        ListSource = std::make_unique<TDataSource>(nullptr);
        ListSource->SetDataSet(ListData.get());
        Grid->Columns()->ColumnAt(1)->STFilter()->SetListSource(ListSource.get());
        Grid->Columns()->ColumnAt(1)->STFilter()->SetListField(NameField);
    }

    void TearDown() override
    {
        // Modifier keys a test left pressed are released first, so they cannot reach the
        // teardown's own events. The list source and its data go only after the base TearDown, so
        // they still exist while it runs.
        ReleaseKeyboardModifiers();
        DBGridInputTest::TearDown();
        ListSource.reset();
        ListData.reset();
    }

    // The filter row is the last of the rows above the data.
    int FilterRow() const { return Grid->RowsAboveData() - 1; }
    int GridCol(int DataCol) const { return Grid->DataColToGridCol(DataCol); }
    QWidget* Editor() const { return Grid->FilterEditor()->Handle(); }
    void ClickFilterCell(int DataCol) { ClickCell(GridCol(DataCol), FilterRow()); }

    // Types Text into data column DataCol's filter cell and presses Enter.
    void Filter(int DataCol, const QString& Text)
    {
        ClickFilterCell(DataCol);
        ASSERT_NE(Grid->FilterEditor(), nullptr);
        // The editor's text is emptied before typing, so the condition replaces the cell's old
        // text instead of being added to it. Return then commits it and applies the filter.
        Grid->FilterEditor()->SetText(String());
        CommitText(Editor(), Text);
        SendKey(Editor(), Qt::Key_Return, u"\r"_s);
    }

    // The names of the records the grid shows, in order; the first one is current after.
    std::vector<String> Shown() const
    {
        std::vector<String> names;
        // Walking the records moves the dataset even though the method is const, so it ends back
        // on the first record.
        for (DataSetShown->First(); !DataSetShown->Eof(); DataSetShown->Next())
            names.push_back(CurrentName());
        DataSetShown->First();
        return names;
    }

    // Opens the editor's list and clicks the item with Text.
    TPopupListboxEh* DropDown(int DataCol)
    {
        ClickFilterCell(DataCol);
        // Alt+Down opens the editor's value list. The returned pointer can be null, after a
        // recorded failure, when no list appeared.
        SendKey(Editor(), Qt::Key_Down, QString(), Qt::AltModifier);
        TPopupListboxEh* list = Grid->FilterEditor()->PopupListbox();
        EXPECT_TRUE(list != nullptr && list->Visible());
        return list;
    }
    void ClickItem(TPopupListboxEh* List, const String& Text)
    {
        // The index is looked up in the editor's Items, which the drop-down list shows in the same
        // order, and the click goes to the centre of that item's rectangle.
        const int index = Grid->FilterEditor()->Items()->IndexOf(Text);
        ASSERT_GE(index, 0) << Text.toStdString();
        const TRect rect = List->ItemRect(index);
        const QPoint at((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
        SendMouse(List->Handle(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(List->Handle(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    int Applied = 0;
    std::unique_ptr<TMemoryDataSet> ListData;
    std::unique_ptr<TDataSource> ListSource;
};

TEST_F(DBGridFilterRowTest, TypedConditionsFilterTheRecordsTheGridShows)
{
    struct TCase {
        int DataCol;
        QString Text;
        std::vector<String> Names;
    };
    const std::vector<TCase> cases{
        {2, u"> 26"_s, {RowName(27), RowName(28), RowName(29)}},
        {1, u"张%"_s, {RowName(0)}},
        {1, u"in ('李四','王五')"_s, {RowName(1), RowName(2)}},
        {2, u"=3 or =5"_s, {RowName(3), RowName(5)}},
    };
    for (const TCase& c : cases) {
        // Clearing every column's filter first leaves only the case's own condition in force. The
        // cell must keep the text exactly as typed.
        Grid->ClearAllColumnFilters();
        Filter(c.DataCol, c.Text);
        EXPECT_EQ(Shown(), c.Names) << c.Text.toStdString();
        EXPECT_EQ(Grid->FilterCellText(c.DataCol), c.Text);
    }
    // The two columns' conditions hold together.
    Grid->ClearAllColumnFilters();
    // Quantity below 4 and a name pattern together leave one record, because both conditions hold
    // at once.
    Filter(2, u"< 4"_s);
    Filter(1, u"王%"_s);
    EXPECT_EQ(Shown(), std::vector<String>{RowName(2)});
}

TEST_F(DBGridFilterRowTest, AConditionThatDoesNotParseIsReportedAndKeptForCorrection)
{
    // The broken condition below raises a message box, which the test then expects to find among
    // Boxes.
    BoxesExpected = true;
    Filter(2, u"< 4"_s);
    // Quantity below 4 keeps four records, the count that must survive the broken condition.
    ASSERT_EQ(Shown().size(), 4u);
    Filter(2, u"> abc"_s);
    ASSERT_FALSE(Boxes.Shown().empty());
    // The text stays for correcting, the filter in force stays, and the grid still answers.
    EXPECT_EQ(Grid->FilterEditor()->Text(), u"> abc"_s);
    EXPECT_EQ(Shown().size(), 4u);
    Grid->FilterEditor()->SetText(String());
    CommitText(Editor(), u"> 27"_s);
    SendKey(Editor(), Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Shown(), (std::vector<String>{RowName(28), RowName(29)}));
    // Esc takes the typing back, so leaving then changes nothing.
    ClickFilterCell(2);
    CommitText(Editor(), u" and"_s);
    SendKey(Editor(), Qt::Key_Escape, u"\x1b"_s);
    EXPECT_EQ(Grid->FilterEditor()->Text(), u"> 27"_s);
    ClickCell(GridCol(1), DataRow(0));
    EXPECT_FALSE(Grid->FilterRowActive());
    EXPECT_EQ(Grid->FilterCellText(2), u"> 27"_s);
    // Leaving in the middle of a broken text reports it and keeps it in the cell for the next visit.
    const std::size_t boxes = Boxes.Shown().size();
    ClickFilterCell(2);
    // Putting the caret after the fourth character, the end of "> 27", makes the typed " and" an
    // addition, giving "> 27 and".
    Grid->FilterEditor()->SetSelStart(4);
    CommitText(Editor(), u" and"_s);
    ClickCell(GridCol(1), DataRow(0));
    EXPECT_EQ(Boxes.Shown().size(), boxes + 1);
    EXPECT_FALSE(Grid->FilterRowActive());
    EXPECT_EQ(Grid->FilterCellText(2), u"> 27 and"_s);
    EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(DBGridFilterRowTest, TickedValuesFilterAndUntickingTheLastClearsTheFilter)
{
    Grid->STFilter()->SetInstantApply(true);
    TPopupListboxEh* list = DropDown(1);
    ASSERT_NE(list, nullptr);
    TStrings* items = Grid->FilterEditor()->Items();
    // InstantApply: no "(Apply filter)" command.
    EXPECT_LT(items->IndexOf(u"(Apply filter)"_s), 0);
    EXPECT_GE(items->IndexOf(u"(取消过滤)"_s), 0);

    // With InstantApply each tick applies at once. One ticked name becomes an "=" condition, a
    // second turns it into an in list in the order ticked, and unticking both leaves no text and
    // every record shown. The list stays open throughout.
    ClickItem(list, RowName(1));
    EXPECT_EQ(Grid->FilterEditor()->Text(), u"='李四'"_s);
    EXPECT_EQ(Shown(), std::vector<String>{RowName(1)});
    ClickItem(list, RowName(0));
    EXPECT_EQ(Grid->FilterEditor()->Text(), u"in ('李四','张三')"_s);
    EXPECT_EQ(Shown(), (std::vector<String>{RowName(0), RowName(1)}));
    EXPECT_TRUE(list->Visible());
    ClickItem(list, RowName(0));
    ClickItem(list, RowName(1));
    EXPECT_EQ(Grid->FilterEditor()->Text(), String());
    EXPECT_EQ(Shown().size(), static_cast<std::size_t>(RowTotal));

    // Enter on an item leaves it the only choice.
    ClickItem(list, RowName(0));
    ClickItem(list, RowName(2));
    // Two names are ticked; highlighting the second and pressing Enter keeps only it, closes the
    // list and filters to that one record.
    list->SetItemIndex(items->IndexOf(RowName(2)));
    SendKey(Editor(), Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Grid->FilterEditor()->Text(), u"='王五'"_s);
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(Shown(), std::vector<String>{RowName(2)});
}

TEST_F(DBGridFilterRowTest, SpaceTogglesInTheEditorsListAndEnterThenChoosesTheHighlightedValue)
{
    // The title list, which never lost its line, goes the same way.
    struct TCase {
        const char* Name;
        bool InTitle;
    };
    // Both locations run in one test, each starting from cleared filters, and the location is set
    // back to under the titles at the end.
    for (const TCase c : {TCase{"editor list", false}, TCase{"title list", true}}) {
        SCOPED_TRACE(c.Name);
        Grid->ClearAllColumnFilters();
        Grid->STFilter()->SetLocation(c.InTitle ? TSTFilterLocationEh::stflInTitleFilterEh
                                                : TSTFilterLocationEh::stflUnderTitleFilterEh);
        TPopupListboxEh* list = nullptr;
        QWidget* keys = nullptr;
        if (c.InTitle) {
            ClickCell(GridCol(1), DataRow(0));
            // Ctrl+T on a data cell opens the title list for the current column. The modifiers are
            // released so that Control is not still held for the Space and Return that follow.
            SendKey(Window(), Qt::Key_T, QString(), Qt::ControlModifier);
            ReleaseKeyboardModifiers();
            list = Grid->TitleFilterList();
            keys = list->Handle();
        } else {
            list = DropDown(1);
            keys = Editor();
        }
        ASSERT_TRUE(list != nullptr && list->Visible());
        TStrings* items = c.InTitle ? list->Items() : Grid->FilterEditor()->Items();
        // Highlights Value and sends Key to the widget that takes the keys in this location: the
        // editor for the cell's list, or the list itself in the title.
        const auto press = [&](const String& Value, int Key, const QString& Text) {
            list->SetItemIndex(items->IndexOf(Value));
            SendKey(keys, Key, Text);
        };
        TSTColumnFilterEh* filter = Grid->Columns()->ColumnAt(1)->STFilter();
        press(RowName(0), Qt::Key_Space, u" "_s);
        press(RowName(3), Qt::Key_Space, u" "_s);
        // Two Space presses tick two names, so the typed condition is an in list. Return then
        // keeps only the highlighted one, the second, as an "=" condition.
        EXPECT_TRUE(filter->TypedText().startsWith(u"in ("_s)) << filter->TypedText().toStdString();
        EXPECT_EQ(list->ItemIndex(), items->IndexOf(RowName(3)));
        SendKey(keys, Qt::Key_Return, u"\r"_s);
        EXPECT_FALSE(list->Visible());
        EXPECT_EQ(filter->TypedText(), u"='"_s + RowName(3) + u"'"_s);
    }
    Grid->STFilter()->SetLocation(TSTFilterLocationEh::stflUnderTitleFilterEh);
}

// The open title list takes its keys (Esc, the arrows, Enter) before the form's default and
// cancel buttons; the grid's shortcuts stay the grid's: Ctrl+T opens the list afresh.
TEST_F(DBGridFilterRowTest, TheOpenTitleListTakesItsKeysBeforeTheFormsButtons)
{
    int clicks = 0;
    // The form's default and cancel buttons count their clicks. The count must still be zero at
    // the end, showing that Esc and Return went to the list.
    AddDefaultAndCancelButtons(Form, clicks);
    Grid->STFilter()->SetLocation(TSTFilterLocationEh::stflInTitleFilterEh);
    ClickCell(GridCol(1), DataRow(0));
    PressKey(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(Grid->TitleFilterListShown());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Grid->TitleFilterListShown());
    PressKey(Qt::Key_T, Qt::ControlModifier);
    TPopupListboxEh* list = Grid->TitleFilterList();
    // Down moves the highlight away from where the list opened. Ctrl+T then opens the list afresh,
    // with the highlight back where it started.
    const int opened = list->ItemIndex();
    PressKey(Qt::Key_Down);
    ASSERT_NE(list->ItemIndex(), opened);
    PressKey(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(Grid->TitleFilterListShown());
    EXPECT_EQ(list->ItemIndex(), opened);
    // Highlighting the item before RowName(2) and pressing Down lands on RowName(2), which Return
    // then chooses.
    list->SetItemIndex(list->Items()->IndexOf(RowName(2)) - 1);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    EXPECT_FALSE(Grid->TitleFilterListShown());
    EXPECT_EQ(Grid->Columns()->ColumnAt(1)->STFilter()->TypedText(), u"='"_s + RowName(2) + u"'"_s);
    EXPECT_EQ(clicks, 0);
    Grid->STFilter()->SetLocation(TSTFilterLocationEh::stflUnderTitleFilterEh);
}

// The modal dialog "(Custom...)" opens from the filter cell's list: its value list takes clicks.
TEST_F(DBGridFilterRowTest, TheCustomFilterDialogsValueListTakesClicks)
{
    bool driven = false;
    QTimer drive;
    // The dialog is modal, so the test cannot act after opening it. The timer fires inside the
    // dialog's own event loop instead, and driven makes sure it acts only once.
    QObject::connect(&drive, &QTimer::timeout, [&] {
        TDBGridEhSimpleFilterDialog* dialog = DBGridEhSimpleFilterDialog();
        if (driven || dialog == nullptr || !dialog->Visible())
            return;
        driven = true;
        TDBComboBoxEh* value = dialog->DBComboBoxEh1;
        ClickControl(value->ButtonControl(0));
        // The value combo's button opens its list, and a click on the item for RowName(5) must put
        // that name into the combo.
        ClickControl(value->PopupListbox(), ItemPoint(value->PopupListbox(), value->Items()->IndexOf(RowName(5))));
        EXPECT_EQ(value->Text(), RowName(5));
        ClickControl(dialog->bOk);
        if (dialog->ModalResult() != mrOk)  // the click missed: end the dialog, so the test fails instead of hanging
            dialog->SetModalResult(mrCancel);
    });
    drive.start(10);
    TPopupListboxEh* list = DropDown(1);
    ClickControl(list, ItemPoint(list, Grid->FilterEditor()->Items()->IndexOf(u"(Custom...)"_s)));
    EXPECT_TRUE(driven);
}

TEST_F(DBGridFilterRowTest, TheValueListOffersWhatTheOtherColumnsConditionsLeave)
{
    // The list's own records: names 0 to 5 with quantities 0 to 5.
    struct TCase {
        QString Quantity;
        QString Name;
        std::vector<int> Offered;
        std::vector<int> Left;
    };
    // Each case names the quantity and name conditions to set, and which list records must be
    // offered or left out. For "> 3", only records 4 and 5 remain.
    const std::vector<TCase> cases{
        {u"> 3"_s, QString(), {4, 5}, {0, 1, 2, 3}},
        // The column's own condition does not narrow its own list.
        {u"> 3"_s, u"='张三'"_s, {4, 5}, {0, 3}},
        {QString(), u"='张三'"_s, {0, 1, 2, 3, 4, 5}, {}},
        {u"< 2 or = 5"_s, QString(), {0, 1, 5}, {2, 3, 4}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Quantity.toStdString() + " " + c.Name.toStdString());
        Grid->ClearAllColumnFilters();
        if (!c.Quantity.isEmpty())
            Filter(2, c.Quantity);
        if (!c.Name.isEmpty())
            Filter(1, c.Name);
        // In the second case the list still offers 4 and 5 and leaves out 0 and 3, exactly as in
        // the first: only the quantity condition narrows it.
        DropDown(1);
        TStrings* items = Grid->FilterEditor()->Items();
        for (int i : c.Offered)
            EXPECT_GE(items->IndexOf(RowName(i)), 0) << i;
        for (int i : c.Left)
            EXPECT_LT(items->IndexOf(RowName(i)), 0) << i;
        // Closing without accepting must leave the name column's condition as it was: equal when a
        // name was set, none otherwise.
        Grid->FilterEditor()->CloseDropDown(false);
        // The own condition is back in force.
        EXPECT_EQ(Grid->Columns()->ColumnAt(1)->STFilter()->Expression().Operator1,
                  c.Name.isEmpty() ? TSTFilterCompareKindEh::fcNone : TSTFilterCompareKindEh::fcEqual);
    }
}

TEST_F(DBGridFilterRowTest, WithoutInstantApplyAValueWaitsForTheApplyCommand)
{
    // Without InstantApply the list carries an apply command. A value clicked on its own only
    // changes the text, so the hook is not called and every record is still shown until the
    // command is clicked.
    TPopupListboxEh* list = DropDown(1);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(Grid->FilterEditor()->Items()->IndexOf(u"(Apply filter)"_s), 0);
    ClickItem(list, RowName(3));
    EXPECT_EQ(Applied, 0);
    EXPECT_EQ(Shown().size(), static_cast<std::size_t>(RowTotal));
    ClickItem(list, u"(Apply filter)"_s);
    EXPECT_EQ(Shown(), std::vector<String>{RowName(3)});
}

TEST_F(DBGridFilterRowTest, CommandsSetClearAndApplyTheConditions)
{
    struct TCase {
        String Command;
        String CellText;
        std::size_t Count;
    };
    // Every record has a name; "(空)" keeps none of them.
    const std::vector<TCase> cases{
        {u"(空)"_s, u"=Null"_s, 0},
        {u"(非空)"_s, u"<>Null"_s, RowTotal},
        {u"(全部)"_s, String(), RowTotal},
    };
    // A quantity below 2 is set again before each command, so at most two records can be shown.
    // The expected count is the command's own count capped at two, which is zero for the null
    // condition.
    Grid->STFilter()->SetInstantApply(true);
    for (const TCase& c : cases) {
        Filter(2, u"< 2"_s);
        ClickItem(DropDown(1), c.Command);
        EXPECT_EQ(Grid->FilterCellText(1), c.CellText) << c.Command.toStdString();
        EXPECT_EQ(Shown().size(), std::min(c.Count, std::size_t{2})) << c.Command.toStdString();
    }
    const int before = Applied;
    // This command applies once, empties the quantity cell as well, and brings back every record.
    ClickItem(DropDown(1), u"(取消过滤)"_s);
    EXPECT_EQ(Applied, before + 1);
    EXPECT_EQ(Grid->FilterCellText(2), String());
    EXPECT_EQ(Shown().size(), static_cast<std::size_t>(RowTotal));
}

TEST_F(DBGridFilterRowTest, KeysWalkTheFilterCellsAndDownAppliesAndLeaves)
{
    // Filter cells on columns 0, 2 and 3.
    Grid->Columns()->ColumnAt(1)->STFilter()->SetVisible(false);
    struct TStep {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        int Column;
    };
    // End goes to the last cell, 3; Tab from there to 0; Shift+Tab back to 3; Home to 0; Right
    // passes over hidden column 1 to 2; Left back to 0. Each step starts from the previous one's
    // cell.
    const std::vector<TStep> steps{
        {Qt::Key_End, Qt::NoModifier, 3},   {Qt::Key_Tab, Qt::NoModifier, 0},  {Qt::Key_Backtab, Qt::ShiftModifier, 3},
        {Qt::Key_Home, Qt::NoModifier, 0},  {Qt::Key_Right, Qt::NoModifier, 2}, {Qt::Key_Left, Qt::NoModifier, 0},
    };
    ClickFilterCell(2);
    for (const TStep& step : steps) {
        SendKey(Editor(), step.Key, QString(), step.Modifiers);
        EXPECT_EQ(Grid->FilterColumn(), step.Column) << step.Key;
    }
    // With text, Left moves the caret, not the cell.
    CommitText(Editor(), u"<3"_s);
    // End, typed after text in cell 0, still moves to cell 3. There, with text before the caret,
    // Left only moves the caret.
    SendKey(Editor(), Qt::Key_End);
    ASSERT_EQ(Grid->FilterColumn(), 3);
    CommitText(Editor(), u"<3"_s);
    SendKey(Editor(), Qt::Key_Left);
    EXPECT_EQ(Grid->FilterColumn(), 3);

    // Only cells 0 and 2: Tab from 2 gives up past the end.
    Grid->Columns()->ColumnAt(3)->STFilter()->SetVisible(false);
    ClickFilterCell(2);
    // Column 3's cell is now hidden, so Tab from 2 finds no later cell and the filter stays on 2.
    SendKey(Editor(), Qt::Key_Tab);
    EXPECT_EQ(Grid->FilterColumn(), 2);

    Grid->ClearAllColumnFilters();
    ClickFilterCell(2);
    // Down applies the typed condition and leaves the filter row for the first record left,
    // RowName(20), with ten records shown.
    CommitText(Editor(), u">= 20"_s);
    SendKey(Editor(), Qt::Key_Down);
    EXPECT_FALSE(Grid->FilterRowActive());
    EXPECT_EQ(CurrentName(), RowName(20));
    EXPECT_EQ(Shown().size(), 10u);
    // Up on the first record goes back into the filter row.
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_TRUE(Grid->FilterRowActive());
}

TEST_F(DBGridFilterRowTest, EnteringTheCellEditorLeavesTheFilterRowFirst)
{
    struct TCase {
        const char* Name;
        std::function<void()> Enter;
    };
    const std::vector<TCase> cases{
        {"F2", [this] { Key(Qt::Key_F2); }},
        {"typing", [this] { Key(Qt::Key_X, Qt::NoModifier, u"x"_s); }},
        {"ChangeEditorMode", [this] { Grid->ChangeEditorMode(true); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ClickCell(GridCol(1), DataRow(2));
        ClickFilterCell(2);
        CommitText(Editor(), u"> 3"_s);
        ASSERT_TRUE(Grid->FilterRowActive());
        c.Enter();
        EXPECT_FALSE(Grid->FilterRowActive());
        EXPECT_FALSE(Grid->FilterEditor()->Visible());
        EXPECT_TRUE(Grid->EditorMode());
        EXPECT_TRUE(Grid->EditorShown());
        // The filter cell's text went to its column on the way.
        EXPECT_EQ(Grid->FilterCellText(2), u"> 3"_s);
        // Esc, editor mode off and cleared filters leave the grid as the next case expects.
        Key(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
        Grid->ChangeEditorMode(false);
        Grid->ClearAllColumnFilters();
    }
}

TEST_F(DBGridFilterRowTest, WithTheEditorAlwaysShownTheFilterRowHoldsThroughAScrollAndLeavingReopensTheEditor)
{
    // With dgAlwaysShowEditor the grid is in editor mode from the start, and entering the filter
    // row turns that off.
    Grid->SetOptions(Grid->Options() | dgAlwaysShowEditor);
    ASSERT_TRUE(Grid->EditorMode());
    ClickFilterCell(1);
    ASSERT_TRUE(Grid->FilterRowActive());
    EXPECT_FALSE(Grid->EditorMode());
    // The records scroll under the open filter row.
    DataSetShown->MoveBy(25);
    EXPECT_TRUE(Grid->FilterRowActive());
    EXPECT_TRUE(Grid->FilterEditor()->Visible());
    EXPECT_FALSE(Grid->EditorMode());
    // Down leaves the filter row, and the always-shown editor comes back.
    SendKey(Editor(), Qt::Key_Down);
    EXPECT_FALSE(Grid->FilterRowActive());
    EXPECT_TRUE(Grid->EditorMode());
}

// A grid that makes its filter cell's editor itself.
class TOwnFilterEditorGrid : public TInputDBGridEh {
public:
    using TInputDBGridEh::TInputDBGridEh;
    TInplaceFilterEditEh* CreateFilterEditorObject() override
    {
        // Made counts every call, so the test can tell that the editor was built once.
        ++Made;
        return TInputDBGridEh::CreateFilterEditorObject();
    }
    int Made = 0;
};

TEST_F(DBGridFilterRowTest, TheFilterEditorIsMadeOnceByTheGridsOwnFactory)
{
    auto* grid = new TOwnFilterEditorGrid(Form);
    grid->SetBounds(0, 0, 400, 300);
    grid->SetParent(Form);
    grid->SetDataSource(Source.get());
    grid->STFilter()->SetVisible(true);
    const int filterRow = grid->RowsAboveData() - 1;
    // Three clicks on filter cells, the second on another column and the third back on the first,
    // must reuse one editor, moved to each clicked column and shown.
    for (int dataCol : {1, 2, 1}) {
        const TRect cell = grid->CellPixelRect(grid->DataColToGridCol(dataCol), filterRow);
        const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        SendMouse(grid->Handle(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(grid->Handle(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        ASSERT_NE(grid->FilterEditor(), nullptr);
        EXPECT_EQ(grid->FilterEditor()->Column(), grid->Columns()->ColumnAt(dataCol));
        EXPECT_TRUE(grid->FilterEditor()->Visible());
    }
    EXPECT_EQ(grid->Made, 1);
    // The grid is deleted here, while the fixture's form and data source still exist.
    delete grid;
}

TEST_F(DBGridFilterRowTest, AColumnRemovedUnderItsOpenEditorTakesTheEditorAlong)
{
    ClickFilterCell(2);
    CommitText(Editor(), u"> 3"_s);
    // Deleting the column under the editor hides the editor and clears its column. Down then
    // leaves, and a condition on another column still filters.
    delete Grid->Columns()->ColumnAt(2);
    EXPECT_FALSE(Grid->FilterEditor()->Visible());
    EXPECT_EQ(Grid->FilterEditor()->Column(), nullptr);
    Key(Qt::Key_Down);
    ClickFilterCell(1);
    CommitText(Editor(), u"张%"_s);
    SendKey(Editor(), Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Shown(), std::vector<String>{RowName(0)});
}

TEST_F(DBGridFilterRowTest, CtrlQuoteCopiesThePreviousRecordsValueExceptOnTheFirstRow)
{
    const String qty = u"数量"_s;
    // The first buffered row has no record above it.
    ClickCell(GridCol(2), DataRow(0));
    SendKey(Window(), Qt::Key_Apostrophe, QString(), Qt::ControlModifier);
    // Ctrl+' on the first row changes nothing and starts no edit: the quantity stays 0 and the
    // dataset stays in browse.
    EXPECT_EQ(DataSetShown->FieldByName(qty)->AsInteger(), 0);
    EXPECT_EQ(DataSetShown->State(), TDataSetState::dsBrowse);

    ClickCell(GridCol(2), DataRow(3));
    SendKey(Window(), Qt::Key_Apostrophe, QString(), Qt::ControlModifier);
    ReleaseKeyboardModifiers();
    // On the fourth row, Ctrl+' copies the quantity of the record above, 2, and leaves the grid in
    // editor mode on that record.
    EXPECT_EQ(DataSetShown->FieldByName(qty)->AsInteger(), 2);
    EXPECT_EQ(CurrentName(), RowName(3));
    EXPECT_TRUE(Grid->EditorMode());
    // Posted by moving on, the record above keeps its own value.
    Key(Qt::Key_Down);
    // Down posts the edit. Two records back is the record above, still 2, and the next one is the
    // edited record with the copied 2.
    DataSetShown->MoveBy(-2);
    EXPECT_EQ(DataSetShown->FieldByName(qty)->AsInteger(), 2);
    DataSetShown->Next();
    EXPECT_EQ(DataSetShown->FieldByName(qty)->AsInteger(), 2);
    EXPECT_EQ(CurrentName(), RowName(3));
}

TEST_F(DBGridFilterRowTest, TheIndicatorTitleSelectsAllOrOpensItsMenu)
{
    Grid->STFilter()->SetVisible(false);
    Grid->SetOptions(Grid->Options() | dgMultiSelect);
    const QPoint title = CellCentre(0, 0);
    // In multi-select, a click on the indicator title selects everything, and a second click drops
    // that whole selection.
    Click(title);
    EXPECT_EQ(Grid->Selection()->SelectionType(), TDBGridEhSelectionType::gstAll);
    Click(title);
    EXPECT_NE(Grid->Selection()->SelectionType(), TDBGridEhSelectionType::gstAll);

    // As a button it opens the centre's menu with the grid's own items after a line.
    TPopupMenu own(nullptr);
    auto* item = new TMenuItem(&own);
    item->SetCaption(u"刷新"_s);
    own.Items()->Add(item);
    Grid->IndicatorTitle()->SetTitleButton(true);
    Grid->IndicatorTitle()->SetDropdownMenu(&own);
    Click(title);
    TPopupMenu* menu = DBGridEhIndicatorTitlePopupMenu();
    ASSERT_NE(menu->Handle(), nullptr);
    TMenuItem* items = menu->Items();
    // The line sits second to last and the item added to own is last, so three items mean at least
    // one of the centre's items comes first.
    ASSERT_GE(items->Count(), 3);
    EXPECT_TRUE(items->Items(items->Count() - 2)->IsLine());
    EXPECT_EQ(items->Items(items->Count() - 1)->Caption(), u"刷新"_s);
    // The title looks pressed until the menu closes.
    EXPECT_TRUE(Grid->IndicatorTitle()->Pressed());
    // Hiding the menu and processing events lets the title pick up the close and stop looking
    // pressed.
    menu->Handle()->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Grid->IndicatorTitle()->Pressed());
    // Without the centre's items only the grid's own remain, and no line before them.
    Grid->IndicatorTitle()->SetUseGlobalMenu(false);
    Click(title);
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(items->Items(0)->Caption(), u"刷新"_s);
    menu->Handle()->hide();
    // The grid is told to drop the menu here because own is a local that goes at the end of the
    // test.
    Grid->IndicatorTitle()->SetDropdownMenu(nullptr);
}

// Tells which component it was told of last as going away.
class TFreeWatch : public TComponent {
public:
    using TComponent::TComponent;
    // Gone is the last component reported as removed; it stays null until a removal notification
    // arrives.
    const TComponent* Gone = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        if (Operation == TOperation::opRemove)
            Gone = AComponent;
        TComponent::Notification(AComponent, Operation);
    }
};

TEST_F(DBGridFilterRowTest, AnIndicatorMenuWithoutItemsIsAButtonAndAnOwnerlessOneIsFreedOnClose)
{
    Grid->STFilter()->SetVisible(false);
    Grid->IndicatorTitle()->SetTitleButton(true);
    const QPoint title = CellCentre(0, 0);
    // No items: pressed while the button is held.
    Grid->OnBuildIndicatorTitleMenu = [](TObject*, TPopupMenu*& Menu) { Menu = nullptr; };
    Press(title);
    EXPECT_TRUE(Grid->IndicatorTitle()->Pressed());
    Release(title);
    EXPECT_FALSE(Grid->IndicatorTitle()->Pressed());
    // A menu the handler makes without an owner goes when it closes; an owned one stays.
    TComponent owner(nullptr);
    // owner is made before the loop, so an owned menu outlives each iteration. The watch, made
    // inside it, hears whether the menu went away when it closed.
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned);
        TPopupMenu* built = nullptr;
        TFreeWatch watch(nullptr);
        Grid->OnBuildIndicatorTitleMenu = [&](TObject*, TPopupMenu*& Menu) {
            built = new TPopupMenu(owned ? &owner : nullptr);
            auto* item = new TMenuItem(built);
            item->SetCaption(u"刷新"_s);
            built->Items()->Add(item);
            built->FreeNotification(&watch);
            Menu = built;
        };
        Click(title);
        ASSERT_NE(built, nullptr);
        ASSERT_NE(built->Handle(), nullptr);
        EXPECT_TRUE(Grid->IndicatorTitle()->Pressed());
        built->Handle()->hide();
        QCoreApplication::processEvents();
        EXPECT_FALSE(Grid->IndicatorTitle()->Pressed());
        EXPECT_EQ(watch.Gone, owned ? nullptr : built);
        // An owned menu outlives the watch, which goes at the end of the iteration, so the watch
        // is taken off the menu's notification list first.
        if (owned)
            built->RemoveFreeNotification(&watch);
    }
    Grid->OnBuildIndicatorTitleMenu = nullptr;
}

TEST_F(DBGridFilterRowTest, ADoubleClickOnATitleBorderFitsTheColumnOrTheSelectedOnes)
{
    // dghDblClickOptimizeColWidth makes a double click on a title border fit the column's width.
    Grid->SetOptionsEh(Grid->OptionsEh() | dghDblClickOptimizeColWidth);
    TColumnEh* names = Grid->Columns()->ColumnAt(1);
    TColumnEh* amounts = Grid->Columns()->ColumnAt(3);
    // What fitting gives, measured by the grid itself.
    names->SetWidth(5);
    amounts->SetWidth(5);
    TColumnsEhList both;
    both.Add(names);
    both.Add(amounts);
    // The fitted widths are measured first by the grid's own fitting from a width of 5, so the
    // test needs no measuring of its own for the expected values.
    Grid->OptimizeColsWidth(&both);
    const int fittedNames = names->Width();
    const int fittedAmounts = amounts->Width();
    ASSERT_GT(fittedNames, 5);
    ASSERT_GT(fittedAmounts, 5);

    const auto doubleClickBorderOf = [this](TColumnEh* Column) {
        const TRect title = Grid->CellPixelRect(GridCol(Column->Index()), 0);
        // The right edge of the title cell is its border. Press, release, double-click and release
        // follow the order of a real double click.
        const QPoint at(title.Right, (title.Top + title.Bottom) / 2);
        Press(at);
        Release(at);
        SendMouse(Window(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Release(at);
    };
    names->SetWidth(5);
    amounts->SetWidth(5);
    doubleClickBorderOf(names);
    EXPECT_EQ(names->Width(), fittedNames);
    // Fitting one column leaves the other at 5.
    EXPECT_EQ(amounts->Width(), 5);
    // With both selected as columns, the border of one fits both.
    names->SetWidth(5);
    // Selecting both columns makes a double click on one border fit both.
    Grid->Selection()->Columns()->SelectColumn(names, false);
    Grid->Selection()->Columns()->SelectColumn(amounts, true);
    doubleClickBorderOf(names);
    EXPECT_EQ(names->Width(), fittedNames);
    EXPECT_EQ(amounts->Width(), fittedAmounts);
}

TEST_F(DBGridFilterRowTest, InTheTitlesCtrlTAndTheFilterButtonDropTheColumnsListDown)
{
    Grid->STFilter()->SetLocation(TSTFilterLocationEh::stflInTitleFilterEh);
    Grid->STFilter()->SetInstantApply(true);
    ClickCell(GridCol(1), DataRow(0));
    // In the title location, Ctrl+T opens the list of the current cell's column, here the names
    // column.
    SendKey(Window(), Qt::Key_T, QString(), Qt::ControlModifier);
    ReleaseKeyboardModifiers();
    ASSERT_TRUE(Grid->TitleFilterListShown());
    EXPECT_EQ(Grid->TitleFilterColumn(), Grid->Columns()->ColumnAt(1));

    // The button at the right of the title closes the open list and opens it again.
    const TRect cell = Grid->CellPixelRect(GridCol(1), 0);
    TRect button;
    // The filter button's rectangle is asked of the grid for that title cell, and the clicks go to
    // its centre.
    Grid->TitleFilterButtonRect(TPoint{}, cell, button, Grid->Columns()->ColumnAt(1));
    const QPoint at((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    Click(at);
    EXPECT_FALSE(Grid->TitleFilterListShown());
    Click(at);
    ASSERT_TRUE(Grid->TitleFilterListShown());
    // A value chosen there filters the records.
    TPopupListboxEh* list = Grid->TitleFilterList();
    const int index = list->Items()->IndexOf(RowName(4));
    ASSERT_GE(index, 0);
    const TRect item = list->ItemRect(index);
    const QPoint on((item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2);
    // With InstantApply, a click on a value sets an "=" condition and filters the records at once.
    SendMouse(list->Handle(), QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    SendMouse(list->Handle(), QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Grid->Columns()->ColumnAt(1)->STFilter()->TypedText(), u"='abd'"_s);
    EXPECT_EQ(Shown(), std::vector<String>{RowName(4)});
    // The list is closed without accepting before the test ends.
    Grid->CloseFilterDropDown(false);
}

}  // namespace
