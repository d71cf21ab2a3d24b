#pragma once
// Delimited export of any list or dataset: delimited text (Windows-1250,
// CR LF), an Excel worksheet, XML of all fields, or tab-separated text on the
// clipboard, through the window "Határolt szöveg export" or directly.

#include "foundation/result/Result.h"
#include "foundation/transfer/ExportSource.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

struct THataroltOptions {
    QChar sep = QLatin1Char(';');
    QString quote;           // "", "\"" or "'"
    bool memos = true;       // "Többsoros mezőket is kiírja"
    bool fieldNames = false; // "Eredeti mezőneveket használja"
    bool noHeader = false;   // "Fejléc nem kell (az első sorban)"
    QList<bool> ticked;      // per field; missing entries count as ticked
};

// The header line (keeps its final separator; empty with noHeader).
QString hataroltHeader(const QList<TExportField>& fields, const THataroltOptions& o);
// One data line of the source's current row (no final separator).
QString hataroltLine(const TExportSource& src, const THataroltOptions& o);

// Called once per row with the rows done; false stops the export (the rows
// done so far are kept).
using THataroltProgress = std::function<bool(qint64 done)>;

enum class THataroltFormat { Delimited, Excel, Xml };
// By the file name's extension: .xls/.xlsx Excel, .xml XML, else delimited.
THataroltFormat hataroltFormatOf(const QString& fileName);
// The name actually written: an Excel worksheet always gets ".xlsx".
QString hataroltTargetName(const QString& fileName);

// Writers; each returns the rows written, or why the file cannot be
// written, leaving an existing file untouched; a source's server error is
// thrown as SqlError.
Result<qint64> hataroltWriteDelimited(TExportSource& src, const QString& path,
                                      const THataroltOptions& o,
                                      const THataroltProgress& progress = {});
Result<qint64> hataroltWriteExcel(TExportSource& src, const QString& path,
                                  const THataroltOptions& o,
                                  const THataroltProgress& progress = {});
Result<qint64> hataroltWriteXml(TExportSource& src, const QString& path,
                                const THataroltProgress& progress = {});
// Tab-separated text without delimiters for the clipboard.
QString hataroltClipboardText(TExportSource& src, THataroltOptions o,
                              const THataroltProgress& progress = {});

// Makes a fresh source for every run of the window (a source is read once).
using TExportSourceFactory = std::function<std::unique_ptr<TExportSource>()>;

class Tfrm_Hatarolt : public QDialog {
    Q_OBJECT
public:
    Tfrm_Hatarolt(TExportSourceFactory factory, const QString& defaultFileName,
                  QWidget* parent = nullptr);
    ~Tfrm_Hatarolt() override;

    THataroltOptions options() const;
    // "Export indítás", "Vágólapra!" and the browse button.
    void ExportInditas();
    void Vagolapra();
    void Tallozas();

private:
    bool step(qint64 done);

    TExportSourceFactory factory_;
    QList<TExportField> fields_;
    QListWidget* lbFields = nullptr;
    QRadioButton* sepRadio_[4] = {};
    QRadioButton* quoteRadio_[3] = {};
    QCheckBox* cbMemo = nullptr;
    QCheckBox* cbFieldNames = nullptr;
    QCheckBox* cbNoHeader = nullptr;
    QCheckBox* cbOpen = nullptr;
    QLineEdit* edFile = nullptr;
    QPushButton* bStart = nullptr;
    QPushButton* bStop = nullptr;
    QProgressBar* progress = nullptr;
    qint64 total_ = -1;
    bool stop_ = false;
    bool running_ = false;
    qint64 lastPaint_ = 0;
    QElapsedTimer clock_;
};

// Export of a dataset: the window, or with ToClipboard the clipboard copy at
// once with the window's initial settings.
void hataroltExport(const TExportSourceFactory& factory, const QString& defaultFileName,
                    bool toClipboard, QWidget* parent = nullptr);
void hataroltExport(const QAbstractItemModel* model, const QString& defaultFileName,
                    bool toClipboard, QWidget* parent = nullptr);
// Every row of a SELECT, streamed (CountSql optional, for the progress bar).
void hataroltExportSql(const QString& sql, const QString& countSql, const QString& defaultFileName,
                       bool toClipboard, QWidget* parent = nullptr);
