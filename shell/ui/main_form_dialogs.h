#pragma once
// The settings dialogs that the main window's commands open.
#include <QDialog>
#include <functional>

class TVollMainForm;

// Runs a dialog of these commands and gives its result; modal by default.
extern std::function<int(QDialog &Dlg)> GlobalDialogAusfuehren;

// Also offers the ribbon's own menu.
void DialogBefehleVerbinden(TVollMainForm &M);
void VorlagenzuordnungDialogZeigen(TVollMainForm &M);
void SpracheDialogZeigen(TVollMainForm &M);
