#pragma once
// Program-wide texts set at start-up.

#include <QString>

#include <cstdint>

extern QString GlobalNotizZeichen;
extern QString GlobalDialogSchriftName;
extern uint8_t GlobalDialogSchriftZeichensatz;
