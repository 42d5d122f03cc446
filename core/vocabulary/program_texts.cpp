/*
 * Defines the program-wide text settings, empty or 0 until assigned.
 */
#include "core/vocabulary/program_texts.h"

QString GlobalNotizZeichen;
QString GlobalDialogSchriftName;
uint8_t GlobalDialogSchriftZeichensatz = 0;
