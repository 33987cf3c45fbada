#include "dialog/AppIcon.h"

QIcon applicationIcon() {
    return QIcon();
}
