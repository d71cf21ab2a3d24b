// Commands of the tool-bar windows, made one way from their tables.
#include "foundation/dialogs/FormCommand.h"

#include "foundation/app/MainShared.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

QAction* addFormCommand(QWidget* window, const QString& formName, const char* name,
                        const char* caption, const QKeySequence& key, std::function<void()> run) {
    // The name is read as Latin-1, the caption as UTF-8, so captions may carry accented letters.
    return addFormCommand(window, formName, QString::fromLatin1(name), QString::fromUtf8(caption),
                          key, std::move(run));
}

QAction* addFormCommand(QWidget* window, const QString& formName, const QString& name,
                        const QString& caption, const QKeySequence& key,
                        std::function<void()> run) {
    auto* a = new QAction(caption, window);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // "formName.name" is written to LastAction before run, so the command being run is known while
    // it runs.
    const QString record = formName + QLatin1Char('.') + name;
    // The window is the connection's context, so the handler goes away with the window.
    QObject::connect(a, &QAction::triggered, window, [record, run = std::move(run)] {
        LastAction = record;
        run();
    });
    // Added to the window, the action's shortcut works while the window is active.
    window->addAction(a);
    return a;
}

QPushButton* addCommandButton(QWidget* window, QBoxLayout* bar, const QString& formName,
                              const char* name, const char* caption, const QKeySequence& key,
                              std::function<void()> run) {
    QAction* a = addFormCommand(window, formName, name, caption, key, std::move(run));
    auto* b = new QPushButton(a->text(), window);
    b->setObjectName(a->objectName());
    // With autoDefault off, the button does not become the one Enter presses in a dialog.
    b->setAutoDefault(false);
    // The click triggers the action, so button and shortcut run the same handler and both record
    // LastAction.
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    bar->addWidget(b);
    return b;
}

std::function<void()> unlessBusy(const bool& busy, std::function<void()> run) {
    // Busy is held by reference and read at each call: the flag must outlive the returned
    // function.
    return [&busy, run = std::move(run)] {
        if (!busy)
            run();
    };
}

QList<QAction*> addFormCommands(QWidget* window, const QString& formName,
                                std::initializer_list<FormCommandRow> commands) {
    QList<QAction*> actions;
    for (const FormCommandRow& c : commands)
        actions << addFormCommand(window, formName, c.name, c.caption, c.key, c.run);
    return actions;
}

void commandListLayout(QWidget* window, QTableWidget* grid,
                       std::initializer_list<FormCommandRow> commands) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    auto* bar = new QHBoxLayout;
    for (const FormCommandRow& c : commands)
        addCommandButton(window, bar, window->objectName(), c.name, c.caption, c.key, c.run);
    bar->addStretch();
    // The layout is installed on window, which therefore must not already have one.
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(bar);
    layout->addWidget(grid);
}
