#pragma once
// Connects the help and the program information to the shell: the program
// calls this once at start-up.
void HilfeAnmelden();
