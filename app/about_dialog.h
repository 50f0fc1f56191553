#pragma once
// CAboutDlg: the About box: the program icon, "KEZ Editor Version" with the
// project's version (KEZ_VERSION, from the build), and OK.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
