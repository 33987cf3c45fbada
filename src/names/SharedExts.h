// SPDX-License-Identifier: MIT
// The last few extensions seen, each as one shared text with its natural key made once: a list
// of files holds few extensions, so making an entry (or sorting a folder's items) costs no copy
// and no key of its extension.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>

class SharedExts {
public:
    // An extension and the natural key of "." and the extension.
    struct Ext {
        QString text;
        QByteArray dotKey;
    };
    // `ext` as a text shared with the earlier callers of the same extension.
    const Ext& shared(QStringView ext);

private:
    std::array<Ext, 16> exts_;
    std::size_t next_ = 0;
};
