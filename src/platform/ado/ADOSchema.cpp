// The connection's calls on the database's structure: the last insert's id, the creation and
// rebuilding of indexes, the tables' columns and the check of the file's structure.
#include "platform/ado/ADODB.h"

#include "platform/ado/SQLite.h"
#include "platform/core/StringLiterals.h"

std::int64_t TADOConnection::LastInsertId() const { return Database().LastInsertRowId(); }

// Only missing indexes take the file's write lock: a start beside another program's long write
// waits for it only when it has an index to create.
void TADOConnection::CreateIndexes(const std::vector<TIndexDef>& Indexes)
{
    TSQLiteDatabase& database = Database();
    // Names compare as SQLite compares them, without the case of Latin letters.
    TSQLiteStatement existing =
        database.Prepare(u"select 1 from sqlite_schema where type = 'index' and name = ? collate nocase"_s);
    TStringDynArray statements{u"BEGIN IMMEDIATE"_s};
    for (const TIndexDef& index : Indexes) {
        existing.BindText(1, index.Name);
        if (!existing.Step())
            statements << u"CREATE INDEX IF NOT EXISTS %1 ON %2(%3)"_s.arg(index.Name, index.Table, index.Columns);
        existing.Reset();
    }
    if (statements.size() == 1)
        return;
    statements << u"COMMIT"_s;
    try {
        database.ExecuteScript(statements.join(u";\n"_s));
    } catch (...) {
        if (InTransaction())
            database.ExecuteScript(u"ROLLBACK"_s);
        throw;
    }
}

std::set<String> TADOConnection::TableColumns() const
{
    TSQLiteStatement columns = Database().Prepare(
        u"select t.name, p.name from sqlite_schema t join pragma_table_info(t.name) p where t.type = 'table'"_s);
    std::set<String> names;
    while (columns.Step())
        names.insert((columns.ColumnText(0) + u'.' + columns.ColumnText(1)).toLower());
    return names;
}

bool TADOConnection::StructureIsSound() const { return Database().StructureIsSound(); }

void TADOConnection::RebuildIndexes() { Database().ExecuteScript(u"REINDEX"_s); }
