#pragma once
// The text of a rendered PDF as pdftotext reads it back (layout kept); empty
// when the tool is missing or the file is unreadable.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>

inline QString pdfToText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same text one entry per page; empty when unreadable.
inline QStringList pdfPages(const QString& path) {
    QStringList pages = pdfToText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// How many pictures the PDF holds, as pdfimages lists them; -1 when the tool
// is missing or the file is unreadable.
inline int pdfImageCount(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    // Two lines of column titles, then a line a picture.
    const QStringList lines =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return std::max(0, static_cast<int>(lines.size()) - 2);
}
