#pragma once
// CAboutDlg: the About box (dialog 100): the program icon, "KEZ Editor
// Version 1.0" and OK.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
