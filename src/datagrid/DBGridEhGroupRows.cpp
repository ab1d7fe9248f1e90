// Group rows: painted across the data columns, expanded and collapsed by key and by their box.
#include "controls/ToolCtrlsEhDraw.h"
#include "datagrid/DBGridEh.h"

#include "platform/data/DataSet.h"

namespace {

// Pixel width of one indent slot per group level, and of the expand box. A level-N group row puts
// its box N-1 slots in from the row's left edge.
constexpr int GroupSlotWidth = 18;

}  // namespace

// The parts of a group row, in client coordinates: the indent slots, the expand box and the text.
struct TGroupRowPartsEh {
    int Left = 0;
    int BoxLeft = 0;
    int TextLeft = 0;
};

// Assumes Node is non-null. Example: RowLeft 40 and Level 3 give BoxLeft 40 + 2*18 = 76 and
// TextLeft 94. A level-1 node has its box at RowLeft itself.
static TGroupRowPartsEh GroupRowParts(int RowLeft, const TGroupDataTreeNodeEh* Node)
{
    TGroupRowPartsEh parts;
    parts.Left = RowLeft;
    parts.BoxLeft = RowLeft + (Node->Level() - 1) * GroupSlotWidth;
    parts.TextLeft = parts.BoxLeft + GroupSlotWidth;
    return parts;
}

// The group row starts where the data columns do: after the fixed cells, or after the
// indicator when columns are frozen.
static int GroupRowLeft(TCustomDBGridEh* Grid)
{
    TGridLayoutEh layout;
    Grid->ComputeLayout(layout);
    // If no columns are frozen after the indicator, the row starts at the near band when there are
    // no fixed cells, and at the fixed boundary otherwise. If frozen columns follow the indicator,
    // it starts one pixel right of column 0's cell on the top visible row.
    if (Grid->FixedCols() == Grid->IndicatorOffset() || Grid->IndicatorOffset() == 0)
        return Grid->FixedCols() == 0 ? layout.Horz.NearBand : layout.Horz.FixedBoundary;
    return Grid->CellPixelRect(0, Grid->TopRow()).Right + 1;
}

// Background and the font colour change only for a row that is selected or current, that should
// show selection, and only while layout is not locked. Otherwise the level colours passed in are
// kept.
void TCustomDBGridEh::PickGroupRowHighlight(bool Current, bool Selected, TColor& Background, TFont* Font)
{
    const bool shown = FDBOptions.Contains(dgAlwaysShowSelection) || Current ||
                       (Focused() && FOptionsEh.Contains(dghHighlightFocus));
    if (!(Selected || Current) || !shown || LayoutLocked())
        return;
    // With window focus the row gets the system highlight. Without focus, the current row gets the
    // button shadow colour and a row that is only selected gets the button face colour, with its
    // font left as it is.
    if (HoldsWindowFocus()) {
        Background = clHighlight;
        Font->SetColor(clHighlightText);
    } else if (Current) {
        Background = clBtnShadow;
        Font->SetColor(clHighlightText);
    } else {
        Background = clBtnFace;
    }
}

// Under gstAll every group row counts as selected. Under gstRecordBookmarks a group row is
// selected exactly when its first record is. Other selection types select no group rows.
bool TCustomDBGridEh::GroupRowSelected(const TGroupDataTreeNodeEh* Node)
{
    switch (FSelection->SelectionType()) {
    case TDBGridEhSelectionType::gstAll: return true;
    case TDBGridEhSelectionType::gstRecordBookmarks: {
        if (FSelection->SelectsNothing())
            return false;
        // The read scope is held only for this block, so IsCurrentRowSelected is asked about the
        // record positioned by it.
        TMemTableReadScopeEh reading(FMemTable, FirstRecordOfGroup(Node));
        return FSelectedRows->IsCurrentRowSelected();
    }
    default: return false;
    }
}

// Returns false for record rows and for rows with no tree node, leaving them to normal painting. A
// group row is painted in layers: outer slots, the box on the plain level colour, the text on the
// possibly highlighted background, then the lines and the focus rectangle. Every part is clipped
// to ARect, so a row painted cell by cell draws only what each cell covers.
bool TCustomDBGridEh::PaintGroupRowCell(int ACol, int AreaRow, const TRect& ARect)
{
    TGroupDataTreeNodeEh* node = GroupNodeOfRow(AreaRow);
    if (node == nullptr || !node->IsGroup())
        return false;
    // AreaRow counts from the first data row; adding the rows above the data gives the grid row to
    // compare with Row().
    const int gridRow = AreaRow + RowsAboveData();
    auto* level = static_cast<TDBGridEhDataGroupLevelEh*>(node->DataGroupLevel());
    const TGroupRowPartsEh parts = GroupRowParts(GroupRowLeft(this), node);
    const TColor lineColor = GridLineColors()->DarkLineColor();
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    // Paints the range [Left, Right) clipped to this cell, and paints nothing when the clipped
    // range is empty.
    auto fill = [&](int Left, int Right, TColor Color) {
        const TRect part = TRect{Left, ARect.Top, Right, ARect.Bottom}.Intersected(ARect);
        if (part.Right > part.Left) {
            canvas->Brush()->SetColor(Color);
            canvas->FillRect(part);
        }
    };

    // One slot per outer level, coloured as that level.
    int x = parts.Left;
    for (const TGroupDataTreeNodeEh* outer = node->ParentNode(); outer != nullptr && outer->IsGroup();
         outer = outer->ParentNode()) {
        // An ancestor of level L takes the slot (L-1)*18 in from the row's left, the place
        // GroupRowParts gives that level's box. So a level-3 row shows slots at offsets 0 and 18
        // for levels 1 and 2.
        const int slotLeft = parts.Left + (outer->Level() - 1) * GroupSlotWidth;
        fill(slotLeft, slotLeft + GroupSlotWidth, outer->DataGroupLevel()->Color());
        x = std::max(x, slotLeft + GroupSlotWidth);
    }

    const bool current = gridRow == Row();
    // background may be replaced by the highlight colour for the text area only; the box keeps the
    // level colour.
    TColor background = level->Color();
    canvas->Font()->Assign(level->Font());
    PickGroupRowHighlight(current, GroupRowSelected(node), background, canvas->Font());
    fill(parts.BoxLeft, parts.TextLeft, level->Color());
    const TRect box{parts.BoxLeft, ARect.Top, parts.TextLeft, ARect.Bottom};
    // The tree element is drawn only when this cell covers part of the box.
    if (box.Intersected(ARect).Right > box.Intersected(ARect).Left)
        DrawTreeElement(canvas, box, node->Expanded() ? TTreeElementEh::tehMinus : TTreeElementEh::tehPlus, false, 1,
                        1, false);
    fill(parts.TextLeft, ARect.Right, background);
    const int margin = Flat() ? 1 : 2;
    // The clip runs to the client width and is then cut to ARect, while the text origin stays at
    // TextLeft. Cells to the right therefore continue the same text instead of restarting it.
    const TRect textPart = TRect{parts.TextLeft, ARect.Top, ClientWidth(), ARect.Bottom}.Intersected(ARect);
    if (textPart.Right > textPart.Left) {
        // A clear brush keeps TextRect from refilling the background; solid is restored for the
        // fills that follow.
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        canvas->TextRect(textPart, parts.TextLeft + margin, ARect.Top + margin, level->GetGroupRowText(node));
        canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    }
    // The line under the row, and at the right of each slot.
    canvas->Pen()->SetColor(lineColor);
    // The bottom line starts at the box, so the outer-level slots get no line under them.
    canvas->MoveTo(std::max(ARect.Left, parts.BoxLeft), ARect.Bottom - 1);
    canvas->LineTo(ARect.Right, ARect.Bottom - 1);
    // Draws a vertical line one pixel left of each slot boundary, up to and including the box's
    // left edge. For Left 40 and level 3 these are x = 57 and x = 75.
    for (int slotRight = parts.Left + GroupSlotWidth; slotRight <= parts.BoxLeft; slotRight += GroupSlotWidth)
        if (slotRight - 1 >= ARect.Left && slotRight - 1 < ARect.Right) {
            canvas->MoveTo(slotRight - 1, ARect.Top);
            canvas->LineTo(slotRight - 1, ARect.Bottom);
        }
    // Drawn only in the current column's cell, so a row spanning many cells gets one focus
    // rectangle.
    if (current && Focused() && !FDBOptions.Contains(dgRowSelect) && ACol == Col())
        canvas->DrawFocusRect(TRect{parts.TextLeft, ARect.Top, ClientWidth(), ARect.Bottom - 1}.Intersected(ARect));
    return true;
}

// Fills a record row's indent with one slot per enclosing group, each in that group level's
// colour. Returns the width painted: 0 with no node, no grouping, or an empty ARect. The indent
// and each slot's right edge are capped by ARect's width.
int TCustomDBGridEh::PaintGroupRecordIndent(int AreaRow, const TRect& ARect)
{
    const TGroupDataTreeNodeEh* node = GroupNodeOfRow(AreaRow);
    const int indent = std::min(GroupIndent(), ARect.Width());
    if (node == nullptr || indent <= 0)
        return 0;
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    for (const TGroupDataTreeNodeEh* group = node->ParentNode(); group != nullptr && group->IsGroup();
         group = group->ParentNode()) {
        const int slotLeft = ARect.Left + (group->Level() - 1) * GroupSlotWidth;
        canvas->Brush()->SetColor(group->DataGroupLevel()->Color());
        canvas->FillRect(TRect{slotLeft, ARect.Top, std::min(slotLeft + GroupSlotWidth, ARect.Left + indent), ARect.Bottom});
    }
    return indent;
}

bool TCustomDBGridEh::HandleGroupRowKey(WORD Key, TShiftState Shift)
{
    // Only unmodified keys are handled, and only while grouping is in effect.
    if (!GroupingInEffect() || Shift.Contains(ssShift) || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl))
        return false;
    // Arrow and page keys move through the shown rows whether the current row is a group or a
    // record. The remaining keys act only on a group row; returning false leaves them to normal
    // handling.
    switch (Key) {
    case VK_UP: MoveInGroupTree(-1); return true;
    case VK_DOWN: MoveInGroupTree(1); return true;
    // A page is the number of fully shown data rows, at least 1, so paging still moves when no row
    // fits.
    case VK_PRIOR: MoveInGroupTree(-std::max(1, FullyShownDataRows())); return true;
    case VK_NEXT: MoveInGroupTree(std::max(1, FullyShownDataRows())); return true;
    default: break;
    }
    TGroupDataTreeNodeEh* node = GroupNodeOfRow(Row() - RowsAboveData());
    if (node == nullptr || !node->IsGroup())
        return false;
    switch (Key) {
    case VK_ESCAPE:
        // Escape resets the data link, leaves the editor unless it is always shown, and cancels
        // any mouse operation in progress.
        FDataLink->Reset();
        if (!FDBOptions.Contains(dgAlwaysShowEditor) && EditorMode())
            LeaveEditorMode();
        if (FDBMouseMode != TDBGridMouseModeEh::dmmNone || MouseMode() != TGridMouseModeEh::gmmNone)
            Perform(CM_CANCELMODE, 0, 0);
        return true;
    // Left closes an open group and Right opens a closed one; otherwise they scroll a step.
    case VK_LEFT:
        if (node->Expanded())
            node->SetExpanded(false);
        else
            Perform(WM_HSCROLL, SB_LINELEFT, 0);
        return true;
    case VK_RIGHT:
        if (node->Expanded())
            Perform(WM_HSCROLL, SB_LINERIGHT, 0);
        else
            node->SetExpanded(true);
        return true;
    // These three act on this node only, not on its subgroups.
    case VK_MULTIPLY: node->SetExpanded(!node->Expanded()); return true;
    case VK_ADD: node->SetExpanded(true); return true;
    case VK_SUBTRACT: node->SetExpanded(false); return true;
    default: return false;
    }
}

// Every group node of every active level expanded or collapsed.
static void SetAllGroupsExpanded(TGridDataGroupsEh* Groups, bool Expanded)
{
    // Works level by level, so whole levels change, not just the subtree of one node.
    for (int I = 0; I < Groups->ActiveLevelCount(); ++I) {
        TGridDataGroupLevelEh* level = Groups->ActiveLevel(I);
        if (Expanded)
            level->ExpandAllGroups();
        else
            level->CollapseAllGroups();
    }
}

// Returns false for record rows and indicator columns. Any other click on a group row focuses its
// node, without scrolling, and is claimed. Only a click inside the box also toggles; with Ctrl it
// sets every group of every active level to the opposite of this node's state.
bool TCustomDBGridEh::ClickGroupRow(TShiftState Shift, int X, int Y)
{
    const TGridCoord cell = CellFromPoint(X, Y);
    TGroupDataTreeNodeEh* node = GroupNodeOfRow(cell.Y - RowsAboveData());
    if (node == nullptr || !node->IsGroup() || cell.X < IndicatorOffset())
        return false;
    const TGroupRowPartsEh parts = GroupRowParts(GroupRowLeft(this), node);
    FocusGroupTreeNode(node, false);
    // X and parts are both client coordinates; the box spans [BoxLeft, TextLeft).
    if (X < parts.BoxLeft || X >= parts.TextLeft)
        return true;
    if (Shift.Contains(ssCtrl))
        SetAllGroupsExpanded(DataGrouping(), !node->Expanded());
    else
        node->SetExpanded(!node->Expanded());
    return true;
}
