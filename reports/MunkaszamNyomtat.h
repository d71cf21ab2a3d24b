#pragma once
// The job-number list and the job-number costing list.

#include "reports/engine/DataSource.h"

#include <QString>
#include <QVariantList>

// The rows of the job list: every job, or the open ones.
rpt::Table munkaszamListaSorok(bool onlyOpen);
// The rows of the costing list: Where (with its Values) and Order as the
// job list shows them, or the default ones (every job or the open ones, by
// status and number) when Where is empty.
rpt::Table munkaszamKoltsegSorok(bool onlyOpen, const QString& where, const QVariantList& values,
                                 const QString& order);

void munkaszamListaNyomtat(bool onlyOpen);
void munkaszamKoltsegNyomtat(bool onlyOpen, const QString& where, const QVariantList& values,
                             const QString& order);
