// The exporters' walk over the grid's selection, the cells as the grid shows them, and the footer
// sums and counts over the exported records.
#include "datagrid/DBGridEhImpExp.h"

#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/FieldTypes.h"
#include "platform/data/TypedFields.h"

#include <cmath>

namespace {

// Keeps the dataset's controls disabled and its current record for the life of the guard.
class TViewGuard {
public:
    // Controls are disabled so that moving through records during an export does not repaint the
    // grid. A bookmark is taken only when there are records, because an empty dataset has no
    // current record to return to.
    explicit TViewGuard(TDataSet* DataSet) : FDataSet(DataSet)
    {
        FDataSet->DisableControls();
        if (!FDataSet->IsEmpty())
            FBookmark = FDataSet->Bookmark();
    }
    // The saved record is restored only if it still exists. Any failure to move there is swallowed
    // so that EnableControls always runs; otherwise the dataset's controls would stay disabled
    // after an export.
    ~TViewGuard()
    {
        try {
            if (!FBookmark.isEmpty() && FDataSet->BookmarkValid(FBookmark))
                FDataSet->SetBookmark(FBookmark);
        } catch (const Exception&) {
            // The record could not be returned to (a pending edit refused to post): stay.
        }
        FDataSet->EnableControls();
    }
    // A copy would call EnableControls a second time for a single DisableControls.
    TViewGuard(const TViewGuard&) = delete;
    TViewGuard& operator=(const TViewGuard&) = delete;

private:
    TDataSet* FDataSet;
    TBookmark FBookmark;
};

// True only when a master source is set, has a dataset, and that dataset holds at least one
// record.
bool DataSetHasMasterRecords(const TDataSet* DataSet)
{
    const TDataSource* master = DataSet->MasterSource();
    return master != nullptr && master->DataSet() != nullptr && !master->DataSet()->IsEmpty();
}

// Non-numeric fields give an empty format, so callers treat "not numeric" and "no format" the same
// way.
String NumericDisplayFormat(const TField* Field)
{
    const auto* numeric = dynamic_cast<const TNumericField*>(Field);
    return numeric != nullptr ? numeric->DisplayFormat() : String();
}

}  // namespace

TDataSet* TDBGridEhExport::DataSet() const
{
    return FGrid->DataLink()->DataSet();
}

// Rebuilds FColumns for one selection kind. Every later step indexes cells and footer values by a
// position in this list.
void TDBGridEhExport::CollectColumns(TDBGridEhSelectionType Kind)
{
    FColumns.Clear();
    TDBGridEhSelection* selection = FGrid->Selection();
    switch (Kind) {
    // Record selections and whole-grid exports take all visible columns, in display order.
    case TDBGridEhSelectionType::gstRecordBookmarks:
    case TDBGridEhSelectionType::gstAll:
        for (int i = 0; i < FGrid->VisibleColumns()->Count(); ++i)
            FColumns.Add(FGrid->VisibleColumns()->ColumnAt(i));
        break;
    case TDBGridEhSelectionType::gstRectangle: {
        // The rectangle's column range is clamped to the grid, and hidden columns are skipped. For
        // example, left = -1 and right = 3 with column 2 hidden gives columns 0, 1 and 3.
        const int left = selection->Rect()->LeftColIndex();
        const int right = selection->Rect()->RightColIndex();
        for (int i = std::max(left, 0); i <= right && i < FGrid->Columns()->Count(); ++i)
            if (FGrid->Columns()->ColumnAt(i)->Visible())
                FColumns.Add(FGrid->Columns()->ColumnAt(i));
        break;
    }
    case TDBGridEhSelectionType::gstColumns:
        // Column selections keep the selection's own order and do not check visibility.
        for (int i = 0; i < selection->Columns()->Count(); ++i)
            FColumns.Add(selection->Columns()->ColumnAt(i));
        break;
    case TDBGridEhSelectionType::gstNon:
        // With no selection, only the focused column is used, or none if there is no focused
        // column.
        if (TColumnEh* focused = FGrid->FocusedColumn())
            FColumns.Add(focused);
        break;
    }
}

void TDBGridEhExport::EmitSelection(TStream& Stream, bool WholeGrid) { EmitSelections(FGrid, {{this, &Stream}}, WholeGrid); }

// Lets several exporters share one pass over the records. Nothing is written when there is no
// active dataset or no target.
void TDBGridEhExport::EmitSelections(TCustomDBGridEh* Grid, const std::vector<TTarget>& Targets, bool WholeGrid)
{
    TDataSet* dataSet = Grid->DataSource() != nullptr ? Grid->DataSource()->DataSet() : nullptr;
    if (dataSet == nullptr || !dataSet->Active() || Targets.empty())
        return;
    // WholeGrid overrides whatever the grid has selected.
    const TDBGridEhSelectionType kind =
        WholeGrid ? TDBGridEhSelectionType::gstAll : Grid->Selection()->SelectionType();
    // A detail dataset's focused cell is not exported (kept as the grid has always done).
    if (kind == TDBGridEhSelectionType::gstNon && DataSetHasMasterRecords(dataSet))
        return;
    // The guard is declared before any output and lives to the end of the function. The record
    // moves stay invisible until every suffix is written, and then the current record is restored.
    TViewGuard guard(dataSet);
    // One cell buffer serves all targets. The first exporter to ask fills it for the current
    // record, and the others reuse it by position.
    TRecordCells cells;
    for (const TTarget& target : Targets)
        target.Export->BeginExport(*target.Stream, kind, &cells);
    // Every export sums the same records: the first sums them for all.
    TDBGridEhExport& first = *Targets.front().Export;
    // Filled is cleared for each record so that its display texts are computed anew. The footer
    // sums are taken once, by the first exporter, after the rows are written.
    first.WalkRecords(kind, [&] {
        cells.Filled = false;
        for (const TTarget& target : Targets)
            target.Export->EmitRecordRow(target.Export->FColumns);
        first.AccumulateFooterValues();
    });
    // Zero footer rows for a single focused cell, matching the size that BeginExport gave
    // FFooterValues.
    const int footerRows = kind == TDBGridEhSelectionType::gstNon ? 0 : Grid->FooterRowCount();
    for (const TTarget& target : Targets) {
        TDBGridEhExport& exporter = *target.Export;
        // Every exporter writes the first exporter's totals, since all of them walked the same
        // records.
        exporter.FFooterValues = first.FFooterValues;
        for (int footer = 0; footer < footerRows; ++footer)
            exporter.EmitFooterRow(exporter.FColumns, footer);
        exporter.EmitSuffix();
        // The pointer refers to the local cell buffer, which ends with this call.
        exporter.FRecordCells = nullptr;
    }
}

// Columns are collected before the footer values are sized, because the size is footer rows times
// columns. For example, 2 footer rows and 3 columns give 6 zeroed slots, stored footer row by
// footer row.
void TDBGridEhExport::BeginExport(TStream& Stream, TDBGridEhSelectionType Kind, TRecordCells* Cells)
{
    FStream = &Stream;
    FKind = Kind;
    FRecordCells = Cells;
    CollectColumns(Kind);
    const int footerRows = Kind == TDBGridEhSelectionType::gstNon ? 0 : FGrid->FooterRowCount();
    FFooterValues.assign(static_cast<std::size_t>(footerRows) * static_cast<std::size_t>(FColumns.Count()), 0);
    EmitPrefix();
    // A title row is written only when the grid shows titles, and never for a single focused cell.
    if (FGrid->Options().Contains(dgTitles) && Kind != TDBGridEhSelectionType::gstNon)
        EmitTitleRow(FColumns);
}

// Calls Visit with the dataset positioned on each record of the selection in turn. Done is checked
// before each visit so a caller can stop early.
void WalkSelectedRecords(TCustomDBGridEh* Grid, TDBGridEhSelectionType Kind, const std::function<void()>& Visit,
                         const std::function<bool()>& Done)
{
    TDataSet* dataSet = Grid->DataLink()->DataSet();
    switch (Kind) {
    case TDBGridEhSelectionType::gstRecordBookmarks: {
        TBookmarkListEh* rows = Grid->SelectedRows();
        // Bookmarks are visited in the list's order, not the dataset's.
        for (int i = 0; i < rows->ItemCount() && !Done(); ++i) {
            // A selected record deleted since is passed over.
            if (!dataSet->BookmarkValid(rows->BookmarkAt(i)))
                continue;
            dataSet->SetBookmark(rows->BookmarkAt(i));
            Visit();
        }
        break;
    }
    case TDBGridEhSelectionType::gstRectangle: {
        TDBGridEhSelectionRect* rect = Grid->Selection()->Rect();
        // The walk runs from the top row forward and stops after visiting the bottom row. Because
        // the comparison comes after Visit, the bottom row is included. If the bottom row is never
        // met, the walk continues to the end of the dataset.
        const TBookmark bottom = rect->BottomRowBookmark();
        dataSet->SetBookmark(rect->TopRowBookmark());
        while (!dataSet->Eof() && !Done()) {
            Visit();
            if (dataSet->CompareBookmarks(dataSet->Bookmark(), bottom) == 0)
                break;
            dataSet->Next();
        }
        break;
    }
    case TDBGridEhSelectionType::gstColumns:
    case TDBGridEhSelectionType::gstAll:
        // Whole-dataset kinds visit every record from First until Eof.
        for (dataSet->First(); !dataSet->Eof() && !Done(); dataSet->Next())
            Visit();
        break;
    case TDBGridEhSelectionType::gstNon: break;
    }
}

void TDBGridEhExport::WalkRecords(TDBGridEhSelectionType Kind, const std::function<void()>& EmitRecord)
{
    if (Kind != TDBGridEhSelectionType::gstNon) {
        // Columns and the whole grid export every record, from the first to the last.
        const bool whole = Kind == TDBGridEhSelectionType::gstColumns || Kind == TDBGridEhSelectionType::gstAll;
        // The walk object receives the dataset only for the whole-dataset kinds and lives for the
        // whole walk.
        const TWholeWalk walk(whole ? DataSet() : nullptr);
        // Done always returns false, so every selected record is visited.
        WalkSelectedRecords(FGrid, Kind, EmitRecord, [] { return false; });
        return;
    }
    // No footers: the current record alone.
    if (!DataSet()->IsEmpty())
        EmitRecord();
}

void TDBGridEhExport::ExportToFile(const String& FileName, bool WholeGrid)
{
    // fmCreate creates the file or empties an existing one. The file is closed when the stream
    // leaves scope, after the export.
    TFileStream file(FileName, fmCreate);
    EmitSelection(file, WholeGrid);
}

void TDBGridEhExport::EmitTitleRow(const TColumnsEhList&) {}

// Cell i belongs to column i of FColumns, so Columns must be no longer than FColumns.
void TDBGridEhExport::EmitRecordRow(const TColumnsEhList& Columns)
{
    const std::vector<TExportCellEh>& cells = RecordCells();
    for (int i = 0; i < Columns.Count(); ++i)
        EmitDataCell(Columns.ColumnAt(i), cells[static_cast<std::size_t>(i)]);
}

// Fills the shared cells at most once per record. Fonts are only ever added and are held by
// unique_ptr, so each cell's Font pointer stays valid as the vector grows and across records.
const std::vector<TExportCellEh>& TDBGridEhExport::RecordCells()
{
    TRecordCells& record = *FRecordCells;
    if (record.Filled)
        return record.Cells;
    const auto count = static_cast<std::size_t>(FColumns.Count());
    record.Cells.resize(count);
    while (record.Fonts.size() < count)
        record.Fonts.push_back(std::make_unique<TFont>());
    for (std::size_t i = 0; i < count; ++i) {
        TColumnEh* column = FColumns.ColumnAt(static_cast<int>(i));
        TExportCellEh& cell = record.Cells[i];
        cell.Font = record.Fonts[i].get();
        // When any cell-params handler is set, the handlers decide font, colour, alignment and
        // text for every record.
        if (FGrid->OnGetCellParams || column->OnGetCellParams()) {
            TakeHandledCellParams(column, cell);
            continue;
        }
        // Otherwise the column's font, colour and alignment are copied only for the first record,
        // since they do not vary by record; later records refresh only the text.
        if (!record.LooksTaken) {
            cell.Font->Assign(column->Font());
            cell.Background = column->Color();
            cell.Alignment = column->Alignment();
        }
        cell.Text = column->ComputeDisplayText();
    }
    record.LooksTaken = true;
    record.Filled = true;
    return record.Cells;
}

void TDBGridEhExport::TakeHandledCellParams(TColumnEh* Column, TExportCellEh& Cell)
{
    // The grid's handler runs first and the column's handler second. The background is saved
    // between the two calls, so the column handler's change to it is dropped.
    TColCellParamsEh params;
    Column->InitCellParams(&params);
    FGrid->RaiseGetCellParams(Column, params.Font(), params.Background, params.State);
    // The background is the grid's handler's to choose; the column's may change all else.
    const TColor background = params.Background;
    Column->FireGetCellParams(false, &params);
    Cell.Font->Assign(params.Font());
    Cell.Background = background;
    Cell.Alignment = params.Alignment;
    Cell.Text = params.Text;
}

void TDBGridEhExport::EmitDataCell(TColumnEh*, const TExportCellEh&) {}

// One font, FCellFont, serves every footer cell and is reassigned for each, so EmitFooterCell must
// use it before the next cell. Sums and counts come from the exporter's own totals over the
// exported records; other value types come from the grid's footer text. The footer-params handler
// runs last and may change any of them.
void TDBGridEhExport::EmitFooterRow(const TColumnsEhList& Columns, int FooterNo)
{
    for (int i = 0; i < Columns.Count(); ++i) {
        TColumnEh* column = Columns.ColumnAt(i);
        TColumnFooterEh* footer = column->FooterForRow(FooterNo);
        FCellFont.Assign(footer->Font());
        TExportCellEh cell;
        cell.Font = &FCellFont;
        cell.Background = footer->Color();
        cell.Alignment = footer->Alignment();
        const TFooterValueType type = footer->ValueType();
        if (type == TFooterValueType::fvtSum || type == TFooterValueType::fvtCount)
            cell.Text = FooterValueText(FooterNo, i);
        else
            FGrid->ComputeFooterText(FooterNo, column, cell.Text);
        FGrid->RaiseGetFooterParams(column->Index(), FooterNo, column, &FCellFont, cell.Background, cell.Alignment,
                                    TGridDrawState(), cell.Text);
        EmitFooterCell(i, FooterNo, cell, column);
    }
}

void TDBGridEhExport::EmitFooterCell(int, int, const TExportCellEh&, TColumnEh*) {}

TField* TDBGridEhExport::FooterField(int FooterNo, int ColumnIndex) const
{
    TColumnEh* column = FColumns.ColumnAt(ColumnIndex);
    const TColumnFooterEh* footer = column->FooterForRow(FooterNo);
    // The footer's own field name wins, and the column's field name is the fallback. The result is
    // null when the dataset has no field of that name.
    const String name = footer->FieldName().isEmpty() ? column->FieldName() : footer->FieldName();
    return DataSet()->FindField(name);
}

// Totals are kept as integers in ten-thousandths. For example, a sum over 12.345 and 0.5 adds
// 123450 and 5000, giving 128450.
void TDBGridEhExport::AccumulateFooterValues()
{
    const int columns = FColumns.Count();
    if (columns == 0)
        return;
    // The number of footer rows is recovered from the size that BeginExport set. Returning early
    // on zero columns avoids dividing by zero.
    const int footerRows = static_cast<int>(FFooterValues.size()) / columns;
    for (int footer = 0; footer < footerRows; ++footer)
        for (int i = 0; i < columns; ++i) {
            const TField* field = FooterField(footer, i);
            if (field == nullptr)
                continue;
            std::int64_t& value = FFooterValues[static_cast<std::size_t>(footer * columns + i)];
            switch (FColumns.ColumnAt(i)->FooterForRow(footer)->ValueType()) {
            case TFooterValueType::fvtSum:
                if (!field->IsNull())
                    value += std::llround(field->AsFloat() * 10000.0);
                break;
            case TFooterValueType::fvtCount:
                // A count adds one unit per record, nulls included, but only when the footer's
                // field exists.
                value += 10000;
                break;
            default:
                break;
            }
        }
}

String TDBGridEhExport::FooterValueText(int FooterNo, int ColumnIndex) const
{
    const std::int64_t units = FFooterValues[static_cast<std::size_t>(FooterNo * FColumns.Count() + ColumnIndex)];
    // The raw ten-thousandths become a Currency. For example, 3 counted records hold 30000, which
    // reads back as 3.
    const Currency value = Currency::FromRaw(units);
    if (FColumns.ColumnAt(ColumnIndex)->FooterForRow(FooterNo)->ValueType() == TFooterValueType::fvtCount)
        return FloatToStr(value.ToLongDouble());
    const TField* field = FooterField(FooterNo, ColumnIndex);
    if (field == nullptr)
        return String();
    const String format = NumericDisplayFormat(field);
    // 64-bit integers sum as the grid's own footer shows them.
    if (IsIntegerFieldType(field->DataType()))
        return format.isEmpty() ? IntToStr(std::llround(value.ToLongDouble())) : FormatFloat(format, value.ToLongDouble());
    switch (field->DataType()) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: {
        if (!format.isEmpty())
            return FormatFloat(format, value.ToLongDouble());
        const auto* floatField = dynamic_cast<const TFloatField*>(field);
        // A field that is not a TFloatField falls back to 15 digits of precision.
        const int precision = floatField != nullptr ? floatField->Precision() : 15;
        if (floatField != nullptr && floatField->Currency())
            return FloatToStrF(value.ToLongDouble(), TFloatFormat::ffCurrency, precision, FormatSettings().CurrencyDecimals);
        return FloatToStrF(value.ToLongDouble(), TFloatFormat::ffGeneral, precision, 0);
    }
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: {
        if (!format.isEmpty())
            return FormatCurr(format, value);
        const auto* bcdField = dynamic_cast<const TBCDField*>(field);
        if (bcdField != nullptr && bcdField->Currency())
            return CurrToStrF(value, TFloatFormat::ffCurrency, FormatSettings().CurrencyDecimals);
        return CurrToStrF(value, TFloatFormat::ffGeneral, 0);
    }
    default:
        // Other field types show no sum.
        return String();
    }
}
