#include "cli/CliRun.h"

#include <cstdio>

#include "cli/CliOptions.h"

namespace {

void writeTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

int runCli(const QStringList& arguments) {
    const CliParseResult parsed = parseCliOptions(arguments);
    switch (parsed.outcome) {
        case CliParseResult::Outcome::Help:
            writeTo(stdout, parsed.text);
            return ExitDone;
        case CliParseResult::Outcome::Error:
            writeTo(stderr, parsed.text + u'\n');
            return ExitBadUsage;
        case CliParseResult::Outcome::Run:
            break;
    }
    return ExitDone;
}
