// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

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

// A failed file-system operation, described in Japanese with the path it concerns.
class FileError : public Error {
public:
    using Error::Error;
    // errorNumber is the system's errno value.
    FileError(int errorNumber, const QString &path);
};

// A document that is not the JSON the reader expects, or a value that JSON cannot hold.
class JsonError : public Error {
public:
    using Error::Error;
};

// A failure told apart by one case of an enumeration, reached as XError::Case; two failures of
// one class are equal when their cases are. The concrete class supplies each case's text.
template <typename CaseType> class CaseError : public Error {
public:
    using Case = CaseType;

    Case errorCase() const { return case_; }
    friend bool operator==(const CaseError &a, const CaseError &b) { return a.case_ == b.case_; }

protected:
    CaseError(Case errorCase, QString description) : Error(std::move(description)), case_(errorCase) {}

private:
    Case case_;
};

// The text to show the user for any failure: an Error's own description, otherwise a Japanese
// text of its kind (the standard library's own messages are English).
QString userDescription(const std::exception &error);
