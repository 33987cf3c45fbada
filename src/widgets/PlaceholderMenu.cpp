// SPDX-License-Identifier: MIT
#include "widgets/PlaceholderMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

// The first two items depend on `extension`: the original name or the original extension, each
// with its character-range form. Only those two range items carry the third member, true. The
// shared items then follow in a fixed order, and each call builds the list anew.
QList<PlaceholderItem> placeholderItems(bool extension) {
    QList<PlaceholderItem> items;
    if (extension) {
        items = {
            {QStringLiteral("<E>"), QStringLiteral("原扩展名")},
            {QStringLiteral("<E#-#>"), QStringLiteral("原扩展名中的几个字符（选择范围）"), true}};
    } else {
        items = {
            {QStringLiteral("<N>"), QStringLiteral("原文件名")},
            {QStringLiteral("<N#-#>"), QStringLiteral("原文件名中的几个字符（选择范围）"), true}};
    }
    // The shared items are appended after the two source items, so in the menu the name or
    // extension entries always come first.
    items += {
        {QStringLiteral("<C>"), QStringLiteral("序号（按计数器的设置）")},
        {QStringLiteral("<YMD>"), QStringLiteral("今天的日期（年月日）")},
        {QStringLiteral("<hms>"), QStringLiteral("现在的时间（时分秒）")},
        {QStringLiteral("<MYMD>"), QStringLiteral("文件的修改日期（年月日）")},
        {QStringLiteral("<Mhms>"), QStringLiteral("文件的修改时间（时分秒）")},
        {QStringLiteral("<XYMD>"),
         QStringLiteral("照片、视频的拍摄日期，没有则用文件名中的日期，再没有则用修改日期")},
        {QStringLiteral("<Xhms>"),
         QStringLiteral("照片、视频的拍摄时间，没有则用文件名中的时间，再没有则用修改时间")},
        {QStringLiteral("<P>"), QStringLiteral("文件所在文件夹的名称")},
        {QStringLiteral("<XYMD:yyyy-MM-dd>"),
         QStringLiteral("拍摄日期按格式写出（yyyy 年 MM 月 dd 日 dddd 星期 HH 时 mm 分 ss 秒）")},
        {QStringLiteral("<XMake>"), QStringLiteral("照片的相机厂商")},
        {QStringLiteral("<XModel>"), QStringLiteral("照片的相机型号")},
        {QStringLiteral("<XLens>"), QStringLiteral("照片的镜头型号")},
        {QStringLiteral("<XISO>"), QStringLiteral("照片的 ISO 感光度")},
        {QStringLiteral("<XW>"), QStringLiteral("照片、视频的宽度（像素）")},
        {QStringLiteral("<XH>"), QStringLiteral("照片、视频的高度（像素）")},
        {QStringLiteral("<XArtist>"), QStringLiteral("音乐的艺术家")},
        {QStringLiteral("<XAlbum>"), QStringLiteral("音乐的专辑")},
        {QStringLiteral("<XTitle>"), QStringLiteral("音乐的标题")},
        {QStringLiteral("<XTrack>"), QStringLiteral("音乐的音轨号（至少两位）")},
        {QStringLiteral("<XYear>"), QStringLiteral("音乐的年份")},
        {QStringLiteral("<XGenre>"), QStringLiteral("音乐的流派")},
    };
    return items;
}

namespace {

// The field's own context menu with the placeholders below it, at `position` in the field.
void showMenu(QLineEdit* edit, bool extension, const std::function<void(const QString&)>& insert,
              const std::function<void()>& pickRange, const QPoint& position) {
    // The edit supplies its standard actions (undo, copy, paste and so on). A new menu is built on
    // each request and deleted when it closes, and the placeholder submenu is its child, so the
    // submenu goes with it.
    QMenu* menu = edit->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QMenu* placeholders = menu->addMenu(QStringLiteral("插入占位符"));
    placeholders->setObjectName(QStringLiteral("placeholderMenu"));
    for (const PlaceholderItem& item : placeholderItems(extension)) {
        // The placeholder stands in the shortcut column, where the placeholders line up.
        QAction* action = placeholders->addAction(item.description + u'\t' + item.token);
        // Queued: what follows (a picker, a reading of dates with its progress window) runs
        // once the menu has closed and its own handling is over; the menu deletes itself when
        // it closes.
        if (item.range) {
            // The edit is the context object, so the connection is dropped if the field is
            // destroyed before the queued call runs.
            QObject::connect(action, &QAction::triggered, edit, pickRange, Qt::QueuedConnection);
        } else {
            // The lambda holds its own copies of insert and the token, so it does not depend on
            // the list returned by placeholderItems, which is gone once the loop ends.
            QObject::connect(
                action, &QAction::triggered, edit, [insert, token = item.token] { insert(token); },
                Qt::QueuedConnection);
        }
    }
    // popup does not block, unlike exec, so showMenu returns at once. The position arrives in the
    // edit's coordinates and is mapped to the screen here.
    menu->popup(edit->mapToGlobal(position));
}

}  // namespace

void addPlaceholderMenu(QLineEdit* edit, bool extension,
                        const std::function<void(const QString&)>& insert,
                        const std::function<void()>& pickRange) {
    // Under this policy Qt shows no menu itself; it emits customContextMenuRequested with the
    // click position in the widget's coordinates.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda keeps copies of both callbacks for as long as the connection lasts, and the edit
    // as context object ends the connection along with the field.
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit,
                     [edit, extension, insert, pickRange](const QPoint& position) {
                         showMenu(edit, extension, insert, pickRange, position);
                     });
}
