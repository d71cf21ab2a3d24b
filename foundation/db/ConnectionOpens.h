#pragma once
// How many times the main connection was opened: what was read and kept on
// an earlier opening may belong to another database.

#include <QtGlobal>

quint64 MainConnectionOpens();
