// Mouse: a press acts on what lies under it (a title button and the sort markers, the
// indicator and the records for row selection, cells for the rectangle selection, the titles for
// column selection, check boxes); the grid's own mouse modes run until the release.
#include "datagrid/DBGridEh.h"
#include "datagrid/DBGridEhCenter.h"

#include "platform/data/DataSet.h"

#include <algorithm>

namespace {

// Timer id shared by StartAutoScrollTimer, which sets the timer, and StopAutoScrollTimer, which
// kills it.
constexpr WPARAM AutoScrollTimer = 1;

// HandleMouseUp uses this to send the release of a row-panel sizing to PanelCellRelease.
bool IsPanelSizingMode(TGridMouseModeEh Mode)
{
    return Mode == TGridMouseModeEh::gmmRowSizing || Mode == TGridMouseModeEh::gmmColSizing;
}

} // namespace

// All four edges are inclusive, so a point on the Right or Bottom edge counts as inside: the rect
// (0,0,10,10) contains (10,10).
bool PointWithinRect(TPoint Point, const TRect& Rect)
{
    return Point.X >= Rect.Left && Point.X <= Rect.Right && Point.Y >= Rect.Top && Point.Y <= Rect.Bottom;
}

// --- Where a point lies -------------------------------------------------------------------------

bool TCustomDBGridEh::IsTitleRow(int ARow) { return ARow >= 0 && ARow < RowsAboveData(); }

// A row is a data row only while the link is active and the row lies in the band just below the
// title rows.
bool TCustomDBGridEh::IsDataRow(int ARow)
{
    // A memory table shows every record (or, grouped, every shown group and record) as a row.
    int rows = DataLink()->RecordCount();
    // Outside memory table mode the count is the data link's RecordCount, the records in its
    // window.
    if (IsMemTableMode())
        rows = GroupingInEffect() ? FDataGrouping->GroupDataTree()->ShownRowCount() : FMemTable->MemTableRecordCount();
    // Example: with 2 title rows and 5 rows to show, rows 2 to 6 are data rows and row 7 is not.
    return DataLink()->Active() && ARow >= RowsAboveData() && ARow < RowsAboveData() + rows;
}

// Grid columns before IndicatorOffset are indicator cells and give null, as do columns past the
// last one. With one indicator column, ACol 0 gives null and ACol 1 gives column 0.
TColumnEh* TCustomDBGridEh::ColumnAtGridCol(int ACol) const
{
    const int index = ACol - IndicatorOffset();
    return ACol >= IndicatorOffset() && index < Columns()->Count() ? Columns()->ColumnAt(index) : nullptr;
}

// Reads the live cursor position rather than an event point; without a window handle there is
// nothing to map to, so the answer is false.
bool TCustomDBGridEh::CursorInRect(const TRect& Rect) const
{
    if (!HandleAllocated())
        return false;
    return PointWithinRect(ScreenToClient(GetCursorPos()), Rect);
}

// Column selection by its title zone needs multi-select without row select, an active link and the
// column selection type allowed.
bool TCustomDBGridEh::InColumnSelectZone(int X, int Y)
{
    if (!Options().Contains(dgMultiSelect) || Options().Contains(dgRowSelect) || !DataLink()->Active() ||
        !IsSelectionTypeAllowed(TDBGridEhSelectionType::gstColumns))
        return false;
    const TGridCoord cell = CellFromPoint(X, Y);
    if (!IsTitleRow(cell.Y) || ColumnAtGridCol(cell.X) == nullptr)
        return false;
    // The lowest line of the title: a data row's height, or the whole title when it is lower.
    const TRect rect = CellPixelRect(cell.X, cell.Y);
    // Example: a title 40 pixels high with an 18-pixel row height gives its lowest 18 pixels; a
    // title 12 pixels high gives all of it.
    const int zone = std::min(rect.Bottom - rect.Top, DefaultRowHeight());
    return Y >= rect.Bottom - zone;
}

// --- Press --------------------------------------------------------------------------------------

void TCustomDBGridEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // All press handling lives in HandleMouseDown.
    HandleMouseDown(Button, Shift, X, Y);
}

// The checks run in a fixed order and the first one that takes the press ends it, so a title
// sizing border wins over the column-select zone, which wins over the filter button, the indicator
// title and the title button.
void TCustomDBGridEh::HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TGridCoord cell = CellFromPoint(X, Y);
    // The press cell and shift state are stored before anything else; the release compares its
    // cell with FPress.Cell and ReleaseCheckCell reads FPress.Shift.
    FPress = TCellPressEh{cell, Shift};
    // When the grid cannot take the focus, the press is dropped.
    if (!AcquireFocus())
        return;
    if (PressFilterCell(Button, X, Y))
        return;
    const bool left = Button == TMouseButton::mbLeft;
    // These presses skip the base grid's MouseDown, so the base grid starts none of its own mouse
    // modes for them.
    if (PressGroupPanelItem(Button, X, Y) || (left && ClickGroupRow(Shift, X, Y))) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // While the row panel is active, a press the panel takes is finished there.
    if (RowPanel()->Active() && PanelMouseDown(Button, Shift, X, Y))
        return;
    TColumnEh* column = ColumnAtGridCol(cell.X);
    // A double click either fits the width of the columns at a title border or steps the value of
    // a check or image cell. DblClick is raised only when no width was fitted.
    if (left && Shift.Contains(ssDouble)) {
        TTitleSizingBorderEh border;
        const bool fitted = OptionsEh().Contains(dghDblClickOptimizeColWidth) && FindTitleSizingBorder(X, Y, border) &&
                            ColumnAtGridCol(border.Col) != nullptr;
        if (fitted)
            OptimizeSelectedColsWidth(ColumnAtGridCol(border.Col));
        else
            DblClickStepCell(column, cell.Y, Shift);
        if (!fitted)
            DblClick();
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // The title border used for sizing is checked before the base grid's own sizing zone.
    if (left && StartTitleSizing(X, Y)) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // The pending edit is stored before the base grid starts its own sizing or moving.
    if (IsOverSizingZone(X, Y)) {
        DataLink()->UpdateRecord();
        TCustomGridEh::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (left && InColumnSelectZone(X, Y)) {
        PressColumnSelection(column, Shift);
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // A second press on the button of the column whose filter list is open closes that list.
    if (IsTitleRow(cell.Y) && column != nullptr && HitTitleFilterButton(cell, Point(X, Y)) != 0) {
        if (TitleFilterListShown() && FTitleFilterColumn == column)
            CloseFilterDropDown(false);
        else
            DropDownTitleFilter(column);
        return;
    }
    // Presses on the indicator's title cells go to Center when one is set, and to the grid's own
    // event otherwise.
    if (IsTitleRow(cell.Y) && cell.X >= 0 && cell.X < IndicatorOffset()) {
        if (Center() != nullptr)
            Center()->IndicatorTitleMouseDown(this, cell, X, Y, Shift, Button);
        else
            RaiseIndicatorTitleMouseDown(cell, Button, Shift, X, Y);
        return;
    }
    // The press only marks the title as pressed; ClickTitleButton runs on release, and only when
    // the pointer is still over the same title.
    if (IsTitleRow(cell.Y) && column != nullptr && left && TitleActsAsButton(cell.X)) {
        FTitlePress.Button = true;
        FTitlePress.Col = cell.X;
        UpdatePressedLook(X, Y);
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // A press on a record's indicator may start its drag, one on a tree node's sign toggles it.
    if (left && ((BeginRecordDrag(X, Y, false) && RecordDragging()) || ToggleTreeNodeAt(X, Y, false))) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // Title and empty rows that nothing above took go to the base grid after the pending edit is
    // stored.
    if (!IsDataRow(cell.Y)) {
        if (DataLink()->Active())
            DataLink()->UpdateRecord();
        TCustomGridEh::MouseDown(Button, Shift, X, Y);
        return;
    }
    // Only an active link can have a detail sign to hit.
    const bool onDetailSign = DataLink()->Active() && HitRowDetailSign(Button, Shift, X, Y);
    PressDataRow(Button, Shift, cell, column, onDetailSign);
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// Toggle flips the current row's mark; otherwise all selections are cleared and only the current
// row is marked. Either way the current record becomes the anchor for later shift extensions.
void TCustomDBGridEh::SelectPressedRow(bool Toggle)
{
    TBookmarkListEh* rows = SelectedRows();
    if (Toggle) {
        rows->SetCurrentRowSelected(!rows->IsCurrentRowSelected());
    } else {
        ClearAllSelections();
        rows->SetCurrentRowSelected(true);
    }
    FRowAnchor = DataLink()->DataSet()->Bookmark();
    FRowAnchorActive = true;
}

// The 60 ms auto-scroll timer is started here, so the columns scroll while the pointer is dragged
// past the grid's edges. Shift extends the selection to the column, Ctrl toggles it, and a plain
// press selects the column alone.
void TCustomDBGridEh::PressColumnSelection(TColumnEh* Column, TShiftState Shift)
{
    FDBMouseMode = TDBGridMouseModeEh::dmmSelectColumns;
    StartAutoScrollTimer(60);
    TDBGridEhSelectionCols* columns = FSelection->Columns();
    if (Shift.Contains(ssShift))
        columns->ShiftSelectTo(Column);
    else if (Shift.Contains(ssCtrl))
        columns->ToggleColumn(Column);
    else
        columns->SelectColumn(Column, false);
    InvalidateGrid();
}

// A press counts as a row press under row select, on the indicator, or when rectangle selection is
// not allowed. A shift row press with multi-select extends the selection instead of moving first.
void TCustomDBGridEh::PressDataRow(TMouseButton Button, TShiftState Shift, TGridCoord Cell, TColumnEh* Column,
                                   bool OnDetailSign)
{
    TDataSet* data = DataLink()->DataSet();
    const bool left = Button == TMouseButton::mbLeft;
    const bool shift = Shift.Contains(ssShift);
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool onIndicator = Cell.X < IndicatorOffset();
    const bool rowPress = Options().Contains(dgRowSelect) || onIndicator ||
                          !IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle);
    const bool shiftRows = shift && rowPress && Options().Contains(dgMultiSelect);
    // Read before the move, so it tells whether the press hit the cell that was already current.
    const bool pressedCurrent = Cell.Y == Row() && Cell.X == Col();
    FInputClearsSelection = !shift && !ctrl && OptionsEh().Contains(dghClearSelection);
    DataLink()->UpdateRecord();
    // The column and record from before the move are kept as the anchor of a shift rectangle.
    const int previousCol = FocusedColumnIndex();
    const TBookmark previousRecord = data->Bookmark();
    const bool editorShown = EditorMode();
    if (!EditorAlwaysShown())
        ChangeEditorMode(false);
    // Moves by the row difference: from row 5, a press on row 8 moves 3 records.
    if (!shiftRows)
        MoveByRecords(Cell.Y - Row());
    // The detail panel is switched only if the move really reached the pressed row; a press on the
    // sign never selects anything.
    if (OnDetailSign) {
        if (Cell.Y == Row())
            FRowDetailPanel->SwitchVisible(!FRowDetailPanel->Visible());
        return;
    }
    if (Column != nullptr)
        MoveToDataColumn(Column->Index(), 0, false);
    // Presses with other buttons only move the current cell.
    if (!left)
        return;
    TBookmarkListEh* rows = SelectedRows();
    // The row-selection state the press meets.
    const bool rowSelection = FSelection->SelectionType() == TDBGridEhSelectionType::gstRecordBookmarks &&
                              rows->ItemCount() > 0;
    // Ctrl toggles at once below: deciding it on release would clear the whole selection.
    if (!shift && !ctrl && rowPress && rowSelection && rows->IsCurrentRowSelected()) {
        // Clearing or toggling is decided on release, so a drag from a selected row keeps it.
        FPress.SelectedRowClick = true;
    } else if (!rowPress && IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle)) {
        FDBMouseMode = TDBGridMouseModeEh::dmmSelectRect;
        if (FInputClearsSelection)
            ClearAllSelections();
        // Shift spans from the rectangle's anchor, or from the cell that was current.
        if (shift && FSelection->SelectionType() != TDBGridEhSelectionType::gstRectangle)
            FSelection->Rect()->SelectTo(previousCol, previousRecord, false);
        // With shift this extends the rectangle from its anchor to the pressed cell; without it
        // the rectangle starts at the pressed cell.
        FSelection->Rect()->SelectTo(FocusedColumnIndex(), data->Bookmark(), shift);
    } else if (rowPress && IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRecordBookmarks)) {
        if (shiftRows) {
            // Extends the row selection from the current record to the pressed one.
            NavigateRecords(true, Cell.Y - Row(), true, false);
        } else {
            // With Ctrl, or when dghClearSelection is off, the pressed row is toggled; otherwise
            // it becomes the only selected row.
            SelectPressedRow(ctrl || !OptionsEh().Contains(dghClearSelection));
        }
        FDBMouseMode = TDBGridMouseModeEh::dmmSelectRows;
    }
    if (Column == nullptr)
        return;
    // Check and image cells are only marked here and stepped on release. The editor opens at once
    // when it is always shown, or on a second press of the current cell while nothing is selected.
    if (IsCheckOrImageKind(Column->ClassifyCellKind()))
        FPress.CheckCell = true;
    else if (EditorAlwaysShown() || (pressedCurrent && !editorShown && FSelection->SelectionType() ==
                                                                             TDBGridEhSelectionType::gstNon))
        ChangeEditorMode(true);
}

// --- Move ---------------------------------------------------------------------------------------

void TCustomDBGridEh::MouseMove(TShiftState Shift, int X, int Y) { HandleMouseMove(Shift, X, Y); }

// The pointer is stored first because PerformAutoScroll works from the last point seen. A row
// panel move, then a pressed title, take the move before the grid's own mouse modes do.
void TCustomDBGridEh::HandleMouseMove(TShiftState Shift, int X, int Y)
{
    FLastMousePoint = Point(X, Y);
    if (RowPanelMoving() || (RowPanel()->Active() && PanelMoveShouldStart(X, Y))) {
        if (RowPanelMoving())
            TrackRowPanelMove(TMouseButton::mbLeft, X, Y);
        else
            BeginRowPanelColumnMove(FPanelPress.Title, X, Y);
        TCustomControl::MouseMove(Shift, X, Y);
        return;
    }
    if (FTitlePress.Button) {
        UpdatePressedLook(X, Y);
        TCustomControl::MouseMove(Shift, X, Y);
        return;
    }
    switch (FDBMouseMode) {
    case TDBGridMouseModeEh::dmmSelectRows:
    case TDBGridMouseModeEh::dmmSelectRect: DragSelection(X, Y); break;
    case TDBGridMouseModeEh::dmmSelectColumns:
        if (TColumnEh* column = ColumnAtGridCol(CellFromPoint(X, Y).X); column != nullptr)
            FSelection->Columns()->ShiftSelectTo(column);
        break;
    case TDBGridMouseModeEh::dmmSizeColumn: TrackTitleSizing(X); break;
    case TDBGridMouseModeEh::dmmRecordDrag: TrackRecordDrag(X, Y); break;
    case TDBGridMouseModeEh::dmmGroupPanelDrag: TrackGroupPanelDrag(X, Y); break;
    case TDBGridMouseModeEh::dmmGroupPanelPress: UpdatePressedLook(X, Y); break;
    // With no mode of its own the grid passes the move to the base grid and skips the
    // TCustomControl call below.
    case TDBGridMouseModeEh::dmmNone: TCustomGridEh::MouseMove(Shift, X, Y); return;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

// Outside the data rows the auto-scroll timer moves the selection instead; over a data row the
// timer stops and the current cell follows the pointer.
void TCustomDBGridEh::DragSelection(int X, int Y)
{
    const TGridCoord cell = CellFromPoint(X, Y);
    const bool rows = FDBMouseMode == TDBGridMouseModeEh::dmmSelectRows;
    if (!IsDataRow(cell.Y)) {
        StartAutoScrollTimer(60);
        return;
    }
    StopAutoScrollTimer();
    // The row mode flag is passed on so NavigateRecords can tell a row drag from a rectangle drag.
    if (cell.Y != Row())
        NavigateRecords(true, cell.Y - Row(), rows, false);
    if (TColumnEh* column = ColumnAtGridCol(cell.X); column != nullptr && column->Index() != FocusedColumnIndex())
        MoveToDataColumn(column->Index(), 0, !rows);
}

// --- Release ------------------------------------------------------------------------------------

void TCustomDBGridEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { HandleMouseUp(Button, Shift, X, Y); }

// The base grid's mode is read before anything ends tracking. A column or row move that left the
// item where it was still counts as a click; any other base mode does not.
void TCustomDBGridEh::HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TGridCoord cell = CellFromPoint(X, Y);
    const bool left = Button == TMouseButton::mbLeft;
    // A column the base grid moved or sized is no click; a press that moved nothing still is.
    const TGridMouseModeEh mode = MouseMode();
    const bool moving = mode == TGridMouseModeEh::gmmColMoving || mode == TGridMouseModeEh::gmmRowMoving;
    const bool baseMode = mode != TGridMouseModeEh::gmmNone && (!moving || FMoveTarget != FMoveOrigin);
    // Each mode below finishes its own release and returns, so no click follows it.
    if (ReleasePanelMove(Button, X, Y)) {
        TCustomGridEh::MouseUp(Button, Shift, X, Y);
        return;
    }
    if (RowPanel()->Active() && (IsPanelSizingMode(mode) || FTitlePress.Button)) {
        PanelCellRelease(Shift, X, Y);
        TCustomGridEh::MouseUp(Button, Shift, X, Y);
        return;
    }
    // The dragged item is dropped into the group panel only for a left release over the panel.
    if (FDBMouseMode == TDBGridMouseModeEh::dmmGroupPanelDrag) {
        FinishGroupPanelDrop(X, left && PointInGroupPanel(X, Y));
        TCustomControl::MouseUp(Button, Shift, X, Y);
        return;
    }
    if (FDBMouseMode == TDBGridMouseModeEh::dmmGroupPanelPress) {
        ReleaseGroupPanelItem(X, Y);
        TCustomControl::MouseUp(Button, Shift, X, Y);
        return;
    }
    if (left && mode == TGridMouseModeEh::gmmColMoving && DropTitleOnGroupPanel(X, Y)) {
        TCustomControl::MouseUp(Button, Shift, X, Y);
        return;
    }
    if (FDBMouseMode == TDBGridMouseModeEh::dmmRecordDrag) {
        FinishRecordDrag(X, Y, left);
        TCustomGridEh::MouseUp(Button, Shift, X, Y);
        return;
    }
    if (FDBMouseMode == TDBGridMouseModeEh::dmmSizeColumn) {
        // A sized column is no title click.
        FinishTitleSizing();
        TCustomGridEh::MouseUp(Button, Shift, X, Y);
        return;
    }
    // The press on a selected row deferred its clearing to here; without dghClearSelection the
    // selection stays.
    if (FPress.SelectedRowClick) {
        FPress.SelectedRowClick = false;
        if (OptionsEh().Contains(dghClearSelection))
            ClearAllSelections();
    }
    // The position is checked and the column saved before EndMouseTracking resets FTitlePress.
    if (FTitlePress.Button) {
        const bool onTitle = PointWithinRect(Point(X, Y), ClientRect()) && IsTitleRow(cell.Y) &&
                             cell.X == FTitlePress.Col;
        const int pressedCol = FTitlePress.Col;
        EndMouseTracking();
        if (onTitle)
            ClickTitleButton(pressedCol, Shift.Contains(ssCtrl));
    }
    // After a title click this returns at once, because the state was already reset.
    EndMouseTracking();
    FIndicatorTitle->ReleasePress();
    TCustomGridEh::MouseUp(Button, Shift, X, Y);
    // Title and cell clicks are raised only for the left button and only when the base grid did no
    // real move or sizing.
    if (baseMode || !left)
        return;
    // In row panel mode the column is the panel cell's.
    const int panelCell = RowPanel()->Active() ? PanelCellAtPoint(X, Y) : -1;
    TColumnEh* column = RowPanel()->Active() ? (panelCell >= 0 ? Columns()->ColumnAt(panelCell) : nullptr)
                                             : ColumnAtGridCol(cell.X);
    if (column != nullptr && IsTitleRow(cell.Y))
        RaiseTitleClick(column);
    else if (column != nullptr && IsDataRow(cell.Y))
        RaiseCellClick(column);
    if (RowPanel()->Active())
        PanelCellClickRelease(Shift, X, Y);
    else if (cell == FPress.Cell)
        ReleaseCheckCell(column, cell.Y, Shift);
    FPress.CheckCell = false;
}

// Only editable check or image cells of columns set to step on double click change; Shift steps
// backwards by one.
void TCustomDBGridEh::DblClickStepCell(TColumnEh* Column, int ARow, TShiftState Shift)
{
    if (Column != nullptr && IsDataRow(ARow) && Column->DblClickNextVal() &&
        IsCheckOrImageKind(Column->ClassifyCellKind()) && Column->CanEditCell(true))
        Column->StepCellValue(Shift.Contains(ssShift) ? -1 : 1);
}

// This is the single-click path, for columns that do not step on double click. The release that
// ends a double click has ssDouble in FPress.Shift, so it steps nothing here.
void TCustomDBGridEh::ReleaseCheckCell(TColumnEh* Column, int ARow, TShiftState Shift)
{
    if (Column != nullptr && FPress.CheckCell && IsDataRow(ARow) && !Column->DblClickNextVal() &&
        !FPress.Shift.Contains(ssDouble) && Column->CanEditCell(true))
        Column->StepCellValue(Shift.Contains(ssShift) ? -1 : 1);
}

// The title button event is always raised. With auto sort marking on, the column's marker is
// stepped and every title row is repainted.
void TCustomDBGridEh::ClickTitleButton(int ACol, bool Ctrl)
{
    TColumnEh* column = ColumnAtGridCol(ACol);
    if (column == nullptr)
        return;
    RaiseTitleBtnClick(ACol, column);
    if (!OptionsEh().Contains(dghAutoSortMarking))
        return;
    column->Title()->StepSortMarker(Ctrl);
    for (int row = 0; row < RowsAboveData(); ++row)
        InvalidateRowCells(row);
    // With Ctrl the notice waits for the Ctrl key's release, so several columns can be marked and
    // one notice sent for all of them.
    if (Ctrl)
        FPendingMultiSort = true;
    else
        RaiseSortMarkingChanged();
}

// OnSortMarkingChanged replaces the default handling whenever it is set.
void TCustomDBGridEh::RaiseSortMarkingChanged()
{
    if (!OptionsEh().Contains(dghAutoSortMarking))
        return;
    if (OnSortMarkingChanged)
        OnSortMarkingChanged(this);
    else
        DefaultSortMarkingChanged();
}

// Sends the notice held back by a Ctrl title click, and sends it once.
void TCustomDBGridEh::EndPendingMultiSort()
{
    if (!FPendingMultiSort)
        return;
    FPendingMultiSort = false;
    RaiseSortMarkingChanged();
}

// The release of Ctrl ends a multi-column sort marking.
void TCustomDBGridEh::KeyUp(WORD& Key, TShiftState Shift)
{
    TCustomGridEh::KeyUp(Key, Shift);
    if (Key == VK_CONTROL)
        EndPendingMultiSort();
}

// The handler gets the title's setting by reference and may change the result.
bool TCustomDBGridEh::TitleActsAsButton(int ACol)
{
    TColumnEh* column = ColumnAtGridCol(ACol);
    if (column == nullptr)
        return false;
    // The title's own setting, which OnCheckButton may overrule.
    bool enabled = column->Title()->TitleButton();
    if (OnCheckButton)
        OnCheckButton(this, column->Index(), column, enabled);
    return enabled;
}

// Nothing is done when no mode or title press is active. The clean-up steps read FDBMouseMode, so
// they must run before it is reset. A second toggle removes the sizing line, and the mouse capture
// is released last.
void TCustomDBGridEh::EndMouseTracking()
{
    if (FDBMouseMode == TDBGridMouseModeEh::dmmNone && !FTitlePress.Button)
        return;
    StopAutoScrollTimer();
    if (FTitlePress.Button)
        UpdatePressedLook(-1, -1);
    if (FDBMouseMode == TDBGridMouseModeEh::dmmSizeColumn)
        ToggleTitleSizingLine();
    if (FDBMouseMode == TDBGridMouseModeEh::dmmRecordDrag)
        HideRecordDropMarker();
    if (FDBMouseMode == TDBGridMouseModeEh::dmmGroupPanelDrag)
        HideMoveMarker();
    if (FGroupPanelPress.Look)
        InvalidateRect(&FGroupPanelPress.Rect);
    FDBMouseMode = TDBGridMouseModeEh::dmmNone;
    FTitlePress = TTitlePressEh();
    FGroupPanelPress = {};
    SetMouseCapture(false);
}

// During a group panel press the box looks pressed only while the pointer is over it; it is
// repainted only when that changes.
void TCustomDBGridEh::UpdatePressedLook(int X, int Y)
{
    if (FDBMouseMode == TDBGridMouseModeEh::dmmGroupPanelPress) {
        const bool onBox = PointWithinRect(Point(X, Y), FGroupPanelPress.Rect);
        if (onBox != FGroupPanelPress.Look) {
            FGroupPanelPress.Look = onBox;
            InvalidateRect(&FGroupPanelPress.Rect);
        }
        return;
    }
    bool pressed = false;
    if (FTitlePress.Button && FTitlePress.Col >= 0) {
        const TGridCoord cell = CellFromPoint(X, Y);
        // In row panel mode the pressed title is matched by panel cell rather than by grid column.
        const bool onColumn = RowPanel()->Active() ? PanelCellAtPoint(X, Y) == GridColToDataCol(FTitlePress.Col)
                                                   : cell.X == FTitlePress.Col;
        pressed = onColumn && IsTitleRow(cell.Y);
    }
    // Repainting happens only when the pressed look changes.
    if (pressed == FTitlePress.Look)
        return;
    FTitlePress.Look = pressed;
    if (RowPanel()->Active())
        InvalidateTitleRows();
    else if (FTitlePress.Col >= 0)
        for (int row = 0; row < RowsAboveData(); ++row)
            InvalidateOneCell(FTitlePress.Col, row);
}

// --- Sizing a column by its title border ------------------------------------------------------

bool TCustomDBGridEh::FindTitleSizingBorder(int X, int Y, TTitleSizingBorderEh& Found)
{
    // The row panel's cells are sized by their own borders.
    if (!EffectiveGridOptions().Contains(goColSizing) || RowPanel()->Active())
        return false;
    // Borders are looked for only below the near band and inside a title row.
    TGridLayoutEh layout;
    ComputeLayout(layout);
    if (Y < layout.Vert.NearBand || !IsTitleRow(LocateCellInLayout(X, Y, layout).Y))
        return false;
    // The zone around a border is at least 7 pixels wide, centred on thin lines.
    const TGridAxisLayoutEh& horz = layout.Horz;
    const int line = horz.LineWidth;
    // With a 1-pixel line, before is 3 and zone is 7, so X from border-3 to border+3 hits. A line
    // wider than 6 pixels gives before 0 and the line's own width as the zone.
    const int before = line <= 6 ? (7 - line) / 2 : 0;
    const int zone = std::max(7, line);
    // The walk starts at the first scrolled column's origin and stops once a column starts beyond
    // the client area.
    int left = horz.ScrolledOrigin;
    for (int col = horz.FirstScrolledCell; col < horz.CellCount && left < horz.ClientExtent; ++col) {
        const int right = left + horz.Extent(col);
        // A column reaching past the client area is sized at the area's edge.
        const int border = std::min(right, horz.ClientExtent);
        if (X >= border - before && X < border - before + zone) {
            // The offset of the border from the pointer is kept, so the border stays at the same
            // distance from the pointer while it is dragged.
            Found = {col, left, border, border - X};
            return true;
        }
        // The next column starts past the grid line.
        left = right + line;
    }
    return false;
}

// The pending edit is stored before sizing starts, and the first sizing line is drawn at the
// border.
bool TCustomDBGridEh::StartTitleSizing(int X, int Y)
{
    TTitleSizingBorderEh found;
    if (!FindTitleSizingBorder(X, Y, found))
        return false;
    DataLink()->UpdateRecord();
    FDBMouseMode = TDBGridMouseModeEh::dmmSizeColumn;
    FSizingIndex = found.Col;
    FSizingPos = found.Border;
    FSizingOffset = found.Offset;
    FTitleSizingLeft = found.Left;
    ToggleTitleSizingLine();
    return true;
}

// The line is erased at its old place and drawn again at the new one. Example: an offset of 2 and
// X 150 put the border at 152.
void TCustomDBGridEh::TrackTitleSizing(int X)
{
    ToggleTitleSizingLine();
    FSizingPos = X + FSizingOffset;
    if (OptionsEh().Contains(dghTraceColSizing))
        ApplyTitleSizingWidth();
    ToggleTitleSizingLine();
}

// A traced sizing has already applied its width during the moves. Otherwise the width is set after
// EndMouseTracking has erased the line.
void TCustomDBGridEh::FinishTitleSizing()
{
    const bool traced = OptionsEh().Contains(dghTraceColSizing);
    EndMouseTracking();
    if (!traced)
        ApplyTitleSizingWidth();
}

void TCustomDBGridEh::ToggleTitleSizingLine()
{
    // A traced sizing shows the column itself at its new width.
    if (OptionsEh().Contains(dghTraceColSizing))
        return;
    TGridLayoutEh layout;
    ComputeLayout(layout);
    DrawSizingLine(layout);
}

// Example: a column whose left edge is at 100 and a border at 180 gets width 80. Widths of 1 or
// less, and unchanged widths, are ignored.
void TCustomDBGridEh::ApplyTitleSizingWidth()
{
    const int width = FSizingPos - FTitleSizingLeft;
    if (width > 1 && width != ColWidthAt(FSizingIndex))
        ChangeColWidth(FSizingIndex, width);
}

void TCustomDBGridEh::DrawSizingLine(const TGridLayoutEh& Layout)
{
    DrawDottedSizingLine(Layout.Horz.GridBoundary, Layout.Vert.GridBoundary);
}

// Row sizing draws a horizontal line across the grid; column sizing draws a vertical one down it.
void TCustomDBGridEh::DrawDottedSizingLine(int AWidth, int AHeight)
{
    if (MouseMode() == TGridMouseModeEh::gmmRowSizing)
        DrawXorLine(Canvas(), Point(0, FSizingPos), Point(AWidth, FSizingPos), 1);
    else
        DrawXorLine(Canvas(), Point(FSizingPos, 0), Point(FSizingPos, AHeight), 1);
}

// --- Auto-scroll (timer 1) ----------------------------------------------------------------------

void TCustomDBGridEh::StartAutoScrollTimer(int Interval)
{
    // The platform clamps short intervals; so do we, so a drag never scrolls at full speed.
    const int interval = std::max(Interval, 10);
    // The same interval is not set again; FAutoScrollInterval holds the running interval, and -1
    // while no timer runs.
    if (FAutoScrollInterval == interval)
        return;
    SetTimer(AutoScrollTimer, static_cast<unsigned>(interval));
    FAutoScrollInterval = interval;
}

void TCustomDBGridEh::StopAutoScrollTimer()
{
    if (FAutoScrollInterval < 0)
        return;
    KillTimer(AutoScrollTimer);
    FAutoScrollInterval = -1;
}

// Column selection, record drags and row panel moves have their own scrolling; other drags scroll
// by how far the pointer lies outside the cell area.
void TCustomDBGridEh::PerformAutoScroll()
{
    TGridLayoutEh layout;
    ComputeLayout(layout);
    // Where the pointer was last seen over the grid during the drag.
    const TPoint at = FLastMousePoint;
    if (FDBMouseMode == TDBGridMouseModeEh::dmmSelectColumns) {
        AutoScrollColumns(at, layout);
        return;
    }
    if (FDBMouseMode == TDBGridMouseModeEh::dmmRecordDrag) {
        TrackRecordDrag(at.X, at.Y);
        return;
    }
    if (RowPanelMoving()) {
        TrackRowPanelMove(TMouseButton::mbLeft, at.X, at.Y);
        return;
    }
    const int above = layout.Vert.FixedBoundary - at.Y;
    const int below = at.Y - layout.Vert.DrawnEdge;
    const int before = layout.Horz.FixedBoundary - at.X;
    const int after = at.X - layout.Horz.DrawnEdge;
    const int vertical = above > 0 ? -1 : below > 0 ? 1 : 0;
    const int horizontal = before > 0 ? -1 : after > 0 ? 1 : 0;
    if (vertical == 0 && horizontal == 0) {
        StopAutoScrollTimer();
        return;
    }
    // Example: 30 pixels below the drawn edge gives 5 rows and an interval of 200-450, raised to
    // the 10 ms minimum; 12 pixels gives 2 rows every 20 ms; 3 pixels gives no row yet and a 155
    // ms tick.
    const int distance = std::max({above, below, before, after});
    const int rows = std::min(distance / 6, 8);
    const bool rowMode = FDBMouseMode == TDBGridMouseModeEh::dmmSelectRows;
    if (vertical != 0 && rows > 0)
        NavigateRecords(true, vertical * rows, rowMode, false);
    // Columns scroll only in rectangle selection, one column per tick.
    if (horizontal != 0 && !rowMode)
        MoveToDataColumn(FocusedColumnIndex() + horizontal, horizontal, true);
    StartAutoScrollTimer(std::max(200 - 15 * distance, 0));
}

// Scrolls one column per tick and extends the column selection to the column just past the last
// fully visible one, or to the new left column. Example: 5 pixels past the edge gives a 150 ms
// interval.
void TCustomDBGridEh::AutoScrollColumns(TPoint At, const TGridLayoutEh& Layout)
{
    int distance = 0;
    if (At.X > Layout.Horz.DrawnEdge && Layout.Horz.LastFullVisibleCell < ColCount() - 1) {
        distance = At.X - Layout.Horz.DrawnEdge;
        ChangeLeftCol(LeftCol() + 1);
        if (TColumnEh* column = ColumnAtGridCol(std::min(Layout.Horz.LastFullVisibleCell + 1, ColCount() - 1)))
            FSelection->Columns()->ShiftSelectTo(column);
    } else if (At.X < Layout.Horz.FixedBoundary && LeftCol() > FixedCols()) {
        distance = Layout.Horz.FixedBoundary - At.X;
        ChangeLeftCol(LeftCol() - 1);
        if (TColumnEh* column = ColumnAtGridCol(LeftCol()))
            FSelection->Columns()->ShiftSelectTo(column);
    }
    StartAutoScrollTimer(std::max(200 - 10 * distance, 0));
}

// Without FCenter the click does nothing here.
void TCustomDBGridEh::DefaultCellMouseClick(TGridCoord Cell, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FCenter != nullptr)
        FCenter->CellMouseClick(this, Cell, Button, Shift, X, Y);
}
