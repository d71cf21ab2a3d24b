// Finding a command in nested menus, and the stand-in desktop launcher found on PATH.
#include "tests/support/RecordingLauncher.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace actionpdf {

// Searches depth first: each action is checked before the menu it opens, so a match at the top
// wins over one of the same name deeper down. Returns nullptr when no action at any depth has the
// name.
QAction* findAction(const QList<QAction*>& actions, const QString& name) {
    for (QAction* a : actions) {
        if (a->objectName() == name)
            return a;
        if (a->menu() != nullptr)
            if (QAction* inner = findAction(a->menu()->actions(), name))
                return inner;
    }
    return nullptr;
}

namespace {

// Truncates any earlier file at Path and leaves it readable, writable and runnable by its owner
// only. A failed open is added to the test, but the write and the permission change are still
// tried.
void writeScript(const QString& path, const QByteArray& text) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// The old PATH is saved before it changes so the destructor can put it back. The temporary folder
// goes ahead of the old PATH, so its "xdg-open" and "xdg-mime" are found before any installed
// ones. The xdg-mime script prints one desktop name for a "query" call and exits 0 for any call.
RecordingLauncher::RecordingLauncher() : oldPath_(qgetenv("PATH")) {
    recordingProgram(dir_.filePath(QStringLiteral("xdg-open")));
    writeScript(dir_.filePath(QStringLiteral("xdg-mime")),
                "#!/bin/sh\n[ \"$1\" = query ] && echo stand-in.desktop\nexit 0\n");
    qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
}

// Restores PATH as it was before construction.
RecordingLauncher::~RecordingLauncher() {
    qputenv("PATH", oldPath_);
}

// Each run first writes its line to a part file named by its own process id, then appends that
// file in one cat. Runs that overlap therefore do not mix their bytes in the log.
void RecordingLauncher::recordingProgram(const QString& path) const {
    // One run a line: the program, the folder it ran in, then its arguments,
    // each NUL-terminated. The line is written whole, so that a reader never
    // sees half a run.
    writeScript(path, QStringLiteral("#!/bin/sh\n{ printf '%s\\0%s\\0' \"$0\" \"$(pwd)\"; "
                                     "for a in \"$@\"; do printf '%s\\0' \"$a\"; done; "
                                     "printf '\\n'; } > '%1.part.'$$\n"
                                     "cat '%1.part.'$$ >> '%1'\nrm -f '%1.part.'$$\nexit 0\n")
                          .arg(log())
                          .toUtf8());
}

std::vector<ExePlan> RecordingLauncher::plans() const {
    std::vector<ExePlan> out;
    QFile f(log());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Each line is one run. For example, "/t/xdg-open\0/home\0/tmp/a.pdf\0" splits into four
    // fields, and the last field is the empty one that removeLast drops.
    for (const QByteArray& run : f.readAll().split('\n')) {
        if (run.isEmpty())
            continue;
        QStringList fields;
        for (const QByteArray& a : run.split('\0'))
            fields << QString::fromUtf8(a);
        fields.removeLast(); // after the last NUL
        if (fields.size() < 2)
            continue;
        ExePlan p;
        // For an xdg-open run, a target that starts with "/" becomes a file URL and anything else
        // is parsed strictly as a URL. A run with no target gives an empty string. Any other
        // program gives a StartProgram plan whose arguments start at the third field.
        if (QFileInfo(fields[0]).fileName() == QLatin1String("xdg-open")) {
            p.kind = ExePlan::OpenUrl;
            const QString target = fields.value(2);
            p.url = target.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(target)
                                                        : QUrl(target, QUrl::StrictMode);
        } else {
            p.kind = ExePlan::StartProgram;
            p.program = fields[0];
            p.workDir = fields[1];
            p.args = fields.mid(2);
        }
        out.push_back(p);
    }
    return out;
}

// Removing the log is enough to forget the runs: plans() returns empty when the log cannot be
// opened, and the next run's append creates the log again.
void RecordingLauncher::clear() {
    QFile::remove(log());
}

QString RecordingLauncher::log() const {
    return dir_.filePath(QStringLiteral("runs"));
}

} // namespace actionpdf
