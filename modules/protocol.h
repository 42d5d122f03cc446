#pragma once
// The one protocol of long runs (integration, online update, text
// generation): a title, a growing list of lines, a label with the latest
// line, and a cancel button. Engines write to it through GlobalProtokoll;
// the window behind it lives above the engines and is set at start-up.
// While a window exists it also receives every line of GlobalLog.

#include <QString>

#include <memory>

class QObject;

class IProtokoll {
public:
    virtual ~IProtokoll() = default;

    virtual void Clear() = 0;
    // Closes an open window first; the new one stays hidden until Start.
    virtual void CreateDialog(QObject *AOwner) = 0;
    virtual void CloseDialog() = 0;
    // Adds the empty title line, enables closing and saving, hides Abbruch.
    virtual void Ende() = 0;
    virtual void Invisible() = 0;
    virtual void Add(const QString &S) = 0;
    // Description + "\"" + Content + "\"", nothing when Content is empty.
    virtual void AddEx(const QString &Description, const QString &Content) = 0;
    virtual void Replace(const QString &S) = 0;
    // A line ending in a control character loses it; U+0001 at the end shows
    // the line in the label only. "###Save###" is ignored.
    virtual void ProtokollDlgLogProcedure(const QString &S) = 0;
    virtual void RePaint() = 0;
    virtual void SaveToFile(const QString &FileName) = 0;
    virtual int ShowModal() = 0;
    virtual void Start(const QString &ACaption, bool ABottomLabel) = 0;
    virtual void Visible() = 0;
    // "### " + Value + " ###", after an empty line when more than one line exists.
    virtual void SetProtokollTitel(const QString &Value) = 0;
    virtual void SetLabelAktCaption(const QString &Value) = 0;
    virtual void SetVerzeichnis(const QString &Value) = 0;
    virtual QString GetProtokollTitel() const = 0;
    virtual QString GetLabelAktCaption() const = 0;
    virtual QString GetVerzeichnis() const = 0;
};

// Empty until the program (or a test) sets it.
extern std::shared_ptr<IProtokoll> GlobalProtokoll;
