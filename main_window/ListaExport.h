#pragma once
// Export of the main window's current list: every row of its filter and
// search, streamed from the server, through the export window.

#include <QString>

class TListDataset;
class TListController;
class QWidget;

// The list's whole statement (its filter, search and order) and the
// statement counting its rows.
QString listaExportSql(const TListDataset& list);
QString listaExportCountSql(const TListDataset& list);

// "Excelbe": the current view's list of the main window's lists with its default file name; nothing
// in the accounting voucher list.
void listaExport(const TListController& lists, QWidget* owner);
// "Html export": the current list, all of its rows, as an HTML page titled
// with the view's tab.
void listaHtmlExport(TListController& lists);
