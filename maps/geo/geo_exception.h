#pragma once
// The one exception of the map model and the spatial database.

#include <QByteArray>
#include <QString>
#include <exception>
#include <stdexcept>

class EGException : public std::exception {
public:
    explicit EGException(const QString &message);
    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A broken invariant of the map model: a programming error, not caught.
class EGAssertion : public std::logic_error {
public:
    explicit EGAssertion(const QString &text) : std::logic_error(text.toStdString()) {}
};
