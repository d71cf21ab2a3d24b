#pragma once
// Opening the SQL editor module (sql_editor/SqlEditor.h) with the first SQL
// console or export definition: it is looked for beside the program, so no
// start loads QScintilla.

#include "sql_editor/SqlEditor.h"

#include <QString>

// The module's entry, opened once; null with the message in Error when the
// module is missing or cannot be loaded.
sqleditor::NewSqlEditor sqlEditorModule(QString* error);
// Opens the module in Folder (sqlEditorModule() gives the program's folder).
sqleditor::NewSqlEditor openSqlEditorModule(const QString& folder, QString* error);
