// The grid's hints: a title's own hint, and tool tips that show the whole text of a clipped
// cell at once, laid over the text; nothing over texts that fit or columns without tool tips.
#include "DBGridEhInputTestSupport.h"

#include "editors/DBCtrlsEh.h"
#include "platform/ui/HintWindow.h"

namespace {

// Each test starts with hints on for the grid, the Name column 300 pixels wide and the pointer
// outside the grid. The application's hint pause is raised so far that no ordinary hint can
// appear; a test that wants one sets the pause to 0 or has an event answer with a zero pause.
class DBGridEhHintsTest : public DBGridInputTest {
protected:
    void SetUp() override
    {
        ReleaseKeyboardModifiers();
        // Only what shows at once can show within a test.
        Application->SetHintPause(100000);
        // A hint that does appear stays up for the rest of the test instead of hiding on its own.
        Application->SetHintHidePause(100000);
        DBGridInputTest::SetUp();
        // Without ShowHint the grid would ask for no hints at all, so none of the checks below
        // could see one.
        Grid->SetShowHint(true);
        // At 300 pixels every row's name fits, so a tool tip can only appear where a test narrows
        // the column with ClipNames.
        Name()->SetWidth(300);
        // The pointer comes in from outside the grid.
        MoveTo(Form->Handle(), QPoint(450, 350));
    }
    void TearDown() override
    {
        // The grid goes first, through the base class; the application's pauses are then put back
        // to 500 and 2500 ms so the raised values do not reach later tests.
        DBGridInputTest::TearDown();
        Application->SetHintPause(500);
        Application->SetHintHidePause(2500);
    }

    TColumnEh* Name() const { return Grid->Columns()->ColumnAt(1); }
    // Data column 1 mapped into the grid's own column numbering, which is what cell rectangles and
    // hover positions use.
    int NameCol() const { return Grid->DataColToGridCol(1); }
    static void MoveTo(QWidget* Window, QPoint At)
    {
        // A move with no button held down is how hovering reaches the grid.
        SendMouse(Window, QEvent::MouseMove, At, Qt::NoButton, Qt::NoButton);
    }
    void MoveOverCell(int ACol, int ARow) { MoveTo(Window(), CellCentre(ACol, ARow)); }
    // Long enough for a hint due at once to show.
    static void Settle()
    {
        // Three passes of the event loop let a hint whose pause is 0 appear. Tests that expect no
        // hint use this instead of ProcessUntil, whose condition would never come true.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void ClipNames()
    {
        // Eight pixels is too narrow for any of the names, so every Name cell is clipped.
        Name()->SetWidth(8);
    }
};

TEST_F(DBGridEhHintsTest, AClippedCellShowsItsWholeTextAtOnceOverTheText)
{
    Name()->SetToolTips(true);
    ClipNames();
    MoveOverCell(NameCol(), DataRow(1));
    // SetUp left the hint pause at 100000 ms, so a window appearing here shows that a clipped
    // cell's tool tip does not wait for the application's pause.
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    THintWindow* hint = ShownHintWindow();
    // The grid shows the tool tip in its own window, not in the application's usual hint window.
    EXPECT_EQ(hint, Grid->ToolTipsWindow());
    EXPECT_EQ(hint->Caption(), RowName(1));
    const TRect cell = Grid->CellPixelRect(NameCol(), DataRow(1));
    // The window sits one pixel up and left of the cell so its text lies over the cell's text. For
    // a cell at Left 100, Top 40 the client point is (99, 39), which is then turned into screen
    // coordinates.
    const TPoint at = Grid->ClientToScreen(Point(cell.Left - 1, cell.Top - 1));
    EXPECT_EQ(hint->Left(), at.X);
    EXPECT_EQ(hint->Top(), at.Y);
    // The current record stays where it was while another row was measured.
    EXPECT_EQ(CurrentName(), RowName(0));

    // The next row's cell asks again and shows its own text.
    MoveOverCell(NameCol(), DataRow(2));
    // The wait is for row 2's caption rather than for any window, because row 1's window may still
    // be up.
    ProcessUntil([] { return ShownHintWindow() != nullptr && ShownHintWindow()->Caption() == RowName(2); });
}

TEST_F(DBGridEhHintsTest, NoToolTipOverATextThatFitsOrAColumnWithoutToolTips)
{
    // With no pause, any ordinary hint would appear within Settle, so an empty result means the
    // grid offered none.
    Application->SetHintPause(0);
    Name()->SetToolTips(true);
    // Row 1's name fits in the 300 pixel column, so there is nothing clipped to show.
    MoveOverCell(NameCol(), DataRow(1));
    Settle();
    EXPECT_EQ(ShownHintWindow(), nullptr);

    Name()->SetToolTips(false);
    ClipNames();
    // Now the text is clipped, but the column's tool tips are off.
    MoveOverCell(NameCol(), DataRow(2));
    Settle();
    EXPECT_EQ(ShownHintWindow(), nullptr);
}

TEST_F(DBGridEhHintsTest, ATitleShowsTheShortPartOfItsOwnHint)
{
    Application->SetHintPause(0);
    // The title hint has a short part before the bar and a long part after it; only the short part
    // is expected over the title.
    Name()->Title()->SetHint(u"物品名称|领用物品的名称"_s);
    MoveOverCell(NameCol(), 0);
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(ShownHintWindow()->Caption(), u"物品名称"_s);
}

TEST_F(DBGridEhHintsTest, AClippedTitleWithToolTipsShowsItsCaption)
{
    Name()->Title()->SetCaption(u"领用物品的名称"_s);
    // The hint pause is still 100000 ms here, so the title's tool tip also shows at once.
    Name()->Title()->SetToolTips(true);
    ClipNames();
    MoveOverCell(NameCol(), 0);
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(ShownHintWindow()->Caption(), u"领用物品的名称"_s);
}

TEST_F(DBGridEhHintsTest, AClippedFooterWithToolTipsShowsItsText)
{
    Grid->SetFooterRowCount(1);
    Name()->Footer()->SetValueType(TFooterValueType::fvtStaticText);
    Name()->Footer()->SetValue(u"合计：三十条记录"_s);
    Name()->Footer()->SetToolTips(true);
    ClipNames();
    // RowCount is taken as the index of the first footer row.
    MoveOverCell(NameCol(), Grid->RowCount());  // the first footer row follows the data rows
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(ShownHintWindow()->Caption(), u"合计：三十条记录"_s);
}

TEST_F(DBGridEhHintsTest, ARightAlignedTextCutByAnEditButtonShowsAndEndsInsideTheCell)
{
    TColumnEh* quantity = Grid->Columns()->ColumnAt(2);
    quantity->SetAlignment(TAlignment::taRightJustify);
    quantity->SetToolTips(true);
    // An ellipsis button that is always shown covers the right end of the cell, where
    // right-aligned text sits. This cuts the short value even though the column is 200 pixels
    // wide.
    quantity->SetButtonStyle(TColumnButtonStyleEh::cbsEllipsis);
    quantity->SetAlwaysShowEditButton(true);
    quantity->SetWidth(200);
    ClipNames();
    MoveOverCell(Grid->DataColToGridCol(2), DataRow(3));
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(ShownHintWindow()->Caption(), u"3"_s);
    const TRect cell = Grid->CellPixelRect(Grid->DataColToGridCol(2), DataRow(3));
    const TPoint right = Grid->ClientToScreen(Point(cell.Right, cell.Top));
    // The hint's right edge lies less than 10 pixels left of the cell's right edge. It ends inside
    // the cell, just short of the button, instead of running past it.
    EXPECT_LT(ShownHintWindow()->Left() + ShownHintWindow()->Width(), right.X);
    EXPECT_GT(ShownHintWindow()->Left() + ShownHintWindow()->Width(), right.X - 10);

    // Over the button itself there is no text to show.
    MoveTo(Window(), QPoint(cell.Right - 2, (cell.Top + cell.Bottom) / 2));
    Settle();
    EXPECT_EQ(ShownHintWindow(), nullptr);
}

} // namespace

namespace {

TEST_F(DBGridEhHintsTest, TheGridsEventsSetThePauseAndTheDataHint)
{
    TGridCoord asked{-1, -1};
    // Setting Processed with a zero pause makes the hint appear despite the 100000 ms pause from
    // SetUp; the cell the grid asks about is kept for the checks.
    Grid->OnHintShowPause = [&asked](TCustomDBGridEh*, TPoint, TGridCoord Cell, TPoint, TColumnEh*, int& Pause,
                                     bool& Processed) {
        asked = Cell;
        Pause = 0;
        Processed = true;
    };
    String seen;
    Grid->OnDataHintShow = [&seen](TCustomDBGridEh* Sender, TPoint, TGridCoord, TPoint InCell, TColumnEh* Column,
                                   TCustomDBGridEh::TDBGridEhDataHintParams& Params, bool& Processed) {
        // The row's record is the one the fields read while the event runs.
        seen = Column->Field() != nullptr ? Column->Field()->AsString() : String();
        Params.HintStr = u"第%1行"_s.arg(InCell.X >= 0 ? seen : String());
        // HintPos is in grid client coordinates: the check below expects the window's left edge at
        // the screen point of (5, 6).
        Params.HintPos = Point(5, 6);
        Processed = true;
    };
    MoveOverCell(NameCol(), DataRow(4));
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(asked.X, NameCol());
    EXPECT_EQ(asked.Y, DataRow(4));
    EXPECT_EQ(seen, RowName(4));
    EXPECT_EQ(ShownHintWindow()->Caption(), u"第%1行"_s.arg(RowName(4)));
    EXPECT_EQ(ShownHintWindow()->Left(), Grid->ClientToScreen(Point(5, 6)).X);
    // The field read row 4's value inside the event, yet the current record is still the first
    // one.
    EXPECT_EQ(CurrentName(), RowName(0));
}

} // namespace

namespace {

// A data hint may ask to be shown anew after a while and name the part of the cell it holds for.
TEST_F(DBGridEhHintsTest, ADataHintIsAskedAgainAfterItsReshowTimeoutAndHoldsForItsRectangle)
{
    // The zero pause lets the data hint appear at once and lets each reshow be asked without
    // waiting.
    Grid->OnHintShowPause = [](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*, int& Pause, bool& Processed) {
        Pause = 0;
        Processed = true;
    };
    int asked = 0;
    TRect holdsFor;
    Grid->OnDataHintShow = [&](TCustomDBGridEh* Sender, TPoint, TGridCoord Cell, TPoint, TColumnEh*,
                               TCustomDBGridEh::TDBGridEhDataHintParams& Params, bool& Processed) {
        ++asked;
        Params.HintStr = u"第%1次"_s.arg(asked);
        // A 20 ms reshow timeout makes the grid ask the handler again and again while the pointer
        // rests, so asked keeps climbing.
        Params.ReshowTimeout = 20;
        const TRect cell = Sender->CellPixelRect(Cell.X, Cell.Y);
        // The left half of the cell: for a cell from Left 100 to Right 200 this is {100, Top, 150,
        // Bottom}.
        holdsFor = TRect{cell.Left, cell.Top, (cell.Left + cell.Right) / 2, cell.Bottom};
        Params.HintWindowRect = holdsFor;
        Processed = true;
    };
    MoveOverCell(NameCol(), DataRow(2));
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    // At least three askings show that the reshow timeout brings the handler back more than once.
    ProcessUntil([&asked] { return asked >= 3; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    // The caption matches the latest count, so each asking replaces the shown text.
    EXPECT_EQ(ShownHintWindow()->Caption(), u"第%1次"_s.arg(asked));

    // The hint holds for the left half of the cell: the right half asks for it again at once.
    THintInfo info;
    info.CursorPos = Point(holdsFor.Left + 2, holdsFor.Top + 2);
    info.HintPos = Grid->ClientToScreen(info.CursorPos);
    info.CursorRect = Grid->ClientRect();
    // CM_HINTSHOW is sent straight to the grid with a point inside the left half; the cursor
    // rectangle starts as the whole client area and should come back narrowed to holdsFor.
    Grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.CursorRect, holdsFor);
    EXPECT_EQ(info.ReshowTimeout, 20);

    // Asked again, a handler that gives no text any more takes the hint away.
    Grid->OnDataHintShow = [&asked](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*,
                                    TCustomDBGridEh::TDBGridEhDataHintParams&, bool& Processed) {
        ++asked;
        Processed = true;
    };
    ProcessUntil([] { return ShownHintWindow() == nullptr; });
    EXPECT_EQ(ShownHintWindow(), nullptr);
    // The handler is cleared so that no later asking reaches a lambda whose captured counter has
    // gone out of scope.
    Grid->OnDataHintShow = nullptr;
}

TEST_F(DBGridEhHintsTest, TheColumnsEventsAnswerWhenTheGridsLeaveTheHint)
{
    std::vector<String> order;
    // The grid's handlers leave Processed false, so the grid passes each question on to the
    // column.
    Grid->OnHintShowPause = [&order](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*, int&, bool&) {
        order.push_back(u"grid pause"_s);
    };
    Grid->OnDataHintShow = [&order](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*,
                                    TDBGridEhDataHintParams&, bool&) { order.push_back(u"grid hint"_s); };
    TGridCoord pauseCell{-1, -1};
    Name()->OnHintShowPause = [&](TCustomDBGridEh* Sender, TPoint, TGridCoord Cell, TPoint, TColumnEh* Column,
                                  int& Pause, bool& Processed) {
        order.push_back(u"column pause"_s);
        EXPECT_EQ(Sender, Grid);
        EXPECT_EQ(Column, Name());
        pauseCell = Cell;
        // Without this the long application pause would keep the hint from showing.
        Pause = 0;
        Processed = true;
    };
    Name()->OnDataHintShow = [&order](TCustomDBGridEh*, TPoint, TGridCoord, TPoint InCell, TColumnEh* Column,
                                      TDBGridEhDataHintParams& Params, bool& Processed) {
        order.push_back(u"column hint"_s);
        // The row's record is under the fields while the event runs.
        Params.HintStr = u"列：%1"_s.arg(Column->Field()->AsString());
        Params.HintPos = InCell;
        Processed = true;
    };
    MoveOverCell(NameCol(), DataRow(3));
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(ShownHintWindow()->Caption(), u"列：%1"_s.arg(RowName(3)));
    EXPECT_EQ(pauseCell.X, NameCol());
    EXPECT_EQ(pauseCell.Y, DataRow(3));
    // For each question the grid's handler runs first and the column's handler second; the pause
    // is settled before the data hint is asked for.
    EXPECT_EQ(order, (std::vector<String>{u"grid pause"_s, u"column pause"_s, u"grid hint"_s, u"column hint"_s}));
    EXPECT_EQ(CurrentName(), RowName(0));
}

TEST_F(DBGridEhHintsTest, WhatTheGridsEventsProcessTheColumnsNeverSee)
{
    bool columnAsked = false;
    // The grid's handlers set Processed, so the column's handlers, whose 100000 ms pause would
    // keep the hint away, must not run.
    Grid->OnHintShowPause = [](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*, int& Pause,
                               bool& Processed) {
        Pause = 0;
        Processed = true;
    };
    Grid->OnDataHintShow = [](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*,
                              TDBGridEhDataHintParams& Params, bool& Processed) {
        Params.HintStr = u"表格"_s;
        Processed = true;
    };
    Name()->OnHintShowPause = [&columnAsked](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*, int& Pause,
                                             bool&) {
        columnAsked = true;
        Pause = 100000;
    };
    Name()->OnDataHintShow = [&columnAsked](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*,
                                            TDBGridEhDataHintParams& Params, bool&) {
        columnAsked = true;
        Params.HintStr = u"列"_s;
    };
    MoveOverCell(NameCol(), DataRow(2));
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(ShownHintWindow()->Caption(), u"表格"_s);
    EXPECT_FALSE(columnAsked);
}

TEST_F(DBGridEhHintsTest, AColumnPauseLeftUnprocessedKeepsTheApplicationsPause)
{
    int asked = 0;
    // The handler runs but leaves Processed false, so its Pause is ignored and the application's
    // 100000 ms pause still holds. The column's data hint therefore never gets to show within
    // Settle.
    Name()->OnHintShowPause = [&asked](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*, int&, bool&) {
        ++asked;
    };
    Name()->OnDataHintShow = [](TCustomDBGridEh*, TPoint, TGridCoord, TPoint, TColumnEh*,
                                TDBGridEhDataHintParams& Params, bool& Processed) {
        Params.HintStr = u"列"_s;
        Processed = true;
    };
    MoveOverCell(NameCol(), DataRow(2));
    Settle();
    // The pause event did fire; only its answer was ignored.
    EXPECT_GT(asked, 0);
    EXPECT_EQ(ShownHintWindow(), nullptr);
}

TEST_F(DBGridEhHintsTest, AFlatGridMeasuresWithItsNarrowerTextMargin)
{
    Name()->SetToolTips(true);
    // Two pixels wider than the text: too narrow with a margin of 4, wide enough with 2.
    Grid->Canvas()->SetFont(Name()->Font());
    const int textWidth = Grid->Canvas()->TextWidth(RowName(1));
    Name()->SetWidth(textWidth + 3);
    // The cell is exactly as wide as the column, so the measurement is made against textWidth plus
    // 3.
    ASSERT_EQ(Grid->CellPixelRect(NameCol(), DataRow(1)).Width(), textWidth + 3);
    MoveOverCell(NameCol(), DataRow(1));
    ProcessUntil([] { return ShownHintWindow() != nullptr; });
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(ShownHintWindow()->Caption(), RowName(1));

    // The pointer leaves the grid so the shown tool tip goes away before the grid turns flat.
    MoveTo(Form->Handle(), QPoint(450, 350));
    Settle();
    Grid->SetFlat(true);
    // With no pause, even an ordinary hint would appear, so none appearing means the flat grid
    // found the text fits.
    Application->SetHintPause(0);
    MoveOverCell(NameCol(), DataRow(1));
    Settle();
    EXPECT_EQ(ShownHintWindow(), nullptr);
}

} // namespace
