#pragma once
// The platform's exception hierarchy. Every error the system raises derives from Exception,
// which carries the message text the platform shows.
#include "platform/core/String.h"

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(String message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}

    const String& Message() const { return FMessage; }
    void SetMessage(const String& value)
    {
        FMessage = value;
        FUtf8 = value.toStdString();
    }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    String FMessage;
    std::string FUtf8;
};

#define VELLOMAR_EXCEPTION(Name, Base)          \
    class Name : public Base {                  \
    public:                                     \
        using Base::Base;                       \
    };

VELLOMAR_EXCEPTION(EAbort, Exception)
VELLOMAR_EXCEPTION(EOutOfResources, Exception)
VELLOMAR_EXCEPTION(EConvertError, Exception)
VELLOMAR_EXCEPTION(EVariantError, Exception)
VELLOMAR_EXCEPTION(EMathError, Exception)
VELLOMAR_EXCEPTION(EZeroDivide, EMathError)
VELLOMAR_EXCEPTION(EOverflow, EMathError)
VELLOMAR_EXCEPTION(EInvalidOp, EMathError)
VELLOMAR_EXCEPTION(EStreamError, Exception)
VELLOMAR_EXCEPTION(EFCreateError, EStreamError)
VELLOMAR_EXCEPTION(EFOpenError, EStreamError)
VELLOMAR_EXCEPTION(EReadError, EStreamError)
VELLOMAR_EXCEPTION(EWriteError, EStreamError)
VELLOMAR_EXCEPTION(EOutOfMemory, Exception)
VELLOMAR_EXCEPTION(EInvalidOperation, Exception)
VELLOMAR_EXCEPTION(EInvalidPointer, Exception)
VELLOMAR_EXCEPTION(EListError, Exception)
VELLOMAR_EXCEPTION(EStringListError, Exception)
VELLOMAR_EXCEPTION(EComponentError, Exception)
VELLOMAR_EXCEPTION(EIniFileException, Exception)
// What is wrong with a database file, where a failure says: the engine's reason for a failed
// statement, or the check of a file before it opens. Unknown where it says nothing of the file
// (a wrong call, a lack of memory, a lock inside the program, the engine's own failure).
enum class TDatabaseFault {
    Unknown,
    Damaged,         // not readable as a database: damaged, cut off, or no database at all
    Foreign,         // a database, but not of the kind asked for (another format, another program's)
    SchemaMismatch,  // its tables or records do not fit a statement: a table, column, function,
                     // collation or value the statement expects is not there
    DiskFull,
    AccessDenied,  // the process may not read or write the file or its folder
    Busy,          // another program holds it
    DiskError,
    Moved,  // moved, replaced or deleted while it was open
};

// Where what keeps a database file from being used or written lies: the file itself, the log or
// the log's index the engine keeps beside it, its folder, or the temporary folder a private copy
// of it is read from.
enum class TDatabasePlace { File, Companion, Folder, TemporaryFolder };

struct TDatabaseLocation {
    TDatabasePlace Place = TDatabasePlace::File;
    String Path;  // of that file or folder; may be empty for the database file itself
};

class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(String message, TDatabaseFault fault = TDatabaseFault::Unknown, TDatabaseLocation location = {})
        : Exception(std::move(message)), FFault(fault), FLocation(std::move(location))
    {
    }
    TDatabaseFault Fault() const { return FFault; }
    const TDatabaseLocation& Location() const { return FLocation; }

private:
    TDatabaseFault FFault;
    TDatabaseLocation FLocation;
};
// A database file whose contents the engine cannot read: damaged, or no database at all.
class EDatabaseFileDamaged : public EDatabaseError {
public:
    explicit EDatabaseFileDamaged(String message) : EDatabaseError(std::move(message), TDatabaseFault::Damaged) {}
};
// Another connection, another program's as a rule, kept the file locked longer than the wait.
class EDatabaseBusy : public EDatabaseError {
public:
    explicit EDatabaseBusy(String message) : EDatabaseError(std::move(message), TDatabaseFault::Busy) {}
};
VELLOMAR_EXCEPTION(EOleException, Exception)

#undef VELLOMAR_EXCEPTION

// Raises EAbort with an empty message: the platform's silent exception, which unwinds
// without being reported.
[[noreturn]] inline void Abort() { throw EAbort(String()); }
