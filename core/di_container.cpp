/*
 * Holds the single program-wide container that the header declares extern.
 */
#include "core/di_container.h"

TDiContainer GlobalDiContainer;
