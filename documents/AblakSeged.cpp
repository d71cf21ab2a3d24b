// Commands and query models of the small document windows.
#include "documents/AblakSeged.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"

#include <QAction>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QToolBar>
#include <QWidget>

// The action is owned by W and added to it, so its shortcut works from the window even when Bar is
// null and no button is made.
QAction* ablakParancs(QWidget* w, QToolBar* bar, const char* name, const QString& caption,
                      const QKeySequence& key, std::function<void()> run) {
    auto* a = new QAction(caption, w);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    w->addAction(a);
    if (bar)
        bar->addAction(a);
    const QString n = a->objectName();
    // On each trigger, before Run, LastAction becomes the window's object name, a dot and the
    // action's name, such as Tfrm_Cmr.aKonyvel; an empty Run only records.
    QObject::connect(a, &QAction::triggered, w, [w, n, run] {
        LastAction = w->objectName() + QLatin1Char('.') + n;
        if (run)
            run();
    });
    return a;
}

void modelNyit(QSqlQueryModel* model, const QString& sql, const QVariantList& values) {
    QSqlQuery q(mainDb());
    execBound(q, sql, values, QString());
    model->setQuery(std::move(q));
    // QSqlQueryModel fetches rows lazily; fetching until none remain loads every row now.
    while (model->canFetchMore())
        model->fetchMore();
}
