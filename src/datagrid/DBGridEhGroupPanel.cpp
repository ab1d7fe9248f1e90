// The group panel above the titles: a box per grouping level in a staircase, titles dropped
// onto it to group by their column, boxes moved, clicked to sort and dragged back to the grid.
#include "datagrid/DBGridEh.h"
#include "datagrid/DBGridEhDraw.h"
#include "datagrid/DBGridEhStyle.h"

#include "controls/GridsEhWindows.h"

#include <algorithm>

namespace {

// Lays out, paints and handles the mouse for the band above the titles. LayoutGroupPanel
// recomputes every box from the current fonts on each call, so painting, hit-testing, drop markers
// and the band height always agree without stored geometry. A left press inside a box takes one of
// three paths: it opens or closes the filter drop-down, starts a drag, or starts a button-like
// press that toggles the level's sort order on release. FDBMouseMode and FGroupPanelPress hold the
// gesture in progress, and FinishGroupPanelDrop clears both. Dropping a title onto the band adds
// or moves a level and hides its column; dragging a box into the grid removes the level and shows
// the column again.
constexpr int EmptyGroupPanelHeight = 30;
// Width reserved in every box for the sort marker, added to the caption width.
constexpr int SortMarkerSpace = 16;

// A box's title lies inside its one-pixel frame.
TRect InsideOf(const TRect& Box) { return TRect{Box.Left + 1, Box.Top + 1, Box.Right - 1, Box.Bottom - 1}; }

}  // namespace

// Layout, painting and pressing all use this test, so a box is widened for the filter button
// exactly when the button is drawn and can be hit.
bool TCustomDBGridEh::GroupPanelFilterButtonShown(const TColumnEh* Column) const
{
    return FilterRowInTitles() && Column->STFilter()->Visible();
}

TDBGridEhDataGroupLevelEh* TCustomDBGridEh::GroupLevelOfColumn(const TColumnEh* Column) const
{
    // Checking Column in the loop condition keeps a null column from matching a level that has no
    // column.
    for (int I = 0; Column != nullptr && I < FDataGrouping->ActiveLevelCount(); ++I)
        if (FDataGrouping->ActiveGroupLevel(I)->GroupColumn() == Column)
            return FDataGrouping->ActiveGroupLevel(I);
    return nullptr;
}

// Boxes step right and down like a staircase. With w the width of "o" in the grid font, each box
// starts 2w/3 past the previous right edge and half a box height lower. For example, with w = 9
// and height 20, box 0 sits at left 9, top 6 and box 1 at top 16. The canvas is left holding the
// title font.
std::vector<TCustomDBGridEh::TGroupPanelBoxEh> TCustomDBGridEh::LayoutGroupPanel()
{
    std::vector<TGroupPanelBoxEh> boxes;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const int w = canvas->TextWidth(QStringLiteral("o"));
    int left = w;
    int top = 2 * w / 3;
    for (int I = 0; I < FDataGrouping->ActiveLevelCount(); ++I) {
        TDBGridEhDataGroupLevelEh* level = FDataGrouping->ActiveGroupLevel(I);
        canvas->Font()->Assign(TitleFont());
        const int height = canvas->TextHeight(QStringLiteral("Wg")) + TextMargin() + 3;
        TColumnEh* column = level->GroupColumn();
        const int width = canvas->TextWidth(column->Title()->Caption()) + TextMargin() + 3 + SortMarkerSpace +
                          (GroupPanelFilterButtonShown(column) ? TitleFilterButtonWidth() : 0);
        boxes.push_back({TRect{left, top, left + width, top + height}, level});
        left += width + 2 * w / 3;
        top += height / 2;
    }
    return boxes;
}

// The result is the number of boxes whose centre is at or left of X, which is the active slot X
// falls before. With centres at 40 and 100, X = 70 gives 1. Lefts only grow, so this count is also
// the first box whose centre lies right of X. The marker is a one-pixel vertical line w/2 left of
// that box, w/2 right of the last box when X is past every centre, or at the band's left edge when
// there are no boxes.
int TCustomDBGridEh::GroupPanelDropPosition(int X, TRect& Marker)
{
    const std::vector<TGroupPanelBoxEh> boxes = LayoutGroupPanel();
    Canvas()->Font()->Assign(Font());
    const int w = Canvas()->TextWidth(QStringLiteral("o"));
    const int index = static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [X](const TGroupPanelBoxEh& Box) {
        return (Box.Rect.Left + Box.Rect.Right) / 2 <= X;
    }));
    if (boxes.empty())
        Marker = TRect{w / 2, 2 * w / 3, w / 2 + 1, EmptyGroupPanelHeight - 2 * w / 3};
    else if (index < static_cast<int>(boxes.size()))
        Marker = TRect{boxes[index].Rect.Left - w / 2, boxes[index].Rect.Top, boxes[index].Rect.Left - w / 2 + 1,
                       boxes[index].Rect.Bottom};
    else
        Marker = TRect{boxes.back().Rect.Right + w / 2, boxes.back().Rect.Top, boxes.back().Rect.Right + w / 2 + 1,
                       boxes.back().Rect.Bottom};
    return index;
}

void TCustomDBGridEh::UpdateGroupPanelHeight()
{
    int height = 0;
    if (FDataGrouping->GroupPanelVisible()) {
        const std::vector<TGroupPanelBoxEh> boxes = LayoutGroupPanel();
        // The last box is the lowest step of the staircase, so its bottom plus 5 covers every box.
        height = boxes.empty() ? EmptyGroupPanelHeight : boxes.back().Rect.Bottom + 5;
    }
    OutBoundaryData()->ChangeTopExtent(height);
}

// A box looks pressed only during a button-like press on its own level while Look is set; the
// press starts with Look false.
bool TCustomDBGridEh::GroupPanelItemPressed(const TDBGridEhDataGroupLevelEh* Level) const
{
    return FDBMouseMode == TDBGridMouseModeEh::dmmGroupPanelPress && FGroupPanelPress.Level == Level &&
           FGroupPanelPress.Look;
}

void TCustomDBGridEh::InvalidateGroupPanel()
{
    const TRect band{0, 0, ClientWidth(), OutBoundaryData()->TopExtent()};
    InvalidateRect(&band);
}

// The box gets a dark one-pixel frame, a fill in the grid colour, and then the fixed-cell
// background in the title colour.
void TCustomDBGridEh::PaintGroupPanelItem(const TRect& ARect, TDBGridEhDataGroupLevelEh* Level)
{
    TCanvas* canvas = Canvas();
    TColumnEh* column = Level->GroupColumn();
    TColumnTitleEh* title = column->Title();
    const TRect inside = InsideOf(ARect);
    const bool pressed = GroupPanelItemPressed(Level);
    const bool fixed3D = FOptionsEh.Contains(dghFixed3D);
    // The 3D frame is drawn last, over the contents, and only when fixed 3D is on and the grid is
    // neither flat nor themed.
    const bool raised = fixed3D && !Flat() && !ThemesActive();
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(GridLineColors()->DarkLineColor());
    canvas->FrameRect(ARect);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(inside);
    canvas->Brush()->SetColor(title->Color());
    FillFixedCellBackground(canvas, inside, UseCellThemedLook(fixed3D), fixed3D, Flat(), TRect(), pressed, false);

    TTitleLookEh look;
    look.Raised = raised;
    look.Flat = Flat();
    look.Pressed = pressed;
    // The filter list's orders: its first (ascending) shows the down marker.
    look.SortMarker = Level->SortOrder() == TSortOrderEh::soAscEh ? TSortMarkerEh::smDownEh : TSortMarkerEh::smUpEh;
    look.VerticalMargin = VTitleMargin();
    look.Filtered = column->STFilter()->Expression().Operator1 != TSTFilterCompareKindEh::fcNone;
    if (GroupPanelFilterButtonShown(column)) {
        TitleFilterButtonRect(TPoint{}, inside, look.FilterButton, column);
        look.FilterButtonTransparency = TitleFilterButtonTransparency(column, false);
    }
    canvas->Font()->Assign(title->Font());
    PaintColumnTitleContents(canvas, inside, column, title->Caption(), TitleImages(), look);
    if (raised)
        Draw3DCellFrame(canvas, inside, pressed);
}

void TCustomDBGridEh::PaintOuterBand(const TRect& ARect)
{
    // Only a paint request covering exactly the band, from top 0 to TopExtent, is drawn as the
    // group panel; any other rect goes to the base class.
    if (!FDataGrouping->GroupPanelVisible() || ARect.Top != 0 || ARect.Bottom != OutBoundaryData()->TopExtent()) {
        TCustomGridEh::PaintOuterBand(ARect);
        return;
    }
    TCanvas* canvas = Canvas();
    const TColor lineColor = GridLineColors()->DarkLineColor();
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(MixColors(FixedColor(), lineColor, 85.0 / 255.0));
    canvas->FillRect(ARect);
    canvas->Pen()->SetColor(lineColor);
    canvas->MoveTo(ARect.Left, ARect.Bottom - 1);
    canvas->LineTo(ARect.Right, ARect.Bottom - 1);
    const std::vector<TGroupPanelBoxEh> boxes = LayoutGroupPanel();
    if (boxes.empty()) {
        canvas->Font()->Assign(Font());
        canvas->Font()->SetColor(cl3DDkShadow);
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        const int h = ARect.Height();
        canvas->TextOut(ARect.Left + h / 6, ARect.Top + h / 6, QStringLiteral("Drag a column header here to group by that column"));
        canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        return;
    }
    canvas->Font()->Assign(Font());
    const int w = canvas->TextWidth(QStringLiteral("o"));
    // Every box except the last gets a connector.
    for (std::size_t I = 0; I < boxes.size(); ++I) {
        PaintGroupPanelItem(boxes[I].Rect, boxes[I].Level);
        if (I + 1 == boxes.size())
            continue;
        // The connector: down from under this box, then right into the next.
        const TRect& box = boxes[I].Rect;
        canvas->Pen()->SetColor(lineColor);
        canvas->MoveTo(box.Right - w, box.Bottom);
        canvas->LineTo(box.Right - w, box.Bottom + 2 * w / 3);
        canvas->LineTo(box.Right + 2 * w / 3, box.Bottom + 2 * w / 3);
    }
}

void TCustomDBGridEh::DropColumnOnGroupPanel(TColumnEh* Column, int X)
{
    // A missing column is ignored.
    if (Column == nullptr)
        return;
    TRect marker;
    const int activeIndex = GroupPanelDropPosition(X, marker);
    // The insert index counts active levels; levels without a column keep their places.
    TGridDataGroupLevelsEh* levels = FDataGrouping->GroupLevels();
    // For example, active slot 1 maps to the collection Index of active level 1, and a slot past
    // the last active level appends at Count.
    const int index = activeIndex < FDataGrouping->ActiveLevelCount() ? FDataGrouping->ActiveLevel(activeIndex)->Index()
                                                                        : levels->Count();
    // The column is set before EndUpdate, so the update never completes on a level that has no
    // column.
    levels->BeginUpdate();
    auto* level = static_cast<TDBGridEhDataGroupLevelEh*>(levels->Insert(index));
    level->ChangeColumn(Column);
    levels->EndUpdate();
    // The column is hidden while it groups the data; RemoveGroupLevel shows it again.
    Column->SetVisible(false);
}

void TCustomDBGridEh::MoveGroupLevelTo(TDBGridEhDataGroupLevelEh* Level, int X)
{
    TRect marker;
    int activeIndex = GroupPanelDropPosition(X, marker);
    const int from = Level->ActiveIndex();
    // The slot counts the level's own box, so moving right takes one off. With three active
    // levels, moving level 0 past all boxes gives slot 3, which becomes 2 here, stays within the
    // clamp, and takes the Index of active level 2. A level that is not active (from < 0) is left
    // where it is.
    if (from >= 0 && from < activeIndex)
        --activeIndex;
    activeIndex = std::min(activeIndex, FDataGrouping->ActiveLevelCount() - 1);
    if (from >= 0 && activeIndex != from)
        Level->SetIndex(FDataGrouping->ActiveLevel(activeIndex)->Index());
}

void TCustomDBGridEh::RemoveGroupLevel(TDBGridEhDataGroupLevelEh* Level)
{
    // The column is read before Delete so it can still be shown afterwards.
    TColumnEh* column = Level->GroupColumn();
    FDataGrouping->GroupLevels()->Delete(Level->Index());
    if (column != nullptr)
        column->SetVisible(true);
}

bool TCustomDBGridEh::PointInGroupPanel(int X, int Y) const
{
    return FDataGrouping->GroupPanelVisible() && X >= 0 && X < ClientWidth() && Y >= 0 &&
           Y < OutBoundaryData()->TopExtent();
}

bool TCustomDBGridEh::PressGroupPanelItem(TMouseButton Button, int X, int Y)
{
    // Any press inside the band is reported as handled, even with another button or outside every
    // box, so the grid does not treat it as a press on its own cells.
    if (!PointInGroupPanel(X, Y))
        return false;
    if (Button != TMouseButton::mbLeft)
        return true;
    const TPoint at{X, Y};
    for (const TGroupPanelBoxEh& box : LayoutGroupPanel()) {
        const TRect inside = InsideOf(box.Rect);
        if (!PointWithinRect(at, inside))
            continue;
        TColumnEh* column = box.Level->GroupColumn();
        TRect button;
        if (GroupPanelFilterButtonShown(column) && TitleFilterButtonRect(at, inside, button, column)) {
            // A second press on the button of the list already open for this column closes it.
            if (TitleFilterListShown() && FTitleFilterColumn == column)
                CloseFilterDropDown(false);
            else
                DropDownTitleFilter(column, box.Rect);
            InvalidateRect(&box.Rect);
        } else if (!TitleActsAsButton(DataColToGridCol(column->Index())) || Designing()) {
            BeginGroupPanelDrag(box, X);
        } else if (MouseCapture()) {
            FDBMouseMode = TDBGridMouseModeEh::dmmGroupPanelPress;
            FGroupPanelPress = {box.Level, box.Rect, false};
            UpdatePressedLook(X, Y);
        }
        break;
    }
    return true;
}

void TCustomDBGridEh::BeginGroupPanelDrag(const TGroupPanelBoxEh& Box, int X)
{
    CancelMouseMode();
    FDBMouseMode = TDBGridMouseModeEh::dmmGroupPanelDrag;
    FGroupPanelPress = {Box.Level, Box.Rect, false};
    ShowGroupPanelMoveLine(X);
}

void TCustomDBGridEh::ShowGroupPanelMoveLine(int X)
{
    TRect marker;
    GroupPanelDropPosition(X, marker);
    // The marker is computed in client coordinates, and the move line is placed in screen
    // coordinates.
    const TPoint at = ClientToScreen(marker.TopLeft());
    TGridMoveLineEh* line = GridMoveLineInstance();
    if (line->IsShown())
        line->MoveMarker(at);
    else
        line->ShowMarker(at, marker.Height(), true);
}

void TCustomDBGridEh::TrackGroupPanelDrag(int X, int Y)
{
    // While the pointer stays within the band, only the insert marker follows it.
    if (Y < OutBoundaryData()->TopExtent()) {
        ShowGroupPanelMoveLine(X);
        return;
    }
    // Below the band the level's column moves in the grid as a title would; the mouse stays
    // captured for it.
    TColumnEh* column = FGroupPanelPress.Level->GroupColumn();
    FinishGroupPanelDrop(X, false);
    // With the row panel active no column move starts, and the drag simply ends.
    if (RowPanel()->Active())
        return;
    TGridLayoutEh layout;
    ComputeLayout(layout);
    StartColumnMove(DataColToGridCol(column->Index()), X, Y, layout);
}

void TCustomDBGridEh::FinishGroupPanelDrop(int X, bool Accept)
{
    // The level is kept locally so it can still be moved after the press state is reset.
    TDBGridEhDataGroupLevelEh* level = FGroupPanelPress.Level;
    HideMoveMarker();
    FDBMouseMode = TDBGridMouseModeEh::dmmNone;
    FGroupPanelPress = {};
    if (Accept)
        MoveGroupLevelTo(level, X);
}

void TCustomDBGridEh::ReleaseGroupPanelItem(int X, int Y)
{
    TDBGridEhDataGroupLevelEh* level = FGroupPanelPress.Level;
    // A release counts as a click only inside the box that was pressed; it is tested before
    // EndMouseTracking ends the press.
    const bool onBox = PointWithinRect(TPoint{X, Y}, FGroupPanelPress.Rect);
    EndMouseTracking();
    if (!onBox)
        return;
    TColumnEh* column = level->GroupColumn();
    RaiseTitleBtnClick(DataColToGridCol(column->Index()), column);
    // The handler may have ungrouped the level or rebuilt the columns.
    if (GroupLevelOfColumn(column) != level)
        return;
    // The current row's node keeps the focus through the new order, or its nearest shown group.
    TGroupDataTreeNodeEh* current = GroupNodeOfRow(Row() - RowsAboveData());
    // Each click flips between ascending and descending.
    level->SetSortOrder(level->SortOrder() == TSortOrderEh::soAscEh ? TSortOrderEh::soDescEh : TSortOrderEh::soAscEh);
    if (current != nullptr)
        FocusShownGroupNode(current, false);
}

bool TCustomDBGridEh::DropTitleOnGroupPanel(int X, int Y)
{
    if (!PointInGroupPanel(X, Y))
        return false;
    // The dragged title's column is found from FMoveOrigin. A column that already groups a level
    // is moved among the levels; any other column is added as a new level.
    TColumnEh* column = ColumnAtGridCol(FMoveOrigin);
    CancelMouseMode();
    if (TDBGridEhDataGroupLevelEh* level = GroupLevelOfColumn(column))
        MoveGroupLevelTo(level, X);
    else
        DropColumnOnGroupPanel(column, X);
    return true;
}

bool TCustomDBGridEh::MayDropColumn(int& Origin, int& Destination, TPoint MousePt)
{
    // Only columns that group a level are treated specially here; any other column follows the
    // base rules.
    TDBGridEhDataGroupLevelEh* level = GroupLevelOfColumn(ColumnAtGridCol(Origin));
    if (level == nullptr)
        return TCustomGridEh::MayDropColumn(Origin, Destination, MousePt);
    // A level let go away from the grid stays in the grouping.
    if (!PointWithinRect(MousePt, ClientRect()))
        return false;
    // Inside the client area the level is removed and its column shown before the base class
    // decides where the column lands.
    RemoveGroupLevel(level);
    return TCustomGridEh::MayDropColumn(Origin, Destination, MousePt);
}
