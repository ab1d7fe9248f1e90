// The base grid's model: construction, options and look, the current cell, the selection,
// scrolling cells into view, invalidation, and the default answers of the virtual operations.
#include "controls/GridsEh.h"

#include "platform/ui/Forms.h"

#include <algorithm>
#include <cassert>

// The initial size gives every column and row its default extent; for example, 5 columns of 64
// pixels make the control 320 wide. HomeCurrentCell puts the top-left cell, the current cell and
// the anchor on the first non-fixed cell. It does not adjust the running extent sums, so the
// column and row extents are recomputed after it.
TCustomGridEh::TCustomGridEh(TComponent* AOwner)
    : TCustomControl(AOwner), FOutBoundary(std::make_unique<TGridOutBoundaryDataEh>(this))
{
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks | csNeedsBorderPaint);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    SetBorderStyle(TBorderStyle::bsSingle);
    SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
    HomeCurrentCell();
    FLastMouseDownCell = CellFromPoint(-1, -1);
    RecomputeColExtents();
    RecomputeRowExtents();
}

TCustomGridEh::~TCustomGridEh() = default;

// Scroll bars exist only as window styles chosen here, so the window must be recreated before a
// new scroll style takes effect.
void TCustomGridEh::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth)
        Params.Style |= WS_HSCROLL;
    if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth)
        Params.Style |= WS_VSCROLL;
}

void TCustomGridEh::CreateWnd()
{
    // The scroll bars can be refreshed only once the window handle exists.
    TCustomControl::CreateWnd();
    RefreshScrollBars();
}

void TCustomGridEh::ChangeOptions(TGridBaseOptionsEh Value)
{
    // goRowSelect excludes goAlwaysShowEditor before the comparison. Asking for both options when
    // only row select is stored is therefore a no-op.
    if (Value.Contains(goRowSelect))
        Value.Exclude(goAlwaysShowEditor);
    if (Value == FOptions)
        return;
    FOptions = Value;
    // The editor is switched only when editor mode is off. Without goAlwaysShowEditor,
    // LeaveEditorMode still runs and dismisses any editor.
    if (!FEditorMode) {
        if (FOptions.Contains(goAlwaysShowEditor))
            EnterEditorMode();
        else
            LeaveEditorMode();
    }
    // Re-placing the current cell on itself, with the anchor moved, applies the row-select rules:
    // the column is pinned to the left column and the anchor to the last column.
    if (FOptions.Contains(goRowSelect))
        MoveCurrentCell(FCurrent.X, FCurrent.Y, false, false, true);
    RecomputeColExtents();
    RecomputeRowExtents();
    RefreshScrollBars();
    InvalidateGrid();
}

void TCustomGridEh::ChangeScrollBars(TScrollStyle Value)
{
    // CreateParams reads FScrollBars only when the window is created, hence the recreation.
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    RecreateWnd();
}

void TCustomGridEh::SetFixedColor(TColor Value)
{
    if (Value == FFixedColor)
        return;
    FFixedColor = Value;
    InvalidateGrid();
}

void TCustomGridEh::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    UpdateFlatLineColor();
    FlatChanged();
    InvalidateGrid();
}

void TCustomGridEh::SetDefaultDrawing(bool Value)
{
    if (Value == FDefaultDrawing)
        return;
    FDefaultDrawing = Value;
    InvalidateGrid();
}

void TCustomGridEh::ChangeEditorMode(bool Value)
{
    if (Value)
        EnterEditorMode();
    else
        LeaveEditorMode();
}

void TCustomGridEh::HandleExit()
{
    // With goAlwaysShowEditor the editor stays up when focus leaves the grid.
    if (!FOptions.Contains(goAlwaysShowEditor))
        LeaveEditorMode();
}

void TCustomGridEh::ResumeScrollUpdates()
{
    // Debug builds assert on an unmatched call. The guard that follows keeps the counter from
    // going below zero otherwise.
    assert(FScrollUpdateSuspension > 0 && "ResumeScrollUpdates without its SuspendScrollUpdates");
    if (FScrollUpdateSuspension == 0)
        return;
    // A paint skipped meanwhile left the window's pixels stale; repaint them once at the end.
    if (--FScrollUpdateSuspension == 0 && FPaintSkipped) {
        FPaintSkipped = false;
        InvalidateGrid();
    }
}

namespace {

// Searches depth-first through windowed children for the control holding focus.
bool WindowOrChildFocused(const TWinControl* Control)
{
    if (Control->Focused())
        return true;
    for (int i = 0; i < Control->ControlCount(); ++i)
        if (const auto* child = dynamic_cast<const TWinControl*>(Control->Controls(i)); child && WindowOrChildFocused(child))
            return true;
    return false;
}

} // namespace

bool TCustomGridEh::HasInputFocus() const
{
    // Under a parent form only the form's active control counts, so a focused child of the grid
    // does not give the grid focus. Without a form, the grid needs a handle and any focused
    // descendant is enough.
    if (const TCustomForm* form = GetParentForm(this))
        return form->ActiveControl() == this;
    return HandleAllocated() && WindowOrChildFocused(this);
}

// Current cell and selection.

TGridCellRangeEh TCustomGridEh::GetSelectionRange() const
{
    // The range is normalised from the current cell and the anchor. For example, current (5,2) and
    // anchor (3,7) give Left 3, Top 2, Right 5, Bottom 7.
    return {std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y), std::max(FCurrent.X, FAnchor.X),
            std::max(FCurrent.Y, FAnchor.Y)};
}

void TCustomGridEh::MoveCurrentCell(int ACol, int ARow, bool ShowCol, bool ShowRow, bool MoveAnchor)
{
    // Out-of-range coordinates raise. A veto from MaySelectCell returns silently and leaves the
    // cell, the selection and the view as they were.
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
        RaiseGridOperationError(SGridIndexOutOfRange);
    if (!MaySelectCell(ACol, ARow))
        return;
    // The old selection and current cell are saved so that only what changed is repainted
    // afterwards.
    const TGridCellRangeEh oldSelection = GetSelectionRange();
    const TGridCoord oldCurrent = FCurrent;
    FCurrent = {ACol, ARow};
    if (!FOptions.Contains(goAlwaysShowEditor))
        LeaveEditorMode();
    // Without goRangeSelect the anchor always follows, so the selection is a single cell.
    if (MoveAnchor || !FOptions.Contains(goRangeSelect))
        PlaceAnchor(FCurrent);
    // In row select the current column is pinned to the left column, while PlaceAnchor has set the
    // anchor to the last column. With 10 columns and left column 2, the selection spans columns 2
    // to 9.
    if (FOptions.Contains(goRowSelect))
        FCurrent.X = FTopLeft.X;
    // In row select, horizontal scrolling is not requested.
    ScrollCellIntoView(FCurrent, ShowCol && !FOptions.Contains(goRowSelect), ShowRow);
    RepaintSelectionChange(oldSelection);
    // Both cells are repainted so that their current and focused draw states update.
    InvalidateOneCell(oldCurrent.X, oldCurrent.Y);
    InvalidateOneCell(FCurrent.X, FCurrent.Y);
}

void TCustomGridEh::PlaceAnchor(TGridCoord Cell)
{
    FAnchor = Cell;
    if (FOptions.Contains(goRowSelect))
        FAnchor.X = FColCount - 1;
}

void TCustomGridEh::GoToCell(int ACol, int ARow, bool ShowCol, bool ShowRow, bool MoveAnchor)
{
    // Click runs after MoveCurrentCell returns, also when MaySelectCell kept the cell where it
    // was.
    MoveCurrentCell(ACol, ARow, ShowCol, ShowRow, MoveAnchor);
    SyncEditor();
    Click();
}

void TCustomGridEh::ChangeCol(int Value)
{
    if (Value != FCurrent.X)
        GoToCell(Value, FCurrent.Y, true, true, true);
}

void TCustomGridEh::MoveToRow(int ARow)
{
    if (ARow != FCurrent.Y)
        GoToCell(FCurrent.X, ARow, true, true, true);
}

void TCustomGridEh::ExtendSelectionTo(TGridCoord Cell, bool Show)
{
    // Without range select, or with editing on, extending the selection becomes a plain move.
    // Otherwise the anchor moves and the current cell stays, so the selection stretches between
    // them. MaySelectCell is not asked here, and Click is not fired.
    if (!FOptions.Contains(goRangeSelect) || FOptions.Contains(goEditing)) {
        MoveCurrentCell(Cell.X, Cell.Y, Show, Show, true);
        return;
    }
    if (Cell.X < 0 || Cell.X >= FColCount || Cell.Y < 0 || Cell.Y >= FRowCount)
        RaiseGridOperationError(SGridIndexOutOfRange);
    const TGridCellRangeEh oldSelection = GetSelectionRange();
    PlaceAnchor(Cell);
    if (Show)
        ScrollCellIntoView(Cell, !FOptions.Contains(goRowSelect), true);
    RepaintSelectionChange(oldSelection);
}

void TCustomGridEh::HomeCurrentCell()
{
    // This resets the position directly, without PlaceTopLeft. The BeforeFirst sums and the screen
    // are therefore left as they were, and callers must recompute or repaint.
    FTopLeft = {FFixedCols, FFixedRows};
    FHorzPixelOffset = 0;
    FVertPixelOffset = 0;
    FCurrent = FTopLeft;
    PlaceAnchor(FCurrent);
}

void TCustomGridEh::SetTopLeftCell(int NewLeftCol, int NewTopRow)
{
    // std::clamp needs at least one non-fixed column and row. For example, with 1 fixed and 10
    // columns, 15 becomes 9 and 0 becomes 1.
    NewLeftCol = std::clamp(NewLeftCol, FFixedCols, FColCount - 1);
    NewTopRow = std::clamp(NewTopRow, FFixedRows, FRowCount - 1);
    if (NewLeftCol == FTopLeft.X && NewTopRow == FTopLeft.Y)
        return;
    // An axis whose first cell stays keeps its pixel offset; an axis whose first cell changes
    // restarts at offset 0.
    PlaceTopLeft({NewLeftCol, NewTopRow}, NewLeftCol == FTopLeft.X ? FHorzPixelOffset : 0,
                 NewTopRow == FTopLeft.Y ? FVertPixelOffset : 0);
}

void TCustomGridEh::ChangeLeftCol(int Value)
{
    SetTopLeftCell(Value, FTopLeft.Y);
}

void TCustomGridEh::ChangeTopRow(int Value)
{
    SetTopLeftCell(FTopLeft.X, Value);
}

void TCustomGridEh::PlaceTopLeft(TGridCoord NewTopLeft, int NewHorzOffset, int NewVertOffset)
{
    const TGridCoord oldTopLeft = FTopLeft;
    const TPoint oldOffsets{FHorzPixelOffset, FVertPixelOffset};
    // The early return avoids a needless scroll when nothing changed.
    if (NewTopLeft == oldTopLeft && NewHorzOffset == oldOffsets.X && NewVertOffset == oldOffsets.Y)
        return;
    // The sums before the first shown cells move by the cells passed, not by a walk from the start.
    auto moveBase = [this](TGridAxisExtentsEh& Axis, bool Rows, int OldFirst, int NewFirst) {
        // Moving forward adds the extents of the cells passed; moving back subtracts the same
        // SumExtents span. Going from column 3 to 5 and back again therefore restores the sum.
        if (NewFirst > OldFirst)
            Axis.BeforeFirst += SumExtents(Rows, OldFirst, NewFirst);
        else
            Axis.BeforeFirst -= SumExtents(Rows, NewFirst, OldFirst);
    };
    moveBase(FHorzExtents, false, oldTopLeft.X, NewTopLeft.X);
    moveBase(FVertExtents, true, oldTopLeft.Y, NewTopLeft.Y);
    FTopLeft = NewTopLeft;
    FHorzPixelOffset = NewHorzOffset;
    FVertPixelOffset = NewVertOffset;
    // The old position and offsets tell ScrollContentFrom how far the pixels moved.
    ScrollContentFrom(oldTopLeft, oldOffsets);
}

void TCustomGridEh::ScrollCellIntoView(TGridCoord Cell, bool Horz, bool Vert)
{
    // Without a handle no layout exists, and nothing scrolls.
    if (!HandleAllocated())
        return;
    TGridLayoutEh layout;
    ComputeLayout(layout);
    const bool pixelScroll[2] = {IsHorzPixelScroll(), IsVertPixelScroll()};
    // The new position is built in copies and applied by one PlaceTopLeft, so both axes scroll
    // together.
    TGridCoord topLeft = FTopLeft;
    int offsets[2] = {FHorzPixelOffset, FVertPixelOffset};
    auto place = [&](const TGridAxisLayoutEh& Axis, int Index, int& First, int& Offset, bool Pixel) {
        // Fixed cells and indices beyond the regular cells never scroll.
        if (Index < Axis.FixedCellCount || Index >= Axis.CellCount)
            return;
        // A cell at or before the first shown cell becomes the first, and its pixel offset is
        // cleared. Cells between it and the last fully visible cell are left alone.
        if (Index <= First) {
            First = Index;
            Offset = 0;
        } else if (Index > Axis.LastFullVisibleCell) {
            int overhang = 0;
            First = TopLeftShowingCellWithOverhang(Index, Axis, overhang);
            Offset = 0;
            // When the axis scrolls by pixel and the helper reports an overhang, the first cell
            // steps back to the nearest earlier cell with a positive extent. The overhang becomes
            // its pixel offset, so the view shifts by pixels instead of a whole cell.
            if (Pixel && overhang > 0) {
                int previous = First - 1;
                while (previous > Axis.FixedCellCount && Axis.Extent(previous) <= 0)
                    --previous;
                First = previous;
                Offset = overhang;
            }
        }
    };
    if (Horz)
        place(layout.Horz, Cell.X, topLeft.X, offsets[0], pixelScroll[0]);
    if (Vert)
        place(layout.Vert, Cell.Y, topLeft.Y, offsets[1], pixelScroll[1]);
    PlaceTopLeft(topLeft, offsets[0], offsets[1]);
}

// Invalidation.

void TCustomGridEh::InvalidateClientRect(const TRect& ARect)
{
    // Empty rectangles are skipped, which lets callers pass degenerate strips.
    if (HandleAllocated() && !ARect.IsEmpty())
        InvalidateRect(&ARect);
}

void TCustomGridEh::InvalidateGrid()
{
    Invalidate();
}

void TCustomGridEh::InvalidateOneCell(int ACol, int ARow)
{
    RepaintRegionOfRange({ACol, ARow, ACol, ARow});
}

void TCustomGridEh::RepaintRegionOfRange(const TGridCellRangeEh& Range)
{
    if (HandleAllocated())
        InvalidateClientRect(VisibleRangeRect(Range, true));
}

void TCustomGridEh::InvalidateColumn(int ACol)
{
    if (!HandleAllocated())
        return;
    // The row count gets one extra row to cover a partly shown row, and is capped at the last row.
    // For example, with top row 4, 10 fully shown rows and 100 rows, rows 0 to 15 are repainted,
    // fixed rows included.
    const int lastRow = std::min(FTopLeft.Y + FullyShownRowCount() + 1, FRowCount - 1);
    RepaintRegionOfRange({ACol, 0, ACol, lastRow});
    // Contra rows follow the regular rows, from FRowCount to TotalRowCount() - 1, so they get
    // their own range.
    if (FContraRowCount > 0)
        RepaintRegionOfRange({ACol, FRowCount, ACol, TotalRowCount() - 1});
}

void TCustomGridEh::InvalidateRowCells(int ARow)
{
    if (!HandleAllocated())
        return;
    const int lastCol = std::min(FTopLeft.X + FullyShownColCount() + 1, FColCount - 1);
    RepaintRegionOfRange({0, ARow, lastCol, ARow});
    // Contra columns follow the regular columns, from FColCount to TotalColCount() - 1, so they
    // get their own range.
    if (FContraColCount > 0)
        RepaintRegionOfRange({FColCount, ARow, TotalColCount() - 1, ARow});
}

void TCustomGridEh::RepaintSelectionChange(const TGridCellRangeEh& OldSelection)
{
    if (!HandleAllocated())
        return;
    TGridLayoutEh layout;
    ComputeLayout(layout);
    SplitSelectionChange(VisibleRangeRectInLayout(OldSelection, layout, true),
                         VisibleRangeRectInLayout(GetSelectionRange(), layout, true));
}

void TCustomGridEh::SplitSelectionChange(const TRect& OldRect, const TRect& NewRect)
{
    TRect common;
    // Disjoint rectangles are repainted whole.
    if (!IntersectRect(common, OldRect, NewRect)) {
        InvalidateClientRect(OldRect);
        InvalidateClientRect(NewRect);
        return;
    }
    // Only the strips of the union outside the common part change.
    const TRect all = OldRect.United(NewRect);
    // The strips above, below, left and right of the overlap are repainted. For example, old
    // (0,0,100,40) and new (0,20,100,60) overlap in (0,20,100,40). Rows 0 to 20 and 40 to 60 are
    // repainted, and the empty side strips are skipped.
    InvalidateClientRect(Rect(all.Left, all.Top, all.Right, common.Top));
    InvalidateClientRect(Rect(all.Left, common.Bottom, all.Right, all.Bottom));
    InvalidateClientRect(Rect(all.Left, common.Top, common.Left, common.Bottom));
    InvalidateClientRect(Rect(common.Right, common.Top, all.Right, common.Bottom));
}

// Default answers of the virtual operations.

bool TCustomGridEh::MayStartColumnDrag(int&, int&, TPoint)
{
    // The base grid lets every column drag start.
    return true;
}

bool TCustomGridEh::MayStartRowDrag(int&, int&, TPoint)
{
    return true;
}

bool TCustomGridEh::EditorAcceptsKey(Char)
{
    return true;
}

bool TCustomGridEh::EditorMayModify()
{
    return FMayModify;
}

bool TCustomGridEh::EditorAllowed()
{
    // Editing needs goEditing, no row select, editor mode and a handle. Focus is required only
    // without goAlwaysShowEditor.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode && HandleAllocated() &&
           (FOptions.Contains(goAlwaysShowEditor) || HasInputFocus());
}

bool TCustomGridEh::GridAcceptsKey(WORD, TShiftState)
{
    return true;
}

TRect TCustomGridEh::CellDisplayRect(int ACol, int ARow)
{
    return CellPixelRect(ACol, ARow);
}

TRect TCustomGridEh::CellFocusRect(int, int, const TRect& CellRect)
{
    return CellRect;
}

bool TCustomGridEh::FixedCellPressed(int, int)
{
    return false;
}

bool TCustomGridEh::MayMoveColumnTo(int, int&, TPoint)
{
    return true;
}

bool TCustomGridEh::MayMoveRowTo(int, int&, TPoint)
{
    return true;
}

std::unique_ptr<TGridLineColorsEh> TCustomGridEh::CreateLineColorsObject()
{
    return std::make_unique<TGridLineColorsEh>(this);
}

TGridLineColorsEh* TCustomGridEh::GridLineColors()
{
    // The object is created on first use, so an override of CreateLineColorsObject takes effect.
    if (!FLineColors)
        FLineColors = CreateLineColorsObject();
    return FLineColors.get();
}

bool TCustomGridEh::MayDropColumn(int& Origin, int& Destination, TPoint)
{
    // When a column moves right and does not drop after the target, the destination moves back by
    // one. For example, origin 2 and destination 5 give 4.
    if (Origin < Destination && !FDropAfter)
        --Destination;
    return true;
}

bool TCustomGridEh::MayDropRow(int&, int&, TPoint)
{
    return true;
}

int TCustomGridEh::EditorMaxLength()
{
    return 0;
}

String TCustomGridEh::GetCellEditMask(int, int)
{
    return {};
}

String TCustomGridEh::GetCellEditText(int, int)
{
    return {};
}

int TCustomGridEh::HorzPixelStep()
{
    // One twentieth of the page, at least 1. A page of 400 gives 20; a page of 15 gives 0, raised
    // to 1.
    return std::max(1, FHorzExtents.Page / 20);
}

int TCustomGridEh::VertPixelStep()
{
    return std::max(1, FVertExtents.Page / 20);
}

bool TCustomGridEh::IsHorzPixelScroll()
{
    // Horizontal scrolling goes by pixel only in row select.
    return FOptions.Contains(goRowSelect);
}

bool TCustomGridEh::IsVertPixelScroll()
{
    return false;
}

bool TCustomGridEh::TracksHoverAt(int, int)
{
    return false;
}

bool TCustomGridEh::MaySelectCell(int, int)
{
    return true;
}

void TCustomGridEh::ColumnRelocated(int, int) {}

void TCustomGridEh::AfterColWidthsChange()
{
    RefreshScrollBars();
    SyncEditor();
}

void TCustomGridEh::AfterRowHeightsChange()
{
    RefreshScrollBars();
    SyncEditor();
}

void TCustomGridEh::FlatChanged() {}

void TCustomGridEh::SelectCellAndNotify(int ACol, int ARow, bool MoveAnchor)
{
    // Both axes are always scrolled into view.
    GoToCell(ACol, ARow, true, true, MoveAnchor);
}

void TCustomGridEh::LeaveEditorMode()
{
    // The flag is cleared before the editor is dismissed.
    FEditorMode = false;
    DismissEditor();
}

void TCustomGridEh::EnterEditorMode()
{
    // The flag is set first because EditorAllowed requires FEditorMode.
    FEditorMode = true;
    SyncEditor();
}

void TCustomGridEh::BoundaryLayoutChanged()
{
    InvalidateGrid();
}

void TCustomGridEh::RowRelocated(int, int) {}

void TCustomGridEh::PutCellEditText(int, int, const String&) {}

void TCustomGridEh::CountsChanged(int, int) {}

void TCustomGridEh::UpdateFlatLineColor()
{
    // Flat grids use gray lines; otherwise the colour is 0.
    FFlatLineColor = FFlat ? clGray : 0;
}

void TCustomGridEh::DefaultCellMouseClick(TGridCoord, TMouseButton, TShiftState, int, int) {}
