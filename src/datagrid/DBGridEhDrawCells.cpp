// The data grid's cells: which area a cell lies in, and the painters of indicator, title, data
// and footer cells. A data cell is painted with the dataset on its row's record, so fields and
// the cell events read that record.
#include "datagrid/DBGridEh.h"
#include "datagrid/DBGridEhDraw.h"
#include "datagrid/DBGridEhStyle.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageList.h"

#include <algorithm>
#include <exception>

namespace {

// The arrow's colour during an incremental search: the search highlight's yellow.
constexpr TColor IncSearchArrowColor = RGB(255, 255, 0);
// The strip at the indicator title's right that holds its drop-down sign.
constexpr int DropDownSignWidth = 12;

// True only for a dataset that exists and is in edit or insert state. The required-value mark is
// drawn only while the record is being changed.
bool DataSetEditingRecord(const TDataSet* DataSet)
{
    return DataSet != nullptr &&
           (DataSet->State() == TDataSetState::dsEdit || DataSet->State() == TDataSetState::dsInsert);
}

// A footer that computes its number: cut at the cell's edge, the number would read as another
// one, so one that does not fit ends with the ellipsis.
bool ShowsTotal(const TColumnFooterEh* Footer)
{
    // Only sum, average and count footers force the ellipsis. Every other value type keeps the
    // footer's own EndEllipsis choice.
    const TFooterValueType kind = Footer->ValueType();
    return kind == TFooterValueType::fvtSum || kind == TFooterValueType::fvtAvg || kind == TFooterValueType::fvtCount;
}

}  // namespace

// --- Classification -------------------------------------------------------------------------------

TCustomDBGridEh::TCellAreaEh TCustomDBGridEh::GetCellType(int ACol, int ARow, int& AreaCol, int& AreaRow)
{
    // The checks run in order: title rows, then filter rows, then data rows, then footer rows from
    // RowCount on. For example, take indicator offset 1, 2 title rows, RowsAboveData 3 and
    // RowCount 10. ARow 0 is title 0, ARow 2 is filter 0, ARow 5 is data 2 and ARow 10 is footer
    // 0. ACol 0 is indicator column 0, and ACol 3 is data column 2.
    TCellAreaEh area;
    const int indicator = IndicatorOffset();
    area.Col = ACol < indicator ? TCellAreaColEh::cacIndicator : TCellAreaColEh::cacData;
    AreaCol = ACol < indicator ? ACol : ACol - indicator;
    const int titleRows = TitleRowsShown();
    const int above = RowsAboveData();
    // Footer rows are the contra rows after the last data row.
    if (ARow < titleRows) {
        area.Row = TCellAreaRowEh::carTitle;
        AreaRow = ARow;
    } else if (ARow < above) {
        area.Row = TCellAreaRowEh::carFilter;
        AreaRow = ARow - titleRows;
    } else if (ARow < RowCount()) {
        area.Row = TCellAreaRowEh::carData;
        AreaRow = ARow - above;
    } else {
        area.Row = TCellAreaRowEh::carFooter;
        AreaRow = ARow - RowCount();
    }
    return area;
}

void TCustomDBGridEh::PaintCell(int ACol, int ARow, TGridDrawState State, TRect ARect)
{
    int areaCol = 0;
    int areaRow = 0;
    // AreaCol and AreaRow count from the start of the cell's own area, so each painter below gets
    // column and row indexes local to its area.
    const TCellAreaEh area = GetCellType(ACol, ARow, areaCol, areaRow);
    // A cell shows what it can: a field that fails to read leaves it filled, never a failed paint.
    try {
        // Above an open detail panel every cell of the row, its indicator too, keeps the
        // record's own height; the panel's band is the grid's colour where the container
        // leaves it uncovered.
        if (FRowDetailPanel->Visible() && ARow == Row() && area.Row == TCellAreaRowEh::carData &&
            DataLink()->Active()) {
            // The whole cell is first filled in the grid's colour. ARect is then cut to the
            // record's part, so the painters below draw only there and the detail band keeps that
            // fill.
            Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
            Canvas()->Brush()->SetColor(Color());
            Canvas()->FillRect(ARect);
            ARect = RecordPartOfCell(ARow, ARect);
        }
        // The indicator column goes first, even with the row panel active. With the row panel
        // active, its painters take the footer, data and title rows, and filter rows just get the
        // fill. Cells beyond the last column get a fill in whatever brush is current.
        if (area.Col == TCellAreaColEh::cacIndicator)
            PaintIndicatorCell(ACol, ARow, areaCol, areaRow, ARect, State, area);
        else if (RowPanel()->Active() && area.Row == TCellAreaRowEh::carFooter)
            PaintRowPanelFooterCell(ACol, ARow, areaRow, ARect, State, area);
        else if (RowPanel()->Active() && area.Row == TCellAreaRowEh::carData)
            PaintRowPanelDataCell(ACol, ARow, areaRow, ARect, State, area);
        else if (RowPanel()->Active() && area.Row == TCellAreaRowEh::carTitle)
            PaintRowPanelTitleCell(ACol, ARow, ARect, State, area);
        else if (areaCol >= Columns()->Count() || RowPanel()->Active())
            Canvas()->FillRect(ARect);
        else if (area.Row == TCellAreaRowEh::carFooter)
            PaintFooterCell(ACol, ARow, areaCol, areaRow, ARect, State, area);
        else if (area.Row == TCellAreaRowEh::carData)
            PaintDataCell(ACol, ARow, areaCol, areaRow, ARect, State, area);
        else
            PaintTitleCell(ACol, ARow, areaCol, areaRow, ARect, State, area);
    } catch (const std::exception&) {
        // The brush's colour is whatever the failed painter last set. The solid fill covers
        // anything half drawn.
        Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas()->FillRect(ARect);
    }
}

bool TCustomDBGridEh::IsActiveRecordRow(int Index) const
{
    // While another row's record is switched in, the dataset's position no longer shows the active
    // record. The row is then compared with FSavedRecord instead (not in mem-table mode).
    if (RowRecordSwitched() && !IsMemTableMode())
        return Index == FSavedRecord;
    return IsCurrentRecordRow(Index);
}

String TCustomDBGridEh::CellTextOfRow(TColumnEh* Column, int Index)
{
    // FSwitchedRow is kept so this can run inside an outer switch. A value of 0 or more is
    // switched back in afterwards; otherwise the record is restored.
    const int switched = FSwitchedRow;
    SwitchToRowRecord(Index);
    // The text is built as painting builds it: the column's defaults, then the grid's event, then
    // the column's event. An empty draw state is passed because nothing is being drawn.
    TColCellParamsEh params;
    Column->InitCellParams(&params);
    RaiseGetCellParams(Column, params.Font(), params.Background, TGridDrawState());
    Column->FireGetCellParams(false, &params);
    if (switched >= 0)
        SwitchToRowRecord(switched);
    else
        RestoreRowRecord();
    return params.Text;
}

bool TCustomDBGridEh::RepeatsRowAbove(TColumnEh* Column, int Index)
{
    // Row 0 has nothing above it, and rows at or past the displayed record count have no record,
    // so neither repeats. For example, rows 3 and 4 both reading "Smith" make row 4 a repeat.
    if (!Column->HideDuplicates() || !DataLink()->Active() || Index <= 0 || Index >= DisplayRecordCount())
        return false;
    Column->Field();  // bound before any record is switched in, as for painting
    return CellTextOfRow(Column, Index) == CellTextOfRow(Column, Index - 1);
}

void TCustomDBGridEh::QueryCellLines(int ACol, int ARow, bool& ExtendLine, TColor& LineColor, bool& DrawLine,
                                     TGridCellLineKindEh LineKind)
{
    // This starts from the base grid's answer and can only turn lines off, never on.
    TCustomGridEh::QueryCellLines(ACol, ARow, ExtendLine, LineColor, DrawLine, LineKind);
    int areaCol = 0;
    int areaRow = 0;
    const TCellAreaEh area = GetCellType(ACol, ARow, areaCol, areaRow);
    if (!DrawLine || area.Col != TCellAreaColEh::cacData || areaCol >= Columns()->Count())
        return;
    // Under multi-level titles, PaintTitleCell draws the right line itself as part of the leaf, so
    // the base grid must not draw it.
    if (LineKind == TGridCellLineKindEh::glkRightLine && area.Row == TCellAreaRowEh::carTitle && MultiTitleInEffect())
        DrawLine = false;
    else if (LineKind == TGridCellLineKindEh::glkRightLine && area.Row == TCellAreaRowEh::carData &&
             GroupNodeOfRow(areaRow) != nullptr && GroupNodeOfRow(areaRow)->IsGroup())
        DrawLine = false;  // a group row reads across the columns
    else if (LineKind == TGridCellLineKindEh::glkBottomLine && area.Row == TCellAreaRowEh::carData &&
             areaCol >= FrozenCols() && RepeatsRowAbove(Columns()->ColumnAt(areaCol), areaRow + 1))
        DrawLine = false;
}

// --- Looks ----------------------------------------------------------------------------------------

bool TCustomDBGridEh::UseCell3DLook(TCellAreaEh Area, int AreaCol)
{
    // The footer is checked first, so the indicator's footer cell follows dghFooter3D. Indicator,
    // title and filter cells follow dghFixed3D, and frozen data columns follow dghFrozen3D.
    if (Area.Row == TCellAreaRowEh::carFooter)
        return OptionsEh().Contains(dghFooter3D);
    if (Area.Col == TCellAreaColEh::cacIndicator || Area.Row != TCellAreaRowEh::carData)
        return OptionsEh().Contains(dghFixed3D);
    if (AreaCol < FrozenCols())
        return OptionsEh().Contains(dghFrozen3D);
    return OptionsEh().Contains(dghData3D);
}

bool TCustomDBGridEh::UseCellThemedLook(bool Raised) { return Raised && ThemesActive() && !Flat(); }

// Asked while the cell's row has its record switched in: the selection finds that record by its
// bookmark. Without a selection no bookmark is read.
bool TCustomDBGridEh::CellInSelection(int, int, int DataCol)
{
    // An empty selection answers false before the bookmark is read.
    if (FSelection->SelectsNothing())
        return false;
    return FSelection->IsCellSelected(DataCol, DataLink()->DataSet()->Bookmark());
}

bool TCustomDBGridEh::RowRecordSelected(int AreaRow)
{
    // Only a selection of record bookmarks marks whole rows. The row's record is switched in just
    // for the check and restored when the scope ends.
    if (FSelection->SelectionType() != TDBGridEhSelectionType::gstRecordBookmarks || FSelection->SelectsNothing())
        return false;
    TRowRecordScope record(this, AreaRow);
    return FSelectedRows->IsCurrentRowSelected();
}

bool TCustomDBGridEh::PickDataCellHighlight(int DataCol, int DataRow, TGridDrawState& State, TColor& Background,
                                            TFont* Font)
{
    TDataCellHighlightEh cell;
    // The selection is asked only while the data link is active, since it reads the dataset's
    // bookmark.
    cell.InSelection = DataLink()->Active() && CellInSelection(DataColToGridCol(DataCol), DataRow + RowsAboveData(), DataCol);
    cell.NothingSelected = !cell.InSelection;
    cell.GridFocused = HoldsWindowFocus();
    cell.HighlightFocus = OptionsEh().Contains(dghHighlightFocus);
    cell.RowHighlight = OptionsEh().Contains(dghRowHighlight);
    cell.RowSelect = Options().Contains(dgRowSelect);
    cell.AlwaysShowSelection = Options().Contains(dgAlwaysShowSelection);
    cell.CurrentRow = IsActiveRecordRow(DataRow);
    cell.CurrentColumn = IsFocusedDataCell(DataColToGridCol(DataCol), DataCol);
    // The current cell is the focused column on the active record's row.
    cell.CurrentCell = cell.CurrentRow && cell.CurrentColumn;
    cell.UpdatesSuppressed = ImmediateUpdateSuspended();
    const TGridCoord hover = HoverCell();
    // The hot row needs the pointer on this cell's grid row and right of the indicator column.
    cell.HotRow = OptionsEh().Contains(dghHotTrack) && hover.Y == DataRow + RowsAboveData() && hover.X >= IndicatorOffset();
    // Under the row panel, the hovered panel column is compared by data column; otherwise the
    // hovered grid column is compared.
    cell.HotCell = cell.HotRow && (RowPanel()->Active() ? HotPanelColumn() == DataCol : hover.X == DataColToGridCol(DataCol));
    // A grid style, when set, replaces the default colour choice entirely.
    if (FStyle != nullptr)
        return FStyle->PickDataCellColors(cell, State, Background, Font);
    return PickDataCellHighlightColors(cell, State, Background, Font);
}

void TCustomDBGridEh::PickFooterCellHighlight(TCellAreaEh Area, TGridDrawState State, TColor& Background, TFont* Font)
{
    // Indicator cells and title or filter rows count as title-like. Footers of data columns do
    // not.
    const bool indicatorOrTitle =
        Area.Col == TCellAreaColEh::cacIndicator ||
        Area.Row == TCellAreaRowEh::carTitle || Area.Row == TCellAreaRowEh::carFilter;
    if (FStyle != nullptr)
        FStyle->PickOtherCellColors(State.Contains(gdSelected), indicatorOrTitle, HoldsWindowFocus(), Background, Font);
    else
        PickFixedCellHighlightColors(State.Contains(gdSelected), indicatorOrTitle, HoldsWindowFocus(), Background, Font);
}

// --- Indicator ------------------------------------------------------------------------------------

bool TCustomDBGridEh::FixedCellPressed(int ACol, int ARow)
{
    // In the indicator column, only the top-left cell shows pressed, following the indicator
    // title's state.
    if (ACol < IndicatorOffset())
        return ACol == 0 && ARow == 0 && FIndicatorTitle->Pressed();
    return !RowPanel()->Active() && TitleCellPressed(ACol, ARow);
}

bool TCustomDBGridEh::TitleCellPressed(int ACol, int ARow)
{
    // A title shows pressed only on the pressed column's title rows, and only while neither the
    // grid's nor the data grid's mouse mode is in progress.
    return FTitlePress.Look && ACol == FTitlePress.Col && ARow < TitleRowsShown() &&
           FDBMouseMode == TDBGridMouseModeEh::dmmNone && MouseMode() == TGridMouseModeEh::gmmNone;
}

void TCustomDBGridEh::PaintIndicatorCell(int ACol, int ARow, int, int AreaRow, TRect ARect, TGridDrawState State,
                                         TCellAreaEh Area)
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    // Footer rows start from the footer colour, every other row from the fixed colour.
    TColor background = Area.Row == TCellAreaRowEh::carFooter ? FooterColor() : FixedColor();
    TDataSet* dataSet = DataLink()->Active() ? DataLink()->DataSet() : nullptr;
    // Rows past the last displayed record paint as empty fixed cells.
    const bool dataRow = Area.Row == TCellAreaRowEh::carData && dataSet != nullptr && AreaRow < DisplayRecordCount();
    // Selected records, and the title cell while everything is selected, show highlighted.
    const bool selected = dataRow ? RowRecordSelected(AreaRow)
                                  : Area.Row == TCellAreaRowEh::carTitle &&
                                        FSelection->SelectionType() == TDBGridEhSelectionType::gstAll;
    if (selected)
        State = State | gdSelected;
    // Non-data cells always go through the fixed-cell colour choice. A data row's indicator does
    // so only when its record is selected.
    if (Area.Row != TCellAreaRowEh::carData || selected)
        PickFooterCellHighlight(Area, State, background, canvas->Font());
    const bool raised = UseCell3DLook(Area, 0);
    // The theme's header face would hide the highlight.
    const bool themed = UseCellThemedLook(raised) && !selected;
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(background);
    // With themes, the active record's indicator is set apart by blending its background toward
    // black by 10.
    if (Area.Row == TCellAreaRowEh::carData && themed && IsActiveRecordRow(AreaRow))
        canvas->Brush()->SetColor(BlendColors(background, clBlack, 10));
    const bool pressed = FixedCellPressed(ACol, ARow);
    FillFixedCellBackground(canvas, ARect, themed, raised, Flat(), TRect(), pressed, false);
    if (Area.Row == TCellAreaRowEh::carTitle && AreaRow == 0 && FIndicatorTitle->ShowDropDownSign()) {
        // The sign takes the rightmost 12 pixels, clamped to the cell. A cell from 0 to 30 gives
        // 18..30, and one from 0 to 8 gives 0..8.
        TRect sign{std::max(ARect.Left, ARect.Right - DropDownSignWidth), ARect.Top, ARect.Right, ARect.Bottom};
        // Held down, the sign moves with the button's face.
        if (pressed)
            sign.Offset(1, 1);
        PaintDropDownSign(canvas, sign, canvas->Font()->Color(), selected, ThemesActive());
    }

    const bool showRecNo = OptionsEh().Contains(dghShowRecNo);
    TRect glyphArea = ARect;
    String number;
    if (dataRow) {
        const bool current = IsActiveRecordRow(AreaRow);
        if (showRecNo) {
            TRowRecordScope record(this, AreaRow);
            // An inserted record on the active row shows no number, and neither does a RecNo below
            // 1.
            const bool inserting = current && dataSet->State() == TDataSetState::dsInsert;
            const int recNo = dataSet->RecNo();
            if (!inserting && recNo >= 1)
                number = QString::number(recNo);
        }
        if (current && Options().Contains(dgIndicator)) {
            // The dataset's edit and insert states win over selection, and selection wins over the
            // plain current arrow.
            const int kind = dataSet->State() == TDataSetState::dsEdit     ? igkEditingEh
                             : dataSet->State() == TDataSetState::dsInsert ? igkInsertingEh
                             : selected                                     ? igkCurrentSelectedEh
                                                                            : igkCurrentEh;
            // With record numbers, the glyph keeps a strip at the right one pixel wider than an
            // indicator image. The number is then written in what remains to its left.
            if (showRecNo)
                glyphArea.Left = std::max(ARect.Left, ARect.Right - GridIndicatorImages()->Width() - 1);
            PaintIndicatorGlyph(canvas, glyphArea, kind, ThemesActive(), IncSearchArrowColor);
            if (showRecNo)
                ARect.Right = glyphArea.Left;
        }
    } else if (Area.Row == TCellAreaRowEh::carFooter && AreaRow == 0 && showRecNo && dataSet != nullptr) {
        // The first footer row of the indicator shows the dataset's record count.
        number = QString::number(dataSet->RecordCount());
    }
    if (!number.isEmpty()) {
        // The number is one point smaller than the grid font, never below 1.
        canvas->Font()->SetSize(std::max(1, Font()->Size() - 1));
        // The number is right-aligned and centred vertically, with top margin 0 and left margin 1,
        // over the background already painted.
        WriteTextInCell(canvas, ARect, false, TAlignment::taRightJustify, TTextLayout::tlCenter, false, false, number,
                        0, 1);
    }
    PaintFixedCellFrame(canvas, ARect, raised, pressed);
}

void TCustomDBGridEh::PaintFixedCellFrame(TCanvas* ACanvas, const TRect& ARect, bool Raised, bool Pressed)
{
    // A flat grid with themes shows its raised cells as a gradient, so it gets no 3D frame.
    if (!Raised || (Flat() && ThemesActive()))
        return;
    Draw3DCellFrame(ACanvas, ARect, Pressed);
    // The base grid draws a flat grid's fixed edges as lines of the brush left here: a clear
    // brush keeps this frame.
    if (Flat())
        ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
}

// --- Titles ---------------------------------------------------------------------------------------

void TCustomDBGridEh::PaintTitleCell(int ACol, int ARow, int AreaCol, int, TRect ARect, TGridDrawState State,
                                     TCellAreaEh Area)
{
    TCanvas* canvas = Canvas();
    TColumnEh* column = Columns()->ColumnAt(AreaCol);
    TColumnTitleEh* title = column->Title();
    TColor background = title->Color();
    TSortMarkerEh marker = title->SortMarker();
    // Filter-row cells of columns that have a filter cell are painted entirely by PaintFilterCell.
    if (Area.Row == TCellAreaRowEh::carFilter && ColumnHasFilterCell(AreaCol)) {
        PaintFilterCell(column, AreaCol, ARect, State, Area);
        return;
    }
    if (Area.Row == TCellAreaRowEh::carFilter) {
        // A column without a filter cell: the cell is the title's colour.
        PickFooterCellHighlight(Area, State, background, canvas->Font());
        canvas->Brush()->SetColor(background);
        canvas->FillRect(ARect);
        return;
    }
    canvas->Font()->Assign(title->Font());
    if (OnGetBtnParams && column->Field() != nullptr) {
        OnGetBtnParams(this, column, canvas->Font(), background, marker, false);
        canvas->Font()->Assign(title->Font());
        OnGetBtnParams(this, column, canvas->Font(), background, marker, false);
    }
    // The colour choice runs after the event, so a selected title's highlight overrides the
    // event's background.
    PickFooterCellHighlight(Area, State, background, canvas->Font());
    const bool raised = UseCell3DLook(Area, AreaCol);
    const bool themed = UseCellThemedLook(raised);
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(background);

    String caption = title->Caption();
    TRect leafRect = ARect;
    THeadTreeNode* leaf = LeafOfColumn(AreaCol);
    // Under multi-level titles, the caption comes from the leaf node and the contents go into the
    // leaf's rectangle below the upper parts. The parts are drawn in the title font and fixed
    // colour, with the leaf's font saved around them.
    if (MultiTitleInEffect() && leaf != nullptr) {
        caption = leaf->Caption;
        leafRect = TitleLeafRect(leaf, ARect);
        TFont leafFont;
        leafFont.Assign(canvas->Font());
        canvas->Font()->Assign(TitleFont());
        canvas->Brush()->SetColor(FixedColor());
        // The parts get a raised frame under the same rule as PaintFixedCellFrame: raised, and not
        // a flat grid with themes.
        PaintTitlePartsAbove(canvas, leaf, ARect, title->EndEllipsis(), raised && !(Flat() && ThemesActive()),
                             FixedCellLineColor());
        canvas->Font()->Assign(&leafFont);
        canvas->Brush()->SetColor(background);
    }
    // For example, with a line width of 1 and ARect from 0 to 80, leafRect ends at 79. The strip
    // 79..80, from the leaf's top to the cell's bottom, is filled in the line colour.
    const int lineWidth = MultiTitleInEffect() && Options().Contains(dgColLines) ? GridLineWidth() : 0;
    if (lineWidth > 0) {
        // The base grid leaves this line to the title: the lowest part's right edge.
        leafRect.Right -= lineWidth;
        const TColor brush = canvas->Brush()->Color();
        canvas->Brush()->SetColor(FixedCellLineColor());
        canvas->FillRect(TRect{leafRect.Right, leafRect.Top, ARect.Right, ARect.Bottom});
        canvas->Brush()->SetColor(brush);
    }
    const bool pressed = TitleCellPressed(ACol, ARow);
    FillFixedCellBackground(canvas, leafRect, themed, raised, Flat(), TRect(), pressed, false);
    TTitleLookEh look;
    look.Raised = raised;
    look.Flat = Flat();
    look.Pressed = pressed;
    look.Highlighted = State.Contains(gdSelected);
    look.SortMarker = marker;
    look.SortedColumns = SortedColumns()->Count();
    look.VerticalMargin = VTitleMargin();
    // A column counts as filtered when its filter's first comparison is anything but fcNone.
    look.Filtered = column->STFilter()->Expression().Operator1 != TSTFilterCompareKindEh::fcNone;
    if (TitleFilterButtonShown(AreaCol)) {
        TitleFilterButtonRect(TPoint{}, leafRect, look.FilterButton, column);
        // The button's transparency depends on whether the pointer is over this title cell.
        look.FilterButtonTransparency = TitleFilterButtonTransparency(column, HoverCell() == TGridCoord{ACol, ARow});
    }
    PaintColumnTitleContents(canvas, leafRect, column, caption, TitleImages(), look);
    // The frame spans the whole cell, upper parts included, not just the leaf.
    PaintFixedCellFrame(canvas, ARect, raised, pressed);
}

// --- Data -----------------------------------------------------------------------------------------

void TCustomDBGridEh::PaintDataCell(int ACol, int ARow, int AreaCol, int AreaRow, TRect ARect, TGridDrawState State,
                                    TCellAreaEh Area)
{
    // A group row paints the cell itself; true ends the cell here.
    if (PaintGroupRowCell(ACol, AreaRow, ARect))
        return;
    TCanvas* canvas = Canvas();
    TColumnEh* column = Columns()->ColumnAt(AreaCol);
    canvas->Font()->Assign(column->Font());
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(column->Color());
    // Rows without a record, or an inactive link, show just the column's colour.
    if (!DataLink()->Active() || AreaRow >= DisplayRecordCount()) {
        canvas->FillRect(ARect);
        return;
    }
    // Binding a column to its field refreshes the footer sums, which walks the dataset: never
    // while another row's record is switched in.
    column->Field();
    // The row's record stays switched in until this method returns, even when a handler throws.
    TRowRecordScope record(this, AreaRow);

    // FCellParams is shared with PaintDefaultDataCell, which reads the same object. It must be
    // filled here first.
    TColCellParamsEh& params = FCellParams;
    column->InitCellParams(&params);
    const TDataSet* dataSet = DataLink()->DataSet();
    // The odd and even colours need record numbers, which are taken as known only when the dataset
    // is sequenced.
    params.Background = OddEvenRowColor(column->Color(), Color(), OddRowColor(), EvenRowColor(), dataSet->IsSequenced(),
                                        dataSet->RecNo());
    params.State = State;
    params.Col = ACol;
    params.Row = ARow;
    params.CellRect = ARect;
    params.Frozen = AreaCol < FrozenCols();
    // The grid's event runs before the column's, so the column's handler sees, and can override,
    // what the grid's set.
    RaiseGetCellParams(column, params.Font(), params.Background, State);
    column->FireGetCellParams(false, &params);

    bool processed = false;
    const TGridCoord cell{ACol, ARow};
    const TGridCoord areaCell{AreaCol, AreaRow};
    // The grid's handler runs first, and the column's only when the grid's did not process the
    // cell. A processed cell skips default painting and the draw events.
    if (OnAdvDrawDataCell)
        OnAdvDrawDataCell(this, cell, areaCell, column, ARect, &params, processed);
    if (!processed && column->OnAdvDrawDataCell)
        column->OnAdvDrawDataCell(this, cell, areaCell, column, ARect, &params, processed);
    if (!processed)
        PaintDefaultDataCell(ACol, AreaCol, AreaRow, ARect, params.State, Area, column);
}

void TCustomDBGridEh::PaintDefaultDataCell(int ACol, int AreaCol, int AreaRow, const TRect& ARect,
                                           TGridDrawState State, TCellAreaEh Area, TColumnEh* Column)
{
    TCanvas* canvas = Canvas();
    TColCellParamsEh& params = FCellParams;
    bool raised = UseCell3DLook(Area, AreaCol);
    // A frozen cell that its own option leaves flat still follows the fixed-cell 3D option.
    if (params.Frozen && !raised)
        raised = OptionsEh().Contains(dghFixed3D);
    const bool themed = UseCellThemedLook(raised);
    const bool currentRow = IsActiveRecordRow(AreaRow);
    const bool currentCell = currentRow && IsFocusedDataCell(ACol, AreaCol);

    TRect contents = ARect;
    const bool buttons = Column->AlwaysShowEditButton() && !params.Frozen;
    // For example, a cell from 0 to 100 with buttons 34 wide leaves contents 0..66. The buttons go
    // in 66..100, and the left edge is clamped when the buttons are wider than the cell.
    if (buttons)
        contents.Right = std::max(contents.Left, contents.Right - Column->EditButtonsTotalWidth());
    // Frozen cells take the fixed colour unless the handlers asked to keep their own colours.
    if (params.Frozen && !params.KeepOwnColors)
        params.Background = FixedColor();
    TGridDrawState state = State;
    bool highlighted = false;
    // Own colours are kept only on the active row's current cell, or on the whole active row under
    // dgRowSelect. Other cells still get the highlight.
    const bool keepsOwn = params.KeepOwnColors && currentRow && (currentCell || Options().Contains(dgRowSelect));
    if (!keepsOwn)
        highlighted = PickDataCellHighlight(AreaCol, AreaRow, state, params.Background, params.Font());
    params.State = state;

    // A hidden duplicate loses both text and image. Frozen columns always show their values.
    if (!params.Frozen && RepeatsRowAbove(Column, AreaRow)) {
        params.Text.clear();
        params.ImageIndex = -1;
    }

    if (DefaultDrawing() && ARect.Width() > 0) {
        // The first visible column starts with the group indent and the tree outline.
        if (VisibleColumns()->Count() > 0 && VisibleColumns()->ColumnAt(0) == Column) {
            // The indents are applied in order: group indent, tree outline (mem-table tree mode
            // only), then the detail sign. Each moves the contents right by the width it returns.
            contents.Left += PaintGroupRecordIndent(AreaRow, contents);
            if (MemTableTreeMode())
                contents.Left += PaintDataCellTreePart(AreaRow, contents, params.Background);
            contents.Left += PaintRowDetailSign(AreaCol, AreaRow, state, contents);
        }
        TDataCellLookEh look;
        look.Raised = raised;
        look.Themed = themed;
        look.Flat = Flat();
        look.DrawGraphicData = DrawGraphicData();
        canvas->Brush()->SetColor(params.Background);
        // A highlighted frozen cell shows its highlight as any other cell does, or its text
        // (in the highlight's text colour) would stand on the fixed face.
        if (params.Frozen && highlighted)
            canvas->FillRect(contents);
        else if (params.Frozen)
            FillFixedCellBackground(canvas, contents, themed, raised, Flat(), TRect(), false, false);
        // Unfrozen cells are filled by the contents painter. Frozen ones were filled just above,
        // so they pass false.
        PaintDataCellContents(canvas, contents, Column, &params, look, !params.Frozen);
        if (buttons) {
            // The focused look makes the buttons fully opaque when CellButtonTransparency allows
            // it.
            const bool focusedLook = currentCell || (currentRow && OptionsEh().Contains(dghRowHighlight));
            canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
            canvas->Brush()->SetColor(params.Background);
            PaintCellEditButtons(canvas, TRect{contents.Right, ARect.Top, ARect.Right, ARect.Bottom}, Column,
                                 EditButtonHeight(), Flat(), CellButtonTransparency(Designing(), focusedLook, currentRow));
        }
        TField* field = Column->Field();
        if (!params.Frozen && Column->HighlightRequired() && currentRow && field != nullptr && field->Required() &&
            DataSetEditingRecord(DataLink()->DataSet())) {
            // The mark starts from the field being null. The column's event may change it, for
            // example by the displayed text.
            bool mark = field->IsNull();
            if (Column->OnCheckDrawRequiredState)
                Column->OnCheckDrawRequiredState(Column, params.Text, mark);
            if (mark)
                PaintRequiredValueMark(canvas, ARect);
        }
        // Themed raised cells get no frame. The highlighted flag goes where fixed cells pass their
        // pressed state.
        if (raised && !themed)
            Draw3DCellFrame(canvas, ARect, highlighted);
    }
    // OnDrawDataCell fires only while the columns are not customised. OnDrawColumnCell always
    // fires, and both fire even when default drawing is off.
    if (!Columns()->IsCustomized())
        RaiseDrawDataCell(ARect, Column->Field(), state);
    RaiseDrawColumnCell(ARect, AreaCol, Column, state);
}

void TCustomDBGridEh::RaiseDrawColumnCell(const TRect& Rect, int DataCol, TColumnEh* Column, TGridDrawState State)
{
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TCustomDBGridEh::RaiseDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State)
{
    if (OnDrawDataCell)
        OnDrawDataCell(this, Rect, Field, State);
}

// --- Footers --------------------------------------------------------------------------------------

void TCustomDBGridEh::PaintFooterCell(int, int, int AreaCol, int AreaRow, TRect ARect, TGridDrawState State,
                                      TCellAreaEh Area)
{
    TCanvas* canvas = Canvas();
    TColumnEh* column = Columns()->ColumnAt(AreaCol);
    TColumnFooterEh* footer = column->FooterForRow(AreaRow);
    canvas->Font()->Assign(footer->Font());
    TColor background = footer->Color();
    TAlignment alignment = footer->Alignment();
    String text;
    // The computed text is handed to the footer event, which may change the font, colour,
    // alignment and text before the highlight choice.
    ComputeFooterText(AreaRow, column, text);
    RaiseGetFooterParams(AreaCol, AreaRow, column, canvas->Font(), background, alignment, State, text);
    PickFooterCellHighlight(Area, State, background, canvas->Font());
    const bool raised = UseCell3DLook(Area, AreaCol);
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(background);
    TRect area = ARect;
    // A raised footer writes inside a one-pixel inset so its frame stays clear.
    if (raised)
        area.Inflate(-1, -1);
    // The top margin is one less in a flat grid. Raised and not flat gives 1 and 1; flat and not
    // raised gives a top of 1 and a left of 2.
    const int margin = raised ? 1 : 2;
    canvas->FillRect(ARect);
    // Word wrap applies only to a cell taller than two text lines. With a text height of 13, a
    // 27-pixel cell wraps and a 26-pixel one does not.
    const bool wrap = footer->WordWrap() && ARect.Height() > 2 * canvas->GetTextMetrics().tmHeight;
    WriteTextInCell(canvas, area, false, alignment, TTextLayout::tlCenter, footer->EndEllipsis() || ShowsTotal(footer),
                    wrap, text, Flat() ? margin - 1 : margin, margin);
    if (raised)
        Draw3DCellFrame(canvas, ARect, false);
    // The footer event runs after default painting, over what was drawn.
    if (OnDrawFooterCell)
        OnDrawFooterCell(this, AreaCol, AreaRow, column, ARect, State);
}
