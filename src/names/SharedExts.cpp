// SPDX-License-Identifier: MIT
#include "names/SharedExts.h"

#include "names/NaturalOrder.h"

const SharedExts::Ext& SharedExts::shared(QStringView ext) {
    for (const Ext& known : exts_) {
        if (!known.dotKey.isNull() && QStringView(known.text) == ext) {
            return known;
        }
    }
    // The oldest one makes room: a list of many extensions shares what it can.
    Ext& slot = exts_[next_];
    next_ = (next_ + 1) % exts_.size();
    slot.text = ext.toString();
    slot.dotKey = naturalKey(QString(u'.' + slot.text));
    return slot;
}
