#pragma once
// CheckOptions: the switches of checking as you type, for every script view
// of one program. The application keeps one among its services and hands it
// to each BackgroundCheck it makes; tests make their own.

#include <QObject>

namespace kez {

class CheckOptions final : public QObject {
    Q_OBJECT

public:
    // Checking as you type; on by default. While it is off no run starts for
    // it and every view's marks are hidden.
    bool checkAsYouType() const { return m_checkAsYouType; }
    void setCheckAsYouType(bool on);
    // Runs after a pause even while checking is off, for
    // BackgroundCheck::analysed() (the colouring wants the declared names);
    // off by default.
    bool analysisWanted() const { return m_analysisWanted; }
    void setAnalysisWanted(bool wanted);
    // Whether a pause in typing starts a run.
    bool runsWanted() const { return m_checkAsYouType || m_analysisWanted; }

signals:
    void checkAsYouTypeChanged(bool on);
    // Runs are wanted again, for the analysis alone, while checking is off.
    void analysisResumed();

private:
    bool m_checkAsYouType = true;
    bool m_analysisWanted = false;
};

}  // namespace kez
