#pragma once
// The backups of a database: the program's own SQL dump (optionally zipped)
// and a full dump made by mariadb-dump.

#include "foundation/result/Result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QProgressBar;

// Writes the dump of every base table of the connection's database to
// FileName (created or replaced): per table "TRUNCATE t;" and its INSERT
// IGNORE statements in batches of 99 rows, then 100 rows each, lines ending
// in CR LF, an empty line for a table without rows (the document headers
// emptied first and written last, after their lines). It restores into a database made from the
// schema. An account that may not read everything (the program's own) backs up what it may read: a
// table with secret columns without them (its rows put in, or those columns updated, so a restore
// keeps the secrets already there), a table it may not read not at all. Returns what was left out
// (empty when nothing), also named in the file's first line, or why the file cannot be written.
// Throws SqlError on a server error.
Result<QStringList> backupDump(QSqlDatabase db, QProgressBar* progress, const QString& fileName);
// What a backup through Db's account would leave out (tables, or a table's
// secret columns), empty when it reads everything.
QStringList backupLeavesOut(QSqlDatabase db);
// The question asked before such a backup starts: what it leaves out, what
// that means for a restore, and where the full backups are.
QString backupLeavesOutQuestion(const QStringList& leftOut);
// The message that names what a backup left out.
QString backupLeftOutText(const QStringList& leftOut);

// Puts File into a new zip archive ZipName (replacing it) under its bare
// name, at the highest compression; the failure says why it could not.
Result<void> zipOneFile(const QString& zipName, const QString& file);

// The dump program: the stored path, else mariadb-dump or mysqldump from PATH.
QString dumpProgram(const QString& stored);
// Runs the dump program over the profile's database into FileName (zipped
// when FileName ends in ".zip"). The password reaches the program through a
// private option file, never its command line. Waits for it; the failure
// says why when it cannot start, fails, or leaves no result.
Result<void> fullBackup(const QString& program, const QString& profile, const QString& fileName);
// The argument list of the dump program (without the option file).
QStringList fullBackupArgs(const QString& profile, const QString& resultFile);

// Whether a backup's file name asks for a zip archive (".zip" in any case).
bool isZipName(const QString& fileName);
// The SQL file written beside a zip archive's name before it goes into it.
QString sqlNameOf(const QString& fileName);
