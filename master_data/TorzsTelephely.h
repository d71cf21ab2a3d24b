#pragma once
// Sites: the site picker with its one-site shortcut, the list and the edit
// dialog, and the rules by which the current site narrows what a user sees.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsTelephely : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsTelephely(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef telephelySzerkesztDef();

// The chosen site's id and name; -1 (Name untouched) when cancelled. In pick
// mode with at most one active site no window opens: that site (1 when
// there is none) is returned at once.
int telephelyValaszt(int current, bool pickMode, QString& name);
int telephelyValasztId(int current, bool pickMode);

// The condition a list adds for a user who does not see every site:
// " AND (<column> = ?)" with the site bound; empty for a user who sees them
// all.
SqlCond telephelySzures(const QString& column = QStringLiteral("telephely"));
