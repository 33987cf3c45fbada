// SPDX-License-Identifier: MIT
#include "disks/ErrorReasons.h"

#include <cerrno>

namespace {

struct Reason {
    int error;
    const char16_t* text;
};

// The errors that renaming files meets in practice; the words follow a Chinese desktop's (a
// folder is "文件夹", as in the window's buttons).
constexpr Reason reasons[] = {
    {EACCES, u"没有权限"},
    {EPERM, u"不允许的操作"},
    {EROFS, u"只读文件系统"},
    {ENOSPC, u"设备上没有空间"},
    {EDQUOT, u"超出磁盘配额"},
    {ENOENT, u"文件或文件夹不存在"},
    {EEXIST, u"文件已存在"},
    {ENOTDIR, u"路径中有一项不是文件夹"},
    {EISDIR, u"是一个文件夹"},
    {ENOTEMPTY, u"文件夹不是空的"},
    {EXDEV, u"不能在两个文件系统之间移动"},
    {ENAMETOOLONG, u"文件名过长"},
    {ELOOP, u"符号链接的层数过多"},
    {EMLINK, u"链接过多"},
    {EBUSY, u"设备或资源忙"},
    {ETXTBSY, u"文件正在使用"},
    {EIO, u"输入/输出错误"},
    {EINVAL, u"无效的参数"},
    {EFBIG, u"文件过大"},
    {ENOMEM, u"内存不足"},
    {EMFILE, u"打开的文件过多"},
    {ENFILE, u"系统中打开的文件过多"},
    {EOPNOTSUPP, u"文件系统不支持此操作"},
    {ESTALE, u"文件句柄已失效"},
    // A network share gone, or a FUSE driver (a camera card, a USB drive) whose disk was pulled.
    {ENOTCONN, u"磁盘或网络共享已断开连接"},
    {ENODEV, u"磁盘或网络共享已断开连接"},
    {ETIMEDOUT, u"连接超时"},
    {EAGAIN, u"资源暂时不可用"},
    {EINTR, u"操作被中断"},
    {EUCLEAN, u"文件系统需要修复"},
};

}  // namespace

QString errorReason(int error, const QString& systemText) {
    for (const Reason& reason : reasons) {
        if (reason.error == error) {
            return QString::fromUtf16(reason.text);
        }
    }
    if (!systemText.isEmpty() || error == 0) {
        return systemText;
    }
    return qt_error_string(error);
}
