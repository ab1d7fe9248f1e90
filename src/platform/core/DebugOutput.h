#pragma once
// The platform's debug output: a line for whoever watches the program run (its standard error),
// never shown to the user.
#include "platform/core/String.h"

void OutputDebugString(const String& Text);
