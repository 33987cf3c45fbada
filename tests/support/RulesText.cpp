// SPDX-License-Identifier: MIT
#include "support/RulesText.h"

namespace testsupport {

// The first arg fills %1 to %4 with the four texts; each later arg replaces the lowest marker
// left, so %10 to %12 take the counter fields. wordCase is cast to int to print its number.
QString describeRules(const RenameRules& r) {
    return QStringLiteral(
               "name=%1 ext=%2 find=%3 replace=%4 matchCase=%5 once=%6 withExt=%7 regex=%8 "
               "case=%9 start=%10 step=%11 digits=%12")
        .arg(r.namePat, r.extNamePat, r.findStr, r.replaceStr)
        .arg(r.matchCase)
        .arg(r.replaceOnce)
        .arg(r.withExtension)
        .arg(r.useRegex)
        .arg(int(r.wordCase))
        .arg(r.counterStart)
        .arg(r.counterStep)
        .arg(r.counterLen);
}

}  // namespace testsupport
