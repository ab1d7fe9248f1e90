// Raises EDatabaseError after the component's name, and the errors about a database file.
#include "platform/data/DatabaseError.h"

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

// Raises the dataset layer's errors: DatabaseError puts a named component's name before the
// message, and DatabaseFileError picks the exception type by the fault.
void DatabaseError(const String& Message, const TComponent* Component)
{
    // With Name "Query1", "Closed" becomes "Query1: Closed"; a null or unnamed component gets the
    // bare message.
    if (Component != nullptr && !Component->Name().isEmpty())
        throw EDatabaseError(Component->Name() + QStringLiteral(": ") + Message);
    throw EDatabaseError(Message);
}

void DatabaseFileError(const String& Message, TDatabaseFault Fault, const TDatabaseLocation& Location)
{
    if (Fault == TDatabaseFault::Damaged)
        throw EDatabaseFileDamaged(Message);
    if (Fault == TDatabaseFault::Busy)
        throw EDatabaseBusy(Message);
    // Only faults other than Damaged and Busy keep Fault and Location in the exception.
    throw EDatabaseError(Message, Fault, Location);
}
