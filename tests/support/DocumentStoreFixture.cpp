// The document store tests' helpers: menu commands, tool buttons, settings, the servers.
#include "tests/support/DocumentStoreFixture.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"

#include <QDir>

namespace storewin {

// Depth-first search through each menu of the bar and its submenus; the first action whose object
// name matches wins. Actions placed directly on the bar are only searched through their menu,
// never matched by themselves.
QAction* findMenuAction(QMenuBar* bar, const QString& name) {
    // A std::function rather than a bare lambda, so the lambda can call itself for submenus.
    std::function<QAction*(QMenu*)> walk = [&](QMenu* m) -> QAction* {
        for (QAction* a : m->actions()) {
            if (a->objectName() == name)
                return a;
            if (a->menu())
                if (QAction* found = walk(a->menu()))
                    return found;
        }
        return nullptr;
    };
    for (QAction* top : bar->actions())
        if (top->menu())
            if (QAction* found = walk(top->menu()))
                return found;
    return nullptr;
}

bool clickToolButton(QWidget* window, const QString& name) {
    // The button must belong to the first tool bar findChild returns, while the action is looked
    // up among all the window's children. With no tool bar, no such action, or an action that bar
    // does not show, nothing is clicked.
    auto* bar = window->findChild<QToolBar*>();
    QAction* action = window->findChild<QAction*>(name);
    QWidget* button = bar && action ? bar->widgetForAction(action) : nullptr;
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void writeWholeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // An ASSERT in a void helper ends only this helper, with the path in the failure message; the
    // write's result is not checked.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

void vestoraBeallit(const QString& host, const QString& user, const QString& password,
                    const QString& scripts) {
    // Makes sure the single settings row (egysor = 1) exists, so the UPDATE below has a row to
    // change.
    sqlExec("INSERT IGNORE INTO vx_beallit (egysor) VALUES (1)");
    sqlExec("UPDATE vx_beallit SET ftp_host = ?, ftp_username = ?, ftp_mappa = 'bejovo', "
            "betoltphp = ?",
            {host, user, scripts});
    // The password is set in its own statement through testdb::adminExec rather than sqlExec.
    testdb::adminExec("UPDATE vx_beallit SET ftp_password = ?", {password});
}

} // namespace storewin

void DocumentStoreServerTest::SetUp() {
    MainwinDemoTest::SetUp();
    if (HasFatalFailure())
        return;
    navseged::alapadatok(nav);
    // ready() waits until the FTP server accepts connections. The "bejovo" folder must then exist
    // in its root before the settings point at it.
    ASSERT_TRUE(ftp.ready());
    ASSERT_TRUE(QDir(ftp.root()).mkdir("bejovo"));
    setVestoraSettings(ftp.host(), QString::fromLatin1(storewin::kPassword), scripts());
}

QString DocumentStoreServerTest::scripts() const {
    return QStringLiteral("http://127.0.0.1:%1/vestora/Betoltes.php?kulcs=x").arg(nav.port());
}

QStringList DocumentStoreServerTest::scriptCalls() const {
    // Keeps only the exchanges recorded for the service "vestora", in the double's order, with
    // each request decoded as UTF-8.
    QStringList out;
    for (const auto& ex : nav.exchanges())
        if (ex.service == QLatin1String("vestora"))
            out << QString::fromUtf8(ex.request);
    return out;
}

void DocumentStoreServerTest::setVestoraSettings(const QString& host, const QString& password,
                                                 const QString& scripts) {
    storewin::vestoraBeallit(host, QString::fromLatin1(storewin::kUser), password, scripts);
}
