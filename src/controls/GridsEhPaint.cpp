// Painting of the base grid: the areas of fixed, frozen, scrolled and contra cells, each with its
// grid lines gathered per colour, then its cells with their draw states, default backgrounds,
// 3-D edges and focus rectangles.
#include "controls/GridsEh.h"

#include "platform/ui/Canvas.h"

#include <algorithm>
#include <array>

// One run of cells along an axis that paints alike.
struct TCustomGridEh::TPaintSegment {
    // The enumerator values index the Cols and Rows arrays and the runs table in PaintGrid, so
    // their order must stay skFixed, skFrozen, skScrolled, skContra.
    enum TKind { skFixed, skFrozen, skScrolled, skContra };

    TKind Kind = skFixed;
    // ClipStart and ClipEnd give the pixel range of the run along its axis; each area is clipped
    // to it.
    int ClipStart = 0;
    int ClipEnd = 0;
    // The cells that reach into the canvas's clip: index, start pixel, extent.
    struct TSpan {
        int Index;
        int Start;
        int Extent;
    };
    std::vector<TSpan> Spans;

    // A run with no cells in the clip, or with no width, paints nothing.
    bool Empty() const { return Spans.empty() || ClipEnd <= ClipStart; }
};

struct TCustomGridEh::TPaintContext {
    // Computed once per paint and shared by every area painter.
    TGridLayoutEh Layout;
    TRect Clip;
    TGridCellRangeEh Selection;
    bool Focused = false;
    std::array<TPaintSegment, 4> Cols;
    std::array<TPaintSegment, 4> Rows;
};

namespace {

// Restores the canvas clip it narrowed, however the painting in between ends.
class TClipGuard {
public:
    // The canvas state is saved before narrowing, and the destructor restores it even if a painter
    // throws.
    TClipGuard(TCanvas& Canvas, const TRect& Rect) : FCanvas(Canvas), FSaved(Canvas.SaveDC())
    {
        FCanvas.IntersectClipRect(Rect);
    }
    ~TClipGuard() { FCanvas.RestoreDC(FSaved); }
    TClipGuard(const TClipGuard&) = delete;
    TClipGuard& operator=(const TClipGuard&) = delete;

private:
    TCanvas& FCanvas;
    int FSaved;
};

// Gives the canvas the grid's font for the next cell. A cell painter may have changed it, but
// assigning a font rebuilds its metrics, so only a font that differs is assigned.
void UseCellFont(TCanvas& Canvas, TFont* Font)
{
    const TFont& current = *Canvas.Font();
    if (current.Name() != Font->Name() || current.Height() != Font->Height() || current.Style() != Font->Style() ||
        current.Charset() != Font->Charset() || current.Pitch() != Font->Pitch())
        Canvas.SetFont(Font);
}

} // namespace

void TCustomGridEh::Paint()
{
    PaintGrid();
}

void TCustomGridEh::PaintGrid()
{
    // A skipped paint is remembered, so that ResumeScrollUpdates repaints once at the end.
    if (ScrollUpdatesSuspended()) {
        FPaintSkipped = true;
        return;
    }
    TCanvas& canvas = *Canvas();
    TPaintContext context;
    ComputeLayout(context.Layout);
    context.Clip = canvas.ClipRect();
    context.Selection = GetSelectionRange();
    context.Focused = HasInputFocus();

    // The cells of each run of an axis that lie inside the clip; the scrolled run stops at its end.
    auto buildAxis = [](std::array<TPaintSegment, 4>& Segments, const TGridAxisLayoutEh& Axis, int ClipLow,
                                int ClipHigh) {
        // The frozen cells are the last of the fixed cells. For example, 3 fixed and 1 frozen give
        // a fixed run of 0 to 1 and a frozen run of 2.
        const int fixedEnd = Axis.FixedCellCount - Axis.FrozenCellCount;
        const struct {
            TPaintSegment::TKind Kind;
            int First, End, Origin, ClipStart, ClipEnd;
        } runs[4] = {
            {TPaintSegment::skFixed, 0, fixedEnd, Axis.NearBand, Axis.NearBand, Axis.FrozenStart},
            {TPaintSegment::skFrozen, fixedEnd, Axis.FixedCellCount, Axis.FrozenStart, Axis.FrozenStart,
             Axis.FixedBoundary},
            {TPaintSegment::skScrolled, Axis.FirstScrolledCell, Axis.CellCount, Axis.ScrolledOrigin, Axis.FixedBoundary,
             Axis.ScrollLimit},
            {TPaintSegment::skContra, Axis.CellCount, Axis.TotalCellCount, Axis.ContraStart + Axis.LineWidth,
             Axis.ContraStart, Axis.UsableEnd},
        };
        for (std::size_t k = 0; k < 4; ++k) {
            TPaintSegment& segment = Segments[k];
            segment.Kind = runs[k].Kind;
            segment.ClipStart = runs[k].ClipStart;
            segment.ClipEnd = runs[k].ClipEnd;
            const int low = std::max(ClipLow, segment.ClipStart);
            const int high = std::min(ClipHigh, segment.ClipEnd);
            int start = runs[k].Origin;
            // A cell enters only if its end, including its trailing line, passes the clip start.
            // For example, with the clip starting at 100, a cell at 60 of extent 30 with a 1-pixel
            // line ends at 91 and is skipped.
            for (int i = runs[k].First; i < runs[k].End && start < high; ++i) {
                const int extent = Axis.Extent(i);
                if (start + extent + Axis.LineWidth > low)
                    segment.Spans.push_back({i, start, extent});
                start += extent + Axis.LineWidth;
            }
        }
    };
    buildAxis(context.Cols, context.Layout.Horz, context.Clip.Left, context.Clip.Right);
    buildAxis(context.Rows, context.Layout.Vert, context.Clip.Top, context.Clip.Bottom);

    PaintOuterBands();

    using P = TPaintSegment;
    // The fixed corners come first, then the frozen and scrolled combinations, and the scrolled
    // body last.
    static constexpr std::pair<P::TKind, P::TKind> mainAreas[] = {
        {P::skFixed, P::skFixed},       {P::skFrozen, P::skFixed},     {P::skFixed, P::skFrozen},
        {P::skFrozen, P::skFrozen},     {P::skScrolled, P::skFixed},   {P::skScrolled, P::skFrozen},
        {P::skFixed, P::skScrolled},    {P::skFrozen, P::skScrolled},  {P::skScrolled, P::skScrolled},
    };
    static constexpr std::pair<P::TKind, P::TKind> contraAreas[] = {
        {P::skFixed, P::skContra},   {P::skFrozen, P::skContra},   {P::skScrolled, P::skContra},
        {P::skContra, P::skFixed},   {P::skContra, P::skFrozen},   {P::skContra, P::skScrolled},
        {P::skContra, P::skContra},
    };
    // The line pass is skipped when neither axis has line width.
    const bool lines = context.Layout.Horz.LineWidth > 0 || context.Layout.Vert.LineWidth > 0;
    // Each area in the clip is painted clipped to itself: first the lines of all, then the cells.
    auto paintAreas = [&](const auto& Areas) {
        using TAreaPainter = void (TCustomGridEh::*)(TPaintContext&, const TPaintSegment&, const TPaintSegment&);
        auto paintEach = [&](TAreaPainter PaintArea) {
            for (const auto& [colKind, rowKind] : Areas) {
                const TPaintSegment& cols = context.Cols[colKind];
                const TPaintSegment& rows = context.Rows[rowKind];
                const TRect area = Rect(cols.ClipStart, rows.ClipStart, cols.ClipEnd, rows.ClipEnd);
                if (cols.Empty() || rows.Empty() || area.Intersected(context.Clip).IsEmpty())
                    continue;
                // Each area is clipped to itself, so cells and lines cannot spill into a
                // neighbouring area.
                const TClipGuard clip(canvas, area);
                (this->*PaintArea)(context, cols, rows);
            }
        };
        if (lines)
            paintEach(&TCustomGridEh::PaintAreaLines);
        paintEach(&TCustomGridEh::PaintAreaCells);
    };
    paintAreas(mainAreas);

    // In row select the focus rectangle surrounds the whole selection once, instead of one per
    // cell. A selection of a single row goes through the CellFocusRect hook.
    if (FDefaultDrawing && FOptions.Contains(goRowSelect) && context.Focused && !ComponentState().Contains(TComponentStateFlag::csDesigning))
        if (const TRect selection = VisibleRangeRectInLayout(context.Selection, context.Layout, false); !selection.IsEmpty())
            canvas.DrawFocusRect(context.Selection.Top == context.Selection.Bottom
                                     ? CellFocusRect(context.Selection.Left, context.Selection.Top, selection)
                                     : selection);
    // The empty space is filled after the main areas and before the extended vertical lines, which
    // are drawn over it.
    FillEmptySpace(context.Layout);
    if (FOptions.Contains(goExtendVertLines) && FOptions.Contains(goVertLine))
        DrawVertLines(context.Layout, context.Layout.Vert.DrawnEdge, context.Layout.Vert.ScrollLimit);
    // Contra areas are painted last.
    paintAreas(contraAreas);
}

void TCustomGridEh::PaintAreaLines(TPaintContext& Context, const TPaintSegment& Cols, const TPaintSegment& Rows)
{
    TCanvas& canvas = *Canvas();
    // An area touching a fixed run on either axis uses the fixed colour and the fixed-line
    // options.
    const bool fixedArea = Cols.Kind == TPaintSegment::skFixed || Rows.Kind == TPaintSegment::skFixed;
    const TColor background = fixedArea ? FFixedColor : Color();
    const TGridLineColorsEh& colors = *GridLineColors();
    // The line colour is asked once per area, from its first cell.
    const TColor lineColor = colors.CellLineColor(Cols.Spans.front().Index, Rows.Spans.front().Index);
    const bool vertOn = FOptions.Contains(fixedArea ? goFixedVertLine : goVertLine);
    const bool horzOn = FOptions.Contains(fixedArea ? goFixedHorzLine : goHorzLine);
    const int vertWidth = Context.Layout.Horz.LineWidth;
    const int horzWidth = Context.Layout.Vert.LineWidth;
    // A line is centred in its slot; a width of 3 puts it 1 pixel past the cell's edge.
    const int vertCentre = vertWidth / 2;
    const int horzCentre = horzWidth / 2;

    // The colour a line starts with before the cell is asked: separators of frozen and contra
    // cells take their border colours.
    auto vertColor = [&](int ACol) {
        if (!vertOn)
            return background;
        // The line after the last frozen column takes the frozen border colour. A contra column's
        // trailing line takes the colour of the next contra column's border.
        if (Cols.Kind == TPaintSegment::skFrozen && ACol == FFixedCols - 1)
            return colors.FrozenColBorderColor(ACol);
        if (Cols.Kind == TPaintSegment::skContra && ACol + 1 < TotalColCount())
            return colors.ContraColBorderColor(ACol + 1);
        return lineColor;
    };
    auto horzColor = [&](int ARow) {
        if (!horzOn)
            return background;
        if (Rows.Kind == TPaintSegment::skFrozen && ARow == FFixedRows - 1)
            return colors.FrozenRowBorderColor(ARow);
        if (Rows.Kind == TPaintSegment::skContra && ARow + 1 < TotalRowCount())
            return colors.ContraRowBorderColor(ARow + 1);
        return lineColor;
    };
    // The color is passed in as a starting value, so that QueryCellLines can keep or change it.
    auto ask = [this](int ACol, int ARow, TColor& Color, bool& Extend, TGridCellLineKindEh Kind) {
        bool draw = false;
        Extend = false;
        QueryCellLines(ACol, ARow, Extend, Color, draw, Kind);
        return draw;
    };

    for (const auto& row : Rows.Spans) {
        const int bottom = row.Start + row.Extent;
        for (const auto& col : Cols.Spans) {
            const int right = col.Start + col.Extent;
            bool extend = false;
            if (vertWidth > 0) {
                TColor color = vertColor(col.Index);
                // Lines are collected into FLinesCache and flushed once per area. An extended line
                // also covers the crossing slot of the other axis, at least 1 pixel.
                if (ask(col.Index, row.Index, color, extend, TGridCellLineKindEh::glkRightLine))
                    FLinesCache.AddLine(color, right + vertCentre, row.Start, right + vertCentre,
                                        bottom + (extend ? std::max(horzWidth, 1) : 0));
                // The first contra column hangs from a line of its own on its leading side.
                if (Cols.Kind == TPaintSegment::skContra && col.Index == FColCount) {
                    color = vertOn ? colors.ContraColBorderColor(col.Index) : background;
                    // This is the slot just before the contra column, which starts LineWidth past
                    // ContraStart.
                    const int x = col.Start - vertWidth + vertCentre;
                    if (ask(col.Index, row.Index, color, extend, TGridCellLineKindEh::glkLeftLine))
                        FLinesCache.AddLine(color, x, row.Start, x, bottom + (extend ? std::max(horzWidth, 1) : 0));
                }
            }
            if (horzWidth > 0) {
                TColor color = horzColor(row.Index);
                if (ask(col.Index, row.Index, color, extend, TGridCellLineKindEh::glkBottomLine))
                    FLinesCache.AddLine(color, col.Start, bottom + horzCentre,
                                        right + (extend ? std::max(vertWidth, 1) : 0), bottom + horzCentre);
                if (Rows.Kind == TPaintSegment::skContra && row.Index == FRowCount) {
                    color = horzOn ? colors.ContraRowBorderColor(row.Index) : background;
                    const int y = row.Start - horzWidth + horzCentre;
                    if (ask(col.Index, row.Index, color, extend, TGridCellLineKindEh::glkTopLine))
                        FLinesCache.AddLine(color, col.Start, y, right + (extend ? std::max(vertWidth, 1) : 0), y);
                }
            }
        }
    }
    FLinesCache.Flush(*this, canvas);
}

TGridDrawState TCustomGridEh::CellDrawState(const TPaintContext& Context, int ACol, int ARow, bool FixedArea) const
{
    TGridDrawState state;
    if (FixedArea)
        state.Include(gdFixed);
    if (ACol == FHoverCell.X && ARow == FHoverCell.Y)
        state.Include(gdHotTrack);
    // In row select, every column from the frozen ones onward belongs to the current row. For
    // example, 3 fixed and 1 frozen give columns 2 and up.
    const bool currentRowCell = FOptions.Contains(goRowSelect) ? ACol >= FFixedCols - FFrozenFixedCols : ACol == FCurrent.X;
    if (ARow == FCurrent.Y && currentRowCell) {
        state.Include(gdCurrent);
        if (Context.Focused)
            state.Include(gdFocused);
    }
    const TGridCellRangeEh& selection = Context.Selection;
    if (ACol >= selection.Left && ACol <= selection.Right && ARow >= selection.Top && ARow <= selection.Bottom)
        state.Include(gdSelected);
    return state;
}

void TCustomGridEh::PaintAreaCells(TPaintContext& Context, const TPaintSegment& Cols, const TPaintSegment& Rows)
{
    TCanvas& canvas = *Canvas();
    const bool fixedArea = Cols.Kind == TPaintSegment::skFixed || Rows.Kind == TPaintSegment::skFixed;
    const bool contraArea = Cols.Kind == TPaintSegment::skContra || Rows.Kind == TPaintSegment::skContra;
    const TColor background = fixedArea ? FFixedColor : Color();
    const int vertWidth = Context.Layout.Horz.LineWidth;
    const int horzWidth = Context.Layout.Vert.LineWidth;
    const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
    const bool fixedEdges = FDefaultDrawing && fixedArea && Ctl3D() && FOptions.Intersects(goFixedVertLine | goFixedHorzLine);
    const unsigned leadingSides = (FOptions.Contains(goFixedVertLine) ? BF_LEFT : 0u) | (FOptions.Contains(goFixedHorzLine) ? BF_TOP : 0u);
    const unsigned trailingSides = (FOptions.Contains(goFixedVertLine) ? BF_RIGHT : 0u) | (FOptions.Contains(goFixedHorzLine) ? BF_BOTTOM : 0u);
    const bool focusRects = FDefaultDrawing && !designing && !FOptions.Contains(goRowSelect) &&
                            !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor));
    const bool editorOpen = FInplaceEdit != nullptr && FEditorMode;

    for (const auto& row : Rows.Spans) {
        if (row.Extent <= 0)
            continue;
        for (const auto& col : Cols.Spans) {
            if (col.Extent <= 0)
                continue;
            // The contra cell under an open editor is left unpainted.
            if (contraArea && editorOpen && col.Index == FEditorCell.X && row.Index == FEditorCell.Y)
                continue;
            TRect rect = Rect(col.Start, row.Start, col.Start + col.Extent, row.Start + row.Extent);
            // A cell takes over the place of its own lines that are not drawn.
            bool extend = false;
            bool draw = false;
            TColor color = 0;
            // The same extend and color variables serve both queries. draw is reset so that the
            // second query starts false.
            if (vertWidth > 0) {
                QueryCellLines(col.Index, row.Index, extend, color, draw, TGridCellLineKindEh::glkRightLine);
                if (!draw)
                    rect.Right += vertWidth;
            }
            if (horzWidth > 0) {
                draw = false;
                QueryCellLines(col.Index, row.Index, extend, color, draw, TGridCellLineKindEh::glkBottomLine);
                if (!draw)
                    rect.Bottom += horzWidth;
            }
            // Cells outside the canvas's visible region are skipped before any drawing.
            if (!canvas.RectVisible(rect))
                continue;
            const TGridDrawState state = CellDrawState(Context, col.Index, row.Index, fixedArea);
            if (FDefaultDrawing) {
                // A selected cell is highlighted unless it is the focused cell. The focused cell
                // is also highlighted with goDrawFocusSelected or goRowSelect.
                const bool highlight = state.Contains(gdSelected) &&
                                       (!state.Contains(gdFocused) || FOptions.Intersects(goDrawFocusSelected | goRowSelect));
                canvas.Brush()->SetColor(highlight ? clHighlight : background);
                UseCellFont(canvas, Font());
                canvas.Font()->SetColor(highlight ? clHighlightText : Font()->Color());
                canvas.FillRect(rect);
            }
            // PaintCell paints over the default background, when one is drawn.
            PaintCell(col.Index, row.Index, state, rect);
            if (fixedEdges && state.Contains(gdFixed))
                DrawFixedCellEdges(rect, leadingSides, trailingSides, FixedCellPressed(col.Index, row.Index));
            // Per-cell focus rectangles are left out in row select, which draws its own in
            // PaintGrid, and while editing with the editor always shown.
            if (focusRects && state.Contains(gdFocused))
                canvas.DrawFocusRect(CellFocusRect(col.Index, row.Index, rect));
        }
    }
}

void TCustomGridEh::FillEmptySpace(const TGridLayoutEh& Layout)
{
    const TGridAxisLayoutEh& horz = Layout.Horz;
    const TGridAxisLayoutEh& vert = Layout.Vert;
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    // The fill stops before contra cells where there are any.
    const int right = horz.ContraCellCount > 0 ? horz.ContraStart : horz.UsableEnd;
    const int bottom = vert.ContraCellCount > 0 ? vert.ContraStart : vert.UsableEnd;
    // The first fill covers the area right of the drawn columns at full height. The second covers
    // the area below the drawn rows. Their overlap at the corner is filled twice.
    canvas.FillRect(Rect(horz.DrawnEdge, vert.NearBand, right, vert.UsableEnd));
    canvas.FillRect(Rect(horz.NearBand, vert.DrawnEdge, horz.UsableEnd, bottom));
}

void TCustomGridEh::DrawVertLines(const TGridLayoutEh& Layout, int FromY, int ToY)
{
    const TGridAxisLayoutEh& horz = Layout.Horz;
    if (ToY <= FromY || horz.LineWidth <= 0)
        return;
    TCanvas& canvas = *Canvas();
    const TGridLineColorsEh& colors = *GridLineColors();
    const TColor dark = colors.DarkLineColor();
    const TColor bright = colors.BrightLineColor();
    // Each line is one pixel wide and fades vertically from the line colour to the grid colour.
    auto fade = [&](int X, TColor LineColor) {
        canvas.GradientFill(Rect(X, FromY, X + 1, ToY), LineColor, Color(), GRADIENT_FILL_RECT_V);
    };
    const int fixedEnd = FFixedCols - FFrozenFixedCols;
    int x = horz.NearBand;
    for (int i = 0; i < FFixedCols; ++i) {
        x += ColWidthAt(i);
        // Purely fixed columns and the last fixed column get the dark line; frozen columns get the
        // bright line.
        fade(x, i < fixedEnd || i == FFixedCols - 1 ? dark : bright);
        x += horz.LineWidth;
    }
    x = horz.ScrolledOrigin;
    for (int i = horz.FirstScrolledCell; i < FColCount; ++i) {
        x += ColWidthAt(i);
        // Scrolled lines stop at the scroll limit and are drawn only past the fixed boundary.
        if (x >= horz.ScrollLimit)
            break;
        if (x >= horz.FixedBoundary)
            fade(x, bright);
        x += horz.LineWidth;
    }
    if (FContraColCount == 0)
        return;
    // The contra part opens with a dark leading line; every contra column except the last then
    // gets a bright trailing line.
    x = horz.ContraStart;
    fade(x, dark);
    x += horz.LineWidth;
    for (int i = FColCount; i < TotalColCount() - 1; ++i) {
        x += ColWidthAt(i);
        fade(x, bright);
        x += horz.LineWidth;
    }
}

void TCustomGridEh::DrawFixedCellEdges(const TRect& ARect, unsigned LeadingSides, unsigned TrailingSides, bool Down)
{
    TCanvas& canvas = *Canvas();
    TRect rect = ARect;
    if (FFlat) {
        // The flat look draws plain lines of the brush colour, only on the sides asked for.
        const unsigned sides = LeadingSides | TrailingSides;
        if (sides & BF_LEFT)
            canvas.FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
        if (sides & BF_TOP)
            canvas.FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
        if (sides & BF_RIGHT)
            canvas.FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
        if (sides & BF_BOTTOM)
            canvas.FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
        return;
    }
    // Pressed cells get a sunken edge, the others a raised edge.
    const unsigned edge = Down ? BDR_SUNKENINNER : BDR_RAISEDINNER;
    // All four sides are drawn in one call. Otherwise the trailing sides are drawn before the
    // leading ones.
    if ((LeadingSides | TrailingSides) == BF_RECT) {
        canvas.DrawEdge(rect, edge, BF_RECT);
        return;
    }
    if (TrailingSides != 0)
        canvas.DrawEdge(rect, edge, TrailingSides);
    if (LeadingSides != 0)
        canvas.DrawEdge(rect, edge, LeadingSides);
}

void TCustomGridEh::PaintOuterBands()
{
    // Only the sides for which AreaRect reports a band are painted.
    for (auto kind : {TGridOutBoundaryDataEh::oakTop, TGridOutBoundaryDataEh::oakLeft, TGridOutBoundaryDataEh::oakBottom,
                      TGridOutBoundaryDataEh::oakRight}) {
        TRect band;
        if (FOutBoundary->AreaRect(band, kind))
            PaintOuterBand(band);
    }
}

void TCustomGridEh::PaintOuterBand(const TRect& ARect)
{
    Canvas()->Brush()->SetColor(FFixedColor);
    Canvas()->FillRect(ARect);
}

void TCustomGridEh::QueryCellLines(int, int, bool& ExtendLine, TColor&, bool& DrawLine, TGridCellLineKindEh LineKind)
{
    // Vertical lines follow goVertLine and extend across junctions when horizontal lines are on;
    // horizontal lines follow goHorzLine and goVertLine the same way.
    const bool vertical =
        LineKind == TGridCellLineKindEh::glkLeftLine || LineKind == TGridCellLineKindEh::glkRightLine;
    DrawLine = FOptions.Contains(vertical ? goVertLine : goHorzLine);
    ExtendLine = FOptions.Contains(vertical ? goHorzLine : goVertLine);
}
