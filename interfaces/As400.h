#pragma once
// The AS400 receiver: a ";" separated file of another company system, its
// heading line skipped and every further line of 27 fields stored through
// the server's sp_as400_ins, the whole file in one transaction.

#include "foundation/result/Result.h"

#include <QString>

// Loads the file; the records stored, or the reason (a line that is not
// sound is named with its number, and nothing of the file is kept).
Result<int> as400Fogad(const QString& path);
