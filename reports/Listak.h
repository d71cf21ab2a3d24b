#pragma once
// The list reports of the master data and the histories: the item list, the
// customer list, the history of one item, the movement summary of a view of
// the main window, the sales per item of a period, and the price lists.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"

#include <QDate>
#include <QString>

// "Cikktörzs": the items not deleted, by category.
void cikkListaNyomtat();
// "Ügyféltörzs": the customers not deleted, by the first letter of the name;
// printed on the list printer (Print) or previewed, without the print-type
// choice. Questions on the way are asked through Kerdez; the failure says
// why the list did not reach its place (empty when the asked window told
// it).
Result<void> ugyfelListaNyomtat(bool customers, bool print, const MsgAsker& kerdez);
// "Cikktörténet": the booked lines of the item issued in the period, of
// every document kind (only this site's for a user who sees one site).
void cikkKartonNyomtat(const QString& cikkszam, const QDate& from, const QDate& to);
// "Forgalom összesítés": the summary procedure of a view of the main window
// (sp_osszesito0 to 8) for the period; its total rows print bold.
void cikkMozgasNyomtat(const QString& cikkszam, int ugyfel, int viewIndex, const QDate& from,
                       const QDate& to, const QString& caption);
// "Értékesítések": the rows of the sales browser's list (Sql, a whole
// statement of the browser's own making) with their totals.
void ertekesitesNyomtat(const QString& sql, const QString& caption);

// The price lists, for the categories First to Last.
void arlistaNyomtat(const QString& first, const QString& last);
void arlistaNevNyomtat(const QString& first, const QString& last);
void arlista2Nyomtat(const QString& first, const QString& last, bool net);
void arlista2NevNyomtat(const QString& first, const QString& last, bool net);
void arlista3Nyomtat(const QString& first, const QString& last, bool byCategory);
// The price-list window "Árlista nyomtatás", modal.
void arlistaAblak();
