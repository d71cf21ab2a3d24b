#pragma once
// Job-number costing: the booked lines that can still be given a job on the
// left, the lines of the chosen job on the right, lines moved between them,
// and the job's cost, revenue and balance as the server computes them.

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>

class QAction;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTabBar;
class QTableView;

class Tfrm_Kontir : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Kontir(QWidget* parent = nullptr);
    // Shows the job's lines and totals.
    void loadJob(const QString& job);

    QAction* aJobbra = nullptr;
    QAction* aJobbra2 = nullptr;
    QAction* aBalra = nullptr;
    QAction* aBalra2 = nullptr;
    QAction* aMunkaszam = nullptr;
    QAction* aBezar = nullptr;

    void jobbra();
    void jobbra2();
    void balra();
    void balra2();
    // Sorts a list by its column (0 left, 1 right).
    void sortBy(int list, int column);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    struct Lista {
        QTableView* grid = nullptr;
        QStandardItemModel* model = nullptr;
        QString sort = QStringLiteral("irany");
    };
    QAction* makeAction(const QString& name, const QString& caption, const QKeySequence& key,
                        void (Tfrm_Kontir::*slot)());
    void reload();
    void fill(Lista& l, const QString& sql, const QVariantList& values);
    void move(const QVariant& job, const QList<std::pair<int, int>>& lines);
    static std::pair<int, int> lineOf(const Lista& l, int row);

    QString job_;
    QString filter_ = QStringLiteral("(1 = 1)");
    Lista left_, right_;
    QTabBar* tabs_;
    QLineEdit* search_;
    QLabel* jobLabel_;
    QLabel* customer_;
    QLabel* totals_[3];
};

// The costing window of a job number.
void munkaszamBekerules(const QString& job, QWidget* parent = nullptr);
