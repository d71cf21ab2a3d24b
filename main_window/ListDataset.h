#pragma once
// The list model of the main window's lists lives with the database helpers,
// so the code-table lists and the pickers share it.
#include "foundation/db/ListDataset.h"
