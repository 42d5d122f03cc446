#pragma once
// The protocol window of long runs and the program-wide service behind
// GlobalProtokoll. While a window exists it is also the receiver of every
// line of GlobalLog, so that the lines of index generation show in it.

#include "core/vocabulary/engine_hooks.h"
#include "modules/protocol.h"
#include "shell/ui/base_forms.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TProtokollDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TProtokollDlg(QWidget *parent = nullptr);
    ~TProtokollDlg() override;

    // The line receiver (see IProtokoll::ProtokollDlgLogProcedure).
    void ZeileEmpfangen(const QString &S);
    void LetzteZeileErsetzen(const QString &S);
    void ZeileAnhaengen(const QString &S);
    void Leeren();
    const QStringList &Zeilen() const { return FZeilen; }
    // The buttons of a finished run: closing, saving and clearing possible.
    void EndZustand();
    void Wartecursor(bool An);

    void BitBtnSpeichernClick();
    void BitBtnAbbruchClick();

    QLabel *Label1;
    QLabel *LabelAkt;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtnSchliessen;
    QPushButton *BitBtnSpeichern;
    QPushButton *BitBtnLoeschen;
    QPushButton *BitBtnAbbruch;
    // The log receiver that was in force when the window was created.
    TLogProcedure SaveLogProcedure;
    QString Verzeichnis;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList FZeilen;
    bool FWartecursor = false;
};

class TProtokoll : public IProtokoll {
public:
    TProtokoll() = default;
    ~TProtokoll() override;

    void Clear() override;
    void CreateDialog(QObject *AOwner) override;
    void CloseDialog() override;
    void Ende() override;
    void Invisible() override;
    void Add(const QString &S) override;
    void AddEx(const QString &Description, const QString &Content) override;
    void Replace(const QString &S) override;
    void ProtokollDlgLogProcedure(const QString &S) override;
    void RePaint() override;
    // A file that cannot be written leaves error 20 with its name.
    void SaveToFile(const QString &FileName) override;
    int ShowModal() override;
    void Start(const QString &ACaption, bool ABottomLabel) override;
    void Visible() override;
    void SetProtokollTitel(const QString &Value) override;
    void SetLabelAktCaption(const QString &Value) override;
    void SetVerzeichnis(const QString &Value) override;
    QString GetProtokollTitel() const override;
    QString GetLabelAktCaption() const override;
    QString GetVerzeichnis() const override;

    TProtokollDlg *Dialog() const { return ProtokollDlg; }

private:
    QPointer<TProtokollDlg> ProtokollDlg;
    QString FVerzeichnis;
};

// Writes the lines, one a line, to the file; false with error 20 when it
// cannot be written.
bool ProtokollSpeichern(const QStringList &Zeilen, const QString &FileName);
