// The exchange log viewer of a document's online invoice exchanges.
#include "interfaces/PirelEredmenyAblak.h"

#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/XMLFunc.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QSyntaxHighlighter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The same name is given to the dialog object, its list dataset and each of its form commands.
const QString kFormName = QStringLiteral("Tfrm_PirelEredmeny");

// Tags, attribute names, attribute values and comments in colour.
class XmlColours : public QSyntaxHighlighter {
public:
    explicit XmlColours(QTextDocument* doc) : QSyntaxHighlighter(doc) {
        tag_.setForeground(QColor(0, 0, 160));
        attr_.setForeground(QColor(160, 0, 0));
        value_.setForeground(QColor(0, 128, 0));
        comment_.setForeground(Qt::gray);
    }

protected:
    void highlightBlock(const QString& text) override {
        // tag matches an element name with its "<" or "</", the closers ">" and "/>", and "<?name"
        // and "?>". attr matches a name only when "=" follows it directly.
        static const QRegularExpression tag(QStringLiteral("</?[\\w:.-]+|/?>|<\\?[\\w]+|\\?>"));
        static const QRegularExpression attr(QStringLiteral("[\\w:.-]+(?==)"));
        static const QRegularExpression value(QStringLiteral("\"[^\"]*\""));
        static const QRegularExpression comment(QStringLiteral("<!--.*?-->"));
        for (const auto& [re, format] :
             {std::pair{&tag, &tag_}, std::pair{&attr, &attr_}, std::pair{&value, &value_},
              std::pair{&comment, &comment_}}) {
            auto it = re->globalMatch(text);
            while (it.hasNext()) {
                const auto m = it.next();
                setFormat(int(m.capturedStart()), int(m.capturedLength()), *format);
            }
        }
    }

private:
    QTextCharFormat tag_, attr_, value_, comment_;
};

} // namespace

Tfrm_PirelEredmeny::Tfrm_PirelEredmeny(int szla, QWidget* parent) : QDialog(parent), szla_(szla) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("NAV Online feltöltés eredmény"));
    // The CASE names kinds -1, 1, 2 and 3. Every other kind, including the taxpayer query, invoice
    // data, digest and mismatch rows, shows as Egyéb. szla_pirel is the key that rows are located
    // by.
    list_ = new TListDataset(
        kFormName,
        {QStringLiteral("SELECT szla_pirel, szla, tipus, rogzitve, CASE tipus WHEN -1 THEN "
                        "'Számlakép XML' WHEN 1 THEN 'Token lekérés' WHEN 2 THEN 'Feltöltés' WHEN "
                        "3 THEN 'Eredmény lekérdezés' ELSE 'Egyéb' END AS tipusstr"),
         QStringLiteral("FROM szla_pirel"), QStringLiteral("WHERE (1=1)"),
         QStringLiteral("ORDER BY szla_pirel;")},
        QStringLiteral("szla_pirel"), QString(), this);
    list_->setColumns({{QStringLiteral("tipusstr"), QStringLiteral("Típus"), 0.5},
                       {QStringLiteral("rogzitve"), QStringLiteral("Időbélyegzés"), 0.5}},
                      24);
    list_->setMarkedColumn(0);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    // Whether the main list is open is read once here. When it is not, the step commands stay
    // hidden and disabled for the window's life, and Lep checks again on each call.
    const bool listOpen = windowServices().documentListOpen();
    struct Cmd {
        const char* name;
        const char* caption;
        QKeySequence key;
    } cmds[] = {
        {"aFrissit", "Frissítés", QKeySequence(Qt::Key_F5)},
        {"aElozo", "Előző", QKeySequence(Qt::CTRL | Qt::Key_Left)},
        {"aKovetkezo", "Következő", QKeySequence(Qt::CTRL | Qt::Key_Right)},
        {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape)},
    };
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    for (const Cmd& c : cmds) {
        const QString name = QString::fromLatin1(c.name);
        // The command is chosen by its name; aBezar, the only other one, closes the dialog with
        // reject.
        QAction* a = addFormCommand(this, kFormName, c.name, c.caption, c.key, [this, name] {
            if (name == QLatin1String("aFrissit"))
                Frissit();
            else if (name == QLatin1String("aElozo"))
                Lep(-1);
            else if (name == QLatin1String("aKovetkezo"))
                Lep(1);
            else
                reject();
        });
        a->setShortcutContext(Qt::WindowShortcut);
        const bool step = name == QLatin1String("aElozo") || name == QLatin1String("aKovetkezo");
        a->setEnabled(!step || listOpen);
        a->setVisible(!step || listOpen);
        bar->addAction(a);
    }
    // The same commands in the grid's pop-up menu (a shortcut stays with
    // the window, so each key names one command).
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu takes only the toolbar's visible actions, so the hidden step commands never appear
    // in it.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& p) {
        QMenu menu(this);
        for (QAction* a : bar->actions())
            if (a->isVisible())
                menu.addAction(a);
        menu.exec(grid_->viewport()->mapToGlobal(p));
    });
    layout->addWidget(bar);

    grid_->setModel(list_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("XmlText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    new XmlColours(text_->document());
    auto* split = new QSplitter(this);
    split->addWidget(grid_);
    split->addWidget(text_);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    auto* status = new QStatusBar(this);
    count_ = new QLabel(status);
    status->addWidget(count_);
    layout->addWidget(status);
    // The dataset's current row follows the grid before the text is shown, because showRow reads
    // the dataset's current key, not the grid's.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid())
                    list_->setCurrent(i.row());
                showRow();
            });
    resize(900, 600);
    applyFontSize(this);
    // Zero asks for no particular row, so the first log row is chosen.
    open(0);
}

QAction* Tfrm_PirelEredmeny::action(const QString& name) const {
    return findChild<QAction*>(name);
}

// keepRow is a szla_pirel key, not a row number. When it is not positive or is no longer among the
// document's rows, the first row is taken. With no rows at all, only the count and the cleared
// text remain.
void Tfrm_PirelEredmeny::open(int keepRow) {
    list_->close();
    list_->setSearch(SqlCond{QStringLiteral("(szla = ?)"), {szla_}});
    list_->open();
    if (list_->rowCount() == 0) {
        showRow();
        return;
    }
    if (keepRow <= 0 || !list_->locateKey(keepRow))
        list_->setCurrent(0);
    grid_->setCurrentIndex(list_->index(list_->current(), 0));
    showRow();
}

void Tfrm_PirelEredmeny::showRow() {
    const int n = list_->rowCount();
    // The position is counted from 1, and is 0 when the list is empty.
    count_->setText(recCountText(n, n > 0 ? list_->current() + 1 : 0));
    if (n == 0) {
        text_->clear();
        return;
    }
    const int key = list_->currentKey().toInt();
    const QString xml =
        sqlStr(QStringLiteral("SELECT xmltext FROM szla_pirel WHERE szla_pirel = ?"), {key}, {});
    text_->setPlainText(list_->value(QStringLiteral("tipus")).toInt() == -1 ? xml : xmlFormat(xml));
}

void Tfrm_PirelEredmeny::Frissit() {
    open(list_->currentKey().toInt());
}

void Tfrm_PirelEredmeny::Lep(int delta) {
    if (!windowServices().documentListOpen())
        return;
    // The old document's log key is offered to the new list. After a step to another document that
    // key is not among its rows, so the first row shows. When stepDocumentList returns no key
    // above zero, szla_ stays and the same row is selected again.
    const int keep = list_->currentKey().toInt();
    if (const int k = windowServices().stepDocumentList(delta); k > 0)
        szla_ = k;
    open(keep);
}

void pirelEredmenyAblak(int szla, QWidget* parent) {
    // The dialog's position is loaded before it runs modally and saved after it closes.
    Tfrm_PirelEredmeny w(szla, parent);
    dialogPosLoad(&w, true);
    w.exec();
    dialogPosSave(&w, true);
}
