#pragma once
// Opening the SQL editor module (sql_editor/SqlEditor.h) with the first SQL
// console or export definition: it is looked for beside the program, so no
// start loads QScintilla.

#include "foundation/result/Result.h"
#include "sql_editor/SqlEditor.h"

#include <QString>

// The module's entry, opened once, or why the module is missing or cannot be
// loaded.
Result<sqleditor::NewSqlEditor> sqlEditorModule();
// Opens the module in Folder (sqlEditorModule() gives the program's folder).
Result<sqleditor::NewSqlEditor> openSqlEditorModule(const QString& folder);
