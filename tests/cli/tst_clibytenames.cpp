// SPDX-License-Identifier: MIT
// File names that are not valid UTF-8 (here the byte 0xFF, as in names from old archives): the
// tool lists them, shows them in each format, renames them and puts their exact bytes back.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "support/CliProcess.h"

namespace {

// The one test file's name; its 0xFF byte is not valid UTF-8, so every check below works on raw
// bytes, never on a decoded QString.
const QByteArray badName("bad\xff.txt");

// The names in `folder` as the system gives them, sorted.
QList<QByteArray> namesIn(const QByteArray& folder) {
    // Names are kept as the raw d_name bytes and never pass through a text codec. A folder that
    // cannot be opened gives an empty list, which then fails the comparisons that use it.
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* item = ::readdir(dir)) {
            const QByteArray name(item->d_name);
            // The entries for the folder itself and its parent are dropped, so a folder holding
            // only the renamed file compares equal to a one-item list.
            if (name != "." && name != "..") {
                names.append(name);
            }
        }
        ::closedir(dir);
    }
    // Sorted because readdir gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

// Opens the path with its exact bytes and returns "<missing>" when it cannot be opened, so a lost
// file shows up plainly in a failed comparison.
QByteArray contentOf(const QByteArray& path) {
    // Reads at most 64 bytes, which is enough for the three-byte content these tests write.
    QByteArray content(64, '\0');
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) {
        return "<missing>";
    }
    const ssize_t length = ::read(fd, content.data(), size_t(content.size()));
    ::close(fd);
    // A failed read (-1) gives an empty result, and a short read cuts the buffer to what was read:
    // "xyz" leaves three bytes.
    content.truncate(length < 0 ? 0 : length);
    return content;
}

bool makeFile(const QByteArray& path, const QByteArray& content) {
    // O_EXCL makes creation fail if the name is already there, so init never reuses a stale file.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        return false;
    }
    // A short or failed write counts as failure, but the descriptor is still closed before
    // returning.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

}  // namespace

// Each test function gets fresh folders from init. temp_ holds the file with the byte name, and
// state_ is given to the tool as its state folder, so the journal of one run with --apply is the
// one the following --undo reads.
class TestCliByteNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void formatsShowTheName_data();
    void formatsShowTheName();
    void renameAndUndoKeepTheBytes_data();
    void renameAndUndoKeepTheBytes();

private:
    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<QTemporaryDir> state_;
    QString dir_;
};

// Qt Test calls init before every test function. Resetting the unique_ptrs deletes the previous
// function's folders.
void TestCliByteNames::init() {
    temp_ = std::make_unique<QTemporaryDir>();
    state_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid() && state_->isValid());
    // The canonical path is what the tool reports, so substituting it for "{dir}" matches the
    // output.
    dir_ = QDir(temp_->path()).canonicalPath();  // plain ASCII
    // Three bytes of content make the size column read 3 and let the content be checked after the
    // rename and after the undo.
    QVERIFY(makeFile(dir_.toUtf8() + '/' + badName, "xyz"));
}

void TestCliByteNames::formatsShowTheName_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("expected");  // "{dir}" for the folder, "{date}" for the date

    // Tab-separated columns: the old base name as raw bytes, the extension, the new name (the mask
    // <C> gives 1.txt for the only file), the size, the date and the folder with a trailing slash.
    QTest::addRow("tab-separated rows give the original bytes")
        << "tsv" << QByteArray("bad\xff\ttxt\t1.txt\t3\t{date}\t{dir}/\n");
    QTest::addRow("JSON writes the byte as an escape")
        << "json"
        << QByteArray(
               "[\n  {\"fullPath\": \"{dir}/bad\\udcff.txt\", \"checked\": true, "
               "\"baseName\": \"bad\\udcff\", \"ext\": \"txt\", \"newName\": \"1.txt\", "
               "\"sizeText\": \"3\", \"dateText\": \"{date}\", \"folder\": \"{dir}/\", "
               "\"problem\": \"\", \"notice\": \"\"}\n]\n");
    // The table prints the three UTF-8 bytes of U+FFFD in place of the byte, so this one format
    // does not keep the exact name.
    QTest::addRow("the table shows U+FFFD")
        << "text"
        << QByteArray("旧文件名  新文件名  位置\nbad\xef\xbf\xbd.txt  1.txt     {dir}/\n");
}

void TestCliByteNames::formatsShowTheName() {
    QFETCH(QString, format);
    QFETCH(QByteArray, expected);

    // The arguments to runCli are the tool's arguments, its working folder and the state folder.
    const testsupport::CliOutcome outcome = testsupport::runCli(
        {"-d", dir_, "--name-mask", "<C>", "--format", format}, dir_, state_->path());

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.exitCode, 0);
    // The date is the file's own: taken from the tab-separated row, checked for its shape.
    const testsupport::CliOutcome tsv =
        testsupport::runCli({"-d", dir_, "--format", "tsv"}, dir_, state_->path());
    // Splitting the tsv row on tabs gives base name, extension, new name, size and then the date
    // at index 4. The base name has no tab, so the index holds.
    const QByteArray date = tsv.outBytes.split('\t').value(4);
    QVERIFY2(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                 .match(QString::fromLatin1(date))
                 .hasMatch(),
             date.constData());
    // replace edits the fetched copy in place, putting in the folder and the date before the
    // byte-for-byte comparison.
    QCOMPARE(outcome.outBytes, expected.replace("{dir}", dir_.toUtf8()).replace("{date}", date));
}

void TestCliByteNames::renameAndUndoKeepTheBytes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");

    // An empty input gives the tool nothing on standard input; the file is found by scanning the
    // folder.
    QTest::addRow("found by a folder scan") << QStringList{"-d", "{dir}"} << QByteArray();
    // "-" makes the tool read paths from standard input. The line carries the raw 0xFF byte, so
    // the tool must take the path as bytes.
    QTest::addRow("named on standard input")
        << QStringList{"-"} << QByteArray("{dir}/bad\xff.txt\n");
}

void TestCliByteNames::renameAndUndoKeepTheBytes() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    // The real folder goes into both the arguments and the input bytes.
    arguments.replaceInStrings("{dir}", dir_);
    input.replace("{dir}", dir_.toUtf8());
    const QByteArray folder = dir_.toUtf8();

    const testsupport::CliOutcome renamed = testsupport::runCli(
        arguments + QStringList{"--name-mask", "<C>", "--apply"}, dir_, state_->path(), input);
    QVERIFY2(renamed.finished, qPrintable(renamed.err));
    QCOMPARE(renamed.err, QString());
    QCOMPARE(renamed.exitCode, 0);
    // After the rename the folder holds only 1.txt: the byte name is gone, not copied.
    QCOMPARE(namesIn(folder), (QList<QByteArray>{"1.txt"}));
    QCOMPARE(contentOf(folder + "/1.txt"), QByteArray("xyz"));

    const testsupport::CliOutcome undone = testsupport::runCli({"--undo"}, dir_, state_->path());
    QVERIFY2(undone.finished, qPrintable(undone.err));
    QCOMPARE(undone.err, QString());
    QCOMPARE(undone.exitCode, 0);
    // The undo gives back the exact bytes of the name, not a decoded and re-encoded form.
    QCOMPARE(namesIn(folder), (QList<QByteArray>{badName}));
    QCOMPARE(contentOf(folder + '/' + badName), QByteArray("xyz"));
}

QTEST_GUILESS_MAIN(TestCliByteNames)
#include "tst_clibytenames.moc"
