// SPDX-License-Identifier: MIT
#include "names/LocaleCollation.h"

#include <unicode/ucol.h>

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A collator of one locale, made once and kept for the life of the process: threads may still
// hold clones of it when the environment's locale is taken anew.
struct Collation {
    QByteArray localeName;
    UCollator* collator = nullptr;
};

std::mutex collationsLock;
std::vector<std::unique_ptr<Collation>> collations;
std::atomic<const Collation*> current{nullptr};

UCollator* openCollator(const QByteArray& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    // An empty name would make ICU take its own default locale; "root" is the plain order.
    UCollator* collator =
        ucol_open(localeName.isEmpty() ? "root" : localeName.constData(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator = ucol_open("root", &status);
    }
    if (collator == nullptr) {
        qFatal("The collation of the root locale cannot be opened");
    }
    // Secondary strength: letters without regard to case, but with their accents.
    ucol_setStrength(collator, UCOL_SECONDARY);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    return collator;
}

const Collation* collationOf(const QByteArray& localeName) {
    const std::lock_guard lock(collationsLock);
    for (const auto& known : collations) {
        if (known->localeName == localeName) {
            return known.get();
        }
    }
    auto made = std::make_unique<Collation>();
    made->localeName = localeName;
    made->collator = openCollator(localeName);
    collations.push_back(std::move(made));
    return collations.back().get();
}

const Collation& processCollation() {
    const Collation* in = current.load(std::memory_order_acquire);
    if (in == nullptr) {
        const Collation* fromEnvironment = collationOf(collationLocaleName());
        // Two threads that race here found the same environment and the same collation.
        current.compare_exchange_strong(in, fromEnvironment, std::memory_order_acq_rel);
        in = current.load(std::memory_order_acquire);
    }
    return *in;
}

// This thread's clone of the process's collator, made anew when the process's changes.
class ThreadCollator {
public:
    ~ThreadCollator() {
        if (clone_ != nullptr) {
            ucol_close(clone_);
        }
    }
    UCollator* get() {
        const Collation& in = processCollation();
        if (of_ != &in) {
            if (clone_ != nullptr) {
                ucol_close(clone_);
            }
            UErrorCode status = U_ZERO_ERROR;
            clone_ = ucol_clone(in.collator, &status);
            if (U_FAILURE(status) || clone_ == nullptr) {
                qFatal("The collator cannot be cloned: %s", u_errorName(status));
            }
            of_ = &in;
        }
        return clone_;
    }

private:
    const Collation* of_ = nullptr;
    UCollator* clone_ = nullptr;
};

thread_local ThreadCollator threadCollator;

}  // namespace

QByteArray collationLocaleName() {
    QByteArray name;
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        name = qgetenv(variable);
        if (!name.isEmpty()) {
            break;
        }
    }
    const qsizetype end = [&] {
        const qsizetype codeset = name.indexOf('.');
        const qsizetype modifier = name.indexOf('@');
        if (codeset < 0 || modifier < 0) {
            return std::max(codeset, modifier);
        }
        return std::min(codeset, modifier);
    }();
    if (end >= 0) {
        name.truncate(end);
    }
    // ICU would read "C" as en_US_POSIX, whose collation is case-sensitive code-point order.
    if (name == "C" || name == "POSIX") {
        name.clear();
    }
    return name;
}

void useCollationOfEnvironment() {
    current.store(collationOf(collationLocaleName()), std::memory_order_release);
}

void appendCollationKey(QStringView text, QByteArray& key) {
    if (text.isEmpty()) {
        return;
    }
    UCollator* collator = threadCollator.get();
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = int32_t(text.size());
    const qsizetype start = key.size();
    // Room for a short name's key at once; a long one asks again with the size ICU gave.
    qsizetype room = std::max<qsizetype>(64, 3 * text.size() + 16);
    while (true) {
        key.resize(start + room);
        const int32_t needed = ucol_getSortKey(
            collator, units, length, reinterpret_cast<uint8_t*>(key.data() + start), int32_t(room));
        if (needed <= room) {
            // Without the closing zero byte.
            key.resize(start + std::max(0, needed - 1));
            return;
        }
        room = needed;
    }
}
