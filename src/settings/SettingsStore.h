// SPDX-License-Identifier: MIT
// The per-user store of the window's settings: the rules of the last run, the histories of the
// name-mask, find and replace fields, the window's placement and the choosers' folder. It lives in
// QSettings' native format under the organisation "VeskNebrik" and the application name
// "veskrename" (on Linux $XDG_CONFIG_HOME/VeskNebrik/veskrename.conf), all entries in the section
// "VeskNebrik".
//
// Integers are kept as unsigned 32-bit numbers (-1 is stored as 4294967295) and read back as the
// same signed value. A missing or unreadable entry gives the reader's default.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// The entry names, each written once.
namespace settingsEntry {
inline constexpr char historyPrefix[] = "CRenameDlg_All";
inline constexpr char namePatHistory[] = "NamePat";
inline constexpr char findHistory[] = "FindStr";
inline constexpr char replaceHistory[] = "ReplaceStr";
inline constexpr char counterStart[] = "CRenameDlg_COUNTER_START";
inline constexpr char counterStep[] = "CRenameDlg_COUNTER_STEP";
inline constexpr char extNamePat[] = "CRenameDlg_EXT_NAME_PAT";
inline constexpr char counterLen[] = "CRenameDlg_COMBO_COUNTER_LEN";
inline constexpr char wordCase[] = "CRenameDlg_COMBO_WORD_CASE";
inline constexpr char wndLeft[] = "CRenameDlg/wndLeft";
inline constexpr char wndBottom[] = "CRenameDlg/wndBottom";
inline constexpr char wndRight[] = "CRenameDlg/wndRight";
inline constexpr char wndTop[] = "CRenameDlg/wndTop";
inline constexpr char isZoomed[] = "CRenameDlg/IsZoomed";
inline constexpr char isIconic[] = "CRenameDlg/IsIconic";
// How much wider and higher the window's frame was than its inside, for putting the same frame
// back.
inline constexpr char frameExtraWidth[] = "CRenameDlg/FrameExtraWidth";
inline constexpr char frameExtraHeight[] = "CRenameDlg/FrameExtraHeight";
// The folder that files or folders were last chosen from in the add buttons' choosers.
inline constexpr char lastFolder[] = "CRenameDlg/LastFolder";
}  // namespace settingsEntry

class SettingsStore {
public:
    SettingsStore();

    qint32 readInt(const QString& name, qint32 defaultValue);
    void writeInt(const QString& name, qint32 value);
    QString readText(const QString& name, const QString& defaultValue = {});
    void writeText(const QString& name, const QString& value);

    // The file behind the store, for tests and diagnostics.
    QString fileName() const { return settings_.fileName(); }

private:
    QSettings settings_;
};

// At most this many history items are stored.
inline constexpr int maxStoredHistoryItems = 10;

// The items of a stored history text: split at every ";", empty pieces left out.
QStringList splitHistory(const QString& stored);
// The stored text of a field's items: the first ten joined by ";".
QString joinHistory(const QStringList& items);
// A field's items after a start press: `selected` is the index of the item the field shows
// (chosen from the list or loaded), or -1 when the user typed its text. An item other than the
// first moves to the top; the first stays; a typed text is put on top, even when it repeats an
// item or is empty.
QStringList historyAfterUse(QStringList items, int selected, const QString& text);
