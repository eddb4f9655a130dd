// SPDX-License-Identifier: MIT
#include "error.h"

Error::Error(QString description) : description_(std::move(description)), utf8_(description_.toUtf8()) {}
