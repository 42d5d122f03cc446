#pragma once
// The one exception of the map model and the spatial database.

#include <QByteArray>
#include <QString>
#include <exception>

class EGException : public std::exception {
public:
    explicit EGException(const QString &message);
    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};
