#pragma once
// Shows the program information report to the user, who may copy it; the
// program never sends it anywhere itself.

class QWidget;

void ProgrammberichtZeigen(QWidget *parent);
