#pragma once
// The converter's window: "&Konvertieren" asks for a table file and converts
// the address-card table of its folder; the lower grid shows the table, the
// upper grid the new packet.

#include "converter/program/norvex_conversion.h"

#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QTableView;
class AddressGridModel;

class TFormNorvex : public QWidget {
    Q_OBJECT
public:
    explicit TFormNorvex(QWidget *parent = nullptr);
    ~TFormNorvex() override;

    // Asks for the table file; an empty result means cancelled. Tests put
    // their own answer here.
    std::function<QString(QWidget *)> OpenTextFileDialog1;
    // Shows a failure (the engine's text).
    std::function<void(QWidget *, const QString &)> ShowError;

    void TabelleOeffnen();
    void DatenKopieren();
    void XmlSpeichern();

    const QString &conversionFolder() const { return conversion_.folder(); }
    void setConversionFolder(const QString &folder) { conversion_.setFolder(folder); }

    QPushButton *ButtonKonvertieren = nullptr;
    QPushButton *ButtonSpeichern = nullptr;
    QTableView *DBGridXML = nullptr;
    QTableView *DBGridFF = nullptr;
    AddressGridModel *DataSourceXML = nullptr;
    AddressGridModel *DataSourceFF = nullptr;

public slots:
    void ButtonEinlesenClick();
    void ButtonSpeichernClick();

private:
    void showData();

    NorvexConversion conversion_;
};
