// The range buttons: pick characters of a sample name in the range picker and insert the
// matching range placeholder into a mask.
#include "dialog/CVeskRenameDlg.h"

void CVeskRenameDlg::OnNameRange() {}

void CVeskRenameDlg::OnExtRange() {}
