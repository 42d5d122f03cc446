#pragma once
// The choice of the interface language among the installed language
// components.
#include "core/vocabulary/work_descriptor.h"
#include "shell/ui/base_forms.h"

#include <QString>
#include <functional>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;

struct TSprachEintrag {
    QString Caption;
    int Position = 0; // position of the code in the component list
    QString Kuerzel;
};

// The languages offered: one entry per component with a Bible number, the
// German components only at the preferred priority. `EigenerName` gives a
// language's own name (text 70000 of its table).
std::vector<TSprachEintrag>
SprachenAuflisten(const QString &SprachKomponenten, const QStringList &ASprachKomponenten,
                  const std::function<const TBibDesc *(int32_t BibNr)> &Desc,
                  const std::function<QString(const QString &Kuerzel)> &EigenerName);

class TSpracheDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TSpracheDlg(QWidget *parent = nullptr);

    // Makes the chosen language current; false without a choice.
    bool SpracheUebernehmen();

    QGroupBox *RadioGroupArt;
    std::vector<QRadioButton *> Items;
    std::vector<TSprachEintrag> Eintraege;
    QPushButton *ButtonOk;
    QPushButton *ButtonAbbruch;
    QPushButton *ButtonHilfe;

    // Loads the table of a language so that its texts can be read; the
    // program's language table by default.
    static std::function<void(const QString &Kuerzel)> SpracheTabelleLaden;
    // A language's own name: text 70000 of its table, loaded for it.
    static std::function<QString(const QString &Kuerzel)> EigenerSprachname;
    // The descriptor of a component; the program's catalogue by default.
    static std::function<const TBibDesc *(int32_t BibNr)> DescAnhandBibNr;
};
