#pragma once
// The revenue charts: the net revenue of a period per item category as a
// pie ("Bevételek megoszlása"), and the monthly net or gross revenue as bars
// with their average line ("Árbevétel alakulása"). Each prints the chart on
// a landscape page, saves it as an image and exports its data. The figures
// are queried here; the chart module (reports/ChartModule.h), opened with the
// first chart, draws them.

#include <QDate>
#include <QDialog>
#include <QImage>

#include <memory>

namespace charts {
class ChartPanel;
}
class QPushButton;
class QStandardItemModel;

class TGrafikonAblak : public QDialog {
    Q_OBJECT
public:
    ~TGrafikonAblak() override;
    // The chart drawn on an image of the given size.
    QImage render(const QSize& size) const;
    // Saves the chart as an image (its format by the file's extension).
    bool save(const QString& path) const;
    void print();

protected:
    TGrafikonAblak(const QString& objectName, const QString& caption, const QString& exportName,
                   QWidget* parent);
    QPushButton* addButton(const char* name, const QString& text);
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

    charts::ChartPanel* chart_ = nullptr;
    std::unique_ptr<QStandardItemModel> data_;
    QString exportName_;
    class QVBoxLayout* buttons_ = nullptr;
};

class Tfrm_chMegoszlas : public TGrafikonAblak {
    Q_OBJECT
public:
    Tfrm_chMegoszlas(const QDate& from, const QDate& to, QWidget* parent = nullptr);
};

class Tfrm_chArbevetel : public TGrafikonAblak {
    Q_OBJECT
public:
    Tfrm_chArbevetel(bool net, const QDate& from, const QDate& to, QWidget* parent = nullptr);
    void list();

private:
    QString fromMonth_, toMonth_;
};

// The windows opened from the menu; a missing chart module is told and no
// window opens.
void megoszlasGrafikon(const QDate& from, const QDate& to);
void arbevetelGrafikon(bool net, const QDate& from, const QDate& to);
