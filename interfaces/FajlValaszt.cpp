// The save and open dialogs shared by the exchange windows.
#include "interfaces/FajlValaszt.h"
#include "foundation/i18n/QtForditas.h"

#include <QFileDialog>

QString fajlMentesNev(QWidget* parent, const QString& title, const QString& proposed,
                      const QString& suffix, const QStringList& filters) {
    QFileDialog dlg(parent, title);
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setDirectory(fajlDialogusMappa());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own widget dialog is used instead of the platform's native one. Setting a default
    // suffix makes a name typed without an extension get it appended: with suffix "csv", "export"
    // is saved as "export.csv".
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setDefaultSuffix(suffix);
    dlg.setNameFilters(filters);
    if (!proposed.isEmpty())
        dlg.selectFile(fajlDialogusFajl(proposed));
    // Cancelling, and accepting with nothing selected, both give an empty string, which callers
    // take as "do nothing".
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

QString fajlMegnyitasNev(QWidget* parent, const QStringList& filters) {
    QFileDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    dlg.setDirectory(fajlDialogusMappa());
    // ExistingFile accepts only one file that already exists, so the first selected file is the
    // only one.
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilters(filters);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}
