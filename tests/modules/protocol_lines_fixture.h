/*
 * Collects in one string list what Add, AddEx, Replace and the log procedure receive, so that code
 * driving a protocol runs without a window. Titles, captions and folders that are set are dropped,
 * and their getters return empty strings.
 */
#pragma once
// A protocol that keeps its lines as the protocol window lists them and does
// nothing else; tests override what they watch.

#include "modules/protocol.h"

#include <QString>
#include <QStringList>

class ZeilenProtokoll : public IProtokoll {
public:
    void Clear() override { Zeilen.clear(); }
    void CreateDialog(QObject *) override {}
    void CloseDialog() override {}
    void Ende() override {}
    void Invisible() override {}
    // Writes to the list directly, not through ProtokollDlgLogProcedure, so overriding that one
    // leaves Add unchanged.
    void Add(const QString &S) override { Zeilen << S; }
    void AddEx(const QString &D, const QString &C) override
    {
        if (!C.isEmpty())
            Zeilen << D + u'"' + C + u'"';
    }
    void Replace(const QString &S) override
    {
        // last() must not be called on an empty list, so the first Replace adds a line.
        if (Zeilen.isEmpty())
            Zeilen << S;
        else
            Zeilen.last() = S;
    }
    void ProtokollDlgLogProcedure(const QString &S) override { Zeilen << S; }
    void RePaint() override {}
    void SaveToFile(const QString &) override {}
    int ShowModal() override { return 0; }
    void Start(const QString &, bool) override {}
    void Visible() override {}
    void SetProtokollTitel(const QString &) override {}
    void SetLabelAktCaption(const QString &) override {}
    void SetVerzeichnis(const QString &) override {}
    QString GetProtokollTitel() const override { return {}; }
    QString GetLabelAktCaption() const override { return {}; }
    QString GetVerzeichnis() const override { return {}; }

    QStringList Zeilen;
};
