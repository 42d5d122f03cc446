#pragma once
// Lists of Bible numbers: the list type behind a translation order, and its
// registration so that the configuration can hold orders before the Bible
// handler exists.

#include "core/di_container.h"
#include "core/vocabulary/translation_order.h"

class TBibNrListe : public TBibNrListeOf<IBibNrListe> {};
class TReihenfolge : public TBibNrListeOf<IReihenfolge> {};

// Registers the two list services with the container and builds it.
void RegisterBibNrListe(TDiContainer &container);
