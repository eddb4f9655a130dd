// SPDX-License-Identifier: MIT
#include "error.h"

#include <cerrno>
#include <new>

namespace {

// What the system's error number means, said in the program's language.
QString reason(int errorNumber) {
    // Numbers that call for the same explanation share one text, as EACCES and EPERM do.
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセス権がありません");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダが見つかりません");
    case ENOTDIR:
        return QStringLiteral("フォルダでないものがパスに含まれています");
    case EISDIR:
        return QStringLiteral("フォルダです（ファイルではありません）");
    case EEXIST:
        return QStringLiteral("同じ名前のものが既にあります");
    case ENOTEMPTY:
        return QStringLiteral("フォルダが空ではありません");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空きが足りません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所です");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが多すぎるか、循環しています");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case EIO:
        return QStringLiteral("読み書き中に装置のエラーが起きました");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("使用中です");
    case EXDEV:
        return QStringLiteral("別のファイルシステムをまたいでは移せません");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("装置がありません");
    case EINVAL:
        return QStringLiteral("名前または操作が正しくありません");
    case EAGAIN:
        return QStringLiteral("一時的に使えません");
    }
    // A number not listed above still reaches the user, so the failure can be looked up.
    return QStringLiteral("システムのエラー（番号 %1）").arg(errorNumber);
}

} // namespace

// utf8_ is built from the member because the parameter has already been moved from; this relies on
// description_ being declared first. Keeping the bytes lets what() return a pointer that lasts as
// long as the exception.
Error::Error(QString description) : description_(std::move(description)), utf8_(description_.toUtf8()) {}

// ENOENT on /a/b.png reads "ファイルまたはフォルダが見つかりません: /a/b.png".
FileError::FileError(int errorNumber, const QString &path)
    : Error(reason(errorNumber) + QStringLiteral(": ") + path) {}

QString userDescription(const std::exception &error) {
    // The cast looks at the object's real type, so FileError and the other derived classes match
    // here too; on a mismatch the pointer form gives null instead of throwing.
    if (const auto *described = dynamic_cast<const Error *>(&error))
        return described->description();
    // Same wording as ENOMEM in reason(), so running out of memory reads alike from either source.
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("メモリが足りません");
    return QStringLiteral("予期しないエラーが起きました");
}
