#pragma once
// The program icon of the interface language: the file "<code>.ico" in the
// language-component folders of Verz; nothing when there is none.

#include <QString>

void SetzeProgrammIcon(const QString &Verz);
