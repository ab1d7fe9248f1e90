// Grouping in the grid as the user meets it: the group panel, titles dragged onto it and back,
// group rows expanded, collapsed and sorted by key, click and panel, inserts into the current
// group, and the painted group rows.
#include "DBGridEhPaintSupport.h"
#include "MemTableTestSupport.h"

#include "datagrid/DBGridEhStyle.h"
#include "controls/GridsEhWindows.h"
#include "platform/ui/Edit.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/ui/Messages.h"
#include "../platform/ui/UiTestSupport.h"

#include <QApplication>
#include <QImage>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

class DBGridEhGroupsTest : public GridPaintFixtureBase {
protected:
    void SetUp() override
    {
        GridPaintFixtureBase::SetUp();
        Table = std::make_unique<TMemTableDataSet>(nullptr);
        Table->FieldDefs()->Add(u"城市"_s, TFieldType::ftString, 20);
        Table->FieldDefs()->Add(u"类别"_s, TFieldType::ftString, 20);
        Table->FieldDefs()->Add(u"数量"_s, TFieldType::ftInteger);
        Table->Open();
        for (const auto& [city, kind, amount] :
             {std::tuple{u"上海"_s, u"笔"_s, 1}, {u"北京"_s, u"纸"_s, 2}, {u"上海"_s, u"纸"_s, 3}, {u"广州"_s, u"笔"_s, 4}})
            Table->AppendRecord({city, kind, amount});
        Table->First();
        Source = std::make_unique<TDataSource>(nullptr);
        Source->SetDataSet(Table.get());
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 520, 400);
        Grid = new TPaintTestGrid(Form.get());
        Grid->SetBorderStyle(TBorderStyle::bsNone);
        Grid->SetBounds(0, 0, 500, 360);
        Grid->SetParent(Form.get());
        Grid->SetDataSource(Source.get());
        Grid->DataGrouping()->SetGroupPanelVisible(true);
        Grid->DataGrouping()->SetActive(true);
        Form->Show();
        QApplication::setActiveWindow(Form->Handle());
        Grid->SetFocus();
    }

    void TearDown() override
    {
        Form.reset();
        Source.reset();
        Table.reset();
        ReleaseKeyboardModifiers();
        GridPaintFixtureBase::TearDown();
    }

    QWidget* Window() const { return Grid->Handle(); }
    int AboveData() const { return Grid->FixedRows(); }
    void Key(int QtKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) { SendKey(Window(), QtKey, QString(), Modifiers); }
    void Drag(QPoint From, QPoint To)
    {
        SendMouse(Window(), QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
        SendMouse(Window(), QEvent::MouseMove, (From + To) / 2, Qt::NoButton, Qt::LeftButton);
        SendMouse(Window(), QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton);
        SendMouse(Window(), QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton);
    }
    void Click(QPoint At) { Drag(At, At); }
    QPoint TitleOf(const String& FieldName) const
    {
        const int col = Grid->IndicatorOffset() + Grid->ColumnByFieldName(FieldName)->Index();
        const TRect r = Grid->CellPixelRect(col, 0);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    TRect Box(int Index) { return Grid->LayoutGroupPanel()[static_cast<std::size_t>(Index)].Rect; }
    QPoint BoxCentre(int Index)
    {
        const TRect r = Box(Index);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void Press(QPoint At) { SendMouse(Window(), QEvent::MouseButtonPress, At, Qt::LeftButton, Qt::LeftButton); }
    void MoveTo(QPoint At) { SendMouse(Window(), QEvent::MouseMove, At, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint At) { SendMouse(Window(), QEvent::MouseButtonRelease, At, Qt::LeftButton, Qt::NoButton); }
    // The move line's left edge on the screen, while it shows.
    static int MoveLineLeft()
    {
        TGridMoveLineEh* line = ExistingGridMoveLine();
        return line != nullptr && line->IsShown() ? line->Left() : -1;
    }
    // The shown rows: a group row by its value, a record row by its 数量.
    std::vector<String> Rows() const
    {
        std::vector<String> rows;
        TGridGroupDataTreeEh* tree = Grid->DataGrouping()->GroupDataTree();
        for (int I = 0; I < tree->ShownRowCount(); ++I) {
            TGroupDataTreeNodeEh* node = tree->ShownRowNode(I);
            if (node->IsGroup()) {
                rows.push_back(VarToStr(node->Value()));
            } else {
                TMemTableReadScopeEh reading(Table.get(), node->RecNo());
                rows.push_back(Table->FieldByName(u"数量"_s)->AsString());
            }
        }
        return rows;
    }
    void GroupByCity()
    {
        Drag(TitleOf(u"城市"_s), QPoint(5, 5));
        ASSERT_EQ(Grid->DataGrouping()->ActiveLevelCount(), 1);
    }

    std::unique_ptr<TMemTableDataSet> Table;
    std::unique_ptr<TDataSource> Source;
    std::unique_ptr<TForm> Form;
    TPaintTestGrid* Grid = nullptr;
};

TEST_F(DBGridEhGroupsTest, ATitleDraggedOntoThePanelGroupsByItsColumnAndDraggedBackUngroups)
{
    // Empty, the panel is a 30-pixel band with its hint.
    EXPECT_EQ(Grid->OutBoundaryData()->TopExtent(), 30);
    EXPECT_EQ(Grid->RowCount(), AboveData() + 4);

    GroupByCity();
    EXPECT_FALSE(Grid->ColumnByFieldName(u"城市"_s)->Visible());
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s}));
    EXPECT_EQ(Grid->RowCount(), AboveData() + 3);
    EXPECT_EQ(Grid->GroupIndent(), 18);
    const std::vector<TCustomDBGridEh::TGroupPanelBoxEh> boxes = Grid->LayoutGroupPanel();
    EXPECT_EQ(Grid->OutBoundaryData()->TopExtent(), boxes.back().Rect.Bottom + 5);

    // A second title dropped left of the box becomes the first level.
    Drag(TitleOf(u"类别"_s), QPoint(boxes.front().Rect.Left + 2, 5));
    ASSERT_EQ(Grid->DataGrouping()->ActiveLevelCount(), 2);
    EXPECT_EQ(Grid->DataGrouping()->ActiveGroupLevel(0)->GroupColumn()->FieldName(), u"类别"_s);
    EXPECT_EQ(Rows(), (std::vector<String>{u"笔"_s, u"纸"_s}));

    // The first box dragged past the last one goes last (index 1 of 2).
    Drag(BoxCentre(0), QPoint(BoxCentre(1).x() + 200, BoxCentre(1).y()));
    EXPECT_EQ(Grid->DataGrouping()->ActiveGroupLevel(1)->GroupColumn()->FieldName(), u"类别"_s);
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s}));

    // Let go away from the grid, a box stays; dragged back onto the grid, a level goes and its
    // column shows again.
    Drag(BoxCentre(0), QPoint(200, Grid->Height() + 40));
    Drag(BoxCentre(0), QPoint(Grid->Width() + 40, 5));
    EXPECT_EQ(Grid->DataGrouping()->ActiveLevelCount(), 2);
    EXPECT_EQ(Grid->DataGrouping()->ActiveGroupLevel(1)->GroupColumn()->FieldName(), u"类别"_s);
    Drag(BoxCentre(0), QPoint(200, 200));
    Drag(BoxCentre(0), QPoint(200, 200));
    EXPECT_EQ(Grid->DataGrouping()->ActiveLevelCount(), 0);
    EXPECT_TRUE(Grid->ColumnByFieldName(u"城市"_s)->Visible());
    EXPECT_EQ(Grid->RowCount(), AboveData() + 4);
    EXPECT_EQ(Grid->OutBoundaryData()->TopExtent(), 30);
}

TEST_F(DBGridEhGroupsTest, KeysAndTheExpandBoxOpenAndCloseGroupsAndAClickOnTheBoxSortsTheLevel)
{
    GroupByCity();
    // The current record (上海, 1) leaves its group row current.
    EXPECT_EQ(Grid->Row(), AboveData() + 2);
    Key(Qt::Key_Right);
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s, u"1"_s, u"3"_s}));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), AboveData() + 4);
    EXPECT_EQ(Table->FieldByName(u"数量"_s)->AsInteger(), 3);
    // On a group row the dataset stands on the group's first record.
    for (int I = 0; I < 3; ++I)
        Key(Qt::Key_Up);
    EXPECT_EQ(Grid->Row(), AboveData() + 1);
    EXPECT_EQ(Table->FieldByName(u"数量"_s)->AsInteger(), 4);
    // Numeric-pad plus and minus expand and collapse the current group.
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"4"_s, u"上海"_s, u"1"_s, u"3"_s}));
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    Key(Qt::Key_Down);
    Key(Qt::Key_Left);
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s}));

    // The expand box of 北京's row, the first slot after the indicator.
    const TRect indicator = Grid->CellPixelRect(0, AboveData());
    Click(QPoint(indicator.Right + 9, (indicator.Top + indicator.Bottom) / 2));
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"2"_s, u"广州"_s, u"上海"_s}));

    // A box whose title is a button sorts the level by a click.
    Grid->ColumnByFieldName(u"城市"_s)->Title()->SetTitleButton(true);
    Click(BoxCentre(0));
    EXPECT_EQ(Grid->DataGrouping()->ActiveLevel(0)->SortOrder(), TSortOrderEh::soDescEh);
    EXPECT_EQ(Rows(), (std::vector<String>{u"上海"_s, u"广州"_s, u"北京"_s, u"2"_s}));
}

TEST_F(DBGridEhGroupsTest, CtrlOnAGroupRowsExpandBoxGivesEveryGroupItsNewState)
{
    GroupByCity();
    Drag(TitleOf(u"类别"_s), QPoint(Grid->LayoutGroupPanel().back().Rect.Right + 20, 5));
    ASSERT_EQ(Grid->DataGrouping()->ActiveLevelCount(), 2);
    const std::vector<String> closed{u"北京"_s, u"广州"_s, u"上海"_s};
    ASSERT_EQ(Rows(), closed);
    const std::vector<String> open{u"北京"_s, u"纸"_s, u"2"_s, u"广州"_s, u"笔"_s, u"4"_s,
                                   u"上海"_s, u"笔"_s, u"1"_s, u"纸"_s, u"3"_s};
    // 北京's box, the first slot after the indicator, pressed in turn.
    struct Case {
        Qt::KeyboardModifiers Modifiers;
        std::vector<String> Shown;
    };
    const Case cases[] = {
        {Qt::ControlModifier, open},
        {Qt::ControlModifier, closed},
        {Qt::NoModifier, {u"北京"_s, u"纸"_s, u"广州"_s, u"上海"_s}},
        {Qt::ControlModifier, closed},
    };
    const TRect indicator = Grid->CellPixelRect(0, AboveData());
    const QPoint box(indicator.Right + 9, (indicator.Top + indicator.Bottom) / 2);
    for (const Case& c : cases) {
        SendMouse(Window(), QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton, c.Modifiers);
        SendMouse(Window(), QEvent::MouseButtonRelease, box, Qt::LeftButton, Qt::NoButton, c.Modifiers);
        ReleaseKeyboardModifiers();
        EXPECT_EQ(Rows(), c.Shown);
        EXPECT_EQ(Grid->RowCount(), AboveData() + static_cast<int>(c.Shown.size()));
    }
}

TEST_F(DBGridEhGroupsTest, AnInsertJoinsTheCurrentGroupAndADeleteInACollapsedGroupTakesItsRow)
{
    GroupByCity();
    Table->SetRecNo(2);  // 北京
    Key(Qt::Key_Insert);
    ASSERT_EQ(Table->State(), TDataSetState::dsInsert);
    Table->FieldByName(u"数量"_s)->SetValue(9);
    Table->Post();
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"9"_s, u"2"_s, u"广州"_s, u"上海"_s}));

    // 广州's only record deleted while its group is closed: the group goes.
    Table->SetRecNo(5);
    Table->Delete();
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"9"_s, u"2"_s, u"上海"_s}));
    EXPECT_EQ(Grid->RowCount(), AboveData() + 4);
}

TEST_F(DBGridEhGroupsTest, TheFirstVisibleColumnCarriesTheGroupIndentInItsWidthAndItsPaint)
{
    TColumnEh* kind = Grid->ColumnByFieldName(u"类别"_s);
    TColumnEh* amount = Grid->ColumnByFieldName(u"数量"_s);
    const int kindWidth = kind->Width();
    GroupByCity();
    EXPECT_EQ(kind->WidthWithIndent(), kindWidth + 18);
    EXPECT_EQ(Grid->ColWidthAt(Grid->DataColToGridCol(kind->Index())), kindWidth + 18);
    EXPECT_EQ(Grid->ColWidthAt(Grid->DataColToGridCol(amount->Index())), amount->Width());

    Grid->DataGrouping()->ActiveLevel(0)->SetColor(clYellow);
    Grid->DataGrouping()->GroupDataTree()->ShownRowNode(2)->SetExpanded(true);
    Grid->PaintScreen();
    const TRect record = Grid->CellPixelRect(Grid->DataColToGridCol(kind->Index()), AboveData() + 3);
    EXPECT_EQ(Grid->Pixel(record.Left + 9, record.Bottom - 3), clYellow);
    EXPECT_NE(Grid->Pixel(record.Left + 25, record.Bottom - 3), clYellow);

    // Sizing the column by its grid width keeps the indent out of the column's own width.
    Grid->ChangeColWidth(Grid->DataColToGridCol(kind->Index()), kindWidth + 18 + 10);
    EXPECT_EQ(kind->Width(), kindWidth + 10);

    Drag(BoxCentre(0), QPoint(200, 200));
    EXPECT_EQ(Grid->ColWidthAt(Grid->DataColToGridCol(Grid->ColumnByFieldName(u"城市"_s)->Index())),
              Grid->ColumnByFieldName(u"城市"_s)->Width());
    EXPECT_EQ(Grid->ColWidthAt(Grid->DataColToGridCol(kind->Index())), kindWidth + 10);
}

TEST_F(DBGridEhGroupsTest, APressOnAGroupedRecordsRowMakesItsRecordCurrent)
{
    GroupByCity();
    Grid->DataGrouping()->GroupDataTree()->ShownRowNode(2)->SetExpanded(true);
    ASSERT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s, u"1"_s, u"3"_s}));
    for (const auto& [row, amount] : {std::pair{4, 3}, {3, 1}}) {
        const TRect cell = Grid->CellPixelRect(Grid->IndicatorOffset() + 1, AboveData() + row);
        Click(QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
        EXPECT_EQ(Grid->Row(), AboveData() + row);
        EXPECT_EQ(Table->FieldByName(u"数量"_s)->AsInteger(), amount);
    }
}

TEST_F(DBGridEhGroupsTest, AColumnsKeyEventsShapeItsGroupsAndTheirTextsBeforeTheLevelsEvents)
{
    // 数量 1 to 4 paired by the column, then named by the level: two groups only in that order.
    TColumnEh* amount = Grid->ColumnByFieldName(u"数量"_s);
    amount->OnGroupGetKeyValue = [&](TCustomDBGridEh* Sender, TColumnEh* Column, Variant& KeyValue) {
        EXPECT_TRUE(Sender == Grid && Column == amount);
        KeyValue = (KeyValue.AsInteger() + 1) / 2;
    };
    auto* level = static_cast<TDBGridEhDataGroupLevelEh*>(Grid->DataGrouping()->GroupLevels()->AddLevel());
    level->OnGetKeyValue = [](TCustomDBGridEh*, TDBGridEhDataGroupLevelEh*, Variant& KeyValue) {
        KeyValue = u"第"_s + VarToStr(KeyValue) + u"组"_s;
    };
    level->SetColumnName(u"数量"_s);
    level->ExpandAllGroups();
    EXPECT_EQ(Rows(), (std::vector<String>{u"第1组"_s, u"1"_s, u"2"_s, u"第2组"_s, u"3"_s, u"4"_s}));

    TGroupDataTreeNodeEh* first = Grid->DataGrouping()->GroupDataTree()->ShownRowNode(0);
    amount->OnGroupGetKeyValueAsText = [&](TCustomDBGridEh* Sender, TColumnEh* Column, TGroupDataTreeNodeEh* Node,
                                           const Variant& KeyValue, String& Text) {
        EXPECT_TRUE(Sender == Grid && Column == amount && Node == first && VarToStr(KeyValue) == u"第1组"_s);
        Text = u"["_s + Text + u"]"_s;
    };
    level->OnGetKeyValueAsText = [](TCustomDBGridEh*, TGroupDataTreeNodeEh*, const Variant&, String& Text) {
        Text += u"!"_s;
    };
    EXPECT_EQ(level->GetGroupRowText(first), u"数量: [第1组]! (2)"_s);
}

TEST_F(DBGridEhGroupsTest, ARecordDeletedWhileItsGroupIsClosedLeavesTheGroupWithTheOthers)
{
    GroupByCity();
    Table->SetRecNo(3);  // 上海, 3: its group closed
    ASSERT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s}));
    Table->Delete();
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s}));
    EXPECT_EQ(Grid->DataGrouping()->GroupDataTree()->ShownRowNode(2)->ChildCount(), 1);
    EXPECT_EQ(Grid->RowCount(), AboveData() + 3);
    EXPECT_LT(Grid->Row(), Grid->RowCount());
    Grid->DataGrouping()->GroupDataTree()->ShownRowNode(2)->SetExpanded(true);
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s, u"1"_s}));
}

TEST_F(DBGridEhGroupsTest, EachRowOfTheMemoryTableShowsWhetherItsOwnRecordIsSelected)
{
    ASSERT_TRUE(Grid->IsMemTableMode());
    Grid->SetOptions(Grid->Options() | dgMultiSelect);
    const std::vector<int> cases[] = {{2, 4}, {3}, {1, 3}};
    for (const std::vector<int>& selected : cases) {
        Grid->SelectedRows()->RemoveAll();
        for (int recNo : selected) {
            Table->SetRecNo(recNo);
            Grid->SelectedRows()->SetCurrentRowSelected(true);
        }
        // The current record and the plain look's reference are two records left out.
        std::vector<int> others;
        for (int recNo = 1; recNo <= 4; ++recNo)
            if (std::find(selected.begin(), selected.end(), recNo) == selected.end())
                others.push_back(recNo);
        Table->SetRecNo(others[0]);
        Grid->PaintScreen();
        const TRect reference = Grid->CellPixelRect(Grid->IndicatorOffset() + 2, AboveData() + others[1] - 1);
        const TColor plain = Grid->Pixel(reference.Right - 3, reference.Bottom - 3);
        for (int recNo = 1; recNo <= 4; ++recNo) {
            if (recNo == Table->RecNo())
                continue;
            SCOPED_TRACE(recNo);
            const TRect cell = Grid->CellPixelRect(Grid->IndicatorOffset() + 2, AboveData() + recNo - 1);
            const bool lit = Grid->Pixel(cell.Right - 3, cell.Bottom - 3) != plain;
            EXPECT_EQ(lit, std::find(selected.begin(), selected.end(), recNo) != selected.end());
        }
    }
}

TEST_F(DBGridEhGroupsTest, AGroupRowPaintsItsLevelColourAcrossTheRowAndThePanelItsBand)
{
    GroupByCity();
    Grid->DataGrouping()->ActiveLevel(0)->SetColor(clYellow);
    Grid->DataGrouping()->GroupDataTree()->ShownRowNode(2)->SetExpanded(true);
    Grid->PaintScreen();
    // No column line cuts the group row: yellow up to the cell's right edge.
    const TRect first = Grid->CellPixelRect(Grid->IndicatorOffset() + 1, AboveData() + 1);
    EXPECT_EQ(Grid->Pixel(first.Right - 3, first.Bottom - 3), clYellow);
    EXPECT_EQ(Grid->Pixel(first.Right, first.Bottom - 3), clYellow);
    EXPECT_EQ(Grid->Pixel(2, Grid->OutBoundaryData()->TopExtent() - 3),
              MixColors(Grid->FixedColor(), Grid->GridLineColors()->DarkLineColor(), 85.0 / 255.0));
    if (const QByteArray shot = qgetenv("VELLOMAR_GROUPING_SHOT"); !shot.isEmpty())
        Form->Handle()->grab().save(QString::fromLocal8Bit(shot));
}

TEST_F(DBGridEhGroupsTest, AGroupBoxDragsWithTheMoveLineUnlessItIsATitleButtonThatLooksPressedAndFlipsTheOrder)
{
    GroupByCity();
    Drag(TitleOf(u"类别"_s), QPoint(Box(0).Right + 20, 5));
    const std::vector<String> rows = Rows();
    const TRect second = Box(1);
    const QPoint end(second.Right + 40, 5);
    Click(BoxCentre(0));  // moves nothing and sorts nothing, so the rows stay
    EXPECT_EQ(MoveLineLeft(), -1);

    // The line follows the drop position: before the second box, then after the last.
    TRect before;
    TRect after;
    ASSERT_EQ(Grid->GroupPanelDropPosition(second.Left + 2, before), 1);
    ASSERT_EQ(Grid->GroupPanelDropPosition(end.x(), after), 2);
    Press(BoxCentre(0));
    MoveTo(QPoint(second.Left + 2, 5));
    const int beforeSecond = MoveLineLeft();
    MoveTo(end);
    EXPECT_EQ(MoveLineLeft() - beforeSecond, after.Left - before.Left);
    // Esc ends the drag: the line goes and the release drops nothing.
    Key(Qt::Key_Escape);
    EXPECT_EQ(MoveLineLeft(), -1);
    Release(end);
    EXPECT_EQ(Rows(), rows);
    Drag(BoxCentre(0), end);
    EXPECT_EQ(MoveLineLeft(), -1);
    EXPECT_EQ(Rows(), (std::vector<String>{u"笔"_s, u"纸"_s}));

    // Below the panel the grid's own move line stands after 数量, and the drop ungroups 类别 there.
    const TRect amount = Grid->CellPixelRect(Grid->IndicatorOffset() + Grid->ColumnByFieldName(u"数量"_s)->Index(), 0);
    const QPoint onAmount(amount.Right - 3, (amount.Top + amount.Bottom) / 2);
    Press(BoxCentre(0));
    MoveTo(QPoint(BoxCentre(0).x(), Grid->OutBoundaryData()->TopExtent() + 3));
    MoveTo(onAmount);
    EXPECT_EQ(MoveLineLeft(), Grid->ClientToScreen(Point(amount.Right, 0)).X - 3);
    Release(onAmount);
    EXPECT_EQ(MoveLineLeft(), -1);
    EXPECT_EQ(Rows(), (std::vector<String>{u"北京"_s, u"广州"_s, u"上海"_s}));
    EXPECT_TRUE(Grid->ColumnByFieldName(u"类别"_s)->Visible());
    EXPECT_EQ(Grid->ColumnByFieldName(u"类别"_s)->Index(), 2);  // after 数量, the only one it can pass

    // Back to one level, its box made a title button: a press sinks it and a click sorts.
    TColumnEh* city = Grid->ColumnByFieldName(u"城市"_s);
    city->Title()->SetTitleButton(true);
    city->Title()->SetColor(clYellow);
    std::vector<std::pair<int, TColumnEh*>> clicks;
    Grid->OnTitleBtnClick = [&](TObject*, int ACol, TColumnEh* Column) { clicks.emplace_back(ACol, Column); };
    const QPoint centre = BoxCentre(0);
    const QPoint away(Box(0).Right + 30, centre.y());
    // The title's face fills the box; its raised edge turns sunken while the pointer holds it.
    const auto at = [&, box = Box(0)](int Dx) { return Grid->PaintScreen(), Grid->Pixel(box.Left + Dx, box.Bottom - 4); };
    EXPECT_EQ(at(4), clYellow);
    Press(centre);
    EXPECT_EQ(at(1), ColorToRGB(cl3DDkShadow));
    MoveTo(away);
    EXPECT_EQ(at(1), ColorToRGB(clBtnHighlight));
    Release(away);
    EXPECT_TRUE(clicks.empty());
    // Back over the box it sinks again; the release clicks once and flips the order once.
    Press(centre);
    MoveTo(away);
    MoveTo(centre);
    EXPECT_EQ(at(1), ColorToRGB(cl3DDkShadow));
    Release(centre);
    EXPECT_EQ(at(1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, TColumnEh*>>{{Grid->DataColToGridCol(city->Index()), city}}));
    EXPECT_EQ(Rows(), (std::vector<String>{u"上海"_s, u"广州"_s, u"北京"_s}));
    EXPECT_EQ(Grid->Row(), AboveData());  // 上海 stays current in its new place

    // A filter button widens the box and opens its column's list without clicking the title.
    const int plainWidth = Box(0).Width();
    Grid->STFilter()->SetLocation(TSTFilterLocationEh::stflInTitleFilterEh);
    Grid->STFilter()->SetVisible(true);
    const TRect box = Box(0);
    EXPECT_EQ(box.Width(), plainWidth + Grid->TitleFilterButtonWidth());
    TRect button;
    Grid->TitleFilterButtonRect(TPoint{}, TRect{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1}, button, city);
    const QPoint on((button.Left + button.Right) / 2, button.Bottom - 2);
    const auto pixel = [&](int X) { return Grid->PaintScreen(), Grid->Pixel(X, on.y()); };
    const TColor closed = pixel(on.x());
    EXPECT_NE(closed, clYellow);
    EXPECT_EQ(pixel(button.Left - 3), clYellow);
    Click(on);
    ASSERT_TRUE(Grid->TitleFilterListShown());
    EXPECT_EQ(Grid->TitleFilterColumn(), city);
    EXPECT_EQ(Grid->TitleFilterList()->Top(), Grid->ClientToScreen(Point(box.Left, box.Bottom)).Y);
    EXPECT_NE(pixel(on.x()), closed);  // the open list's button shows solid
    EXPECT_EQ(MoveLineLeft(), -1);
    Click(on);
    EXPECT_FALSE(Grid->TitleFilterListShown());
    EXPECT_EQ(Grid->DataGrouping()->ActiveLevel(0)->SortOrder(), TSortOrderEh::soDescEh);
    // With sort marking the list's order items order the level, not the hidden column's title.
    Grid->SetOptionsEh(Grid->OptionsEh() | dghAutoSortMarking);
    Click(on);
    TPopupListboxEh* list = Grid->TitleFilterList();
    const TRect item = list->ItemRect(list->Items()->IndexOf(u"(升序)"_s));
    SendMouse(list->Handle(), QEvent::MouseButtonPress, QPoint(item.Left + 5, item.Top + 2), Qt::LeftButton, Qt::LeftButton);
    SendMouse(list->Handle(), QEvent::MouseButtonRelease, QPoint(item.Left + 5, item.Top + 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Grid->TitleFilterListShown());
    EXPECT_EQ(Grid->DataGrouping()->ActiveLevel(0)->SortOrder(), TSortOrderEh::soAscEh);
    EXPECT_EQ(city->Title()->SortMarker(), TSortMarkerEh::smNoneEh);

    // A handler that ungroups leaves no level to flip.
    Grid->OnTitleBtnClick = [&](TObject*, int, TColumnEh*) { Grid->DataGrouping()->GroupLevels()->Clear(); };
    Click(centre);
    EXPECT_EQ(Grid->DataGrouping()->ActiveLevelCount(), 0);
}

TEST_F(DBGridEhGroupsTest, SelectedGroupRowsAreLitWithAndWithoutTheFocusAndArrowsScrollPastOpenAndClosedOnes)
{
    GroupByCity();
    Grid->DataGrouping()->ActiveLevel(0)->SetColor(clYellow);
    Grid->SetOptions(Grid->Options() | dgMultiSelect);
    const int last = Grid->IndicatorOffset() + Grid->Columns()->Count() - 1;
    const auto colours = [&] {
        Grid->PaintScreen();
        std::vector<TColor> shown;
        for (int I = 0; I < 3; ++I)
            shown.push_back(Grid->CellBackground(last, AboveData() + I));
        return shown;
    };
    // 北京 is left alone; 广州's row stands for its selected record; 上海 is current.
    Table->SetRecNo(4);
    Grid->SelectedRows()->SetCurrentRowSelected(true);
    Table->SetRecNo(1);
    const TColor lit = ColorToRGB(clHighlight);
    EXPECT_EQ(colours(), (std::vector<TColor>{clYellow, lit, lit}));

    auto* other = new TEdit(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(0, 370, 100, 20);
    other->SetFocus();
    EXPECT_EQ(colours(), (std::vector<TColor>{clYellow, clYellow, ColorToRGB(clBtnShadow)}));
    Grid->SetOptions(Grid->Options() | dgAlwaysShowSelection);
    EXPECT_EQ(colours(), (std::vector<TColor>{clYellow, ColorToRGB(clBtnFace), ColorToRGB(clBtnShadow)}));

    // Everything selected lights every group row.
    Grid->SetFocus();
    Grid->SetEditActions(geaSelectAllEh);
    Key(Qt::Key_A, Qt::ControlModifier);
    ReleaseKeyboardModifiers();
    EXPECT_EQ(colours(), (std::vector<TColor>{lit, lit, lit}));

    // Columns too wide for the grid: Right on an open group and Left on a closed one scroll a step.
    for (int I = 0; I < Grid->Columns()->Count(); ++I)
        Grid->Columns()->ColumnAt(I)->SetWidth(300);
    const int col = Grid->Col();
    const auto scroll = [&] { return TGridCoord{Grid->LeftCol(), Grid->HorzPixelOffset()}; };
    const TGridCoord leftTop = scroll();
    Key(Qt::Key_Right);  // opens 上海, so only the second Right scrolls
    Key(Qt::Key_Right);
    EXPECT_EQ(Grid->Col(), col);
    const TGridCoord scrolled = scroll();
    EXPECT_NE(scrolled, leftTop);
    Key(Qt::Key_Left);  // closes it
    EXPECT_EQ(scroll(), scrolled);
    Key(Qt::Key_Left);
    EXPECT_EQ(Grid->Col(), col);
    EXPECT_EQ(scroll(), leftTop);
}

}  // namespace
