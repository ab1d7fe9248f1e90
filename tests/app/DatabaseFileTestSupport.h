#pragma once
// The program's database file as the tests of backup, restore, start and registration handle it:
// its bytes, its rows, statements run on it as another program runs them (closed, or open in a
// process of its own), files the program cannot list, leftovers of killed steps, a full disk,
// and the backup window driven as the clerk drives it.
#include "AppTestSupport.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr const char* OprTableNames[] = {"oprint", "gift", "ruku", "ptype", "ouser", "dept", "rmark", "supplier"};

inline QByteArray FileBytes(const String& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const String& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
}

// The rows of every table of a database file, opened only to read it.
inline QStringList TableRows(const TSQLiteDatabase& Database)
{
    QStringList rows;
    for (const char* table : OprTableNames) {
        TSQLiteStatement statement = Database.Prepare(QStringLiteral("select * from %1 order by id").arg(String::fromUtf8(table)));
        while (statement.Step()) {
            QStringList columns{String::fromUtf8(table)};
            for (int i = 0; i < statement.ColumnCount(); ++i)
                columns << statement.ColumnText(i);
            rows << columns.join(u'|');
        }
    }
    return rows;
}

inline QStringList TableRowsOf(const String& Path) { return TableRows(*TSQLiteDatabase::OpenReadOnly(Path)); }

// Runs statements on a closed database file, as another program would, KeepLog leaving its log unmerged.
inline void ExecuteOn(const String& Path, const char* Sql, bool KeepLog = false)
{
    sqlite3* handle = nullptr;
    sqlite3_open(Path.toUtf8().constData(), &handle);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, KeepLog ? 1 : 0, nullptr);
    ASSERT_EQ(sqlite3_exec(handle, Sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

// Another program on a database file, in a process of its own, as SQLite keeps its locks per
// process: start it while this process has no connection on the file, whose state the child would
// otherwise share. It keeps the file open from its first script, runs each script sent to it (after
// the delay sent with it) and answers whether it ran; it ends as a crash ends it.
class TOtherProgram {
public:
    explicit TOtherProgram(const String& Path)
    {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0)
            return;
        const QByteArray path = Path.toUtf8();
        if ((FPid = fork()) == 0) {
            close(ends[0]);
            sqlite3* handle = nullptr;
            for (TScript script; read(ends[1], &script, sizeof script) == sizeof script;) {
                usleep(script.Delay * 1000);
                if (!handle)
                    sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
                const char ran = sqlite3_exec(handle, script.Sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
                if (write(ends[1], &ran, 1) != 1)
                    break;
            }
            _exit(0);
        }
        close(ends[1]);
        FEnd = ends[0];
    }
    ~TOtherProgram()
    {
        Crash();
        close(FEnd);
    }
    TOtherProgram(const TOtherProgram&) = delete;
    TOtherProgram& operator=(const TOtherProgram&) = delete;

    // Runs Sql there, Delay after it is sent, without waiting for it; Ran says how it went.
    void Send(const char* Sql, std::chrono::milliseconds Delay = {})
    {
        TScript script{int(Delay.count()), {}};
        std::strncpy(script.Sql, Sql, sizeof script.Sql - 1);
        FSent = write(FEnd, &script, sizeof script) == sizeof script;
    }
    // Waits for the script sent last: whether it ran.
    bool Ran()
    {
        char ran = 0;
        return FSent && read(FEnd, &ran, 1) == 1 && ran == 'y';
    }
    bool Run(const char* Sql)
    {
        Send(Sql);
        return Ran();
    }
    void Crash()
    {
        if (FPid > 0 && kill(FPid, SIGKILL) == 0)
            waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    struct TScript {
        int Delay;
        char Sql[1024];
    };
    pid_t FPid = -1;
    int FEnd = -1;
    bool FSent = false;
};

// Files the program opens but whose lists no statement of the program can read: a column
// computed by a function the program does not have, quantities whose total overflows.
inline constexpr const char* UnlistableFiles[] = {
    "alter table oprint add column 折算 integer as (no_such_function(数量))",
    "insert into gift(数量,日期) values(9223372036854775807,'2026-03-04 00:00:00'),(1,'2026-03-05 00:00:00')",
};

// What a restore or backup killed part-way leaves beside the file, and a user's file like it.
inline constexpr const char* StagedLeftovers[] = {"opr.mdb.part-Ab12Cd", "opr.mdb.part-Ab12Cd-journal", "opr.mdb.part-x0Y9z8",
                                           "opr.mdb.part-Qw34Er-journal"};

// Files may grow to Limit bytes while it lives: a disk that is full past that size.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Limit)
    {
        getrlimit(RLIMIT_FSIZE, &FPrevious);
        FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{Limit, FPrevious.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FPreviousHandler);
    }

private:
    rlimit FPrevious{};
    void (*FPreviousHandler)(int) = nullptr;
};

class TBackupWindowTest : public TAppTest {
protected:
    // The backup window backs the database up to Target, the confirmation answered OK.
    void Backup(const String& Target)
    {
        FDialogs.ChooseFile(Target);
        Form4->BitBtn1->Click();
        FDialogs.Answer(IDOK);
        Form4->BitBtn4->Click();
    }

    // The backup window restores from Source, the confirmation answered OK.
    void Restore(const String& Source)
    {
        FDialogs.ChooseFile(Source);
        Form4->BitBtn2->Click();
        FDialogs.Answer(IDOK);
        Form4->BitBtn5->Click();
    }
};
