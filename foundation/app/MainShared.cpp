// Process-wide state of the main window that the lower subsystems read or set.
#include "foundation/app/MainShared.h"

#include "foundation/app/ErrLog.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/load/OffThread.h"
#include "foundation/text/Seged.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

bool StartFailed = false;
bool FormShown = false;
bool WheelOff = false;
QDate StartDate;
QString LastAction;
QStringList KozteruletLista;

void kozteruletListaFeltolt() {
    KozteruletLista.clear();
    sqlFillList(KozteruletLista,
                QStringLiteral("SELECT DISTINCT szla_kozterulet FROM ugyfel ORDER BY 1;"));
}

QString makerHost() {
    return iniReadStr(QStringLiteral("Web"), QStringLiteral("Host"), QString()).trimmed();
}

// ---- launcher ----

namespace {

// Carries out a plan with the desktop's own programs: xdg-open opens an
// address or a document with the program the user chose for it. The caller
// is not told about a failed start; the log keeps it.
void runPlan(const ExePlan& plan) {
    bool started = true;
    if (plan.kind == ExePlan::OpenUrl)
        started = QProcess::startDetached(QStringLiteral("xdg-open"),
                                          {plan.url.isLocalFile()
                                               ? plan.url.toLocalFile()
                                               : plan.url.toString(QUrl::FullyEncoded)});
    else if (plan.kind == ExePlan::StartProgram)
        started = QProcess::startDetached(plan.program, plan.args, plan.workDir);
    if (!started)
        appErrLogWrite(QStringLiteral("ExeIndit-Nem sikerült elindítani: ") +
                       (plan.kind == ExePlan::OpenUrl ? plan.url.toString() : plan.program));
}

// False when the desktop has no program for the local file of Plan (a PDF on
// an account without a PDF viewer): opening it would show nothing.
bool canOpen(const ExePlan& plan) {
    if (plan.kind != ExePlan::OpenUrl || !plan.url.isLocalFile())
        return true;
    const QString path = plan.url.toLocalFile();
    if (QFileInfo(path).isDir())
        return true;
    return desktopHasHandler(QMimeDatabase().mimeTypeForFile(path).name());
}

QString canonical(const QString& path) {
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

bool isAllowedProgram(const QFileInfo& fi) {
    const QString path = canonical(fi.filePath());
    if (ProgDir.isEmpty())
        return false;
    const QString progDir = canonical(ProgDir);
    return QFileInfo(path).absolutePath() == progDir;
}

// The folder part of the path: everything up to the last separator.
QString folderPart(const QString& path) {
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

ExePlan refused() {
    ExePlan p;
    p.kind = ExePlan::Refused;
    return p;
}

ExePlan planForLocal(const QString& path, const QStringList& params) {
    const QFileInfo fi(path);
    if (!fi.exists())
        return refused();
    if (fi.isFile() && fi.isExecutable()) {
        if (!isAllowedProgram(fi))
            return refused();
        ExePlan p;
        p.kind = ExePlan::StartProgram;
        p.program = fi.absoluteFilePath();
        p.args = params;
        p.workDir = folderPart(path);
        return p;
    }
    ExePlan p;
    p.kind = ExePlan::OpenUrl;
    p.url = QUrl::fromLocalFile(fi.absoluteFilePath());
    return p;
}

} // namespace

ExePlan exeInditPlan(const QString& path, const QStringList& params) {
    const QString p = path.trimmed();
    if (p.isEmpty())
        return ExePlan();
    if (p.startsWith(QLatin1Char('/')))
        return planForLocal(p, params);
    const QUrl url(p, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        if (!url.isValid() || (scheme != QLatin1String("mailto") && url.host().isEmpty()))
            return refused();
        ExePlan plan;
        plan.kind = ExePlan::OpenUrl;
        plan.url = url;
        return plan;
    }
    if (scheme == QLatin1String("file") && url.isLocalFile())
        return planForLocal(url.toLocalFile(), params);
    if (!scheme.isEmpty())
        return refused();
    // A bare program name is not looked up on the PATH: it is not run.
    if (!p.contains(QLatin1Char('/')))
        return refused();
    return planForLocal(QDir::current().absoluteFilePath(p), params);
}

void exeIndit(const QString& path, bool show, const QStringList& params) {
    Q_UNUSED(show);
    const ExePlan plan = exeInditPlan(path, params);
    if (plan.kind == ExePlan::Nothing)
        return;
    if (plan.kind == ExePlan::Refused) {
        appErrLogWrite(QStringLiteral("ExeIndit-Nem indítható: ") + path);
        return;
    }
    runPlan(plan);
}

namespace {

// How long the desktop's tool may take to start, and then to answer.
constexpr int kDesktopAnswerMs = 2500;

} // namespace

bool desktopHasHandler(const QString& mimeType) {
    // The desktop's tool reads the user's and the system's program lists,
    // which may lie on a network share that does not answer: it is asked in
    // a thread of its own, and the window keeps painting meanwhile.
    const std::optional<bool> answer = answerWithin<bool>(
        [mimeType] {
            QProcess p;
            p.start(QStringLiteral("xdg-mime"),
                    {QStringLiteral("query"), QStringLiteral("default"), mimeType});
            if (!p.waitForStarted(kDesktopAnswerMs))
                return false;
            if (!p.waitForFinished(kDesktopAnswerMs)) {
                p.kill();
                p.waitForFinished(1000);
                return false;
            }
            return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
        },
        2 * kDesktopAnswerMs);
    return answer.value_or(false);
}

bool exeMegnyit(const QString& path) {
    const ExePlan plan = exeInditPlan(path, {});
    if (plan.kind != ExePlan::OpenUrl)
        return false;
    if (!canOpen(plan))
        return false;
    runPlan(plan);
    return true;
}

void exeIndit(const QString& path, bool show, const QString& params) {
    exeIndit(path, show, QProcess::splitCommand(params));
}
