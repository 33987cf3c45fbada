// Writing UTF-8 text to the standard streams.
#include "cli/CliOutput.h"

#include <QByteArray>

void writeTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void reportError(const QString& text) {
    writeTo(stderr, QStringLiteral("veskrename-cli: ") + text + u'\n');
}
