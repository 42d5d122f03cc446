/*
 * Registers the two Bible number list services with the container as shared-pointer factories,
 * then builds it.
 */
#include "bibhandler/handler/bible_number_list.h"

void RegisterBibNrListe(TDiContainer &container)
{
    container.RegisterType<IBibNrListe>([] { return std::make_shared<TBibNrListe>(); });
    container.RegisterType<IReihenfolge>([] { return std::make_shared<TReihenfolge>(); });
    container.Build();
}
