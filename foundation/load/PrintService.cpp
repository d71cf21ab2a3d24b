// The printing system's printers and their states, asked off the window's thread.
#include "foundation/load/PrintService.h"

#include "foundation/load/CupsApi.h"
#include "foundation/load/OffThread.h"
#include "foundation/load/PrintServiceGate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// IPP status codes of the server-error class (0x05xx): the scheduler could
// not be reached or could not serve the request.
constexpr int kIppServerErrorFirst = 0x0500;
constexpr int kIppServerErrorLast = 0x05FF;

// There is one printer question for all callers and its worker; done and answer are written under
// the lock, and asked starts when the question goes out, so every waiter's limit counts from then
// and not from its own call.
struct Question {
    std::mutex lock;
    std::condition_variable ready;
    bool done = false;
    InstalledPrinters answer;
    QElapsedTimer asked;
};

// This is guarded by g_questionLock; ask takes the question's own lock only while holding this
// one, so the lock order is global lock first, then question lock.
std::mutex g_questionLock;
std::shared_ptr<Question> g_question;

// The options are searched by exact name. A missing option gives an empty string, which the
// callers read as accepting, not stopped and without a message.
QString optionOf(const cups_dest_s& d, const char* name) {
    for (int i = 0; i < d.num_options; ++i)
        if (qstrcmp(d.options[i].name, name) == 0)
            return QString::fromUtf8(d.options[i].value);
    return {};
}

// The note of a printer's state (printer-state-message: the reason an
// administrator gave when stopping the queue or refusing jobs), which the
// destination list does not carry: the indented lines of the scheduler's
// own tool about the printer. Asked in the question's thread, with a limit.
QString stateNoteOf(const QString& printer) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C keeps lpstat's output in its untranslated form, whatever the user's locale is.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-p"), printer});
    if (!p.waitForStarted(2000))
        return {};
    // A tool that does not start within 2 s, or does not finish within kPrinterAnswerMs, gives no
    // note; a hung one is killed and given 1 s to end before QProcess goes out of scope.
    if (!p.waitForFinished(kPrinterAnswerMs)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    QStringList note;
    // Only the tab-indented, non-blank lines are kept, each trimmed and then joined with spaces,
    // so "\tA" and "\tB" become "A B".
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1Char('\t')) && !line.trimmed().isEmpty())
            note << line.trimmed();
    return note.join(QLatin1Char(' '));
}

// Runs in the question's own thread. The CUPS library reads the scheduler's
// address afresh in every thread (its settings are per thread), so this one
// asks where the process points now.
InstalledPrinters askScheduler() {
    InstalledPrinters out;
    // answered is set first, so every return of this function, including the one for a library
    // that cannot be loaded, counts as an answer; only answerOf's limit yields the unanswered
    // default.
    out.answered = true;
    const Result<const CupsApi*> api = cupsApi();
    if (!api.ok()) {
        out.serviceRunning = false;
        return out;
    }
    cups_dest_s* dests = nullptr;
    const int n = api.value()->cupsGetDests(&dests);
    for (int i = 0; i < n; ++i) {
        const cups_dest_s& d = dests[i];
        QString name = QString::fromUtf8(d.name);
        // An instance is named "queue/instance", which is the form printerDeviceAnswers splits
        // again at the first '/'.
        if (d.instance != nullptr && *d.instance != '\0')
            name += QLatin1Char('/') + QString::fromUtf8(d.instance);
        PrinterStatus s;
        s.accepting = optionOf(d, "printer-is-accepting-jobs") != QLatin1String("false");
        // In IPP, printer-state 5 means stopped; 3 and 4 (idle, processing) count as not stopped.
        s.stopped = optionOf(d, "printer-state") == QLatin1String("5");
        s.message = optionOf(d, "printer-state-message").trimmed();
        // lpstat is run only for a printer that refuses jobs or is stopped and has no message of
        // its own, which keeps one process per printer off the common path.
        if (s.message.isEmpty() && (!s.accepting || s.stopped))
            s.message = stateNoteOf(name);
        // The reasons are comma-separated, and blanks and "none" are dropped: "none" gives no
        // reasons, while "media-empty-error,toner-low-warning" gives two.
        for (const QString& r : optionOf(d, "printer-state-reasons").split(QLatin1Char(',')))
            if (!r.trimmed().isEmpty() && r.trimmed() != QLatin1String("none"))
                s.reasons << r.trimmed();
        out.names << name;
        out.states << s;
        if (d.is_default != 0)
            out.defaultName = name;
    }
    // An empty list can mean no printers or a scheduler that failed; cupsLastError on this same
    // thread tells them apart, and only a server-error status counts as not running.
    if (n == 0) {
        const int status = api.value()->cupsLastError();
        out.serviceRunning = status < kIppServerErrorFirst || status > kIppServerErrorLast;
    }
    if (dests != nullptr)
        api.value()->cupsFreeDests(n, dests);
    return out;
}

// At most one question is out at a time: a caller that arrives while one is running shares it, and
// once it is done the next call asks afresh, so a finished answer is never reused.
std::shared_ptr<Question> ask() {
    const std::lock_guard guard(g_questionLock);
    if (g_question) {
        const std::lock_guard answer(g_question->lock);
        // A question still out is waited for, not asked again.
        if (!g_question->done)
            return g_question;
    }
    auto q = std::make_shared<Question>();
    q->asked.start();
    g_question = q;
    std::thread([q] {
        const InstalledPrinters answer = askScheduler();
        // This is reported as soon as the scheduler call returns, before the answer is stored for
        // the waiters.
        printServiceAnswered();
        {
            const std::lock_guard guard(q->lock);
            q->answer = answer;
            q->done = true;
        }
        q->ready.notify_all();
    }).detach();
    return q;
}

// The answer when it is there; an unanswered one once the question has been
// out WaitMs; nothing yet otherwise.
std::optional<InstalledPrinters> answerOf(Question& q, int waitMs) {
    const std::lock_guard guard(q.lock);
    // A finished answer is checked before the elapsed time, so an answer that arrived after the
    // limit is still returned; each waiter that finds the limit passed calls printServiceSilent.
    if (q.done)
        return q.answer;
    if (q.asked.elapsed() >= waitMs) {
        printServiceSilent();
        return InstalledPrinters{};
    }
    return std::nullopt;
}

} // namespace

PrinterStatus InstalledPrinters::status(const QString& name) const {
    // askScheduler appends names and states in step; an unknown name gives a default
    // PrinterStatus.
    const qsizetype at = names.indexOf(name);
    return at >= 0 && at < states.size() ? states.at(at) : PrinterStatus{};
}

InstalledPrinters installedPrintersWithin(int waitMs) {
    const std::shared_ptr<Question> q = ask();
    // An answer already there, or a limit already passed, returns at once without any wait.
    if (const auto now = answerOf(*q, waitMs))
        return *now;
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread()) {
        // The window paints and its timers run while the answer is awaited;
        // what the user types or clicks meanwhile waits for the command.
        std::optional<InstalledPrinters> out;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        // answerOf ends the loop either with the answer or, at the limit, with the unanswered
        // result, so out has a value whenever the loop quits.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            out = answerOf(*q, waitMs);
            if (out)
                loop.quit();
        });
        poll.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return out.value_or(InstalledPrinters{});
    }
    std::unique_lock guard(q->lock);
    // The wait is only for the time left on the shared question: with waitMs 5000 and the question
    // out for 3000 ms, it waits 2000 ms; a late caller waits 0.
    const qint64 left = std::max<qint64>(0, waitMs - q->asked.elapsed());
    q->ready.wait_for(guard, std::chrono::milliseconds(left), [&q] { return q->done; });
    return q->done ? q->answer : InstalledPrinters{};
}

// This does not block: a 20 ms timer owned by context polls, calls Then once on context's thread,
// then stops and is deleted; if context is destroyed first, the timer and its connection go with
// it and Then is never called.
void askInstalledPrinters(QObject* context, std::function<void(const InstalledPrinters&)> then,
                          int waitMs) {
    const std::shared_ptr<Question> q = ask();
    auto* poll = new QTimer(context);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context, [poll, q, then = std::move(then), waitMs] {
        const std::optional<InstalledPrinters> out = answerOf(*q, waitMs);
        if (!out)
            return;
        poll->stop();
        poll->deleteLater();
        then(*out);
    });
    poll->start();
}

bool printerDeviceAnswers(const QString& name, int waitMs) {
    // "hp/duplex" gives queue "hp" and instance "duplex"; plain "hp" gives an empty instance,
    // which is passed as nullptr. The byte arrays are copied into the work, which may outlive this
    // call.
    const QByteArray queue = name.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = name.section(QLatin1Char('/'), 1).toUtf8();
    const bool answered = runWithin(
        [queue, instance] {
            const Result<const CupsApi*> api = cupsApi();
            if (!api.ok())
                return;
            cups_dest_s* dest = api.value()->cupsGetNamedDest(
                nullptr, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
            if (dest == nullptr)
                return;
            // Fetching the PPD is a further request to the scheduler for that queue; its temporary
            // file is removed at once.
            if (const char* ppd = api.value()->cupsGetPPD(queue.constData()))
                QFile::remove(QString::fromLocal8Bit(ppd));
            api.value()->cupsFreeDests(1, dest);
        },
        waitMs);
    // The result reflects only whether the work ended within the limit: a library that cannot be
    // loaded or an unknown queue returns quickly and counts as answered.
    if (answered)
        printServiceAnswered();
    else
        printServiceSilent();
    return answered;
}

QString printerSilentText(const QString& name) {
    return QStringLiteral("A(z) „%1” nyomtató nem válaszol: %2 másodperc alatt sem adta meg a "
                          "nyomtatási szolgáltatás a nyomtató adatait.")
        .arg(name)
        .arg(kPrinterAnswerMs / 1000);
}

QString printerReasonText(const QString& keyword) {
    QString k = keyword.trimmed();
    // The severity suffix is cut first, so "media-empty-error", "media-empty-warning" and
    // "media-empty" all map to the same text.
    for (const char* suffix : {"-error", "-warning", "-report"})
        if (k.endsWith(QLatin1String(suffix)))
            k.chop(int(qstrlen(suffix)));
    static const std::pair<const char*, const char*> kTexts[] = {
        {"media-empty", "kifogyott a papír"},
        {"media-needed", "papírt kell betenni"},
        {"media-jam", "elakadt a papír"},
        {"input-tray-missing", "hiányzik a papírtálca"},
        {"output-area-full", "megtelt a kimeneti tálca"},
        {"toner-empty", "kifogyott a festék"},
        {"marker-supply-empty", "kifogyott a festék"},
        {"toner-low", "kevés a festék"},
        {"marker-supply-low", "kevés a festék"},
        {"marker-waste-full", "megtelt a hulladékfesték-tartály"},
        {"cover-open", "nyitva van a fedele"},
        {"door-open", "nyitva van az ajtaja"},
        {"offline", "nem érhető el (ki van kapcsolva, vagy nincs csatlakoztatva)"},
        {"connecting-to-device", "a program nem éri el a nyomtatót"},
        {"timed-out", "a nyomtató nem válaszol"},
        {"paused", "szüneteltetve van"},
        {"shutdown", "leállt"},
        {"stopped", "le van állítva"},
        {"spool-area-full", "megtelt a nyomtatási sor tárhelye"},
    };
    for (const auto& [name, text] : kTexts)
        if (k == QLatin1String(name))
            return QString::fromUtf8(text);
    // An unknown keyword gives an empty text, which printerStateText leaves out.
    return {};
}

QString printerStateText(const PrinterStatus& status) {
    // A printer that accepts jobs and is not stopped gets no text, whatever its reasons say.
    if (status.accepting && !status.stopped)
        return {};
    // When the printer both refuses jobs and is stopped, the refusal is the text shown.
    QString text = !status.accepting ? QStringLiteral("nem fogad nyomtatást.")
                                     : QStringLiteral("le van állítva, nem nyomtat.");
    QStringList reasons;
    for (const QString& r : status.reasons) {
        const QString t = printerReasonText(r);
        // Duplicates are removed after translation, so toner-empty and marker-supply-empty give
        // "kifogyott a festék" only once.
        if (!t.isEmpty() && !reasons.contains(t))
            reasons << t;
    }
    if (!reasons.isEmpty())
        text += QStringLiteral(" Állapota: %1.").arg(reasons.join(QStringLiteral(", ")));
    // The scheduler's own notes of a state are English; an administrator's
    // reason given to the queue is quoted as it stands.
    static const QStringList kSchedulerNotes = {
        QStringLiteral("Rejecting Jobs"),  QStringLiteral("Rejecting Jobs."),
        QStringLiteral("Paused"),          QStringLiteral("Paused."),
        QStringLiteral("Stopped"),         QStringLiteral("Stopped."),
        QStringLiteral("Ready to print."), QStringLiteral("Printer stopped.")};
    // The message is quoted unless it exactly matches one of the stock notes listed above.
    if (!status.message.isEmpty() && !kSchedulerNotes.contains(status.message))
        text += QStringLiteral(" A nyomtató állapotának megjegyzése: „%1”.").arg(status.message);
    return text;
}

QString printServiceSilentText() {
    return QStringLiteral("A nyomtatási szolgáltatás nem válaszol: %1 másodperc alatt sem adta meg "
                          "a nyomtatók listáját.")
        .arg(kPrinterAnswerMs / 1000);
}

QString printServiceDownText() {
    return QStringLiteral("A nyomtatási szolgáltatás nem fut ezen a gépen.");
}
