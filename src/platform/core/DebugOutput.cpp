// Debug output through Qt's message log, which writes standard error.
#include "platform/core/DebugOutput.h"

#include <QtGlobal>

void OutputDebugString(const String& Text) { qWarning("%s", qUtf8Printable(Text)); }
