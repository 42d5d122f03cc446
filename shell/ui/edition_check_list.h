#pragma once
// The editions offered by a dialog as one field each: radio buttons for a
// single choice, check boxes for several. A field whose edition does not fit
// the dialog's purpose is disabled.
#include <QGroupBox>
#include <QString>

#include <cstdint>
#include <vector>

class QAbstractButton;
class QWidget;
class QVBoxLayout;

struct TEditionField {
    int32_t BibNr = 0;
    QString Name;
    bool Enabled = true;
};

class TEditionCheckList : public QGroupBox {
public:
    explicit TEditionCheckList(const QString &Caption, QWidget *parent = nullptr);

    // Field i gets the caption "&" + (i + 1) + ". " + name (the accelerator
    // only for fields 1 to 9).
    void setFields(std::vector<TEditionField> Fields);
    int fieldCount() const { return int(FFields.size()); }
    void setMultiSelect(bool Multi);
    bool multiSelect() const { return FMulti; }

    QAbstractButton *field(int Index) const;
    void setChecked(int Index, bool Checked);
    void uncheckAll();
    int AnzahlMarkiert() const;
    // The Bible number of the index-th checked field, 0 when none.
    int32_t BibNrMarkiert(int Index) const;
    std::vector<int32_t> markedBibNrs() const;
    // The first enabled field, -1 when none.
    int firstEnabled() const;

private:
    void build();

    std::vector<TEditionField> FFields;
    std::vector<QAbstractButton *> FButtons;
    QVBoxLayout *FLayout;
    bool FMulti = false;
};

// Dialogs with an edition box stand centred vertically with their right
// edge at the screen's horizontal centre, never left of the screen.
void placeLeftOfScreenCentre(QWidget *Dialog);
