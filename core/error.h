// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every failure the program reports. description() is the text shown to the user.
class Error : public std::exception {
public:
    explicit Error(QString description);
    const QString &description() const noexcept { return description_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString description_;
    QByteArray utf8_;
};

// A failed file-system operation; the description is the system's own message.
class FileError : public Error {
public:
    using Error::Error;
};

// A document that is not the JSON the reader expects, or a value that JSON cannot hold.
class JsonError : public Error {
public:
    using Error::Error;
};
