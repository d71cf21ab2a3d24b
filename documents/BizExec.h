#pragma once
// Runs the modal windows of the document library. Tests replace the runner
// to drive a window through its methods instead of waiting for a user.

#include <QDialog>
#include <functional>

using BizExecFn = std::function<int(QDialog& dialog)>;

// Shows the dialog modally (or hands it to the runner a test installed) and
// returns its result code.
int bizExec(QDialog& dialog);
// nullptr (an empty function) restores QDialog::exec.
void setBizExec(BizExecFn fn);
