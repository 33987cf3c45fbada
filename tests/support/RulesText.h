// SPDX-License-Identifier: MIT
// Every field of a rule set in one line, so that a comparison names the field that differs.
#pragma once

#include <QString>

#include "rules/RenameRules.h"

namespace testsupport {

QString describeRules(const RenameRules& rules);

}  // namespace testsupport
