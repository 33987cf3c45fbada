// SPDX-License-Identifier: MIT
#include "uikit/QtChineseTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's texts that its Chinese translation (as of Qt 6.4) lacks: the kinds of item in the
// choosers' type column, which moved to QAbstractFileIconProvider in Qt 6.
class MissingQtTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) {
            return {};
        }
        const struct {
            const char* english;
            const char* chinese;
        } texts[] = {{"Drive", "驱动器"},
                     {"Folder", "文件夹"},
                     {"Shortcut", "快捷方式"},
                     {"Unknown", "未知"}};
        for (const auto& text : texts) {
            if (qstrcmp(sourceText, text.english) == 0) {
                return QString::fromUtf8(text.chinese);
            }
        }
        return {};
    }
};

}  // namespace

bool installQtChineseTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Asked first; what it does not know falls through to Qt's translation.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    return true;
}
