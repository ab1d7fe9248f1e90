// The stock-in page's export of its whole list to an .xlsx file, at 10^4 and 10^5 records of the
// file, side by side in one run:
//  - app:    the page's export button as the clerk presses it, after "query all" (the save dialog
//            answered by a script, the progress window, each record read from the file through the
//            list's cursor and typed, the workbook saved; the desktop's opener is stood in for).
//            The list is queried again before each export, outside the time, so every export
//            reads its records from the file as the first one after a query does;
//  - raw:    plain sqlite3 reading the same records in the same order, and libxlsxwriter writing
//            the same cells: the title merged and centred, the field names, the records (numbers
//            as numbers, texts as texts, Null empty) and the page's footer totals;
//  - memory: libxlsxwriter writing the same cells from the records read into memory before the
//            time starts: the floor of the writing alone.
// The files are read back once and compared cell by cell with raw's; a difference is an error.
// On a busy machine run it with --benchmark_enable_random_interleaving=true --benchmark_repetitions=9,
// so that every side meets the same load; the ratios of the medians are printed at the end.
#include "../support/OprintData.h"

#include "app/OprDatabase.h"
#include "app/oprIndexes.h"
#include "app/orecord.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

// Stands for the desktop's program for .xlsx files: nothing is launched.
class TBenchDesktop : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl&) {}
};

namespace {

const int Sizes[] = {10'000, 100'000};

// Count issue records and as many stock-in records, with the application's tables and indexes.
String DataFolder(int Count)
{
    return OprintDataFolder(
        Count, "export", [](TADOConnection& Connection) { CreateOprTables(&Connection); },
        [Count](TADOConnection& Connection) {
            FillRuku(Connection.Database(), Count);
            CreateOprIndexes(Connection);
        });
}

String DatabaseFile(int Count) { return QDir(DataFolder(Count)).filePath(u"opr.mdb"_s); }

// --- app --------------------------------------------------------------------------------------

void App(benchmark::State& State, int Count)
{
    QDir::setCurrent(DataFolder(Count));
    MF1 = new TMF1(nullptr);
    TBenchDesktop Desktop;
    QDesktopServices::setUrlHandler(u"file"_s, &Desktop, "Open");
    QTemporaryDir Dir;
    const String File = Dir.filePath(u"app.xlsx"_s);
    for (auto _ : State) {
        State.PauseTiming();
        MF1->BitBtn6->Click();
        QFile::remove(File);
        TScriptedDialogs Dialogs;
        Dialogs.ChooseFile(File);
        State.ResumeTiming();
        MF1->BitBtn7->Click();
        State.PauseTiming();
        if (!QFile::exists(File))
            State.SkipWithError("the export wrote nothing");
        State.ResumeTiming();
    }
    QFile::copy(File, QDir(DataFolder(Count)).filePath(u"app.xlsx"_s));
    QDesktopServices::unsetUrlHandler(u"file"_s);
    delete MF1;
    MF1 = nullptr;
    State.SetItemsProcessed(State.iterations() * Count);
}

// --- raw and memory ---------------------------------------------------------------------------

// A date as the list shows it: the day alone at midnight, else the day and the time.
const char* DateText(const char* Stored, std::string& Buffer)
{
    Buffer = Stored;
    if (Buffer.size() == 19 && Buffer.compare(10, 9, " 00:00:00") == 0)
        Buffer.resize(10);
    return Buffer.c_str();
}

// A footer's sum as the grid's footer shows it and the sheet stores it, a number.
double FooterNumber(double Sum) { return std::round(Sum * 100) / 100; }

const char* const ListSql = "select * from ruku order by 日期 desc,id desc";

// The sheet both floors write with libxlsxwriter: the title merged and centred, the field names,
// the records (numbers as numbers, texts as texts, Null empty) and the page's footer totals.
class TRawSheet {
public:
    TRawSheet(const char* File, const std::vector<std::string>& Names)
        : FBook(workbook_new(File)), FSheet(workbook_add_worksheet(FBook, "物品入库明细表"))
    {
        lxw_format* Centre = nullptr;
        for (const std::uint8_t Align : {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT}) {
            lxw_format* Format = workbook_add_format(FBook);
            format_set_align(Format, Align);
            if (Align == LXW_ALIGN_CENTER)
                Centre = Format;
        }
        worksheet_merge_range(FSheet, 0, 1, 0, lxw_col_t(Names.size() - 1), "", Centre);
        worksheet_write_string(FSheet, 0, 1, "物品入库明细表", Centre);
        for (size_t C = 0; C < Names.size(); ++C)
            worksheet_write_string(FSheet, 1, lxw_col_t(C), Names[C].c_str(), nullptr);
    }

    void Number(int Column, double Value)
    {
        worksheet_write_number(FSheet, FRow, lxw_col_t(Column), Value, nullptr);
        FQuantity += Column == 4 ? Value : 0;
        FAmount += Column == 7 ? Value : 0;
    }
    void Text(int Column, const char* Text)
    {
        const int DateField = 11;
        if (*Text != '\0')
            worksheet_write_string(FSheet, FRow, lxw_col_t(Column), Column == DateField ? DateText(Text, FDate) : Text,
                                   nullptr);
    }
    void NextRow() { ++FRow; }

    // The footers under the records, then the file.
    bool Close()
    {
        worksheet_write_string(FSheet, FRow, 2, "总数量", nullptr);
        worksheet_write_number(FSheet, FRow, 4, FooterNumber(FQuantity), nullptr);
        worksheet_write_string(FSheet, FRow, 6, "总金额", nullptr);
        worksheet_write_number(FSheet, FRow, 7, FooterNumber(FAmount), nullptr);
        return workbook_close(FBook) == LXW_NO_ERROR;
    }

private:
    lxw_workbook* FBook;
    lxw_worksheet* FSheet;
    lxw_row_t FRow = 2;
    double FQuantity = 0, FAmount = 0;
    std::string FDate;
};

// The list's statement on Database, read-only.
class TRawList {
public:
    explicit TRawList(const char* Database)
    {
        sqlite3_open_v2(Database, &FDb, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(FDb, ListSql, -1, &FList, nullptr);
    }
    ~TRawList()
    {
        sqlite3_finalize(FList);
        sqlite3_close(FDb);
    }
    TRawList(const TRawList&) = delete;
    TRawList& operator=(const TRawList&) = delete;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> Names;
        for (int C = 0; C < sqlite3_column_count(FList); ++C)
            Names.emplace_back(sqlite3_column_name(FList, C));
        return Names;
    }
    sqlite3_stmt* Statement() const { return FList; }

private:
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FList = nullptr;
};

// raw: the records read from the file as they are written.
bool WriteRaw(const char* Database, const char* File)
{
    const TRawList List(Database);
    sqlite3_stmt* Records = List.Statement();
    TRawSheet Sheet(File, List.Names());
    const int Fields = sqlite3_column_count(Records);
    for (; sqlite3_step(Records) == SQLITE_ROW; Sheet.NextRow())
        for (int C = 0; C < Fields; ++C)
            switch (sqlite3_column_type(Records, C)) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: Sheet.Number(C, sqlite3_column_double(Records, C)); break;
            default: Sheet.Text(C, reinterpret_cast<const char*>(sqlite3_column_text(Records, C)));
            }
    return Sheet.Close();
}

void Raw(benchmark::State& State, int Count)
{
    const QByteArray Database = QFile::encodeName(DatabaseFile(Count));
    const QByteArray File = QFile::encodeName(QDir(DataFolder(Count)).filePath(u"raw.xlsx"_s));
    for (auto _ : State)
        if (!WriteRaw(Database.constData(), File.constData()))
            State.SkipWithError("the workbook could not be written");
    State.SetItemsProcessed(State.iterations() * Count);
}

// The records as read, held in memory: a number, a text or no value per field.
struct TMemoryCell {
    bool IsNumber = false;
    bool IsNull = true;
    double Number = 0;
    std::string Text;
};

struct TMemoryRecords {
    std::vector<std::string> Names;
    std::vector<std::vector<TMemoryCell>> Rows;
};

TMemoryRecords ReadRecords(const char* Database)
{
    const TRawList List(Database);
    sqlite3_stmt* Records = List.Statement();
    TMemoryRecords Read{List.Names(), {}};
    while (sqlite3_step(Records) == SQLITE_ROW) {
        std::vector<TMemoryCell>& Row = Read.Rows.emplace_back(Read.Names.size());
        for (int C = 0; C < int(Row.size()); ++C)
            switch (sqlite3_column_type(Records, C)) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: Row[size_t(C)] = {true, false, sqlite3_column_double(Records, C), {}}; break;
            default:
                Row[size_t(C)] = {false, false, 0, reinterpret_cast<const char*>(sqlite3_column_text(Records, C))};
            }
    }
    return Read;
}

// memory: the same cells written from the records read before.
bool WriteMemory(const TMemoryRecords& Records, const char* File)
{
    TRawSheet Sheet(File, Records.Names);
    for (const std::vector<TMemoryCell>& Row : Records.Rows) {
        for (int C = 0; C < int(Row.size()); ++C) {
            const TMemoryCell& Cell = Row[size_t(C)];
            if (Cell.IsNull)
                continue;
            if (Cell.IsNumber)
                Sheet.Number(C, Cell.Number);
            else
                Sheet.Text(C, Cell.Text.c_str());
        }
        Sheet.NextRow();
    }
    return Sheet.Close();
}

void Memory(benchmark::State& State, int Count)
{
    const TMemoryRecords Records = ReadRecords(QFile::encodeName(DatabaseFile(Count)).constData());
    const QByteArray File = QFile::encodeName(QDir(DataFolder(Count)).filePath(u"memory.xlsx"_s));
    for (auto _ : State)
        if (!WriteMemory(Records, File.constData()))
            State.SkipWithError("the workbook could not be written");
    State.SetItemsProcessed(State.iterations() * Count);
}

// --- the files compared -------------------------------------------------------------------------

// Every cell of the sheet with its type, value and alignment, the merged areas and the columns'
// widths and number formats, as a spreadsheet library of its own reads them (openpyxl).
String SheetDump(const String& File)
{
    QProcess Reader;
    Reader.start(u"/usr/bin/python3"_s, {u"-c"_s, uR"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(sheet.title, sorted(str(r) for r in sheet.merged_cells.ranges))
print(sorted((k, d.width) for k, d in sheet.column_dimensions.items()))
for row in sheet.iter_rows():
    for c in row:
        if c.value is not None or c.alignment.horizontal:
            print(c.coordinate, type(c.value).__name__, repr(c.value), c.number_format, c.alignment.horizontal)
)"_s, File});
    Reader.waitForFinished(600'000);
    return Reader.exitCode() == 0 ? String::fromUtf8(Reader.readAllStandardOutput()) : String();
}

// Runs after every side at Count: the files app and memory last wrote hold raw's cells.
void SameCells(benchmark::State& State, int Count)
{
    const QDir Folder(DataFolder(Count));
    const String Raw = SheetDump(Folder.filePath(u"raw.xlsx"_s));
    const QStringList Sides{u"app"_s, u"memory"_s};
    QStringList Dumps;
    for (const String& Side : Sides)
        Dumps << SheetDump(Folder.filePath(Side + u".xlsx"_s));
    for (auto _ : State) {
    }
    for (int S = 0; S < Sides.size(); ++S) {
        if (!Dumps[S].isEmpty() && Dumps[S] == Raw)
            continue;
        const QStringList D = Dumps[S].split(u'\n'), R = Raw.split(u'\n');
        for (int I = 0; I < std::min(D.size(), R.size()); ++I)
            if (D[I] != R[I]) {
                std::fprintf(stderr, "%s: %s\nraw: %s\n", qPrintable(Sides[S]), qPrintable(D[I]), qPrintable(R[I]));
                break;
            }
        State.SkipWithError("the files differ");
    }
}

// Keeps each benchmark's median (or only) real time, then prints the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs)
            if (!R.error_occurred && (R.aggregate_name.empty() || R.aggregate_name == "median"))
                FMs[R.run_name.function_name] = R.GetAdjustedRealTime();
    }

    void PrintRatios() const
    {
        for (int Count : Sizes) {
            const std::string Key = "export/" + std::to_string(Count);
            const double App = Ms(Key + "/app"), Raw = Ms(Key + "/raw"), Memory = Ms(Key + "/memory");
            std::printf("export of %d stock-in records: app %.1f ms, raw %.1f ms (%.2fx), memory %.1f ms (%.2fx)\n",
                        Count, App, Raw, App / Raw, Memory, App / Memory);
        }
    }

private:
    double Ms(const std::string& Name) const
    {
        const auto Found = FMs.find(Name);
        return Found == FMs.end() ? std::nan("") : Found->second;
    }

    std::map<std::string, double> FMs;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int Count : Sizes) {
        const std::string Key = "export/" + std::to_string(Count);
        for (auto* Bench : {benchmark::RegisterBenchmark((Key + "/app").c_str(), App, Count),
                            benchmark::RegisterBenchmark((Key + "/raw").c_str(), Raw, Count),
                            benchmark::RegisterBenchmark((Key + "/memory").c_str(), Memory, Count)})
            Bench->Unit(benchmark::kMillisecond)->Iterations(Count > 10'000 ? 2 : 5);
    }
    for (int Count : Sizes)
        benchmark::RegisterBenchmark(("same_cells/" + std::to_string(Count)).c_str(), SameCells, Count)->Iterations(1)->Repetitions(1);
    TRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

#include "GridExportBench.moc"
