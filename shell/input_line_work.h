#pragma once
// The work slot chosen for the input line, kept apart from the input line's
// widgets so that every widget can ask for it.
#include <cstdint>

// 0 until works are loaded, then the first work of the first translation
// order until the user picks one.
uint8_t EingabeleisteUebers();
void SetzeEingabeleisteUebers(uint8_t U);
